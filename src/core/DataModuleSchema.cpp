// Start-up work of the data module: the column upgrade, the seeding of the
// fixed lookup rows and default reference data into empty tables, and the
// loading of the system lookup rows.

#include "DataModule.h"
#include "ErrorLog.h"
#include "Lookups.h"

#include <initializer_list>

namespace {

// One default event type: its name, its class code, passed as the class argument of
// SaveNewEventType, and its description, which may be empty.
struct SeedEventType {
    const char *name;
    int classCode;
    const char *description;
};

// One fixed lookup row. The identifier comes from the lookup code enumeration and is turned into
// text on seeding, which SaveNewSystemLookupValue parses back into a number.
struct SeedLookupRow {
    TSystemLookupCode id;
    const char *group;
    const char *code;
};

// Rows inserted into system_lookup only when that table has no rows at all. Several rows may share
// a group, as the three SCALE_PRECIP units do.
const SeedLookupRow kSystemLookupSeed[] = {
    {SCALE_TEMP_CEL, "SCALE_TEMP", "SCALE_TEMP_CEL"},
    {SCALE_TEMP_FAHR, "SCALE_TEMP", "SCALE_TEMP_FAHR"},
    {SCALE_HUMIDITY, "SCALE_HUMIDITY", "SCALE_HUMIDITY"},
    {SCALE_PRECIP_CM, "SCALE_PRECIP", "SCALE_PRECIP_CM"},
    {SCALE_PRECIP_IN, "SCALE_PRECIP", "SCALE_PRECIP_IN"},
    {SCALE_PRECIP_FT, "SCALE_PRECIP", "SCALE_PRECIP_FT"},
    {SCALE_DISTANCE_YD, "SCALE_DISTANCE", "SCALE_DISTANCE_YD"},
    {SCALE_DISTANCE_MTR, "SCALE_DISTANCE", "SCALE_DISTANCE_MTR"},
    {SCALE_DISTANCE_KM, "SCALE_DISTANCE", "SCALE_DISTANCE_KM"},
    {SCALE_DISTANCE_MI, "SCALE_DISTANCE", "SCALE_DISTANCE_MI"},
    {SCALE_TYPE_START, "SCALE_TYPE", "SCALE_TYPE_START"},
    {SCALE_TYPE_END, "SCALE_TYPE", "SCALE_TYPE_END"},
    {SCALE_TYPE_EST, "SCALE_TYPE", "SCALE_TYPE_EST"},
    {SCALE_TYPE_AVG, "SCALE_TYPE", "SCALE_TYPE_AVG"},
    {SCALE_TYPE_TOT, "SCALE_TYPE", "SCALE_TYPE_TOT"},
    {SCALE_TYPE_IMP, "SCALE_MEASURE", "SCALE_TYPE_IMP"},
    {SCALE_TYPE_MET, "SCALE_MEASURE", "SCALE_TYPE_MET"},
    {GROUP_BY_DAY, "SCALE_GROUP_BY", "GROUP_BY_DAY"},
    {GROUP_BY_WEEK, "SCALE_GROUP_BY", "GROUP_BY_WEEK"},
    {GROUP_BY_MON, "SCALE_GROUP_BY", "GROUP_BY_MON"},
    {GROUP_BY_YEAR, "SCALE_GROUP_BY", "GROUP_BY_YEAR"},
    {GROUP_BY_EVTTYPE, "SCALE_GROUP_BY", "GROUP_BY_EVTTYPE"},
    {SCALE_HRZONE_LIGHT, "SCALE_HRZONE", "SCALE_HRZONE_LIGHT"},
    {SCALE_HRZONE_EASY, "SCALE_HRZONE", "SCALE_HRZONE_EASY"},
    {SCALE_HRZONE_AEROBIC, "SCALE_HRZONE", "SCALE_HRZONE_AEROBIC"},
    {SCALE_HRZONE_ANAEROBIC, "SCALE_HRZONE", "SCALE_HRZONE_ANAEROBIC"},
    {SCALE_HRZONE_VO2MAX, "SCALE_HRZONE", "SCALE_HRZONE_VO2MAX"},
    {SCALE_WINDS, "SCALE_WINDS", "SCALE_WINDS"},
};

// Gear type names, saved in this order when gear_type is empty.
const char *const kGearTypeSeed[] = {"Bike",  "Helmet", "Jacket/Shell", "Media Player", "Other",
                                     "Pants", "Shirt",  "Shoes",        "Shorts",       "Socks",
                                     "Swimsuit", "Watch", "Watch/GPS",  "Watch/HR",     "Watch/HR/GPS"};

// Weather condition names, saved in this order when weather is empty.
const char *const kWeatherSeed[] = {"Clear",   "Hazy", "Partly Cloudy", "Mostly Cloudy", "Cloudy",
                                    "Drizzle", "Rain", "Snow",          "Sleet"};

// Event types saved when event_type is empty, each with the class that the program groups it
// under.
const SeedEventType kEventTypeSeed[] = {
    {"Fartlek", EVENT_CLASS_RUN, "Warm up, increase speed for short distance, recover, repeat, cool down."},
    {"Intervals", EVENT_CLASS_RUN, "Warm up, run prescribed interval, recover, repeat, cool down."},
    {"Long Run", EVENT_CLASS_RUN, "Run long distance at much slower pace."},
    {"Tempo", EVENT_CLASS_RUN,
     "Warm up, run at normal pace, increase pace for middle mile(s), run at normal pace, cool down."},
    {"Training Run", EVENT_CLASS_RUN, "General run with no speedwork (aka base building run)."},
    {"Race", EVENT_CLASS_RUN, ""},
    {"Ride", EVENT_CLASS_BIKE, "General bike ride with no time/distance goals."},
    {"Laps", EVENT_CLASS_SWIM, "General swim workout with no time/distance goals."},
    {"Triathlon", EVENT_CLASS_MULTISPORT, "Swim/Bike/Run event for combined time."},
    {"Duathlon", EVENT_CLASS_MULTISPORT, "Run/Bike/Run event for combined time."},
    {"Other (multisport)", EVENT_CLASS_MULTISPORT, "Uses the lap event type to define the event."},
    {"Weight Training", EVENT_CLASS_OTHER, ""},
    {"Aerobics", EVENT_CLASS_OTHER, ""},
    {"Cross Country Skiing", EVENT_CLASS_OTHER, ""},
    {"Hiking", EVENT_CLASS_OTHER, ""},
};

// The built-in courses are 0 miles long.
constexpr int kSeedCourseScaleId = SCALE_DISTANCE_MI;

// Every table of the program with the columns that its statements use. The
// columns that the upgrade adds (event_type.et_class, event_vitals.ev_hr_chron)
// are left out: an older data file lacks them until its first start.
struct ProgramTable {
    // Table name as passed to TableColumns.
    const char *name;
    // Column names that must all be present; they are compared without regard to case.
    std::initializer_list<const char *> columns;
};

// The column lists that HasProgramTables checks. Columns beyond these, and tables not named here,
// are never looked at.
const ProgramTable kProgramTables[] = {
    {"system_lookup", {"slt_id", "slt_setting", "slt_value"}},
    {"user_info", {"ui_id", "ui_name", "ui_dob", "ui_default_weight", "ui_scale_id"}},
    {"event_type", {"et_id", "et_name", "et_desc", "et_deleted"}},
    {"gear_type", {"gt_id", "gt_name", "gt_deleted"}},
    {"gear", {"gear_id", "gear_name", "gear_gt_id", "gear_buy_date", "gear_initial_distance", "gear_total_distance",
              "gear_scale_id", "gear_active", "gear_deleted"}},
    {"weather", {"wx_id", "wx_name", "wx_deleted"}},
    {"course", {"crs_id", "crs_name", "crs_desc", "crs_length", "crs_length_type", "crs_date", "crs_deleted"}},
    {"course_image", {"ci_crs_id", "ci_filename"}},
    {"race_info", {"race_id", "race_name", "race_website", "race_deleted"}},
    {"race_course", {"rc_race_id", "rc_course_id"}},
    {"event", {"evt_id", "evt_user_id", "evt_title", "evt_crs_id", "evt_et_id", "evt_wx_id", "evt_distance",
               "evt_scale_id", "evt_date", "evt_start_time", "evt_end_time", "evt_notes", "evt_type",
               "evt_calories", "evt_icon"}},
    {"event_vitals", {"ev_id", "ev_evt_id", "ev_hr_resting", "ev_hr_max", "ev_hr_in_zone", "ev_hr_scale_id",
                      "ev_hr_time", "ev_hr_notes", "ev_weight", "ev_weight_scale_id", "ev_sleep", "ev_body_fat"}},
    {"event_lap", {"el_id", "el_evt_id", "el_et_id", "el_lap_id", "el_time", "el_distance", "el_calories",
                   "el_scale_id", "el_notes"}},
    {"event_gear", {"eg_evt_id", "eg_gear_id"}},
    {"event_weather", {"ew_id", "ew_evt_id", "ew_measurement", "ew_scale_id"}},
    {"event_race", {"er_evt_id"}},
};

} // namespace

