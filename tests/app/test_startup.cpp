// Start-up and shutdown of the main window: the data file checks, seeding,
// the first user, the preferences with their defaults and the saves at exit.

#include "AppState.h"
#include "DataModule.h"
#include "Lookups.h"
#include "MainWindow.h"
#include "EventTreeController.h"
#include "Settings.h"
#include "Splash.h"
#include "TestSupport.h"
#include "WindowLayout.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QFileInfo>
#include <QIcon>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <climits>

namespace {

// Answers the new-user dialog as a newcomer would, as soon as it shows.
void AnswerNewUserDialog(const QString &name, const QString &weight)
{
    // The answer is posted through a zero-delay timer, so it runs inside the event loop that the
    // dialog's modal run starts during FormCreate. It must therefore be called before FormCreate,
    // because FormCreate does not return until the dialog is closed.
    QTimer::singleShot(0, [name, weight] {
        QWidget *modal = QApplication::activeModalWidget();
        // If no modal widget is up yet, the lambda posts itself again with the same answers. It
        // keeps checking once per pass of the event loop until the dialog appears.
        if (!modal) {
            AnswerNewUserDialog(name, weight);
            return;
        }
        // The widgets are found by object name. If one is renamed in the dialog's form, its lookup
        // returns null and the check below fails.
        auto *user = modal->findChild<QComboBox *>(QStringLiteral("cboUserName"));
        auto *edtWeight = modal->findChild<QLineEdit *>(QStringLiteral("edtDefaultWeight"));
        auto *ok = modal->findChild<QPushButton *>(QStringLiteral("btnOK"));
        // A failing QVERIFY here records the failure and returns from the lambda without pressing
        // OK.
        QVERIFY(user && edtWeight && ok);
        // The name goes into the combo box's edit text instead of being picked from a list entry.
        user->setEditText(name);
        // The field is cleared first, so the typed weight replaces any default it holds instead of
        // being appended to it.
        edtWeight->clear();
        // Key clicks pass through the field's own input handling, as real typing would. The
        // enabled check on OK depends on the dialog having seen them.
        QTest::keyClicks(edtWeight, weight);
        QVERIFY(ok->isEnabled());
        ok->click();
    });
}

// Reads one value back through OpenSettingsKey, so the test sees what the program stored. A value
// that was never written comes back as an invalid QVariant, which reads as 0 or an empty string.
QVariant Stored(const QString &name, const QString &group = QString())
{
    auto s = OpenSettingsKey(group);
    return s->value(name);
}

} // namespace

