#pragma once
// Shared fixtures without widgets: a temporary program folder with its own
// data file (made from data/schema.sql) and settings, a recorder of the error
// reports, and the readers and writers of test data that several tests share.

#include "Records.h"
#include "ErrorLog.h"

#include <QDate>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <QTestData>
#include <QVariantList>

#include <deque>
#include <memory>
#include <vector>

// Rows of data-driven tests carry a constant of the program's sets as the
// whole number that its column (and the store) holds.
inline QTestData &operator<<(QTestData &data, TEventStatus value) { return data << int(value); }
inline QTestData &operator<<(QTestData &data, TNodeType value) { return data << int(value); }
inline QTestData &operator<<(QTestData &data, TEventClassCode value) { return data << int(value); }
inline QTestData &operator<<(QTestData &data, TDateSearchKind value) { return data << int(value); }
inline QTestData &operator<<(QTestData &data, TTemperatureScale value) { return data << int(value); }
inline QTestData &operator<<(QTestData &data, TMeasurementScale value) { return data << int(value); }
inline QTestData &operator<<(QTestData &data, TCurrentWeekDisplay value) { return data << int(value); }
inline QTestData &operator<<(QTestData &data, TAfterNewEvent value) { return data << int(value); }
inline QTestData &operator<<(QTestData &data, THRValueKind value) { return data << int(value); }
inline QTestData &operator<<(QTestData &data, TModifiedTag value) { return data << int(value); }
inline QTestData &operator<<(QTestData &data, TLessMore value) { return data << int(value); }
inline QTestData &operator<<(QTestData &data, TEventCountKind value) { return data << int(value); }
inline QTestData &operator<<(QTestData &data, TSaveMode value) { return data << int(value); }
inline QTestData &operator<<(QTestData &data, TImageListIndex value) { return data << int(value); }
inline QTestData &operator<<(QTestData &data, TSystemLookupCode value) { return data << int(value); }

class TdbModule;

// Records the errors that WriteToLog reports, in place of the user
// interface's offer; installed for its lifetime.
class TRecordingReports final : public TErrorReportOffer {
public:
    TRecordingReports();
    ~TRecordingReports() override;
    void Offer(const TExceptionInfoStructure &info, const QString &timestamp, bool logWritten) override;
    std::vector<TExceptionInfoStructure> reports;
};

// A temporary program folder: settings, log, data file and courses folder.
class TTestProgramFolder {
public:
    // createDataFile: make data/Halvora.add from the schema.
    explicit TTestProgramFolder(bool createDataFile = true);
    ~TTestProgramFolder();
    QString path() const;          // ends with '/'
    QString dataFile() const;
    // Resets the shared state and caches the program keeps between windows.
    static void resetProgramState();

private:
    QTemporaryDir m_dir;
};

// A program folder with a connected, seeded data module installed as dbModule().
class TTestDatabase {
public:
    explicit TTestDatabase(bool seed = true);
    ~TTestDatabase();
    TdbModule &db() { return *m_db; }
    QString path() const { return m_folder.path(); }
    // Adds a user and makes it current; its identifier.
    int addUser(const QString &name = QStringLiteral("Pat"), const QString &weight = QStringLiteral("70"));

private:
    TTestProgramFolder m_folder;
    std::unique_ptr<TdbModule> m_db;
};

struct TWeekGroup;
// The tree branch of one status for the current user, the class filter, week
// start and caption template that the shared state holds.
std::vector<TWeekGroup> UserEvents(TdbModule &db, int status);

// Runs a whole SQL script (statements separated by ';' at line ends).
bool RunSqlScript(const QString &databaseFile, const QString &scriptFile);

// Starts this test program again with the arguments, waits until the child
// prints "stopped" (stopAtPoint) or "ready", waits delayMs more and kills it.
// Returns what went wrong, or an empty text; a child that finished before the
// kill must have succeeded.
QString RunChildAndKill(const QStringList &arguments, bool stopAtPoint, int delayMs);

// Overwrites one page in the middle of a data file with noise: its size and
// the change counter in its header stay as they were. False when the file
// is too small to have such a page or cannot be written.
bool DamageMiddlePage(const QString &path);

// Leaves a file in place and makes it unwritable to this thread while it
// lives, as a read-only file is to its user: its mode loses every write bit,
// and a thread whose capabilities pass over file modes (tests may run as
// root) gives up that one until the guard goes or Release is called.
// Reading the file stays possible.
class TUnwritableFile {
public:
    explicit TUnwritableFile(const QString &path);
    ~TUnwritableFile();
    TUnwritableFile(const TUnwritableFile &) = delete;
    TUnwritableFile &operator=(const TUnwritableFile &) = delete;
    // The file exists and a try to open it for writing fails.
    bool holds() const;
    // Makes the file writable again.
    void Release();

private:
    QString m_path;
    bool m_modeChanged = false;
    bool m_capabilityDropped = false;
};

