// The limits an imported event is held to, at their ends: a value exactly at
// a limit is kept; one beyond it refuses the event (distance, time, laps) or
// is left out and named (vitals, calories, weather), the rest kept.

#include "ImportPipeline.h"
#include "ImportTestSupport.h"

#include <QtTest>

namespace {
// Builds lap `number` with a fixed five-minute time and the given distance text, which defaults to
// "1"; Set numbers its laps from 1.
TEventLapStructure Lap(int number, const QString &distance = QStringLiteral("1"))
{
    TEventLapStructure lap;
    lap.el_lap_id = number;
    lap.el_time = QStringLiteral("00:05:00.00");
    lap.el_distance = distance;
    return lap;
}

// Makes one weather entry whose scale is found by its code through ScaleId and whose value is kept
// as text, so a value such as "warm" can reach the check unchanged.
TWeatherInfoStructure Weather(const char *scaleCode, const QString &value)
{
    TWeatherInfoStructure w;
    w.scale_id = ScaleId(scaleCode);
    w.text = value;
    return w;
}

// A sound imported run: 5 miles in 50 minutes on General, nothing else given.
TImportedEvent Run()
{
    TImportedEvent e;
    // The type and course are found by name in the program's data, so a TImportFixture must be set
    // up before Run is called, as each test here does.
    e.eventTypeId = GetEventTypeID(QStringLiteral("Long Run"));
    e.eventClass = EVENT_CLASS_RUN;
    e.courseId = GetCourseID(QStringLiteral("General"));
    e.date = QDate(2010, 5, 1);
    e.startTime = QTime(7, 0);
    e.distance = QStringLiteral("5");
    e.elapsed = QStringLiteral("00:50:00.00");
    return e;
}

// Sets one value of the event by its name; reads it back as text.
void Set(TImportedEvent &e, const QString &field, const QString &value)
{
    // Each name here matches one row of the limit tables below. "laps" pushes value.toInt() laps,
    // so "501" gives 501 laps. "lap distance" makes exactly two laps with the value on the second.
    // The three weather names replace the whole weather list with one entry. An unknown name stops
    // the run through qFatal, so a misspelt data row cannot pass unnoticed.
    if (field == QLatin1String("distance"))
        e.distance = value;
    else if (field == QLatin1String("time"))
        e.elapsed = value;
    else if (field == QLatin1String("laps"))
        for (int i = 1; i <= value.toInt(); ++i)
            e.laps.push_back(Lap(i));
    else if (field == QLatin1String("lap distance"))
        e.laps = {Lap(1), Lap(2, value)};
    else if (field == QLatin1String("resting"))
        e.vitals.ev_hr_resting = value.toInt();
    else if (field == QLatin1String("maximum"))
        e.vitals.ev_hr_max = value.toInt();
    else if (field == QLatin1String("average"))
        e.vitals.ev_hr_chron = value.toInt();
    else if (field == QLatin1String("in zone"))
        e.vitals.ev_hr_in_zone = value.toInt();
    else if (field == QLatin1String("weight"))
        e.vitals.ev_weight = value;
    else if (field == QLatin1String("sleep"))
        e.vitals.ev_sleep = value;
    else if (field == QLatin1String("body fat"))
        e.vitals.ev_body_fat = value;
    else if (field == QLatin1String("calories"))
        e.calories = value.toFloat();
    else if (field == QLatin1String("temperature"))
        e.temperature = value;
    else if (field == QLatin1String("humidity"))
        e.weather = {Weather("SCALE_HUMIDITY", value)};
    else if (field == QLatin1String("celsius"))
        e.weather = {Weather("SCALE_TEMP_CEL", value)};
    else if (field == QLatin1String("winds"))
        e.weather = {Weather("SCALE_WINDS", value)};
    else
        qFatal("no field %s", qPrintable(field));
}

// Reads a value back as text so the test can compare it before and after the check. Any name not
// matched above is taken to be a weather one: it returns the first entry's text, or "-1" when the
// list is empty. "lap distance" returns an empty string unless exactly two laps remain.
QString Get(const TImportedEvent &e, const QString &field)
{
    if (field == QLatin1String("distance"))
        return e.distance;
    if (field == QLatin1String("time"))
        return e.elapsed;
    if (field == QLatin1String("laps"))
        return QString::number(e.laps.size());
    if (field == QLatin1String("lap distance"))
        return e.laps.size() == 2 ? e.laps[1].el_distance : QString();
    if (field == QLatin1String("resting"))
        return QString::number(e.vitals.ev_hr_resting);
    if (field == QLatin1String("maximum"))
        return QString::number(e.vitals.ev_hr_max);
    if (field == QLatin1String("average"))
        return QString::number(e.vitals.ev_hr_chron);
    if (field == QLatin1String("in zone"))
        return QString::number(e.vitals.ev_hr_in_zone);
    if (field == QLatin1String("weight"))
        return e.vitals.ev_weight;
    if (field == QLatin1String("sleep"))
        return e.vitals.ev_sleep;
    if (field == QLatin1String("body fat"))
        return e.vitals.ev_body_fat;
    if (field == QLatin1String("calories"))
        return QString::number(double(e.calories));
    if (field == QLatin1String("temperature"))
        return e.temperature;
    return e.weather.empty() ? QStringLiteral("-1") : e.weather.front().text;
}
} // namespace

