#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

struct CLabelBox;
struct CPlacedLabel;
struct CPlacedLabels;
struct CSceneDrawOptions;

// Digests of what placed labels draw, so that a layer of labels drawn before through the
// same window, size and label styles can be drawn again only in the tiles where its labels
// differ: after an undo or an edit of one run, the labels of every other run stand as
// they were drawn.

// Of one label placed for the bands (its box as placed): everything its drawing reads, the
// annotation's kind, flags and own style, its place, the rows it may mark and what its box
// holds. A picture is not told apart by its pixels: its digest matches no other.
std::uint64_t PlacedLabelDigest(const CPlacedLabel& label, const CLabelBox& box,
                                const CSceneDrawOptions& options);

// The columns a label drawn may mark, both included (the title block, with its logo above
// it: every column of a layer that wide).
std::pair<std::int32_t, std::int32_t> LabelColumns(const CPlacedLabel& label, std::int32_t width);

// For each tile of `tileColumns` by `tileRows` pixels of a layer of that size, row after row
// of tiles, the digest of the labels drawn that may mark it, in the pass's order: tiles with
// equal digests in two layers hold the same labels drawn the same, and so the same pixels.
// `digests` has one for each of placed.labels.
std::vector<std::uint64_t> LabelTileDigests(const CPlacedLabels& placed,
                                            std::span<const std::uint64_t> digests,
                                            std::int32_t width, std::int32_t height,
                                            std::int32_t tileColumns, std::int32_t tileRows);
