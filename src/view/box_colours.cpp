/*
 * Picks the pen, fill and three face shades of one drawn box from its colour, its selection and
 * how the screen shows it. ChooseBoxColours first settles the pen and fill in one of three ways
 * (monochrome, patterned body, ordinary colour). It then derives the shades from that fill with
 * the helpers here, and the header's FaceShade hands them out to the faces.
 */
#include "view/box_colours.h"

#include <algorithm>

namespace {

CColor Scaled(CColor c, double factor, int add) {
  auto channel = [&](std::uint8_t v) {
    return static_cast<std::uint8_t>(std::min(255, static_cast<int>(v * factor) + add));
  };
  return {channel(c.red), channel(c.green), channel(c.blue)};
}

CColor Halved(CColor c) {
  // Half plus one: 200 gives 101, 0 gives 1, 255 gives 128.
  auto channel = [](std::uint8_t v) { return static_cast<std::uint8_t>(v / 2 + 1); };
  return {channel(c.red), channel(c.green), channel(c.blue)};
}

CColor Lighter(CColor c) {
  // The channel is promoted to int before the multiply, so 200 gives 300 and is capped at 250,
  // while 100 gives 150.
  auto channel = [](std::uint8_t v) { return static_cast<std::uint8_t>(std::min(250, v * 3 / 2)); };
  return {channel(c.red), channel(c.green), channel(c.blue)};
}

bool IsWhite(CColor c) { return c.red == 255 && c.green == 255 && c.blue == 255; }

}  // namespace

CBoxColours ChooseBoxColours(const CBoxColourInput& in) {
  CBoxColours out;
  out.edges = in.edgeColourFlag || in.monochrome;
  if (in.monochrome) {
    out.fill = {255, 255, 255};
    out.pen = {0, 0, 0};
    if (in.selection != 0 && in.selectionShown)
      out.fill = in.selection == 2 ? Lighter(in.highlight) : in.highlight;
  } else if (in.patternedBody) {
    out.fill = {255, 255, 255};
    // A white pen would not show on the white fill, so black stands in for it.
    out.pen = IsWhite(in.boxColour) ? CColor{0, 0, 0} : in.boxColour;
    if (in.selection != 0) out.pen = in.highlight;
  } else {
    out.pen = {0, 0, 0};
    out.fill = in.boxColour;
    if (in.hasTapOffPen) {
      out.pen = in.tapOffPen;
      out.edges = true;
    }
    if (in.hasTapOffFill) out.fill = in.tapOffFill;
    if (in.selection != 0) {
      out.fill = in.selection == 2 ? Lighter(in.highlight) : in.highlight;
      if (in.edgeColourFlag) out.pen = out.fill;
    }
  }
  // A white fill, or any non-zero face mode, draws every face in the one fill colour and always
  // outlines them, whatever the branches above chose for edges.
  if (IsWhite(out.fill) || in.faceMode != 0) {
    out.full = out.half = out.threeQuarter = out.fill;
    out.edges = true;
  } else {
    out.full = out.fill;
    out.half = Halved(out.fill);
    // times 0.75 plus one, truncated: a channel of 255 stays within range
    out.threeQuarter = Scaled(out.fill, 0.75, 1);
  }
  return out;
}
