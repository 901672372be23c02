#pragma once
// The statements the importers need beyond the event store: the duplicate test
// for a given user (its comparison of distances is the store's own test's
// too). It raises TDatabaseError; the import pipeline decides what a failure
// means for the event at hand.

#include "Records.h"

#include <QDate>
#include <QString>
#include <QTime>

class TdbModule;

// The identifier of a stored event of the user equal to an imported one, or 0.
// A logged event is equal when its real distance (IsSameRealDistance), day
// and start second are; a planned one when its real distance and day are and
// the stored event is planned too.
int FindImportDuplicate(TdbModule &db, int userId, const QString &distance, int scaleId, const QDate &date,
                        const QTime &startTime, bool planned);
// The evt_id of the first of the rows (evt_id, evt_distance, evt_scale_id)
// whose distance is the same real distance as the given one
// (IsSameRealDistance), 0 when none is: the same event stored in miles comes
// back in kilometres after a change of units.
int FirstEventOfSameDistance(const TStringArray &rows, const QString &distance, int scaleId);
