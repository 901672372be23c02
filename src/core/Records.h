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
enum TEventStatus : int {
    EVENT_PLANNED = 0,
    EVENT_LOGGED = 1,
};

// The first integer of every event-tree node's data.
enum TNodeType : int {
    NODE_PLANNED_EVENT = 0,
    NODE_LOGGED_EVENT = 1,
    NODE_ROOT = 2,
    NODE_EVENT_HISTORY = 3,
    NODE_GROUP = 4,
    NODE_WEEK = 6,
    NODE_ACTIVITY_SUMMARY = 7,
    NODE_GEAR = 8,
    NODE_CURRENT_WEEK = 10,
    NODE_MONTH_TO_DATE = 11,
    NODE_YEAR_TO_DATE = 12,
    NODE_BY_EVENT_TYPE = 14,
    NODE_EVENT_TYPE = 15,
    NODE_BY_COURSE = 16,
    NODE_COURSE = 17,
    NODE_DATE_RANGE = 20,
    NODE_SAVED_SEARCH = 21,
    NODE_GRAPHS = 22,
    NODE_PLANNED_EVENTS = 23,
};

// Event classes. A class filter is a separate integer: 0 = all, n = class n - 1.
enum TEventClassCode : int {
    EVENT_CLASS_NONE = -1,
    EVENT_CLASS_RUN = 0,
    EVENT_CLASS_BIKE = 1,
    EVENT_CLASS_SWIM = 2,
    EVENT_CLASS_MULTISPORT = 3,
    EVENT_CLASS_OTHER = 4,
};

enum TDateSearchKind : int {
    SEARCH_SPECIFIED_DATE = 0,
    SEARCH_BETWEEN_DATES = 1,
    SEARCH_BEFORE_DATE = 2,
    SEARCH_AFTER_DATE = 3,
    SEARCH_ALL_DATES = 4,
};

enum TTemperatureScale : int {
    TEMP_CELSIUS = 0,
    TEMP_FAHRENHEIT = 1,
};

enum TMeasurementScale : int {
    MEASURE_METRIC = 0,
    MEASURE_IMPERIAL = 1,
};

enum TCurrentWeekDisplay : int {
    WEEK_DISPLAY_LOGGED = 0,
    WEEK_DISPLAY_LOGGED_PLANNED = 1,
};

enum TAfterNewEvent : int {
    AFTER_NEW_SELECT_NEW = 0,
    AFTER_NEW_RETAIN_SELECTION = 1,
};

constexpr int DEFAULT_GROUP_EVENTS_BY = 0;

// Which heart rate a chart reads.
enum THRValueKind : int {
    HR_VALUE_RESTING = 0,
    HR_VALUE_CHRON = 1,
    HR_VALUE_MAX = 2,
    HR_VALUE_IN_ZONE = 3,
};

// Tag of an input control the user edited.
enum TModifiedTag : int {
    TAG_UNMODIFIED = 0,
    TAG_MODIFIED = 1,
};

// Collapsed or expanded event dialog.
enum TLessMore : int {
    LESS_VIEW = 0,
    MORE_VIEW = 1,
};

enum TEventCountKind : int {
    COUNT_BY_COURSE = 0,
    COUNT_BY_EVENT_TYPE = 1,
};

// Tag of the settings dialog's Save buttons.
enum TSaveMode : int {
    SAVE_MODE_ADD = 0,
    SAVE_MODE_UPDATE = 1,
};

// Indexes into the main window's image list. Two constants may share a value.
enum TImageListIndex : int {
    IMG_DELETE = 4,
    IMG_NEW_EVENT = 6,
    IMG_NEW_EVENT_DISABLED = 7,
    IMG_PLANNED_EVENT = 8,
    IMG_WEEK = 8,
    IMG_PLANNED_EVENT_DISABLED = 9,
    IMG_LOG_PLANNED = 10,
    IMG_COURSE_MAP = 11,
    IMG_COURSE_MAP_DISABLED = 12,
    IMG_RACE_WEBSITE = 13,
    IMG_RACE_WEBSITE_DISABLED = 14,
    IMG_IMPORT = 16,
    IMG_MODIFY_EVENT = 20,
    IMG_MODIFY_EVENT_DISABLED = 21,
    IMG_RUN = 22,
    IMG_BIKE = 23,
    IMG_SWIM = 24,
    IMG_RACE = 26,
    IMG_GRAPHS = 28,
    IMG_GEAR = 29,
    IMG_DATE_RANGE = 30,
    IMG_GROUP = 31,
    IMG_LOG_PLANNED_DISABLED = 33,
    IMG_DELETE_DISABLED = 34,
    IMG_ACTIVITY_SUMMARY = 35,
    IMG_IMPORT_DISABLED = 37,
    IMG_MULTISPORT = 39,
    IMG_ROOT = 40,
    IMG_OTHER = 41,
    IMG_SUMMARY_REPORT = 43,
    IMG_DETAILED_REPORT = 44,
    IMG_EXPORT_DISABLED = 46,
    IMG_EXPORT = 47,
    IMG_SUMMARY_REPORT_DISABLED = 48,
    IMG_DETAILED_REPORT_DISABLED = 49,
};

// The fixed rows of system_lookup: each constant is the row's seeded slt_id
// and its name is the row's code (slt_value). Code that runs against a
// stored file finds a row by its code text; the seeding writes these ids.
enum TSystemLookupCode : int {
    SCALE_TEMP_CEL = 1,
    SCALE_TEMP_FAHR = 2,
    SCALE_HUMIDITY = 3,
    SCALE_PRECIP_CM = 4,
    SCALE_PRECIP_IN = 5,
    SCALE_PRECIP_FT = 6,
    SCALE_DISTANCE_YD = 7,
    SCALE_DISTANCE_MTR = 8,
    SCALE_DISTANCE_KM = 9,
    SCALE_DISTANCE_MI = 10,
    SCALE_TYPE_START = 11,
    SCALE_TYPE_END = 12,
    SCALE_TYPE_EST = 13,
    SCALE_TYPE_AVG = 14,
    SCALE_TYPE_TOT = 15,
    SCALE_TYPE_IMP = 16,
    SCALE_TYPE_MET = 17,
    GROUP_BY_DAY = 18,
    GROUP_BY_WEEK = 19,
    GROUP_BY_MON = 20,
    GROUP_BY_YEAR = 21,
    GROUP_BY_EVTTYPE = 22,
    SCALE_HRZONE_LIGHT = 23,
    SCALE_HRZONE_EASY = 24,
    SCALE_HRZONE_AEROBIC = 25,
    SCALE_HRZONE_ANAEROBIC = 26,
    SCALE_HRZONE_VO2MAX = 27,
    SCALE_WINDS = 28,
};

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
