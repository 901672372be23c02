#pragma once
// TdbModule: the program's only gateway to the database. Every statement goes
// through RunSQL or GetQueryResults with its values bound as parameters; the
// statement texts are constant. Operations that run several statements run
// them in one transaction, so their failure value means that nothing changed.
//
// The operations raise TDatabaseError (an invalid number or date among their
// arguments included) and show nothing: the caller that the user started
// reports once, a batch collects its failures. Operations that answer true or
// a new identifier do so whenever they return; a failure is always raised.

#include "EventChanges.h"
#include "Records.h"
#include "ReferenceData.h"
#include "StoreChanges.h"

#include <QDate>
#include <QSet>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTime>
#include <QVariant>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

class TDatabaseError : public std::runtime_error {
public:
    explicit TDatabaseError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// A row that an event would point at is not in the data file (another running
// copy of the program may have deleted it): nothing of the event is stored.
class TMissingReferenceError : public TDatabaseError {
public:
    enum TKind { User, EventType, Course, Gear };
    TMissingReferenceError(TKind kind, int id, const QString &message)
        : TDatabaseError(message), m_kind(kind), m_id(id) {}
    TKind Kind() const { return m_kind; }
    int Id() const { return m_id; }

private:
    TKind m_kind;
    int m_id;
};

// The message of a failure that the engine reported for the data file at
// path: what happened and what to do for a file that another program holds
// (busy or locked) or removed or replaced under the running program, with the
// engine's own text after it for the error log; the engine's text alone for
// anything else.
QString DatabaseErrorText(const QString &nativeCode, const QString &engineText, const QString &path);
// Raises TDatabaseError for a failure that Qt's layer reported, in the words
// of DatabaseErrorText.
[[noreturn]] void RaiseDatabaseError(const QSqlError &error, const QString &path = QString());

using TSqlParams = QVariantList;

struct TTreeEventsQuery;   // EventListing.h

// One event node as the tree loader hands it to the main window.
struct TLoadedEventNode {
    TEventInfoStructure record;
    QString caption;
    int image = 0;
};

// One week node with its events, newest week first.
struct TWeekGroup {
    QString caption;
    QDate weekStart;   // the week's first day
    std::vector<TLoadedEventNode> events;
};

// What a stored event adds to the totals of its gear items: its distance to
// every linked item, whether the event is planned or logged.
struct TEventGearShare {
    QString distance;
    int scaleId = 0;
    // One entry per link: the gear item and the scale of its totals.
    std::vector<std::pair<int, int>> links;
};

// The totals of a report period, as texts for display.
struct TReportTotals {
    QString eventCount = QStringLiteral("0");
    QString calories = QStringLiteral("0");
    QString averagePace;
    QString averageSpeed;
    QString totalTime;
    QString totalDistance;
    // Elapsed times that could not be added, left out of the total time; the
    // first of them as stored.
    int unaddedTimes = 0;
    QString firstUnaddedTime;
};

// One row of a bulk read (TdbModule::ReadRowsFast); valid only inside the reader.
class TRowReader {
public:
    bool IsNull(int column) const;
    int Int(int column) const;         // 0 for NULL
    double Double(int column) const;   // 0 for NULL
    QString Text(int column) const;    // empty for NULL
    // The UTF-8 bytes of a text, valid until the next value is read; an
    // empty text for NULL.
    const char *Bytes(int column, qsizetype &size) const;
    QDate IsoDate(int column) const;   // "YYYY-MM-DD"; invalid for anything else
    QTime ClockTime(int column) const; // "hh:mm:ss"; invalid for anything else

private:
    friend class TdbModule;
    explicit TRowReader(void *statement) : m_statement(statement) {}
    void *m_statement;
};

class TdbModule {
public:
    TdbModule();
    ~TdbModule();
    TdbModule(const TdbModule &) = delete;
    TdbModule &operator=(const TdbModule &) = delete;

    // ---- connection (the engine needs no user and no password)
    void SetConnectPath(const QString &path) { m_path = path; }
    QString ConnectPath() const { return m_path; }
    // Opens the existing file read-write without creating it and checks it
    // before anything is written: it must be a sound database (quick check)
    // holding every table of the program with its columns, and writable.
    enum class TConnectResult { Connected, Missing, Unusable, Damaged, ReadOnly, Locked };
    TConnectResult Open();
    // Open() == Connected.
    bool Connect();
    // The start-up message for a result other than Connected.
    static QString ConnectFailureText(TConnectResult result);
    // How long one statement waits for another program's lock before it
    // fails (milliseconds). Groups that write take their lock at the start
    // (BEGIN IMMEDIATE), so a lock costs this wait once per group.
    static inline int BusyTimeoutMs = 2000;
    // Closes the file. A file that was sound is recorded as closed cleanly
    // (its size, change counter and time), so that the next start can trust it.
    void Disconnect();
    bool Connected() const;

