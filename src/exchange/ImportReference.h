#pragma once
// Reference data that importers find by name and create when it is missing,
// on the import context's store (see TImportContext::FindOrCreate...): each
// creation is counted in the context's tally and noted in its record of what
// the import made, so a second event naming the same course or gear finds it
// instead of creating it again. A creation that fails is noted in the tally
// and raised (std::runtime_error), which fails the event at hand.

#include "ImportContext.h"
#include "ImportTypes.h"

#include <QDate>
#include <QString>

// The event type of that name (any letter case) and its class; the default
// type and its class when no type has the name.
int ImportEventTypeID(const QString &name, const TImportDefaults &defaults, int &eventClass);
// The course of that name (any letter case); created with the length, its
// scale and the import's day when missing. An empty name gives the default course.
int ImportCourseID(const TImportContext &context, const QString &name, const QString &lengthText, int lengthScaleId);
// The gear of that name (any letter case): "-1" for an empty name; created as
// active gear of the type "Shoes" (made too when missing) in the given scale
// when missing. The name as the pipeline links it.
QString ImportShoes(const TImportContext &context, const QString &name, int scaleId);

// The identifier of the gear type of that name (any letter case) that is
// not deleted, 0 when there is none; raises what the store raises.
int GearTypeIdNamed(TdbModule &store, const QString &name);