// ---- test data

// The identifier of a system lookup code ("SCALE_DISTANCE_MI" ...).
int ScaleId(const char *code);

// The first cell of a query's first row; "<no row>" when it gives no row.
// Without a data module the query runs on dbModule().
QString QueryCell(TdbModule &db, const QString &sql, const QVariantList &params = {});
QString QueryCell(const QString &sql, const QVariantList &params = {});
// The number a counting query gives; -1 when it gives none.
int QueryCount(TdbModule &db, const QString &sql, const QVariantList &params = {});
// The rows of a table; -1 when they cannot be counted.
int TableCount(TdbModule &db, const QString &table);
int TableCount(const QString &table);

// The text of the error log in a program folder; empty when there is none.
QString ErrorLogText(const QString &folder);

// A gear row written straight into dbModule()'s data file: type 1, bought
// 01/02/2005, active, its total equal to its initial distance. Its identifier.
int InsertGear(const QString &name, const QString &initialDistance, int scaleId);

// A logged event of the current user starting at 6:05 AM, without title,
// notes, weather, vitals, laps or gear; type and course by name, the distance
// unit by its lookup code.
TEventInfoStructure LoggedEvent(const QDate &date, const QString &typeName, const QString &courseName,
                                const QString &distance, const QString &elapsed, float calories,
                                const char *scaleCode = "SCALE_DISTANCE_MI");
// Stores the event through dbModule() as logged or as planned; its identifier.
// A test that cannot store its data stops at once.
int StoreLogged(TEventInfoStructure e);
int StorePlanned(TEventInfoStructure e);

// ---- event records

// Builds event records for tests, the one way every test makes them. Starts as
// a logged 3-mile event of the current user on 06/24/2005 at 7:15:30 AM that
// lasted 00:27:10.50 with 310.5 calories, of event type 1 on course 1, without
// title, notes, condition, weather, vitals, laps or gear.
class TEventBuilder {
public:
    TEventBuilder();
    TEventBuilder &User(int userId);
    TEventBuilder &On(const QDate &date);
    TEventBuilder &At(const QTime &start);
    TEventBuilder &TypeId(int eventTypeId, int eventClass = EVENT_CLASS_RUN);
    // By name through the caches (they must be filled).
    TEventBuilder &Type(const QString &name);
    TEventBuilder &CourseId(int courseId);
    TEventBuilder &Course(const QString &name);
    TEventBuilder &Distance(const QString &distance, const char *scaleCode = "SCALE_DISTANCE_MI");
    TEventBuilder &Elapsed(const QString &time);
    TEventBuilder &Calories(float calories);
    TEventBuilder &Title(const QString &title);
    TEventBuilder &Notes(const QString &notes);
    TEventBuilder &Condition(int conditionId);
    TEventBuilder &Planned();
    TEventBuilder &Vitals(const TVitalStatsStructure &vitals);
    TEventBuilder &Weather(const QString &measurement, const char *scaleCode);
    // A lap of the event's own type unless a type id is given.
    TEventBuilder &Lap(int number, const QString &time, const QString &distance,
                       const char *scaleCode = "SCALE_DISTANCE_MI", int eventTypeId = 0, const QString &notes = {});
    // The last lap's calories, as a device reports them (none otherwise).
    TEventBuilder &LapCalories(float calories);
    TEventBuilder &Gear(int gearId);

    TEventInfoStructure Build() const;
    // Stores the record through dbModule() as what it is, logged or planned;
    // its identifier. A test that cannot store its data stops at once.
    int Store() const;

private:
    TEventInfoStructure m_e;
};

// Vitals with nothing given: every heart rate 0, weight, sleep and body fat "-1".
TVitalStatsStructure NoVitals();

// Every stored value of an event, one entry per column of its row and of its
// vitals row ("<null>" for NULL), plus "vitals rows", "laps", "gear links",
// "weather" and every gear item's "gear totals": what a change to the event
// may move, to compare before and after.
QMap<QString, QString> StoredEventState(TdbModule &db, int eventId);

// The data rows of a test that shows a stored weight in the user's unit:
// "weight", "scale" (a lookup code; empty: stored without a unit),
// "measurement" and the text "shown".
void AddWeightShownRows();
