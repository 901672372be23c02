// Reference data: users, event types, gear types, gear, courses with their map
// copy and race link, races and weather conditions.
//
// A row that events or gear still use is not removed but marked deleted; the
// choice lists leave marked rows out, the caches keep them so that old events
// still show their names.

#include "AppState.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "Lookups.h"
#include "Numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <vector>

namespace {

// Converts a typed number text for binding; an invalid number is refused.
double NumberForBinding(const QString &text, const char *what)
{
    double v = 0;
    // The text is trimmed first, so " 12 " reads as 12. A number that parses but is infinite or
    // NaN is refused as well, so only a finite double reaches the statement, and the error quotes
    // the untrimmed text.
    if (!TryParseNumber(text.trimmed(), v) || !std::isfinite(v))
        throw TDatabaseError(QStringLiteral("The %1 \"%2\" is not a valid number.").arg(QString::fromLatin1(what), text));
    return v;
}

// Identifiers passed as text (the race link) are whole numbers.
int IdForBinding(const QString &text, const char *what)
{
    bool ok = false;
    // toInt with its flag fails on an empty text, on a fraction such as "3.5" and on a number
    // beyond int's range; " 7 " gives 7.
    const int id = text.trimmed().toInt(&ok);
    if (!ok)
        throw TDatabaseError(QStringLiteral("The %1 \"%2\" is not a valid identifier.").arg(QString::fromLatin1(what), text));
    return id;
}

QString Cell(const TStringArray &grid, size_t column, size_t row = 0)
{
    // A missing column or row gives a null text instead of an out-of-range access, so a query that
    // returns no rows reads as empty.
    if (column >= grid.size() || row >= grid[column].size())
        return QString();
    return grid[column][row];
}

int CountOf(TdbModule &db, const QString &sql, const TSqlParams &params)
{
    // When the grid is empty the null text converts to 0, so a count that returns nothing counts
    // as no uses.
    return Cell(db.Query(sql, params), 0).toInt();
}

// The statements of the race operations, raising their failure so that an
// operation that runs several of them can roll back as a whole.
QString InsertRace(TdbModule &db, const QString &name, const QString &webSite)
{
    // The identifier is read right after the insert, before any other statement, and handed back
    // as text; SaveNewRace passes it on unchanged.
    db.RunSQL(QStringLiteral("insert into race_info (RACE_NAME, RACE_WEBSITE) values (?, ?)"), {name, webSite});
    return QString::number(db.LastInsertId());
}

void InsertRaceCourse(TdbModule &db, int courseId, int raceId)
{
    // The function takes the course first, but the values are bound race first to follow the
    // column list. A swapped call would link the wrong rows without any error.
    db.RunSQL(QStringLiteral("insert into race_course (RC_RACE_ID, RC_COURSE_ID) values (?, ?)"), {raceId, courseId});
}

void MarkRaceDeleted(TdbModule &db, int raceId)
{
    // The race row stays and only its flag is set, so the links and rows that name the race still
    // find it.
    db.RunSQL(QStringLiteral("update race_info set race_deleted = 1 where race_id = ?"), {raceId});
}

void StoreCourseImage(TdbModule &db, int courseId, const QString &mapFile)
{
    // Only the path is stored here. The file itself is copied by CopyCourseMap, after the
    // transaction that holds this insert.
    db.RunSQL(QStringLiteral("insert into course_image (ci_crs_id, ci_filename) values (?, ?)"), {courseId, mapFile});
}

} // namespace

// ================================================================ users

TStringArray TReferenceData::GetUsers()
{
    // SQLite formats the birth date as month/day/year for the grid, and every user is listed in
    // identifier order.
    return m_db.Query(
        QStringLiteral("select ui_id, ui_name, strftime('%m/%d/%Y', ui_dob), ui_default_weight, ui_scale_id "
                       "from user_info order by ui_id"));
}

int TReferenceData::SaveNewUser(const QString &name, const QString &weight, const QString &dob, int measurementSystem)
{
    // The weight is parsed, then stored as FloatToStr's text of that number rather than the typed
    // text. Because this runs before the insert, an invalid weight raises and no user row is
    // added.
    const QString weightText = FloatToStr(NumberForBinding(weight, "weight"));
    const QString isoDob = IsoFromProgramDate(dob);
    m_db.RunSQL(
        QStringLiteral("insert into user_info (UI_NAME, UI_DOB, UI_DEFAULT_WEIGHT, UI_SCALE_ID) values (?, ?, ?, ?)"),
        {name, isoDob, weightText, measurementSystem});
    // Two users may share a name: the new row's own identifier is the one.
    const int id = int(m_db.LastInsertId());
    m_db.NoteReference(REF_USERS);
    return id;
}