class TestImportLimits : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { TTestProgramFolder::resetProgramState(); }

    // Each entry of the table gives two rows. The value at the limit must be kept, and the value
    // just beyond it must have that entry's outcome. For example, "laps" gives "laps at its limit"
    // with 500 (kept) and "laps beyond" with 501 (refused).
    void valuesAtAndBeyondTheLimits_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("outcome");   // "kept", "refused" (the event) or "left out" (the value)
        const struct {
            // atLimit and beyond are passed as text, just as Set takes them, so fractional steps
            // such as "100000.5" test limits that are not whole numbers.
            const char *field, *atLimit, *beyond, *beyondOutcome;
        } limits[] = {
            {"distance", "100000", "100000.5", "refused"},
            {"time", "99:59:59.99", "100:00:00.00", "refused"},
            {"laps", "500", "501", "refused"},
            {"lap distance", "100000", "100000.5", "refused"},
            {"resting", "250", "251", "left out"},
            {"maximum", "250", "251", "left out"},
            {"average", "250", "251", "left out"},
            {"in zone", "250", "251", "left out"},
            {"weight", "1000", "1000.5", "left out"},
            {"sleep", "24", "24.5", "left out"},
            {"body fat", "100", "100.5", "left out"},
            {"calories", "100000", "100001", "left out"},
            {"temperature", "130", "130.5", "left out"},
            {"humidity", "100", "100.5", "left out"},
            {"celsius", "130", "131", "left out"},
            {"winds", "6", "7", "left out"},
        };
        for (const auto &l : limits) {
            QTest::addRow("%s at its limit", l.field) << l.field << l.atLimit << "kept";
            QTest::addRow("%s beyond", l.field) << l.field << l.beyond << l.beyondOutcome;
        }
        // The lower ends.
        QTest::newRow("resting at 1") << "resting" << "1" << "kept";
        QTest::newRow("maximum below 1 but not none") << "maximum" << "-5" << "left out";
        // Distance is bounded below at 0 inclusive: 0 is kept, while -0.5 refuses the whole event
        // rather than being left out.
        QTest::newRow("no distance") << "distance" << "0" << "kept";
        QTest::newRow("distance below 0") << "distance" << "-0.5" << "refused";
        // The temperature field and the Celsius weather entry share the same range, -20 to 130, on
        // both ends.
        QTest::newRow("coldest temperature") << "temperature" << "-20" << "kept";
        QTest::newRow("colder") << "temperature" << "-20.5" << "left out";
        QTest::newRow("coldest in celsius") << "celsius" << "-20" << "kept";
        QTest::newRow("colder in celsius") << "celsius" << "-21" << "left out";
        QTest::newRow("no calories") << "calories" << "0" << "kept";
        QTest::newRow("calories below 0") << "calories" << "-1" << "left out";
        QTest::newRow("weight 0") << "weight" << "0" << "kept";
        QTest::newRow("weight below 0") << "weight" << "-0.5" << "left out";
    }
    void valuesAtAndBeyondTheLimits()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, outcome);
        TImportFixture f;
        TImportedEvent e = Run();
        Set(e, field, value);
        // Taken after Set and before the check, so `before` is what the check would have to change
        // if it left the value out.
        const QString before = Get(e, field);
        QStringList leftOut;
        // The check returns a refusal text, which is empty when the event may be stored. It
        // appends one line to leftOut for each value it drops, and it may change `e`.
        const QString refusal = CheckImportLimits(e, leftOut);
        // For a refused event only the refusal is checked; what the check did to the event's other
        // values is not.
        if (outcome == QLatin1String("refused")) {
            QVERIFY2(!refusal.isEmpty(), qPrintable(Get(e, field)));
            return;
        }
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        if (outcome == QLatin1String("kept")) {
            QVERIFY2(leftOut.isEmpty(), qPrintable(leftOut.join(QLatin1Char('\n'))));
            QCOMPARE(Get(e, field), before);
        } else {
            // A value left out gives exactly one line, which holds the value as given, and the
            // field no longer reads back as before. For example, "resting" 251 gives one line
            // containing "251".
            QCOMPARE(leftOut.size(), 1);
            QVERIFY2(leftOut.front().contains(value), qPrintable(leftOut.front()));
            QVERIFY(Get(e, field) != before);
        }
        // Nothing else of the event moved.
        QCOMPARE(e.distance, field == QLatin1String("distance") ? value : QStringLiteral("5"));
        QCOMPARE(e.elapsed, field == QLatin1String("time") ? value : QStringLiteral("00:50:00.00"));
    }

    // The import log names each value left out as the editor labels it, with
    // the range it had to be in.
    void leftOutValuesAreNamed_data()
    {
        // `line` is the exact text expected in leftOut, quotes and range wording included.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("line");
        QTest::newRow("resting") << "resting" << "251" << "Resting heart rate 251 (not from 1 to 250)";
        QTest::newRow("in zone") << "in zone" << "-2" << "Heart rate in zone -2 (not from 1 to 250)";
        QTest::newRow("weight") << "weight" << "1000.5" << "Weight \"1000.5\" (not a number from 0 to 1000)";
        QTest::newRow("body fat") << "body fat" << "-1.5" << "Body fat \"-1.5\" (not a number from 0 to 100)";
        QTest::newRow("temperature") << "temperature" << "131" << "Temperature 131 (not from -20 to 130)";
        QTest::newRow("humidity") << "humidity" << "101" << "Humidity \"101\" (not a number from 0 to 100)";
        // A value that is no number at all is left out with the same wording as one out of range.
        QTest::newRow("celsius") << "celsius" << "warm" << "Celsius \"warm\" (not a number from -20 to 130)";
        QTest::newRow("winds") << "winds" << "7" << "Winds \"7\" (not a number from 0 to 6)";
    }
    void leftOutValuesAreNamed()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, line);
        TImportFixture f;
        TImportedEvent e = Run();
        Set(e, field, value);
        QStringList leftOut;
        // None of these values may refuse the event. leftOut is compared whole, and an empty
        // `line` would stand for no line at all.
        QVERIFY(CheckImportLimits(e, leftOut).isEmpty());
        QCOMPARE(leftOut, line.isEmpty() ? QStringList() : QStringList{line});
    }

    // Through the pipeline: a refused event fails, a kept one is stored
    // without a word, and a value left out is named in the day's import log.
    void valuesAtAndBeyondTheLimits_throughAnImport_data() { valuesAtAndBeyondTheLimits_data(); }
    void valuesAtAndBeyondTheLimits_throughAnImport()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, outcome);
        TImportFixture f;
        TImportedEvent e = Run();
        Set(e, field, value);
        // The pipeline takes its context from the fixture. TakeResult is read after Submit so that
        // it holds this event's counts and log.
        TImportPipeline pipeline(f.context());
        const TImportPipeline::TOutcome submitted = pipeline.Submit(e);
        const TImportResult r = pipeline.TakeResult();
        if (outcome == QLatin1String("refused")) {
            QCOMPARE(submitted, TImportPipeline::Failed);
            QCOMPARE(r.failedCount, 1);
            return;
        }
        QCOMPARE(submitted, TImportPipeline::Stored);
        // The error log is written only when a value was left out; an event kept whole leaves no
        // log.
        QCOMPARE(r.errorLogWritten, outcome == QLatin1String("left out"));
        if (r.errorLogWritten) {
            QFile log(r.errorLogPath);
            QVERIFY(log.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(log.readAll());
            // The log holds the value exactly as it was given.
            QVERIFY2(text.contains(value), qPrintable(text));
        }
    }
};

QTEST_GUILESS_MAIN(TestImportLimits)
#include "test_importlimits.moc"
