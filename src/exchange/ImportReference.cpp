/*
 * Finds or creates the reference data that imported events link to: courses, event types and gear,
 * with a gear type made when one is missing. A lookup first checks the names this import has
 * already created, under a normalised key, and then the program's lookup caches. Only a miss
 * stores a new item, in a savepoint of its own, so a failure undoes just that item and leaves its
 * reason in the tally. The Import helpers on top turn an empty name into the default or none, and
 * turn a failed creation into an exception that carries the tally's reason and so fails the event.
 */
#include "ImportReference.h"

#include "DataModule.h"
#include "ImportContext.h"
#include "Lookups.h"
#include "Numbers.h"

#include <stdexcept>

namespace {
// Every failure here is a std::runtime_error, so a catch sees the message through what().
[[noreturn]] void Fail(const QString &message) { throw std::runtime_error(message.toStdString()); }
// Fails with the reason the tally gave the creation that just failed.
[[noreturn]] void FailNotMade(const TImportContext &context, const QString &fallback)
{
    // Takes the last reason because Create has just appended the one for this creation; the
    // fallback covers only an empty tally.
    Fail(context.created->failures.isEmpty() ? fallback : context.created->failures.last());
}
// Items are stored with the month first, then the day, both two digits, and a four-digit year.
QString ProgramDate(const QDate &day) { return day.toString(QStringLiteral("MM/dd/yyyy")); }

// Throws rather than handing back nothing, so inside Create the failure lands in the tally, and
// elsewhere it fails the event.
TdbModule &StoreOf(const TImportContext &context)
{
    if (!context.store)
        throw std::runtime_error("The data file is not open.");
    return *context.store;
}

// Runs one creation in a savepoint of its own; false, with the reason in the
// tally, when it failed (its statements are then undone).
bool Create(const TImportContext &context, const QString &what, const std::function<void()> &work)
{
    // The exception is swallowed here; the caller learns of the failure only from false and the
    // tally line.
    try {
        StoreOf(context).Transaction(work);
        return true;
    } catch (const std::exception &e) {
        context.created->failures << QStringLiteral("%1 could not be created: %2").arg(what, QString::fromUtf8(e.what()));
        return false;
    }
}

// Courses and event types match without regard to case or surrounding spaces.
QString CourseKey(const QString &name) { return name.trimmed().toCaseFolded(); }
QString EventTypeKey(const QString &name) { return name.trimmed().toCaseFolded(); }
// Gear keys are upper-cased, the same form GearID hands to GetGearID, so "  trail shoes" and
// "TRAIL SHOES" name one gear.
QString GearKey(const QString &name) { return name.trimmed().toUpper(); }

// The find-or-create of every kind of reference data: an empty name is none
// (-1); one the import or the caches know gives its identifier; else `make`
// stores the item in a savepoint of its own and gives the new identifier,
// which the import notes under its key and counts.
template <typename Make>
int FindOrCreate(const TImportContext &context, const QString &trimmed,
                 int (TImportContext::*find)(const QString &) const, const char *kind, QHash<QString, int> &made,
                 QString (*key)(const QString &), int &count, Make make)
{
    if (trimmed.isEmpty())
        return -1;
    // Any identifier below 1 counts as not found, which covers the -1 default of the made hashes.
    int id = (context.*find)(trimmed);
    if (id > 0)
        return id;
    const QString what = QStringLiteral("The %1 \"%2\"").arg(QLatin1String(kind), trimmed);
    // The lambda writes id, so an identifier below 1 throws inside the savepoint and undoes
    // whatever make stored.
    if (!Create(context, what, [&] {
            id = make();
            if (id < 1)
                throw std::runtime_error("The data file gave it no identifier.");
        }))
        return -1;
    // Noting the new identifier lets a later event with the same name find it through the find
    // member, even if the caches do not yet know it.
    made.insert(key(trimmed), id);
    ++count;
    return id;
}
} // namespace

int TImportContext::CourseID(const QString &name) const
{
    const int found = made->courses.value(CourseKey(name), -1);
    return found > 0 ? found : GetCourseID(name.trimmed());
}

int TImportContext::EventTypeID(const QString &name) const
{
    const int found = made->eventTypes.value(EventTypeKey(name), -1);
    return found > 0 ? found : GetEventTypeID(name.trimmed());
}

int TImportContext::GearID(const QString &name) const
{
    const int found = made->gear.value(GearKey(name), -1);
    return found > 0 ? found : GetGearID(GearKey(name));
}

