// The event editor driven through its controls: set-up per mode, the checks
// that enable OK, the key filters and edited marks, the lap editor, storing
// new events and the result records, and the defaults kept on closing.

#include "NewEvent.h"
#include "NewEventGear.h"
#include "NewEventLaps.h"

#include "AppState.h"
#include "Conversions.h"
#include "DataModule.h"
#include "EventEditorDefaults.h"
#include "EventLimits.h"
#include "Lookups.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>

#include <memory>

namespace {

QString Cell(const TStringArray &grid, int column, int row = 0)
{
    if (column >= int(grid.size()) || row >= int(grid[column].size()))
        return QStringLiteral("<none>");
    return grid[column][row];
}

// Stands in for the main window's services and only counts how often help is asked for. The F1
// test installs it with SetMainWindowServices, and cleanup() uninstalls it before it goes out of
// scope.
class THelpCounter final : public TMainWindowServices {
public:
    void HelpContents() override { ++calls; }
    // Read by the F1 test: one key press must raise this to exactly 1.
    int calls = 0;
};

} // namespace

// Drives the event dialog only through its named child controls and checks the database rows, the
// settings and the result records that follow. Every slot gets a fresh database and UI recorder
// from init(), so no test sees another's events, gear totals or settings.
class TestNewEvent : public QObject {
    Q_OBJECT

private:
    // Rebuilt by init() for every test function, including every row of a data-driven test.
    std::unique_ptr<TTestDatabase> m_db;
    // Records each message the dialog shows and answers its questions from the queued answers. The
    // tests read it to count messages and to check the last text.
    std::unique_ptr<TRecordingUi> m_ui;
    // The id of "Trail Shoes", the one active item that starts with a total of 10. Its total then
    // shows how much an event adds.
    int m_shoesId = 0;

    TdbModule &db() { return m_db->db(); }

    // Finds a child control by object name with the given type. E, C, X, B and L are shortcuts of
    // this call for edits, combo boxes, check boxes, buttons and labels.
    template <typename T> static T *W(QWidget *dialog, const char *name) { return Control<T>(dialog, name); }

    static QLineEdit *E(QWidget *d, const char *name) { return W<QLineEdit>(d, name); }
    static QComboBox *C(QWidget *d, const char *name) { return W<QComboBox>(d, name); }
    static QCheckBox *X(QWidget *d, const char *name) { return W<QCheckBox>(d, name); }
    static QPushButton *B(QWidget *d, const char *name) { return W<QPushButton>(d, name); }
    static QLabel *L(QWidget *d, const char *name) { return W<QLabel>(d, name); }
    static QTreeWidget *Laps(QWidget *d) { return W<QTreeWidget>(d, "lsvLapData"); }

    // The user picks an entry of a list; false when the list lacks it.
    static bool Choose(QComboBox *combo, const QString &text)
    {
        // Exact matching keeps a pick such as "Run" from landing on a longer entry that only
        // contains it.
        const int index = combo->findText(text, Qt::MatchExactly);
        if (index < 0)
            return false;
        // Setting the index fires the combo's change signals, so the dialog reacts to the pick: a
        // course sets the distance, a class refills the types, and a type sets the lap type.
        combo->setCurrentIndex(index);
        return true;
    }

    // The user replaces an edit's text by typing.
    static void Type(QLineEdit *edit, const QString &text)
    {
        // Selecting everything first makes the typed keys replace the old text. Sending the keys
        // one by one runs each through the dialog's key filters, as the filter tests rely on.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // The user types the digits of a time from the start of a time edit.
    // Types a time over the whole entry of a time box.
    static void TypeTime(QLineEdit *edit, const QString &time)
    {
        // The time is typed as keys, not set, so the edit reads it only when it is committed. A
        // typed "1:30" stays as typed until focus leaves.
        edit->selectAll();
        QTest::keyClicks(edit, time);
    }

    static void TypeSpin(QSpinBox *spin, const QString &text)
    {
        // Typing into a spin box goes through its own digit filter, which is why "-5x" becomes 5
        // in the key-filter test.
        spin->selectAll();
        QTest::keyClicks(spin, text);
    }

    // A complete run: Long Run on General, 5 miles in 50 minutes.
    static void FillRun(QWidget *d, const QString &distance = QStringLiteral("5"),
                        const QString &time = QStringLiteral("00:50:00.00"))
    {
        // The order matters. The class decides which types the type list holds, and the course
        // sets the distance and unit. The distance is therefore typed after the course is chosen,
        // or a course with a length would overwrite it.
        Choose(C(d, "cboEventClass"), QStringLiteral("Run"));
        Choose(C(d, "cboEventType"), QStringLiteral("Long Run"));
        Choose(C(d, "cboCourse"), QStringLiteral("General"));
        Choose(C(d, "cboDistance"), QStringLiteral("Mile(s)"));
        // "General" is 0 long, so choosing it leaves the distance box as it was. Typing here gives
        // the run its distance.
        Type(E(d, "edtDistance"), distance);
        TypeTime(E(d, "mskEventTime"), time);
    }

    static void AddLap(QWidget *d, const QString &type, const QString &distance, const QString &unit,
                       const QString &time)
    {
        // An empty type leaves the lap type as it stands. For a single-sport event that is the
        // event's own type, which the dialog copies into the lap list when the type is chosen.
        if (!type.isEmpty())
            Choose(C(d, "cboLapType"), type);
        Type(E(d, "edtLapDistance"), distance);
        // An empty unit clears the choice, as a transition leg needs. An index of -1 is the only
        // way to reach that state, because the list holds no empty entry.
        if (unit.isEmpty())
            C(d, "cboLapDistance")->setCurrentIndex(-1);
        else
            Choose(C(d, "cboLapDistance"), unit);
        TypeTime(E(d, "mskLapTime"), time);
        // Add takes whatever the entry holds. When the entry is refused, no row appears and a
        // warning is shown.
        B(d, "btnAddLap")->click();
    }

    // A stored logged run and a stored planned race, as the tree hands them over.
    TEventInfoStructure StoredRun()
    {
        // The record is filled the way the tree hands a stored event to the dialog. It is then
        // written with SaveNewEvent, so a database row exists for the modify and log modes to
        // update.
        TEventInfoStructure r;
        r.node_type = r.evt_type = EVENT_LOGGED;
        r.evt_user_id = frmMainState().CurrentUser;
        r.evt_title = QStringLiteral("Morning run");
        r.evt_et_id = GetEventTypeID(QStringLiteral("Long Run"));
        r.event_class = EVENT_CLASS_RUN;
        r.evt_crs_id = GetCourseID(QStringLiteral("General"));
        r.evt_distance = QStringLiteral("5");
        r.evt_scale_id = GetDistanceTableID(QStringLiteral("Mile(s)"));
        r.evt_date = QDate(2024, 5, 1);
        r.evt_start_time = QTime(7, 30);
        r.evt_end_time = QStringLiteral("00:40:00.00");
        r.evt_notes = QStringLiteral("Felt good");
        // A weather id of -1 means the event has no condition. The modify test expects the Weather
        // box unchecked for it.
        r.evt_wx_id = -1;
        r.evt_calories = 210;
        r.vitals.ev_hr_resting = 50;
        // The text "-1" marks a vital that was not entered. The dialog leaves such a box unchecked
        // and empty; only resting HR and sleep here count as entered.
        r.vitals.ev_weight = QStringLiteral("-1");
        r.vitals.ev_sleep = QStringLiteral("7");
        r.vitals.ev_body_fat = QStringLiteral("-1");
        // The id comes from the store, so the record and its row agree. Tests then compare the
        // result record with this id.
        r.evt_id = db().SaveNewEvent(r);
        // The lap count is set after saving. The stored run has no laps and its record claims
        // none.
        r.lap_count = 0;
        return r;
    }

    TEventInfoStructure StoredPlanned()
    {
        TEventInfoStructure r;
        r.node_type = r.evt_type = EVENT_PLANNED;
        r.evt_user_id = frmMainState().CurrentUser;
        r.evt_title = QStringLiteral("Race day");
        r.evt_et_id = GetEventTypeID(QStringLiteral("Race"));
        r.event_class = EVENT_CLASS_RUN;
        r.evt_crs_id = GetCourseID(QStringLiteral("General"));
        r.evt_distance = QStringLiteral("13.1");
        r.evt_scale_id = GetDistanceTableID(QStringLiteral("Mile(s)"));
        r.evt_date = QDate(2030, 6, 1);
        r.evt_start_time = QTime(8, 0);
        // A zero end time together with a distance gives the planned race what a planned event
        // needs: a distance or a time. Logging it, however, needs a real time, which is why the
        // log mode opens with OK disabled.
        r.evt_end_time = QStringLiteral("00:00:00.00");
        r.evt_wx_id = -1;
        // Planned events go through their own store call, which writes the row as planned.
        r.evt_id = db().SavePlannedEvent(r);
        r.lap_count = 0;
        return r;
    }

private slots:
    void init()
    {
        // Each test gets an empty database and a fresh UI recorder. Settings, gear totals and
        // event rows therefore start the same in every test.
        m_db = std::make_unique<TTestDatabase>();
        m_ui = std::make_unique<TRecordingUi>();
        // The user is made with a weight of 70, which gives the calorie figures: 0.075 × 70 × 50 =
        // 262.5 for a 50-minute run.
        m_db->addUser(QStringLiteral("Pat"), QStringLiteral("70"));
        // Types are loaded, the transition type is looked up, and types are loaded again. The
        // global lists the dialog fills from are therefore read after that lookup.
        gblGetEventTypes();
        GetTransitionEventTypeID();
        gblGetEventTypes();
        gblGetCourseInfo();
        const int shoes = QueryCell(db(), QStringLiteral("select gt_id from gear_type where gt_name = 'Shoes'")).toInt();
        const int miles = GetDistanceTableID(QStringLiteral("Mile(s)"));
        // Trail Shoes starts at 10 miles, so an event of 5 miles shows as a total of 15. Road
        // Shoes starts at 0.
        db().Reference().SaveNewGear(QStringLiteral("Trail Shoes"), shoes, QStringLiteral("01/01/2020"),
                                     QStringLiteral("10"), miles, true);
        db().Reference().SaveNewGear(QStringLiteral("Road Shoes"), shoes, QStringLiteral("01/01/2020"),
                                     QStringLiteral("0"), miles, true);
        // Old Shoes is made inactive. The gear list skips it, which is why the list holds two
        // items and Road Shoes sorts first.
        db().Reference().SaveNewGear(QStringLiteral("Old Shoes"), shoes, QStringLiteral("01/01/2010"),
                                     QStringLiteral("0"), miles, false);
        m_shoesId = QueryCell(db(), QStringLiteral("select gear_id from gear where gear_name = 'Trail Shoes'")).toInt();
        // The globals are reloaded after the three saves so the dialog's gear list sees them.
        gblGetGearInfo();
    }

    void cleanup()
    {
        // A test may have installed a local help counter. Clearing the services first keeps a
        // destroyed object from staying registered.
        SetMainWindowServices(nullptr);
        // The recorder goes before the database, the reverse of the order init() built them in.
        m_ui.reset();
        m_db.reset();
    }

    // ------------------------------------------------------------ set-up

    void setUpOfEachMode_data()
    {
        // Each row gives a mode and what the freshly opened dialog must show: caption, OK state,
        // whether Save/New and the More/Less buttons show, the first entries, and which labels are
        // bold.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("okEnabled");
        QTest::addColumn<bool>("saveNewShown");
        QTest::addColumn<bool>("viewButtonsShown");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("distance");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("boldLabels");

        // A new event opens empty: OK disabled, and the labels of the four required entries in
        // bold.
        QTest::newRow("new") << int(FORM_MODE_NEW_EVENT) << "Add New Event" << false << true << true << ""
                             << "" << "0" << "00:00:00.00" << "lblType lblCourse lblEventTime lblDistance";
        // Modify opens on the stored run with every required entry filled. OK is enabled and no
        // label is bold.
        QTest::newRow("modify") << int(FORM_MODE_MODIFY_EVENT) << "Modify Event" << true << false << true
                                << "Morning run" << "Long Run" << "5" << "00:40:00.00" << "";
        // A new planned event hides the More/Less buttons, since a planned event has no gear,
        // weather or vitals to expand to.
        QTest::newRow("new planned") << int(FORM_MODE_NEW_PLANNED_EVENT) << "Add Planned Event" << false << true
                                     << false << "" << "" << "0" << "00:00:00.00"
                                     << "lblType lblCourse lblEventTime lblDistance";
        QTest::newRow("modify planned") << int(FORM_MODE_MODIFY_PLANNED_EVENT) << "Modify Planned Event" << true
                                        << false << false << "Race day" << "Race" << "13.1" << "00:00:00.00" << "";
        // Logging a planned race keeps its title, type and distance, but its zero time is not
        // enough for a logged event. Only the time label is bold and OK is disabled.
        QTest::newRow("log planned") << int(FORM_MODE_LOG_PLANNED_EVENT) << "Log Planned Event" << false << false
                                     << true << "Race day" << "Race" << "13.1" << "00:00:00.00" << "lblEventTime";
    }

    void setUpOfEachMode()
    {
        QFETCH(int, mode);
        // These three modes open on a stored event and receive its record. The new modes get null
        // and start empty.
        const bool stored = mode == FORM_MODE_MODIFY_EVENT || mode == FORM_MODE_MODIFY_PLANNED_EVENT
            || mode == FORM_MODE_LOG_PLANNED_EVENT;
        // A stored row is written for every mode. The new modes just don't pass it, and their
        // editor id must stay 0.
        const TEventInfoStructure record = mode == FORM_MODE_MODIFY_EVENT ? StoredRun() : StoredPlanned();
        TfrmNewEvent d(nullptr, stored ? &record : nullptr, mode);

        QTEST(d.windowTitle(), "caption");
        QTEST(B(&d, "btnSave")->isEnabled(), "okEnabled");
        // Save/New exists only while creating. A modified or logged event has no "next event" to
        // clear the form for.
        QTEST(!B(&d, "btnApply")->isHidden(), "saveNewShown");
        QFETCH(bool, viewButtonsShown);
        // Either button counts as shown: which of the two is visible depends on the remembered
        // view.
        QCOMPARE(!B(&d, "btnMore")->isHidden() || !B(&d, "btnLess")->isHidden(), viewButtonsShown);
        // Collapsed (no settings yet) or planned: gear, weather and pages are hidden.
        QVERIFY(W<QTabWidget>(&d, "pgcEventData")->isHidden());
        QVERIFY(W<QListWidget>(&d, "cklGear")->isHidden());
        // The pages are hidden in every mode here, since no settings exist yet. They are disabled
        // only for the planned modes, whose pages hold nothing a planned event stores.
        QCOMPARE(W<QTabWidget>(&d, "pgcEventData")->isEnabled(),
                 mode != FORM_MODE_NEW_PLANNED_EVENT && mode != FORM_MODE_MODIFY_PLANNED_EVENT);
        QTEST(E(&d, "edtTitle")->text(), "title");
        QTEST(C(&d, "cboEventType")->currentText(), "type");
        QTEST(E(&d, "edtDistance")->text(), "distance");
        QTEST(E(&d, "mskEventTime")->displayText(), "time");
        QCOMPARE(C(&d, "cboEventClass")->currentText(), QStringLiteral("Run"));
        QCOMPARE(C(&d, "cboDistance")->currentText(), QStringLiteral("Mile(s)"));
        // The editor takes its id from the record, and 0 when there is none.
        QCOMPARE(d.Editor.EventID, stored ? record.evt_id : 0);
        if (stored)
            QCOMPARE(C(&d, "cboCourse")->currentText(), QStringLiteral("General"));

        QFETCH(QString, boldLabels);
        for (const char *name : {"lblType", "lblCourse", "lblEventTime", "lblDistance", "lblClass"})
            QVERIFY2(L(&d, name)->font().bold() == boldLabels.split(QLatin1Char(' ')).contains(QLatin1String(name)), name);
        // Setting up the dialog is not a change, so DataChanged stays false until the user edits
        // something.
        QVERIFY(!d.DataChanged);
        QCOMPARE(d.Editor.SavedEventCount(), 0);
        QVERIFY(m_ui->messages.empty());
    }

    void setUpListsAndRememberedEntries()
    {
        // Gear: active, undeleted items only, sorted; classes in code order;
        // the zone, wind and precipitation lists.
        {
            TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
            auto *gear = W<QListWidget>(&d, "cklGear");
            // Old Shoes is left out because it is inactive. The two active items come in name
            // order, Road before Trail.
            QCOMPARE(gear->count(), 2);
            QCOMPARE(gear->item(0)->text(), QStringLiteral("Road Shoes"));
            QCOMPARE(gear->item(1)->text(), QStringLiteral("Trail Shoes"));
            QCOMPARE(C(&d, "cboEventClass")->itemText(3), QStringLiteral("Multisport"));
            // With Run as the default class, the type list holds only run types.
            QCOMPARE(C(&d, "cboEventType")->count(), 6);   // the run types
            QCOMPARE(C(&d, "cboHRZone")->itemText(4), QStringLiteral("VO2 Max (91 - 100%)"));
            QCOMPARE(C(&d, "cboWinds")->itemText(6), QStringLiteral("Strong Gale (50+ mph)"));
            // With no remembered condition, the conditions list starts without a choice, not on
            // its first entry.
            QCOMPARE(C(&d, "cboConditions")->currentIndex(), -1);
            // The weight box is pre-filled from the user's own weight of 70, and stays unchecked.
            QCOMPARE(E(&d, "edtWeight")->text(), QStringLiteral("70"));
            QCOMPARE(X(&d, "chkWeight")->text(), QStringLiteral("Weight (lbs)"));
            QVERIFY(C(&d, "cboLapType")->isHidden());
            QVERIFY(!L(&d, "lblClass")->font().bold());
            B(&d, "btnCancel")->click();
        }
        // Multisport used last: expanded, Laps active with a bold caption,
        // the lap-type list shown and the Type column 50 wide.
        OpenSettingsKey(QStringLiteral("NewEvent"))->setValue(QStringLiteral("LastEventClass"), 3);
        {
            TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
            auto *pages = W<QTabWidget>(&d, "pgcEventData");
            QVERIFY(!pages->isHidden());
            QCOMPARE(d.LessMoreValue, int(MORE_VIEW));
            QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("tabLaps"));
            QVERIFY(d.Laps().LapsCaptionBold());
            QVERIFY(!C(&d, "cboLapType")->isHidden());
            QVERIFY(C(&d, "cboLapType")->findText(QStringLiteral("Transition")) >= 0);
            QCOMPARE(C(&d, "cboEventType")->findText(QStringLiteral("Transition")), -1);
            // Section 3 is the Type column. It is given a width only when lap types matter, which
            // is the multisport case.
            QCOMPARE(Laps(&d)->header()->sectionSize(3), 50);
            B(&d, "btnCancel")->click();
        }
        // A class that is no class: nothing selected, every type but
        // Transition, the class label bold, OK disabled.
        OpenSettingsKey(QStringLiteral("NewEvent"))->setValue(QStringLiteral("LastEventClass"), -1);
        // The tab order is read when the dialog is built. The check below shows that with this
        // order the pages read Notes, Vitals, Laps, with the first one active.
        frmMainState().DefaultTabOrder = QStringLiteral("312");
        {
            TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
            QCOMPARE(C(&d, "cboEventClass")->currentIndex(), -1);
            // No class means no filter: every type is offered except Transition, which belongs
            // only to the lap-type list.
            QCOMPARE(C(&d, "cboEventType")->count(), 15);
            QVERIFY(L(&d, "lblClass")->font().bold());
            QVERIFY(!B(&d, "btnSave")->isEnabled());
            auto *pages = W<QTabWidget>(&d, "pgcEventData");
            QCOMPARE(pages->tabText(0), QStringLiteral("N&otes"));
            QCOMPARE(pages->tabText(1), QStringLiteral("&Vitals"));
            QCOMPARE(pages->tabText(2), QStringLiteral("&Laps"));
            QCOMPARE(pages->currentIndex(), 0);
            B(&d, "btnCancel")->click();
        }
        // The view switch and the lap columns' widths are remembered.
        OpenSettingsKey(QStringLiteral("NewEvent"))->setValue(QStringLiteral("LapTime"), 70);
        {
            TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
            QCOMPARE(Laps(&d)->header()->sectionSize(1), 70);
            // The column is resized and the view expanded before Cancel. Both must be written back
            // even though nothing is saved.
            Laps(&d)->header()->resizeSection(1, 72);
            B(&d, "btnMore")->click();
            QVERIFY(!W<QTabWidget>(&d, "pgcEventData")->isHidden());
            QVERIFY(B(&d, "btnMore")->isHidden());
            B(&d, "btnCancel")->click();
        }
        // Cancel still writes the layout: the expanded view and the new width of 72 are what the
        // next dialog starts from.
        QCOMPARE(OpenSettingsKey(QStringLiteral("NewEvent"))->value(QStringLiteral("LessMoreValue")).toInt(), int(MORE_VIEW));
        QCOMPARE(OpenSettingsKey(QStringLiteral("NewEvent"))->value(QStringLiteral("LapTime")).toInt(), 72);
    }

