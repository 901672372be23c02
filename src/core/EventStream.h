#pragma once
// Whole event records read a batch at a time, for work that must walk every
// event of a user (the export) without holding the whole log in memory.

#include "EventListing.h"
#include "Records.h"

#include <functional>

class TdbModule;

// Every event of the user that passes the filter (filter.status is ignored:
// planned events first, then logged ones, each newest first, as the tree shows
// them), as a whole record with its vitals, laps, gear and weather. The events
// are read batchSize at a time and handed to `each` one by one; a record is
// not kept after `each` returns. Raises TDatabaseError on a failed query; an
// exception from `each` ends the walk and is raised again.
void ForEachUserEventRecord(TdbModule &db, const TEventListFilter &filter,
                            const std::function<void(TEventInfoStructure &)> &each, int batchSize = 256);