// Answers false as soon as one listed column is missing from its table's column list, and true
// only when every table passed. Because the upgrade columns are left out of the lists, a file the
// upgrade has not yet touched still passes.
bool TdbModule::HasProgramTables()
{
    for (const ProgramTable &table : kProgramTables) {
        // Read once per table, so each table costs one column listing however many columns it has.
        const QStringList present = TableColumns(QString::fromLatin1(table.name));
        for (const char *column : table.columns)
            if (!present.contains(QString::fromLatin1(column), Qt::CaseInsensitive))
                return false;
    }
    // Every listed column of every listed table was found.
    return true;
}

// Runs the column upgrade first, so the seeding inserts below meet the upgraded tables; then fills
// each reference table that has no rows. A table with at least one row is left as it is, even if
// it lacks some of the default rows.
void TdbModule::LoadStartUpValues(const QDate &today)
{
    // The column check is cheap and adds nothing that is already there, so
    // it runs at every start: a data file copied from another computer may
    // be older than the version that the settings hold.
    UpdateTableDefinitions();

    // The count query returns one row with one column, read as grid[0][0] (column, then row). An
    // empty result, or a count that does not read as a number (toInt gives 0), counts as empty, so
    // the table gets seeded.
    auto isEmpty = [this](const char *sql) {
        const TStringArray grid = Query(QString::fromLatin1(sql));
        return grid.empty() || grid[0][0].toInt() == 0;
    };

    // Each table is seeded in one transaction (one write to disk): a failing
    // row leaves that table empty, to be seeded at the next start.
    if (isEmpty("select count(*) from system_lookup"))
        Transaction([&] {
            // Each enum identifier goes through QString::number and is parsed back by
            // SaveNewSystemLookupValue, which throws on text that is not a number.
            for (const auto &[id, group, code] : kSystemLookupSeed)
                SaveNewSystemLookupValue(QString::number(id), QString::fromLatin1(group), QString::fromLatin1(code));
        });
    // Gear types, weather and event types are seeded through Reference(), unlike the lookup rows,
    // which are inserted here directly.
    if (isEmpty("select count(*) from gear_type"))
        Transaction([&] {
            for (const char *name : kGearTypeSeed)
                Reference().SaveNewGearType(QString::fromLatin1(name));
        });
    if (isEmpty("select count(*) from weather"))
        Transaction([&] {
            for (const char *name : kWeatherSeed)
                Reference().SaveNewWxCondition(QString::fromLatin1(name));
        });
    // The class code of each seed row is passed as the last argument, after name and description.
    if (isEmpty("select count(*) from event_type"))
        Transaction([&] {
            for (const auto &t : kEventTypeSeed)
                Reference().SaveNewEventType(QString::fromLatin1(t.name), QString::fromLatin1(t.description),
                                             t.classCode);
        });
    // Two built-in courses, each with length text "0" on the miles scale and the date handed in as
    // today.
    if (isEmpty("select count(*) from course")) {
        // Formatted once, outside the transaction, so both courses get the same date text.
        const QString todayText = ProgramDateText(today);
        Transaction([&] {
            Reference().SaveNewCourse(
                QStringLiteral("Treadmill"),
                QStringLiteral("Follows a seemingly never ending path to nowhere with limited scenery "
                               "unless you happen to be watching television. :|"),
                QStringLiteral("0"), kSeedCourseScaleId, todayText, QString());
            Reference().SaveNewCourse(QStringLiteral("General"), QStringLiteral("See event notes."),
                                      QStringLiteral("0"), kSeedCourseScaleId, todayText, QString());
        });
    }
}

