#pragma once

// Whether the display lists' re-sorts and fills on several threads order a stack of boxes
// in a view along it (each box the others moved along the line of sight, as the copies of
// a run laid in a row are in a view along the row) by depth, comparing each box with the
// two of its stack nearest to it in depth rather than with all of them: on unless turned
// off. What stands in front comes after what it hides either way; off, the order is that
// of comparing every pair, which differs where boxes of a stack touch the boxes around
// them, and costs the square of the stack's height. For the tests that compare the two.
void OrderDisplayListStacksByDepth(bool on);
bool DisplayListStacksByDepth();
