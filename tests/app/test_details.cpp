// The event detail panes as the user sees them: lap columns wide enough for
// their texts, the multisport lap columns, and the notes page's two memos.

#include "DataModule.h"
#include "DetailPanes.h"
#include "EventChanges.h"
#include "EventListController.h"
#include "Lookups.h"
#include "MainWindow.h"
#include "EventTreeController.h"
#include "StoreChanges.h"
#include "TestSupport.h"
#include "ui_MainWindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

TEventLapStructure Lap(int number, const char *type, const char *time, const char *distance, const char *scale,
                       float calories, const char *notes = "")
{
    TEventLapStructure lap;
    lap.el_lap_id = number;
    lap.el_et_id = GetEventTypeID(QString::fromLatin1(type));
    lap.el_time = QString::fromLatin1(time);
    lap.el_distance = QString::fromLatin1(distance);
    lap.el_scale_id = ScaleId(scale);
    lap.el_calories = calories;
    lap.el_notes = QString::fromLatin1(notes);
    return lap;
}

struct TDetailsFixture : TWindowFixture {
    TDetailsFixture()
    {
        TEventInfoStructure tri = LoggedEvent(QDate(2024, 6, 9), "Triathlon", "General", "32.1", "02:41:07.00", 1850.25f);
        tri.laps = {Lap(1, "Laps", "00:31:40.00", "1650", "SCALE_DISTANCE_YD", 310),
                    Lap(2, "Other (multisport)", "00:02:55.00", "0", "SCALE_DISTANCE_MI", 12.5f),
                    Lap(3, "Ride", "01:20:12.00", "24.8", "SCALE_DISTANCE_MI", 1022.75f),
                    Lap(4, "Training Run", "00:46:20.00", "5.5", "SCALE_DISTANCE_MI", 505, "Hot, walked the aid stations")};
        triathlon = StoreLogged(tri);
        TEventInfoStructure run = LoggedEvent(QDate(2024, 6, 11), "Long Run", "Treadmill", "6.25", "00:52:30.00", 640);
        run.laps = {Lap(1, "Long Run", "00:08:24.00", "1", "SCALE_DISTANCE_MI", 102.5f),
                    Lap(2, "Long Run", "00:44:06.00", "5.25", "SCALE_DISTANCE_MI", 537.5f)};
        this->run = StoreLogged(run);
        w->resize(1024, 768);
        // The columns' width ranges, as at start.
        w->List().ResizeColumns();
        w->details()->SetLapColumnLimits();
        w->show();
        QVERIFY_THROWS_NO_EXCEPTION(w->LoadUserEvents());
    }
    void select(int id)
    {
        QTreeWidgetItem *node = w->Tree().FindEventNode(TEventKey{EVENT_LOGGED, id});
        QVERIFY(node);
        tree()->setCurrentItem(node);
        QCoreApplication::processEvents();
    }
    // Every shown lap column is as wide as its caption and each of its texts.
    void checkLapTextsFit()
    {
        QTreeWidget *laps = form()->lsvLapData;
        const QFontMetrics fm(laps->font());
        const QFontMetrics headerFm(laps->header()->font());
        for (int c = 0; c < laps->columnCount(); ++c) {
            if (laps->isColumnHidden(c))
                continue;
            const int width = laps->header()->sectionSize(c);
            const QString caption = laps->headerItem()->text(c);
            QVERIFY2(width >= headerFm.horizontalAdvance(caption) + 8, qPrintable(caption));
            for (int r = 0; r < laps->topLevelItemCount(); ++r) {
                const QString text = laps->topLevelItem(r)->text(c);
                QVERIFY2(width >= fm.horizontalAdvance(text) + 6,
                         qPrintable(QStringLiteral("%1: \"%2\" in %3 pixels").arg(caption, text).arg(width)));
            }
        }
    }
    int triathlon = 0;
    int run = 0;
};

} // namespace

class TestDetails : public QObject {
    Q_OBJECT
private slots:
    void lapColumnsFitTheirTexts();
    void ratesInTheUsersUnit();
    void weightInTheUsersUnit_data();
    void weightInTheUsersUnit();
    void multisportLapColumns();
    void notesMemosShareTheWidth();
    void panesFollowTheStore();
    void panesWithoutAWindow();
    void unreadableStoredTimesLeaveTheirFiguresEmpty();
};

