/*
 * Caches text extents by font in a vector kept in order of most recent use. TextsOf brings the
 * context's font to the front and clears its texts when its pixel height changed. Of then looks
 * the text up there before measuring it.
 */
#include "view/label_text_extents.h"

#include <algorithm>

#include "view/draw_context.h"

CLabelTextExtents::CFontTexts& CLabelTextExtents::TextsOf(const CDrawContext& dc) {
  const CLogFont& font = dc.Font();
  // The front font skips the search only once it was checked in this pass.
  if (m_frontChecked && m_fonts.front().font == font) return m_fonts.front();
  auto found = std::find_if(m_fonts.begin(), m_fonts.end(),
                            [&font](const CFontTexts& texts) { return texts.font == font; });
  if (found == m_fonts.end()) {
    if (m_fonts.size() == kMaxFonts) m_fonts.pop_back();
    m_fonts.push_back({font, 0, {}});
    found = m_fonts.end() - 1;
  }
  // Moves the found font to the front and shifts the ones before it back by one, so the back holds
  // the least recently used.
  std::rotate(m_fonts.begin(), found, found + 1);
  CFontTexts& texts = m_fonts.front();
  // Checked once each time the font comes into use: a screen of another resolution
  // measures it anew.
  const std::int32_t height = dc.GetTextMetrics().height;
  if (texts.height != height) {
    texts.known.clear();
    texts.height = height;
  }
  m_frontChecked = true;
  return texts;
}

CSize CLabelTextExtents::Of(const CDrawContext& dc, std::string_view text) {
  std::unordered_map<std::string, CSize>& known = TextsOf(dc).known;
  m_key.assign(text);
  const auto found = known.find(m_key);
  if (found != known.end()) return found->second;
  const CSize extent = dc.GetTextExtent(text);
  known.emplace(m_key, extent);
  return extent;
}