// Each private slot is one test, and each builds its own program folder or test database before
// making a window. Tests that start the program twice in one slot call resetProgramState between
// the starts, so the second behaves like a new run.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all tests. A zero splash pause keeps every FormCreate below from waiting on
    // the splash.
    void initTestCase() { TfrmMain::SplashPauseMs = 0; }

    // Without a data file the start gives a single warning, still shows the window with an empty
    // tree and leaves StartingUp cleared.
    void missingDataFileWarnsAndOpensEmpty()
    {
        TTestProgramFolder folder(false);
        TRecordingUi ui;
        {
            TfrmMain w;
            w.FormCreate();
            // Exactly one message is allowed: the warning, with no error from any later start-up
            // step.
            QCOMPARE(int(ui.messages.size()), 1);
            QCOMPARE(ui.messages[0].kind, TUiService::Warning);
            QCOMPARE(ui.messages[0].text,
                     QStringLiteral("The data file could not be located.  Please reinstall the application."));
            QVERIFY(w.isVisible());
            QCOMPARE(w.Tree().Widget()->topLevelItemCount(), 0);
            QVERIFY(!frmMainState().StartingUp);
            // Exit after such a start touches no missing node.
            w.mnuMainExitClick();
            QVERIFY(w.Tree().gblEventHistoryNode == nullptr);
        }
        // The window has been destroyed by now, so this shows that neither the start nor the exit
        // created the missing file.
        QVERIFY(!QFile::exists(folder.dataFile()));
        // Preferences are still saved at exit, and the title pattern is the default one.
        QCOMPARE(Stored(QStringLiteral("DefaultTitle")).toString(), QStringLiteral("+D%-E%+C%+T%-L%"));
    }

    // Three kinds of file that are not the program's data file: plain text, a zero-byte file, and
    // a valid SQLite file holding only an unrelated table.
    void foreignFileCannotConnect_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("sqliteFile");
        QTest::newRow("text") << QByteArray("this is not a database, it is a shopping list") << false;
        QTest::newRow("empty file") << QByteArray() << false;
        // The content is empty here because the sqliteFile branch builds the file itself and
        // ignores the content column.
        QTest::newRow("another program's database") << QByteArray() << true;
    }

    // Each case must give exactly one error, still show the window and leave no current user,
    // which is -1.
    void foreignFileCannotConnect()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, sqliteFile);
        TTestProgramFolder folder(false);
        if (sqliteFile) {
            // A separately named connection keeps clear of the program's own. It is closed, its
            // handle dropped and the connection removed before the program starts.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            db.setDatabaseName(folder.dataFile());
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("create table recipes (name text)")));
            db.close();
            // The handle is reset before removeDatabase because Qt reports a connection as still
            // in use while any QSqlDatabase copy refers to it.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
        } else {
            // Writes the raw bytes. For the empty-file row this leaves a file of zero length.
            QFile junk(folder.dataFile());
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write(content);
            junk.close();
        }
        TRecordingUi ui;
        TfrmMain w;
        w.FormCreate();
        QCOMPARE(int(ui.messages.size()), 1);
        QCOMPARE(ui.count(QStringLiteral("Unable to connect to the data file.")), 1);
        QCOMPARE(ui.messages[0].kind, TUiService::Error);
        QVERIFY(w.isVisible());
        QCOMPARE(frmMainState().CurrentUser, -1);
    }

    // Files that look like the data file but must not be used: each is
    // refused at start with a message that says why, and nothing is written.
    void dataFileChecks_data()
    {
        // fixture chooses how the file is spoiled. reason is text the error must contain; an empty
        // reason matches any message, since every string contains the empty string.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("reason");
        QTest::newRow("foreign file with one program table") << QStringLiteral("foreign") << QString();
        QTest::newRow("program table without a column") << QStringLiteral("column") << QString();
        QTest::newRow("damaged page") << QStringLiteral("damaged") << QStringLiteral("damaged");
        QTest::newRow("locked by another program") << QStringLiteral("locked") << QStringLiteral("locked by another program");
    }

    void dataFileChecks()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, reason);
        // Only the foreign fixture starts from an empty folder. The others start from a data file
        // with the program's schema and then alter it.
        const bool schema = fixture != QLatin1String("foreign");
        TTestProgramFolder folder(schema);
        const QString other = QStringLiteral("other-program");
        // For the locked fixture this connection stays open until after the program's start, so
        // the lock it takes is held throughout.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        db.setDatabaseName(folder.dataFile());
        QVERIFY(db.open());
        {
            QSqlQuery q(db);
            if (fixture == QLatin1String("foreign")) {
                QVERIFY(q.exec(QStringLiteral("create table recipes (name text)")));
                // The file has one table bearing a program table's name but lacks the rest, so a
                // check that looked for that table alone would accept it.
                QVERIFY(q.exec(QStringLiteral("create table system_lookup (slt_id integer, slt_setting text, slt_value text)")));
            } else if (fixture == QLatin1String("column")) {
                // The course table is recreated with only two columns.
                QVERIFY(q.exec(QStringLiteral("drop table course")));
                QVERIFY(q.exec(QStringLiteral("create table course (crs_id integer primary key, crs_name text)")));
            } else if (fixture == QLatin1String("damaged")) {
                // One seed row followed by eight rounds, each copying every row with longer notes.
                // The row count goes 1, 2, 4 … 256, so the file spans many pages and its middle
                // page holds event rows.
                QVERIFY(q.exec(QStringLiteral("insert into event (evt_notes) values ('seed')")));
                for (int i = 0; i < 8; ++i)
                    QVERIFY(q.exec(QStringLiteral("insert into event (evt_notes) select evt_notes || hex(randomblob(40)) from event")));
            }
        }
        if (fixture == QLatin1String("damaged")) {
            // The connection is closed before the raw write, so SQLite holds no lock on the file
            // while its bytes change.
            db.close();
            // A page of scrambled bytes in the middle of the file.
            QFile file(folder.dataFile());
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The middle is rounded down to a page boundary. A 40960-byte file has 10 pages, 10 /
            // 2 = 5, so the write starts at byte 5 × 4096 = 20480.
            const qint64 page = 4096;
            const qint64 middle = (file.size() / page / 2) * page;
            QByteArray garbage(page, '\0');
            // A fixed seed and a fixed multiply-add step give the same scrambled bytes on every
            // run, so any failure can be repeated.
            quint32 x = 12345;
            for (char &c : garbage) {
                x = x * 1103515245u + 12345u;
                c = char(x >> 16);
            }
            QVERIFY(file.seek(middle));
            // The write must report the whole page; otherwise the file was not damaged as
            // intended.
            QCOMPARE(file.write(garbage), page);
            file.close();
        }
        // BEGIN IMMEDIATE takes the write lock and keeps it while the transaction stays open, so
        // the program's start meets a busy file. Every other fixture closes its connection here.
        if (fixture == QLatin1String("locked"))
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE")));
        else
            db.close();
        // The file's bytes before the start are kept for the comparison at the end.
        const QByteArray before = [&] {
            QFile f(folder.dataFile());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // The busy timeout is lowered so the locked case does not wait long on the held lock. It
        // is put back after the window is gone.
        const int savedTimeout = TdbModule::BusyTimeoutMs;
        TdbModule::BusyTimeoutMs = 20;
        {
            TRecordingUi ui;
            TfrmMain w;
            w.FormCreate();
            QCOMPARE(int(ui.messages.size()), 1);
            QCOMPARE(ui.messages[0].kind, TUiService::Error);
            // Every refusal opens with the same text, and the reason that follows differs per
            // fixture.
            QVERIFY2(ui.messages[0].text.startsWith(QStringLiteral("Unable to connect to the data file.")),
                     qPrintable(ui.messages[0].text));
            QVERIFY2(ui.messages[0].text.contains(reason), qPrintable(ui.messages[0].text));
            QCOMPARE(frmMainState().CurrentUser, -1);
        }
        TdbModule::BusyTimeoutMs = savedTimeout;
        // Only the locked fixture still has this connection open. The rollback ends its
        // transaction and frees the lock before closing.
        if (db.isOpen()) {
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(other);
        QFile after(folder.dataFile());
        QVERIFY(after.open(QIODevice::ReadOnly));
        // A byte-for-byte comparison: the refused start must not have written to the file, even in
        // the locked case.
        QVERIFY2(after.readAll() == before, "the refused data file was written to");
    }

    // A data file closed cleanly and damaged since, keeping its size, change
    // counter and time, opens at once and is checked once the window has
    // shown: the damage is said at that start, before anything is saved,
    // every write is refused from then on, and the next start checks the
    // file before it opens it.
    void damageOfATrustedFileIsSaidAtThatStart()
    {
        TTestProgramFolder folder(true);
        TRecordingUi ui;
        {
            TfrmMain w;
            // Posted before FormCreate because the new-user dialog opens inside it on this fresh
            // data file.
            AnswerNewUserDialog(QStringLiteral("Robin"), QStringLiteral("68"));
            w.FormCreate();
            // Rows the start never reads fill the middle of the file, so the
            // damage is met by the check alone.
            TdbModule &db = *dbModule();
            // All 1500 inserts run in one transaction. Each value is 300 copies of one letter,
            // cycling a to z by i % 26, so about 1500 × 300 = 450000 characters fill the file's
            // middle.
            db.Transaction([&db] {
                db.RunSQL(QStringLiteral("create table filler (x text)"));
                for (int i = 0; i < 1500; ++i)
                    db.RunSQL(QStringLiteral("insert into filler (x) values (?)"), {QString(300, QChar(u'a' + i % 26))});
            });
            // The first run exits normally so that the file is left cleanly closed.
            w.mnuMainExitClick();
        }
        QCOMPARE(int(ui.messages.size()), 0);
        const QString path = folder.dataFile();
        // The time is read before the damage and set back afterwards, so the file's modification
        // time matches the clean close.
        const QDateTime modified = QFileInfo(path).lastModified();
        QVERIFY(DamageMiddlePage(path));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // setFileTime needs the file open. The file closes at the end of this scope, before
            // the bytes are read.
            QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
        }
        // bytes rereads the whole file on each call, so each later check compares the file's full
        // content.
        auto bytes = [&path] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray damaged = bytes();

        // Clears the program's in-process state so that the second start behaves like a fresh run.
        TTestProgramFolder::resetProgramState();
        {
            TfrmMain w;
            w.FormCreate();
            // The file is opened at once and checked in the background, so the start still loads
            // the user before any damage is known.
            QCOMPARE(dbModule()->LastDamageCheck(), TdbModule::TDamageCheck::InBackground);
            QCOMPARE(frmMainState().CurrentUserName, QStringLiteral("Robin"));
            // The background check reports later. QTRY keeps processing events for up to 20
            // seconds until the single error has arrived.
            QTRY_COMPARE_WITH_TIMEOUT(int(ui.messages.size()), 1, 20000);
            QCOMPARE(ui.messages[0].kind, TUiService::Error);
            // The expected text comes from the program itself for the Damaged result, so the
            // wording can change without breaking the test.
            QCOMPARE(ui.messages[0].text, TdbModule::DamageCheckFailureText(TdbModule::TConnectResult::Damaged));
            // Once the damage has been reported, every write fails with TDatabaseError, whether
            // raw SQL or saving an event.
            QVERIFY_THROWS_EXCEPTION(TDatabaseError, dbModule()->RunSQL(QStringLiteral("delete from weather")));
            TEventInfoStructure run = LoggedEvent(QDate(2024, 5, 8), QStringLiteral("Long Run"),
                                                        QStringLiteral("General"), QStringLiteral("5"),
                                                        QStringLiteral("00:50:00.00"), 300);
            QVERIFY_THROWS_EXCEPTION(TDatabaseError, dbModule()->SaveNewEvent(run));
            w.mnuMainExitClick();
        }
        // Neither the start, the refused writes nor the exit changed a byte of the file.
        QVERIFY2(bytes() == damaged, "the damaged data file was written to");
        // Exiting after the damage adds no further message.
        QCOMPARE(int(ui.messages.size()), 1);

        TTestProgramFolder::resetProgramState();
        {
            TfrmMain w;
            // This start checks the file before opening it, so the refusal arrives during
            // FormCreate as the second message.
            w.FormCreate();
            QCOMPARE(int(ui.messages.size()), 2);
            QVERIFY2(ui.messages[1].text.startsWith(QStringLiteral("Unable to connect to the data file.")),
                     qPrintable(ui.messages[1].text));
        }
        QVERIFY2(bytes() == damaged, "the damaged data file was written to");
    }

    // A start-up step that fails (here the seeding of the weather conditions)
    // is reported, and the user, the look-ups and the tree still load.
    void failedSeedingStillLoadsTheRest()
    {
        TTestProgramFolder folder(true);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(folder.dataFile());
            QVERIFY(db.open());
            QSqlQuery q(db);
            // A user is inserted directly, so the start finds one and opens no new-user dialog.
            QVERIFY(q.exec(QStringLiteral("insert into user_info (ui_name, ui_dob, ui_default_weight, ui_scale_id) "
                                          "values ('Pat', '1980-01-01', '70', 1)")));
            // Emptying weather makes the start seed it again, and the trigger aborts every insert,
            // so that seeding step fails.
            QVERIFY(q.exec(QStringLiteral("delete from weather")));
            QVERIFY(q.exec(QStringLiteral("create trigger no_weather before insert on weather "
                                          "begin select raise(abort, 'the disk is full'); end")));
            // CurrentUser is set to the newest user id, max(ui_id). If the query fails, -1 is
            // stored instead.
            OpenSettingsKey()->setValue(QStringLiteral("CurrentUser"), q.exec(QStringLiteral("select max(ui_id) from user_info")) && q.next()
                                                                                ? q.value(0).toInt()
                                                                                : -1);
            q.finish();
            db.close();
        }
        // Called after the block, once db and q have gone out of scope, so that no handle still
        // refers to the connection.
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
        TRecordingUi ui;
        TfrmMain w;
        w.FormCreate();
        // Exactly one general error is expected, for the failed seeding.
        QCOMPARE(ui.count(QStringLiteral("An error has occurred")), 1);
        QCOMPARE(frmMainState().CurrentUserName, QStringLiteral("Pat"));
        // The steps after the failed one still ran: the look-ups, the tree's nodes and the
        // distance scale are all loaded.
        QVERIFY(GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_MI")) > 0);
        QVERIFY(w.Tree().gblEventHistoryNode != nullptr);
        QVERIFY(w.Tree().Widget()->topLevelItemCount() > 0);
        QVERIFY(frmMainState().DistanceScaleID > 0);
        w.mnuMainExitClick();
    }

    // The About look of the splash shows a non-null picture and the stored version text.
    void splashShowsThePictureAndVersion()
    {
        TTestProgramFolder folder(false);
        TfrmSplash about(nullptr, false);
        const auto *picture = about.findChild<QLabel *>(QStringLiteral("imgSplash"));
        QVERIFY(picture && !picture->pixmap().isNull());
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("lblVersionNum"))->text(), gblAppVersion);
    }

    // First start: seeding, the new-user dialog, the user made current; a
    // second start inserts nothing and asks for no user.
    void firstAndSecondStart()
    {
        TTestProgramFolder folder(true);
        TRecordingUi ui;
        {
            TfrmMain w;
            AnswerNewUserDialog(QStringLiteral("Robin"), QStringLiteral("68"));
            w.FormCreate();
            // Row counts after the first start's seeding. The second start checks some of them
            // again to show that nothing is inserted twice.
            QCOMPARE(TableCount(QStringLiteral("system_lookup")), 28);
            QCOMPARE(TableCount(QStringLiteral("gear_type")), 15);
            QCOMPARE(TableCount(QStringLiteral("weather")), 9);
            QCOMPARE(TableCount(QStringLiteral("event_type")), 16);   // the 15 seeded types and "Transition"
            QCOMPARE(TableCount(QStringLiteral("course")), 2);
            QCOMPARE(TableCount(QStringLiteral("user_info")), 1);
            QVERIFY(frmMainState().CurrentUser > 0);
            QCOMPARE(frmMainState().CurrentUserName, QStringLiteral("Robin"));
            QVERIFY(frmMainState().TransitionEventTypeID > 0);
            QCOMPARE(frmMainState().DistanceScaleID, 10);   // imperial: miles
            QCOMPARE(Stored(QStringLiteral("CurrentUser")).toInt(), frmMainState().CurrentUser);
            QCOMPARE(Stored(QStringLiteral("Halvora")).toString(), gblAppVersion);
            QVERIFY(gblAppVersion.startsWith(QStringLiteral("Version ")));
            // After the eight characters of "Version ", the rest has four dot-separated parts.
            QCOMPARE(gblAppVersion.mid(8).split(QLatin1Char('.')).size(), 4);
            w.mnuMainExitClick();
        }
        // The stored user id is read after the first window has closed, then compared with the
        // second start's current user.
        const int user = Stored(QStringLiteral("CurrentUser")).toInt();
        TTestProgramFolder::resetProgramState();
        {
            TfrmMain w;
            w.FormCreate();   // no dialog may open: it would block here
            QCOMPARE(frmMainState().CurrentUser, user);
            QCOMPARE(frmMainState().CurrentUserName, QStringLiteral("Robin"));
            QCOMPARE(TableCount(QStringLiteral("gear_type")), 15);
            QCOMPARE(TableCount(QStringLiteral("event_type")), 16);
            QCOMPARE(TableCount(QStringLiteral("course")), 2);
            // The close box is used here instead of Exit, so this start's save goes through that
            // path.
            w.close();
        }
        // Neither start reported anything.
        QCOMPARE(int(ui.messages.size()), 0);
    }

    void emptySettingsGetEveryDefault()
    {
        TTestProgramFolder folder(false);
        // Loading from empty settings writes each default back, which is why the loop below can
        // read them all.
        LoadPreferences(frmMainState());
        const std::pair<const char *, QVariant> expected[] = {
            {"CurrentUser", -1},           {"GroupEventsBy", 0},      {"ShowAllUsers", 0},
            {"DefaultDistance", -1},       {"DefaultTemperatureScale", 1}, {"DefaultMeasurementScale", 1},
            {"DefaultTabOrder", "123"},    {"DefaultTitle", "+D%-E%+C%+T%-L%"}, {"WeekStartsOn", 1},
            {"InitialSelection", 2},       {"AfterNewEvent", 0},      {"ExpandLoggedEvents", 0},
            {"ExpandPlannedEvents", 0},    {"ExpandReports", 0},      {"CurrentWeekDisplay", 0},
            {"MinimizeToTray", 0},         {"ShowGraphLines", 0},     {"FilterByClass", 0},
        };
        // Values are compared as strings, so numbers and text stored by the program compare in the
        // same way.
        for (const auto &[name, value] : expected)
            QCOMPARE(Stored(QString::fromLatin1(name)).toString(), value.toString());
        QCOMPARE(Stored(QStringLiteral("ApplicationDirectory")).toString(), folder.path());
        QCOMPARE(frmMainState().DefaultDistance, 3);   // stored as -1, used as miles
        // Loading preferences does not mark the version as stored.
        QVERIFY(!gblVersionStored);
    }

    void storedQuirksAndRoundTrip()
    {
        TTestProgramFolder folder(false);
        {
            auto s = OpenSettingsKey();
            // 9 is outside the week-start range. "+D%" and "31" are malformed, while 7 for
            // FilterByClass is a plain number.
            s->setValue(QStringLiteral("WeekStartsOn"), 9);
            s->setValue(QStringLiteral("DefaultTitle"), QStringLiteral("+D%"));
            s->setValue(QStringLiteral("DefaultTabOrder"), QStringLiteral("31"));
            s->setValue(QStringLiteral("FilterByClass"), 7);
            // "maps" is appended to the folder path with no separator added, and CoursesFolder
            // then puts "/courses" under it.
            s->setValue(QStringLiteral("ApplicationDirectory"), folder.path() + QStringLiteral("maps"));
        }
        LoadPreferences(frmMainState());
        // The course-map folder preference decides where the map copies go.
        QCOMPARE(CoursesFolder(), folder.path() + QStringLiteral("maps/courses"));
        // In memory the out-of-range week start becomes 1, and the malformed title and tab order
        // fall back to their defaults.
        QCOMPARE(frmMainState().WeekStartsOn, 1);
        QCOMPARE(Stored(QStringLiteral("WeekStartsOn")).toInt(), 9);   // kept until the next save
        QCOMPARE(frmMainState().DefaultTitle, QStringLiteral("+D%-E%+C%+T%-L%"));
        QCOMPARE(frmMainState().DefaultTabOrder, QStringLiteral("123"));
        // FilterByClass keeps 7 as stored.
        QCOMPARE(frmMainState().FilterByClass, 7);

        frmMainState().DefaultMeasurementScale = MEASURE_METRIC;
        frmMainState().AfterNewEvent = AFTER_NEW_RETAIN_SELECTION;
        frmMainState().DefaultTitle = QStringLiteral("+L%-D%+E%+C%+T%");
        // The save writes memory back, replacing the stored 9 with 1.
        WritePreferences(*OpenSettingsKey(), frmMainState());
        QCOMPARE(Stored(QStringLiteral("WeekStartsOn")).toInt(), 1);
        TTestProgramFolder::resetProgramState();
        // A reset followed by a load gives back exactly the values that were saved.
        LoadPreferences(frmMainState());
        QCOMPARE(frmMainState().DefaultMeasurementScale, MEASURE_METRIC);
        QCOMPARE(frmMainState().AfterNewEvent, AFTER_NEW_RETAIN_SELECTION);
        QCOMPARE(frmMainState().DefaultTitle, QStringLiteral("+L%-D%+E%+C%+T%"));
    }

    // Exit and the close box each save once; the layout comes back.
    void exitSavesPreferencesAndLayout()
    {
        TTestProgramFolder folder(false);
        TRecordingUi ui;
        {
            TfrmMain w;
            w.FormCreate();
            // A known height is set before closing so that the saved layout can be compared with
            // it.
            w.resize(w.width(), 500);
            frmMainState().ExpandReports = true;
            // The close box makes the first and only save.
            w.close();
            QCOMPARE(Stored(QStringLiteral("ExpandReports")).toInt(), 1);
            QCOMPARE(Stored(QStringLiteral("Height"), QStringLiteral("Main")).toInt(), 500);
            // The value names stored settings already hold, one a pane and column.
            QStringList keys = OpenSettingsKey(QStringLiteral("Main"))->childKeys();
            // Both lists are sorted, so the order of the keys does not matter.
            keys.sort();
            QStringList expected{"WindowState", "Top", "Left", "Height", "Width", "TreeWidth", "HeaderHeight",
                                 "LapListHeight", "DetailsDate", "DetailsTime", "DetailsDistance", "DetailsPace",
                                 "DetailsSpeed", "DetailsType", "DetailsCourse", "DetailsStartTime", "LapID",
                                 "LapTime", "LapDistance", "LapType", "LapPace", "LapSpeed", "LapCalories",
                                 "LapNotes"};
            expected.sort();
            QCOMPARE(keys, expected);
            // A second close or exit writes nothing more.
            auto s = OpenSettingsKey();
            // The value is changed by hand to 0. A second save at exit would write 1 back, and the
            // check below would fail.
            s->setValue(QStringLiteral("ExpandReports"), 0);
            // sync writes the change out so that the program's own settings object reads it.
            s->sync();
            w.mnuMainExitClick();
            QCOMPARE(Stored(QStringLiteral("ExpandReports")).toInt(), 0);
        }
        // A new window reads the saved layout without FormCreate, so only TWindowLayout sets its
        // height.
        TfrmMain again;
        TWindowLayout(&again).Read(*OpenSettingsKey(QStringLiteral("Main")));
        QCOMPARE(again.height(), 500);
    }

    // The main window and every dialog carry the program's own picture, not
    // the desktop's generic one.
    void everyWindowCarriesTheProgramIcon()
    {
        TTestProgramFolder folder(false);
        TRecordingUi ui;
        TfrmMain w;
        // The program's icon is rendered at 32×32 as the reference. Each window's icon is rendered
        // the same way and compared as an image.
        const QImage program = QIcon(QStringLiteral(":/images/halvora.svg")).pixmap(32, 32).toImage();
        QVERIFY(!program.isNull());
        // A plain QDialog has no icon of its own and falls back to the application's window icon,
        // so it shows that the icon was set program-wide.
        QDialog dialog;
        for (const QWidget *window : {static_cast<const QWidget *>(&w), static_cast<const QWidget *>(&dialog)})
            QCOMPARE(window->windowIcon().pixmap(32, 32).toImage(), program);
    }

    // The header area is saved at the list's height, also when an event's
    // fields take it at close, so that the first list after a start shows
    // as many rows as it did; an event shown at start gets its fields'
    // height, not the list's saved one.
    void headerHeightIsTheListsAtEveryStart_data()
    {
        QTest::addColumn<int>("initialSelection");   // 2: Current Week, 0: the newest event
        QTest::addColumn<int>("storedBefore");       // HeaderHeight before the first start; 0: none
        QTest::addColumn<int>("dragBy");             // the user drags the list's height by
        QTest::addColumn<bool>("eventAtClose");
        QTest::newRow("a list at start, an event shown at close") << 2 << 0 << 0 << true;
        QTest::newRow("a list at start and at close") << 2 << 0 << 0 << false;
        QTest::newRow("a list dragged taller, an event shown at close") << 2 << 0 << 60 << true;
        QTest::newRow("an event at start and at close") << 0 << 250 << 0 << true;
    }
    // The program is started twice. The first start sets up the row's case and closes; the second
    // shows the list and checks that the saved header height comes back.
    void headerHeightIsTheListsAtEveryStart()
    {
        QFETCH(int, initialSelection);
        QFETCH(int, storedBefore);
        QFETCH(int, dragBy);
        QFETCH(bool, eventAtClose);
        TTestDatabase t;
        TRecordingUi ui;
        const int user = t.addUser();
        // One logged event dated today, so the tree has a node for it.
        const int event = StoreLogged(LoggedEvent(QDate::currentDate(), QStringLiteral("Long Run"),
                                                  QStringLiteral("General"), QStringLiteral("5"),
                                                  QStringLiteral("00:40:00.00"), 300));
        // A stored height exists only in the event-at-start row. listHeight starts from it, so the
        // first start compares the event's pane with 250.
        if (storedBefore > 0)
            OpenSettingsKey(QStringLiteral("Main"))->setValue(QStringLiteral("HeaderHeight"), storedBefore);
        int listHeight = storedBefore;
        for (int start = 0; start < 2; ++start) {
            TTestProgramFolder::resetProgramState();
            auto s = OpenSettingsKey();
            s->setValue(QStringLiteral("CurrentUser"), user);
            // Only the first start uses the row's initial selection; the second always opens on
            // the list, 2.
            s->setValue(QStringLiteral("InitialSelection"), start == 0 ? initialSelection : 2);
            // The settings object is released before the window is made, so the start reads the
            // values just written.
            s.reset();
            TfrmMain w;
            w.FormCreate();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            // Pending events are processed so the splitter's sizes are final before they are read.
            QCoreApplication::processEvents();
            auto *split = w.findChild<QSplitter *>(QStringLiteral("splInfo"));
            // The header height is the splitter's first pane; value(0) gives 0 if there is no
            // pane.
            auto header = [split] { return split->sizes().value(0); };
            QTreeWidgetItem *eventNode = w.Tree().FindEventNode(TEventKey{EVENT_LOGGED, event});
            QVERIFY(eventNode);
            if (start == 0) {
                if (initialSelection == 0) {
                    QCOMPARE(w.Tree().Widget()->currentItem(), eventNode);
                    // An event shown at start gets a smaller pane than the stored list height.
                    QVERIFY2(header() < listHeight, qPrintable(QString::number(header())));
                } else {
                    if (dragBy != 0) {
                        const QList<int> sizes = split->sizes();
                        // Moving dragBy pixels from the second pane to the first mimics a drag and
                        // keeps the total unchanged.
                        split->setSizes({sizes[0] + dragBy, sizes[1] - dragBy});
                    }
                    // The list's height is taken after any drag and before an event may be
                    // selected.
                    listHeight = header();
                    if (eventAtClose) {
                        w.Tree().Widget()->setCurrentItem(eventNode);
                        QVERIFY(header() < listHeight);
                    }
                }
                w.close();
                // The saved height is the list's, even when an event's fields held the pane at
                // close.
                QCOMPARE(Stored(QStringLiteral("HeaderHeight"), QStringLiteral("Main")).toInt(), listHeight);
            } else {
                // The first list shows the height it had.
                QCOMPARE(w.Tree().Widget()->currentItem(), w.Tree().gblCurrentWeekNode);
                QCOMPARE(header(), listHeight);
                if (storedBefore == 0 && dragBy == 0) {
                    // As any later list does.
                    w.Tree().Widget()->setCurrentItem(w.Tree().gblMonthToDateNode);
                    QCOMPARE(header(), listHeight);
                }
                w.close();
            }
        }
        QCOMPARE(ui.messages.size(), size_t(0));
    }

    // A stored layout larger than the screen, with values near the integer
    // limit, brings the window up inside the screen's available area; the
    // header and lap list heights come back exactly as saved, start after start.
    void storedLayoutComesBackUsableAndExact()
    {
        TTestProgramFolder folder(false);
        TRecordingUi ui;
        {
            auto s = OpenSettingsKey(QStringLiteral("Main"));
            // Adding any of these positions to the width overflows an int, yet the window must
            // still come up inside the screen.
            s->setValue(QStringLiteral("Left"), INT_MAX - 5);
            s->setValue(QStringLiteral("Top"), INT_MAX - 5);
            s->setValue(QStringLiteral("Width"), INT_MAX);
            s->setValue(QStringLiteral("Height"), INT_MAX);
            s->setValue(QStringLiteral("HeaderHeight"), 137);
            s->setValue(QStringLiteral("LapListHeight"), 91);
        }
        // The second start reads what the first close saved, so clamping the window must not
        // disturb the pane heights it writes.
        for (int start = 0; start < 2; ++start) {
            TfrmMain w;
            w.FormCreate();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            // Inside the screen; only the window's own minimum width may
            // exceed the test screen, which is narrower than 1024.
            const QRect available = w.screen()->availableGeometry();
            const QRect frame = w.frameGeometry();
            // The frame's position and size are put into the failure messages.
            const QString where = QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
            QVERIFY2(frame.top() >= available.top() && frame.bottom() <= available.bottom(), qPrintable(where));
            QVERIFY2(frame.left() >= available.left(), qPrintable(where));
            // The right edge may pass the screen only when the window sits at its minimum width.
            QVERIFY2(frame.right() <= available.right() || w.width() == w.minimumSizeHint().width(), qPrintable(where));
            QCOMPARE(w.findChild<QSplitter *>(QStringLiteral("splInfo"))->sizes().value(0), 137);
            QCOMPARE(w.findChild<QSplitter *>(QStringLiteral("splMetrics"))->sizes().value(0), 91);
            w.close();
            QCOMPARE(Stored(QStringLiteral("HeaderHeight"), QStringLiteral("Main")).toInt(), 137);
            QCOMPARE(Stored(QStringLiteral("LapListHeight"), QStringLiteral("Main")).toInt(), 91);
            // Clears the program state before the next start.
            TTestProgramFolder::resetProgramState();
        }
    }
};

// QTEST_MAIN creates the application object and runs each private slot in declaration order.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
