#include <gtest/gtest.h>

#include "platform/text_conversions.h"
#include "view/annotation_label_box.h"
#include "view/draw_context.h"
#include "view/draw_recorder.h"
#include "view/nominal_font_measurer.h"

namespace {

// The extents a pass keeps are those the context measures, in the font selected at the
// time: a text measured again in another font is measured anew.
TEST(LabelTextExtentsTest, KnownExtentsFollowTheFontSelected) {
  CDrawRecorder recorder;
  CNominalFontMeasurer measurer;
  CDrawContext dc(recorder, measurer, {800, 600});
  CLabelTextExtents known;
  const struct {
    const char* font;
    const char* text;
  } steps[] = {{"Arial,9,0", "1000 mm"},  {"Arial,9,0", "12"},    {"Arial,9,0", "1000 mm"},
               {"Arial,20,0", "1000 mm"}, {"Arial,20,700", "12"}, {"Arial,9,0", "12"}};
  for (const auto& step : steps) {
    dc.SelectFont(TextToLogFont(step.font));
    EXPECT_EQ(known.Of(dc, step.text), dc.GetTextExtent(step.text)) << step.font << step.text;
  }
}

// A measurer of a screen whose pixels are as many as the scale says, counting its texts.
class CCountingMeasurer : public CNominalFontMeasurer {
 public:
  CTextMetrics Metrics(const CLogFont& font) const override {
    CTextMetrics metrics = CNominalFontMeasurer::Metrics(font);
    metrics.height *= scale;
    return metrics;
  }
  CSize Extent(const CLogFont& font, std::string_view text) const override {
    ++measured;
    const CSize extent = CNominalFontMeasurer::Extent(font, text);
    return {extent.cx * scale, extent.cy * scale};
  }
  int scale = 1;
  mutable int measured = 0;
};

// A view keeps its extents from one pass to the next: a text comes back in a font used
// before without being measured again, while on a screen of another resolution it is.
TEST(LabelTextExtentsTest, KeptExtentsAreMeasuredOncePerFontUntilThePixelsChange) {
  CDrawRecorder recorder;
  CCountingMeasurer measurer;
  CLabelTextExtents known;
  const auto pass = [&] {
    CDrawContext dc(recorder, measurer, {800, 600});
    known.BeginPass();
    for (const char* font : {"Arial,9,0", "Arial,20,0", "Arial,9,0"}) {
      dc.SelectFont(TextToLogFont(font));
      for (const char* text : {"1000 mm", "12", "1000 mm"})
        EXPECT_EQ(known.Of(dc, text), dc.GetTextExtent(text)) << font << text;
    }
  };
  pass();
  const int firstPass = measurer.measured;
  EXPECT_EQ(firstPass, 4 + 9) << "a font used again keeps its texts";
  pass();
  EXPECT_EQ(measurer.measured - firstPass, 9) << "only the comparisons measure";
  measurer.scale = 2;
  const int before = measurer.measured;
  pass();
  EXPECT_EQ(measurer.measured - before, 4 + 9);
}

}  // namespace
