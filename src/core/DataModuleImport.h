#pragma once
// The statements the importers need beyond the event store: the duplicate test
// for a given user. It raises TDatabaseError; the import pipeline decides what
// a failure means for the event at hand.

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
