/*
 * Fills combo boxes and list widgets with items that each carry a shared-pointer object, and finds
 * an item's position again by the object's identifier or by its display text. Every loader returns
 * at once on a null control, then hands its work to LoadLoggingFailure, so a throw is reported
 * under the "Globals" unit with the loader's name. The position finders go through
 * IndexLoggingFailure, which hands RunReported -1, the same value they return when nothing
 * matches. The cache loaders share LoadFromCache; the grid loaders read rows from the database's
 * reference data and build a new object for each row.
 */
#include "ListLoaders.h"

#include "AppState.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "GridRecords.h"
#include "Lookups.h"

#include <QSignalBlocker>

#include <stdexcept>

namespace {

// The unit name that every failure in this file is reported under.
constexpr const char *GLOBALS_UNIT = "Globals";

template <typename Work> void LoadLoggingFailure(const char *procedure, Work &&work)
{
    RunReported(GLOBALS_UNIT, procedure, std::forward<Work>(work));
}

template <typename Work> int IndexLoggingFailure(const char *procedure, Work &&work)
{
    // The -1 given here is the same value the finders return for "not found".
    return RunReported(GLOBALS_UNIT, procedure, -1, std::forward<Work>(work));
}

// Adds the cache entries that pass the filter, then leaves nothing selected.
template <typename T, typename Keep, typename Text>
void LoadFromCache(QComboBox *combo, const TCache<T> &cache, Keep keep, Text text)
{
    // Signals stay blocked through the clear, the refill and the final deselect, so change
    // handlers never see the box empty or half filled.
    const QSignalBlocker blocker(combo);
    combo->clear();
    // Null entries are skipped, and the item stores the cache's own pointer, so the item and the
    // cache share one object.
    for (const auto &entry : cache)
        if (entry && keep(*entry))
            AddItemObject(combo, text(*entry), entry);
    // -1 leaves nothing selected, even when the box had a selection before the refill.
    combo->setCurrentIndex(-1);
}

// Position of the first item whose object has the identifier.
template <typename T, typename Key> int IndexOfObject(const QComboBox *combo, int id, Key key)
{
    if (!combo)
        return -1;
    for (int i = 0; i < combo->count(); ++i) {
        // ItemObject gives null for an item without an object or with another kind of object, so
        // such items never match.
        const auto object = ItemObject<T>(combo, i);
        // The first match wins; a later item with the same identifier is never found.
        if (object && key(*object) == id)
            return i;
    }
    return -1;
}

int IndexOfText(const QComboBox *combo, const QString &text)
{
    // An empty name never matches, so a lookup that yields no name returns -1 even if some item's
    // text is empty.
    if (!combo || text.isEmpty())
        return -1;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i) == text)
            return i;
    return -1;
}

// Gear types and weather conditions: one new {identifier, name} per row.
TStringArray GearTypeRows()
{
    TStringArray grid;
    // The grid holds one column per field; the loaders take the display names from column 1, so
    // grid[1][row] is the name of row number row.
    RequiredDbModule().Reference().GetGearTypes(grid);
    return grid;
}

TStringArray WxConditionRows()
{
    TStringArray grid;
    RequiredDbModule().Reference().GetWxConditions(grid);
    return grid;
}

} // namespace

// ================================================================ loaders

void gblLoadAllUsers(QComboBox *combo)
{
    if (!combo)
        return;
    // The blocker is declared outside the lambda, so it also covers the selection at the end:
    // choosing the current user raises no change signal.
    const QSignalBlocker blocker(combo);
    combo->clear();
    // If the loop throws partway, the users added so far stay in the box and the current user is
    // still looked up among them.
    LoadLoggingFailure("gblLoadAllUsers", [&] {
        for (const auto &user : gblUsers)
            AddItemObject(combo, user->ui_name, user);
    });
    // GetUserIndex returns -1 when the current user is not listed, which leaves the box with no
    // selection.
    combo->setCurrentIndex(GetUserIndex(combo, frmMainState().CurrentUser));
}