    // A stored measurement that is not a number is reported; the weather
    // before it shows, its box is checked with the value the form held, and
    // the rest keeps the cleared form.
    void modifyReportsAnUnreadableMeasurement()
    {
        // A remembered wind band of 4 must survive: the stored winds value can't be read, so the
        // list keeps what the settings gave it.
        OpenSettingsKey(QStringLiteral("WxConditions"))->setValue(QStringLiteral("Winds"), 4);
        TEventInfoStructure record = StoredRun();
        // The three measurements are read in this order. Temperature is read and shown, winds
        // fails as "gale", and humidity after it is never reached.
        record.weather = {{0, QStringLiteral("12"), GetSystemLookupTableID(QStringLiteral("SCALE_TEMP_CEL"))},
                          {0, QStringLiteral("gale"), GetSystemLookupTableID(QStringLiteral("SCALE_WINDS"))},
                          {0, QStringLiteral("60"), GetSystemLookupTableID(QStringLiteral("SCALE_HUMIDITY"))}};
        TRecordingReports reports;
        TfrmNewEvent d(nullptr, &record, FORM_MODE_MODIFY_EVENT);

        // Exactly one report, made while the form was being built. The dialog still opens.
        QCOMPARE(reports.reports.size(), size_t(1));
        QCOMPARE(reports.reports[0].ProcedureName, QStringLiteral("FormCreate"));
        QCOMPARE(reports.reports[0].ErrorMessage, QStringLiteral("\"gale\" is not a valid number."));
        QVERIFY(X(&d, "chkWeather")->isChecked());
        QVERIFY(X(&d, "chkTemperature")->isChecked());
        QCOMPARE(W<QSpinBox>(&d, "updTemp")->value(), 12);
        QVERIFY(X(&d, "chkWinds")->isChecked());
        QCOMPARE(W<QComboBox>(&d, "cboWinds")->currentIndex(), 4);
        QVERIFY(!X(&d, "chkHumidity")->isChecked());
        QVERIFY(!X(&d, "chkHRRest")->isChecked());
        // The failure stops the loading before the vitals. The stored resting HR of 50 is not
        // shown and the vitals don't count as used.
        QVERIFY(!d.VitalsUsed);
    }

    void modifyShowsTheStoredEventNotTheDefaults()
    {
        // The settings ask for weather, a temperature of 20 and a weight of 80. The stored event
        // has none of these, so none of them may appear.
        auto wx = OpenSettingsKey(QStringLiteral("WxConditions"));
        wx->setValue(QStringLiteral("UseWeatherConditions"), true);
        wx->setValue(QStringLiteral("UseTemperature"), true);
        wx->setValue(QStringLiteral("Temperature"), 20);
        auto vs = OpenSettingsKey(QStringLiteral("VitalStats/User%1").arg(frmMainState().CurrentUser));
        vs->setValue(QStringLiteral("UseWeight"), true);
        vs->setValue(QStringLiteral("Weight"), QStringLiteral("80"));
        // Releasing both keys before the dialog opens makes the written values visible to it.
        wx.reset();
        vs.reset();

        TEventInfoStructure record = StoredRun();
        record.gear.push_back(TGearInfoStructure{});
        record.gear.back().gear_name = QStringLiteral("Trail Shoes");
        // The gear name is given in capitals. The checks below only need the Trail Shoes item to
        // end up checked.
        record.gear.back().gear_id = GetGearID(QStringLiteral("TRAIL SHOES"));
        TfrmNewEvent d(nullptr, &record, FORM_MODE_MODIFY_EVENT);

        QVERIFY(!X(&d, "chkWeather")->isChecked());
        QVERIFY(!X(&d, "chkTemperature")->isChecked());
        // The stored weight is "-1", so the box stays unchecked and empty, ignoring the remembered
        // 80.
        QVERIFY(!X(&d, "chkWeight")->isChecked());
        QCOMPARE(E(&d, "edtWeight")->text(), QString());
        QVERIFY(X(&d, "chkHRRest")->isChecked());
        QCOMPARE(W<QSpinBox>(&d, "updHRRest")->value(), 50);
        QVERIFY(X(&d, "chkSleep")->isChecked());
        QCOMPARE(E(&d, "edtSleep")->text(), QStringLiteral("7"));
        // Resting HR and sleep were stored, so the vitals are in use and would be stored again on
        // OK.
        QVERIFY(d.VitalsUsed);
        QCOMPARE(W<QPlainTextEdit>(&d, "memNotes")->toPlainText(), QStringLiteral("Felt good"));
        // Item 1 is Trail Shoes, since the active items sort as Road, Trail.
        QCOMPARE(W<QListWidget>(&d, "cklGear")->item(1)->checkState(), Qt::Checked);
        QCOMPARE(d.Editor.Calories, 210.0f);
        QCOMPARE(W<QTimeEdit>(&d, "dtpStartTime")->time(), QTime(7, 30));

        // The marks left by the set-up: only the stored title keeps its mark;
        // the vitals the event has count as entered.
        QCOMPARE(d.Marks().Tag(E(&d, "edtTitle")), int(TAG_MODIFIED));
        // Loading a stored event marks none of these controls, so OK on an untouched event can
        // tell that nothing changed.
        for (const char *name : {"dtpDate", "dtpStartTime", "cboEventType", "edtDistance", "cboDistance",
                                 "mskEventTime", "cklGear", "edtTemp", "cboWinds", "edtHRRest", "edtWeight",
                                 "edtSleep", "lsvLapData", "cboCourse"})
            QVERIFY2(d.Marks().Tag(d.findChild<QWidget *>(QString::fromLatin1(name))) == TAG_UNMODIFIED, name);
        QVERIFY(!d.Marks().Modified(W<QPlainTextEdit>(&d, "memNotes")));
        // The tag and the flag are separate. The entered resting HR counts as modified for saving,
        // yet its tag stays unmodified.
        QVERIFY(d.Marks().Modified(E(&d, "edtHRRest")));
        QVERIFY(!d.Marks().Modified(E(&d, "edtTemp")));
        QVERIFY(!d.DataChanged);

        // A course change in this mode never touches the distance.
        Choose(C(&d, "cboCourse"), QStringLiteral("Treadmill"));
        // Modify mode keeps the stored distance even when the new course has a length. Only the
        // course itself is marked.
        QCOMPARE(E(&d, "edtDistance")->text(), QStringLiteral("5"));
        QCOMPARE(d.Marks().Tag(C(&d, "cboCourse")), int(TAG_MODIFIED));
    }

