-- Halvora data file. The build turns this script into data/Halvora.add when no
-- data file exists; the program itself never creates or drops a table.
-- Dates are ISO text (YYYY-MM-DD) and times of day hh:mm:ss, so that ordering
-- and comparison are right. Durations are "00:00:00.00" texts.
PRAGMA journal_mode = DELETE;
BEGIN;

CREATE TABLE system_lookup (
  slt_id      INTEGER PRIMARY KEY,
  slt_setting TEXT,
  slt_value   TEXT
);

CREATE TABLE user_info (
  ui_id             INTEGER PRIMARY KEY AUTOINCREMENT,
  ui_name           TEXT,
  ui_dob            TEXT,
  ui_default_weight TEXT,
  ui_scale_id       INTEGER
);

CREATE TABLE event_type (
  et_id      INTEGER PRIMARY KEY AUTOINCREMENT,
  et_name    TEXT,
  et_desc    TEXT,
  et_class   SMALLINT,
  et_deleted INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE gear_type (
  gt_id      INTEGER PRIMARY KEY AUTOINCREMENT,
  gt_name    TEXT,
  gt_deleted INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE gear (
  gear_id               INTEGER PRIMARY KEY AUTOINCREMENT,
  gear_name             TEXT,
  gear_gt_id            INTEGER,
  gear_buy_date         TEXT,
  gear_initial_distance REAL,
  gear_total_distance   REAL,
  gear_scale_id         INTEGER,
  gear_active           INTEGER NOT NULL DEFAULT 1,
  gear_deleted          INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE weather (
  wx_id      INTEGER PRIMARY KEY AUTOINCREMENT,
  wx_name    TEXT,
  wx_deleted INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE course (
  crs_id          INTEGER PRIMARY KEY AUTOINCREMENT,
  crs_name        TEXT,
  crs_desc        TEXT,
  crs_length      REAL,
  crs_length_type INTEGER,
  crs_date        TEXT,
  crs_deleted     INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE course_image (
  ci_crs_id   INTEGER,
  ci_filename TEXT
);

CREATE TABLE race_info (
  race_id      INTEGER PRIMARY KEY AUTOINCREMENT,
  race_name    TEXT,
  race_website TEXT,
  race_deleted INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE race_course (
  rc_race_id   INTEGER,
  rc_course_id INTEGER
);

CREATE TABLE event (
  evt_id         INTEGER PRIMARY KEY AUTOINCREMENT,
  evt_user_id    INTEGER,
  evt_title      TEXT,
  evt_crs_id     INTEGER,
  evt_et_id      INTEGER,
  evt_wx_id      INTEGER,
  evt_distance   TEXT,
  evt_scale_id   INTEGER,
  evt_date       TEXT,
  evt_start_time TEXT,
  evt_end_time   TEXT,
  evt_notes      TEXT,
  evt_type       INTEGER,
  evt_calories   REAL,
  evt_icon       INTEGER
);
CREATE INDEX event_user_type_date ON event (evt_user_id, evt_type, evt_date);
CREATE INDEX event_user_type_et ON event (evt_user_id, evt_type, evt_et_id, evt_date);
CREATE INDEX event_user_type_course ON event (evt_user_id, evt_type, evt_crs_id, evt_date);

CREATE TABLE event_vitals (
  ev_id              INTEGER PRIMARY KEY AUTOINCREMENT,
  ev_evt_id          INTEGER,
  ev_hr_resting      INTEGER,
  ev_hr_chron        INTEGER,
  ev_hr_max          INTEGER,
  ev_hr_in_zone      INTEGER,
  ev_hr_scale_id     INTEGER,
  ev_hr_time         TEXT,
  ev_hr_notes        TEXT,
  ev_weight          REAL,
  ev_weight_scale_id INTEGER,
  ev_sleep           REAL,
  ev_body_fat        REAL
);
CREATE INDEX event_vitals_event ON event_vitals (ev_evt_id);

CREATE TABLE event_lap (
  el_id       INTEGER PRIMARY KEY AUTOINCREMENT,
  el_evt_id   INTEGER,
  el_et_id    INTEGER,
  el_lap_id   INTEGER,
  el_time     TEXT,
  el_distance REAL,
  el_calories REAL,
  el_scale_id INTEGER,
  el_notes    TEXT
);
CREATE INDEX event_lap_event ON event_lap (el_evt_id);

CREATE TABLE event_gear (
  eg_evt_id  INTEGER,
  eg_gear_id INTEGER
);
CREATE INDEX event_gear_event ON event_gear (eg_evt_id);

CREATE TABLE event_weather (
  ew_id          INTEGER PRIMARY KEY AUTOINCREMENT,
  ew_evt_id      INTEGER,
  ew_measurement REAL,
  ew_scale_id    INTEGER
);
CREATE INDEX event_weather_event ON event_weather (ew_evt_id);

CREATE TABLE event_race (
  er_evt_id INTEGER
);

COMMIT;