void TestDetails::lapColumnsFitTheirTexts()
{
    TDetailsFixture f;
    f.select(f.run);
    QTreeWidget *laps = f.form()->lsvLapData;
    QCOMPARE(laps->topLevelItemCount(), 2);
    QCOMPARE(laps->topLevelItem(0)->text(4), QStringLiteral("8:24 min/mile"));
    f.checkLapTextsFit();
    f.select(f.triathlon);
    f.checkLapTextsFit();
    // A width the user chose wider than the texts stays.
    laps->header()->resizeSection(5, 140);
    f.select(f.run);
    QCOMPARE(laps->header()->sectionSize(5), 140);
    QCOMPARE(f.ui.messages.size(), size_t(0));
}

// The pane's paces and speeds follow the user's unit.
void TestDetails::ratesInTheUsersUnit()
{
    TDetailsFixture f;
    frmMainState().DefaultMeasurementScale = MEASURE_METRIC;
    f.select(f.run);
    QVERIFY(f.form()->lsvLapData->topLevelItem(0)->text(4).endsWith(QLatin1String(" min/km")));
    QVERIFY(f.form()->lsvLapData->topLevelItem(0)->text(5).endsWith(QLatin1String(" kph")));
    QVERIFY(f.form()->lblAvgPace->text().endsWith(QLatin1String(" min/km")));
    QVERIFY(f.form()->lblAvgSpeed->text().endsWith(QLatin1String(" kph")));
    frmMainState().DefaultMeasurementScale = MEASURE_IMPERIAL;
}

// The metrics pane shows a weight in the user's unit, as the editor offers
// it, whichever unit it was stored in; one stored without a unit as it is.
void TestDetails::weightInTheUsersUnit_data()
{
    AddWeightShownRows();
}

void TestDetails::weightInTheUsersUnit()
{
    QFETCH(QString, weight);
    QFETCH(QString, scale);
    QFETCH(int, measurement);
    QFETCH(QString, shown);
    TDetailsFixture f;
    TEventInfoStructure e = LoggedEvent(QDate(2024, 6, 12), "Long Run", "Treadmill", "5", "00:45:00.00", 500);
    e.vitals.ev_weight = weight;
    e.vitals.ev_weight_scale_id = scale.isEmpty() ? 0 : ScaleId(scale.toLatin1().constData());
    const int id = StoreLogged(e);
    QVERIFY_THROWS_NO_EXCEPTION(f.w->LoadUserEvents());
    frmMainState().DefaultMeasurementScale = measurement;
    f.select(id);
    const QString metric = f.metric(QStringLiteral("Weight"));
    frmMainState().DefaultMeasurementScale = MEASURE_IMPERIAL;
    QCOMPARE(metric, shown);
    QCOMPARE(f.ui.messages.size(), size_t(0));
}

void TestDetails::multisportLapColumns()
{
    TDetailsFixture f;
    QTreeWidget *laps = f.form()->lsvLapData;
    QHeaderView *header = laps->header();
    f.select(f.triathlon);
    QVERIFY(!laps->isColumnHidden(3));
    QCOMPARE(laps->topLevelItem(1)->text(3), QStringLiteral("Other (multisport)"));
    // The type grows past its start width of 75 to show its longest text and
    // has no maximum; the calories stay within 60 to 75.
    QVERIFY(header->sectionSize(3) > 75);
    header->resizeSection(3, 400);
    QCOMPARE(header->sectionSize(3), 400);
    header->resizeSection(6, 200);
    QCOMPARE(header->sectionSize(6), 75);
    header->resizeSection(6, 20);
    QCOMPARE(header->sectionSize(6), 60);

    // Any other class hides the type again; the calories take their usual range.
    f.select(f.run);
    QVERIFY(laps->isColumnHidden(3));
    header->resizeSection(6, 90);
    QCOMPARE(header->sectionSize(6), 90);
    f.select(f.triathlon);
    QVERIFY(!laps->isColumnHidden(3));
    QCOMPARE(header->sectionSize(6), 75);
}

void TestDetails::notesMemosShareTheWidth()
{
    TDetailsFixture f;
    f.select(f.triathlon);
    f.form()->pgcEventData->setCurrentWidget(f.form()->tabNotes);
    QCoreApplication::processEvents();
    const QPlainTextEdit *hr = f.form()->memHRNotes;
    const QPlainTextEdit *course = f.form()->memCourse;
    QVERIFY(hr->width() > 100);
    QVERIFY(qAbs(hr->width() - course->width()) <= 1);
    QVERIFY(course->x() > hr->x() + hr->width());
    QCOMPARE(hr->y(), course->y());
    QCOMPARE(hr->height(), course->height());
    // The captions stand over their memos.
    QCOMPARE(f.form()->lblCourseDescription->x(), course->x());
    QVERIFY(f.form()->lblCourseDescription->y() < course->y());
}