std::optional<TUserInfoStructure> TReferenceData::GetUser(int userId)
{
    // One row is selected by identifier, so grid[c][0] is column c of that row in the select's
    // order. An unknown identifier gives an empty grid and std::nullopt.
    const TStringArray grid =
        m_db.Query(QStringLiteral("select ui_name, ui_default_weight, strftime('%m/%d/%Y', ui_dob), "
                                  "ui_scale_id from user_info where ui_id = ?"),
                   {userId});
    if (grid.empty())
        return std::nullopt;
    TUserInfoStructure user;
    user.ui_id = userId;
    user.ui_name = grid[0][0];
    user.ui_default_weight = grid[1][0];
    // SQLite already returns the date as month/day/year text, and DateFromGridText reads it back
    // into a QDate.
    user.ui_dob = DateFromGridText(grid[2][0]);
    user.ui_scale_id = grid[3][0].toInt();
    return user;
}

bool TReferenceData::GetCurrentUserName(TMainState &state)
{
    // An unknown current user leaves the name, weight and birth date in the state untouched and
    // returns false.
    const auto user = GetUser(state.CurrentUser);
    if (!user)
        return false;
    state.CurrentUserName = user->ui_name;
    state.CurrentUserWeight = user->ui_default_weight;
    state.CurrentUserDOB = user->ui_dob;
    return true;
}

bool TReferenceData::UserNameExists(const QString &name, int &userId)
{
    // SQLite's upper() folds ASCII letters only; the names are compared
    // here so that every letter's case is ignored.
    const TStringArray grid = m_db.Query(QStringLiteral("select ui_id, ui_name from user_info order by ui_id"));
    if (grid.empty())
        return false;
    // Rows with an empty identifier are skipped. The first user in identifier order whose name
    // matches wins, and userId is written only on a match.
    for (size_t row = 0; row < grid[0].size(); ++row) {
        if (!grid[0][row].isEmpty() && grid[1][row].compare(name, Qt::CaseInsensitive) == 0) {
            userId = grid[0][row].toInt();
            return true;
        }
    }
    return false;
}

bool TReferenceData::UpdateUserName(const QString &name, int userId)
{
    // The name is written as given; this statement does not test whether another user already has
    // it.
    m_db.RunSQL(QStringLiteral("update user_info set ui_name = ? where ui_id = ?"), {name, userId});
    m_db.NoteReference(REF_USERS);
    return true;
}

bool TReferenceData::UpdateUserInfo(int userId, const QString &name, const QString &weight, const QString &dob)
{
    // The weight and the date are converted before the update, so an invalid weight raises with no
    // column changed. The user's scale is not part of this update.
    const QString weightText = FloatToStr(NumberForBinding(weight, "weight"));
    const QString isoDob = IsoFromProgramDate(dob);
    m_db.RunSQL(QStringLiteral("update user_info set ui_name = ?, ui_default_weight = ?, ui_dob = ? where ui_id = ?"),
                {name, weightText, isoDob, userId});
    m_db.NoteReference(REF_USERS);
    return true;
}

