// The reference-data dialog: set-up by kind, the entries each kind requires,
// the new-user choices, saving new and changed entities, the notice of renames and
// the close question at start-up.

#include "TestSupport.h"

#include "AppState.h"
#include "DataModule.h"
#include "ListLoaders.h"
#include "Lookups.h"
#include "NewEntity.h"
#include "Settings.h"
#include "StoreChanges.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <tuple>

namespace {

// Registers itself as the main-window services while it lives and counts help requests. The
// destructor clears the registration, so nothing refers to the object after it is destroyed.
class TFakeMainWindow final : public TMainWindowServices {
public:
    TFakeMainWindow() { SetMainWindowServices(this); }
    ~TFakeMainWindow() override { SetMainWindowServices(nullptr); }
    // Each call adds one, so f1OpensHelp can check that a single F1 press reached the help exactly
    // once.
    void HelpContents() override { ++helpCalls; }
    int helpCalls = 0;
};

// Finds a child control by object name and type. findChild searches all descendants by default. A
// missing name, or a control of another type, makes findChild return null; qFatal then stops the
// whole run with the name instead of letting a test dereference null.
template <typename T> T *Ctl(QWidget &dialog, const char *name)
{
    T *w = dialog.findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("control %s is missing", name);
    return w;
}

// Writes a user row straight to the table and returns its new id. The bound values follow the
// placeholder order (name, birth date, weight), not the order of the parameters. isoDob is stored
// as given; later tests read ui_dob back as yyyy-MM-dd text.
int AddUser(TdbModule &db, const QString &name, const QString &weight, const QString &isoDob)
{
    db.RunSQL(QStringLiteral("insert into user_info (ui_name, ui_dob, ui_default_weight, ui_scale_id) values (?, ?, ?, 1)"),
              {name, isoDob, weight});
    // LastInsertId is read immediately after the insert, while it still refers to this row.
    const int id = int(db.LastInsertId());
    db.NoteReference(REF_USERS);   // as the store's own user writes do
    return id;
}

} // namespace

// Qt Test runs each private slot as a test function, once per row of its _data table. init and
// cleanup run around every one, so each row starts with a new database, a new recording UI and a
// new plain widget.
class TestNewEntity : public QObject {
    Q_OBJECT

private:
    // A new test database for each row. db() returns its module.
    std::unique_ptr<TTestDatabase> m_db;
    // Records each message the dialog shows, with its kind, buttons and text, and the URLs it
    // opens. It also gives back the answers a test places in answers.
    std::unique_ptr<TRecordingUi> m_ui;
    // A plain widget named frmMain. Tests that pass it as the parent expect main-window behaviour:
    // OwnerMode FORM_MODE_NONE and btnClose hidden.
    std::unique_ptr<QWidget> m_mainWindow;
    TdbModule &db() { return m_db->db(); }

private slots:
    void init()
    {
        m_db = std::make_unique<TTestDatabase>();
        m_ui = std::make_unique<TRecordingUi>();
        // System lookup resources are loaded again for each row, after the new database exists.
        LoadSystemLookupResources();
        m_mainWindow = std::make_unique<QWidget>();
        m_mainWindow->setObjectName(QStringLiteral("frmMain"));
    }

    // Releases the three objects in the reverse order of their creation: main window first,
    // database last.
    void cleanup()
    {
        m_mainWindow.reset();
        m_ui.reset();
        m_db.reset();
    }

    // ------------------------------------------------------------ set-up by kind

    void setUpByKind_data()
    {
        // One row per mode: the expected caption and entity label, the controls that must be shown
        // and the controls that must be hidden.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("entityLabel");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        // btnOK and btnClose are expected to be shown in every row. All rows use a null parent.
        const QStringList always{"btnOK", "btnClose"};
        QTest::newRow("new event type")
            << int(FORM_MODE_NEW_EVENT_TYPE) << "Create New Event Type" << "Event Type:"
            << (always + QStringList{"edtName", "cboEventType", "memDesc", "btnApply"})
            << QStringList{"cboUserName", "edtDistance", "dtpDate", "cboType", "chkRace", "edtWebSite", "edtDefaultWeight",
                           "cboSelect", "lblSelect"};
        // Each modify row lists btnApply as hidden. Only the creating modes offer Apply, which
        // saves and leaves the dialog open.
        QTest::newRow("modify event type")
            << int(FORM_MODE_MODIFY_EVENT_TYPE) << "Modify Event Type" << "Event Type:"
            << (always + QStringList{"edtName", "cboEventType", "memDesc"}) << QStringList{"btnApply", "dtpDate"};
        // Gear shows type, active flag, distance with unit and a date. It hides the description
        // and the race fields.
        QTest::newRow("new gear")
            << int(FORM_MODE_NEW_GEAR) << "Create New Gear" << "Gear:"
            << (always + QStringList{"edtName", "cboType", "chkActive", "edtDistance", "cboDistance", "dtpDate", "btnApply"})
            << QStringList{"memDesc", "cboEventType", "chkRace", "edtWebSite", "edtCourseMap", "edtDefaultWeight"};
        QTest::newRow("modify gear") << int(FORM_MODE_MODIFY_GEAR) << "Modify Gear" << "Gear:"
                                     << (always + QStringList{"edtName", "cboType", "edtDistance"})
                                     << QStringList{"btnApply", "memDesc"};
        // A new course shows the most controls: map import, distance, date, race choice and web
        // site together.
        QTest::newRow("new course")
            << int(FORM_MODE_NEW_COURSE) << "Create New Course" << "Name:"
            << (always + QStringList{"edtName", "edtCourseMap", "btnImport", "edtDistance", "cboDistance", "dtpDate",
                                     "chkRace", "cboRaceName", "edtWebSite", "btnWebSite", "memDesc", "btnApply"})
            << QStringList{"cboType", "chkActive", "cboEventType", "edtDefaultWeight", "cboUserName"};
        QTest::newRow("modify course") << int(FORM_MODE_MODIFY_COURSE) << "Modify Course" << "Name:"
                                       << (always + QStringList{"edtName", "edtCourseMap", "chkRace"})
                                       << QStringList{"btnApply"};
        // With a null parent the dialog acts as if it were opened from another window, so btnClose
        // stays shown here. The user is picked or typed in cboUserName, not in edtName.
        QTest::newRow("new user from another window")
            << int(FORM_MODE_NEW_USER) << "Create New User" << "User Name:"
            << (always + QStringList{"cboUserName", "edtDefaultWeight", "dtpDate"})
            << QStringList{"edtName", "btnApply", "edtDistance", "cboDistance", "memDesc", "cboType", "edtWebSite"};
        // Modify user switches from the user combo box to edtName, because the user being modified
        // is fixed by its id.
        QTest::newRow("modify user")
            << int(FORM_MODE_MODIFY_USER) << "Modify User" << "User Name:"
            << (always + QStringList{"edtName", "edtDefaultWeight", "dtpDate"})
            << QStringList{"cboUserName", "btnApply", "edtDistance", "memDesc"};
        // A race needs only a name and a web site. The course and distance fields are hidden.
        QTest::newRow("new race") << int(FORM_MODE_NEW_RACE) << "Create New Race" << "Name:"
                                  << (always + QStringList{"edtName", "edtWebSite", "btnWebSite", "btnApply"})
                                  << QStringList{"edtCourseMap", "chkRace", "cboRaceName", "edtDistance", "dtpDate",
                                                 "memDesc"};
        QTest::newRow("modify race") << int(FORM_MODE_MODIFY_RACE) << "Modify Race" << "Name:"
                                     << (always + QStringList{"edtName", "edtWebSite"}) << QStringList{"btnApply"};
    }