// The shown event's panes follow what is committed to the window's store,
// whoever wrote it: changes and renamed reference data are shown, a deletion
// empties the panes; a rolled-back group and another store change nothing.
void TestDetails::panesFollowTheStore()
{
    TDetailsFixture f;
    f.select(f.run);
    TdbModule &db = f.db.db();
    QTreeWidget *laps = f.form()->lsvLapData;
    QCOMPARE(laps->topLevelItemCount(), 2);
    const TEventKey run{EVENT_LOGGED, f.run};

    // Another store's notice about an event of the same id is not ours.
    TdbModule other;
    TStoreChangeSet gone;
    gone.events.push_back({f.run, QDate(2024, 6, 11), TEventChangeKind::Deleted});
    emit TStoreChanges::Instance().Changed(&other, gone);
    QCOMPARE(laps->topLevelItemCount(), 2);
    QCOMPARE(f.w->details()->Shown(), run);

    // The laps are rewritten in the store, not through a command.
    TEventChanges oneLap;
    oneLap.laps = std::vector<TEventLapStructure>{Lap(1, "Long Run", "00:52:30.00", "6.25", "SCALE_DISTANCE_MI", 640)};
    db.UpdateEvent(f.run, oneLap);
    QCOMPARE(laps->topLevelItemCount(), 1);
    QCOMPARE(laps->topLevelItem(0)->text(1), QStringLiteral("00:52:30.00"));

    // The event type is renamed: the pane names it anew.
    const int longRun = GetEventTypeID(QStringLiteral("Long Run"));
    const TEventTypeStructure before = db.Reference().GetEventTypeInfo(longRun);
    QVERIFY(db.Reference().UpdateEventType(longRun, QStringLiteral("Long Slow Run"), before.et_desc, before.et_class,
                                           before));
    QCOMPARE(f.form()->lblEventType->text(), QStringLiteral("Long Slow Run"));
    QCOMPARE(laps->topLevelItemCount(), 1);

    // A deletion that is rolled back leaves everything on screen.
    try {
        db.Transaction([&] {
            db.DeleteEvent(f.run, QStringLiteral("6.25"), ScaleId("SCALE_DISTANCE_MI"));
            throw std::runtime_error("undone");
        });
    } catch (const std::runtime_error &) {
    }
    QCOMPARE(laps->topLevelItemCount(), 1);
    QCOMPARE(f.w->details()->Shown(), run);

    // Deleted: nothing of the event stays. It is the user's last event, so
    // the tree has no other event to select in its stead (with another event
    // in its week, the tree selects the week, whose list shows that event).
    db.DeleteEvent(f.triathlon, QStringLiteral("32.1"), ScaleId("SCALE_DISTANCE_MI"));
    QCOMPARE(f.w->details()->Shown(), run);
    db.DeleteEvent(f.run, QStringLiteral("6.25"), ScaleId("SCALE_DISTANCE_MI"));
    QCOMPARE(laps->topLevelItemCount(), 0);
    QVERIFY(f.form()->lblEventDate->text().isEmpty());
    QVERIFY(f.form()->lblEventType->text().isEmpty());
    QVERIFY(!f.w->details()->Shown().isValid());
    QCOMPARE(f.ui.messages.size(), size_t(0));
}