bool TReferenceData::DeleteUser(int userId)
{
    // The user's events go with every detail; gear totals stay as they are.
    static const char *const details[] = {
        "delete from event_gear where eg_evt_id in (select evt_id from event where evt_user_id = ?)",
        "delete from event_lap where el_evt_id in (select evt_id from event where evt_user_id = ?)",
        "delete from event_race where er_evt_id in (select evt_id from event where evt_user_id = ?)",
        "delete from event_vitals where ev_evt_id in (select evt_id from event where evt_user_id = ?)",
        "delete from event_weather where ew_evt_id in (select evt_id from event where evt_user_id = ?)",
        "delete from event where evt_user_id = ?",
        "delete from user_info where ui_id = ?",
    };
    // The detail deletes find their rows through a subquery on event, so they must run before the
    // events go; otherwise the subqueries would find nothing and the detail rows would stay. The
    // events go before the user row, and the whole sequence is one transaction, so a failure
    // leaves the user whole.
    m_db.Transaction([&] {
        // Whatever holds the user's events in memory learns which went.
        std::vector<std::pair<int, QDate>> events;
        // The identifiers and dates are collected before the deletes, since afterwards no row
        // would still hold them.
        m_db.ReadRowsFast(QStringLiteral("select evt_id, evt_date from event where evt_user_id = ? order by evt_id"),
                          {userId}, [&](const TRowReader &row) { events.emplace_back(row.Int(0), row.IsoDate(1)); });
        // Each statement has a single placeholder, which takes the user's identifier.
        for (const char *sql : details)
            m_db.RunSQL(QString::fromLatin1(sql), {userId});
        // Each removed event is announced with its date, but only after every delete statement has
        // run.
        for (const auto &[id, date] : events)
            m_db.NoteEvent(id, date, TEventChangeKind::Deleted);
        m_db.NoteReference(REF_USERS);
    });
    return true;
}

// ================================================================ event types

bool TReferenceData::SaveNewEventType(const QString &name, const QString &desc, int classCode)
{
    // The values follow the column list, with the class before the description, which is not the
    // parameters' order.
    m_db.RunSQL(QStringLiteral("insert into event_type (ET_NAME, ET_CLASS, ET_DESC) values (?, ?, ?)"),
                {name, classCode, desc});
    m_db.NoteReference(REF_EVENT_TYPES);
    return true;
}

void TReferenceData::GetEventTypes(TStringArray &grid)
{
    // Every type is listed, marked ones included; et_deleted comes back in column 3 so the caller
    // can tell marked types apart.
    grid = m_db.Query(
        QStringLiteral("select et_id, et_name, et_desc, et_deleted, et_class from event_type order by et_id"));
}

TEventTypeStructure TReferenceData::GetEventTypeInfo(int id)
{
    // An unknown identifier gives the record as it was default-constructed, since only a found row
    // fills its fields.
    TEventTypeStructure record;
    const TStringArray grid = m_db.Query(QStringLiteral("select et_id, et_name, et_desc, et_class from event_type "
                                                        "where et_id = ?"),
                                         {id});
    if (!grid.empty()) {
        record.et_id = grid[0][0].toInt();
        record.et_name = grid[1][0];
        record.et_desc = grid[2][0];
        record.et_class = grid[3][0].toInt();
    }
    return record;
}

bool TReferenceData::UpdateEventType(int id, const QString &name, const QString &desc, int classCode,
                                     const TEventTypeStructure &previous)
{
    Q_UNUSED(previous);
    // The values are bound in the order of the set list (name, class, description), then the
    // identifier for the where clause.
    m_db.RunSQL(QStringLiteral("update event_type set et_name = ?, et_class = ?, et_desc = ? where et_id = ?"),
                {name, classCode, desc, id});
    m_db.NoteReference(REF_EVENT_TYPES);
    return true;
}

bool TReferenceData::DeleteEventType(int id)
{
    // The count and the resulting delete or mark run inside one transaction.
    m_db.Transaction([&] {
        // Multisport legs name their type in the lap rows: a type used only
        // there is still in use.
        const int uses = CountOf(m_db,
                                 QStringLiteral("select (select count(*) from event where evt_et_id = ?) "
                                                "+ (select count(*) from event_lap where el_et_id = ?)"),
                                 {id, id});
        // For example, a type named by 2 events and 1 lap row counts 3 and is only marked. A type
        // named nowhere counts 0 and its row is removed.
        if (uses != 0)
            m_db.RunSQL(QStringLiteral("update event_type set et_deleted = 1 where et_id = ?"), {id});
        else
            m_db.RunSQL(QStringLiteral("delete from event_type where et_id = ?"), {id});
    });
    // If the transaction raises, this line is never reached and no notice is given.
    m_db.NoteReference(REF_EVENT_TYPES);
    return true;
}

bool TReferenceData::EventTypeExists(int id)
{
    // count(*) always yields one row, so this is false only when no type has the identifier.
    return CountOf(m_db, QStringLiteral("select count(*) from event_type where et_id = ?"), {id}) > 0;
}

// ================================================================ gear types