    // ---- the damage check
    // A file that is just as it was left at its last clean close is opened at
    // once and checked in the background; any other file (changed elsewhere,
    // not closed cleanly, never seen) is checked before it is opened.
    enum class TDamageCheck { BeforeOpening, InBackground };
    TDamageCheck LastDamageCheck() const { return m_damageCheck; }
    // Every write waits here until the background check is done; raises
    // TDatabaseError (and so refuses the write) when it found the file damaged
    // or could not read it.
    void HoldWritesUntilChecked();
    // What the user reads when the background check ends with result, other
    // than Connected: the program is connected by then, so unlike the
    // start-up messages this says what becomes of the writes.
    static QString DamageCheckFailureText(TConnectResult result);
    // Called, on the checking thread, when the background check finds that
    // the file cannot be used; the result says why.
    void SetDamageReport(std::function<void(TConnectResult)> report) { m_damageReport = std::move(report); }
    // A start-up that shows a window first holds the background check of the
    // files it opens: the file is still read ahead at once, but checked only
    // when released, or before the first write or the close, whichever
    // comes first.
    void HoldDamageCheck(bool hold) { m_holdCheck = hold; }
    void ReleaseDamageCheck();

    // ---- statement execution
    // Runs one statement that returns no rows; the number of rows affected.
    int RunSQL(const QString &sql, const TSqlParams &params = {});
    // Runs one SELECT and returns every row, every field as text (NULL as an
    // empty text, dates as MM/DD/YYYY where the statement formats them so).
    void GetQueryResults(const QString &sql, TStringArray &grid, const TSqlParams &params = {});
    TStringArray Query(const QString &sql, const TSqlParams &params = {});
    // Runs one SELECT and hands each row to the reader as it is read, without
    // building a grid of texts first (the tree loader reads thousands of rows).
    // Raises TDatabaseError as GetQueryResults does; returns the row count.
    int ReadRows(const QString &sql, const TSqlParams &params, const std::function<void(const QSqlQuery &)> &reader);
    // The same straight from SQLite, each value read in place (numbers as
    // numbers): for the listings of thousands of rows, where Qt's copy of
    // every column of every row into variants would dominate.
    int ReadRowsFast(const QString &sql, const TSqlParams &params, const std::function<void(const TRowReader &)> &reader);
    // Identifier of the row inserted by the last statement.
    qint64 LastInsertId() const { return m_lastInsertId; }
    // Runs work inside one transaction; any exception rolls it back and is
    // raised again. Nested calls join the outer transaction.
    void Transaction(const std::function<void()> &work);
    // What the writes changed, for the store's change notice (StoreChanges.h):
    // kept until the outermost transaction commits, dropped when it is
    // rolled back; a write outside any transaction is announced at once.
    void NoteReference(unsigned kinds);
    void NoteEvent(int eventId, const QDate &date, TEventChangeKind kind);
    // Column names of a table, from PRAGMA table_info.
    QStringList TableColumns(const QString &table);
    // True when every table of the program is there with its columns (the
    // columns that the upgrade adds may be missing).
    bool HasProgramTables();

    int RowCount = 0;

    // ---- schema, seeding and upgrade
    // today: the date the seeded courses carry.
    void LoadStartUpValues(const QDate &today = QDate::currentDate());
    void GetSystemLookupEntries();
    bool SaveNewSystemLookupValue(const QString &idText, const QString &group, const QString &code);
    void UpdateTableDefinitions();

    // ---- events (each raises TDatabaseError; a failed operation changed nothing)
    // Stores the event with its vitals, laps, gear links (adding its distance
    // to each gear total) and weather; sets and returns the new evt_id. The
    // user, the event type, the course (when one is given), each lap's type
    // (when given) and each gear item must exist in the same transaction,
    // else TMissingReferenceError.
    int SaveNewEvent(TEventInfoStructure &record);
    // Stores the event row alone as planned; sets and returns the new evt_id.
    // Its user, type and course (when given) must exist, as above.
    int SavePlannedEvent(TEventInfoStructure &record);
    // Deletes the event with everything that hangs from it, taking from each
    // linked gear item what the stored event added (the distance and scale
    // arguments are those of the caller's copy and are not needed for that).
    void DeleteEvent(int eventId, const QString &distance, int scaleId);
    // Replaces the record's laps, gear and weather with the stored ones.
    void GetEventDetails(TEventInfoStructure &record);
    void UpdateEventTitle(int eventId, const QString &title);
    // The stored event's date; invalid when there is no such event.
    QDate StoredEventDate(int eventId);
    // The stored event's title; none when there is no such event.
    std::optional<QString> StoredEventTitle(int eventId);
    int GetEventCount(int kind, const QString &idText);
    // The importers' duplicate test: the evt_id of the user's equal event, 0
    // when none. A past event (by now) with a valid distance and time matches
    // by start time; anything else matches planned events only.
    int GetEventID(int userId, const QString &distance, int scaleId, const QDate &date, const QTime &startTime,
                   const QString &elapsed, const QDateTime &now);
    // Applies a change set to a stored event in one transaction; the gear
    // totals follow the change of distance, unit, status and links.
    void UpdateEvent(int eventId, const TEventChanges &changes);
    // The calories stored for an event; raises when the event does not exist.
    float GetEventCalories(int eventId);
    // The week and event nodes of one branch of the event tree (the query's
    // user, status and class filter, within its dates), newest week first,
    // captions and images included; each record holds only what its node
    // shows (identity, status, date, title, type, class, course, distance and
    // scale) and reads the rest when asked. Raises TDatabaseError on a failed
    // query.
    std::vector<TWeekGroup> GetUserEvents(const TTreeEventsQuery &query);

