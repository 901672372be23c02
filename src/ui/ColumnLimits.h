#pragma once
// Width ranges of a header's columns: each section is kept between its
// minimum and its maximum (a maximum of 0 is none) whenever it is resized.
// The ranges live on the header (its "columnLimits" property, one point of
// (minimum, maximum) per section), where other code may widen a maximum.

#include <utility>
#include <vector>

class QHeaderView;

using TColumnLimits = std::vector<std::pair<int, int>>;

// Stores the ranges on the header; from then on a resized section is brought
// back within its range.
void SetColumnLimits(QHeaderView *header, const TColumnLimits &limits);

// Brings the widths already set (a saved layout) within the ranges.
void KeepColumnsWithinLimits(QHeaderView *header, const TColumnLimits &limits);
