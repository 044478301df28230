#pragma once

#include <string_view>

#include "grid/grid_cell_format.h"

// Whether the cell shows the text with the alignment already, so that putting them there
// would change nothing. Most cells of a bill refreshed do: this is asked of each before
// anything is passed on to change it.
inline bool ShowsText(const CGridCellFormat* cell, std::string_view shown, int alignment) {
  return cell != nullptr && cell->GetText() == shown &&
         cell->GetItemData() == static_cast<unsigned>(alignment);
}