bool TReferenceData::SaveNewGearType(const QString &name)
{
    // A gear type has only a name; its identifier is assigned by the insert.
    m_db.RunSQL(QStringLiteral("insert into gear_type (gt_name) values (?)"), {name});
    m_db.NoteReference(REF_GEAR_TYPES);
    return true;
}

void TReferenceData::GetGearTypes(TStringArray &grid)
{
    // Unlike the event type list, this one leaves marked gear types out.
    grid = m_db.Query(QStringLiteral("select gt_id, gt_name from gear_type where gt_deleted = 0 order by gt_id"));
}

bool TReferenceData::UpdateGearType(int id, const QString &name)
{
    m_db.RunSQL(QStringLiteral("update gear_type set gt_name = ? where gt_id = ?"), {name, id});
    m_db.NoteReference(REF_GEAR_TYPES);
    return true;
}

bool TReferenceData::DeleteGearType(int id)
{
    m_db.Transaction([&] {
        // Every gear row naming the type counts, marked gear included, because that row still
        // refers to the type.
        const int uses = CountOf(m_db, QStringLiteral("select count(*) from gear where gear_gt_id = ?"), {id});
        if (uses != 0)
            m_db.RunSQL(QStringLiteral("update gear_type set gt_deleted = 1 where gt_id = ?"), {id});
        else
            m_db.RunSQL(QStringLiteral("delete from gear_type where gt_id = ?"), {id});
    });
    m_db.NoteReference(REF_GEAR_TYPES);
    return true;
}

// ================================================================ gear

bool TReferenceData::SaveNewGear(const QString &name, int gearTypeId, const QString &buyDate,
                                 const QString &initialDistance, int scaleId, bool active)
{
    // The initial distance is parsed before anything is written, so a text such as "abc" raises
    // and no gear row appears. The same number is bound twice, once for the initial distance and
    // once for the total.
    const double initial = NumberForBinding(initialDistance, "initial distance");
    const QString isoDate = IsoFromProgramDate(buyDate);
    // The total starts equal to the distance the gear already has.
    m_db.RunSQL(QStringLiteral("insert into gear (GEAR_NAME, GEAR_GT_ID, GEAR_BUY_DATE, GEAR_INITIAL_DISTANCE, "
                               "GEAR_TOTAL_DISTANCE, GEAR_SCALE_ID, GEAR_ACTIVE) values (?, ?, ?, ?, ?, ?, ?)"),
                {name, gearTypeId, isoDate, initial, initial, scaleId, active ? 1 : 0});
    m_db.NoteReference(REF_GEAR);
    return true;
}

void TReferenceData::GetGearInfo(TStringArray &grid)
{
    // The inner join lists gear together with its type row. gear_deleted comes back in the last
    // column, so marked gear can be shown apart.
    grid = m_db.Query(
        QStringLiteral("select gear_id, gear_name, strftime('%m/%d/%Y', gear_buy_date), gear_initial_distance, "
                       "gear_total_distance, gear_scale_id, gear_active, gt_id, gt_name, gear_deleted "
                       "from gear, gear_type where gear_gt_id = gt_id order by gear_id"));
}

TGearInfoStructure TReferenceData::GetGearInfo(int id)
{
    TGearInfoStructure record;
    // Marked gear is not found here and comes back as a default record, whereas the list above
    // does include it.
    const TStringArray grid = m_db.Query(
        QStringLiteral("select gear_id, gear_name, strftime('%m/%d/%Y', gear_buy_date), gear_initial_distance, "
                       "gear_total_distance, gear_scale_id, gear_active, gt_id, gt_name "
                       "from gear, gear_type where gear_gt_id = gt_id and gear_id = ? and gear_deleted = 0"),
        {id});
    if (!grid.empty()) {
        record.gear_id = grid[0][0].toInt();
        record.gear_name = grid[1][0];
        record.gear_buy_date = DateFromGridText(grid[2][0]);
        record.gear_initial_distance = grid[3][0];
        record.gear_total_distance = grid[4][0];
        record.gear_scale_id = grid[5][0].toInt();
        // The active flag is stored as 1 or 0, and any text other than "1" reads as inactive.
        record.gear_active = grid[6][0] == QLatin1String("1");
        // A new type object is made on each call, and the record holds it through a shared
        // pointer.
        auto type = std::make_shared<TGearTypeStructure>();
        type->gt_id = grid[7][0].toInt();
        type->gt_name = grid[8][0];
        record.gear_type = std::move(type);
    }
    return record;
}