// The panes on a bare form: they read the event's laps from the store they
// are given, show rates in the unit their source gives (not the shared
// state's), and follow a notice handed to them.
void TestDetails::panesWithoutAWindow()
{
    TTestDatabase db;
    db.addUser(QStringLiteral("Pat"));
    TEventInfoStructure run = LoggedEvent(QDate(2024, 6, 11), "Long Run", "Treadmill", "6.25", "00:52:30.00", 640);
    run.laps = {Lap(1, "Long Run", "00:08:24.00", "1", "SCALE_DISTANCE_MI", 102.5f)};
    run.evt_id = StoreLogged(run);
    run.laps.clear();
    run.lap_count = -1;   // as the tree holds it: details not read yet
    frmMainState().DefaultMeasurementScale = MEASURE_IMPERIAL;

    QMainWindow host;
    Ui::frmMain form;
    form.setupUi(&host);
    auto *node = new TTreeNode(NODE_LOGGED_EVENT, run);
    form.trvEvents->addTopLevelItem(node);
    TDetailSources sources;
    sources.store = [&db] { return &db.db(); };
    sources.measurementSystem = [] { return MEASURE_METRIC; };
    sources.findNode = [node](const TEventKey &key) { return key == KeyOf(*EventOf(node)) ? node : nullptr; };
    TDetailPaneWidgets widgets;
    widgets.tree = form.trvEvents;
    widgets.eventDate = form.lblEventDate;
    widgets.startTime = form.lblEventStartTime;
    widgets.eventType = form.lblEventType;
    widgets.course = form.lblCourse;
    widgets.courseDescription = form.memCourse;
    widgets.laps = form.lsvLapData;
    widgets.metrics = form.valMetrics;
    widgets.gear = form.lstGear;
    widgets.notes = form.memNotes;
    widgets.hrNotes = form.memHRNotes;
    widgets.totalDistance = form.lblTotalDistance;
    widgets.totalTime = form.lblTotalTime;
    widgets.avgSpeed = form.lblAvgSpeed;
    widgets.avgPace = form.lblAvgPace;
    widgets.calsBurned = form.lblCalsBurned;
    TDetailPanes panes(widgets, sources, nullptr);
    panes.SetUpMetrics();

    panes.LoadEventInfoDetails(node);
    QCOMPARE(panes.Shown(), (TEventKey{EVENT_LOGGED, run.evt_id}));
    QCOMPARE(form.lsvLapData->topLevelItemCount(), 1);
    QVERIFY(form.lsvLapData->topLevelItem(0)->text(4).endsWith(QLatin1String(" min/km")));

    TEventChanges twoLaps;
    twoLaps.laps = std::vector<TEventLapStructure>{Lap(1, "Long Run", "00:08:24.00", "1", "SCALE_DISTANCE_MI", 102.5f),
                                                   Lap(2, "Long Run", "00:44:06.00", "5.25", "SCALE_DISTANCE_MI", 537.5f)};
    TStoreChangeSet changed;
    changed.events.push_back({run.evt_id, run.evt_date, TEventChangeKind::Changed});
    db.db().UpdateEvent(run.evt_id, twoLaps);   // the window would hear this; the panes are told
    panes.StoreChanged(changed);
    QCOMPARE(form.lsvLapData->topLevelItemCount(), 2);

    // Another event's change leaves them alone.
    TStoreChangeSet other;
    other.events.push_back({run.evt_id + 1, run.evt_date, TEventChangeKind::Deleted});
    panes.StoreChanged(other);
    QCOMPARE(form.lsvLapData->topLevelItemCount(), 2);
}

// Times another program stored in a form the conversions cannot read (a
// section of three digits) leave only their own pace and speed empty: the other
// laps and the rest of the event are shown, and the showing reports them once.
void TestDetails::unreadableStoredTimesLeaveTheirFiguresEmpty()
{
    TDetailsFixture f;
    TRecordingReports reports;
    TdbModule &db = *dbModule();
    db.RunSQL(QStringLiteral("update event_lap set el_time = ? where el_evt_id = ? and el_lap_id = 1"),
              {QStringLiteral("100:00:00.00"), f.run});
    db.RunSQL(QStringLiteral("update event set evt_end_time = ?, evt_notes = ? where evt_id = ?"),
              {QStringLiteral("00:100:00.0"), QStringLiteral("Windy"), f.run});
    f.w->LoadUserEvents();
    reports.reports.clear();
    f.select(f.run);

    QTreeWidget *laps = f.form()->lsvLapData;
    QCOMPARE(laps->topLevelItemCount(), 2);
    QCOMPARE(laps->topLevelItem(0)->text(4), QString());
    QCOMPARE(laps->topLevelItem(0)->text(5), QString());
    QVERIFY(laps->topLevelItem(1)->text(4).endsWith(QStringLiteral("min/mile")));
    QCOMPARE(f.form()->memNotes->toPlainText(), QStringLiteral("Windy"));
    QCOMPARE(f.form()->lblTotalTime->text(), QStringLiteral("00:100:00.0"));
    QCOMPARE(f.form()->lblAvgPace->text(), QString());
    QCOMPARE(f.form()->lblCalsBurned->text(), QStringLiteral("640"));
    QCOMPARE(reports.reports.size(), size_t(1));
    QCOMPARE(reports.reports[0].UnitName, QStringLiteral("Main"));
    QCOMPARE(reports.reports[0].ProcedureName, QStringLiteral("LoadEventInfoDetails"));
    QVERIFY(reports.reports[0].ErrorMessage.contains(QStringLiteral("100:00:00.00")));
    QVERIFY(reports.reports[0].ErrorMessage.contains(QStringLiteral("00:100:00.0")));
    // The next event has nothing to report.
    f.select(f.triathlon);
    QCOMPARE(laps->topLevelItemCount(), 4);
    QCOMPARE(reports.reports.size(), size_t(1));
}

QTEST_MAIN(TestDetails)
#include "test_details.moc"