    // Each dialog is built with id -1, meaning no stored entity. It is never shown, so isVisible
    // would be false for every child. isHidden tests the control's own hidden flag, which is what
    // the set-up changes.
    void setUpByKind()
    {
        QFETCH(int, mode);
        QFETCH(QString, caption);
        QFETCH(QString, entityLabel);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        TfrmNewEntity dialog(nullptr, mode, -1);
        QCOMPARE(dialog.windowTitle(), caption);
        QCOMPARE(Ctl<QLabel>(dialog, "lblEntity")->text(), entityLabel);
        for (const QString &name : shown)
            QVERIFY2(!Ctl<QWidget>(dialog, name.toLatin1().constData())->isHidden(), qPrintable(name));
        for (const QString &name : hidden)
            QVERIFY2(Ctl<QWidget>(dialog, name.toLatin1().constData())->isHidden(), qPrintable(name));
        // Only new race checks that the web-site box and button are enabled as well as shown.
        if (mode == FORM_MODE_NEW_RACE) {
            QVERIFY(Ctl<QLineEdit>(dialog, "edtWebSite")->isEnabled());
            QVERIFY(Ctl<QPushButton>(dialog, "btnWebSite")->isEnabled());
        }
        // Building the dialog in any mode must show no message.
        QVERIFY(m_ui->messages.empty());
    }

    // The new-user dialog's weight says the unit it is stored in.
    void newUserWeightSaysItsUnit()
    {
        // The global scale is set before each construction, and each dialog's label is expected to
        // match the scale in effect when it was built.
        for (const auto &[scale, label] : {std::pair{MEASURE_IMPERIAL, "Weight (lbs):"}, std::pair{MEASURE_METRIC, "Weight (kgs):"}}) {
            frmMainState().DefaultMeasurementScale = scale;
            TfrmNewEntity dialog(nullptr, FORM_MODE_NEW_USER, -1);
            QCOMPARE(Ctl<QLabel>(dialog, "lblDefaultWeight")->text(), QString::fromLatin1(label));
        }
    }

    // ------------------------------------------------------------ required entries

    void requiredEntries_data()
    {
        // Every row sets all controls, so only the rules of the row's mode decide the result.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("choice");     // class or gear type index
        QTest::addColumn<QString>("number"); // distance, or weight in the user modes
        QTest::addColumn<bool>("race");
        QTest::addColumn<QString>("raceName");
        // The expected state of both OK and Apply. The test compares both with this value.
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("unit");       // distance unit index, -1 none

        // An event type needs a name that is not blank and a class. Blanks alone count as no name,
        // as the row with three spaces shows. Modify needs the name only, so class -1 still
        // enables OK.
        const int et = FORM_MODE_NEW_EVENT_TYPE, met = FORM_MODE_MODIFY_EVENT_TYPE;
        QTest::newRow("event type complete") << et << "Tempo" << 1 << "0" << false << "" << true << 3;
        QTest::newRow("event type without name") << et << "" << 1 << "0" << false << "" << false << 3;
        QTest::newRow("event type blank name") << et << "   " << 1 << "0" << false << "" << false << 3;
        QTest::newRow("event type without class") << et << "Tempo" << -1 << "0" << false << "" << false << 3;
        QTest::newRow("modify event type needs the name only") << met << "Tempo" << -1 << "0" << false << "" << true << 3;

        // Gear needs a type, a distance that parses and a unit. A distance of "0" is allowed.
        // "1.2.3" does not parse.
        const int g = FORM_MODE_NEW_GEAR, mg = FORM_MODE_MODIFY_GEAR;
        QTest::newRow("gear complete") << g << "Trainers" << 0 << "0" << false << "" << true << 3;
        QTest::newRow("gear without type") << g << "Trainers" << -1 << "12" << false << "" << false << 3;
        QTest::newRow("gear without distance") << g << "Trainers" << 0 << "" << false << "" << false << 3;
        QTest::newRow("gear distance not a number") << g << "Trainers" << 0 << "1.2.3" << false << "" << false << 3;
        // Modify gear may have no type (-1), but it still needs a unit and a numeric distance, as
        // the next rows show.
        QTest::newRow("modify gear without type") << mg << "Trainers" << -1 << "12.5" << false << "" << true << 3;
        QTest::newRow("gear without unit") << g << "Trainers" << 0 << "12" << false << "" << false << -1;
        QTest::newRow("modify gear without unit") << mg << "Trainers" << -1 << "12" << false << "" << false << -1;
        QTest::newRow("modify gear distance not a number") << mg << "Trainers" << -1 << "." << false << "" << false << 3;

        // A course needs a distance and a unit in both modes. Modify course also needs a name.
        const int c = FORM_MODE_NEW_COURSE, mc = FORM_MODE_MODIFY_COURSE;
        QTest::newRow("course complete") << c << "Loop" << 0 << "5" << false << "" << true << 3;
        QTest::newRow("course without distance") << c << "Loop" << 0 << "" << false << "" << false << 3;
        QTest::newRow("course distance not a number") << c << "Loop" << 0 << "." << false << "" << false << 3;
        QTest::newRow("course without unit") << c << "Loop" << 0 << "5" << false << "" << false << -1;
        QTest::newRow("modify course without unit") << mc << "Loop" << 0 << "5" << false << "" << false << -1;
        // With the race box checked, the race name must not be blank. Two spaces disable OK, and
        // "Spring 10K" enables it, in new and modify alike.
        QTest::newRow("course race without name") << c << "Loop" << 0 << "5" << true << "  " << false << 3;
        QTest::newRow("course race named") << c << "Loop" << 0 << "5" << true << "Spring 10K" << true << 3;
        QTest::newRow("modify course race without name") << mc << "Loop" << 0 << "5" << true << "" << false << 3;
        QTest::newRow("modify course race named") << mc << "Loop" << 0 << "5" << true << "Spring 10K" << true << 3;
        QTest::newRow("modify course no race") << mc << "Loop" << 0 << "5" << false << "" << true << 3;
        QTest::newRow("modify course without name") << mc << "" << 0 << "5" << false << "" << false << 3;

        // A user needs a name and a weight that parses and is not zero. Unlike a gear distance,
        // "0" disables OK.
        const int u = FORM_MODE_NEW_USER, mu = FORM_MODE_MODIFY_USER;
        QTest::newRow("user complete") << u << "Pat" << 0 << "70" << false << "" << true << 3;
        QTest::newRow("user weight 0") << u << "Pat" << 0 << "0" << false << "" << false << 3;
        QTest::newRow("user weight empty") << u << "Pat" << 0 << "" << false << "" << false << 3;
        QTest::newRow("user weight not a number") << u << "Pat" << 0 << "7.." << false << "" << false << 3;
        // A single space counts as no user name.
        QTest::newRow("user without name") << u << " " << 0 << "70" << false << "" << false << 3;
        QTest::newRow("modify user complete") << mu << "Pat" << 0 << "70" << false << "" << true << 3;
        QTest::newRow("modify user weight 0") << mu << "Pat" << 0 << "0" << false << "" << false << 3;
        QTest::newRow("modify user weight empty") << mu << "Pat" << 0 << "" << false << "" << false << 3;

        // A race needs its name only. The other values in these rows are not used by this mode.
        QTest::newRow("race named") << int(FORM_MODE_NEW_RACE) << "Spring 10K" << 0 << "0" << false << "" << true << 3;
        QTest::newRow("race without name") << int(FORM_MODE_NEW_RACE) << "" << 0 << "0" << false << "" << false << 3;
        QTest::newRow("modify race named") << int(FORM_MODE_MODIFY_RACE) << "Spring 10K" << 0 << "0" << false << ""
                                           << true << 3;
    }