    // The tree's copy of an event captioned by the template (every event
    // just imported) holds no title; the editor shows the one stored, and
    // OK without a change keeps it.
    void storedEventShowsItsStoredTitle_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("modify") << int(FORM_MODE_MODIFY_EVENT);
        QTest::newRow("modify planned") << int(FORM_MODE_MODIFY_PLANNED_EVENT);
        QTest::newRow("log planned") << int(FORM_MODE_LOG_PLANNED_EVENT);
    }

    void storedEventShowsItsStoredTitle()
    {
        QFETCH(int, mode);
        TEventInfoStructure record = mode == FORM_MODE_MODIFY_EVENT ? StoredRun() : StoredPlanned();
        // The title is taken before the record's copy is cleared. The dialog must then find it in
        // the database, not in the record.
        const QString title = record.evt_title;
        QVERIFY(!title.isEmpty());
        record.evt_title.clear();
        TfrmNewEvent d(nullptr, &record, mode);
        QCOMPARE(E(&d, "edtTitle")->text(), title);
        // Log mode opens with OK disabled because of the zero time, so only the other modes can
        // save here.
        if (mode != FORM_MODE_LOG_PLANNED_EVENT) {
            B(&d, "btnSave")->click();
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QCOMPARE(d.SavedEvents[0].evt_title, title);
        }
        // In every mode, including the unsaved log case, the stored title is left as it was.
        QCOMPARE(EventCell("evt_title", record.evt_id), title);
    }

    void newModeHasNoMarksAfterSetUp()
    {
        TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
        // Every child widget, not only the editable ones, must be untagged right after a new
        // dialog is set up.
        for (QWidget *w : d.findChildren<QWidget *>())
            QVERIFY2(d.Marks().Tag(w) == TAG_UNMODIFIED, qPrintable(w->objectName()));
        QVERIFY(!d.Marks().Modified(E(&d, "edtTitle")));
        QVERIFY(!d.Marks().Modified(E(&d, "edtDistance")));
    }

    void courseOffersItsLengthAndUnit()
    {
        const int km = GetDistanceTableID(QStringLiteral("Kilometer(s)"));
        // River 5K is 5 kilometres long. Choosing it must fill both the distance and the unit.
        db().Reference().SaveNewCourse(QStringLiteral("River 5K"), QString(), QStringLiteral("5"), km,
                                       QStringLiteral("01/01/2020"), QString());
        gblGetCourseInfo();
        TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
        QVERIFY(Choose(C(&d, "cboCourse"), QStringLiteral("River 5K")));
        QCOMPARE(E(&d, "edtDistance")->text(), QStringLiteral("5"));
        QCOMPARE(C(&d, "cboDistance")->currentText(), QStringLiteral("Kilometer(s)"));
        // A course 0 long keeps the typed distance but still gives its unit.
        Type(E(&d, "edtDistance"), QStringLiteral("3"));
        QVERIFY(Choose(C(&d, "cboCourse"), QStringLiteral("General")));
        QCOMPARE(E(&d, "edtDistance")->text(), QStringLiteral("3"));
        QCOMPARE(C(&d, "cboDistance")->currentText(), QStringLiteral("Mile(s)"));
    }

    void newGearKeepsTheCheckMarks()
    {
        TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
        auto *gear = W<QListWidget>(&d, "cklGear");
        // Item 1 is Trail Shoes before the list is reloaded. The check must follow the item by
        // name, not stay on row 1.
        gear->item(1)->setCheckState(Qt::Checked);   // Trail Shoes
        const int shoes = QueryCell(db(), QStringLiteral("select gt_id from gear_type where gt_name = 'Shoes'")).toInt();
        int ranMode = -1;
        // The runner stands in for the dialog that would create the gear. It records the mode it
        // was asked for and stores Race Flats directly, as that dialog would.
        d.NewEntityRunner = [&](int mode) {
            ranMode = mode;
            db().Reference().SaveNewGear(QStringLiteral("Race Flats"), shoes, QStringLiteral("01/01/2024"),
                                         QStringLiteral("0"), GetDistanceTableID(QStringLiteral("Mile(s)")), true);
        };
        B(&d, "btnNewGear")->click();
        QCOMPARE(ranMode, int(FORM_MODE_NEW_GEAR));
        QCOMPARE(gear->count(), 3);
        // The reloaded list stays sorted, so Race Flats comes first. Trail Shoes moves from row 1
        // to row 2 and keeps its check.
        QCOMPARE(gear->item(0)->text(), QStringLiteral("Race Flats"));
        QCOMPARE(gear->item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(gear->item(2)->text(), QStringLiteral("Trail Shoes"));
        QCOMPARE(gear->item(2)->checkState(), Qt::Checked);

        // A new event type is offered, and the type has to be chosen again.
        Choose(C(&d, "cboEventType"), QStringLiteral("Tempo"));
        d.NewEntityRunner = [&](int mode) {
            ranMode = mode;
            db().Reference().SaveNewEventType(QStringLiteral("Hill Repeats"), QString(), EVENT_CLASS_RUN);
        };
        B(&d, "btnNewType")->click();
        QCOMPARE(ranMode, int(FORM_MODE_NEW_EVENT_TYPE));
        // After the type list is reloaded, nothing is selected, even though Tempo was chosen
        // before. The bold label shows that a type is needed again.
        QCOMPARE(C(&d, "cboEventType")->currentIndex(), -1);
        QVERIFY(C(&d, "cboEventType")->findText(QStringLiteral("Hill Repeats")) >= 0);
        QVERIFY(L(&d, "lblType")->font().bold());
    }

    // ------------------------------------------------------------ validation

    void missingEntries_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("eventClass");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("course");
        QTest::addColumn<QString>("unit");
        // A time is typed as key presses, so "00:00:00.01" is read as one hundredth of a second,
        // not as zero.
        QTest::addColumn<QString>("time");       // digits typed into the time
        QTest::addColumn<QString>("distance");   // typed; "<empty>" cleared
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("bold");

        const int logged = FORM_MODE_NEW_EVENT;
        const int planned = FORM_MODE_NEW_PLANNED_EVENT;
        // Each row fills the entries in the given order. "ok" is whether OK and Save/New are
        // enabled, and "bold" is the space-separated list of labels that must be bold.
        QTest::newRow("complete run") << logged << "Run" << "Long Run" << "General" << "Mile(s)" << "00:50:00.00" << "5" << true << "";
        QTest::newRow("no type") << logged << "Run" << "" << "General" << "Mile(s)" << "00:50:00.00" << "5" << false << "lblType";
        QTest::newRow("no course") << logged << "Run" << "Long Run" << "" << "Mile(s)" << "00:50:00.00" << "5" << false << "lblCourse";
        // A missing unit blocks OK but has no label of its own among the five checked, so none
        // turns bold.
        QTest::newRow("no unit") << logged << "Run" << "Long Run" << "General" << "" << "00:50:00.00" << "5" << false << "";
        QTest::newRow("zero time") << logged << "Run" << "Long Run" << "General" << "Mile(s)" << "00:00:00.00" << "5" << false << "lblEventTime";
        // Any non-zero time counts, down to one hundredth.
        QTest::newRow("hundredth is a time") << logged << "Run" << "Long Run" << "General" << "Mile(s)" << "00:00:00.01" << "5" << true << "";
        QTest::newRow("zero distance") << logged << "Run" << "Long Run" << "General" << "Mile(s)" << "00:50:00.00" << "0" << false << "lblDistance";
        QTest::newRow("empty distance") << logged << "Run" << "Long Run" << "General" << "Mile(s)" << "00:50:00.00" << "<empty>" << false << "lblDistance";
        // A distance with two points is not a number and is refused, just as 0 is.
        QTest::newRow("distance not a number") << logged << "Run" << "Long Run" << "General" << "Mile(s)" << "00:50:00.00" << "1.2.3" << false << "lblDistance";
        // A type alone is enough for the Other class: no course, unit, time or distance.
        QTest::newRow("other needs a type only") << logged << "Other" << "Hiking" << "" << "" << "00:00:00.00" << "0" << true << "";
        QTest::newRow("other distance not a number") << logged << "Other" << "Hiking" << "" << "" << "00:00:00.00" << "1..2" << false << "lblDistance";
        // A multisport event needs at least one leg. Without laps OK stays off, and the Laps
        // caption turns bold instead of a label.
        QTest::newRow("multisport without laps") << logged << "Multisport" << "Triathlon" << "General" << "Mile(s)" << "01:00:00.00" << "10" << false << "";
        // A planned event needs a distance or a time, not both. Only when both are missing are the
        // two labels bold.
        QTest::newRow("planned: distance only") << planned << "Run" << "Race" << "General" << "Mile(s)" << "00:00:00.00" << "13.1" << true << "";
        QTest::newRow("planned: time only") << planned << "Run" << "Race" << "General" << "Mile(s)" << "01:30:00.00" << "0" << true << "";
        QTest::newRow("planned: neither") << planned << "Run" << "Race" << "General" << "Mile(s)" << "00:00:00.00" << "0" << false << "lblEventTime lblDistance";
        QTest::newRow("planned: distance not a number") << planned << "Run" << "Race" << "General" << "Mile(s)" << "01:30:00.00" << "1.2.3" << false << "lblDistance";
    }

    void missingEntries()
    {
        QFETCH(int, mode);
        QFETCH(QString, eventClass);
        QFETCH(QString, type);
        QFETCH(QString, course);
        QFETCH(QString, unit);
        QFETCH(QString, time);
        QFETCH(QString, distance);
        QFETCH(QString, bold);
        TfrmNewEvent d(nullptr, nullptr, mode);
        // The class is chosen first because it decides which types the type list offers.
        QVERIFY(Choose(C(&d, "cboEventClass"), eventClass));
        if (!type.isEmpty())
            QVERIFY(Choose(C(&d, "cboEventType"), type));
        if (!course.isEmpty())
            QVERIFY(Choose(C(&d, "cboCourse"), course));
        if (unit.isEmpty())
            C(&d, "cboDistance")->setCurrentIndex(-1);
        else
            QVERIFY(Choose(C(&d, "cboDistance"), unit));
        TypeTime(E(&d, "mskEventTime"), time);
        // clear() skips the key filter. The filter would turn an emptied distance into "0" when
        // the key is released, and this row needs the box really empty.
        if (distance == QLatin1String("<empty>"))
            E(&d, "edtDistance")->clear();   // cut through the edit's menu
        else
            Type(E(&d, "edtDistance"), distance);

        QTEST(B(&d, "btnSave")->isEnabled(), "ok");
        // Save/New follows the same rule as OK.
        QTEST(B(&d, "btnApply")->isEnabled(), "ok");
        for (const char *name : {"lblType", "lblCourse", "lblEventTime", "lblDistance", "lblClass"})
            QVERIFY2(L(&d, name)->font().bold() == bold.split(QLatin1Char(' ')).contains(QLatin1String(name)), name);
        if (eventClass == QLatin1String("Multisport"))
            QVERIFY(d.Laps().LapsCaptionBold());
        // Nothing the user types is an error.
        QVERIFY(m_ui->messages.empty());
    }

    void keyFiltersAndTimeEdits()
    {
        TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
        QLineEdit *distance = E(&d, "edtDistance");
        // Letters and the minus are dropped and the comma becomes a point: "1a2,5-x" leaves
        // "12.5".
        Type(distance, QStringLiteral("1a2,5-x"));
        QCOMPARE(distance->text(), QStringLiteral("12.5"));
        // A pasted text goes through the same filter.
        distance->selectAll();
        // Pasting goes through the same filter. Of "7O.2e3; drop table event" only 7, the point, 2
        // and 3 are kept, giving "7.23".
        distance->insert(QStringLiteral("7O.2e3; drop table event"));
        QCOMPARE(distance->text(), QStringLiteral("7.23"));
        QLineEdit *weight = E(&d, "edtWeight");
        // The weight box is disabled while its check box is unchecked, so it is enabled by hand to
        // test its filter.
        weight->setEnabled(true);
        weight->selectAll();
        weight->insert(QStringLiteral("-71,5kg"));
        QCOMPARE(weight->text(), QStringLiteral("71.5"));
        QLineEdit *lapDistance = E(&d, "edtLapDistance");
        Type(lapDistance, QStringLiteral("0.4 mi"));
        QCOMPARE(lapDistance->text(), QStringLiteral("0.4"));
        // The up-downs take digits alone from the keys: a temperature below
        // zero comes from the arrows.
        X(&d, "chkWeather")->click();
        X(&d, "chkTemperature")->click();
        auto *temperature = W<QSpinBox>(&d, "updTemp");
        // The spin box takes digits only, so the minus and the letter are lost and 5 remains.
        TypeSpin(temperature, QStringLiteral("-5x"));
        QCOMPARE(temperature->value(), 5);
        // Stepping down 10 from 5 reaches -5. The arrows are the only way to a negative
        // temperature.
        temperature->stepBy(-10);
        QCOMPARE(temperature->value(), -5);

        // Memos keep at most 2000 characters, pasted or typed.
        auto *notes = W<QPlainTextEdit>(&d, "memNotes");
        // 2500 characters inserted at once are cut to 2000, so pasting is capped as well as
        // typing.
        notes->insertPlainText(QString(2500, QLatin1Char('x')));
        QCOMPARE(notes->toPlainText().size(), 2000);

        // Deleting the whole distance gives "0" when the key is released.
        for (QLineEdit *edit : {distance, lapDistance}) {
            edit->selectAll();
            // The backspace release turns an empty distance into "0" for both the event and the
            // lap distance.
            QTest::keyClick(edit, Qt::Key_Backspace);
            QVERIFY2(edit->text() == QStringLiteral("0"), qPrintable(edit->objectName()));
        }

        // Leaving a time edit shows in full what it read.
        for (const char *name : {"mskEventTime", "mskLapTime", "mskHRTime"}) {
            QLineEdit *time = E(&d, name);
            // The lap and HR time edits start disabled, so they are enabled here to be typed into.
            time->setEnabled(true);
            TypeTime(time, QStringLiteral("1:30"));
            QCOMPARE(time->text(), QStringLiteral("1:30"));
            // The focus-out event is sent directly, so no window has to be shown. It makes the
            // edit commit "1:30" as 1 minute 30 seconds.
            QFocusEvent out(QEvent::FocusOut);
            QApplication::sendEvent(time, &out);
            QVERIFY2(time->text() == QStringLiteral("00:01:30.00"), name);
        }
    }

    void editedMarksFollowTheUser()
    {
        TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
        QLineEdit *hrRest = E(&d, "edtHRRest");
        QCheckBox *rest = X(&d, "chkHRRest");

        // Checking and unchecking leaves the flag as it was.
        rest->click();
        QVERIFY(d.Marks().Modified(hrRest));
        QVERIFY(hrRest->isEnabled());
        rest->click();
        QVERIFY(!d.Marks().Modified(hrRest));
        QVERIFY(!hrRest->isEnabled());

        // An arrow click marks the up-down and its edit; typing marks the edit.
        rest->click();
        rest->click();
        auto *upDown = W<TUpDownSpinBox>(&d, "updHRMax");
        X(&d, "chkHRMax")->click();
        X(&d, "chkHRMax")->click();
        QVERIFY(!d.Marks().Modified(E(&d, "edtHRMax")));
        // A value set from code leaves the modified flag clear, though the edit's tag is set.
        upDown->setValue(150);   // from code: no flag
        QVERIFY(!d.Marks().Modified(E(&d, "edtHRMax")));
        QCOMPARE(d.Marks().Tag(E(&d, "edtHRMax")), int(TAG_MODIFIED));
        // One arrow step counts as a user change: the edit is flagged and the up-down tagged, and
        // 150 becomes 151.
        upDown->stepUp();
        QVERIFY(d.Marks().Modified(E(&d, "edtHRMax")));
        QCOMPARE(d.Marks().Tag(upDown), int(TAG_MODIFIED));
        QCOMPARE(upDown->value(), 151);

        Type(E(&d, "edtTitle"), QStringLiteral("Hills"));
        QVERIFY(d.Marks().Modified(E(&d, "edtTitle")));
        QCOMPARE(d.Marks().Tag(E(&d, "edtTitle")), int(TAG_MODIFIED));
        // Typing the title also sets DataChanged, which the dialog reports as edited.
        QVERIFY(d.DataChanged);

        // Checking Weather enables the temperature even while Temperature is unchecked.
        QVERIFY(!E(&d, "edtTemp")->isEnabled());
        X(&d, "chkWeather")->click();
        // The Weather check enables the temperature edit and the winds list directly, without
        // ticking Temperature.
        QVERIFY(E(&d, "edtTemp")->isEnabled());
        QVERIFY(!X(&d, "chkTemperature")->isChecked());
        QVERIFY(C(&d, "cboWinds")->isEnabled());

        // Winds: the check box toggles the list's mark.
        X(&d, "chkWinds")->click();
        // Ticking Winds tags the list modified, and unticking removes the tag again.
        QCOMPARE(d.Marks().Tag(C(&d, "cboWinds")), int(TAG_MODIFIED));
        X(&d, "chkWinds")->click();
        QCOMPARE(d.Marks().Tag(C(&d, "cboWinds")), int(TAG_UNMODIFIED));

        // Choosing a type of a single-sport event gives the laps that type.
        Choose(C(&d, "cboEventType"), QStringLiteral("Tempo"));
        // For a single-sport event the chosen type is copied into the lap-type list, so new laps
        // take it.
        QCOMPARE(C(&d, "cboLapType")->currentText(), QStringLiteral("Tempo"));
        QCOMPARE(d.Marks().Tag(C(&d, "cboEventType")), int(TAG_MODIFIED));

        // Notes typed by the user are marked; text written from code is not.
        QTest::keyClicks(W<QPlainTextEdit>(&d, "memNotes"), QStringLiteral("ok"));
        QVERIFY(d.Marks().Modified(W<QPlainTextEdit>(&d, "memNotes")));
    }

    void gearRowClickTogglesOnce()
    {
        TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
        B(&d, "btnMore")->click();
        // The list needs a real layout for visualItemRect to give a rectangle that clicks can hit,
        // so the dialog is shown and expanded first.
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto *gear = W<QListWidget>(&d, "cklGear");
        QListWidgetItem *item = gear->item(0);
        const QRect rect = gear->visualItemRect(item);

        // Whether a change of the check mark came from the check box itself.
        bool fromCheckBox = false;
        // The dialog's GearCheckClicked flag is read while itemChanged fires, because it is
        // cleared afterwards.
        connect(gear, &QListWidget::itemChanged, &d, [&] { fromCheckBox = d.Gear().GearCheckClicked; });

        // A click on the name checks the item.
        QTest::mouseClick(gear->viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 4, rect.center().y()));
        QCOMPARE(item->checkState(), Qt::Checked);
        QVERIFY(!fromCheckBox);
        // Checking an item tags the whole gear list modified.
        QCOMPARE(d.Marks().Tag(gear), int(TAG_MODIFIED));

        // A click on the check box toggles once, not twice.
        QStyleOptionViewItem option;
        option.initFrom(gear->viewport());
        option.rect = rect;
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = item->text();
        const QRect box = gear->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, gear);
        // A click on the indicator must toggle once. The change is seen as coming from the check
        // box, and the flag is cleared again once the click is handled.
        QTest::mouseClick(gear->viewport(), Qt::LeftButton, {}, box.center());
        QVERIFY(fromCheckBox);
        QCOMPARE(item->checkState(), Qt::Unchecked);
        QVERIFY(!d.Gear().GearCheckClicked);
        B(&d, "btnCancel")->click();
    }

    void f1OpensHelpOnce()
    {
        THelpCounter help;
        SetMainWindowServices(&help);
        TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
        QLineEdit *title = E(&d, "edtTitle");
        // The title takes focus so that F1 and the next key go to it.
        title->setFocus();
        QTest::keyClick(title, Qt::Key_F1);
        // F1 asks for help exactly once.
        QCOMPARE(help.calls, 1);
        // After F1, an ordinary key types normally and doesn't call help again.
        QTest::keyClick(title, Qt::Key_A);
        QCOMPARE(help.calls, 1);
        QCOMPARE(title->text(), QStringLiteral("a"));
    }

    // ------------------------------------------------------------ laps

    void lapsAreAddedChangedAndDeleted()
    {
        TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
        FillRun(&d);
        QTreeWidget *laps = Laps(&d);
        QPushButton *add = B(&d, "btnAddLap");

        // A single-sport lap needs a distance, a unit and a time.
        Type(E(&d, "edtLapDistance"), QStringLiteral("1"));
        // Without a unit, Add stays disabled even with a distance and a time.
        C(&d, "cboLapDistance")->setCurrentIndex(-1);
        TypeTime(E(&d, "mskLapTime"), QStringLiteral("00:08:00.00"));
        QVERIFY(!add->isEnabled());
        Choose(C(&d, "cboLapDistance"), QStringLiteral("Mile(s)"));
        QVERIFY(add->isEnabled());

        // Three laps without touching the number: 1, 2, 3 and 4 proposed.
        add->click();
        add->click();
        add->click();
        QCOMPARE(laps->topLevelItemCount(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(laps->topLevelItem(i)->text(0), QString::number(i + 1));
        QCOMPARE(W<QSpinBox>(&d, "updLapID")->value(), 4);
        // Column 1 shows a shortened time ("8:00") and column 2 joins the distance and unit.
        QCOMPARE(laps->topLevelItem(0)->text(1), QStringLiteral("8:00"));
        QCOMPARE(laps->topLevelItem(0)->text(2), QStringLiteral("1 Mile(s)"));
        // A long distance and its unit show whole, not cut to "13.1 Kilo...".
        AddLap(&d, QString(), QStringLiteral("13.1"), QStringLiteral("Kilometer(s)"), QStringLiteral("00:58:00.00"));
        QCOMPARE(laps->topLevelItem(3)->text(2), QStringLiteral("13.1 Kilometer(s)"));
        // The distance column must be at least as wide as its longest text, measured with the
        // list's font.
        QVERIFY(laps->columnWidth(2) >= laps->fontMetrics().horizontalAdvance(laps->topLevelItem(3)->text(2)));
        // The row is removed directly from the tree, past the dialog, so the proposed number is
        // put back to 4 by hand.
        delete laps->takeTopLevelItem(3);
        W<QSpinBox>(&d, "updLapID")->setValue(4);
        QCOMPARE(laps->topLevelItem(0)->text(3), QStringLiteral("Long Run"));
        // The full time is kept in the user-role data of column 0, while the shown text is
        // shortened.
        QCOMPARE(laps->topLevelItem(0)->data(0, Qt::UserRole).toString(), QStringLiteral("00:08:00.00"));
        QCOMPARE(d.Marks().Tag(laps), int(TAG_MODIFIED));

        // 75 minutes added with Add become 1 hour 15 minutes.
        TypeTime(E(&d, "mskLapTime"), QStringLiteral("00:75:00.00"));
        add->click();
        QCOMPARE(laps->topLevelItemCount(), 4);
        QCOMPARE(laps->topLevelItem(3)->text(1), QStringLiteral("1:15:00"));
        QCOMPARE(laps->topLevelItem(3)->data(0, Qt::UserRole).toString(), QStringLiteral("01:15:00.00"));

        // Choosing a row fills the entry and offers Save; the same time saved
        // into the row is refused with a message and the row stays.
        laps->setCurrentItem(laps->topLevelItem(1));
        QVERIFY(!B(&d, "btnSaveLap")->isHidden());
        QVERIFY(add->isHidden());
        QCOMPARE(E(&d, "mskLapTime")->displayText(), QStringLiteral("00:08:00.00"));
        QCOMPARE(E(&d, "edtLapDistance")->text(), QStringLiteral("1"));
        QCOMPARE(C(&d, "cboLapDistance")->currentText(), QStringLiteral("Mile(s)"));
        // The same 75-minute time that Add took is refused when saved into a row. One message
        // names the typed text and the row keeps 8:00.
        TypeTime(E(&d, "mskLapTime"), QStringLiteral("00:75:00.00"));
        B(&d, "btnSaveLap")->click();
        QCOMPARE(m_ui->messages.size(), size_t(1));
        QVERIFY(m_ui->lastText().contains(QStringLiteral("00:75:00.00")));
        QCOMPARE(laps->topLevelItem(1)->text(1), QStringLiteral("8:00"));
        // A valid change is written and the entry is emptied.
        TypeTime(E(&d, "mskLapTime"), QStringLiteral("00:07:30.00"));
        Type(E(&d, "edtLapDistance"), QStringLiteral("0.9"));
        // A valid change is written to row 1, and the entry is reset to a distance of "0" with no
        // unit.
        B(&d, "btnSaveLap")->click();
        QCOMPARE(laps->topLevelItem(1)->text(1), QStringLiteral("7:30"));
        QCOMPARE(laps->topLevelItem(1)->text(2), QStringLiteral("0.9 Mile(s)"));
        QCOMPARE(E(&d, "edtLapDistance")->text(), QStringLiteral("0"));
        QCOMPARE(C(&d, "cboLapDistance")->currentIndex(), -1);
        QVERIFY(!add->isHidden());
        // A change to a longer distance widens the column as an added row does.
        laps->setCurrentItem(laps->topLevelItem(0));
        laps->setCurrentItem(laps->topLevelItem(1));
        Type(E(&d, "edtLapDistance"), QStringLiteral("1021.5"));
        Choose(C(&d, "cboLapDistance"), QStringLiteral("Kilometer(s)"));
        B(&d, "btnSaveLap")->click();
        QCOMPARE(laps->topLevelItem(1)->text(2), QStringLiteral("1021.5 Kilometer(s)"));
        QVERIFY(laps->columnWidth(2) >= laps->fontMetrics().horizontalAdvance(laps->topLevelItem(1)->text(2)));

        // Delete asks; No keeps the rows, Yes deletes the selected one.
        laps->setCurrentItem(laps->topLevelItem(0));
        // The queued No answers the delete question, and no row is removed.
        m_ui->answers.push_back(TUiService::No);
        QTest::keyClick(laps, Qt::Key_Delete);
        QCOMPARE(laps->topLevelItemCount(), 4);
        QCOMPARE(m_ui->lastText(), QStringLiteral("Delete the selected lap?"));
        m_ui->answers.push_back(TUiService::Yes);
        QTest::keyClick(laps, Qt::Key_Delete);
        QCOMPARE(laps->topLevelItemCount(), 3);
        // The row numbered 1 is deleted. The others keep their numbers, so the first row now shows
        // "2".
        QCOMPARE(laps->topLevelItem(0)->text(0), QStringLiteral("2"));
    }

    void lapEntriesThatAreRefused_data()
    {
        QTest::addColumn<QString>("lapNumber");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("distance");
        QTest::addColumn<QString>("message");
        // Each row leaves one entry wrong while the rest is valid. "message" is a piece of the
        // expected warning.
        QTest::newRow("no lap number") << "" << "00:08:00.00" << "1" << "lap number";
        QTest::newRow("lap number 0") << "0" << "00:08:00.00" << "1" << "lap number";
        // 24 hours is refused as a lap time.
        QTest::newRow("24 hours") << "1" << "24:00:00.00" << "1" << "lap time";
        QTest::newRow("distance not a number") << "1" << "00:08:00.00" << "1..5" << "lap distance";
    }

    void lapEntriesThatAreRefused()
    {
        QFETCH(QString, lapNumber);
        QFETCH(QString, time);
        QFETCH(QString, distance);
        QFETCH(QString, message);
        TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
        FillRun(&d);
        // The unit is chosen so that only the row's own fault is left to be refused.
        Choose(C(&d, "cboLapDistance"), QStringLiteral("Mile(s)"));
        Type(E(&d, "edtLapDistance"), distance);
        TypeTime(E(&d, "mskLapTime"), time);
        QLineEdit *number = E(&d, "edtLapID");
        number->selectAll();
        // An empty lap number is made with a backspace over the selected text. Any other number is
        // typed over it.
        if (lapNumber.isEmpty())
            QTest::keyClick(number, Qt::Key_Backspace);
        else
            QTest::keyClicks(number, lapNumber);
        B(&d, "btnAddLap")->click();
        QCOMPARE(Laps(&d)->topLevelItemCount(), 0);
        QCOMPARE(m_ui->messages.size(), size_t(1));
        QVERIFY2(m_ui->lastText().contains(message), qPrintable(m_ui->lastText()));
        // The refusal is a warning, not an error report, and no row is added.
        QCOMPARE(m_ui->messages.front().kind, TUiService::Warning);
    }

    void multisportLegsAndTheLapsCaption()
    {
        TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
        FillRun(&d, QStringLiteral("10"), QStringLiteral("01:00:00.00"));
        Choose(C(&d, "cboEventClass"), QStringLiteral("Multisport"));
        Choose(C(&d, "cboEventType"), QStringLiteral("Triathlon"));
        // Changing to Multisport expands the dialog by itself, as the Laps page is needed.
        QVERIFY(!W<QTabWidget>(&d, "pgcEventData")->isHidden());   // expanded by the class change
        QVERIFY(d.Laps().LapsCaptionBold());
        QVERIFY(!B(&d, "btnSave")->isEnabled());

        // A lap type is needed; a transition needs no distance, unit or time.
        Type(E(&d, "edtLapDistance"), QStringLiteral("0"));
        // With a distance of 0, no unit and no lap type chosen, Add stays disabled.
        C(&d, "cboLapDistance")->setCurrentIndex(-1);
        QVERIFY(!B(&d, "btnAddLap")->isEnabled());
        // A Transition leg needs none of distance, unit or time, so choosing it is enough to
        // enable Add.
        Choose(C(&d, "cboLapType"), QStringLiteral("Transition"));
        QVERIFY(B(&d, "btnAddLap")->isEnabled());
        B(&d, "btnAddLap")->click();
        QCOMPARE(Laps(&d)->topLevelItemCount(), 1);
        QCOMPARE(Laps(&d)->topLevelItem(0)->text(3), QStringLiteral("Transition"));
        // One leg is enough: the caption returns to normal and OK is enabled.
        QVERIFY(!d.Laps().LapsCaptionBold());
        QVERIFY(B(&d, "btnSave")->isEnabled());

        // Deleting the last leg turns the caption bold and disables OK.
        Laps(&d)->setCurrentItem(Laps(&d)->topLevelItem(0));
        // The queued Yes confirms the delete.
        m_ui->answers.push_back(TUiService::Yes);
        QTest::keyClick(Laps(&d), Qt::Key_Delete);
        QCOMPARE(Laps(&d)->topLevelItemCount(), 0);
        QVERIFY(d.Laps().LapsCaptionBold());
        QVERIFY(!B(&d, "btnSave")->isEnabled());
    }

    // ------------------------------------------------------------ saving

    void newLoggedEventIsStoredWithEverything()
    {
        // The date supplier fixes what the dialog takes as today, so the date box's first value is
        // known.
        TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT, [] { return QDate(2024, 2, 29); });
        B(&d, "btnMore")->click();
        // The spaces around the title are typed on purpose: the stored title comes out trimmed.
        Type(E(&d, "edtTitle"), QStringLiteral("  Park loop "));
        FillRun(&d);   // 5 miles in 50 minutes
        QCOMPARE(W<QDateEdit>(&d, "dtpDate")->date(), QDate(2024, 2, 29));
        W<QDateEdit>(&d, "dtpDate")->setDate(QDate(2024, 3, 9));
        W<QTimeEdit>(&d, "dtpStartTime")->setTime(QTime(6, 45));
        QTest::keyClicks(W<QPlainTextEdit>(&d, "memNotes"), QStringLiteral("Windy"));

        // Vitals.
        X(&d, "chkHRRest")->click();
        TypeSpin(W<QSpinBox>(&d, "updHRRest"), QStringLiteral("52"));
        X(&d, "chkHRZone")->click();
        TypeSpin(W<QSpinBox>(&d, "updHRZone"), QStringLiteral("140"));
        Choose(C(&d, "cboHRZone"), QStringLiteral("Aerobic (71 - 80%)"));
        TypeTime(E(&d, "mskHRTime"), QStringLiteral("00:30:00.00"));
        X(&d, "chkWeight")->click();
        // The comma in "71,5" is turned into a point by the weight filter, which is why 71.5 is
        // stored.
        Type(E(&d, "edtWeight"), QStringLiteral("71,5"));

        // Weather.
        X(&d, "chkWeather")->click();
        Choose(C(&d, "cboConditions"), QStringLiteral("Clear"));
        X(&d, "chkTemperature")->click();
        TypeSpin(W<QSpinBox>(&d, "updTemp"), QStringLiteral("68"));
        X(&d, "chkWinds")->click();
        Choose(C(&d, "cboWinds"), QStringLiteral("Light (3-10 mph)"));

        // Gear and laps.
        W<QListWidget>(&d, "cklGear")->item(1)->setCheckState(Qt::Checked);   // Trail Shoes
        // Two laps of 2.5 miles in 25 minutes each. Each lap gets 0.075 × 70 × 25 = 131.25
        // calories, stored as 131.
        AddLap(&d, QString(), QStringLiteral("2.5"), QStringLiteral("Mile(s)"), QStringLiteral("00:25:00.00"));
        AddLap(&d, QString(), QStringLiteral("2.5"), QStringLiteral("Mile(s)"), QStringLiteral("00:25:00.00"));
        QVERIFY(B(&d, "btnSave")->isEnabled());

        B(&d, "btnSave")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(m_ui->messages.empty());
        QVERIFY(d.DataChanged);
        // OK stores exactly one event and keeps the new id in the editor.
        QCOMPARE(d.Editor.SavedEventCount(), 1);
        QVERIFY(d.Editor.NewEventID > 0);

        const TStringArray event = db().Query(
            QStringLiteral("select evt_id, evt_title, evt_distance, evt_date, evt_start_time, evt_end_time, evt_calories, "
                           "evt_type, evt_wx_id, evt_notes, evt_crs_id from event"));
        QCOMPARE(Cell(event, 0).toInt(), d.Editor.NewEventID);
        QCOMPARE(Cell(event, 1), QStringLiteral("Park loop"));
        QCOMPARE(Cell(event, 2), QStringLiteral("5"));
        QCOMPARE(Cell(event, 3), QStringLiteral("2024-03-09"));
        QCOMPARE(Cell(event, 4), QStringLiteral("06:45:00"));
        QCOMPARE(Cell(event, 5), QStringLiteral("00:50:00.00"));
        // 0.075 x 70 x 50 = 262.5, rounded ties to even.
        QCOMPARE(Cell(event, 6).toDouble(), 262.0);
        // The stored type column holds "1" for this logged event.
        QCOMPARE(Cell(event, 7), QStringLiteral("1"));
        QCOMPARE(Cell(event, 8), QueryCell(db(), QStringLiteral("select wx_id from weather where wx_name = 'Clear'")));
        QCOMPARE(Cell(event, 9), QStringLiteral("Windy"));
        QCOMPARE(Cell(event, 10).toInt(), GetCourseID(QStringLiteral("General")));

        const TStringArray vitals = db().Query(QStringLiteral("select ev_hr_resting, ev_hr_in_zone, ev_hr_scale_id, "
                                                              "ev_hr_time, ev_weight, ev_sleep from event_vitals"));
        QCOMPARE(Cell(vitals, 0), QStringLiteral("52"));
        QCOMPARE(Cell(vitals, 1), QStringLiteral("140"));
        QCOMPARE(Cell(vitals, 2).toInt(), GetHRTableID(QStringLiteral("Aerobic (71 - 80%)")));
        QCOMPARE(Cell(vitals, 3), QStringLiteral("00:30:00.00"));
        QCOMPARE(Cell(vitals, 4).toDouble(), 71.5);
        // Sleep was never ticked, so the vitals row leaves it empty.
        QCOMPARE(Cell(vitals, 5), QString());

        const TStringArray laps = db().Query(QStringLiteral("select el_lap_id, el_time, el_distance, el_et_id, el_calories "
                                                            "from event_lap order by el_lap_id"));
        // Exactly two lap rows, numbered 1 and 2.
        QCOMPARE(laps[0].size(), size_t(2));
        QCOMPARE(Cell(laps, 0, 1), QStringLiteral("2"));
        // The lap time is stored shortened: "00:25:00.00" becomes "25:00".
        QCOMPARE(Cell(laps, 1, 0), QStringLiteral("25:00"));
        QCOMPARE(Cell(laps, 2, 0).toDouble(), 2.5);
        QCOMPARE(Cell(laps, 3, 0).toInt(), GetEventTypeID(QStringLiteral("Long Run")));
        QCOMPARE(Cell(laps, 4, 0).toDouble(), 131.0);   // 131.25

        QCOMPARE(QueryCell(db(), QStringLiteral("select eg_gear_id from event_gear")).toInt(), m_shoesId);
        // Trail Shoes gets the event's 5 miles: 10 + 5 = 15.
        QCOMPARE(QueryCell(db(), QStringLiteral("select gear_total_distance from gear where gear_id = ?"), {m_shoesId})
                     .toDouble(),
                 15.0);

        const TStringArray weather = db().Query(QStringLiteral("select ew_measurement, ew_scale_id from event_weather "
                                                               "order by ew_id"));
        // Temperature and winds were ticked, so there are two weather rows.
        QCOMPARE(weather[0].size(), size_t(2));
        QCOMPARE(Cell(weather, 0, 0).toDouble(), 68.0);
        // The temperature is stored in Fahrenheit, the default scale of this fresh state.
        QCOMPARE(Cell(weather, 1, 0).toInt(), GetSystemLookupTableID(QStringLiteral("SCALE_TEMP_FAHR")));
        QCOMPARE(Cell(weather, 0, 1).toDouble(), 1.0);
        QCOMPARE(Cell(weather, 1, 1).toInt(), GetSystemLookupTableID(QStringLiteral("SCALE_WINDS")));

        // The result record: what the main window places in the tree.
        const TEventInfoStructure &r = d.SavedEvents.front();
        QCOMPARE(r.evt_id, d.Editor.NewEventID);
        QCOMPARE(r.node_type, EVENT_LOGGED);
        QCOMPARE(r.evt_title, QStringLiteral("Park loop"));
        QCOMPARE(r.evt_calories, 262.0f);
        QCOMPARE(r.lap_count, 2);
        QCOMPARE(r.laps[0].el_calories, 131.0f);
        QCOMPARE(r.gear.size(), size_t(1));
        QCOMPARE(r.gear[0].gear_name, QStringLiteral("Trail Shoes"));
        // The gear item in the record has its gear type filled in, not only its name.
        QVERIFY(r.gear[0].gear_type);
        QCOMPARE(r.weather.size(), size_t(2));
        QCOMPARE(r.vitals.ev_hr_resting, 52);
        QCOMPARE(r.vitals.ev_weight, QStringLiteral("71.5"));
        // Sleep, left unticked, is "-1" in the record and empty in the database.
        QCOMPARE(r.vitals.ev_sleep, QStringLiteral("-1"));
    }

    void resultRecordCarriesTheStoredId_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("new") << int(FORM_MODE_NEW_EVENT);
        QTest::newRow("modify") << int(FORM_MODE_MODIFY_EVENT);
        QTest::newRow("new planned") << int(FORM_MODE_NEW_PLANNED_EVENT);
        QTest::newRow("modify planned") << int(FORM_MODE_MODIFY_PLANNED_EVENT);
        QTest::newRow("log planned") << int(FORM_MODE_LOG_PLANNED_EVENT);
    }

    void resultRecordCarriesTheStoredId()
    {
        QFETCH(int, mode);
        const bool stored = mode == FORM_MODE_MODIFY_EVENT || mode == FORM_MODE_MODIFY_PLANNED_EVENT
            || mode == FORM_MODE_LOG_PLANNED_EVENT;
        // A stored row is written even in the new modes. The event count is taken after it, so
        // only the dialog's own store is counted.
        const TEventInfoStructure record = mode == FORM_MODE_MODIFY_EVENT ? StoredRun() : StoredPlanned();
        const int eventsBefore = TableCount(db(), QStringLiteral("event"));
        TfrmNewEvent d(nullptr, stored ? &record : nullptr, mode);
        // New modes need all required entries. Log mode needs only a time, and the modify modes
        // are complete as they are.
        if (mode == FORM_MODE_NEW_EVENT || mode == FORM_MODE_NEW_PLANNED_EVENT)
            FillRun(&d);
        if (mode == FORM_MODE_LOG_PLANNED_EVENT)
            TypeTime(E(&d, "mskEventTime"), QStringLiteral("01:55:00.00"));
        QVERIFY(B(&d, "btnSave")->isEnabled());
        B(&d, "btnSave")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.Editor.SavedEventCount(), 1);
        const TEventInfoStructure &r = d.SavedEvents.front();
        // Logging a planned event makes it logged, so only the two planned modes expect a planned
        // record.
        const bool planned = mode == FORM_MODE_NEW_PLANNED_EVENT || mode == FORM_MODE_MODIFY_PLANNED_EVENT;
        QCOMPARE(r.node_type, planned ? EVENT_PLANNED : EVENT_LOGGED);
        if (stored) {
            // Stored events keep their id and add no row.
            QCOMPARE(r.evt_id, record.evt_id);
            QCOMPARE(TableCount(db(), QStringLiteral("event")), eventsBefore);
        } else {
            QCOMPARE(TableCount(db(), QStringLiteral("event")), eventsBefore + 1);
            // A new event gets the highest id, and its stored type matches the mode.
            const int newest = QueryCell(db(), QStringLiteral("select max(evt_id) from event")).toInt();
            QCOMPARE(r.evt_id, newest);
            QCOMPARE(QueryCell(db(), QStringLiteral("select evt_type from event where evt_id = ?"), {newest}).toInt(),
                     planned ? EVENT_PLANNED : EVENT_LOGGED);
        }
        QVERIFY(r.evt_id > 0);
        if (planned) {
            // A planned event is stored without weather, vitals, laps or gear,
            // and its record claims none.
            QVERIFY(r.weather.empty());
            QVERIFY(r.laps.empty());
            QVERIFY(r.gear.empty());
            QCOMPARE(r.evt_wx_id, -1);
            QCOMPARE(r.vitals.ev_hr_resting, -1);
        }
        QVERIFY(d.DataChanged);
    }

    // A user whose weight cannot be read (a user row written by another
    // program without one) still stores events: calories counted by the save
    // are 0, and the save says why, once. A change that counts none keeps the
    // stored calories without a word.
    void unreadableWeightCountsNoCalories_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<double>("calories");
        QTest::newRow("new") << int(FORM_MODE_NEW_EVENT) << "SaveNewEvent" << 0.0;
        QTest::newRow("log planned") << int(FORM_MODE_LOG_PLANNED_EVENT) << "SaveEventChanges" << 0.0;
        QTest::newRow("modify the title") << int(FORM_MODE_MODIFY_EVENT) << "" << 210.0;
    }

    void unreadableWeightCountsNoCalories()
    {
        QFETCH(int, mode);
        QFETCH(QString, procedure);
        QFETCH(double, calories);
        const TEventInfoStructure stored = mode == FORM_MODE_MODIFY_EVENT ? StoredRun() : StoredPlanned();
        // An empty weight is what the calorie count can't read.
        frmMainState().CurrentUserWeight = QString();
        TRecordingReports reports;
        const bool isNew = mode == FORM_MODE_NEW_EVENT;
        // The new mode gets no record. Its stored planned row is only there so all modes start
        // alike.
        TfrmNewEvent d(nullptr, isNew ? nullptr : &stored, mode);
        if (mode == FORM_MODE_LOG_PLANNED_EVENT) {
            TypeTime(E(&d, "mskEventTime"), QStringLiteral("01:55:00.00"));
        } else if (mode == FORM_MODE_MODIFY_EVENT) {
            Type(E(&d, "edtTitle"), QStringLiteral("Evening run"));
        } else {
            FillRun(&d);
            // The lap gives the new event a second calorie count, also done with the empty weight.
            AddLap(&d, QString(), QStringLiteral("5"), QStringLiteral("Mile(s)"), QStringLiteral("00:50:00.00"));
        }
        B(&d, "btnSave")->click();

        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.Editor.SavedEventCount(), 1);
        const int id = isNew ? QueryCell(db(), QStringLiteral("select max(evt_id) from event")).toInt() : stored.evt_id;
        QCOMPARE(QueryCell(db(), QStringLiteral("select evt_type from event where evt_id = ?"), {id}).toInt(),
                 EVENT_LOGGED);
        QCOMPARE(QueryCell(db(), QStringLiteral("select evt_calories from event where evt_id = ?"), {id}).toDouble(),
                 calories);
        QCOMPARE(double(d.SavedEvents.front().evt_calories), calories);
        // The new and log modes report once, naming the weight and the store procedure. The title
        // change reports nothing.
        QCOMPARE(reports.reports.size(), size_t(procedure.isEmpty() ? 0 : 1));
        if (!procedure.isEmpty()) {
            QCOMPARE(reports.reports[0].UnitName, QStringLiteral("NewEvent"));
            QCOMPARE(reports.reports[0].ProcedureName, procedure);
            QVERIFY(reports.reports[0].ErrorMessage.contains(QStringLiteral("weight")));
        }
    }

    void failedStoreKeepsTheDialogAndItsEntries_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("saveNew");
        QTest::addColumn<QString>("brokenTable");
        // The logged case breaks the lap table, so the event row is written before the failure and
        // must be taken back. The planned case breaks the event table itself.
        QTest::newRow("new, OK") << int(FORM_MODE_NEW_EVENT) << false << "event_lap";
        QTest::newRow("new, Save/New") << int(FORM_MODE_NEW_EVENT) << true << "event_lap";
        QTest::newRow("planned, OK") << int(FORM_MODE_NEW_PLANNED_EVENT) << false << "event";
        QTest::newRow("planned, Save/New") << int(FORM_MODE_NEW_PLANNED_EVENT) << true << "event";
    }

    void failedStoreKeepsTheDialogAndItsEntries()
    {
        QFETCH(int, mode);
        QFETCH(bool, saveNew);
        QFETCH(QString, brokenTable);
        TfrmNewEvent d(nullptr, nullptr, mode);
        Type(E(&d, "edtTitle"), QStringLiteral("Kept"));
        FillRun(&d);
        if (mode == FORM_MODE_NEW_EVENT)
            AddLap(&d, QString(), QStringLiteral("5"), QStringLiteral("Mile(s)"), QStringLiteral("00:50:00.00"));
        // Renaming the table makes the store fail without touching anything the dialog holds.
        db().RunSQL(QStringLiteral("alter table ") + brokenTable + QStringLiteral(" rename to broken"));

        B(&d, saveNew ? "btnApply" : "btnSave")->click();

        // Whichever button is used, a failed store leaves the dialog open and not accepted.
        QVERIFY(d.result() != QDialog::Accepted);
        QCOMPARE(d.Editor.SavedEventCount(), 0);
        QVERIFY(d.SavedEvents.empty());
        // One error message, however many rows the store tried to write.
        QCOMPARE(m_ui->count(QStringLiteral("An error has occurred")), 1);
        QCOMPARE(E(&d, "edtTitle")->text(), QStringLiteral("Kept"));
        QCOMPARE(C(&d, "cboEventType")->currentText(), QStringLiteral("Long Run"));
        QCOMPARE(E(&d, "edtDistance")->text(), QStringLiteral("5"));
        QCOMPARE(C(&d, "cboCourse")->currentText(), QStringLiteral("General"));
        if (mode == FORM_MODE_NEW_EVENT) {
            QCOMPARE(Laps(&d)->topLevelItemCount(), 1);
            // Nothing of the event stays behind.
            QCOMPARE(TableCount(db(), QStringLiteral("event")), 0);
        }
        // The table is given back its name so that the same click can succeed.
        db().RunSQL(QStringLiteral("alter table broken rename to ") + brokenTable);

        // Once the store works again, the same entries are stored.
        B(&d, saveNew ? "btnApply" : "btnSave")->click();
        // The second click stores the event once; the failed try left nothing that doubles it.
        QCOMPARE(d.Editor.SavedEventCount(), 1);
        QCOMPARE(TableCount(db(), QStringLiteral("event")), 1);
    }

    void vitalNumbersAreCheckedBeforeStoring()
    {
        TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
        FillRun(&d);
        X(&d, "chkSleep")->click();
        // "7.5.1" passes the key filter but is not a number. The check before storing refuses it
        // with a message about sleep.
        Type(E(&d, "edtSleep"), QStringLiteral("7.5.1"));
        B(&d, "btnSave")->click();
        QVERIFY(d.result() != QDialog::Accepted);
        // Nothing is stored, not even the event row.
        QCOMPARE(TableCount(db(), QStringLiteral("event")), 0);
        QCOMPARE(m_ui->messages.size(), size_t(1));
        QVERIFY(m_ui->lastText().contains(QStringLiteral("hours of sleep")));
    }

    void saveNewStoresAndClearsForTheNextEvent()
    {
        TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
        Type(E(&d, "edtTitle"), QStringLiteral("Brick"));
        W<QDateEdit>(&d, "dtpDate")->setDate(QDate(2024, 7, 4));
        FillRun(&d, QStringLiteral("10"), QStringLiteral("01:00:00.00"));
        Choose(C(&d, "cboEventClass"), QStringLiteral("Multisport"));
        Choose(C(&d, "cboEventType"), QStringLiteral("Triathlon"));
        // Item 0 is checked so the test can show that Save/New clears the gear checks.
        W<QListWidget>(&d, "cklGear")->item(0)->setCheckState(Qt::Checked);
        QTest::keyClicks(W<QPlainTextEdit>(&d, "memNotes"), QStringLiteral("first"));
        // Swim 20 min: 0.067 x 70 x 20 = 93.8 -> 94; transition 0; ride 38 min:
        // 0.049 x 70 x 38 = 130.34 -> 130.
        AddLap(&d, QStringLiteral("Laps"), QStringLiteral("0.5"), QStringLiteral("Mile(s)"), QStringLiteral("00:20:00.00"));
        AddLap(&d, QStringLiteral("Transition"), QStringLiteral("0"), QString(), QStringLiteral("00:02:00.00"));
        AddLap(&d, QStringLiteral("Ride"), QStringLiteral("9.5"), QStringLiteral("Mile(s)"), QStringLiteral("00:38:00.00"));
        B(&d, "btnApply")->click();

        // Save/New stores the event and keeps the dialog open.
        QVERIFY(d.result() != QDialog::Accepted);
        QCOMPARE(d.Editor.SavedEventCount(), 1);
        // The event's calories are the sum of its legs: 94 + 0 + 130 = 224.
        QCOMPARE(d.SavedEvents[0].evt_calories, 224.0f);
        QCOMPARE(d.SavedEvents[0].laps[1].el_calories, 0.0f);
        QCOMPARE(QueryCell(db(), QStringLiteral("select sum(el_calories) from event_lap")).toDouble(), 224.0);

        // Ready for the next event: title, date and class stay.
        QCOMPARE(E(&d, "edtTitle")->text(), QStringLiteral("Brick"));
        QCOMPARE(W<QDateEdit>(&d, "dtpDate")->date(), QDate(2024, 7, 4));
        QCOMPARE(C(&d, "cboEventClass")->currentText(), QStringLiteral("Multisport"));
        // The per-event entries are cleared, while title, date and class are kept for the next
        // event.
        QCOMPARE(C(&d, "cboEventType")->currentIndex(), -1);
        QCOMPARE(C(&d, "cboCourse")->currentIndex(), -1);
        QCOMPARE(C(&d, "cboDistance")->currentIndex(), -1);
        QCOMPARE(E(&d, "edtDistance")->text(), QStringLiteral("0"));
        QCOMPARE(E(&d, "mskEventTime")->displayText(), QStringLiteral("00:00:00.00"));
        QCOMPARE(Laps(&d)->topLevelItemCount(), 0);
        // The lap numbering starts over at 1.
        QCOMPARE(W<QSpinBox>(&d, "updLapID")->value(), 1);
        QCOMPARE(W<QListWidget>(&d, "cklGear")->item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(W<QPlainTextEdit>(&d, "memNotes")->toPlainText(), QString());
        QVERIFY(!B(&d, "btnSave")->isEnabled());
        QVERIFY(d.Laps().LapsCaptionBold());

        // The second event gets the calories of its own laps only.
        Choose(C(&d, "cboEventType"), QStringLiteral("Duathlon"));
        Choose(C(&d, "cboCourse"), QStringLiteral("General"));
        Choose(C(&d, "cboDistance"), QStringLiteral("Mile(s)"));
        Type(E(&d, "edtDistance"), QStringLiteral("0.25"));
        TypeTime(E(&d, "mskEventTime"), QStringLiteral("00:10:00.00"));
        // The second event's only lap is 10 minutes of "Laps": 0.067 × 70 × 10 = 46.9, stored as
        // 47.
        AddLap(&d, QStringLiteral("Laps"), QStringLiteral("0.25"), QStringLiteral("Mile(s)"), QStringLiteral("00:10:00.00"));
        // The first lap is numbered 1 again, not continuing from the first event.
        QCOMPARE(Laps(&d)->topLevelItem(0)->text(0), QStringLiteral("1"));
        B(&d, "btnSave")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.Editor.SavedEventCount(), 2);
        QCOMPARE(d.SavedEvents[1].evt_calories, 47.0f);   // 46.9
        // The second event gets a new, higher id; the first is not overwritten.
        QVERIFY(d.SavedEvents[1].evt_id > d.SavedEvents[0].evt_id);
        QCOMPARE(TableCount(db(), QStringLiteral("event")), 2);
    }

    // What the editor offers again keeps its meaning: a temperature follows a
    // change of scale, a condition stays itself when the list grows, and each
    // user is offered his own vital statistics.
    void rememberedValuesKeepTheirMeaning()
    {
        // The values are entered under Fahrenheit and read back under Celsius.
        frmMainState().DefaultTemperatureScale = TEMP_FAHRENHEIT;
        const int pat = frmMainState().CurrentUser;
        {
            TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
            B(&d, "btnMore")->click();
            X(&d, "chkWeather")->click();
            QVERIFY(Choose(C(&d, "cboConditions"), QStringLiteral("Partly Cloudy")));
            X(&d, "chkTemperature")->click();
            TypeSpin(W<QSpinBox>(&d, "updTemp"), QStringLiteral("48"));
            X(&d, "chkWeight")->click();
            Type(E(&d, "edtWeight"), QStringLiteral("81"));
            // Cancel still remembers the weather and vital entries.
            B(&d, "btnCancel")->click();
        }
        frmMainState().DefaultTemperatureScale = TEMP_CELSIUS;
        // A new condition is added before the next dialog opens. The remembered condition must
        // still be Partly Cloudy, found by name, even though the list now holds one more entry.
        QVERIFY(db().Reference().SaveNewWxCondition(QStringLiteral("Fog")));
        gblGetWxConditions();
        {
            TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
            // 48 °F is (48 − 32) × 5 / 9 = 8.9 °C, shown as 9.
            QCOMPARE(W<QSpinBox>(&d, "updTemp")->value(), 9);   // 48 F
            QCOMPARE(C(&d, "cboConditions")->currentText(), QStringLiteral("Partly Cloudy"));
            QCOMPARE(E(&d, "edtWeight")->text(), QStringLiteral("81"));
            B(&d, "btnCancel")->click();
        }
        // Another user is offered his own weight, and Pat hers again.
        m_db->addUser(QStringLiteral("Sam"), QStringLiteral("64"));
        QVERIFY(frmMainState().CurrentUser != pat);
        frmMainState().CurrentUserWeight = QStringLiteral("64");
        {
            TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
            // The other user has no remembered weight, so the user's own 64 is offered, unchecked.
            QCOMPARE(E(&d, "edtWeight")->text(), QStringLiteral("64"));
            QVERIFY(!X(&d, "chkWeight")->isChecked());
            B(&d, "btnCancel")->click();
        }
        // Back on the first user, the remembered 81 comes back checked, since vital defaults are
        // kept for each user.
        frmMainState().CurrentUser = pat;
        TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
        QCOMPARE(E(&d, "edtWeight")->text(), QStringLiteral("81"));
        QVERIFY(X(&d, "chkWeight")->isChecked());
    }

    // The boxes have the ranges the remembered numbers are read with, and a
    // number they cannot show leaves its box as a missing one does: at 0 and
    // unticked, so that OK stores nothing for it. A temperature is judged in
    // today's scale: -20 F is -29 C, below the box; -4 F is its bottom.
    void rememberedNumbersTheBoxesCannotShowAreNotShown_data()
    {
        QTest::addColumn<QString>("temperature");   // as the settings file keeps it
        QTest::addColumn<int>("keptIn");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<int>("shown");
        const int c = TEMP_CELSIUS, f = TEMP_FAHRENHEIT;
        // The value doesn't fit a whole number, so the box stays at 0 and unticked.
        QTest::newRow("beyond any whole number") << "4294967316" << c << false << 0;
        // -20 °F is -28.9 °C, rounded to -29, below the box's bottom of -20. It is not shown.
        QTest::newRow("-20 F under Celsius") << "-20" << f << false << 0;
        // -4 °F is exactly -20 °C, the bottom of the box, so it is shown and ticked.
        QTest::newRow("-4 F under Celsius") << "-4" << f << true << -20;
        // 75 °F is 23.9 °C, shown as 24.
        QTest::newRow("75 F under Celsius") << "75" << f << true << 24;
    }

    void rememberedNumbersTheBoxesCannotShowAreNotShown()
    {
        QFETCH(QString, temperature);
        QFETCH(int, keptIn);
        QFETCH(bool, ticked);
        QFETCH(int, shown);
        frmMainState().DefaultTemperatureScale = TEMP_CELSIUS;
        {
            auto wx = OpenSettingsKey(QStringLiteral("WxConditions"));
            wx->setValue(QStringLiteral("UseWeatherConditions"), true);
            wx->setValue(QStringLiteral("UseTemperature"), true);
            wx->setValue(QStringLiteral("Temperature"), temperature);
            wx->setValue(QStringLiteral("TemperatureScale"), keptIn);
            wx->setValue(QStringLiteral("UseHumidity"), true);
            // A humidity of 101 is above the box's maximum and must be left out.
            wx->setValue(QStringLiteral("Humidity"), QStringLiteral("101"));
            auto vs = OpenVitalDefaults(frmMainState().CurrentUser);
            vs->setValue(QStringLiteral("UseHRMax"), true);
            // A maximum HR of 251 is above the box's range, while a resting HR of 250 is inside
            // it. This puts the top of the heart-rate boxes at 250.
            vs->setValue(QStringLiteral("HRMax"), QStringLiteral("251"));
            vs->setValue(QStringLiteral("UseHRResting"), true);
            vs->setValue(QStringLiteral("HRResting"), QStringLiteral("250"));
        }
        TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
        QCOMPARE(X(&d, "chkTemperature")->isChecked(), ticked);
        QCOMPARE(W<QSpinBox>(&d, "updTemp")->value(), shown);
        QVERIFY(!X(&d, "chkHumidity")->isChecked());
        QCOMPARE(W<QSpinBox>(&d, "updHumidity")->value(), 0);
        QVERIFY(!X(&d, "chkHRMax")->isChecked());
        QCOMPARE(W<QSpinBox>(&d, "updHRMax")->value(), 0);
        QVERIFY(X(&d, "chkHRRest")->isChecked());
        QCOMPARE(W<QSpinBox>(&d, "updHRRest")->value(), 250);

        // Each up-down must have the range its remembered value was checked against.
        const std::pair<const char *, std::pair<double, double>> ranges[] = {
            {"updTemp", {kEventMinTemperature, kEventMaxTemperature}},
            {"updHumidity", {0, kEventMaxHumidity}},
            {"updPrecip", {0, kEventMaxPrecipitation}},
            {"updHRRest", {0, kEventMaxHeartRate}},
            {"updHRChron", {0, kEventMaxHeartRate}},
            {"updHRZone", {0, kEventMaxHeartRate}},
            {"updHRMax", {0, kEventMaxHeartRate}},
        };
        for (const auto &[name, range] : ranges) {
            const QSpinBox *box = W<QSpinBox>(&d, name);
            QVERIFY2(box->minimum() == range.first && box->maximum() == range.second, name);
        }

        // OK stores only what the boxes that are ticked show.
        FillRun(&d);
        B(&d, "btnSave")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const int id = d.SavedEvents.at(0).evt_id;
        // Only a ticked temperature is stored, in Celsius with one decimal. Humidity, left
        // unticked, stores nothing.
        QCOMPARE(QueryCell(db(), QStringLiteral("select group_concat(ew_measurement || '@' || ew_scale_id) "
                                                "from event_weather where ew_evt_id = ?"),
                           {id}),
                 ticked ? QStringLiteral("%1.0@%2").arg(shown).arg(ScaleId("SCALE_TEMP_CEL")) : QString());
        // The maximum HR is stored as null and the resting HR as 250.
        QCOMPARE(QueryCell(db(), QStringLiteral("select coalesce(ev_hr_max, 'none') || ' ' || ev_hr_resting "
                                                "from event_vitals where ev_evt_id = ?"),
                           {id}),
                 QStringLiteral("none 250"));
        QCOMPARE(m_ui->messages.size(), size_t(0));
    }

    void closingKeepsTheWeatherAndVitalDefaults()
    {
        {
            TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
            // The set-up wrote every missing value with its default.
            auto wx = OpenSettingsKey(QStringLiteral("WxConditions"));
            // On set-up, every missing weather key is written with its default, 11 keys in all.
            QCOMPARE(wx->childKeys().size(), 11);
            QCOMPARE(wx->value(QStringLiteral("Conditions")).toInt(), -1);
            QCOMPARE(wx->value(QStringLiteral("Winds")).toInt(), 0);
            // The keys are checked under the exact names the settings file uses.
            QVERIFY(wx->contains(QStringLiteral("UsePecipitation")));
            QVERIFY(wx->contains(QStringLiteral("Preciptation")));
            auto vs = OpenSettingsKey(QStringLiteral("VitalStats/User%1").arg(frmMainState().CurrentUser));
            // The user's vital defaults hold 15 keys after the set-up.
            QCOMPARE(vs->childKeys().size(), 15);
            QCOMPARE(vs->value(QStringLiteral("Weight")).toString(), QStringLiteral("0"));
            QCOMPARE(vs->value(QStringLiteral("TargetHRZone")).toInt(), -1);
            // A missing wind band leaves the list without a choice.
            QCOMPARE(C(&d, "cboWinds")->currentIndex(), -1);

            B(&d, "btnMore")->click();
            X(&d, "chkWeather")->click();
            X(&d, "chkTemperature")->click();
            TypeSpin(W<QSpinBox>(&d, "updTemp"), QStringLiteral("20"));
            X(&d, "chkHRMax")->click();
            TypeSpin(W<QSpinBox>(&d, "updHRMax"), QStringLiteral("181"));
            Choose(C(&d, "cboHRZone"), QStringLiteral("Easy (61 - 70%)"));
            W<QTimeEdit>(&d, "dtpStartTime")->setTime(QTime(17, 5));
            // Cancel is the close under test: it stores no event but must write the defaults.
            B(&d, "btnCancel")->click();
            QCOMPARE(d.result(), int(QDialog::Rejected));
            QCOMPARE(d.Editor.SavedEventCount(), 0);
        }
        auto wx = OpenSettingsKey(QStringLiteral("WxConditions"));
        QCOMPARE(wx->value(QStringLiteral("UseWeatherConditions")).toBool(), true);
        QCOMPARE(wx->value(QStringLiteral("UseTemperature")).toBool(), true);
        QCOMPARE(wx->value(QStringLiteral("Temperature")).toInt(), 20);
        auto vs = OpenSettingsKey(QStringLiteral("VitalStats/User%1").arg(frmMainState().CurrentUser));
        QCOMPARE(vs->value(QStringLiteral("UseHRMax")).toBool(), true);
        QCOMPARE(vs->value(QStringLiteral("HRMax")).toInt(), 181);
        // TargetHRZone keeps the zone's index in the list, and "Easy (61 - 70%)" is index 1.
        QCOMPARE(vs->value(QStringLiteral("TargetHRZone")).toInt(), 1);
        // The weight was never ticked, so the user's own weight of 70 is written.
        QCOMPARE(vs->value(QStringLiteral("Weight")).toString(), QStringLiteral("70"));
        auto layout = OpenSettingsKey(QStringLiteral("NewEvent"));
        // The start time is kept as the last event time, and the next dialog uses it.
        QCOMPARE(layout->value(QStringLiteral("LastEventTime")).toString(), QStringLiteral("17:05:00"));
        // Class index 0 is Run, the class the dialog showed.
        QCOMPARE(layout->value(QStringLiteral("LastEventClass")).toInt(), 0);

        // The next dialog starts from them.
        TfrmNewEvent next(nullptr, nullptr, FORM_MODE_NEW_EVENT);
        // The next dialog starts from what was written on close: temperature ticked and enabled,
        // the HR values, the zone and the start time.
        QVERIFY(X(&next, "chkTemperature")->isChecked());
        QCOMPARE(W<QSpinBox>(&next, "updTemp")->value(), 20);
        QVERIFY(E(&next, "edtTemp")->isEnabled());
        QVERIFY(X(&next, "chkHRMax")->isChecked());
        QCOMPARE(W<QSpinBox>(&next, "updHRMax")->value(), 181);
        QCOMPARE(C(&next, "cboHRZone")->currentText(), QStringLiteral("Easy (61 - 70%)"));
        QCOMPARE(W<QTimeEdit>(&next, "dtpStartTime")->time(), QTime(17, 5));
    }

