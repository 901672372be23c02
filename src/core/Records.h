#pragma once
// The vocabulary every layer passes around: the record of one event with the
// records that hang from it, the reference-data records, the query grid, the
// error record and the program's constant sets.

#include <QDate>
#include <QString>
#include <QTime>

#include <memory>
#include <vector>

// ---------------------------------------------------------------- constant sets

// Mode argument of the dialogs' constructors.
enum TFormMode : int {
    FORM_MODE_NONE = -1,
    FORM_MODE_NEW_EVENT_TYPE = 0,
    FORM_MODE_NEW_GEAR = 1,
    FORM_MODE_NEW_COURSE = 2,
    FORM_MODE_NEW_USER = 3,
    FORM_MODE_NEW_EVENT = 4,
    FORM_MODE_MODIFY_EVENT = 5,
    FORM_MODE_NEW_PLANNED_EVENT = 6,
    FORM_MODE_MODIFY_PLANNED_EVENT = 7,
    FORM_MODE_LOG_PLANNED_EVENT = 8,
    FORM_MODE_SETTINGS = 9,
    FORM_MODE_DATA_MANAGEMENT = 10,
    FORM_MODE_MODIFY_USER = 11,
    FORM_MODE_MODIFY_GEAR = 12,
    FORM_MODE_MODIFY_COURSE = 13,
    FORM_MODE_MODIFY_EVENT_TYPE = 14,
    FORM_MODE_NEW_RACE = 15,
    FORM_MODE_MODIFY_RACE = 16,
};

// Value of evt_type and the node type of event nodes.
constexpr int EVENT_PLANNED = 0;
constexpr int EVENT_LOGGED = 1;

// The first integer of every event-tree node's data.
constexpr int NODE_PLANNED_EVENT = 0;
constexpr int NODE_LOGGED_EVENT = 1;
constexpr int NODE_ROOT = 2;
constexpr int NODE_EVENT_HISTORY = 3;
constexpr int NODE_GROUP = 4;
constexpr int NODE_WEEK = 6;
constexpr int NODE_ACTIVITY_SUMMARY = 7;
constexpr int NODE_GEAR = 8;
constexpr int NODE_CURRENT_WEEK = 10;
constexpr int NODE_MONTH_TO_DATE = 11;
constexpr int NODE_YEAR_TO_DATE = 12;
constexpr int NODE_BY_EVENT_TYPE = 14;
constexpr int NODE_EVENT_TYPE = 15;
constexpr int NODE_BY_COURSE = 16;
constexpr int NODE_COURSE = 17;
constexpr int NODE_DATE_RANGE = 20;
constexpr int NODE_SAVED_SEARCH = 21;
constexpr int NODE_GRAPHS = 22;
constexpr int NODE_PLANNED_EVENTS = 23;

// Event classes. A class filter is a separate integer: 0 = all, n = class n - 1.
constexpr int EVENT_CLASS_NONE = -1;
constexpr int EVENT_CLASS_RUN = 0;
constexpr int EVENT_CLASS_BIKE = 1;
constexpr int EVENT_CLASS_SWIM = 2;
constexpr int EVENT_CLASS_MULTISPORT = 3;
constexpr int EVENT_CLASS_OTHER = 4;

constexpr int SEARCH_SPECIFIED_DATE = 0;
constexpr int SEARCH_BETWEEN_DATES = 1;
constexpr int SEARCH_BEFORE_DATE = 2;
constexpr int SEARCH_AFTER_DATE = 3;
constexpr int SEARCH_ALL_DATES = 4;

constexpr int TEMP_CELSIUS = 0;
constexpr int TEMP_FAHRENHEIT = 1;
constexpr int MEASURE_METRIC = 0;
constexpr int MEASURE_IMPERIAL = 1;
constexpr int WEEK_DISPLAY_LOGGED = 0;
constexpr int WEEK_DISPLAY_LOGGED_PLANNED = 1;
constexpr int AFTER_NEW_SELECT_NEW = 0;
constexpr int AFTER_NEW_RETAIN_SELECTION = 1;
constexpr int DEFAULT_GROUP_EVENTS_BY = 0;

constexpr int HR_VALUE_RESTING = 0;
constexpr int HR_VALUE_CHRON = 1;
constexpr int HR_VALUE_MAX = 2;
constexpr int HR_VALUE_IN_ZONE = 3;

constexpr int TAG_UNMODIFIED = 0;
constexpr int TAG_MODIFIED = 1;

constexpr int LESS_VIEW = 0;
constexpr int MORE_VIEW = 1;

constexpr int COUNT_BY_COURSE = 0;
constexpr int COUNT_BY_EVENT_TYPE = 1;

constexpr int SAVE_MODE_ADD = 0;
constexpr int SAVE_MODE_UPDATE = 1;