void gblLoadCourseInfo(QComboBox *combo)
{
    if (!combo)
        return;
    LoadLoggingFailure("gblLoadCourseInfo", [&] {
        LoadFromCache(
            combo, gblCourseInfo, [](const TCourseInfoStructure &c) { return !c.crs_deleted; },
            [](const TCourseInfoStructure &c) { return c.crs_name; });
    });
}

void gblLoadEventTypes(QComboBox *combo)
{
    if (!combo)
        return;
    LoadLoggingFailure("gblLoadEventTypes", [&] {
        // The transition between multisport legs is never chosen by hand.
        LoadFromCache(
            combo, gblEventTypes,
            [](const TEventTypeStructure &t) { return !t.et_deleted && t.et_name != gblTransitionName; },
            [](const TEventTypeStructure &t) { return t.et_name; });
    });
}

void gblLoadRaceNames(QComboBox *combo)
{
    if (!combo)
        return;
    LoadLoggingFailure("gblLoadRaceNames", [&] {
        LoadFromCache(
            combo, gblRaceInfo, [](const TRaceInfoStructure &r) { return !r.race_deleted; },
            [](const TRaceInfoStructure &r) { return r.race_name; });
    });
}

void gblLoadGearInfo(QComboBox *combo)
{
    if (!combo)
        return;
    LoadLoggingFailure("gblLoadGearInfo", [&] {
        LoadFromCache(
            combo, gblGearInfo, [](const TGearInfoStructure &g) { return !g.gear_deleted; },
            [](const TGearInfoStructure &g) { return g.gear_name; });
    });
}

void gblLoadDistanceTypes(QComboBox *combo)
{
    if (!combo)
        return;
    LoadLoggingFailure("gblLoadDistanceTypes", [&] {
        const QSignalBlocker blocker(combo);
        combo->clear();
        // The order is fixed: DefaultDistance is read as a position in this list, so 0 is
        // "Yard(s)" and 3 is "Mile(s)".
        combo->addItems({QStringLiteral("Yard(s)"), QStringLiteral("Meter(s)"), QStringLiteral("Kilometer(s)"),
                         QStringLiteral("Mile(s)")});
        const int index = frmMainState().DefaultDistance;
        // For example, DefaultDistance 1 selects "Meter(s)", while 4 or -1 selects nothing.
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    });
}

void LoadEventClass(int classCode, const QString &name, QComboBox *combo)
{
    if (!combo)
        return;
    LoadLoggingFailure("LoadEventClass", [&] {
        const QSignalBlocker blocker(combo);
        // A new object on each call, held only by the item.
        auto item = std::make_shared<TEventClassStructure>();
        item->class_code = classCode;
        item->class_name = name;
        // Qt appends when the position lies past the end.
        InsertItemObject(combo, classCode, name, std::move(item));
    });
}

void gblLoadEventClasses(QComboBox *combo)
{
    if (!combo)
        return;
    LoadLoggingFailure("gblLoadEventClasses", [&] {
        // The box is not cleared first, so the items already in it stay; each code from run to
        // other inclusive is inserted at its own code as the position.
        for (int code = EVENT_CLASS_RUN; code <= EVENT_CLASS_OTHER; ++code)
            LoadEventClass(code, GetEventClassName(code), combo);
        const QSignalBlocker blocker(combo);
        // Ends with no selection and no change signal.
        combo->setCurrentIndex(-1);
    });
}

void gblSetEventClass(int classCode, QComboBox *combo)
{
    if (!combo)
        return;
    LoadLoggingFailure("gblSetEventClass", [&] {
        // A linear scan; returning from the lambda ends it at the first item whose class code
        // matches.
        for (int i = 0; i < combo->count(); ++i) {
            const auto item = ItemObject<TEventClassStructure>(combo, i);
            if (item && item->class_code == classCode) {
                // Blocked only for the selection, so choosing the class in code raises no change
                // signal.
                const QSignalBlocker blocker(combo);
                combo->setCurrentIndex(i);
                return;
            }
        }
    });
}

