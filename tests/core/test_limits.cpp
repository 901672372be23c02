// The event editor's limits at their ends: a value exactly at a limit is
// taken, only one beyond it is refused or counted as missing.

#include "TestSupportCore.h"

#include "AppState.h"
#include "EventEditor.h"
#include "Lookups.h"

#include <QtTest>

#include <memory>

class TestLimits : public QObject {
    Q_OBJECT
private:
    // Both fixtures are rebuilt for every test function by init and destroyed by cleanup, so no
    // test sees another test's data or reports.
    std::unique_ptr<TTestDatabase> m_db;
    std::unique_ptr<TRecordingReports> m_reports;

private slots:
    void init()
    {
        m_db = std::make_unique<TTestDatabase>();
        m_reports = std::make_unique<TRecordingReports>();
        m_db->addUser();
        // Loads the type and course caches from the fresh database. GetEventTypeID and GetCourseID
        // below resolve "Long Run" and "General" through them.
        gblGetEventTypes();
        gblGetCourseInfo();
    }
    void cleanup()
    {
        // Every test must finish without a report, including the rows whose entries are refused; a
        // refusal shows up only in the check's result.
        QVERIFY(m_reports->reports.empty());
        m_reports.reset();
        m_db.reset();
        // Runs after both fixtures are released, so the shared program state starts over for the
        // next test.
        TTestProgramFolder::resetProgramState();
    }

    void lapEntriesAtTheirLimits_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("distance");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("first lap") << "1" << "00:05:00.00" << "1" << true;
        // Lap numbers 1 to 500 are accepted. 0 and 501 are the first values beyond each end.
        QTest::newRow("lap 500") << "500" << "00:05:00.00" << "1" << true;
        QTest::newRow("lap 0") << "0" << "00:05:00.00" << "1" << false;
        QTest::newRow("lap 501") << "501" << "00:05:00.00" << "1" << false;
        QTest::newRow("longest lap time") << "3" << "23:59:59.99" << "1" << true;
        // A lap time must stay below a full day: 23:59:59.99 passes and 24:00:00.00 does not.
        QTest::newRow("a day long") << "3" << "24:00:00.00" << "1" << false;
        QTest::newRow("longest lap distance") << "3" << "00:05:00.00" << "100000" << true;
    }
    void lapEntriesAtTheirLimits()
    {
        QFETCH(QString, number);
        QFETCH(QString, time);
        QFETCH(QString, distance);
        QFETCH(bool, accepted);
        TLapInput lap;
        lap.number = number;
        lap.time = lap.timeShown = time;
        lap.distance = distance;
        lap.distanceUnit = QStringLiteral("Mile(s)");
        lap.type = QStringLiteral("Long Run");
        const TLapCheck check = TEventEditor::CheckLapEntry(lap, false);
        // An empty message means the entry was accepted. An accepted row must then echo the lap
        // number and the full time.
        QCOMPARE(check.message.isEmpty(), accepted);
        if (accepted) {
            QCOMPARE(check.row.lap, number);
            QCOMPARE(check.row.fullTime, time);
        }
    }

    void eventDistanceAndTimeAtTheirLimits_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("distance");
        QTest::addColumn<QString>("elapsed");
        QTest::addColumn<bool>("distanceMissing");
        QTest::addColumn<bool>("timeMissing");
        const int logged = FORM_MODE_NEW_EVENT;
        const int planned = FORM_MODE_NEW_PLANNED_EVENT;
        QTest::newRow("largest distance and time") << logged << "100000" << "99:59:59.99" << false << false;
        QTest::newRow("distance beyond") << logged << "100000.01" << "00:50:00.00" << true << false;
        // 60 seconds carries into 100:00:00.00, one hundredth past the largest time, so the time
        // counts as missing.
        QTest::newRow("time carried past 99 hours") << logged << "5" << "99:59:60.00" << false << true;
        QTest::newRow("planned: largest distance alone") << planned << "100000" << "00:00:00.00" << false << false;
        // For a planned event, either the distance or the time may be zero on its own without
        // counting as missing.
        QTest::newRow("planned: largest time alone") << planned << "0" << "99:59:59.99" << false << false;
        QTest::newRow("planned: distance beyond") << planned << "100000.01" << "00:50:00.00" << true << false;
    }
    void eventDistanceAndTimeAtTheirLimits()
    {
        QFETCH(int, mode);
        QFETCH(QString, distance);
        QFETCH(QString, elapsed);
        QFETCH(bool, distanceMissing);
        QFETCH(bool, timeMissing);
        TEventEntry e;
        e.eventClass = EVENT_CLASS_RUN;
        e.date = QDate(2024, 3, 9);
        e.startTime = QTime(6, 45);
        e.eventTypeId = GetEventTypeID(QStringLiteral("Long Run"));
        e.eventTypeClass = EVENT_CLASS_RUN;
        e.courseId = GetCourseID(QStringLiteral("General"));
        e.distance = distance;
        e.distanceUnit = QStringLiteral("Mile(s)");
        e.elapsedShown = e.elapsed = elapsed;
        e.hrTime = QStringLiteral("00:00:00.00");
        const TEntryCheck c = TEventEditor(mode, nullptr).CheckEntries(e);
        QCOMPARE(c.distanceMissing, distanceMissing);
        QCOMPARE(c.timeMissing, timeMissing);
        // Complete holds only when neither the distance nor the time is missing.
        QCOMPARE(c.Complete(), !distanceMissing && !timeMissing);
    }
};

QTEST_MAIN(TestLimits)
#include "test_limits.moc"