private:
    // ------------------------------------------------------------ saving changes to stored events

    // Every column of the event's row and of its detail rows, for comparing a
    // stored event before and after.
    QString EventSnapshot(int eventId)
    {
        // Each query's columns are joined by commas, with a "|" after each query. The parts are
        // joined by ";", so a change in any column or row changes the text.
        QStringList parts;
        // The last query binds the id only to satisfy its placeholder: "? > 0" keeps every gear
        // row. Changed gear totals therefore show up in the snapshot wherever the gear is.
        const char *queries[] = {
            "select * from event where evt_id = ?",
            "select ev_hr_resting, ev_hr_chron, ev_hr_max, ev_hr_in_zone, ev_hr_scale_id, ev_hr_time, ev_hr_notes, "
            "ev_weight, ev_weight_scale_id, ev_sleep, ev_body_fat from event_vitals where ev_evt_id = ?",
            "select el_et_id, el_lap_id, el_time, el_distance, el_calories, el_scale_id, el_notes from event_lap "
            "where el_evt_id = ? order by el_lap_id",
            "select eg_gear_id from event_gear where eg_evt_id = ? order by eg_gear_id",
            "select ew_measurement, ew_scale_id from event_weather where ew_evt_id = ? order by ew_scale_id",
            "select gear_name, gear_total_distance from gear where ? > 0 order by gear_id"};
        for (const char *sql : queries) {
            const TStringArray grid = db().Query(QString::fromLatin1(sql), {eventId});
            for (const auto &column : grid)
                parts << QStringList(column.begin(), column.end()).join(QLatin1Char(','));
            parts << QStringLiteral("|");
        }
        return parts.join(QLatin1Char(';'));
    }

    QString GearTotal(const char *name)
    {
        // Gear totals are compared as text, as stored: "15", "13.11" and "0".
        return QueryCell(db(), QStringLiteral("select gear_total_distance from gear where gear_name = ?"),
                         {QString::fromLatin1(name)});
    }

    QString EventCell(const char *column, int eventId)
    {
        // The column name is put into the SQL text. The tests pass only fixed column names.
        return QueryCell(db(), QStringLiteral("select %1 from event where evt_id = ?").arg(QString::fromLatin1(column)),
                         {eventId});
    }

    // A click on a gear item's name, as the user makes it.
    static void ClickGear(TfrmNewEvent &d, const QString &name)
    {
        auto *gear = W<QListWidget>(&d, "cklGear");
        const QList<QListWidgetItem *> items = gear->findItems(name, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        const QRect rect = gear->visualItemRect(items.front());
        // The click is placed near the row's right end, on the name and away from the check
        // indicator. The item then toggles once, as gearRowClickTogglesOnce showed.
        QTest::mouseClick(gear->viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 4, rect.center().y()));
    }

    // A stored run on Trail Shoes with two laps.
    TEventInfoStructure StoredRunWithLapsAndGear()
    {
        // The template record has no row, so gear and laps can be added before it is stored.
        TEventInfoStructure r = StoredRunTemplate();
        // With the gear attached, saving adds the event's 5 miles to Trail Shoes: 10 + 5 = 15.
        r.gear.push_back(*GetGearInformation(m_shoesId));
        const int longRun = GetEventTypeID(QStringLiteral("Long Run"));
        const int miles = GetDistanceTableID(QStringLiteral("Mile(s)"));
        for (int lap = 1; lap <= 2; ++lap) {
            TEventLapStructure l;
            l.el_lap_id = lap;
            l.el_et_id = longRun;
            // Each lap is 20 minutes over 2.5 miles with 105 calories, and only the first has a
            // note.
            l.el_time = QStringLiteral("20:00.00");
            l.el_distance = QStringLiteral("2.5");
            l.el_scale_id = miles;
            l.el_calories = 105;
            l.el_notes = lap == 1 ? QStringLiteral("first") : QString();
            r.laps.push_back(l);
        }
        r.lap_count = 2;
        // The event is stored once, with its laps and gear, and takes its new id.
        r.evt_id = db().SaveNewEvent(r);
        return r;
    }

    TEventInfoStructure StoredRunTemplate()
    {
        // StoredRun gives a complete record. Its row is deleted again and the id set to 0, so the
        // caller can change the record and store it anew.
        TEventInfoStructure r = StoredRun();
        // The distance and scale are passed along because deleting an event also takes its
        // distance back from its gear. StoredRun has no gear.
        db().DeleteEvent(r.evt_id, r.evt_distance, r.evt_scale_id);
        r.evt_id = 0;
        return r;
    }