    // ---- the month calendar: the days between first and last (both included)
    // on which the user has events that the class filter lets through
    QSet<QDate> GetEventDays(int userId, int classFilter, const QDate &first, const QDate &last);

    // ---- users, event types, gear types, gear, courses, races and weather
    // conditions (ReferenceData.h)
    TReferenceData &Reference() { return m_reference; }

    // ---- gear totals of a stored event whose values change (DataModuleChanges.cpp)
    // Both raise TDatabaseError instead of reporting: they run inside the
    // caller's transaction, whose failure the caller reports.
    // What the event adds to its gear items' totals as stored now; raises
    // when the event does not exist.
    TEventGearShare GetEventGearShare(int eventId);
    // Moves the gear totals from the event's share before its change to its
    // share after: each item's total loses what the old share added and gains
    // what the new one adds, in the item's own scale, rounded to 2 decimals.
    void ChangeEventGearTotals(const TEventGearShare &before, const TEventGearShare &after);

    // ---- activity and report queries (DataModuleReports.cpp)
    // These raise TDatabaseError (or std::runtime_error for a bad argument)
    // and show nothing: the command that asked for them reports once.
    // Class filter: 0 = every class, n = event types of class n - 1; any other
    // value selects nothing.
    // The user's events of one day, planned and logged, in start-time order;
    // each record carries its event type's class, no laps, gear or vitals.
    std::vector<TEventInfoStructure> GetUserActivity(int userId, int classFilter, const QDate &date);
    // Totals of the user's logged events after startText and before endText
    // (both "MM/DD/YYYY" and exclusive; an empty endText has no upper bound),
    // in the unit of the measurement system (MEASURE_IMPERIAL or _METRIC).
    TReportTotals GetReportDetails(int userId, const QString &startText, const QString &endText, int classFilter,
                                   int measurementScale);
    // The same events as records with their vitals, in date order (laps, gear
    // and weather not loaded: lap_count -1).
    std::vector<TEventInfoStructure> GetReportInfo(int userId, const QString &startText, const QString &endText,
                                                   int classFilter);

    // ---- maintenance
    bool ReconcileGearMileage();
    int GetTransitionEventTypeID();

    // Forgets every prepared statement. The connection does so when it
    // closes and when a statement changes the schema.
    void ClearStatementCache();

    // The prepared statements, kept by their text while the connection is
    // open (defined in DataModuleFast.cpp).
    struct TStatementCache;
    struct TStatementCacheDeleter {
        void operator()(TStatementCache *cache) const;
    };

private:
    QString m_path;
    QString m_connectionName;
    qint64 m_lastInsertId = 0;
    int m_transactionDepth = 0;
    TStoreChangeSet m_pendingChanges;
    void AnnounceOutsideTransaction();
    std::unique_ptr<TStatementCache, TStatementCacheDeleter> m_statements;
    bool m_opened = false;
    TDamageCheck m_damageCheck = TDamageCheck::BeforeOpening;
    std::future<TConnectResult> m_check;
    bool m_holdCheck = false;
    std::shared_ptr<std::promise<void>> m_checkGo;   // set while a held check waits
    TConnectResult m_checkOutcome = TConnectResult::Connected;
    std::function<void(TConnectResult)> m_damageReport;
    TReferenceData m_reference{*this};
    QSqlDatabase database() const;
    TStatementCache &Statements();
    // Runs one statement through Qt's layer (for readers that take a
    // QSqlQuery), prepared once and kept by its text; raises TDatabaseError.
    void ExecuteQt(const QString &sql, const TSqlParams &params, const std::function<void(QSqlQuery &)> &use);
};

// The one instance, created by the main window at start (nullptr before).
TdbModule *dbModule();
void SetDbModule(TdbModule *module);
// The connected data module; throws when there is none, so that an operation
// that needs the store fails (and is reported) as a whole.
TdbModule &RequiredDbModule();

// Unit name of the data module's reports.
inline constexpr const char *DATABASE_UNIT = "Database";

// Date texts of the program ("MM/DD/YYYY") to and from the stored ISO form.
QString IsoFromProgramDate(const QString &programDate);   // throws TDatabaseError when invalid
QString ProgramDateText(const QDate &date);               // "MM/dd/yyyy"
QDate DateFromGridText(const QString &text);              // accepts MM/dd/yyyy and ISO
QTime TimeFromGridText(const QString &text);