// Adds the two upgrade columns when they are missing, then makes sure the three event indexes
// exist. Each step checks first, so running it on an already upgraded file changes nothing.
void TdbModule::UpdateTableDefinitions()
{
    // Upper-cases each column name of the table and compares it with column exactly, so callers
    // must pass the column in upper case, as both calls here do.
    auto hasColumn = [this](const QString &table, const QString &column) {
        for (const QString &name : TableColumns(table))
            if (name.toUpper() == column)
                return true;
        return false;
    };
    // The event_type column and its filled-in values are added in one transaction, so an
    // interruption leaves either no column or the column with every existing row set to 1.
    if (!hasColumn(QStringLiteral("event_type"), QStringLiteral("ET_CLASS"))) {
        Transaction([this] {
            RunSQL(QStringLiteral("alter table event_type add ET_CLASS SMALLINT"));
            // Gives every existing event type the class value 1. New rows get their class from
            // SaveNewEventType.
            RunSQL(QStringLiteral("update event_type set et_class = 1"));
            // Only now can the file be read as the program reads it: its
            // connection said nothing (see Open), so this says everything.
            NoteReference(REF_ALL);
        });
    }
    // Added on its own, without a transaction or a fill: in SQLite the existing event_vitals rows
    // hold NULL in the new column.
    if (!hasColumn(QStringLiteral("event_vitals"), QStringLiteral("EV_HR_CHRON")))
        RunSQL(QStringLiteral("alter table event_vitals add EV_HR_CHRON INTEGER"));
    // The indexes that the tree and the event listings read through. Each
    // is made only when it is missing: a start that finds everything in
    // place writes nothing, and so need not wait for the damage check.
    const std::pair<const char *, const char *> indexes[] = {
        {"event_user_type_date", "create index if not exists event_user_type_date "
                                 "on event (evt_user_id, evt_type, evt_date)"},
        {"event_user_type_et", "create index if not exists event_user_type_et "
                               "on event (evt_user_id, evt_type, evt_et_id, evt_date)"},
        {"event_user_type_course", "create index if not exists event_user_type_course "
                                   "on event (evt_user_id, evt_type, evt_crs_id, evt_date)"},
    };
    // A name lookup in sqlite_master comes first, so the create statement, which writes, runs only
    // when the index is absent.
    for (const auto &[name, sql] : indexes)
        if (Query(QStringLiteral("select 1 from sqlite_master where type = 'index' and name = ?"),
                  {QString::fromLatin1(name)})
                .empty())
            RunSQL(QString::fromLatin1(sql));
}