// Indexes into the main window's image list. Two constants may share a value.
constexpr int IMG_DELETE = 4;
constexpr int IMG_NEW_EVENT = 6;
constexpr int IMG_NEW_EVENT_DISABLED = 7;
constexpr int IMG_PLANNED_EVENT = 8;
constexpr int IMG_WEEK = 8;
constexpr int IMG_PLANNED_EVENT_DISABLED = 9;
constexpr int IMG_LOG_PLANNED = 10;
constexpr int IMG_COURSE_MAP = 11;
constexpr int IMG_COURSE_MAP_DISABLED = 12;
constexpr int IMG_RACE_WEBSITE = 13;
constexpr int IMG_RACE_WEBSITE_DISABLED = 14;
constexpr int IMG_IMPORT = 16;
constexpr int IMG_MODIFY_EVENT = 20;
constexpr int IMG_MODIFY_EVENT_DISABLED = 21;
constexpr int IMG_RUN = 22;
constexpr int IMG_BIKE = 23;
constexpr int IMG_SWIM = 24;
constexpr int IMG_RACE = 26;
constexpr int IMG_GRAPHS = 28;
constexpr int IMG_GEAR = 29;
constexpr int IMG_DATE_RANGE = 30;
constexpr int IMG_GROUP = 31;
constexpr int IMG_LOG_PLANNED_DISABLED = 33;
constexpr int IMG_DELETE_DISABLED = 34;
constexpr int IMG_ACTIVITY_SUMMARY = 35;
constexpr int IMG_IMPORT_DISABLED = 37;
constexpr int IMG_MULTISPORT = 39;
constexpr int IMG_ROOT = 40;
constexpr int IMG_OTHER = 41;
constexpr int IMG_SUMMARY_REPORT = 43;
constexpr int IMG_DETAILED_REPORT = 44;
constexpr int IMG_EXPORT_DISABLED = 46;
constexpr int IMG_EXPORT = 47;
constexpr int IMG_SUMMARY_REPORT_DISABLED = 48;
constexpr int IMG_DETAILED_REPORT_DISABLED = 49;

// Line break inside messages: line feed, then carriage return.
inline const QString gblLineBreak = QStringLiteral("\n\r");
inline const QString gblTab = QStringLiteral("\t");
inline const QString gblTransitionName = QStringLiteral("Transition");

// ---------------------------------------------------------------- records
// New instances have every integer 0, every text empty and every date null,
// as the store and the dialogs expect.

struct TVitalStatsStructure {
    int ev_id = 0;            // -1 when the event has no vitals row
    int ev_hr_resting = 0;    // below 1 = none
    int ev_hr_chron = 0;
    int ev_hr_max = 0;
    int ev_hr_in_zone = 0;    // below 1 = none (zone and time then not stored)
    int ev_hr_scale_id = 0;   // lookup id of a SCALE_HRZONE_* row
    QString ev_hr_time;
    QString ev_hr_notes;
    QString ev_weight;        // number text; "-1" (or empty) = none
    int ev_weight_scale_id = 0;
    QString ev_sleep;
    QString ev_body_fat;
};

struct TEventLapStructure {
    int el_id = 0;
    int el_evt_id = 0;
    int el_lap_id = 0;
    QString el_time;
    QString display_time;     // el_time in the 11-character form
    QString el_distance;
    int el_et_id = 0;
    int el_scale_id = 0;
    float el_calories = 0;
    QString el_notes;
};

struct TGearTypeStructure {
    int gt_id = 0;
    QString gt_name;
};

struct TGearInfoStructure {
    int gear_id = 0;
    QString gear_name;
    std::shared_ptr<TGearTypeStructure> gear_type;   // null when not loaded
    QDate gear_buy_date;
    QString gear_initial_distance;
    QString gear_total_distance;
    int gear_scale_id = 0;
    bool gear_active = false;
    bool gear_deleted = false;
};

// A weather condition of the reference list, or one measurement of an event.
struct TWeatherInfoStructure {
    int id = 0;          // wx_id or ew_id
    QString text;        // wx_name, or ew_measurement as a number text
    int scale_id = 0;    // ew_scale_id; 0 for a condition
};

struct TRaceInfoStructure {
    int race_id = 0;
    QString race_name;
    QString race_website;
    int rc_course_id = 0;
    bool race_deleted = false;
};

struct TCourseInfoStructure {
    int crs_id = 0;
    QString crs_name;
    QString crs_desc;
    QString crs_length;
    int crs_length_type = 0;
    QDate crs_date;
    QString ci_filename;
    bool race_flag = false;
    bool crs_deleted = false;
    std::shared_ptr<TRaceInfoStructure> race;   // null when no race is linked
};

struct TEventTypeStructure {
    int et_id = 0;
    QString et_name;
    QString et_desc;
    bool et_deleted = false;
    int et_class = 0;
};

struct TUserInfoStructure {
    int ui_id = 0;
    QString ui_name;
    QString ui_default_weight;
    int ui_scale_id = 0;
    QDate ui_dob;
};

struct TEventClassStructure {
    int class_code = 0;
    QString class_name;
};

struct TTabOrderStructure {
    int tab_id = 0;
    QString caption;
};

struct TDefaultTitleStructure {
    int position = 0;
    QString caption;
    QString code;
};

struct TSystemLookupStructure {
    int slt_id = 0;
    QString slt_setting;
    QString slt_value;
};

struct TExceptionInfoStructure {
    QString UnitName;
    QString ProcedureName;
    QString ErrorMessage;
};

// The record of one event as every layer passes it. It is a value: copies own
// their laps, gear and weather.
struct TEventInfoStructure {
    int node_type = 0;
    int evt_id = 0;
    QString evt_title;
    int evt_user_id = 0;
    int evt_crs_id = 0;        // below 1 = no course (planned events)
    int evt_et_id = 0;
    int event_class = 0;       // class of the event type; never stored
    int evt_wx_id = 0;         // -1 = no weather condition
    QString evt_distance;
    int evt_scale_id = 0;
    QDate evt_date;
    QTime evt_start_time;
    QString evt_end_time;      // "00:00:00.00"
    int evt_icon = 0;          // -1 when the column is empty; never written
    QString evt_notes;
    int evt_type = 0;          // EVENT_PLANNED or EVENT_LOGGED
    float evt_calories = 0;
    int lap_count = 0;         // -1 = laps, gear and weather not loaded yet
    std::vector<TEventLapStructure> laps;
    std::vector<TGearInfoStructure> gear;
    std::vector<TWeatherInfoStructure> weather;
    TVitalStatsStructure vitals;
};

// A query's result: texts indexed by column, then row. Empty = no rows.
using TStringArray = std::vector<std::vector<QString>>;
