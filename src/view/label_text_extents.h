#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/draw_types.h"
#include "platform/log_font.h"

class CDrawContext;

// The extents of the label texts measured, by font and text: the labels of a layout repeat
// their few texts (lengths, item numbers) many times over, and a view's passes measure the
// same ones again at every repaint. Measures through the context in its font; a font whose
// height in pixels changed (another screen) is measured anew. One set serves contexts of
// one kind of measurer with the mapping of device pixels only.
class CLabelTextExtents {
 public:
  CSize Of(const CDrawContext& dc, std::string_view text);
  // A pass begins: the font in use is checked again at its first text.
  void BeginPass() { m_frontChecked = false; }

 private:
  struct CFontTexts {
    CLogFont font;
    std::int32_t height = 0;
    std::unordered_map<std::string, CSize> known;
  };
  // Past this many fonts the fonts least recently used make way.
  static constexpr std::size_t kMaxFonts = 16;

  CFontTexts& TextsOf(const CDrawContext& dc);

  std::vector<CFontTexts> m_fonts;  // the font in use first
  std::string m_key;
  bool m_frontChecked = false;
};