private slots:
    // What the set-up loaded is no change: OK on an untouched event writes nothing.
    void okWithoutChangesWritesNothing_data()
    {
        QTest::addColumn<QString>("storedTitle");
        QTest::addColumn<QString>("title");
        // The spaces in the stored title must survive an unchanged OK, though a new title is
        // trimmed when saved.
        QTest::newRow("titled") << "  Morning run  " << "  Morning run  ";
        // A null title stays null, shown as "<null>" by the query below.
        QTest::newRow("untitled") << "" << "<null>";
    }

    void okWithoutChangesWritesNothing()
    {
        QFETCH(QString, storedTitle);
        QFETCH(QString, title);
        TEventInfoStructure record = StoredRunWithLapsAndGear();
        // The title is written straight into the row, null when empty, so the dialog reads exactly
        // that.
        db().RunSQL(QStringLiteral("update event set evt_title = ? where evt_id = ?"),
                    {storedTitle.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(storedTitle),
                     record.evt_id});
        record.evt_title = storedTitle;
        const QString before = EventSnapshot(record.evt_id);
        TfrmNewEvent d(nullptr, &record, FORM_MODE_MODIFY_EVENT);
        B(&d, "btnSave")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.Editor.SavedEventCount(), 1);
        const QString storedNow = QueryCell(
            db(), QStringLiteral("select coalesce(evt_title, '<null>') from event where evt_id = ?"), {record.evt_id});
        QCOMPARE(storedNow, title);
        // Nothing in the event, its laps, gear, weather, vitals or any gear total changes.
        QCOMPARE(EventSnapshot(record.evt_id), before);
        // The result record still reports the stored 210 calories.
        QCOMPARE(d.SavedEvents.front().evt_calories, 210.0f);
        QCOMPARE(m_ui->count(QStringLiteral("error")), 0);
    }

    void loggingAPlannedEventMakesItLogged_data()
    {
        QTest::addColumn<bool>("withGear");
        QTest::newRow("unchanged") << false;
        QTest::newRow("with gear") << true;
    }

    void loggingAPlannedEventMakesItLogged()
    {
        QFETCH(bool, withGear);
        TEventInfoStructure record = StoredPlanned();
        // A real end time is written both to the row and to the record, so OK is enabled when
        // logging.
        record.evt_end_time = QStringLiteral("01:50:00.00");
        db().RunSQL(QStringLiteral("update event set evt_end_time = ? where evt_id = ?"),
                    {record.evt_end_time, record.evt_id});
        TfrmNewEvent d(nullptr, &record, FORM_MODE_LOG_PLANNED_EVENT);
        if (withGear) {
            B(&d, "btnMore")->click();
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            // In the "with gear" row, Road Shoes is checked while logging.
            ClickGear(d, QStringLiteral("Road Shoes"));
        }
        QVERIFY(B(&d, "btnSave")->isEnabled());
        B(&d, "btnSave")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(EventCell("evt_type", record.evt_id).toInt(), EVENT_LOGGED);
        // Logging keeps the planned distance and time.
        QCOMPARE(EventCell("evt_distance", record.evt_id), QStringLiteral("13.1"));
        QCOMPARE(EventCell("evt_end_time", record.evt_id), QStringLiteral("01:50:00.00"));
        // The planned event added nothing to its gear; the logged one adds its distance.
        QCOMPARE(GearTotal("Road Shoes"), withGear ? QStringLiteral("13.1") : QStringLiteral("0"));
        QCOMPARE(GearTotal("Trail Shoes"), QStringLiteral("10"));
        // The result record reports the calories as stored.
        QCOMPARE(d.SavedEvents.front().evt_calories, EventCell("evt_calories", record.evt_id).toFloat());
    }

    // A course chosen while logging offers its length and unit; what the
    // dialog then shows is what is stored.
    void loggingWithACourseStoresItsDistance()
    {
        TEventInfoStructure record = StoredPlanned();
        record.evt_end_time = QStringLiteral("00:52:00.00");
        db().RunSQL(QStringLiteral("update event set evt_end_time = ? where evt_id = ?"),
                    {record.evt_end_time, record.evt_id});
        // Harbour 10K is 10 kilometres.
        db().Reference().SaveNewCourse(QStringLiteral("Harbour 10K"), QString(), QStringLiteral("10"),
                                       GetDistanceTableID(QStringLiteral("Kilometer(s)")), QStringLiteral("05/01/2020"),
                                       QString());
        gblGetCourseInfo();
        TfrmNewEvent d(nullptr, &record, FORM_MODE_LOG_PLANNED_EVENT);
        auto *course = d.findChild<QComboBox *>(QStringLiteral("cboCourse"));
        course->setCurrentIndex(course->findText(QStringLiteral("Harbour 10K")));
        // In log mode a course's length is offered; modify mode keeps the distance.
        QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("edtDistance"))->text(), QStringLiteral("10"));
        QVERIFY(B(&d, "btnSave")->isEnabled());
        B(&d, "btnSave")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // The stored distance and unit are those the course offered.
        QCOMPARE(EventCell("evt_distance", record.evt_id), QStringLiteral("10"));
        QCOMPARE(EventCell("evt_scale_id", record.evt_id).toInt(), GetDistanceTableID(QStringLiteral("Kilometer(s)")));
    }

    void distanceUnitAndGearChangesMoveTheGearTotals_data()
    {
        QTest::addColumn<QString>("distance");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("switchGear");
        QTest::addColumn<QString>("trail");
        QTest::addColumn<QString>("road");
        // Each row gives the change to make and the totals Trail Shoes and Road Shoes must end
        // with. Trail starts at 10 and the run adds 5.
        QTest::newRow("distance") << "8" << "" << false << "18" << "0";
        // 5 kilometres are 3.11 miles, so Trail Shoes ends at 10 + 3.11.
        QTest::newRow("unit") << "" << "Kilometer(s)" << false << "13.11" << "0";
        // Moving the run to Road Shoes takes its 5 miles from Trail (back to 10) and gives them to
        // Road.
        QTest::newRow("gear") << "" << "" << true << "10" << "5";
        // The new 6.5 miles go only to Road Shoes.
        QTest::newRow("distance and gear") << "6.5" << "" << true << "10" << "6.5";
    }

    void distanceUnitAndGearChangesMoveTheGearTotals()
    {
        QFETCH(QString, distance);
        QFETCH(QString, unit);
        QFETCH(bool, switchGear);
        QFETCH(QString, trail);
        QFETCH(QString, road);
        const TEventInfoStructure record = StoredRunWithLapsAndGear();
        QCOMPARE(GearTotal("Trail Shoes"), QStringLiteral("15"));
        // The lap row ids are kept to show that saving didn't rewrite the laps.
        const QString lapsBefore = db().Query(QStringLiteral("select group_concat(el_id) from event_lap"))[0][0];
        TfrmNewEvent d(nullptr, &record, FORM_MODE_MODIFY_EVENT);
        B(&d, "btnMore")->click();
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        if (!distance.isEmpty())
            Type(E(&d, "edtDistance"), distance);
        if (!unit.isEmpty())
            QVERIFY(Choose(C(&d, "cboDistance"), unit));
        if (switchGear) {
            // Trail Shoes is clicked off and Road Shoes on, so the event ends with one gear link.
            ClickGear(d, QStringLiteral("Trail Shoes"));
            ClickGear(d, QStringLiteral("Road Shoes"));
        }
        B(&d, "btnSave")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));

        const QString stored = distance.isEmpty() ? QStringLiteral("5") : distance;
        QCOMPARE(EventCell("evt_distance", record.evt_id), stored);
        const int scale = GetDistanceTableID(unit.isEmpty() ? QStringLiteral("Mile(s)") : unit);
        QCOMPARE(EventCell("evt_scale_id", record.evt_id).toInt(), scale);
        // Calories are counted again when the distance or unit changes. Switching gear alone keeps
        // the stored 210.
        const float calories = switchGear && distance.isEmpty()
            ? 210.0f
            : GetCalorieCount(stored, scale, QStringLiteral("00:40:00.00"), EVENT_CLASS_RUN,
                              frmMainState().CurrentUserWeight);
        QCOMPARE(EventCell("evt_calories", record.evt_id).toFloat(), calories);
        QCOMPARE(d.SavedEvents.front().evt_calories, calories);
        QCOMPARE(GearTotal("Trail Shoes"), trail);
        QCOMPARE(GearTotal("Road Shoes"), road);
        QCOMPARE(QueryCount(db(), QStringLiteral("select count(*) from event_gear where eg_evt_id = ?"),
                            {record.evt_id}),
                 1);
        // The laps were not touched.
        QCOMPARE(db().Query(QStringLiteral("select group_concat(el_id) from event_lap"))[0][0], lapsBefore);

        // Deleting the event afterwards takes back exactly what it now adds.
        db().DeleteEvent(record.evt_id, stored, scale);
        QCOMPARE(GearTotal("Trail Shoes"), QStringLiteral("10"));
        QCOMPARE(GearTotal("Road Shoes"), QStringLiteral("0"));
    }

    void weatherChangesByScale_data()
    {
        QTest::addColumn<bool>("uncheckWeather");
        QTest::addColumn<QString>("rows");   // measurement@scale code, by scale
        // Unticking Weather removes every weather row.
        QTest::newRow("weather unchecked") << true << "";
        // The rows of both scales go before the new one is written.
        QTest::newRow("celsius edited") << false << "20@SCALE_TEMP_CEL";
    }

    void weatherChangesByScale()
    {
        QFETCH(bool, uncheckWeather);
        QFETCH(QString, rows);
        TEventInfoStructure record = StoredRunTemplate();
        QVERIFY(db().Reference().SaveNewWxCondition(QStringLiteral("Sunny")));
        gblGetWxConditions();
        const int sunny = QueryCell(db(), QStringLiteral("select wx_id from weather where wx_name = 'Sunny'")).toInt();
        QVERIFY(sunny > 0);
        record.evt_wx_id = sunny;
        // The event is stored with a Fahrenheit and a Celsius temperature plus a humidity.
        record.weather.push_back({0, QStringLiteral("60"), ScaleId("SCALE_TEMP_FAHR")});
        record.weather.push_back({0, QStringLiteral("15"), ScaleId("SCALE_TEMP_CEL")});
        record.weather.push_back({0, QStringLiteral("40"), ScaleId("SCALE_HUMIDITY")});
        record.evt_id = db().SaveNewEvent(record);
        // The preference was switched to Celsius after the event was stored.
        frmMainState().DefaultTemperatureScale = TEMP_CELSIUS;

        TfrmNewEvent d(nullptr, &record, FORM_MODE_MODIFY_EVENT);
        B(&d, "btnMore")->click();
        // The stored weather ticks the box, even under the new preference.
        QVERIFY(X(&d, "chkWeather")->isChecked());
        if (uncheckWeather)
            X(&d, "chkWeather")->click();
        else
            TypeSpin(W<QSpinBox>(&d, "updTemp"), QStringLiteral("20"));
        B(&d, "btnSave")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));

        QStringList stored;
        const TStringArray grid = db().Query(QStringLiteral("select ew_measurement, ew_scale_id from event_weather "
                                                            "where ew_evt_id = ? and ew_scale_id <> ? order by ew_id"),
                                             {record.evt_id, ScaleId("SCALE_HUMIDITY")});
        // The decimals are cut off and each scale id is turned into its code, so "20.0" on the
        // Celsius scale reads "20@SCALE_TEMP_CEL".
        if (!grid.empty())
            for (size_t row = 0; row < grid[0].size(); ++row)
                stored << grid[0][row].section(QLatin1Char('.'), 0, 0) + QLatin1Char('@')
                        + GetSystemLookupTableValue(grid[1][row].toInt());
        // After the edit only the Celsius row of 20 remains; the old Fahrenheit and Celsius rows
        // are both gone.
        QCOMPARE(stored.join(QLatin1Char(',')), rows);
        // The humidity and the condition go only with the weather.
        QCOMPARE(QueryCount(db(), QStringLiteral("select count(*) from event_weather where ew_evt_id = ? "
                                                 "and ew_scale_id = ?"),
                            {record.evt_id, ScaleId("SCALE_HUMIDITY")}),
                 uncheckWeather ? 0 : 1);
        // Without weather, the condition id is stored as 0, not as the remembered Sunny.
        QCOMPARE(EventCell("evt_wx_id", record.evt_id).toInt(), uncheckWeather ? 0 : sunny);
    }

    void choosingALapRowWritesNoLaps()
    {
        const TEventInfoStructure record = StoredRunWithLapsAndGear();
        const QString lapColumns = QStringLiteral(
            "select group_concat(el_et_id || '/' || el_lap_id || '/' || el_time || '/' || el_distance || '/' || "
            "el_scale_id || '/' || coalesce(el_notes, '-'), ';') from event_lap where el_evt_id = ?");
        // The lap columns and row ids are kept to show that choosing a row rewrites nothing.
        const QString before = QueryCell(db(), lapColumns, {record.evt_id});
        const QString idsBefore = QueryCell(db(), QStringLiteral("select group_concat(el_id) from event_lap"));
        TfrmNewEvent d(nullptr, &record, FORM_MODE_MODIFY_EVENT);
        Laps(&d)->setCurrentItem(Laps(&d)->topLevelItem(1));
        // Choosing a lap row tags the list modified, yet OK must not rewrite the laps.
        QCOMPARE(d.Marks().Tag(Laps(&d)), int(TAG_MODIFIED));
        B(&d, "btnSave")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(QueryCell(db(), QStringLiteral("select group_concat(el_id) from event_lap")), idsBefore);
        QCOMPARE(QueryCell(db(), lapColumns, {record.evt_id}), before);
        QCOMPARE(QueryCount(db(), QStringLiteral("select count(*) from event_lap where el_evt_id = ? and el_et_id = ?"),
                            {record.evt_id, GetEventTypeID(QStringLiteral("Long Run"))}),
                 2);
        // The gear total keeps its 15, the 5 miles counted only once.
        QCOMPARE(GearTotal("Trail Shoes"), QStringLiteral("15"));
    }

    // The weight remembered in pounds is offered in kilograms after the
    // units change to metric, and stored with the kilograms' unit; so is the
    // user's own weight when nothing is remembered yet.
    void rememberedWeightFollowsTheUnits()
    {
        frmMainState().DefaultMeasurementScale = MEASURE_METRIC;
        {
            TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
            // 70 lbs are 31.75 kg, shown as 31.8.
            QCOMPARE(E(&d, "edtWeight")->text(), QStringLiteral("31.8"));   // Pat's 70 lbs
            B(&d, "btnCancel")->click();
        }

        frmMainState().DefaultMeasurementScale = MEASURE_IMPERIAL;
        {
            TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
            QCOMPARE(X(&d, "chkWeight")->text(), QStringLiteral("Weight (lbs)"));
            X(&d, "chkWeight")->click();
            Type(E(&d, "edtWeight"), QStringLiteral("150"));
            // Cancel remembers the typed 150, in pounds.
            B(&d, "btnCancel")->click();
        }
        frmMainState().DefaultMeasurementScale = MEASURE_METRIC;
        TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
        QCOMPARE(X(&d, "chkWeight")->text(), QStringLiteral("Weight (kgs)"));
        QVERIFY(X(&d, "chkWeight")->isChecked());
        // 150 lbs are 68.04 kg, shown as 68, with the box checked and the label in kilograms.
        QCOMPARE(E(&d, "edtWeight")->text(), QStringLiteral("68"));
        FillRun(&d);
        B(&d, "btnSave")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // The stored weight is 68.0 with the metric scale's id.
        QCOMPARE(QueryCell(db(), QStringLiteral("select ev_weight || '/' || ev_weight_scale_id from event_vitals")),
                 QStringLiteral("68.0/%1").arg(ScaleId("SCALE_TYPE_MET")));
    }

    // Switching the units back and forth gives back the weight typed, the
    // user's own weight included: only what the box shows is converted.
    void unitSwitchesGiveBackTheWeightTyped_data()
    {
        QTest::addColumn<int>("typedIn");
        QTest::addColumn<QString>("typed");   // empty: nothing typed, Pat's own 70 offered
        QTest::addColumn<QString>("shownInOther");
        QTest::addColumn<int>("patMadeIn");   // the units Pat was made with
        const int imperial = MEASURE_IMPERIAL, metric = MEASURE_METRIC;
        // Each row: the units the weight is typed in, the typed text, what the other units show,
        // and the units the user was made with.
        QTest::newRow("150 lbs") << imperial << "150" << "68" << imperial;
        QTest::newRow("999.9 lbs") << imperial << "999.9" << "453.5" << imperial;
        // 0.1 lbs are 0.045 kg, shown as 0.05.
        QTest::newRow("0.1 lbs") << imperial << "0.1" << "0.05" << imperial;
        // 68 kg are 149.9 lbs.
        QTest::newRow("68 kgs") << metric << "68" << "149.9" << imperial;
        QTest::newRow("Pat's own weight") << imperial << "" << "31.8" << imperial;
        // Metric is units too, not the "none" of 0: 70 kgs are 154.3 lbs.
        QTest::newRow("a metric Pat's own weight") << metric << "" << "154.3" << metric;
    }

    void unitSwitchesGiveBackTheWeightTyped()
    {
        QFETCH(int, typedIn);
        QFETCH(QString, typed);
        QFETCH(QString, shownInOther);
        QFETCH(int, patMadeIn);
        // The user's units are written straight into the user row so that both kinds of user can
        // be tried.
        db().RunSQL(QStringLiteral("update user_info set ui_scale_id = ? where ui_id = ?"),
                    {patMadeIn, frmMainState().CurrentUser});
        // The other system is the one the typed weight must convert into.
        const int other = typedIn == MEASURE_IMPERIAL ? MEASURE_METRIC : MEASURE_IMPERIAL;
        // Opens the editor in the system, types the weight when given, and
        // closes it; what the weight box showed.
        auto open = [this](int system, const QString &weight) {
            frmMainState().DefaultMeasurementScale = system;
            TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
            if (!weight.isEmpty()) {
                X(&d, "chkWeight")->click();
                Type(E(&d, "edtWeight"), weight);
            }
            const QString shown = E(&d, "edtWeight")->text();
            B(&d, "btnCancel")->click();
            return shown;
        };
        // With nothing typed, the user's own 70 is what comes back in the typing units.
        const QString expected = typed.isEmpty() ? QStringLiteral("70") : typed;
        // The user's own weight is first offered in the other units, before
        // anything is remembered.
        if (!typed.isEmpty())
            QCOMPARE(open(typedIn, typed), expected);
        // Two rounds show that converting back and forth doesn't drift: each opening converts only
        // what the box showed.
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(open(other, QString()), shownInOther);
            QCOMPARE(open(typedIn, QString()), expected);
        }
        // No messages are expected at any point.
        QCOMPARE(m_ui->messages.size(), size_t(0));
    }

    // Switching the temperature scale back and forth gives back the
    // temperature typed, that of a stored event opened and closed included:
    // only what the box shows is converted, and a new event stores what its
    // box shows, in the scale of the day.
    void scaleSwitchesGiveBackTheTemperatureTyped_data()
    {
        QTest::addColumn<int>("typedIn");
        // -99 stands for "nothing typed" in the lambda below, and for "a stored event's
        // temperature" in the data.
        QTest::addColumn<int>("typed");   // -99: none typed; a stored event's is shown and left
        QTest::addColumn<int>("shownInOther");
        const int c = TEMP_CELSIUS, f = TEMP_FAHRENHEIT;
        QTest::newRow("48 F") << f << 48 << 9;
        // 49 °F is 9.4 °C, also shown as 9. Going back must still give 49, not the 48 that 9 °C
        // would make.
        QTest::newRow("49 F") << f << 49 << 9;
        QTest::newRow("130 F") << f << 130 << 54;
        // 21 °C is 69.8 °F, shown as 70.
        QTest::newRow("21 C") << c << 21 << 70;
        // Opened while the preference is Celsius, it shows its own 48 F.
        QTest::newRow("a stored event's 48 F") << f << -99 << 9;
    }

    void scaleSwitchesGiveBackTheTemperatureTyped()
    {
        QFETCH(int, typedIn);
        QFETCH(int, typed);
        QFETCH(int, shownInOther);
        const int other = typedIn == TEMP_CELSIUS ? TEMP_FAHRENHEIT : TEMP_CELSIUS;
        // Opens the editor in the scale, types the temperature when given,
        // and closes it; what the temperature box showed.
        auto open = [](int scale, int temperature) {
            // The lambda opens a dialog in the scale, types the temperature unless -99, and
            // returns what the box showed before Cancel.
            frmMainState().DefaultTemperatureScale = scale;
            TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
            if (temperature != -99) {
                B(&d, "btnMore")->click();
                X(&d, "chkWeather")->click();
                X(&d, "chkTemperature")->click();
                TypeSpin(W<QSpinBox>(&d, "updTemp"), QString::number(temperature));
            }
            const int shown = W<QSpinBox>(&d, "updTemp")->value();
            B(&d, "btnCancel")->click();
            return shown;
        };
        int expected = typed;
        if (typed == -99) {
            TEventInfoStructure record = StoredRunTemplate();
            record.weather.push_back({0, QStringLiteral("48"), ScaleId("SCALE_TEMP_FAHR")});
            record.evt_id = db().SaveNewEvent(record);
            frmMainState().DefaultTemperatureScale = other;
            TfrmNewEvent d(nullptr, &record, FORM_MODE_MODIFY_EVENT);
            // The stored 48 °F is shown as it was stored, though the preference is Celsius.
            QCOMPARE(W<QSpinBox>(&d, "updTemp")->value(), 48);
            // Cancelling the stored event's dialog makes its 48 °F the remembered temperature.
            B(&d, "btnCancel")->click();
            expected = 48;
        } else {
            QCOMPARE(open(typedIn, typed), typed);
        }
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(open(other, -99), shownInOther);
            QCOMPARE(open(typedIn, -99), expected);
        }

        frmMainState().DefaultTemperatureScale = other;
        TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
        // The remembered temperature stays ticked in the other scale.
        QVERIFY(X(&d, "chkTemperature")->isChecked());
        FillRun(&d);
        B(&d, "btnSave")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const QString scale = QLatin1String(other == TEMP_CELSIUS ? "SCALE_TEMP_CEL" : "SCALE_TEMP_FAHR");
        QCOMPARE(QueryCell(db(), QStringLiteral("select ew_measurement || '@' || ew_scale_id from event_weather "
                                                "where ew_evt_id = ?"),
                           {d.SavedEvents[0].evt_id}),
                 QStringLiteral("%1.0@%2").arg(shownInOther).arg(ScaleId(scale.toLatin1().constData())));
        QCOMPARE(m_ui->messages.size(), size_t(0));
    }

    void eventWithoutVitalsGetsThemWhenEntered_data()
    {
        QTest::addColumn<bool>("enter");
        QTest::newRow("nothing entered") << false;
        QTest::newRow("resting HR and weight") << true;
    }

    void eventWithoutVitalsGetsThemWhenEntered()
    {
        QFETCH(bool, enter);
        TEventInfoStructure record = StoredRunTemplate();
        record.vitals = TVitalStatsStructure();
        // Every vital set to -1 means none was entered, so storing the event writes no vitals row.
        record.vitals.ev_hr_resting = record.vitals.ev_hr_chron = record.vitals.ev_hr_max = -1;
        record.vitals.ev_hr_in_zone = record.vitals.ev_hr_scale_id = -1;
        record.vitals.ev_weight = record.vitals.ev_sleep = record.vitals.ev_body_fat = QStringLiteral("-1");
        record.evt_id = db().SaveNewEvent(record);
        QCOMPARE(TableCount(db(), QStringLiteral("event_vitals")), 0);
        TfrmNewEvent d(nullptr, &record, FORM_MODE_MODIFY_EVENT);
        // An event without vitals opens with them unused.
        QVERIFY(!d.VitalsUsed);
        B(&d, "btnMore")->click();
        if (enter) {
            X(&d, "chkHRRest")->click();
            TypeSpin(W<QSpinBox>(&d, "updHRRest"), QStringLiteral("55"));
            X(&d, "chkWeight")->click();
            Type(E(&d, "edtWeight"), QStringLiteral("71.5"));
        }
        B(&d, "btnSave")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // A vitals row exists only when something was entered.
        QCOMPARE(TableCount(db(), QStringLiteral("event_vitals")), enter ? 1 : 0);
        if (enter) {
            // The weight is stored with the current units' scale id, and the unentered sleep as
            // null.
            QCOMPARE(QueryCell(db(), QStringLiteral("select ev_hr_resting || '/' || ev_weight || '/' || "
                                                    "ev_weight_scale_id || '/' || coalesce(ev_sleep, '-') from "
                                                    "event_vitals where ev_evt_id = ?"),
                               {record.evt_id}),
                     QStringLiteral("55/71.5/%1/-").arg(TEventEditor::WeightScaleId(frmMainState().DefaultMeasurementScale)));
        }
    }

    void plannedEventStoresTheCorrectedTime()
    {
        TEventInfoStructure record = StoredPlanned();
        // Stored calories of 123 must survive a change to a planned event.
        db().RunSQL(QStringLiteral("update event set evt_calories = 123 where evt_id = ?"), {record.evt_id});
        const QString before = EventSnapshot(record.evt_id);
        TfrmNewEvent d(nullptr, &record, FORM_MODE_MODIFY_PLANNED_EVENT);
        // 75 minutes are corrected: 01:75 becomes 02:15.
        TypeTime(E(&d, "mskEventTime"), QStringLiteral("01:75:00.00"));
        B(&d, "btnSave")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(EventCell("evt_end_time", record.evt_id), QStringLiteral("02:15:00.00"));
        QCOMPARE(EventCell("evt_calories", record.evt_id).toFloat(), 123.0f);
        QCOMPARE(EventCell("evt_type", record.evt_id).toInt(), EVENT_PLANNED);
        // The result record tells the calories the event has.
        QCOMPARE(d.SavedEvents.front().evt_calories, 123.0f);
        // With the end time put back, the snapshot must match the one taken before, so only the
        // time changed.
        db().RunSQL(QStringLiteral("update event set evt_end_time = '00:00:00.00' where evt_id = ?"), {record.evt_id});
        QCOMPARE(EventSnapshot(record.evt_id), before);
    }

    void failedChangeLeavesTheEventAsItWas_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("procedure");
        // Each row makes a trigger refuse one write and names the store procedure that must be
        // logged.
        QTest::newRow("logged, gear link fails")
            << int(FORM_MODE_MODIFY_EVENT) << "before insert on event_gear" << "SaveEventChanges";
        QTest::newRow("planned, event update fails")
            << int(FORM_MODE_MODIFY_PLANNED_EVENT) << "before update on event" << "SavePlannedEventChanges";
    }

    void failedChangeLeavesTheEventAsItWas()
    {
        QFETCH(int, mode);
        QFETCH(QString, trigger);
        QFETCH(QString, procedure);
        const bool logged = mode == FORM_MODE_MODIFY_EVENT;
        const TEventInfoStructure record = logged ? StoredRunWithLapsAndGear() : StoredPlanned();
        const QString before = EventSnapshot(record.evt_id);
        // The trigger aborts the write, which fails the whole store.
        db().RunSQL(QStringLiteral("create trigger refuse ") + trigger
                    + QStringLiteral(" begin select raise(abort, 'refused'); end"));

        TfrmNewEvent d(nullptr, &record, mode);
        B(&d, "btnMore")->click();
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        Type(E(&d, "edtTitle"), QStringLiteral("Changed"));
        Type(E(&d, "edtDistance"), QStringLiteral("9"));
        if (logged) {
            // The logged case also changes the gear, the HR and a lap choice, so that all of them
            // must be taken back too.
            ClickGear(d, QStringLiteral("Road Shoes"));
            X(&d, "chkHRChron")->click();
            Laps(&d)->setCurrentItem(Laps(&d)->topLevelItem(0));
        }
        B(&d, "btnSave")->click();

        QVERIFY(d.result() != QDialog::Accepted);
        // After a failed store the dialog stays open, with no event saved and no record handed
        // back.
        QVERIFY(d.isVisible());
        QCOMPARE(d.Editor.SavedEventCount(), 0);
        QVERIFY(d.SavedEvents.empty());
        QCOMPARE(m_ui->count(QStringLiteral("An error has occurred")), 1);
        // The store procedure is named in the error log at the database's path.
        QVERIFY(ErrorLogText(m_db->path()).contains(procedure));
        // The failed store leaves every stored column, detail row and gear total unchanged.
        QCOMPARE(EventSnapshot(record.evt_id), before);
        QCOMPARE(E(&d, "edtTitle")->text(), QStringLiteral("Changed"));
        QCOMPARE(E(&d, "edtDistance")->text(), QStringLiteral("9"));

        // Once the store takes it, the same entries are stored.
        db().RunSQL(QStringLiteral("drop trigger refuse"));
        // With the trigger gone, the same click stores the same entries.
        B(&d, "btnSave")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.Editor.SavedEventCount(), 1);
        QCOMPARE(EventCell("evt_title", record.evt_id), QStringLiteral("Changed"));
        QCOMPARE(EventCell("evt_distance", record.evt_id), QStringLiteral("9"));
        if (logged) {
            // Trail Shoes has 10 + 9 and the newly ticked Road Shoes 0 + 9, and both laps remain.
            QCOMPARE(GearTotal("Trail Shoes"), QStringLiteral("19"));
            QCOMPARE(GearTotal("Road Shoes"), QStringLiteral("9"));
            QCOMPARE(TableCount(db(), QStringLiteral("event_lap")), 2);
        }
    }
};

// Runs the test class with a full application object, since the dialogs need one.
QTEST_MAIN(TestNewEvent)
#include "test_newevent.moc"
