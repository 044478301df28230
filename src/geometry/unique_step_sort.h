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
