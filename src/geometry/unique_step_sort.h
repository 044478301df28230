#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

// Steps of a re-sort sorted, the least first, each once (spare: room of the caller's,
// left holding anything). A box met by all its copies in a stack of runs meets thousands
// of earlier steps: long lists are sorted by the digits of the steps, a few passes over
// them, rather than by the comparisons of std::sort.
inline void SortUniqueSteps(std::vector<std::uint32_t>& steps, std::vector<std::uint32_t>& spare) {
  constexpr std::size_t kFewSteps = 512;
  if (steps.size() <= kFewSteps) {
    std::sort(steps.begin(), steps.end());
  } else {
    constexpr int kDigitBits = 11;
    constexpr std::uint32_t kDigitMask = (1u << kDigitBits) - 1;
    const int bits = std::bit_width(*std::max_element(steps.begin(), steps.end()));
    spare.resize(steps.size());
    for (int shift = 0; shift < bits; shift += kDigitBits) {
      std::array<std::uint32_t, kDigitMask + 1> starts{};
      for (const std::uint32_t step : steps) ++starts[(step >> shift) & kDigitMask];
      std::uint32_t sum = 0;
      for (std::uint32_t& start : starts) sum += std::exchange(start, sum);
      for (const std::uint32_t step : steps) spare[starts[(step >> shift) & kDigitMask]++] = step;
      steps.swap(spare);
    }
  }
  steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
}

// Steps in ascending runs, run r ending where ends[r] says (the last at the list's end),
// merged into one ascending list, each once (ends and spare: room of the caller's, left
// holding anything). The steps an insertion meets come so from the cells of a grid that
// lists them in order: a few passes over them rather than a sort.
inline void MergeUniqueSteps(std::vector<std::uint32_t>& steps, std::vector<std::uint32_t>& ends,
                             std::vector<std::uint32_t>& spare) {
  while (ends.size() > 1) {
    spare.resize(steps.size());
    std::size_t from = 0;
    std::size_t merged = 0;
    for (std::size_t r = 0; r < ends.size(); r += 2) {
      const std::size_t middle = ends[r];
      const std::size_t to = r + 1 < ends.size() ? ends[r + 1] : middle;
      std::merge(steps.begin() + from, steps.begin() + middle, steps.begin() + middle,
                 steps.begin() + to, spare.begin() + from);
      ends[merged++] = static_cast<std::uint32_t>(to);
      from = to;
    }
    ends.resize(merged);
    steps.swap(spare);
  }
  steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
}
