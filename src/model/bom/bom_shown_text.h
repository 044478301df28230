#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "grid/grid_cell_format.h"

// Whether two texts are equal. Most texts a bill shows are an item, a quantity or a
// reference, a few to some thirty bytes: those are compared a word (or half a word) at a
// time where they stand, the words overlapping, instead of through a call to the C library.
inline bool SameShownText(std::string_view a, std::string_view b) {
  const std::size_t size = a.size();
  if (size != b.size()) return false;
  const auto differ = [&](std::size_t at, auto word) {
    decltype(word) x = 0;
    decltype(word) y = 0;
    std::memcpy(&x, a.data() + at, sizeof x);
    std::memcpy(&y, b.data() + at, sizeof y);
    return x ^ y;
  };
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  if (size >= kWord && size <= 4 * kWord) {
    const std::uint64_t word = 0;
    std::uint64_t other = differ(0, word) | differ(size - kWord, word);
    if (size > 2 * kWord) other |= differ(kWord, word) | differ(size - 2 * kWord, word);
    return other == 0;
  }
  if (size >= sizeof(std::uint32_t) && size < kWord) {
    const std::uint32_t half = 0;
    return (differ(0, half) | differ(size - sizeof half, half)) == 0;
  }
  if (size < sizeof(std::uint32_t)) {
    for (std::size_t k = 0; k < size; ++k) {
      if (a[k] != b[k]) return false;
    }
    return true;
  }
  return std::memcmp(a.data(), b.data(), size) == 0;
}

// Whether the cell shows the text with the alignment already, so that putting them there
// would change nothing. Most cells of a bill refreshed do: this is asked of each before
// anything is passed on to change it.
inline bool ShowsText(const CGridCellFormat* cell, std::string_view shown, int alignment) {
  return cell != nullptr && SameShownText(cell->GetText(), shown) &&
         cell->GetItemData() == static_cast<unsigned>(alignment);
}