void gblLoadGearTypes(QListWidget *list)
{
    if (!list)
        return;
    LoadLoggingFailure("gblLoadGearTypes", [&] {
        const QSignalBlocker blocker(list);
        list->clear();
        const TStringArray grid = GearTypeRows();
        // Each row's item gets a fresh object built from that row, so the list and the grid share
        // nothing.
        for (size_t row = 0; row < GridRowCount(grid); ++row)
            AddItemObject(list, grid[1][row], GearTypeFromGrid(grid, row));
    });
}

void gblLoadWxConditions(QComboBox *combo)
{
    if (!combo)
        return;
    LoadLoggingFailure("gblLoadWxConditions", [&] {
        const QSignalBlocker blocker(combo);
        combo->clear();
        const TStringArray grid = WxConditionRows();
        for (size_t row = 0; row < GridRowCount(grid); ++row)
            AddItemObject(combo, grid[1][row], ConditionFromGrid(grid, row));
        // The list-widget overload below makes no selection change; only the combo box is reset
        // here.
        combo->setCurrentIndex(-1);
    });
}

void gblLoadWxConditions(QListWidget *list)
{
    if (!list)
        return;
    LoadLoggingFailure("gblLoadWxConditions", [&] {
        const QSignalBlocker blocker(list);
        list->clear();
        const TStringArray grid = WxConditionRows();
        for (size_t row = 0; row < GridRowCount(grid); ++row)
            AddItemObject(list, grid[1][row], ConditionFromGrid(grid, row));
    });
}

// ================================================================ positions

int GetUserIndex(const QComboBox *combo, int userId)
{
    return IndexLoggingFailure("GetUserIndex", [&] {
        // The key lambda picks which field of the object is compared with the identifier.
        return IndexOfObject<TUserInfoStructure>(combo, userId, [](const TUserInfoStructure &u) { return u.ui_id; });
    });
}

int GetEventTypeIndex(const QComboBox *combo, int eventTypeId)
{
    return IndexLoggingFailure("GetEventTypeIndex", [&] {
        return IndexOfObject<TEventTypeStructure>(combo, eventTypeId, [](const TEventTypeStructure &t) { return t.et_id; });
    });
}

int GetCourseNameIndex(const QComboBox *combo, int courseId)
{
    return IndexLoggingFailure("GetCourseNameIndex", [&] {
        return IndexOfObject<TCourseInfoStructure>(combo, courseId, [](const TCourseInfoStructure &c) { return c.crs_id; });
    });
}

int GetRaceNameIndex(const QComboBox *combo, int raceId)
{
    return IndexLoggingFailure("GetRaceNameIndex", [&] {
        return IndexOfObject<TRaceInfoStructure>(combo, raceId, [](const TRaceInfoStructure &r) { return r.race_id; });
    });
}

int GetGearIndex(const QComboBox *combo, int gearId)
{
    return IndexLoggingFailure("GetGearIndex", [&] {
        return IndexOfObject<TGearInfoStructure>(combo, gearId, [](const TGearInfoStructure &g) { return g.gear_id; });
    });
}

int GetGearTypeIndex(const QComboBox *combo, int gearTypeId)
{
    return IndexLoggingFailure("GetGearTypeIndex", [&] {
        return IndexOfObject<TGearTypeStructure>(combo, gearTypeId, [](const TGearTypeStructure &t) { return t.gt_id; });
    });
}

int GetWeatherIndex(const QComboBox *combo, int conditionId)
{
    return IndexLoggingFailure("GetWeatherIndex", [&] {
        return IndexOfObject<TWeatherInfoStructure>(combo, conditionId, [](const TWeatherInfoStructure &w) { return w.id; });
    });
}

int GetDistanceIndex(const QComboBox *combo, int scaleId)
{
    // GetDistanceValue turns the scale identifier into a unit name, which is matched against the
    // item texts, such as those gblLoadDistanceTypes adds.
    return IndexLoggingFailure("GetDistanceIndex", [&] { return IndexOfText(combo, GetDistanceValue(scaleId)); });
}

int GetHRZoneIndex(const QComboBox *combo, int zoneId)
{
    // Matched by text as for distances; an identifier without a name gives -1.
    return IndexLoggingFailure("GetHRZoneIndex", [&] { return IndexOfText(combo, GetHRZoneValue(zoneId)); });
}