    void requiredEntries()
    {
        QFETCH(int, mode);
        QFETCH(QString, name);
        QFETCH(int, choice);
        QFETCH(QString, number);
        QFETCH(bool, race);
        QFETCH(QString, raceName);
        QFETCH(bool, enabled);
        QFETCH(int, unit);

        // unit -1 leaves cboDistance with no selection, which the "without unit" rows rely on.
        TfrmNewEntity dialog(nullptr, mode, -1);
        Ctl<QComboBox>(dialog, "cboDistance")->setCurrentIndex(unit);
        // A new user's name is typed into the editable user combo box. Every other mode uses
        // edtName.
        if (mode == FORM_MODE_NEW_USER)
            Ctl<QComboBox>(dialog, "cboUserName")->setEditText(name);
        else
            Ctl<QLineEdit>(dialog, "edtName")->setText(name);
        // The same index goes to both the class box and the gear-type box. Only one of them counts
        // in any mode.
        Ctl<QComboBox>(dialog, "cboEventType")->setCurrentIndex(choice);
        Ctl<QComboBox>(dialog, "cboType")->setCurrentIndex(choice);
        if (mode == FORM_MODE_NEW_USER || mode == FORM_MODE_MODIFY_USER)
            Ctl<QLineEdit>(dialog, "edtDefaultWeight")->setText(number);
        else
            Ctl<QLineEdit>(dialog, "edtDistance")->setText(number);
        Ctl<QCheckBox>(dialog, "chkRace")->setChecked(race);
        Ctl<QComboBox>(dialog, "cboRaceName")->setEditText(raceName);

        auto *ok = Ctl<QPushButton>(dialog, "btnOK");
        QCOMPARE(ok->isEnabled(), enabled);
        QCOMPARE(Ctl<QPushButton>(dialog, "btnApply")->isEnabled(), enabled);
        // lblEntity turns bold exactly when the trimmed name is empty, marking the missing entry.
        QCOMPARE(Ctl<QLabel>(dialog, "lblEntity")->font().bold(), name.trimmed().isEmpty());
        // Emptying the weight box puts "0" back, which is why the empty-weight rows expect OK
        // disabled, as for weight 0.
        if ((mode == FORM_MODE_NEW_USER || mode == FORM_MODE_MODIFY_USER) && number.isEmpty())
            QCOMPARE(Ctl<QLineEdit>(dialog, "edtDefaultWeight")->text(), QStringLiteral("0"));
    }

    // Typed or pasted text keeps only the characters of a number. Commas become decimal points.
    // Clearing the box leaves "0".
    void numberBoxesFilterTypedAndPastedText()
    {
        TfrmNewEntity dialog(nullptr, FORM_MODE_NEW_GEAR, -1);
        auto *distance = Ctl<QLineEdit>(dialog, "edtDistance");
        // Cleared first so the keystrokes are not added to the text the dialog starts with.
        distance->clear();
        // Trace: 1 is kept, a is dropped, 2 is kept, the comma becomes ".", 5 is kept and x is
        // dropped, giving "12.5".
        QTest::keyClicks(distance, QStringLiteral("1a2,5x"));
        QCOMPARE(distance->text(), QStringLiteral("12.5"));
        distance->selectAll();
        distance->insert(QStringLiteral("x3,75 km"));   // as a paste does
        // The pasted "x3,75 km" loses x, the space and "km", and its comma becomes a point:
        // "3.75".
        QCOMPARE(distance->text(), QStringLiteral("3.75"));
        distance->selectAll();
        // Deleting the whole selection restores "0" instead of leaving the box empty.
        QTest::keyClick(distance, Qt::Key_Backspace);
        QCOMPARE(distance->text(), QStringLiteral("0"));
    }

    // ------------------------------------------------------------ new user