bool TReferenceData::UpdateGearInfo(int id, const QString &name, int gearTypeId, const QString &buyDate,
                                    const QString &initialDistance, int scaleId, bool active,
                                    const TGearInfoStructure &previous)
{
    Q_UNUSED(previous);
    // The total does not follow a changed initial distance or scale here; ReconcileGearMileage
    // rebuilds it from the initial distance and the linked events.
    const double initial = NumberForBinding(initialDistance, "initial distance");
    const QString isoDate = IsoFromProgramDate(buyDate);
    // The accumulated total is the events' business and stays as it is.
    m_db.RunSQL(QStringLiteral("update gear set GEAR_NAME = ?, GEAR_GT_ID = ?, GEAR_BUY_DATE = ?, "
                               "GEAR_INITIAL_DISTANCE = ?, GEAR_SCALE_ID = ?, GEAR_ACTIVE = ? where GEAR_ID = ?"),
                {name, gearTypeId, isoDate, initial, scaleId, active ? 1 : 0, id});
    m_db.NoteReference(REF_GEAR);
    return true;
}

bool TReferenceData::DeleteGear(int id)
{
    m_db.Transaction([&] {
        const TStringArray grid =
            m_db.Query(QStringLiteral("select gear_total_distance from gear where gear_id = ?"), {id});
        // An unknown identifier leaves the transaction with no change, but the notice below is
        // still given. The total is compared as text: only exactly "0" removes the row, and any
        // other text, such as "12.5", marks it deleted.
        if (grid.empty())
            return;
        // Gear that has covered any distance keeps its row for the events.
        if (grid[0][0] != QLatin1String("0"))
            m_db.RunSQL(QStringLiteral("update gear set gear_deleted = 1 where gear_id = ?"), {id});
        else
            m_db.RunSQL(QStringLiteral("delete from gear where gear_id = ?"), {id});
    });
    m_db.NoteReference(REF_GEAR);
    return true;
}

// ================================================================ courses