// Replaces the global lookup list with the rows of system_lookup. When the query returns nothing,
// the list keeps its earlier contents. LoadSystemLookupResources runs in both cases.
void TdbModule::GetSystemLookupEntries()
{
    const TStringArray grid = Query(QStringLiteral("select slt_id, slt_setting, slt_value from system_lookup"));
    if (!grid.empty()) {
        gblSystemLookup.clear();
        // The grid is column-major: grid[0] holds every slt_id, so its size is the row count.
        gblSystemLookup.reserve(grid[0].size());
        // Row r is assembled from the same index r of the three columns, for example grid[0][r] =
        // "5", grid[1][r] = "SCALE_TYPE" and grid[2][r] = "SCALE_TYPE_AVG".
        for (size_t row = 0; row < grid[0].size(); ++row)
            gblSystemLookup.push_back({grid[0][row].toInt(), grid[1][row], grid[2][row]});
    }
    LoadSystemLookupResources();
}

// Parses the identifier text after trimming, so " 12 " gives 12, while "12a" or "" throw
// TDatabaseError with the text quoted. When it returns at all, it returns true; a failing insert
// reaches the caller through RunSQL.
bool TdbModule::SaveNewSystemLookupValue(const QString &idText, const QString &group, const QString &code)
{
    bool ok = false;
    const int id = idText.trimmed().toInt(&ok);
    if (!ok)
        throw TDatabaseError(QStringLiteral("\"") + idText + QStringLiteral("\" is not a valid identifier."));
    RunSQL(QStringLiteral("insert into system_lookup (slt_id, slt_setting, slt_value) values (?, ?, ?)"),
           {id, group, code});
    return true;
}

// Looks up the transition event type by its name. When it is missing, this creates it and returns
// -1 rather than the new identifier, so a caller must look again to learn the identifier.
int TdbModule::GetTransitionEventTypeID()
{
    const TStringArray grid = Query(QStringLiteral("select et_id from event_type where et_name = ?"),
                                    {gblTransitionName});
    if (!grid.empty())
        return grid[0][0].toInt();
    Reference().SaveNewEventType(gblTransitionName,
                                 QStringLiteral("The transition between activities in a multisport event."),
                                 EVENT_CLASS_OTHER);
    // -1 marks that the row was created on this call and its identifier was not read back.
    return -1;
}

// Calls the member lookup a second time when the first one created the row, so the second call
// reads the identifier just saved. Without a data module it returns -1 at once.
int GetTransitionEventTypeID()
{
    TdbModule *db = dbModule();
    if (!db)
        return -1;
    int id = db->GetTransitionEventTypeID();
    if (id < 0)
        id = db->GetTransitionEventTypeID();
    return id;
}