int TImportContext::FindOrCreateCourse(const QString &name, const QString &description, const QString &length,
                                       int lengthScaleId) const
{
    const QString trimmed = name.trimmed();
    return FindOrCreate(
        *this, trimmed, &TImportContext::CourseID, "course", made->courses, CourseKey, created->courses, [&] {
            return StoreOf(*this)
                .Reference()
                .SaveNewCourse(trimmed, description, length, lengthScaleId, ProgramDate(Now().date()), QString())
                .toInt();
        });
}

int TImportContext::FindOrCreateCourse(const QString &name, const QString &description, double lengthMetres) const
{
    return FindOrCreateCourse(name, description, FloatToStr(lengthMetres),
                              GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_MTR")));
}

int TImportContext::FindOrCreateEventType(const QString &name, const QString &description, int eventClass) const
{
    const QString trimmed = name.trimmed();
    return FindOrCreate(*this, trimmed, &TImportContext::EventTypeID, "event type", made->eventTypes, EventTypeKey,
                        created->eventTypes, [&] {
                            StoreOf(*this).Reference().SaveNewEventType(trimmed, description, eventClass);
                            // SaveNewEventType gives no identifier, so the last insert id is read
                            // right after it, inside the same savepoint.
                            return int(StoreOf(*this).LastInsertId());
                        });
}

int TImportContext::FindOrCreateGear(const QString &name, const QString &gearTypeName, int scaleId) const
{
    const QString trimmed = name.trimmed();
    // typeMade is set inside the savepoint, and a later failure there undoes the gear type too;
    // the note is therefore written only when the gear got an identifier.
    bool typeMade = false;
    const int id = FindOrCreate(*this, trimmed, &TImportContext::GearID, "gear", made->gear, GearKey, created->gear, [&] {
        TdbModule &store = StoreOf(*this);
        // Gear of no gear type would be in no gear list, yet its events
        // would link to it: a missing type is made in the same savepoint.
        int typeId = GearTypeIdNamed(store, gearTypeName);
        if (typeId < 1) {
            store.Reference().SaveNewGearType(gearTypeName);
            typeId = int(store.LastInsertId());
            if (typeId < 1)
                throw std::runtime_error("The data file gave its gear type no identifier.");
            typeMade = true;
        }
        store.Reference().SaveNewGear(trimmed, typeId, ProgramDate(Now().date()), QStringLiteral("0"), scaleId, true);
        return int(store.LastInsertId());
    });
    if (id > 0 && typeMade)
        created->notes << QStringLiteral("The gear type \"%1\" was not in the data file; it was created for the gear "
                                         "\"%2\".")
                              .arg(gearTypeName, trimmed);
    return id;
}

int ImportEventTypeID(const QString &name, const TImportDefaults &defaults, int &eventClass)
{
    const int id = GetEventTypeID(name.trimmed());
    // An empty or unknown name takes both the class and the type from the defaults, so the two
    // always stay a matching pair.
    if (id > 0 && !name.trimmed().isEmpty()) {
        eventClass = GetEventTypeClass(id);
        return id;
    }
    eventClass = defaults.eventClass;
    return defaults.eventTypeId;
}

int ImportCourseID(const TImportContext &context, const QString &name, const QString &lengthText, int lengthScaleId)
{
    // An empty name means the default course; a name that can be neither found nor created fails
    // the event.
    if (name.trimmed().isEmpty())
        return context.defaults.courseId;
    const int id = context.FindOrCreateCourse(name, QString(), lengthText, lengthScaleId);
    if (id < 1)
        FailNotMade(context, QStringLiteral("The course \"%1\" could not be created.").arg(name));
    return id;
}

QString ImportShoes(const TImportContext &context, const QString &name, int scaleId)
{
    const QString trimmed = name.trimmed();
    // "-1" is the text for no shoes; otherwise the answer is the trimmed name, not its identifier.
    if (trimmed.isEmpty())
        return QStringLiteral("-1");
    if (context.FindOrCreateGear(trimmed, QStringLiteral("Shoes"), scaleId) < 1)
        FailNotMade(context, QStringLiteral("The gear \"%1\" could not be created.").arg(trimmed));
    return trimmed;
}

int GearTypeIdNamed(TdbModule &store, const QString &name)
{
    TStringArray types;
    store.Reference().GetGearTypes(types);
    // Gear types arrive as columns, identifiers in the first and names in the second; with fewer
    // than two columns there are no rows, and 0 comes back when no name matches.
    const size_t rows = types.size() >= 2 ? types[0].size() : 0;
    for (size_t row = 0; row < rows; ++row)
        if (types[1][row].compare(name, Qt::CaseInsensitive) == 0)
            return types[0][row].toInt();
    return 0;
}