    void newUserFromMainWindowPicksListedUser()
    {
        // Sam's id is kept to check that Sam becomes the current user. Pat is only there so the
        // list holds two names.
        AddUser(db(), QStringLiteral("Pat"), QStringLiteral("70"), QStringLiteral("1980-01-01"));
        const int sam = AddUser(db(), QStringLiteral("Sam"), QStringLiteral("80"), QStringLiteral("1975-06-15"));
        // With frmMain as the parent the dialog reports OwnerMode FORM_MODE_NONE and hides
        // btnClose.
        TfrmNewEntity dialog(m_mainWindow.get(), FORM_MODE_NEW_USER, -1);
        QCOMPARE(dialog.OwnerMode, int(FORM_MODE_NONE));
        QVERIFY(Ctl<QPushButton>(dialog, "btnClose")->isHidden());
        auto *users = Ctl<QComboBox>(dialog, "cboUserName");
        QCOMPARE(users->count(), 2);
        // The box lists both users but starts with no text, so no user is picked until one is
        // chosen.
        QCOMPARE(users->currentText(), QString());

        // Picking a listed name fills the weight and birth date from that user's stored row.
        users->setCurrentIndex(users->findText(QStringLiteral("Sam")));
        QCOMPARE(Ctl<QLineEdit>(dialog, "edtDefaultWeight")->text(), QStringLiteral("80"));
        QCOMPARE(Ctl<QDateEdit>(dialog, "dtpDate")->date(), QDate(1975, 6, 15));
        QSignalSpy finished(&dialog, &QDialog::finished);
        QTest::mouseClick(Ctl<QPushButton>(dialog, "btnOK"), Qt::LeftButton);

        QCOMPARE(finished.count(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // OK makes the picked user current. The stored id, name, weight and birth date are copied
        // into the main state, and SettingsChanged is set.
        QCOMPARE(frmMainState().CurrentUser, sam);
        QCOMPARE(frmMainState().CurrentUserName, QStringLiteral("Sam"));
        QCOMPARE(frmMainState().CurrentUserWeight, QStringLiteral("80"));
        QCOMPARE(frmMainState().CurrentUserDOB, QDate(1975, 6, 15));
        QVERIFY(frmMainState().SettingsChanged);
        // Picking an existing user adds no row.
        QCOMPARE(TableCount(db(), QStringLiteral("user_info")), 2);
        QVERIFY(m_ui->messages.empty());
    }

    // Any answer other than Yes, including a closed message box, is expected to act like No.
    void newUserTypedExistingName_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes opens the stored user") << int(TUiService::Yes);
        QTest::newRow("no asks for another name") << int(TUiService::No);
        QTest::newRow("closed box asks for another name") << int(TUiService::Closed);
    }

    // The name is typed in another case ("sAM"), so the lookup of stored names must ignore case.
    // The question still quotes the text exactly as typed.
    void newUserTypedExistingName()
    {
        QFETCH(int, answer);
        const int pat = AddUser(db(), QStringLiteral("Pat"), QStringLiteral("70"), QStringLiteral("1980-01-01"));
        const int sam = AddUser(db(), QStringLiteral("Sam"), QStringLiteral("80"), QStringLiteral("1975-06-15"));
        // Pat is made current first, so the No rows can check that nothing changed.
        frmMainState().CurrentUser = pat;
        frmMainState().CurrentUserWeight = QStringLiteral("70");
        TfrmNewEntity dialog(m_mainWindow.get(), FORM_MODE_NEW_USER, -1);
        Ctl<QComboBox>(dialog, "cboUserName")->setEditText(QStringLiteral("sAM"));
        Ctl<QLineEdit>(dialog, "edtDefaultWeight")->setText(QStringLiteral("99"));
        Ctl<QDateEdit>(dialog, "dtpDate")->setDate(QDate(2001, 2, 3));
        // The answer is placed before the click, because OK asks the question while it handles the
        // click.
        m_ui->answers.push_back(TUiService::Answer(answer));
        QSignalSpy finished(&dialog, &QDialog::finished);
        QTest::mouseClick(Ctl<QPushButton>(dialog, "btnOK"), Qt::LeftButton);

        // Exactly one message: a confirmation with Yes and No buttons.
        QCOMPARE(int(m_ui->messages.size()), 1);
        QCOMPARE(m_ui->messages[0].kind, TUiService::Confirmation);
        QCOMPARE(m_ui->messages[0].buttons, TUiService::YesNoButtons);
        QCOMPARE(m_ui->messages[0].text,
                 QStringLiteral("The name \"sAM\" is already defined.\n\r\n\rClick YES to open that user's events; or\n\r"
                                "Click NO to define a different user name."));
        // Neither answer stores a new user. Yes opens the stored one, and the others leave the
        // dialog open.
        QCOMPARE(TableCount(db(), QStringLiteral("user_info")), 2);
        // Yes closes the dialog and makes Sam current from the stored record. The typed weight 99
        // and date 2001-02-03 are ignored.
        if (answer == TUiService::Yes) {
            QCOMPARE(finished.count(), 1);
            QCOMPARE(frmMainState().CurrentUser, sam);
            // The stored weight and birth date, not what was typed.
            QCOMPARE(frmMainState().CurrentUserWeight, QStringLiteral("80"));
            QCOMPARE(frmMainState().CurrentUserDOB, QDate(1975, 6, 15));
            QCOMPARE(frmMainState().CurrentUserName, QStringLiteral("Sam"));
            QVERIFY(frmMainState().SettingsChanged);
        } else {
            // No or a closed box keep the dialog open, clear the name box so OK is disabled again,
            // and leave Pat current with weight 70.
            QCOMPARE(finished.count(), 0);
            QCOMPARE(Ctl<QComboBox>(dialog, "cboUserName")->currentText(), QString());
            QVERIFY(!Ctl<QPushButton>(dialog, "btnOK")->isEnabled());
            QCOMPARE(frmMainState().CurrentUser, pat);
            QCOMPARE(frmMainState().CurrentUserWeight, QStringLiteral("70"));
        }
    }

    // The user box keeps what was typed: a stored name in another case is not
    // completed over it, so the same-name question comes.
    void newUserBoxKeepsTypedText_data()
    {
        // Tab and Return both leave the box, and either could let completion replace what was
        // typed.
        QTest::addColumn<int>("leaveKey");
        QTest::newRow("tab") << int(Qt::Key_Tab);
        QTest::newRow("return") << int(Qt::Key_Return);
    }

    // The stored name has an accented letter and an apostrophe. The typed name is all capitals,
    // and its Ë only matches ë when case is ignored beyond ASCII.
    void newUserBoxKeepsTypedText()
    {
        QFETCH(int, leaveKey);
        AddUser(db(), QStringLiteral("Zo\u00eb O'Brien"), QStringLiteral("60"), QStringLiteral("1985-01-01"));
        TfrmNewEntity dialog(m_mainWindow.get(), FORM_MODE_NEW_USER, -1);
        // Shown and exposed so focus and key clicks reach the combo box as they would for a user.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *users = Ctl<QComboBox>(dialog, "cboUserName");
        users->setFocus();
        QTest::keyClicks(users, QStringLiteral("ZO\u00cb O'BRIEN"));
        QTest::keyClick(users, Qt::Key(leaveKey));
        // After the leaving key the box still holds the typed capitals, not the stored spelling.
        QCOMPARE(users->currentText(), QStringLiteral("ZO\u00cb O'BRIEN"));
        Ctl<QLineEdit>(dialog, "edtDefaultWeight")->setText(QStringLiteral("70"));
        QTest::mouseClick(Ctl<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
        // OK asks the same-name question once, quoting the capitals, and the table keeps its one
        // user.
        QCOMPARE(m_ui->count(QStringLiteral("The name \"ZO\u00cb O'BRIEN\" is already defined.")), 1);
        QCOMPARE(TableCount(db(), QStringLiteral("user_info")), 1);
    }

    // The same new user is entered with frmMain as the parent and with another window as the
    // parent.
    void newUserWithNewNameIsStoredAndCurrent_data()
    {
        QTest::addColumn<bool>("fromMainWindow");
        QTest::newRow("main window") << true;
        QTest::newRow("another window") << false;
    }

    // Unlike picking a listed user from another window, a new name is stored and made current in
    // both cases.
    void newUserWithNewNameIsStoredAndCurrent()
    {
        QFETCH(bool, fromMainWindow);
        const int pat = AddUser(db(), QStringLiteral("Pat"), QStringLiteral("70"), QStringLiteral("1980-01-01"));
        frmMainState().CurrentUser = pat;
        QWidget other;
        other.setObjectName(QStringLiteral("frmSettings"));
        TfrmNewEntity dialog(fromMainWindow ? m_mainWindow.get() : &other, FORM_MODE_NEW_USER, -1);
        // btnClose is hidden only when the parent is the main window.
        QCOMPARE(Ctl<QPushButton>(dialog, "btnClose")->isHidden(), fromMainWindow);
        // The blanks around the name are expected to be trimmed: the row is found below by the
        // exact name "Alex".
        Ctl<QComboBox>(dialog, "cboUserName")->setEditText(QStringLiteral("  Alex "));
        Ctl<QLineEdit>(dialog, "edtDefaultWeight")->setText(QStringLiteral("65"));
        Ctl<QDateEdit>(dialog, "dtpDate")->setDate(QDate(1990, 4, 5));
        QTest::mouseClick(Ctl<QPushButton>(dialog, "btnOK"), Qt::LeftButton);

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(m_ui->messages.empty());
        const QString id = QueryCell(db(), QStringLiteral("select ui_id from user_info where ui_name = ?"), {QStringLiteral("Alex")});
        QVERIFY(id.toInt() > 0);
        QCOMPARE(frmMainState().CurrentUser, id.toInt());
        // The birth date is stored as ISO text: 5 April 1990 is read back as "1990-04-05".
        QCOMPARE(QueryCell(db(), QStringLiteral("select ui_dob from user_info where ui_id = ?"), {id.toInt()}),
                 QStringLiteral("1990-04-05"));
        QVERIFY(frmMainState().SettingsChanged);
    }

    // Picking a listed user from a window other than the main one leaves the current user as it
    // was.
    void newUserFromAnotherWindowLeavesCurrentUser()
    {
        const int pat = AddUser(db(), QStringLiteral("Pat"), QStringLiteral("70"), QStringLiteral("1980-01-01"));
        AddUser(db(), QStringLiteral("Sam"), QStringLiteral("80"), QStringLiteral("1975-06-15"));
        frmMainState().CurrentUser = pat;
        frmMainState().CurrentUserName = QStringLiteral("Pat");
        QWidget other;
        other.setObjectName(QStringLiteral("frmSettings"));
        TfrmNewEntity dialog(&other, FORM_MODE_NEW_USER, -1);
        // With a parent other than frmMain, OwnerMode is FORM_MODE_NEW_USER, not FORM_MODE_NONE.
        QCOMPARE(dialog.OwnerMode, int(FORM_MODE_NEW_USER));
        auto *users = Ctl<QComboBox>(dialog, "cboUserName");
        users->setCurrentIndex(users->findText(QStringLiteral("Sam")));
        QTest::mouseClick(Ctl<QPushButton>(dialog, "btnOK"), Qt::LeftButton);

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Pat stays current, by id and by name, although Sam was picked and accepted.
        QCOMPARE(frmMainState().CurrentUser, pat);
        QCOMPARE(frmMainState().CurrentUserName, QStringLiteral("Pat"));
        QCOMPARE(TableCount(db(), QStringLiteral("user_info")), 2);
    }

    // ------------------------------------------------------------ closing at start-up

    void closeQuestionWhileStartingUp_data()
    {
        // Whether the application is starting up, the answer to the question, and whether the
        // dialog is expected to close.
        QTest::addColumn<bool>("startingUp");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        // Yes to "specify a user now" keeps the dialog open. No closes it and clears the current
        // user. After start-up the dialog closes without asking.
        QTest::newRow("yes keeps the dialog open") << true << int(TUiService::Yes) << false;
        QTest::newRow("no closes without a user") << true << int(TUiService::No) << true;
        QTest::newRow("after start-up no question") << false << int(TUiService::Yes) << true;
    }

    void closeQuestionWhileStartingUp()
    {
        QFETCH(bool, startingUp);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        // The test sets StartingUp for each row, so a value left by an earlier row or test cannot
        // decide the outcome.
        frmMainState().StartingUp = startingUp;
        // 7 is any id other than -1, so the check below can see whether closing reset it.
        frmMainState().CurrentUser = 7;
        TfrmNewEntity dialog(m_mainWindow.get(), FORM_MODE_NEW_USER, -1);
        // Only used in the start-up rows, where reject asks the question.
        m_ui->answers.push_back(TUiService::Answer(answer));
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.reject();   // Escape or the window's close box

        QCOMPARE(finished.count(), closes ? 1 : 0);
        if (startingUp) {
            QCOMPARE(int(m_ui->messages.size()), 1);
            QCOMPARE(m_ui->lastText(), QStringLiteral("You will be unable to manage events until you specify a user.\n\r"
                                                      "Do you want to do so now?"));
            // Answering No sets CurrentUser to -1. Answering Yes leaves it at 7.
            QCOMPARE(frmMainState().CurrentUser, closes ? -1 : 7);
        } else {
            QVERIFY(m_ui->messages.empty());
            QCOMPARE(frmMainState().CurrentUser, 7);
        }
    }

    // ------------------------------------------------------------ new entities

    void newGearIsStoredAndRemembersEnabled()
    {
        {
            // The inner block ends this dialog before the next one is built, so the second dialog
            // starts from what the first left behind.
            TfrmNewEntity dialog(nullptr, FORM_MODE_NEW_GEAR, -1);
            // In this test, the first new-gear dialog starts with Active unchecked.
            QVERIFY(!Ctl<QCheckBox>(dialog, "chkActive")->isChecked());
            Ctl<QLineEdit>(dialog, "edtName")->setText(QStringLiteral("Red Trainers"));
            auto *types = Ctl<QComboBox>(dialog, "cboType");
            QVERIFY(types->count() > 0);
            types->setCurrentIndex(0);
            // The type id is read from the entry selected in the combo box, so the check does not
            // depend on which gear type is listed first.
            const int typeId = SelectedObject<TGearTypeStructure>(types)->gt_id;
            Ctl<QLineEdit>(dialog, "edtDistance")->setText(QStringLiteral("12.5"));
            auto *units = Ctl<QComboBox>(dialog, "cboDistance");
            units->setCurrentIndex(units->findText(QStringLiteral("Kilometer(s)")));
            Ctl<QDateEdit>(dialog, "dtpDate")->setDate(QDate(2023, 3, 4));
            Ctl<QCheckBox>(dialog, "chkActive")->setChecked(true);
            QTest::mouseClick(Ctl<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));

            // Query's result is indexed by column first. row[c][0] is column c of the matching
            // row, so row[0].size() == 1 proves exactly one gear has this name.
            const TStringArray row = db().Query(QStringLiteral(
                "select gear_gt_id, gear_buy_date, gear_initial_distance, gear_scale_id, gear_active from gear "
                "where gear_name = 'Red Trainers'"));
            QVERIFY(!row.empty() && row[0].size() == 1);
            QCOMPARE(row[0][0].toInt(), typeId);
            QCOMPARE(row[1][0], QStringLiteral("2023-03-04"));
            QCOMPARE(row[2][0].toDouble(), 12.5);
            // The stored scale is the table id of the unit picked by its text, and the buy date is
            // stored as ISO text.
            QCOMPARE(row[3][0].toInt(), GetDistanceTableID(QStringLiteral("Kilometer(s)")));
            QCOMPARE(row[4][0].toInt(), 1);
            QVERIFY(GetGearID(QStringLiteral("RED TRAINERS")) > 0);   // the gear cache was refreshed
        }
        // After a gear was saved with Active checked, the next new-gear dialog starts with it
        // checked.
        TfrmNewEntity next(nullptr, FORM_MODE_NEW_GEAR, -1);
        QVERIFY(Ctl<QCheckBox>(next, "chkActive")->isChecked());
    }

    void newCourseSaveNewCreatesAndLinksTypedRace()
    {
        // The map is a small file next to the database. Its contents are never read as a picture;
        // only the copy made from it is checked.
        const QString map = m_db->path() + QStringLiteral("lake.png");
        {
            QFile f(map);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("png");
        }
        TfrmNewEntity dialog(nullptr, FORM_MODE_NEW_COURSE, -1);
        // Replaces the import dialog: the hook returns this path as if the user had chosen it, and
        // the dialog puts it into edtCourseMap.
        dialog.dlgImportExecute = [&] { return map; };
        QTest::mouseClick(Ctl<QPushButton>(dialog, "btnImport"), Qt::LeftButton);
        QCOMPARE(Ctl<QLineEdit>(dialog, "edtCourseMap")->text(), map);

        Ctl<QLineEdit>(dialog, "edtName")->setText(QStringLiteral("Lakeside"));
        Ctl<QLineEdit>(dialog, "edtDistance")->setText(QStringLiteral("6.2"));
        Ctl<QCheckBox>(dialog, "chkRace")->setChecked(true);
        auto *races = Ctl<QComboBox>(dialog, "cboRaceName");
        QVERIFY(races->isEnabled());
        races->setEditText(QStringLiteral("Spring 10K"));
        Ctl<QLineEdit>(dialog, "edtWebSite")->setText(QStringLiteral("https://example.org/spring"));
        QSignalSpy finished(&dialog, &QDialog::finished);
        // Apply saves the course, the typed race and the link between them, and leaves the dialog
        // open.
        QTest::mouseClick(Ctl<QPushButton>(dialog, "btnApply"), Qt::LeftButton);

        // Apply does not finish the dialog, unlike OK.
        QCOMPARE(finished.count(), 0);
        const int course = GetCourseID(QStringLiteral("Lakeside"));   // the course cache was refreshed
        QVERIFY(course > 0);
        const QString raceId =
            QueryCell(db(), QStringLiteral("select race_id from race_info where race_name = ?"), {QStringLiteral("Spring 10K")});
        QVERIFY(raceId.toInt() > 0);
        QCOMPARE(QueryCell(db(), QStringLiteral("select race_website from race_info where race_id = ?"), {raceId.toInt()}),
                 QStringLiteral("https://example.org/spring"));
        // The link row ties the new course to the race that was just created.
        QCOMPARE(QueryCell(db(), QStringLiteral("select rc_race_id from race_course where rc_course_id = ?"), {course}), raceId);
        // The map is copied into the courses folder and named after the course id with the source
        // extension. For example, id 1 gives courses/crs_1.png.
        QVERIFY(QFile::exists(m_db->path() + QStringLiteral("courses/crs_") + QString::number(course) + QStringLiteral(".png")));
        QVERIFY(IsRaceCourse(course));
        // The new race is added to the race combo box, so the next course can pick it.
        QVERIFY(races->findText(QStringLiteral("Spring 10K")) >= 0);

        // Cleared for the next course.
        QCOMPARE(Ctl<QLineEdit>(dialog, "edtName")->text(), QString());
        QCOMPARE(Ctl<QLineEdit>(dialog, "edtCourseMap")->text(), QString());
        QCOMPARE(Ctl<QLineEdit>(dialog, "edtDistance")->text(), QStringLiteral("0"));
        QVERIFY(!Ctl<QCheckBox>(dialog, "chkRace")->isChecked());
        QVERIFY(!races->isEnabled());
        QVERIFY(!Ctl<QPushButton>(dialog, "btnApply")->isEnabled());

        // The next course names the same race: it is linked, not created twice.
        Ctl<QLineEdit>(dialog, "edtName")->setText(QStringLiteral("Lakeside Short"));
        // A second course with the same race name adds no race_info row. It is linked to the race
        // stored above, which is found by name.
        Ctl<QLineEdit>(dialog, "edtDistance")->setText(QStringLiteral("3"));
        Ctl<QCheckBox>(dialog, "chkRace")->setChecked(true);
        races->setEditText(QStringLiteral("Spring 10K"));
        QTest::mouseClick(Ctl<QPushButton>(dialog, "btnApply"), Qt::LeftButton);
        QCOMPARE(TableCount(db(), QStringLiteral("race_info")), 1);
        const int second = GetCourseID(QStringLiteral("Lakeside Short"));
        QCOMPARE(QueryCell(db(), QStringLiteral("select rc_race_id from race_course where rc_course_id = ?"), {second}), raceId);
        QVERIFY(m_ui->messages.empty());
    }

    void newEventTypeAndRaceAreStored()
    {
        {
            // Closing this dialog at the end of the block comes before the cache checks below.
            TfrmNewEntity dialog(nullptr, FORM_MODE_NEW_EVENT_TYPE, -1);
            Ctl<QLineEdit>(dialog, "edtName")->setText(QStringLiteral("Hill Repeats"));
            Ctl<QPlainTextEdit>(dialog, "memDesc")->setPlainText(QStringLiteral("Up and down"));
            // The class box index equals the class constant, so EVENT_CLASS_BIKE selects the class
            // that GetEventTypeClass later returns.
            Ctl<QComboBox>(dialog, "cboEventType")->setCurrentIndex(EVENT_CLASS_BIKE);
            QTest::mouseClick(Ctl<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        // Found without any reload in the test, so saving refreshed the event-type cache.
        const int type = GetEventTypeID(QStringLiteral("Hill Repeats"));   // the cache was refreshed
        QVERIFY(type > 0);
        QCOMPARE(GetEventTypeClass(type), int(EVENT_CLASS_BIKE));
        QCOMPARE(GetEventTypeInformation(type)->et_desc, QStringLiteral("Up and down"));

        TfrmNewEntity race(nullptr, FORM_MODE_NEW_RACE, -1);
        // Blanks around the race name and the web site are trimmed on save. The query matches the
        // exact text "City Marathon" and expects "example.org".
        Ctl<QLineEdit>(race, "edtName")->setText(QStringLiteral("  City Marathon "));
        Ctl<QLineEdit>(race, "edtWebSite")->setText(QStringLiteral(" example.org "));
        QTest::mouseClick(Ctl<QPushButton>(race, "btnOK"), Qt::LeftButton);
        QCOMPARE(QueryCell(db(), QStringLiteral("select race_website from race_info where race_name = 'City Marathon'")),
                 QStringLiteral("example.org"));
    }

    // The tree finds a type's events by name: a name that another active type
    // has, in any letter case, is refused and the dialog keeps the entry.
    void duplicateEventTypeNameIsRefused_data()
    {
        QTest::addColumn<QString>("modifying");   // empty: a new type
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        // The hidden transition type counts as taken. The name of a deleted type does not.
        // Renaming a type to its own name in another case is not a clash.
        QTest::newRow("new, same name") << "" << "Tempo" << true;
        QTest::newRow("new, other case and blanks") << "" << " tEMPO " << true;
        QTest::newRow("new, name of the hidden transition type") << "" << "transition" << true;
        QTest::newRow("new, name of a deleted type") << "" << "Retired Drill" << false;
        QTest::newRow("rename to another type's name") << "Fartlek" << "TEMPO" << true;
        QTest::newRow("rename to its own name in another case") << "Tempo" << "TEMPO" << false;
    }

    // The existing names are Tempo and Fartlek, the transition type and one deleted type.
    void duplicateEventTypeNameIsRefused()
    {
        QFETCH(QString, modifying);
        QFETCH(QString, name);
        QFETCH(bool, refused);
        // Only the side of the call is wanted. The "transition" row depends on the transition type
        // this ID refers to.
        GetTransitionEventTypeID();
        // A deleted type is written straight to the table. The cache is then reloaded so the
        // dialog can see it.
        db().RunSQL(QStringLiteral("insert into event_type (et_name, et_class, et_desc, et_deleted) "
                                   "values ('Retired Drill', 0, '', 1)"));
        gblGetEventTypes();
        const int types = TableCount(db(), QStringLiteral("event_type"));
        const int id = modifying.isEmpty() ? -1 : GetEventTypeID(modifying);
        // An empty "modifying" opens a new type with id -1. Otherwise the named type is opened for
        // modifying.
        TfrmNewEntity dialog(nullptr, modifying.isEmpty() ? FORM_MODE_NEW_EVENT_TYPE : FORM_MODE_MODIFY_EVENT_TYPE, id);
        Ctl<QLineEdit>(dialog, "edtName")->setText(name);
        Ctl<QComboBox>(dialog, "cboEventType")->setCurrentIndex(EVENT_CLASS_RUN);
        QSignalSpy finished(&dialog, &QDialog::finished);
        QTest::mouseClick(Ctl<QPushButton>(dialog, "btnOK"), Qt::LeftButton);

        // The message quotes the trimmed name: " tEMPO " appears as "tEMPO".
        const QString message = QStringLiteral("The event type \"") + name.trimmed() + QStringLiteral("\" is already defined.");
        QCOMPARE(m_ui->count(message), refused ? 1 : 0);
        QCOMPARE(finished.count(), refused ? 0 : 1);
        // The name box keeps exactly what was typed, blanks included, whether the name was refused
        // or accepted.
        QCOMPARE(Ctl<QLineEdit>(dialog, "edtName")->text(), name);
        // Only an accepted new type adds a row. A rename never does. For example, "Retired Drill"
        // gives types + 1, and a refused " tEMPO " gives types.
        QCOMPARE(TableCount(db(), QStringLiteral("event_type")), types + (refused || id > 0 ? 0 : 1));
        if (id > 0)
            QCOMPARE(QueryCell(db(), QStringLiteral("select et_name from event_type where et_id = ?"), {id}),
                     refused ? modifying : name);
    }

    // ------------------------------------------------------------ modify

    void modifyRenamesTreeNode_data()
    {
        // Each of these two kinds has a rename notice that its tree follows.
        QTest::addColumn<int>("mode");
        QTest::newRow("course") << int(FORM_MODE_MODIFY_COURSE);
        QTest::newRow("event type") << int(FORM_MODE_MODIFY_EVENT_TYPE);
    }

    // The dialog leaves the tree alone: the store's notice names the kind
    // renamed, once, and the tree follows the notice.
    void modifyRenamesTreeNode()
    {
        QFETCH(int, mode);
        int id = 0;
        if (mode == FORM_MODE_MODIFY_COURSE) {
            // The store's arguments are name, description, distance text, unit id, date and a map
            // path. The date "05/01/2020" is read back below as 1 May 2020.
            id = db().Reference()
                     .SaveNewCourse(QStringLiteral("Hill Loop"), QStringLiteral("hilly"), QStringLiteral("4"),
                                    GetDistanceTableID(QStringLiteral("Mile(s)")), QStringLiteral("05/01/2020"),
                                    QString())
                     .toInt();
        } else {
            QVERIFY(db().Reference().SaveNewEventType(QStringLiteral("Hill Loop"), QStringLiteral("hilly"),
                                                      EVENT_CLASS_RUN));
            // The new id is read straight after the save, since SaveNewEventType returns only
            // success.
            id = int(db().LastInsertId());
        }
        QVERIFY(id > 0);
        // The modify dialog loads the stored name and description, and for a course the distance,
        // unit and date.
        TfrmNewEntity dialog(nullptr, mode, id);
        auto *name = Ctl<QLineEdit>(dialog, "edtName");
        QCOMPARE(name->text(), QStringLiteral("Hill Loop"));
        QCOMPARE(Ctl<QPlainTextEdit>(dialog, "memDesc")->toPlainText(), QStringLiteral("hilly"));
        if (mode == FORM_MODE_MODIFY_COURSE) {
            QCOMPARE(Ctl<QLineEdit>(dialog, "edtDistance")->text().toDouble(), 4.0);
            QCOMPARE(Ctl<QComboBox>(dialog, "cboDistance")->currentText(), QStringLiteral("Mile(s)"));
            QCOMPARE(Ctl<QDateEdit>(dialog, "dtpDate")->date(), QDate(2020, 5, 1));
        }
        // Only the case changes. The test expects no duplicate question against the entity's own
        // name, and OK stays enabled.
        name->setText(QStringLiteral("hill loop"));
        QVERIFY(Ctl<QPushButton>(dialog, "btnOK")->isEnabled());
        std::vector<TStoreChangeSet> notices;
        // Every store notice is collected while OK is handled, so the test can count them and read
        // which kinds they touch.
        const QMetaObject::Connection listening = QObject::connect(
            &TStoreChanges::Instance(), &TStoreChanges::Changed,
            [&](TdbModule *, const TStoreChangeSet &changes) { notices.push_back(changes); });
        QTest::mouseClick(Ctl<QPushButton>(dialog, "btnOK"), Qt::LeftButton);

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QString stored = mode == FORM_MODE_MODIFY_COURSE
                                   ? QueryCell(db(), QStringLiteral("select crs_name from course where crs_id = ?"), {id})
                                   : QueryCell(db(), QStringLiteral("select et_name from event_type where et_id = ?"), {id});
        QCOMPARE(stored, QStringLiteral("hill loop"));
        // Disconnected before the checks, because the lambda holds a reference to the local vector
        // and must not run after this test returns.
        QObject::disconnect(listening);
        // One notice only, touching courses or event types as the mode requires.
        QCOMPARE(int(notices.size()), 1);
        QVERIFY(notices[0].Touches(mode == FORM_MODE_MODIFY_COURSE ? REF_COURSES : REF_EVENT_TYPES));
        // The caches know the new name at once: lists and captions find it.
        if (mode == FORM_MODE_MODIFY_COURSE)
            QCOMPARE(GetCourseNameValue(id), QStringLiteral("hill loop"));
        else
            QCOMPARE(GetEventTypeNameValue(id), QStringLiteral("hill loop"));
    }

    // A store that fails keeps the dialog open with what was typed.
    void failedStoreKeepsTheEntries_data()
    {
        // One new entity and one modified entity, so a failing insert and a failing update are
        // both tried.
        QTest::addColumn<int>("mode");
        QTest::newRow("new gear") << int(FORM_MODE_NEW_GEAR);
        QTest::newRow("modify race") << int(FORM_MODE_MODIFY_RACE);
    }

    void failedStoreKeepsTheEntries()
    {
        QFETCH(int, mode);
        int id = -1;
        // Modify race needs a stored race to open, so it is created while writes still work.
        if (mode == FORM_MODE_MODIFY_RACE)
            id = db().Reference().SaveNewRace(QStringLiteral("Park Run"), QStringLiteral("example.org")).toInt();
        TfrmNewEntity dialog(nullptr, mode, id);
        // Shown so that isVisible below shows whether OK closed the dialog.
        dialog.show();
        auto *name = Ctl<QLineEdit>(dialog, "edtName");
        name->setText(QStringLiteral("Kept"));
        if (mode == FORM_MODE_NEW_GEAR)
            Ctl<QComboBox>(dialog, "cboType")->setCurrentIndex(0);
        // Every write now fails.
        db().RunSQL(QStringLiteral("create trigger no_gear before insert on gear begin select raise(abort, 'refused'); end"));
        // The triggers are created after the dialog is built and filled. Only the save itself
        // meets them: the gear insert or the race update.
        db().RunSQL(QStringLiteral("create trigger no_race before update on race_info begin select raise(abort, 'refused'); end"));
        auto *ok = Ctl<QPushButton>(dialog, "btnOK");
        QVERIFY(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
        // The failed save leaves the dialog open with the typed name.
        QVERIFY(dialog.isVisible());
        QCOMPARE(name->text(), QStringLiteral("Kept"));
        // The failure brings exactly one message offering to report the error.
        QCOMPARE(m_ui->count(QStringLiteral("Would you like to report this error via e-mail?")), 1);
    }

    void modifyCourseLinksExistingRace()
    {
        // The course is stored without a race, so the modify dialog opens with the race box
        // unchecked.
        const int course =
            db().Reference()
                .SaveNewCourse(QStringLiteral("Park"), QString(), QStringLiteral("3"),
                               GetDistanceTableID(QStringLiteral("Mile(s)")), QStringLiteral("05/01/2020"), QString())
                .toInt();
        const int race =
            db().Reference().SaveNewRace(QStringLiteral("Park Run"), QStringLiteral("example.org")).toInt();
        // Reloads the race cache, so the race stored directly is listed in cboRaceName.
        gblGetRaceInfo();
        TfrmNewEntity dialog(nullptr, FORM_MODE_MODIFY_COURSE, course);
        QVERIFY(!Ctl<QCheckBox>(dialog, "chkRace")->isChecked());
        Ctl<QCheckBox>(dialog, "chkRace")->setChecked(true);
        auto *ok = Ctl<QPushButton>(dialog, "btnOK");
        QVERIFY(!ok->isEnabled());   // a race course needs its race
        auto *races = Ctl<QComboBox>(dialog, "cboRaceName");
        // Picking a listed race satisfies the rule, and OK becomes enabled.
        races->setCurrentIndex(races->findText(QStringLiteral("Park Run")));
        QVERIFY(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(QueryCell(db(), QStringLiteral("select rc_race_id from race_course where rc_course_id = ?"), {course}).toInt(),
                 race);
        // Choosing an existing race links it, with no second race_info row.
        QCOMPARE(TableCount(db(), QStringLiteral("race_info")), 1);
    }

    void modifyUserStoresWeightAndBirthDate()
    {
        // The test expects this user to load with birth date 1980-01-01.
        const int pat = m_db->addUser(QStringLiteral("Pat"), QStringLiteral("70"));
        QComboBox users;
        gblLoadAllUsers(&users);   // the caller's user list fills the user cache
        TfrmNewEntity dialog(nullptr, FORM_MODE_MODIFY_USER, pat);
        QCOMPARE(Ctl<QLineEdit>(dialog, "edtName")->text(), QStringLiteral("Pat"));
        QCOMPARE(Ctl<QLineEdit>(dialog, "edtDefaultWeight")->text(), QStringLiteral("70"));
        // The modify dialog opens with the stored name, weight and birth date.
        QCOMPARE(Ctl<QDateEdit>(dialog, "dtpDate")->date(), QDate(1980, 1, 1));

        Ctl<QLineEdit>(dialog, "edtName")->setText(QStringLiteral("Patricia"));
        Ctl<QLineEdit>(dialog, "edtDefaultWeight")->setText(QStringLiteral("72"));
        Ctl<QDateEdit>(dialog, "dtpDate")->setDate(QDate(1981, 7, 8));
        QTest::mouseClick(Ctl<QPushButton>(dialog, "btnOK"), Qt::LeftButton);

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Columns come first, as in Query's other uses. The weight is compared as a number, and
        // the date as ISO text.
        const TStringArray row = db().Query(
            QStringLiteral("select ui_name, ui_default_weight, ui_dob from user_info where ui_id = ?"), {pat});
        QCOMPARE(row[0][0], QStringLiteral("Patricia"));
        QCOMPARE(row[1][0].toDouble(), 72.0);
        QCOMPARE(row[2][0], QStringLiteral("1981-07-08"));
        // The current user's working copy follows its stored record.
        QCOMPARE(frmMainState().CurrentUserName, QStringLiteral("Patricia"));
        QCOMPARE(frmMainState().CurrentUserWeight, QStringLiteral("72"));
        QCOMPARE(frmMainState().CurrentUserDOB, QDate(1981, 7, 8));
    }

    // Renaming a user to another user's name in another case asks the new-user
    // dialog's question: No keeps the dialog open and renames nobody, Yes
    // closes it and renames nobody; the user's own name in another case is
    // taken without a question.
    void modifyUserToAnotherUsersNameAsks()
    {
        // Two users. Sam is renamed, and Pat's name is the clash.
        const int sam = m_db->addUser(QStringLiteral("Sam"), QStringLiteral("60"));
        m_db->addUser(QStringLiteral("Pat"), QStringLiteral("70"));
        QComboBox users;
        gblLoadAllUsers(&users);
        const QString question = QStringLiteral("The name \"PAT\" is already defined.");
        auto nameOf = [&] { return QueryCell(db(), QStringLiteral("select ui_name from user_info where ui_id = ?"), {sam}); };
        // Two new dialogs in turn, one answered No and one answered Yes.
        for (const TUiService::Answer answer : {TUiService::No, TUiService::Yes}) {
            m_ui->messages.clear();
            // Each round clears the recorded messages and offers one answer, so the count and the
            // result apply to that round only.
            m_ui->answers = {answer};
            TfrmNewEntity dialog(nullptr, FORM_MODE_MODIFY_USER, sam);
            // Set after construction, before the name is typed and OK is pressed.
            dialog.OwnerMode = FORM_MODE_SETTINGS;
            Ctl<QLineEdit>(dialog, "edtName")->setText(QStringLiteral("PAT"));
            QTest::mouseClick(Ctl<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
            QCOMPARE(m_ui->count(question), 1);
            QCOMPARE(nameOf(), QStringLiteral("Sam"));
            // Yes accepts and No rejects. In both rounds Sam keeps the name "Sam".
            QCOMPARE(dialog.result(), int(answer == TUiService::Yes ? QDialog::Accepted : QDialog::Rejected));
        }
        m_ui->messages.clear();
        // With no answer offered, the case-only rename of the user's own name must not ask at all.
        TfrmNewEntity dialog(nullptr, FORM_MODE_MODIFY_USER, sam);
        Ctl<QLineEdit>(dialog, "edtName")->setText(QStringLiteral("SAM"));
        QTest::mouseClick(Ctl<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
        QVERIFY(m_ui->messages.empty());
        QCOMPARE(nameOf(), QStringLiteral("SAM"));
    }

    // ------------------------------------------------------------ web site and layout

    void webSiteButtonOpensOnlyWebAddresses_data()
    {
        // For each address: the URL expected to open, or an empty string when none should open,
        // and text the message must contain.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("opened");   // empty: nothing opened
        QTest::addColumn<QString>("message");
        QTest::newRow("plain host") << "example.org/race" << "http://example.org/race" << "";
        QTest::newRow("https") << "https://example.org" << "https://example.org" << "";
        // An empty address starts the default browser. The hook below reports that no browser
        // exists, so this message follows.
        QTest::newRow("empty, no browser") << "" << "" << "No default web browser is set up on this computer.";
        // Schemes other than http and https are refused, and the message names the two accepted
        // schemes.
        QTest::newRow("file scheme") << "file:///etc/passwd" << "" << "http or https";
        QTest::newRow("script") << "javascript:alert(1)" << "" << "http or https";
        // A marker, replaced below by the path of a picture in the courses folder.
        QTest::newRow("course picture") << "@courses" << "" << "http or https";
    }

    void webSiteButtonOpensOnlyWebAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, opened);
        QFETCH(QString, message);
        // The folder is created if needed. Opening the file for writing creates it empty, so the
        // address names a real file.
        if (address == QLatin1String("@courses")) {
            // A picture inside the courses folder is a map, never a race's web site.
            QDir().mkpath(m_db->path() + QStringLiteral("courses"));
            address = m_db->path() + QStringLiteral("courses/crs_1.png");
            QFile f(address);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        TfrmNewEntity dialog(nullptr, FORM_MODE_NEW_RACE, -1);
        // Reports NoBrowser without starting anything, for the empty-address row.
        dialog.StartBrowser = [] { return TBrowserStart::NoBrowser; };
        Ctl<QLineEdit>(dialog, "edtWebSite")->setText(address);
        QTest::mouseClick(Ctl<QPushButton>(dialog, "btnWebSite"), Qt::LeftButton);
        if (opened.isEmpty()) {
            // A refused or empty address opens no URL and shows exactly one message.
            QVERIFY(m_ui->openedUrls.empty());
            QCOMPARE(int(m_ui->messages.size()), 1);
            QVERIFY(m_ui->lastText().contains(message));
        } else {
            QCOMPARE(int(m_ui->openedUrls.size()), 1);
            // openedUrls holds what was handed over for opening, compared as a QUrl.
            QCOMPARE(m_ui->openedUrls[0], QUrl(opened));
            QVERIFY(m_ui->messages.empty());
        }
    }

    // With no address the button starts the desktop's default browser, and
    // says so plainly when it could not.
    void webSiteButtonWithoutAddressStartsTheBrowser()
    {
        // A new dialog for each result, so Started and Failed are checked apart.
        for (const TBrowserStart result : {TBrowserStart::Started, TBrowserStart::Failed}) {
            m_ui->messages.clear();
            // Counts the calls to the hook, which must be exactly one per click.
            int starts = 0;
            TfrmNewEntity dialog(nullptr, FORM_MODE_NEW_RACE, -1);
            dialog.StartBrowser = [&] {
                ++starts;
                return result;
            };
            QTest::mouseClick(Ctl<QPushButton>(dialog, "btnWebSite"), Qt::LeftButton);
            // With no address the button calls StartBrowser instead of opening any URL.
            QCOMPARE(starts, 1);
            QVERIFY(m_ui->openedUrls.empty());
            if (result == TBrowserStart::Started)
                QVERIFY(m_ui->messages.empty());
            else
                QCOMPARE(m_ui->count(QStringLiteral("The default web browser could not be started.")), 1);
        }
    }

    void f1OpensHelp()
    {
        // Registered as the main-window services for this test only, and cleared again when it
        // goes out of scope.
        TFakeMainWindow mainWindow;
        TfrmNewEntity dialog(nullptr, FORM_MODE_NEW_COURSE, -1);
        dialog.show();
        // The dialog must be the active window for F1 to arrive through the edit box.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // F1 pressed in a child edit box still reaches the help of the registered services.
        QTest::keyClick(Ctl<QLineEdit>(dialog, "edtName"), Qt::Key_F1);
        QCOMPARE(mainWindow.helpCalls, 1);
        // Closes the shown dialog before the services object is destroyed.
        dialog.reject();
    }

    void positionIsKeptBetweenOpenings()
    {
        {
            // The block ends this dialog before its settings are read.
            TfrmNewEntity dialog(nullptr, FORM_MODE_NEW_RACE, -1);
            dialog.move(123, 77);
            // Closed after the move. The position is then found in the NewEntity settings as Left
            // 123 and Top 77.
            dialog.reject();
        }
        auto settings = OpenSettingsKey(QStringLiteral("NewEntity"));
        QCOMPARE(settings->value(QStringLiteral("Left")).toInt(), 123);
        QCOMPARE(settings->value(QStringLiteral("Top")).toInt(), 77);
        // A dialog of another kind opens where the race dialog was left, so all modes share one
        // saved position.
        TfrmNewEntity next(nullptr, FORM_MODE_NEW_EVENT_TYPE, -1);
        QCOMPARE(next.pos(), QPoint(123, 77));
    }
};

// Creates the application and runs every private slot. The .moc include that follows provides the
// meta-object code for the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TestNewEntity)
#include "test_newentity.moc"
