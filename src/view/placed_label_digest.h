#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct CLabelBox;
struct CPlacedLabel;
struct CPlacedLabels;
struct CSceneDrawOptions;

// Digests of what placed labels draw, so that a layer of labels drawn before through the
// same window, size and label styles can be drawn again only in the rows where its labels
// differ: after an undo or an edit of one run, the labels of every other run stand as
// they were drawn.

// Of one label placed for the bands (its box as placed): everything its drawing reads, the
// annotation's kind, flags and own style, its place, the rows it may mark and what its box
// holds. A picture is not told apart by its pixels: its digest matches no other.
std::uint64_t PlacedLabelDigest(const CPlacedLabel& label, const CLabelBox& box,
                                const CSceneDrawOptions& options);

// For each strip of `stripRows` rows of a layer of that many rows, the digest of the labels
// drawn that may mark it, in the pass's order: strips with equal digests in two layers
// hold the same labels drawn the same, and so the same pixels. `digests` has one for each
// of placed.labels.
std::vector<std::uint64_t> LabelStripDigests(const CPlacedLabels& placed,
                                             std::span<const std::uint64_t> digests,
                                             std::int32_t rows, std::int32_t stripRows);