QString TReferenceData::CourseMapCopyPath(int courseId, const QString &pickedFile)
{
    // The suffix goes into a file name of ours: letters and digits only, so a
    // picked name cannot lead the copy out of the courses folder.
    static const QRegularExpression suffixRule(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    // The suffix is the part after the last dot, so "route.tar.gz" gives "gz". A name without a
    // dot gives an empty suffix, which the rule refuses, and the caller then gets an empty path.
    const QString suffix = QFileInfo(pickedFile).suffix();
    if (!suffixRule.match(suffix).hasMatch())
        return QString();
    // For example, course 7 with a picked file ending in "route.png" gives the courses folder
    // followed by "/crs_7.png".
    return CoursesFolder() + QStringLiteral("/crs_") + QString::number(courseId) + QLatin1Char('.') + suffix;
}

namespace {
// Copies the picked map over the course's copy; a failed copy is ignored, as
// the course and its image row are stored all the same.
void CopyCourseMap(int courseId, const QString &pickedFile)
{
    // An empty target (a refused suffix) or a picked path that is not an existing regular file
    // stops here, before the folder is touched.
    const QString target = TReferenceData::CourseMapCopyPath(courseId, pickedFile);
    if (target.isEmpty() || !QFileInfo(pickedFile).isFile())
        return;
    // mkpath also succeeds when the folder already exists.
    QDir().mkpath(CoursesFolder());
    // The picked file may be the copy itself, also when reached through a
    // link to the courses folder or to the file: compared after resolving
    // links, copying it onto itself does nothing (removing it first would
    // lose the map).
    const QString existing = QFileInfo(target).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, so the first copy of a course's
    // map never returns here.
    if (!existing.isEmpty() && existing == QFileInfo(pickedFile).canonicalFilePath())
        return;
    // QFile::copy does not overwrite an existing file, so the old copy is removed first. A map
    // with another suffix gets another name, and the old copy stays beside it.
    QFile::remove(target);
    QFile::copy(pickedFile, target);
}
} // namespace

QString TReferenceData::SaveNewCourse(const QString &name, const QString &desc, const QString &length,
                                      int lengthScaleId, const QString &date, const QString &mapFile)
{
    QString newId;
    // The length and the date are converted before the transaction opens, so a bad length raises
    // before any row is written.
    const double len = NumberForBinding(length, "course length");
    const QString isoDate = IsoFromProgramDate(date);
    // The course row and its image row commit together. The file is copied only after the commit,
    // so a failed statement copies nothing and a failed copy leaves the rows in place.
    m_db.Transaction([&] {
        m_db.RunSQL(QStringLiteral("insert into course (CRS_NAME, CRS_DESC, CRS_LENGTH, CRS_LENGTH_TYPE, CRS_DATE) "
                                   "values (?, ?, ?, ?, ?)"),
                    {name, desc, len, lengthScaleId, isoDate});
        // The identifier is read before the image row is inserted, because that insert would make
        // the last inserted identifier the image row's.
        const int id = int(m_db.LastInsertId());
        if (!mapFile.isEmpty())
            StoreCourseImage(m_db, id, mapFile);
        newId = QString::number(id);
    });
    if (!mapFile.isEmpty())
        CopyCourseMap(newId.toInt(), mapFile);
    m_db.NoteReference(REF_COURSES);
    return newId;
}

void TReferenceData::GetCourseInfo(TStringArray &grid)
{
    // The left join keeps courses that have no image row. A course with several image rows appears
    // once per row.
    grid = m_db.Query(QStringLiteral("select crs_id, crs_name, crs_desc, crs_length, crs_length_type, "
                                     "strftime('%m/%d/%Y', crs_date), ci_filename, crs_deleted "
                                     "from course left outer join course_image on crs_id = ci_crs_id order by crs_id"));
}

TCourseInfoStructure TReferenceData::GetCourseInfo(int id)
{
    TCourseInfoStructure record;
    const TStringArray grid =
        m_db.Query(QStringLiteral("select crs_id, crs_name, crs_desc, crs_length, crs_length_type, "
                                  "strftime('%m/%d/%Y', crs_date), ci_filename "
                                  "from course left outer join course_image on crs_id = ci_crs_id "
                                  "where crs_id = ?"),
                   {id});
    if (!grid.empty()) {
        record.crs_id = grid[0][0].toInt();
        record.crs_name = grid[1][0];
        record.crs_desc = grid[2][0];
        record.crs_length = grid[3][0];
        record.crs_length_type = grid[4][0].toInt();
        record.crs_date = DateFromGridText(grid[5][0]);
        record.ci_filename = grid[6][0];
    }
    // These are the races linked to the course, oldest link first by rowid, and only the first one
    // fills the record. The left join keeps a link whose race row is gone, and its race identifier
    // then reads as 0.
    const TStringArray races =
        m_db.Query(QStringLiteral("select race_id, race_name, race_website, race_deleted "
                                  "from race_course left outer join race_info on rc_race_id = race_id "
                                  "where rc_course_id = ? order by race_course.rowid"),
                   {id});
    // Any link at all sets race_flag, and UpdateCourseInfo uses that flag to decide whether to
    // touch the race link.
    if (!races.empty()) {
        record.race_flag = true;
        auto race = std::make_shared<TRaceInfoStructure>();
        race->race_id = races[0][0].toInt();
        race->race_name = races[1][0];
        race->race_website = races[2][0];
        race->race_deleted = races[3][0] == QLatin1String("1");
        race->rc_course_id = id;
        record.race = std::move(race);
    }
    return record;
}

bool TReferenceData::UpdateCourseInfo(int id, const QString &name, const QString &desc, const QString &length,
                                      int lengthScaleId, const QString &date, const QString &mapFile, bool raceChecked,
                                      int raceId, const QString &raceName, const QString &webSite, bool newRace,
                                      const TCourseInfoStructure &previous)
{
    // The length and the date are converted up front, so an invalid length raises before the
    // transaction opens.
    const double len = NumberForBinding(length, "course length");
    const QString isoDate = IsoFromProgramDate(date);
    // File names on this system tell letter case apart, so a path that
    // differs only in case names another file.
    const bool mapChanged = mapFile != previous.ci_filename;

    m_db.Transaction([&] {
        // 1. Only the columns whose value changed.
        QStringList assignments;
        TSqlParams params;
        if (name != previous.crs_name) {
            assignments << QStringLiteral("CRS_NAME = ?");
            params << name;
        }
        if (desc != previous.crs_desc) {
            assignments << QStringLiteral("CRS_DESC = ?");
            params << desc;
        }
        // The length is compared as a number, so a stored "5" and a typed 5.0 are equal and no
        // assignment is made. A stored text that does not parse is always rewritten.
        double previousLength = 0;
        if (!TryParseNumber(previous.crs_length, previousLength) || previousLength != len) {
            assignments << QStringLiteral("CRS_LENGTH = ?");
            params << len;
        }
        if (lengthScaleId != previous.crs_length_type) {
            assignments << QStringLiteral("CRS_LENGTH_TYPE = ?");
            params << lengthScaleId;
        }
        // The dates are compared in ISO form, and an invalid previous date always rewrites the
        // column.
        if (!previous.crs_date.isValid() || previous.crs_date.toString(Qt::ISODate) != isoDate) {
            assignments << QStringLiteral("CRS_DATE = ?");
            params << isoDate;
        }
        // When no column changed, the update is skipped. The identifier is appended last to fill
        // the trailing placeholder.
        if (!assignments.isEmpty()) {
            params << id;
            // The column list is made of the fixed assignments above only.
            m_db.RunSQL(QStringLiteral("update course set ") + assignments.join(QStringLiteral(", "))
                            + QStringLiteral(" where CRS_ID = ?"),
                        params);
        }

        // 2. The map path.
        if (mapChanged) {
            // The result is read as the number of rows changed. A 0 means the course had no image
            // row, so one is inserted, unless the map was cleared to an empty path.
            const int changed = m_db.RunSQL(
                QStringLiteral("update course_image set ci_filename = ? where ci_crs_id = ?"), {mapFile, id});
            if (changed == 0 && !mapFile.isEmpty())
                StoreCourseImage(m_db, id, mapFile);
        }

        // 3. The race link, when the course had a race or the box was ticked.
        if (!previous.race_flag)
            return;
        // previousRace is read only on the paths where previous.race is set.
        const int previousRace = previous.race ? previous.race->race_id : 0;
        // When the box is unticked, the old race is marked deleted and every link of this course
        // is removed.
        if (!raceChecked) {
            // The race is only marked deleted; this course no longer links to it.
            if (previous.race)
                MarkRaceDeleted(m_db, previousRace);
            m_db.RunSQL(QStringLiteral("delete from race_course where rc_course_id = ?"), {id});
        } else if (newRace) {
            // The typed race is inserted and then linked in place of the old link. The old race's
            // row is left unmarked.
            const int created = InsertRace(m_db, raceName, webSite).toInt();
            // The new race takes the place of any earlier link of the course.
            m_db.RunSQL(QStringLiteral("delete from race_course where rc_course_id = ?"), {id});
            InsertRaceCourse(m_db, id, created);
        } else if (raceId > 0) {
            // For a chosen existing race, a course with no race gets a new link, a course with
            // another race has its link moved to the chosen one, and the same race changes no
            // link.
            if (!previous.race)
                InsertRaceCourse(m_db, id, raceId);
            else if (previousRace != raceId)
                m_db.RunSQL(
                    QStringLiteral("update race_course set rc_race_id = ? where rc_race_id = ? and rc_course_id = ?"),
                    {raceId, previousRace, id});
            // The web site shown belongs to the race chosen now.
            const TStringArray chosen =
                m_db.Query(QStringLiteral("select race_website from race_info where race_id = ?"), {raceId});
            // The web sites are compared ignoring case, so "RaceSite" and "RACESITE" write
            // nothing. A race with no row found changes nothing.
            if (!chosen.empty() && chosen[0][0].toUpper() != webSite.toUpper())
                m_db.RunSQL(QStringLiteral("update race_info set race_website = ? where race_id = ?"),
                            {webSite, raceId});
        }
        // Ticked with neither a chosen nor a typed race: the link stays as it is.
    });

    // The map is copied only after the commit and only for a non-empty new path, so clearing the
    // map leaves the old copy in the folder.
    if (mapChanged && !mapFile.isEmpty())
        CopyCourseMap(id, mapFile);
    // Both caches are told, since the race link may have changed even when the course row did not.
    m_db.NoteReference(REF_COURSES | REF_RACES);
    return true;
}

bool TReferenceData::DeleteCourse(int id)
{
    // A course named by any event is only marked, keeping its image row and race links. An unused
    // course loses its image row and links first, then its own row, all in one transaction.
    m_db.Transaction([&] {
        const int uses = CountOf(m_db, QStringLiteral("select count(*) from event where evt_crs_id = ?"), {id});
        if (uses != 0) {
            m_db.RunSQL(QStringLiteral("update course set crs_deleted = 1 where crs_id = ?"), {id});
            return;
        }
        // The copied map file stays in the courses folder.
        m_db.RunSQL(QStringLiteral("delete from course_image where ci_crs_id = ?"), {id});
        m_db.RunSQL(QStringLiteral("delete from race_course where rc_course_id = ?"), {id});
        m_db.RunSQL(QStringLiteral("delete from course where crs_id = ?"), {id});
    });
    m_db.NoteReference(REF_COURSES | REF_RACES);
    return true;
}

// ================================================================ races

QString TReferenceData::SaveNewRace(const QString &name, const QString &webSite)
{
    // The new race is not linked to any course here; SaveNewRaceCourse makes such a link.
    const QString id = InsertRace(m_db, name, webSite);
    m_db.NoteReference(REF_RACES);
    return id;
}

bool TReferenceData::SaveNewRaceCourse(const QString &courseIdText, const QString &raceIdText)
{
    // Both texts must be whole numbers, and a failed one raises before the insert. The course goes
    // first, then the race, as InsertRaceCourse takes them.
    InsertRaceCourse(m_db, IdForBinding(courseIdText, "course"), IdForBinding(raceIdText, "race"));
    m_db.NoteReference(REF_RACES);
    return true;
}

void TReferenceData::GetRaceInfo(TStringArray &grid)
{
    // A race appears once per linked course, and once with no course when it has no link. Marked
    // races are included.
    grid = m_db.Query(QStringLiteral("select race_id, race_name, race_website, race_deleted, rc_course_id "
                                     "from race_info left outer join race_course on race_id = rc_race_id "
                                     "order by race_id, rc_course_id"));
}

TRaceInfoStructure TReferenceData::GetRaceInfo(int id)
{
    TRaceInfoStructure record;
    // Only the race row is read here; its course links are not.
    const TStringArray grid = m_db.Query(QStringLiteral("select race_id, race_name, race_website, race_deleted "
                                                        "from race_info where race_id = ?"),
                                         {id});
    if (!grid.empty()) {
        record.race_id = grid[0][0].toInt();
        record.race_name = grid[1][0];
        record.race_website = grid[2][0];
        // The deleted flag reads as true only for the text "1".
        record.race_deleted = grid[3][0] == QLatin1String("1");
    }
    return record;
}

bool TReferenceData::UpdateRaceInfo(int id, const QString &name, const QString &webSite)
{
    // The name and the web site are both written, whether or not either changed.
    m_db.RunSQL(QStringLiteral("update race_info set race_name = ?, race_website = ? where race_id = ?"),
                {name, webSite, id});
    m_db.NoteReference(REF_RACES);
    return true;
}

bool TReferenceData::DeleteRaceInfo(int id)
{
    // Deleting a race only marks it, and its course links remain.
    MarkRaceDeleted(m_db, id);
    m_db.NoteReference(REF_RACES);
    return true;
}

// ================================================================ weather conditions

bool TReferenceData::SaveNewWxCondition(const QString &name)
{
    // A weather condition has only a name.
    m_db.RunSQL(QStringLiteral("insert into weather (wx_name) values (?)"), {name});
    m_db.NoteReference(REF_WEATHER);
    return true;
}

void TReferenceData::GetWxConditions(TStringArray &grid)
{
    // Marked conditions are left out of this list.
    grid = m_db.Query(QStringLiteral("select wx_id, wx_name from weather where wx_deleted = 0 order by wx_id"));
}

bool TReferenceData::UpdateWxCondition(int id, const QString &name)
{
    m_db.RunSQL(QStringLiteral("update weather set wx_name = ? where wx_id = ?"), {name, id});
    m_db.NoteReference(REF_WEATHER);
    return true;
}

bool TReferenceData::DeleteWeatherType(int id)
{
    // A weather condition is always marked, never removed, whether or not any event uses it.
    m_db.RunSQL(QStringLiteral("update weather set wx_deleted = 1 where wx_id = ?"), {id});
    m_db.NoteReference(REF_WEATHER);
    return true;
}
