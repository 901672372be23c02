// The program's own event file: day numbers, the export written safely, and
// the round trip of a generated year of training into an empty data file.

#include "DataModule.h"
#include "EventLimits.h"
#include "EventStream.h"
#include "ImportTestSupport.h"
#include "Importer.h"
#include "ImporterRegistry.h"
#include "Numbers.h"
#include "OwnFormat.h"
#include "OwnFormatReader.h"

#include <QBuffer>
#include <QProcess>
#include <QtTest>

#include <cerrno>

namespace {
// An event as compared after the round trip: everything by name, not by id.
struct TFlatEvent {
    // Every field is text or a plain number, so events from two data files compare even though
    // their ids differ. Type, course and condition hold lookup names; vitals and each lap and
    // weather entry hold their values joined with '|'.
    QString key, title, type, course, condition, distance, elapsed, notes, vitals;
    // Holds evt_type, so a logged event read back as planned, or the reverse, shows as a
    // difference.
    int status = 0;
    // Compared with exact float equality, so an export and import must give back the very same
    // calories value, such as 200 + i for the generated year.
    float calories = 0;
    // One text per entry, in stored order; QStringList equality makes a change in lap order a
    // difference too.
    QStringList laps, weather, gear;
    // Used by the round trip and, through QCOMPARE on vectors of TFlatEvent, by
    // eventsAreReadInBatches. A field added to the struct is ignored by both until it is added
    // here.
    bool operator==(const TFlatEvent &o) const
    {
        return key == o.key && title == o.title && type == o.type && course == o.course && condition == o.condition
               && distance == o.distance && elapsed == o.elapsed && notes == o.notes && vitals == o.vitals
               && status == o.status && calories == o.calories && laps == o.laps && weather == o.weather
               && gear == o.gear;
    }
};

// Collects every event of the user, logged and planned, with its details. It sorts them by date
// and start time, so two data files can be compared index by index whatever their ids or week
// grouping.
std::vector<TEventInfoStructure> LoadAll(TdbModule &db)
{
    std::vector<TEventInfoStructure> all;
    // The order of the two statuses does not matter, because the sort below decides the final
    // order.
    for (int status : {EVENT_LOGGED, EVENT_PLANNED})
        for (TWeekGroup &week : UserEvents(db, status))
            for (TLoadedEventNode &node : week.events) {
                // Called on the record before it is copied, so the copy carries what the call
                // loaded; Flatten and LapTexts then read laps, vitals, weather and gear from it.
                db.GetEventDetails(node.record);
                all.push_back(node.record);
            }
    // std::sort is not stable, so two events with the same date and start time could come in
    // either order. The generated year avoids this: its logged dates are nine days apart and the
    // planned one falls in 2010.
    std::sort(all.begin(), all.end(), [](const auto &a, const auto &b) {
        // std::tie compares the date first and uses the start time only to break a tie of dates.
        return std::tie(a.evt_date, a.evt_start_time) < std::tie(b.evt_date, b.evt_start_time);
    });
    return all;
}

// Resolves ids to names through the lookup functions. It must therefore run while the lookups of
// the data file holding the events are loaded, which is why the round trip flattens its expected
// events before resetting the program state.
std::vector<TFlatEvent> Flatten(const std::vector<TEventInfoStructure> &events)
{
    std::vector<TFlatEvent> flat;
    for (const TEventInfoStructure &e : events) {
        TFlatEvent f;
        // Date and time as text; for the generated event with i = 0 this gives "2009-01-01
        // 05:00:00".
        f.key = e.evt_date.toString(Qt::ISODate) + QLatin1Char(' ') + e.evt_start_time.toString();
        f.title = e.evt_title;
        f.type = GetEventTypeNameValue(e.evt_et_id);
        f.course = GetCourseNameValue(e.evt_crs_id);
        // No lookup is made for an id of 0 or less, so an event without a condition always
        // flattens to an empty text.
        f.condition = e.evt_wx_id > 0 ? GetWeatherValue(e.evt_wx_id) : QString();
        f.distance = e.evt_distance;
        // evt_end_time holds the duration text given to LoggedEvent, such as "01:23:45.60" in
        // everyFieldOfOneEventSurvives.
        f.elapsed = e.evt_end_time;
        f.notes = e.evt_notes;
        f.status = e.evt_type;
        f.calories = e.evt_calories;
        const TVitalStatsStructure &v = e.vitals;
        // Holds resting, average (chron), maximum and in-zone heart rate, heart-rate notes,
        // weight, sleep and body fat. Heart-rate time and the scale ids are not part of it;
        // everyFieldOfOneEventSurvives checks those.
        f.vitals = QStringList{QString::number(v.ev_hr_resting), QString::number(v.ev_hr_chron),
                               QString::number(v.ev_hr_max), QString::number(v.ev_hr_in_zone), v.ev_hr_notes,
                               v.ev_weight, v.ev_sleep, v.ev_body_fat}
                       .join(QLatin1Char('|'));
        // Holds the lap id, time, distance, calories through FloatToStr, notes and lap event-type
        // name. Unlike LapTexts, it leaves out the distance scale.
        for (const TEventLapStructure &l : e.laps)
            f.laps << QStringList{QString::number(l.el_lap_id), l.el_time, l.el_distance,
                                  FloatToStr(l.el_calories), l.el_notes, GetEventTypeNameValue(l.el_et_id)}
                          .join(QLatin1Char('|'));
        // Weather keeps its scale as the raw id number, not the lookup name, so the comparison
        // relies on the two data files giving that scale the same id.
        for (const TWeatherInfoStructure &w : e.weather)
            f.weather << w.text + QLatin1Char('|') + QString::number(w.scale_id);
        // Gear is compared by name only, since gear ids differ between the source and target data
        // files.
        for (const TGearInfoStructure &g : e.gear)
            f.gear << g.gear_name;
        flat.push_back(f);
    }
    return flat;
}

// Writes the events through the export the dialog uses; the number written.
int ExportEvents(const QString &file, const std::vector<TEventInfoStructure> &events)
{
    // Hands every event to the sink through the feed lambda and returns the count that
    // ExportOwnFormatFile reports. failedWritesSayWhatHappened shows the export can call its feed
    // more than once. This lambda only reads the vector, so each pass yields the same events.
    return ExportOwnFormatFile(
        file,
        [&](const TExportSink &sink) {
            for (const TEventInfoStructure &e : events)
                sink(e);
        },
        QStringLiteral("Pat"), QStringLiteral("Version 1.0"));
}

// A file of the given bytes, written plainly.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    // QVERIFY and QCOMPARE in a void helper return from the helper only, not the calling test; the
    // failure is still recorded against the test.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A year of training of every class, stored in the fixture's data file.
void GenerateYear(TImportFixture &f)
{
    // Builds 40 logged events and 1 planned one, which is where the 41 checked by the round trip,
    // the batch test and the failed-write test comes from.
    TdbModule &db = f.db.db();
    const int miles = ScaleId("SCALE_DISTANCE_MI");
    // The course name holds an apostrophe, quotes and angle brackets, and its description an
    // ampersand, so the export must escape them and the import must restore them. Its length is
    // 3.1 miles.
    db.Reference().SaveNewCourse(QStringLiteral("Zoë's \"loop\" <north>"), QStringLiteral("Hilly & fast"),
                                 QStringLiteral("3.1"), miles, QStringLiteral("01/01/2009"), QString());
    // A multisport type is needed for laps that carry their own event type, as set further down.
    db.Reference().SaveNewEventType(QStringLiteral("Brick"), QString(), EVENT_CLASS_MULTISPORT);
    // Called after the saves, so the lookups by name that follow, in LoggedEvent and
    // GetEventTypeID, see the new course and type.
    gblGetCourseInfo();
    gblGetEventTypes();
    // The returned id is attached to the Long Run events; gblGetGearInfo follows so the gear's
    // name resolves later.
    const int shoes = InsertGear(QStringLiteral("Trail shoes"), QStringLiteral("0"), miles);
    gblGetGearInfo();
    // The five types are cycled by i % 5, so i = 3, 8, … 38 give the 8 Brick events that the batch
    // test counts with its class filter.
    const QStringList types = {QStringLiteral("Long Run"), QStringLiteral("Ride"), QStringLiteral("Laps"),
                               QStringLiteral("Brick"), QStringLiteral("Hiking")};
    // Events fall nine days apart from 2009-01-01; the last, i = 39, lands 351 days later, on
    // 2009-12-18, so all stay within one year and have distinct dates.
    for (int i = 0; i < 40; ++i) {
        const QString type = types[i % types.size()];
        // Every third event (i % 3 == 0) uses the odd-named course, the rest use General. The
        // distance runs 3.25 to 9.25, and the duration follows the digit d = i % 10; for i = 7 it
        // is "00:47:17.50".
        TEventInfoStructure e = LoggedEvent(QDate(2009, 1, 1).addDays(i * 9), type,
                                            i % 3 ? QStringLiteral("General") : QString::fromUtf8("Zoë's \"loop\" <north>"),
                                            QString::number(3 + i % 7) + QStringLiteral(".25"),
                                            QStringLiteral("00:4%1:1%1.50").arg(i % 10), float(200 + i));
        // Hours run 5 to 16, with minutes (i*7)%60 and seconds (i*13)%60; for i = 9 this gives
        // 14:03:57.
        e.evt_start_time = QTime(5 + i % 12, (i * 7) % 60, (i * 13) % 60);
        // Only every fourth event has a title, so both empty and set titles go through the round
        // trip.
        e.evt_title = i % 4 == 0 ? QStringLiteral("Race day %1").arg(i) : QString();
        // Quotes, an em dash, a diaeresis, an apostrophe, an ampersand and angle brackets test
        // both escaping and UTF-8 in the notes.
        e.evt_notes = QString::fromUtf8("Felt \"good\" — naïve 'pace' & <splits> #%1").arg(i);
        // Vitals are set on even events only; average heart rate, heart rate in zone and body fat
        // keep their defaults on all of them.
        if (i % 2 == 0) {
            e.vitals.ev_hr_resting = 50 + i % 5;
            e.vitals.ev_hr_max = 170 + i % 9;
            e.vitals.ev_hr_notes = QStringLiteral("steady");
            e.vitals.ev_weight = QStringLiteral("70.5");
            e.vitals.ev_sleep = QStringLiteral("7.5");
        }
        // Every third event gets the RAIN condition and a 61 °F reading, so some events carry
        // weather and some carry none.
        if (i % 3 == 0) {
            e.evt_wx_id = GetWeatherID(QStringLiteral("RAIN"));
            e.weather.push_back({0, QStringLiteral("61"), ScaleId("SCALE_TEMP_FAHR")});
        }
        // Gear is attached only to the Long Run events (i % 5 == 0), by both id and name.
        if (type == QLatin1String("Long Run")) {
            TGearInfoStructure g;
            g.gear_id = shoes;
            g.gear_name = QStringLiteral("Trail shoes");
            e.gear.push_back(g);
        }
        const bool multisport = type == QLatin1String("Brick");
        // The lap count is 2 when i % 3 == 1, plus 2 for a Brick. For example i = 13 (a Brick with
        // 13 % 3 == 1) gets 4 laps, i = 3 gets 2, i = 1 gets 2, and i = 0 gets none.
        for (int k = 1; k <= (i % 3 == 1 ? 2 : 0) + (multisport ? 2 : 0); ++k) {
            TEventLapStructure lap;
            lap.el_lap_id = k;
            // The lap time is built from k: "21:30", "22:30" and so on.
            lap.el_time = QStringLiteral("2%1:30").arg(k);
            lap.el_distance = QStringLiteral("1.5");
            lap.el_scale_id = miles;
            lap.el_calories = 50.5f;
            // Only the first lap has notes, so empty lap notes go through the round trip too.
            lap.el_notes = k == 1 ? QStringLiteral("first") : QString();
            // Multisport laps alternate Ride (odd k) and Long Run (even k); all other laps carry
            // 0, which names no lap type.
            lap.el_et_id = multisport ? GetEventTypeID(k % 2 ? QStringLiteral("Ride") : QStringLiteral("Long Run")) : 0;
            e.laps.push_back(lap);
        }
        // lap_count is kept equal to the laps actually attached.
        e.lap_count = int(e.laps.size());
        QVERIFY(db.SaveNewEvent(e) > 0);
    }
    // A planned event in the future of the import's clock.
    TEventInfoStructure planned = LoggedEvent(QDate(2010, 7, 4), QStringLiteral("Long Run"),
                                              QStringLiteral("General"), QStringLiteral("13.1"),
                                              QStringLiteral("00:00:00.00"), 0);
    // The status is set on the record before SavePlannedEvent. The round trip then expects
    // plannedCount 1 from this event, which has a distance of 13.1 but no duration and no
    // calories.
    planned.evt_type = EVENT_PLANNED;
    QVERIFY(db.SavePlannedEvent(planned) > 0);
}

// One good event and the event under test in a file of the program's own
// format; head goes before the events (type and course lists).
QByteArray OwnFile(const QByteArray &event, const QByteArray &head = {})
{
    // The leading event is on day 39212 (2007-05-10, per dayNumbers) with 8046.72 metres, which
    // the import turns into 5 miles. Because it comes first, tests look at imported[1] for the
    // event under test.
    return "<?xml version=\"1.0\"?><HalvoraEvents>" + head
           + "<EventInfo><Type>1</Type><Date>39212</Date><Distance>8046.72</Distance><StartTime>0.25</StartTime>"
             "<Class>0</Class><EventType>Long Run</EventType><Duration>00:45:10.00</Duration></EventInfo>"
           + event + "</HalvoraEvents>";
}

QString ReadText(const QString &path)
{
    // Returns an empty text when the file cannot be opened, so a missing log makes the later
    // contains checks fail instead of crashing.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The laps of a stored event, each as one text of its values.
QStringList LapTexts(const TEventInfoStructure &e)
{
    // Includes each lap's scale name but not its notes or lap type, which the events of many laps
    // never set.
    QStringList laps;
    for (const TEventLapStructure &l : e.laps)
        laps << QStringList{QString::number(l.el_lap_id), l.el_time, l.el_distance,
                            GetSystemLookupTableValue(l.el_scale_id), FloatToStr(l.el_calories)}
                    .join(QLatin1Char('|'));
    return laps;
}

// The "EventInfo" that the export writes of a stored event of that many
// laps, each of its own time, distance and calories, noted "the huge one";
// its laps as stored go to laps.
QByteArray ExportedEventOfLaps(int count, QStringList &laps)
{
    // The temporary folder outlives the fixture below, so the file can still be read after the
    // source data file is gone.
    QTemporaryDir keep;
    const QString file = keep.path() + QStringLiteral("/laps.xml");
    {
        TImportFixture source;
        TEventInfoStructure e = LoggedEvent(QDate(2009, 5, 17), QStringLiteral("Long Run"), QStringLiteral("General"),
                                            QStringLiteral("26.2"), QStringLiteral("03:30:00.00"), 2600);
        e.evt_notes = QStringLiteral("the huge one");
        for (int k = 1; k <= count; ++k) {
            TEventLapStructure lap;
            lap.el_lap_id = k;
            // Gives an "m:ss" time from k; k = 61 gives "6:01", since 61 % 7 + 1 = 6 and 61 % 60 =
            // 1.
            lap.el_time = QStringLiteral("%1:%2").arg(k % 7 + 1).arg(k % 60, 2, 10, QLatin1Char('0'));
            // The distance varies from 0.05 to 0.13 miles with k % 9; k = 4 gives "0.09".
            lap.el_distance = QString::number(0.05 + (k % 9) * 0.01, 'f', 2);
            lap.el_scale_id = ScaleId("SCALE_DISTANCE_MI");
            // The calories equal the lap number, so a lap read from its neighbour shows as a
            // difference.
            lap.el_calories = float(k);
            e.laps.push_back(lap);
        }
        e.lap_count = count;
        // qFatal rather than QVERIFY, because this runs while a _data function builds its rows,
        // where QVERIFY cannot return from the helper; it ends the whole run.
        if (source.db.db().SaveNewEvent(e) < 1)
            qFatal("could not store the event of many laps");
        // The event is reloaded from the store, so the laps recorded and exported are those that
        // storing kept.
        const std::vector<TEventInfoStructure> events = LoadAll(source.db.db());
        laps = LapTexts(events.front());
        if (ExportEvents(file, events) != 1)
            qFatal("could not export the event of many laps");
        // The program state is reset before the fixture is destroyed, as the other source scopes
        // in this file do.
        TTestProgramFolder::resetProgramState();
    }
    const QByteArray bytes = ReadText(file).toUtf8();
    // Cuts the first event element out of the export; 12 is the length of "</EventInfo>". If
    // either tag is missing the result is empty.
    const qsizetype from = bytes.indexOf("<EventInfo>");
    const qsizetype to = bytes.indexOf("</EventInfo>");
    return from < 0 || to < 0 ? QByteArray() : bytes.mid(from, to + 12 - from);
}

// A device that takes a few bytes and then fails as a full disk does.
class TFullDisk final : public QIODevice {
public:
    // The device opens itself for writing on construction, so writes can go to it straight away.
    explicit TFullDisk(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }
    // Counts the bytes accepted so far.
    qint64 written = 0;

protected:
    // Reading always fails; only writing is of use here.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override
    {
        // A write that would pass the room is refused whole, with the system text for ENOSPC as
        // the error. With room 2000 and 1990 already written, a write of 20 bytes returns -1 and
        // accepts nothing.
        if (written + size > m_room) {
            setErrorString(qt_error_string(ENOSPC));
            return -1;
        }
        written += size;
        // Otherwise the whole write is accepted and counted.
        return size;
    }

private:
    qint64 m_room;
};
} // namespace

// Each test builds its own data files through TImportFixture; cleanup resets the shared program
// state after every test function, so lookups never carry over.
class TestOwnFormat : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { TTestProgramFolder::resetProgramState(); }

    // The rows probe rounding: 0.270833333333333 days is 23399.99999… seconds, which must become
    // 06:30 rather than 06:29:59, and 0.99998842592 is just below 86399 seconds, which must become
    // 23:59:59.
    void dayNumbers_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<QTime>("time");
        QTest::newRow("06:30 written with 15 digits") << 0.270833333333333 << QTime(6, 30);
        QTest::newRow("just below a second") << 0.99998842592 << QTime(23, 59, 59);
        QTest::newRow("midnight") << 0.0 << QTime(0, 0);
        // Only the fraction .75 counts for the time, 18:00; the day number 39212 in front is
        // ignored.
        QTest::newRow("date with time") << 39212.75 << QTime(18, 0);
        // 0.9999999 days is 86399.991 seconds. Rounding would reach 86400, the next midnight, so
        // the expected 23:59:59 shows the time is held within the day.
        QTest::newRow("end of day stays in it") << 0.9999999 << QTime(23, 59, 59);
    }
    void dayNumbers()
    {
        QFETCH(double, number);
        QFETCH(QTime, time);
        QCOMPARE(DayFractionToTime(number), time);
        // These checks do not depend on the row and run for every one: the fraction of 39212.75 is
        // dropped for the date, a date gives back a whole day number, and 17:42:09 survives a
        // round trip through a fraction.
        QCOMPARE(DayNumberToDate(39212.75), QDate(2007, 5, 10));
        QCOMPARE(DateToDayNumber(QDate(2007, 5, 10)), 39212.0);
        QCOMPARE(DayFractionToTime(TimeToDayFraction(QTime(17, 42, 9))), QTime(17, 42, 9));
    }

    void roundTripIntoAnEmptyDataFile()
    {
        // The temporary folder outlives both fixtures, so the export made from the source can be
        // imported into the target.
        QTemporaryDir keep;
        const QString file = keep.path() + QStringLiteral("/year.xml");
        std::vector<TFlatEvent> expected;
        {
            TImportFixture source;
            GenerateYear(source);
            const std::vector<TEventInfoStructure> events = LoadAll(source.db.db());
            // 41 is the 40 logged events plus the planned one from GenerateYear.
            QCOMPARE(int(events.size()), 41);
            // Flattened while the source's lookups are still loaded, so the names are those of the
            // source data file.
            expected = Flatten(events);
            QCOMPARE(ExportEvents(file, events), int(events.size()));
            // The reset before the target fixture is built means the target starts with only its
            // own lookups.
            TTestProgramFolder::resetProgramState();
        }
        // The file is read once through a lambda; if it cannot be opened the bytes are empty and
        // the header check below fails.
        const QByteArray bytes = [&] {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QVERIFY(bytes.contains("<!--Halvora-->"));
        // The export must write event types first, then courses, then events, so that an import
        // reading in order finds the lists before the events that name them.
        QVERIFY(bytes.indexOf("<EventTypeInfo>") < bytes.indexOf("<CourseInfo>"));
        QVERIFY(bytes.indexOf("<CourseInfo>") < bytes.indexOf("<EventInfo>"));

        TImportFixture target;
        // The importer is chosen from the file, here an ".xml" file of the program's own root.
        const TImporter importer = CreateImporterFor(file);
        QVERIFY(importer);
        const TImportResult first = RunImport(importer, file, target.context());
        QVERIFY2(first.fileError.isEmpty(), qPrintable(first.fileError));
        QCOMPARE(first.failedCount, 0);
        QCOMPARE(int(first.imported.size()), 41);
        QCOMPARE(first.plannedCount, 1);
        // Flattened through the target's lookups, so names match even though the target's ids
        // differ from the source's.
        const std::vector<TFlatEvent> actual = Flatten(LoadAll(target.db.db()));
        QCOMPARE(int(actual.size()), int(expected.size()));
        // Both lists are sorted by date and time, so events are compared at the same index.
        for (size_t i = 0; i < actual.size(); ++i) {
            // TFlatEvent has no printer for test output, so the fields most likely to differ are
            // logged before the QVERIFY fails.
            if (!(actual[i] == expected[i]))
                qWarning() << "differs:" << expected[i].key << expected[i].laps << actual[i].laps << expected[i].vitals
                           << actual[i].vitals << expected[i].type << actual[i].type;
            QVERIFY(actual[i] == expected[i]);
        }
        // The course description and the type's class are not part of TFlatEvent, so they are
        // checked on their own.
        QCOMPARE(GetCourseDescription(GetCourseID(QString::fromUtf8("Zoë's \"loop\" <north>"))),
                 QStringLiteral("Hilly & fast"));
        QCOMPARE(GetEventTypeClass(GetEventTypeID(QStringLiteral("Brick"))), EVENT_CLASS_MULTISPORT);

        // A second import finds every event a duplicate.
        target.prompt.fallback = TImportPrompt::DuplicateNoToAll;
        // With DuplicateNoToAll as the answer, every event of the same file counts as a duplicate:
        // 41 duplicates and nothing imported.
        const TImportResult second = RunImport(importer, file, target.context());
        QCOMPARE(second.duplicateCount, 41);
        QVERIFY(second.imported.empty());
    }

    void commaDecimalsAndBrokenEvents()
    {
        TImportFixture f;
        // The extension ".ORV" is upper case, and the file still goes to the program's own
        // importer.
        const QString path = f.writeFile(
            QStringLiteral("comma.ORV"),
            "<?xml version=\"1.0\"?><HalvoraEvents>"
            "<EventInfo><Type>1</Type><Date>39212</Date><Distance>8851,392</Distance><StartTime>0,270833333333333</StartTime>"
            "<Class>0</Class><EventType>Long Run</EventType><Duration>00:45:10.00</Duration><Calories>512,5</Calories></EventInfo>"
            "<EventInfo><Type>1</Type><Date></Date><StartTime>0.25</StartTime><Class>0</Class><Notes>no date</Notes></EventInfo>"
            "<EventInfo><Type>1</Type><Date>39213</Date><StartTime>0.25</StartTime><Class>0</Class><Duration>00:30:00.00</Duration>"
            "<LapInfo><LapCount>3</LapCount><Lap><Duration>00:10:00.00</Duration><Distance>1609.344</Distance></Lap></LapInfo></EventInfo>"
            "<EventInfo><Type>4</Type><Date>39214</Date><StartTime>0.5</StartTime><Class>4</Class></EventInfo>"
            "</HalvoraEvents>");
        const TImporter importer = CreateImporterFor(path);
        QVERIFY(importer);
        // The second event has an empty date and the third a LapCount of 3 over a single lap. With
        // the fourth taken as imported[1], those two are the failures counted.
        const TImportResult r = RunImport(importer, path, f.context());
        QCOMPARE(int(r.imported.size()), 2);
        QCOMPARE(r.failedCount, 2);
        const TEventInfoStructure &e = r.imported[0];
        // Comma decimals are read as decimal points: 8851,392 metres divided by 1609.344 gives 5.5
        // miles, 0,270833… gives 06:30, and 512,5 gives 512.5 calories.
        QCOMPARE(e.evt_date, QDate(2007, 5, 10));
        QCOMPARE(e.evt_start_time, QTime(6, 30));
        QCOMPARE(e.evt_distance, QStringLiteral("5.5"));
        QCOMPARE(e.evt_calories, 512.5f);
        // The event has no Course element, so it has no course (-1) rather than the import's
        // default.
        QCOMPARE(e.evt_crs_id, -1);
        // Class Other without distance or time is logged in the program's own files.
        QCOMPARE(r.imported[1].evt_type, EVENT_LOGGED);
        // The fourth event names no event type, so it takes the import's default.
        QCOMPARE(r.imported[1].evt_et_id, f.context().defaults.eventTypeId);
    }

    void foreignFilesAreRefused()
    {
        TImportFixture f;
        // The root's local name matches, but the namespace makes it a foreign file; it gets the
        // same message as text that is not XML at all.
        const QString namespaced = f.writeFile(QStringLiteral("ns.orv"),
                                               "<HalvoraEvents xmlns=\"http://example.com/x\"/>");
        const QString notXml = f.writeFile(QStringLiteral("bad.orv"), "not xml at all");
        // The importer is used directly instead of through CreateImporterFor, so the refusal comes
        // from the reader and not from the choice of importer.
        const TImporter importer = ImportHalvoraEvents;
        QCOMPARE(RunImport(importer, namespaced, f.context()).fileError, InvalidOwnFormatMessage());
        QCOMPARE(RunImport(importer, notXml, f.context()).fileError, InvalidOwnFormatMessage());
        // ".xml" of another root is not the program's own file.
        const QString other = f.writeFile(QStringLiteral("other.xml"), "<History/>");
        // IsOwnFormatFile goes by the root element: an ".xml" file of another root is refused, and
        // "own.XML" with the right root is accepted whatever the case of its extension.
        QVERIFY(!IsOwnFormatFile(other));
        QVERIFY(IsOwnFormatFile(f.writeFile(QStringLiteral("own.XML"), "<HalvoraEvents/>")));
    }

    // A value that is there but cannot be read follows its field. A date,
    // class or lap distance fails its event: counted, written to the day's
    // import log with the reason, nothing of it stored; never read as 0. A
    // distance (read as 0) or calories are left out: the event is stored and
    // the log names the value. An event type of the file without a class is
    // not made either, but the events naming it do not fail: they take the
    // import's event type.
    void unreadableNumbersFollowTheirField_data()
    {
        // Each row joins the OwnFile good event with one bad event, and optionally a head of
        // lists.
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("event");
        QTest::addColumn<QString>("leftOut");   // empty: the event fails
        QTest::addColumn<QString>("reason");    // the reason the log or the user is told
        // The notes "the bad one" let the log be searched for the event that failed.
        const QByteArray start = "<EventInfo><Type>1</Type><Date>39300</Date><StartTime>0.5</StartTime><Class>0</Class>"
                                 "<Duration>00:30:00.00</Duration><Notes>the bad one</Notes>";
        // Left open on purpose: each row finishes the lap with the value under test.
        const QByteArray lap = "<LapInfo><LapCount>1</LapCount><Lap><Duration>00:10:00.00</Duration>";
        // A row with leftOut set expects the event to be stored and the named value to appear in
        // the log; an empty reason checks nothing, since every text contains the empty text.
        QTest::newRow("distance") << QByteArray() << start + "<Distance>abc</Distance></EventInfo>"
                                  << "Distance \"abc\" (not a number; read as 0)" << QString();
        QTest::newRow("calories") << QByteArray() << start + "<Calories>lots</Calories></EventInfo>"
                                  << "Calories \"lots\" (not a number)" << QString();
        // This event has no Duration and an unreadable date, and it must fail.
        QTest::newRow("date") << QByteArray()
                              << QByteArray("<EventInfo><Type>1</Type><Date>soon</Date><StartTime>0.5</StartTime>"
                                            "<Class>0</Class><Notes>the bad one</Notes></EventInfo>") << QString() << QString();
        // The class "run" replaces 0, which fails the event instead of being read as class 0.
        QTest::newRow("class") << QByteArray() << QByteArray(start).replace("<Class>0</Class>", "<Class>run</Class>")
                                                      + "</EventInfo>" << QString() << QString();
        QTest::newRow("lap calories") << QByteArray()
                                      << start + lap + "<Distance>1609</Distance><Calories>lots</Calories></Lap></LapInfo></EventInfo>"
                                      << "Lap calories \"lots\" (of lap 1, not a number)" << QString();
        // An unreadable lap distance fails the whole event, while unreadable lap calories are only
        // left out.
        QTest::newRow("lap distance") << QByteArray()
                                      << start + lap + "<Distance>far</Distance><Calories>5</Calories></Lap></LapInfo></EventInfo>" << QString() << QString();
        // The course listed with an unreadable length is not made, and the event naming it, in
        // other case, fails. An event naming a course no list has is kept without a course, as
        // unknownNamesAndMarkedUpNotes shows.
        QTest::newRow("course length")
            << QByteArray("<CourseInfo><Course><Name>Ten Loop</Name><Desc/><Length>ten</Length></Course></CourseInfo>")
            << start + "<Course>ten loop</Course></EventInfo>" << QString() << QString();
        // Texts a number reader might take for infinity or NaN are no numbers either.
        QTest::newRow("distance infinite") << QByteArray() << start + "<Distance>inf</Distance></EventInfo>"
                                           << "Distance \"inf\" (not a number; read as 0)" << QString();
        // 1e999 overflows a double, and it is treated as not a number, just as the text "lots" is.
        QTest::newRow("calories overflow") << QByteArray() << start + "<Calories>1e999</Calories></EventInfo>"
                                           << "Calories \"1e999\" (not a number)" << QString();
        // "nan" as a lap distance fails the event, in the same way as "far".
        QTest::newRow("lap distance nan")
            << QByteArray() << start + lap + "<Distance>nan</Distance></Lap></LapInfo></EventInfo>" << QString() << QString();
        QTest::newRow("course length infinite")
            << QByteArray("<CourseInfo><Course><Name>Ten Loop</Name><Desc/><Length>-inf</Length></Course></CourseInfo>")
            << start + "<Course>ten loop</Course></EventInfo>" << QString() << QString();
        // An event type whose class "x" cannot be read is not made, and the event naming it fails.
        QTest::newRow("event type class")
            << QByteArray("<EventTypeInfo><EventType><Name>Odd</Name><Class>x</Class></EventType></EventTypeInfo>")
            << start + "<EventType>Odd</EventType></EventInfo>" << QString() << QString();
        // A type with no class at all is not made either, but its events are stored with the
        // import's type; the reason here is the information given to the user.
        QTest::newRow("event type without class")
            << QByteArray("<EventTypeInfo><EventType><Name>Odd</Name><Desc>no class</Desc></EventType></EventTypeInfo>")
            << start + "<EventType>Odd</EventType></EventInfo>"
            << "Event type \"Odd\" (neither the file nor the data file has it; the event type chosen for the import "
               "was given)"
            << "The event type \"Odd\" was not created: it has no class.";
        // Markup where a number belongs is no number either, and ends nothing but its own.
        QTest::newRow("course length with markup")
            << QByteArray("<CourseInfo><Course><Name>Ten Loop</Name><Length><b>10</b></Length></Course></CourseInfo>")
            << start + "<Course>ten loop</Course></EventInfo>" << QString() << QString();
        // The markup is stripped and the text "10" is quoted in the log, yet the value still
        // counts as unreadable.
        QTest::newRow("distance with markup") << QByteArray() << start + "<Distance>1<b>0</b></Distance></EventInfo>"
                                              << "Distance \"10\" (not a number; read as 0)" << QString();
        // Markup with no text in it is unreadable too, not missing; so is markup
        // below the deepest level of the format (a lap's values).
        QTest::newRow("distance of markup alone") << QByteArray() << start + "<Distance><b/></Distance></EventInfo>"
                                                  << "Distance \"\" (not a number; read as 0)" << QString();
        // Markup alone quotes an empty text as the unreadable value.
        QTest::newRow("course length of markup alone")
            << QByteArray("<CourseInfo><Course><Name>Ten Loop</Name><Length><b/></Length></Course></CourseInfo>")
            << start + "<Course>ten loop</Course></EventInfo>" << QString() << "its length \"\" is not a number";
        QTest::newRow("event type class of markup alone")
            << QByteArray("<EventTypeInfo><EventType><Name>Odd</Name><Class><i/></Class></EventType></EventTypeInfo>")
            << start + "<EventType>Odd</EventType></EventInfo>" << QString() << "its class \"\" is not a whole number";
        QTest::newRow("class of markup alone")
            << QByteArray() << QByteArray(start).replace("<Class>0</Class>", "<Class><i/></Class>") + "</EventInfo>"
            << QString() << "The class \"\" is not a whole number";
        // A lap distance whose text reads "25900" through its markup is still refused, which fails
        // the event.
        QTest::newRow("lap distance with markup")
            << QByteArray() << start + lap + "<Distance>25<b>9</b>00</Distance><Calories>5</Calories></Lap></LapInfo></EventInfo>"
            << QString() << "The lap distance \"25900\" is not a number";
        QTest::newRow("lap distance of markup alone")
            << QByteArray() << start + lap + "<Distance><b/></Distance><Calories>5</Calories></Lap></LapInfo></EventInfo>"
            << QString() << "The lap distance \"\" is not a number";
    }
    // Runs each row and checks the stored result, the counts and the log.
    void unreadableNumbersFollowTheirField()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, event);
        QFETCH(QString, leftOut);
        QFETCH(QString, reason);
        TImportFixture f;
        // The bad event follows OwnFile's good event, so when it is stored it is imported[1].
        const QString path = f.writeFile(QStringLiteral("bad.orv"), OwnFile(event, head));
        const TImporter importer = ImportHalvoraEvents;
        const TImportResult r = RunImport(importer, path, f.context());
        QVERIFY2(r.fileError.isEmpty(), qPrintable(r.fileError));
        // The reason may go to the log or to the user's information, so both are searched
        // together.
        const QString log = ReadText(r.errorLogPath);
        const QString told = log + r.information.join(QLatin1Char('\n'));
        QVERIFY2(told.contains(reason), qPrintable(told));
        // A course or type that could not be read is not made, and the user is told.
        QCOMPARE(GetCourseID(QStringLiteral("Ten Loop")), -1);
        QCOMPARE(GetEventTypeID(QStringLiteral("Odd")), -1);
        // Any row with a head of lists must tell the user that something was not made.
        if (!head.isEmpty())
            QVERIFY(r.information.join(QLatin1Char('\n')).contains(QStringLiteral("was not created")));
        // Left-out branch: both events are stored, no failure is counted, and the bad one keeps
        // its notes and takes the import's event type.
        if (!leftOut.isEmpty()) {
            QCOMPARE(r.failedCount, 0);
            QCOMPARE(int(r.imported.size()), 2);
            QCOMPARE(r.imported[1].evt_notes, QStringLiteral("the bad one"));
            QCOMPARE(r.imported[1].evt_et_id, f.context().defaults.eventTypeId);
            // The log writes each left-out value after a tab.
            QVERIFY2(log.contains(QLatin1Char('\t') + leftOut), qPrintable(log));
            return;
        }
        // Failing branch: only the good event reaches the store. The log names the event by its
        // notes and gives a line "Reason:" followed by two tabs.
        QCOMPARE(int(r.imported.size()), 1);
        QCOMPARE(r.failedCount, 1);
        QCOMPARE(TableCount(f.db.db(), QStringLiteral("event")), 1);
        QVERIFY(log.contains(QStringLiteral("the bad one")));
        QVERIFY2(log.contains(QStringLiteral("Reason:\t\t")), qPrintable(log));
    }

    // An absent value keeps its default; an unreadable vital or weather value
    // is left out and the event still comes in. The day's import log names it
    // in the same block as a value out of range, not a note of its own.
    void absentValuesKeepTheirDefault()
    {
        TImportFixture f;
        // One event with unreadable or out-of-range vitals and weather, and a course listed
        // without a length.
        const QString path = f.writeFile(
            QStringLiteral("defaults.orv"),
            OwnFile("<EventInfo><Type>1</Type><Date>39300</Date><StartTime>0.5</StartTime><Class>0</Class>"
                    "<Duration>00:30:00.00</Duration><LapInfo><LapCount>1</LapCount><Lap><Duration>00:10:00.00</Duration>"
                    "<Distance>1609.344</Distance></Lap></LapInfo>"
                    "<VitalInfo><HRRest>fast</HRRest><HRChron>400</HRChron><HRMax>181</HRMax><HRTime>soon</HRTime>"
                    "<Weight>heavy</Weight><Sleep>7,5</Sleep><BodyFat>-inf</BodyFat></VitalInfo>"
                    "<WxInfo><WxEntry><Value>warm</Value><Type>5</Type></WxEntry>"
                    "<WxEntry><Value>1e999</Value><Type>5</Type></WxEntry>"
                    "<WxEntry><Value>20</Value><Type>hot</Type></WxEntry></WxInfo></EventInfo>",
                    "<CourseInfo><Course><Name>No Length</Name></Course></CourseInfo>"));
        const TImporter importer = ImportHalvoraEvents;
        const TImportResult r = RunImport(importer, path, f.context());
        QCOMPARE(r.failedCount, 0);
        QCOMPARE(int(r.imported.size()), 2);
        // imported[0] is OwnFile's event; index 1 is the event under test.
        const TEventInfoStructure &e = r.imported[1];
        // With no Distance element the distance is "0", and with no Calories the calories stay 0,
        // both for the event and for its one lap.
        QCOMPARE(e.evt_distance, QStringLiteral("0"));
        QCOMPARE(e.evt_calories, 0.0f);
        QCOMPARE(e.laps.size(), size_t(1));
        QCOMPARE(e.laps[0].el_calories, 0.0f);
        // -1 marks a vital that was left out: resting "fast", an average of 400, weight "heavy"
        // and body fat "-inf". The maximum of 181 is kept, and "soon" leaves the zone time at its
        // default.
        QCOMPARE(e.vitals.ev_hr_resting, -1);
        QCOMPARE(e.vitals.ev_hr_chron, -1);
        QCOMPARE(e.vitals.ev_hr_max, 181);
        QCOMPARE(e.vitals.ev_hr_time, QStringLiteral("00:00:00.00"));
        QCOMPARE(e.vitals.ev_weight, QStringLiteral("-1"));
        // Sleep keeps "7,5" as typed; unlike the event distance, the comma is not turned into a
        // point.
        QCOMPARE(e.vitals.ev_sleep, QStringLiteral("7,5"));
        QCOMPARE(e.vitals.ev_body_fat, QStringLiteral("-1"));
        // All three weather entries are dropped: "warm", 1e999, and a scale of "hot".
        QVERIFY(e.weather.empty());
        // A missing length does not stop the course being made, unlike an unreadable one.
        QVERIFY(GetCourseID(QStringLiteral("No Length")) > 0);
        // None of this reaches the user's information; it goes only to the log.
        QVERIFY2(r.information.isEmpty(), qPrintable(r.information.join(QLatin1Char('\n'))));
        QVERIFY(r.errorLogWritten);
        const QString log = ReadText(r.errorLogPath);
        // All left-out values share one block, and no text of a failed event appears.
        QCOMPARE(log.count(QStringLiteral("The following values of an imported event were left out.")), 1);
        QVERIFY(!log.contains(QStringLiteral("unable to be imported")));
        // The start time 0.5 of a day is 43200 seconds, noon, so the log shows the date and
        // "12:00:00 PM".
        QVERIFY(log.contains(QStringLiteral("Event Start Time:\t") + e.evt_date.toString(QStringLiteral("MM/dd/yyyy"))
                             + QStringLiteral(" 12:00:00 PM")));
        for (const char *value :
             {"\tResting heart rate \"fast\" (not a whole number)", "\tAverage heart rate 400 (not from",
              "\tTime in zone \"soon\" (not a time)", "\tWeight \"heavy\" (not a number", "\tBody fat \"-inf\" (not a number",
              "\"warm\" (not a number", "\"1e999\" (not a number", "\tWeather value \"20\" (its scale \"hot\" is not a whole number)"})
            QVERIFY2(log.contains(QString::fromLatin1(value)), value);
        // Values that were kept, 181 and "7,5", are not named in the log.
        QVERIFY(!log.contains(QStringLiteral("181")));
        QVERIFY(!log.contains(QStringLiteral("7,5")));
    }

    // An event naming an event type that neither the file nor the data file
    // has is kept with the import's event type, and the log names the type;
    // one without "Course" has no course. A note holding markup keeps its text.
    void unknownNamesAndMarkedUpNotes()
    {
        TImportFixture f;
        // This start has no EventType, Course or Notes; each event adds its own.
        const QByteArray start = "<EventInfo><Type>1</Type><Date>39300</Date><StartTime>0.5</StartTime><Class>0</Class>"
                                 "<Duration>00:30:00.00</Duration>";
        // The second event is moved to day 39301 so the two are not taken for duplicates of each
        // other.
        const QString path = f.writeFile(
            QStringLiteral("names.orv"),
            OwnFile(start + "<EventType>Fartlek Deluxe</EventType><Notes>before <b>bold</b> after</Notes></EventInfo>"
                    + QByteArray(start).replace("39300", "39301") + "<Course>Nowhere Loop</Course><Notes><p>a <i>b</i></p>c</Notes></EventInfo>"));
        TImportContext context = f.context();
        const TImporter importer = ImportHalvoraEvents;
        const TImportResult r = RunImport(importer, path, context);
        QVERIFY2(r.fileError.isEmpty(), qPrintable(r.fileError));
        QCOMPARE(r.failedCount, 0);
        // Three events: OwnFile's and the two written here.
        QCOMPARE(int(r.imported.size()), 3);
        const TEventInfoStructure &unknownType = r.imported[1];
        QCOMPARE(unknownType.evt_et_id, context.defaults.eventTypeId);
        QCOMPARE(unknownType.evt_crs_id, -1);
        // Markup is dropped and its text kept in place: "before " + "bold" + " after".
        QCOMPARE(unknownType.evt_notes, QStringLiteral("before bold after"));
        // A course named by no list leaves the event without a course, but the event is kept;
        // "<p>a <i>b</i></p>c" reads as "a bc".
        QCOMPARE(r.imported[2].evt_crs_id, -1);
        QCOMPARE(r.imported[2].evt_notes, QStringLiteral("a bc"));
        // A query with a bound value confirms the stripped text is what reached the store, not
        // only the returned record.
        QCOMPARE(QueryCount(f.db.db(), QStringLiteral("select count(*) from event where evt_notes = ?"),
                            {QStringLiteral("before bold after")}),
                 1);
        // An unknown type is not created in the target's data file.
        QCOMPARE(GetEventTypeID(QStringLiteral("Fartlek Deluxe")), -1);
        const QString log = ReadText(r.errorLogPath);
        QVERIFY2(log.contains(QStringLiteral("\tEvent type \"Fartlek Deluxe\" (")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("\tCourse \"Nowhere Loop\" (")), qPrintable(log));
    }

    // Line breaks of every kind come back from an export and import as typed.
    void lineBreaksComeBackAsTyped()
    {
        QTemporaryDir keep;
        const QString file = keep.path() + QStringLiteral("/breaks.xml");
        // CR LF, a lone CR, a lone LF and a trailing CR must all come back unchanged, not turned
        // into one kind.
        const QString notes = QStringLiteral("dos\r\nmac\runix\nend\r");
        const QString lapNotes = QStringLiteral("a\r\nb");
        {
            TImportFixture source;
            TEventInfoStructure e = LoggedEvent(QDate(2009, 3, 1), QStringLiteral("Long Run"), QStringLiteral("General"),
                                                QStringLiteral("5"), QStringLiteral("00:40:00.00"), 300);
            e.evt_notes = notes;
            // A lone CR in the title must survive as well.
            e.evt_title = QStringLiteral("one\rtwo");
            TEventLapStructure lap;
            lap.el_lap_id = 1;
            lap.el_time = QStringLiteral("40:00");
            lap.el_distance = QStringLiteral("5");
            lap.el_scale_id = ScaleId("SCALE_DISTANCE_MI");
            lap.el_notes = lapNotes;
            e.laps.push_back(lap);
            e.lap_count = 1;
            QVERIFY(source.db.db().SaveNewEvent(e) > 0);
            const std::vector<TEventInfoStructure> events = LoadAll(source.db.db());
            QCOMPARE(ExportEvents(file, events), 1);
            TTestProgramFolder::resetProgramState();
        }
        TImportFixture target;
        const TImporter importer = ImportHalvoraEvents;
        const TImportResult r = RunImport(importer, file, target.context());
        QVERIFY2(r.fileError.isEmpty(), qPrintable(r.fileError));
        const std::vector<TEventInfoStructure> back = LoadAll(target.db.db());
        QCOMPARE(back.size(), size_t(1));
        // Compared with the stored record after reload, so both the writer and the reader keep the
        // breaks.
        QCOMPARE(back[0].evt_notes, notes);
        QCOMPARE(back[0].evt_title, QStringLiteral("one\rtwo"));
        QCOMPARE(back[0].laps.at(0).el_notes, lapNotes);
    }

    // Characters XML cannot hold are left out of the file, the text around
    // them kept, and the file is XML every reader accepts.
    void controlCharactersAreLeftOutAndTheRestKept()
    {
        QTemporaryDir keep;
        const QString file = keep.path() + QStringLiteral("/controls.xml");
        {
            TImportFixture source;
            TEventInfoStructure e = LoggedEvent(QDate(2009, 3, 1), QStringLiteral("Long Run"), QStringLiteral("General"),
                                                QStringLiteral("5"), QStringLiteral("00:40:00.00"), 300);
            // NUL, BEL and 0x1F are not allowed in XML 1.0, even as character references.
            e.evt_title = QStringLiteral("before") + QChar(0) + QStringLiteral("after");
            e.evt_notes = QStringLiteral("bell") + QChar(7) + QStringLiteral(" rang ") + QChar(0x1F) + QStringLiteral("on");
            QVERIFY(source.db.db().SaveNewEvent(e) > 0);
            const std::vector<TEventInfoStructure> events = LoadAll(source.db.db());
            QCOMPARE(ExportEvents(file, events), int(events.size()));
            TTestProgramFolder::resetProgramState();
        }
        // waitForStarted fails when xmllint cannot be run, and the test is then skipped rather
        // than failed.
        QProcess lint;
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
        if (!lint.waitForStarted())
            QSKIP("xmllint is not installed");
        QVERIFY(lint.waitForFinished());
        // A non-zero exit means xmllint rejected the file; its error text is shown.
        QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());

        TImportFixture target;
        // A file of an older export, with the references that it wrote for them.
        const QString old = target.writeFile(
            QStringLiteral("old.orv"),
            OwnFile("<EventInfo><Type>1</Type><Date>39300</Date><StartTime>0.5</StartTime><Class>0</Class>"
                    "<Duration>00:30:00.00</Duration><Title>a&#0;b</Title><Notes>x&#07;y&#x1;z &amp;&#60;</Notes></EventInfo>"));
        const TImporter importer = ImportHalvoraEvents;
        const TImportResult fromOld = RunImport(importer, old, target.context());
        QVERIFY2(fromOld.fileError.isEmpty(), qPrintable(fromOld.fileError));
        // Two events: OwnFile's good event and the old one.
        QCOMPARE(int(fromOld.imported.size()), 2);
        QCOMPARE(fromOld.imported[1].evt_title, QStringLiteral("ab"));
        QCOMPARE(fromOld.imported[1].evt_notes, QStringLiteral("xyz &<"));

        // The new export is imported into the same target. Its event is on another day than the
        // old one, so it comes in rather than counting as a duplicate.
        const TImportResult r = RunImport(importer, file, target.context());
        QCOMPARE(int(r.imported.size()), 1);
        QCOMPARE(r.imported[0].evt_title, QStringLiteral("beforeafter"));
        QCOMPARE(r.imported[0].evt_notes, QStringLiteral("bell rang on"));
    }

    // Document types (and the entities they declare) and files that break
    // off are refused whole, naming the file; nothing of them is stored.
    void documentTypesAndBrokenFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("says");
        // mid(21) drops OwnFile's own 21-byte prolog, so the document type follows the new prolog
        // directly.
        QTest::newRow("entity") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE HalvoraEvents [<!ENTITY n \"boom\">]>")
                                       + OwnFile("<EventInfo><Notes>&n;</Notes></EventInfo>").mid(21)
                                << QStringLiteral("document type");
        // 30 bytes is more than the 16 of the closing root tag, so the file breaks off inside its
        // last event.
        QTest::newRow("cut off") << OwnFile(QByteArray()).chopped(30) << QStringLiteral("not well-formed");
        // The end tag </Note> does not match <Notes>, so the file is not well-formed.
        QTest::newRow("bad tag") << OwnFile("<EventInfo><Notes>x</Note></EventInfo>") << QStringLiteral("not well-formed");
    }
    void documentTypesAndBrokenFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, says);
        TImportFixture f;
        const QString path = f.writeFile(QStringLiteral("refused.orv"), bytes);
        const TImporter importer = ImportHalvoraEvents;
        const TImportResult r = RunImport(importer, path, f.context());
        // The message must name both the problem and the path of the file.
        QVERIFY2(r.fileError.contains(says) && r.fileError.contains(path), qPrintable(r.fileError));
        // What is wrong and where follows the sentence that says what the file is not.
        QVERIFY2(r.fileError.startsWith(InvalidOwnFormatMessage() + QLatin1Char(' ')), qPrintable(r.fileError));
        // OwnFile's good event comes before the break, so an empty table shows the file is refused
        // whole, not event by event.
        QVERIFY(r.imported.empty());
        QCOMPARE(TableCount(f.db.db(), QStringLiteral("event")), 0);
    }

    // A file that gains a document type after it was checked is refused by
    // the pass that meets it, before anything it declares is read: each pass
    // refuses what the check refuses.
    void everyPassRefusesADocumentType()
    {
        QTemporaryDir keep;
        const QString path = keep.path() + QStringLiteral("/changing.orv");
        WriteBytes(path, OwnFile("<EventInfo><Notes>plain</Notes></EventInfo>"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The reader works on the QFile opened above; Check counts the events, here OwnFile's and
        // the plain one.
        TOwnFormatReader reader(file, path);
        QCOMPARE(reader.Check(), 2);
        // Rewritten in place, as another program would.
        WriteBytes(path, "<?xml version=\"1.0\"?><!DOCTYPE HalvoraEvents [<!ENTITY n \"boom\">]>"
                             + OwnFile("<EventInfo><Notes>&n;&n;&n;</Notes></EventInfo>").mid(21));
        // Both kinds of pass, the whole file and the reference lists alone, must refuse the
        // document type.
        for (const TOwnFormatReader::TParts parts :
             {TOwnFormatReader::TParts::Everything, TOwnFormatReader::TParts::ReferenceData}) {
            reader.Restart(parts);
            try {
                // If the entity were expanded, "boom" would show in the markup; finishing the loop
                // without a throw fails the test.
                while (reader.Next())
                    QVERIFY(!reader.Root().markup().contains(QStringLiteral("boom")));
                QFAIL("the document type was read");
            } catch (const TImportError &e) {
                QVERIFY2(e.message().contains(QStringLiteral("declares a document type")), qPrintable(e.message()));
            }
        }
    }

    // An element may carry at most the documented number of attributes; a
    // file with one of more is refused whole, before it is parsed, with a
    // message that says why. Equals signs in text, comments, sections of text
    // and attribute values are no attributes. Attributes within the bound are
    // passed over.
    void crowdedElementsAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("refused");
        // Builds n attributes a0 … a(n-1), each with the value 'x=y', so equals signs also appear
        // inside values; attributes(2) is " a0='x=y' a1='x=y'".
        auto attributes = [](int n) {
            QByteArray a;
            for (int i = 0; i < n; ++i)
                a += " a" + QByteArray::number(i) + "='x=y'";
            return a;
        };
        // %1 stands after the tag name for the attributes; the notes hold equals signs as text.
        const QByteArray event = "<EventInfo%1><Type>1</Type><Date>39300</Date><StartTime>0.5</StartTime><Class>0</Class>"
                                 "<Duration>00:30:00.00</Duration><Notes>a=b c==d</Notes></EventInfo>";
        const int most = kMaxOwnFormatAttributes;
        // One over the bound is refused for both ".orv" and ".xml" files.
        QTest::newRow("one too many on an event")
            << "a.orv" << OwnFile(QByteArray(event).replace("%1", attributes(most + 1))) << true;
        QTest::newRow("one too many on an event of an .xml file")
            << "f.xml" << OwnFile(QByteArray(event).replace("%1", attributes(most + 1))) << true;
        // Exactly the bound passes and imports normally.
        QTest::newRow("as many as allowed") << "b.orv" << OwnFile(QByteArray(event).replace("%1", attributes(most)))
                                            << false;
        QTest::newRow("very many on the root of an .xml file")
            << "c.xml" << QByteArray("<?xml version=\"1.0\"?><HalvoraEvents" + attributes(200000) + "/>") << true;
        QTest::newRow("equals signs that are no attributes")
            << "d.orv"
            << OwnFile("<!-- <e " + QByteArray(200, '=') + " - --><?pi <e " + QByteArray(200, '=') + "?" "?>"
                       + QByteArray(event).replace("%1", "").replace("a=b", "<![CDATA[<e " + QByteArray(200, '=') + "]]]>")
                       + "<EventInfo a='" + QByteArray(200, '=') + "' b=\"'" + QByteArray(200, '=') + "\"/>")
            << false;
        // Built from the same too-crowded file; fromLatin1 is enough because the text is ASCII.
        const QString wide = QString::fromLatin1(OwnFile(QByteArray(event).replace("%1", attributes(most + 1))));
        // The raw UTF-16 code units, in memory order, follow the FF FE mark, so the bound must be
        // found in a file that is not UTF-8.
        QTest::newRow("one too many in UTF-16")
            << "e.orv"
            << QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2) << true;
    }
    void crowdedElementsAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, refused);
        TImportFixture f;
        const QString path = f.writeFile(name, bytes);
        // ImportFile chooses the importer from the file itself, so the ".xml" rows go the same way
        // as ".orv".
        const TImportResult r = ImportFile(path, f.context());
        if (!refused) {
            QVERIFY2(r.fileError.isEmpty(), qPrintable(r.fileError));
            // Only d.orv carries a failing event, the empty EventInfo at its end; both files still
            // import two events.
            QCOMPARE(r.failedCount, name == QLatin1String("d.orv") ? 1 : 0);
            QCOMPARE(int(r.imported.size()), 2);
            return;
        }
        // Only the first 300 characters are printed, so a failure stays readable.
        QVERIFY2(r.fileError.startsWith(InvalidOwnFormatMessage() + QLatin1Char(' ')), qPrintable(r.fileError.left(300)));
        QVERIFY2(r.fileError.contains(QStringLiteral("more than %1 attributes").arg(kMaxOwnFormatAttributes)),
                 qPrintable(r.fileError.left(300)));
        QVERIFY(r.imported.empty());
        QCOMPARE(TableCount(f.db.db(), QStringLiteral("event")), 0);
    }

    // Courses, event types and gear are made on the import's store, each once,
    // counted; what cannot be made is told and leaves nothing behind. The
    // courses and event types are made before any event, wherever the file
    // lists them, so every event finds its own; of two definitions of one
    // name, the first readable one is made, and nothing is told of the other.
    // Of a name never readably defined, the first definition is told, once,
    // in its place among what was not made; and it is told though no event
    // follows the lists.
    void referenceDataIsMadeOnceAndCounted_data()
    {
        QTest::addColumn<QString>("layout");     // where the lists stand: "before", "after" the events
        QTest::addColumn<int>("events");         // the events of the file: 0 (the lists alone), 1 alone, or 3
        QTest::addColumn<bool>("definedTwice");  // each listed first unreadable, then readable
        QTest::addColumn<QByteArray>("unmade");  // courses that cannot be made, after the one that can
        QTest::addColumn<QStringList>("told");   // what the user is told was not made, in order
        QTest::newRow("listed before the events") << "before" << 3 << false << QByteArray() << QStringList();
        QTest::newRow("listed after the events") << "after" << 3 << false << QByteArray() << QStringList();
        QTest::newRow("listed after the file's one event") << "after" << 1 << false << QByteArray() << QStringList();
        QTest::newRow("defined twice, first unreadable") << "before" << 3 << true << QByteArray() << QStringList();
        QTest::newRow("defined twice after the events") << "after" << 3 << true << QByteArray() << QStringList();
        // Only the first definition of "Bog" is told, however many more follow in other case;
        // "Fen" is told in its own place after it.
        const QString bog = QStringLiteral("The course \"Bog\" was not created: its length \"abc\" is not a number.");
        QTest::newRow("defined three times, never readable")
            << "before" << 3 << false
            << QByteArray("<Course><Name>Bog</Name><Length>abc</Length></Course>"
                          "<Course><Name>Fen</Name><Length>x</Length></Course>"
                          "<Course><Name>BOG</Name><Length>def</Length></Course>"
                          "<Course><Name>bog</Name><Length>1e999</Length></Course>")
            << QStringList{bog, QStringLiteral("The course \"Fen\" was not created: its length \"x\" is not a number.")};
        // With no events at all, the lists are still read, made and told.
        QTest::newRow("the lists alone") << "before" << 0 << false
                                         << QByteArray("<Course><Name>Bog</Name><Length>abc</Length></Course>")
                                         << QStringList{bog};
    }
    void referenceDataIsMadeOnceAndCounted()
    {
        QFETCH(QString, layout);
        QFETCH(int, events);
        QFETCH(bool, definedTwice);
        QFETCH(QByteArray, unmade);
        QFETCH(QStringList, told);
        TImportFixture f;
        // The trigger aborts any insert of the gear named 'Broken', so making that gear fails in
        // the store while "Racers" succeeds.
        f.db.db().RunSQL(QStringLiteral("create trigger refuse before insert on gear "
                                        "when new.gear_name = 'Broken' begin select raise(abort, 'refused'); end"));
        const QByteArray gear = "<GearInfo><Name>Racers</Name><Name>Broken</Name></GearInfo>";
        QByteArray named = "<EventInfo><Type>1</Type><Date>39300</Date><StartTime>0.5</StartTime><Class>0</Class>"
                           "<Duration>00:30:00.00</Duration><Course>Hill</Course><EventType>Zed Tempo</EventType>"
                           + gear + "</EventInfo>";
        // The second naming event uses other case, "HILL" and "zed tempo", and must find the same
        // course and type.
        if (events > 1)
            named += "<EventInfo><Type>1</Type><Date>39301</Date><StartTime>0.5</StartTime>"
                     "<Class>0</Class><Duration>00:31:00.00</Duration><Course>HILL</Course>"
                     "<EventType>zed tempo</EventType>" + gear + "</EventInfo>";
        QByteArray types = "<EventType><Name>Zed Tempo</Name><Desc>hard</Desc><Class>0</Class></EventType>";
        QByteArray courses = "<Course><Name>Hill</Name><Desc/><Length>5000</Length></Course>";
        // The unreadable definitions come first, in other case, so the readable second one is
        // made, with its own spelling, and nothing is told of the first.
        if (definedTwice) {
            types.prepend("<EventType><Name>ZED TEMPO</Name><Class>x</Class></EventType>");
            courses.prepend("<Course><Name>hill</Name><Length>abc</Length></Course>");
        }
        // Unmade courses come after Hill, so a failure to make them cannot affect it.
        courses += unmade;
        const QByteArray lists = "<EventTypeInfo>" + types + "</EventTypeInfo><CourseInfo>" + courses + "</CourseInfo>";
        // Three events: one of no list between the lists and those naming them.
        const QByteArray bytes = events == 0   ? "<?xml version=\"1.0\"?><HalvoraEvents>" + lists + "</HalvoraEvents>"
                                 : events == 1 ? "<?xml version=\"1.0\"?><HalvoraEvents>" + named + lists + "</HalvoraEvents>"
                                 : layout == QLatin1String("after") ? OwnFile(named + lists)
                                                                    : OwnFile(named, lists);
        // For 3 events, OwnFile's first event names nothing, so 2 name the lists; for 1 or 0
        // events, all of them do.
        const int naming = events == 3 ? 2 : events;   // the events naming the lists' entries
        const QString path = f.writeFile(QStringLiteral("refs.orv"), bytes);
        TImportContext context = f.context();
        const TImporter importer = ImportHalvoraEvents;
        const TImportResult r = RunImport(importer, path, context);
        QCOMPARE(r.failedCount, 0);
        QCOMPARE(int(r.imported.size()), events);
        // Every row makes exactly one course and one type, including the lists alone; gear is made
        // only when some event names it, and then only "Racers".
        QCOMPARE(context.created->courses, 1);
        QCOMPARE(context.created->eventTypes, 1);
        QCOMPARE(context.created->gear, naming > 0 ? 1 : 0);
        // The stored spelling is that of the readable definition, even when an unreadable one in
        // other case came first.
        QCOMPARE(GetCourseNameValue(GetCourseID(QStringLiteral("Hill"))), QStringLiteral("Hill"));
        QCOMPARE(GetEventTypeNameValue(GetEventTypeID(QStringLiteral("Zed Tempo"))), QStringLiteral("Zed Tempo"));
        QCOMPARE(GetCourseID(QStringLiteral("Bog")), -1);
        // The naming events are the last ones imported; with 3 events these are indices 1 and 2.
        for (int i = events - naming; i < events; ++i) {
            QCOMPARE(r.imported[size_t(i)].evt_crs_id, GetCourseID(QStringLiteral("Hill")));
            QCOMPARE(r.imported[size_t(i)].evt_et_id, GetEventTypeID(QStringLiteral("Zed Tempo")));
        }
        // The store, not only the returned records, must hold the course on every naming event.
        QCOMPARE(QueryCount(f.db.db(), QStringLiteral("select count(*) from event where evt_crs_id = ?"),
                            {GetCourseID(QStringLiteral("Hill"))}),
                 naming);
        // The last event keeps "Racers" as its only gear, since "Broken" could not be made.
        if (naming > 0)
            QCOMPARE(r.imported.back().gear.size(), size_t(1));
        // The aborted insert left no row for "Broken".
        QCOMPARE(QueryCount(f.db.db(), QStringLiteral("select count(*) from gear where gear_name = ?"),
                            {QStringLiteral("Broken")}),
                 0);
        // Each naming event tried the broken gear; nothing else failed but
        // what was not made.
        QCOMPARE(context.created->failures.size(), naming + told.size());
        const QString information = r.information.join(QLatin1Char('\n'));
        // The gear failure is told to the user only when some event tried it.
        QCOMPARE(information.contains(QStringLiteral("The gear \"Broken\" could not be created")), naming > 0);
        // filter keeps the "was not created" lines in order, so list equality checks both the
        // order and that each name is told once.
        QCOMPARE(r.information.filter(QStringLiteral("was not created")), told);
    }

    // A list of event types or courses is handed over an entry at a time,
    // in file order, so that no list, however long, is held whole; what
    // else a list holds is passed over.
    void listsAreHandedOverAnEntryAtATime()
    {
        // An unknown "Other" element holding an EventType, stray text, and courses without a
        // length must not disturb what is handed over.
        QByteArray bytes = OwnFile(QByteArray(),
                                   "<EventTypeInfo><EventType><Name>T1</Name><Class>0</Class></EventType>"
                                   "<Other><EventType><Name>hidden</Name></EventType></Other>"
                                   "<EventType><Name>T2</Name><Class>1</Class></EventType></EventTypeInfo>"
                                   "<CourseInfo>stray text<Course><Name>C1</Name><Length>1</Length></Course>"
                                   "<Course><Name>C2</Name></Course><Course><Name>C3</Name></Course></CourseInfo>");
        // The reader takes any QIODevice, so it can be tested from memory without a file.
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        TOwnFormatReader reader(buffer, QStringLiteral("lists.orv"));
        // Check counts events only; the lists do not add to it.
        QCOMPARE(reader.Check(), 1);
        QStringList handed;
        // Each Next yields a root holding exactly one entry of one kind.
        while (reader.Next()) {
            const impOrvanta::TXML_TCHalvoraEventsType &root = reader.Root();
            const int types = root.Get_EventTypeInfo().Count();
            const int courses = root.Get_CourseInfo().Count();
            const int events = root.Get_EventInfo().Count();
            QCOMPARE(types + courses + events, 1);
            // The name is recorded so the order of handing over can be compared with the file
            // order.
            handed << (types ? root.Get_EventTypeInfo().Get_EventType(0).Get_Name()
                       : courses ? root.Get_CourseInfo().Get_Course(0).Get_Name()
                                 : QStringLiteral("event"));
        }
        // "hidden" is absent, so an EventType inside the unknown element is passed over.
        QCOMPARE(handed, (QStringList{"T1", "T2", "C1", "C2", "C3", "event"}));
    }

    // The events come out of the store a batch at a time, as whole records in
    // the tree's order: planned first, then logged, each newest first.
    void eventsAreReadInBatches()
    {
        TImportFixture f;
        GenerateYear(f);
        TEventListFilter filter;
        filter.userId = f.userId;
        // The one-shot read of all records, without filter, gives the 41 events of the generated
        // year.
        const std::vector<TEventInfoStructure> all = GetUserEventRecords(f.db.db(), filter, true, true);
        // With the filter EVENT_CLASS_MULTISPORT + 1 the count is 8, matching the Brick events of
        // the generated year; 0 leaves all 41.
        for (const int classFilter : {0, EVENT_CLASS_MULTISPORT + 1}) {
            filter.classFilter = classFilter;
            const std::vector<TEventInfoStructure> expected = GetUserEventRecords(f.db.db(), filter, true, true);
            std::vector<TEventInfoStructure> streamed;
            // Batches of 3: 41 events take 14 batches, the last holding 2, and 8 events take 3, 3
            // and 2, so the joins between batches are exercised.
            ForEachUserEventRecord(f.db.db(), filter, [&](TEventInfoStructure &e) { streamed.push_back(e); }, 3);
            // Both the contents and the ids must match in order, so batching neither changes the
            // order nor loses or repeats a record.
            QCOMPARE(Flatten(streamed), Flatten(expected));
            QCOMPARE(int(streamed.size()), classFilter ? 8 : 41);
            for (size_t i = 0; i < streamed.size(); ++i)
                QCOMPARE(streamed[i].evt_id, expected[i].evt_id);
        }
        QCOMPARE(int(all.size()), 41);
    }

    // A full disk says so and what to do; any other failure says why. The
    // export stops at the failure, and the old file stays as it was when the
    // events cannot be read.
    void failedWritesSayWhatHappened()
    {
        // The path appears only in the messages; nothing is written to it.
        const QString path = QStringLiteral("/data/events.xml");
        // A resource error gives the full-disk message whatever its error text.
        QCOMPARE(ExportWriteFailureMessage(path, QFileDevice::ResourceError, QStringLiteral("Unknown error")),
                 QStringLiteral("The disk is full: /data/events.xml could not be written. Free some space and export again."));
        // A plain write error whose system text is that of ENOSPC is also reported as a full disk.
        QVERIFY(ExportWriteFailureMessage(path, QFileDevice::WriteError, qt_error_string(ENOSPC)).startsWith("The disk is full"));
        // Any other failure names the path and keeps the system's reason.
        const QString denied = ExportWriteFailureMessage(path, QFileDevice::OpenError, QStringLiteral("Permission denied"));
        QVERIFY(denied.contains(path) && denied.contains(QStringLiteral("Permission denied")));

        TImportFixture f;
        GenerateYear(f);
        const std::vector<TEventInfoStructure> events = LoadAll(f.db.db());
        // Counts the events handed over across all passes of the feed.
        int handed = 0;
        const TExportFeed feed = [&](const TExportSink &sink) {
            for (const TEventInfoStructure &e : events) {
                ++handed;
                sink(e);
            }
        };
        // 2000 bytes of room: the write fails early in the export.
        TFullDisk disk(2000);
        try {
            // Writing to a device throws a runtime_error whose text equals the full-disk message,
            // as made for a resource error with no error text.
            WriteOwnFormat(disk, path, feed, QStringLiteral("Pat"), QStringLiteral("Version 1.0"));
            QFAIL("a full disk was not reported");
        } catch (const std::runtime_error &e) {
            QCOMPARE(QString::fromUtf8(e.what()), ExportWriteFailureMessage(path, QFileDevice::ResourceError, {}));
        }
        // 82 is twice the 41 events; staying below it shows the export stopped after the failed
        // write instead of finishing every pass.
        QVERIFY(handed < 2 * int(events.size()));

        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/old.xml");
        WriteBytes(file, "old content");
        // Counts the calls of the feed; the second pass throws at the sixth event, i == 5, after
        // the first pass went through whole.
        int pass = 0;
        const TExportFeed failing = [&](const TExportSink &sink) {
            ++pass;
            for (size_t i = 0; i < events.size(); ++i) {
                if (pass == 2 && i == 5)
                    throw std::runtime_error("The data file could not be read.");
                sink(events[i]);
            }
        };
        // The read failure on the second pass must leave the old file untouched.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 ExportOwnFormatFile(file, failing, QStringLiteral("Pat"), QStringLiteral("Version 1.0")));
        QCOMPARE(ReadText(file), QStringLiteral("old content"));
        // A good export afterwards replaces the old content and reports all 41 events.
        QCOMPARE(ExportOwnFormatFile(file, feed, QStringLiteral("Pat"), QStringLiteral("Version 1.0")), 41);
        QVERIFY(ReadText(file).contains(QStringLiteral("<HalvoraEvents>")));
    }

    void failedExportKeepsTheOldFile()
    {
        const std::vector<TEventInfoStructure> none;
        // An empty path throws, even with nothing to export.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ExportEvents(QString(), none));
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/old.xml");
        WriteBytes(path, "old content");
        // A folder that cannot be written: the new file cannot be made.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        bool failed = false;
        try {
            ExportEvents(path, none);
        } catch (const std::exception &) {
            failed = true;
        }
        // The permissions are restored before any check, so the temporary folder can be removed
        // even when a check fails.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The superuser ignores permission bits, so the failure cannot be brought about and the
        // test is skipped.
        if (!failed)
            QSKIP("the folder stayed writable (running as the superuser)");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old content"));
    }

    // A weight is written with its unit and comes back in it: pounds typed by
    // a user of imperial units stay pounds for a user of metric units.
    void weightsComeBackInTheirUnit()
    {
        QTemporaryDir keep;
        const QString file = keep.path() + QStringLiteral("/weights.xml");
        {
            // The source user measures in imperial units, but each weight carries its own scale.
            TImportFixture source(MEASURE_IMPERIAL);
            const QStringList weights = {QStringLiteral("150"), QStringLiteral("70")};
            for (int i = 0; i < 2; ++i) {
                TEventInfoStructure e = LoggedEvent(QDate(2009, 3, 1 + i), QStringLiteral("Long Run"),
                                                    QStringLiteral("General"), QStringLiteral("5"),
                                                    QStringLiteral("00:40:00.00"), 300);
                e.vitals.ev_weight = weights[i];
                // The first weight is in pounds and the second in kilograms, whatever the user's
                // units.
                e.vitals.ev_weight_scale_id = ScaleId(i == 0 ? "SCALE_TYPE_IMP" : "SCALE_TYPE_MET");
                QVERIFY(source.db.db().SaveNewEvent(e) > 0);
            }
            QCOMPARE(ExportEvents(file, LoadAll(source.db.db())), 2);
            TTestProgramFolder::resetProgramState();
        }
        const QString written = ReadText(file);
        // The unit must follow the weight directly, written as "lb" or "kg".
        QVERIFY2(written.contains(QStringLiteral("<Weight>150</Weight><WeightUnit>lb</WeightUnit>")), qPrintable(written));
        QVERIFY2(written.contains(QStringLiteral("<Weight>70</Weight><WeightUnit>kg</WeightUnit>")), qPrintable(written));

        // A metric user receives both, and each keeps the unit it was written in.
        TImportFixture target(MEASURE_METRIC);
        const TImporter importer = ImportHalvoraEvents;
        const TImportResult r = RunImport(importer, file, target.context());
        QVERIFY2(r.fileError.isEmpty(), qPrintable(r.fileError));
        QStringList back;
        for (const TEventInfoStructure &e : LoadAll(target.db.db()))
            back << e.vitals.ev_weight + QLatin1Char(' ') + GetSystemLookupTableValue(e.vitals.ev_weight_scale_id);
        QCOMPARE(back, (QStringList{"150 SCALE_TYPE_IMP", "70 SCALE_TYPE_MET"}));

    }

    // The unit written beside a weight holds whatever the importing user's
    // units; without one, or with one the program does not know (which the
    // log names), the weight is read in the importing user's units.
    void weightsByUnit_data()
    {
        QTest::addColumn<int>("importingUnits");
        QTest::addColumn<QStringList>("expected");
        // Written: 150 "LB", 80 without a unit, 12 "stone", 70 "kg".
        QTest::newRow("metric user") << MEASURE_METRIC
                                     << QStringList{"150 SCALE_TYPE_IMP", "80 SCALE_TYPE_MET", "12 SCALE_TYPE_MET",
                                                    "70 SCALE_TYPE_MET"};
        // "LB" in capitals is read as pounds for either user; a missing or unknown unit, "stone",
        // follows the importing user's units; "kg" stays kilograms.
        QTest::newRow("imperial user") << MEASURE_IMPERIAL
                                       << QStringList{"150 SCALE_TYPE_IMP", "80 SCALE_TYPE_IMP", "12 SCALE_TYPE_IMP",
                                                      "70 SCALE_TYPE_MET"};
    }
    void weightsByUnit()
    {
        QFETCH(int, importingUnits);
        QFETCH(QStringList, expected);
        TImportFixture target(importingUnits);
        // The start ends inside Weight, so each event adds its value and an optional unit.
        const QByteArray start = "<EventInfo><Type>1</Type><Date>39300</Date><StartTime>0.5</StartTime><Class>0</Class>"
                                 "<Duration>00:30:00.00</Duration><VitalInfo><Weight>";
        // The four events are on days 39300 to 39303, so none is taken for a duplicate.
        const QString path = target.writeFile(
            QStringLiteral("units.orv"),
            OwnFile(start + "150</Weight><WeightUnit>LB</WeightUnit></VitalInfo></EventInfo>"
                    + QByteArray(start).replace("39300", "39301") + "80</Weight></VitalInfo></EventInfo>"
                    + QByteArray(start).replace("39300", "39302") + "12</Weight><WeightUnit>stone</WeightUnit></VitalInfo></EventInfo>"
                    + QByteArray(start).replace("39300", "39303") + "70</Weight><WeightUnit>kg</WeightUnit></VitalInfo></EventInfo>"));
        const TImportResult units = ImportFile(path, target.context());
        // Five events, OwnFile's and four, so the loop starts at 1.
        QCOMPARE(int(units.imported.size()), 5);
        QStringList read;
        for (size_t i = 1; i < units.imported.size(); ++i)
            read << units.imported[i].vitals.ev_weight + QLatin1Char(' ')
                        + GetSystemLookupTableValue(units.imported[i].vitals.ev_weight_scale_id);
        QCOMPARE(read, expected);
        const QString log = ReadText(units.errorLogPath);
        // Only the unknown unit is logged, once; a weight without a unit is not named.
        QVERIFY2(log.contains(QStringLiteral("\tWeight unit \"stone\" (not lb or kg")), qPrintable(log));
        QCOMPARE(log.count(QStringLiteral("\tWeight unit ")), 1);
    }

    // A distance that is no number reads as 0, as the format says, and so the
    // event comes in planned; the day's import log names the value.
    void unreadableDistanceIsNamedAndPlanned_data()
    {
        QTest::addColumn<QByteArray>("distance");
        QTest::newRow("letters") << QByteArray("abc");
        // A hexadecimal text is not accepted as a number either.
        QTest::newRow("hexadecimal") << QByteArray("0x10");
    }
    void unreadableDistanceIsNamedAndPlanned()
    {
        QFETCH(QByteArray, distance);
        TImportFixture f;
        const QString path = f.writeFile(
            QStringLiteral("distance.orv"),
            OwnFile("<EventInfo><Type>1</Type><Date>39300</Date><StartTime>0.5</StartTime><Class>0</Class>"
                    "<Duration>00:30:00.00</Duration><Distance>" + distance + "</Distance></EventInfo>"));
        const TImporter importer = ImportHalvoraEvents;
        const TImportResult r = RunImport(importer, path, f.context());
        QCOMPARE(r.failedCount, 0);
        QCOMPARE(int(r.imported.size()), 2);
        QCOMPARE(r.imported[1].evt_distance, QStringLiteral("0"));
        // Read as distance 0, a class 0 event comes in planned, whereas
        // commaDecimalsAndBrokenEvents keeps a class 4 event without distance logged.
        QCOMPARE(r.imported[1].evt_type, EVENT_PLANNED);
        const QString log = ReadText(r.errorLogPath);
        QVERIFY2(log.contains(QStringLiteral("\tDistance \"%1\" (not a number; read as 0)").arg(QString::fromLatin1(distance))),
                 qPrintable(log));
    }

    // Markup nested a million deep neither overflows the stack nor fails the
    // file: in a note it is read as the note's text; in a date it fails that
    // event alone. The events around it come in.
    void deeplyNestedMarkupIsRead_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("stored");
        // A reader that recursed once per level ran out of stack at some
        // 100,000 levels.
        QTest::newRow("in the notes") << QByteArray("Notes") << 1000000 << true;
        // In the date the nested text "top deep" is no date, so that event fails alone.
        QTest::newRow("in the date") << QByteArray("Date") << 200000 << false;
    }
    void deeplyNestedMarkupIsRead()
    {
        QFETCH(QByteArray, element);
        QFETCH(int, depth);
        QFETCH(bool, stored);
        QByteArray nested;
        // Each level adds 7 bytes, 3 for "<b>" and 4 for "</b>", plus room for the rest.
        nested.reserve(depth * 7 + 64);
        nested += "<" + element + ">top ";
        for (int i = 0; i < depth; ++i)
            nested += "<b>";
        nested += "deep";
        for (int i = 0; i < depth; ++i)
            nested += "</b>";
        nested += "</" + element + ">";
        // A plain event with notes "n"; its copy on day 39301 follows the deep one.
        QByteArray event = "<EventInfo><Type>1</Type><Date>39300</Date><StartTime>0.5</StartTime><Class>0</Class>"
                           "<Duration>00:30:00.00</Duration><Notes>n</Notes></EventInfo>";
        // The element's own tags are renamed to Ignored and the nested copy is put before them.
        // The unread Ignored element keeps the old value, and the nested one is the only element
        // of that name the import sees.
        const QByteArray deep = QByteArray(event)
                                    .replace("</" + element + ">", "</Ignored>")
                                    .replace("<" + element + ">", "<Ignored>")
                                    .replace("<Ignored>", nested + "<Ignored>");
        TImportFixture f;
        const QString path = f.writeFile(QStringLiteral("deep.orv"),
                                         OwnFile(deep + QByteArray(event).replace("39300", "39301")));
        const TImporter importer = ImportHalvoraEvents;
        const TImportResult r = RunImport(importer, path, f.context());
        QVERIFY2(r.fileError.isEmpty(), qPrintable(r.fileError));
        // Three events with no failure for the notes, or two with one failure for the date.
        QCOMPARE(int(r.imported.size()), stored ? 3 : 2);
        QCOMPARE(r.failedCount, stored ? 0 : 1);
        if (stored)
            QCOMPARE(r.imported[1].evt_notes, QStringLiteral("top deep"));
        // The last event is on day 39301, 89 days after 2007-05-10, which is 2007-08-07, so the
        // events after the deep one were still read.
        QCOMPARE(r.imported.back().evt_date, QDate(2007, 8, 7));
    }

    // One event of a file is held to what the import keeps of it: the laps up
    // to its "LapCount" and the values the import reads. Whatever else it
    // holds is read past without being kept, however much. It is refused only
    // when it holds laps and its "LapCount" names more than an event holds,
    // or when what it keeps passes the bound (then while it is read); the
    // import log then names it and why, and the events around it come in as
    // before. An exported event of the most laps comes back whole.
    void oneEventIsHeldToWhatItKeeps_data()
    {
        QTest::addColumn<QByteArray>("event");        // between two ordinary events
        QTest::addColumn<QString>("reason");          // empty: stored
        QTest::addColumn<bool>("whileRead");          // refused by the reader, as it passed the bound
        QTest::addColumn<int>("laps");                // the laps stored
        QTest::addColumn<QStringList>("lapTexts");    // when given: the laps stored, flattened
        const QByteArray start = "<EventInfo><Type>1</Type><Date>39300</Date><StartTime>0.5</StartTime><Class>0</Class>"
                                 "<Duration>00:30:00.00</Duration><Notes>the huge one</Notes>";
        // Lap i has id i, 1 minute, 100 metres and 5 calories.
        auto laps = [](int count, int from = 1) {
            QByteArray bytes;
            for (int i = from; i < from + count; ++i)
                bytes += "<Lap><LapID>" + QByteArray::number(i)
                         + "</LapID><Duration>00:01:00.00</Duration><Distance>100</Distance><Calories>5</Calories></Lap>";
            return bytes;
        };
        // The LapCount value and the number of Lap elements are set apart, so each can exceed the
        // other.
        auto lapInfo = [&](int count, int held) {
            return "<LapInfo><LapCount>" + QByteArray::number(count) + "</LapCount>" + laps(held) + "</LapInfo>";
        };
        const int most = kEventMaxLaps;
        // Ten times the most laps, with laps present: refused at import with the reason, not while
        // the reader reads.
        QTest::newRow("a lap count past the most an event holds")
            << start + lapInfo(most * 10, most * 10) + "</EventInfo>"
            << QStringLiteral("names %1 laps; at most %2 are possible").arg(most * 10).arg(most) << false << 0
            << QStringList();
        // The same count over no laps is stored with none, since refusal needs laps to be held.
        QTest::newRow("a lap count past the most over no laps")
            << start + lapInfo(most * 10, 0) + "</EventInfo>" << QString() << false << 0 << QStringList();
        // Only the first 2 of the most + 1 laps are kept.
        QTest::newRow("a lap count of 2 over more laps") << start + lapInfo(2, most + 1) + "</EventInfo>" << QString()
                                                         << false << 2 << QStringList();
        QTest::newRow("a lap count of the most over more laps")
            << start + lapInfo(most, most + 1) + "</EventInfo>" << QString() << false << most << QStringList();
        // LapCount may come after the laps; 3 of them are still kept.
        QTest::newRow("a lap count after more laps than an event holds")
            << start + "<LapInfo>" + laps(most + 1) + "<LapCount>3</LapCount></LapInfo></EventInfo>" << QString()
            << false << 3 << QStringList();
        // What the import does not read, and the repeats of what it reads,
        // by far more than the bound.
        QTest::newRow("unread elements and repeated values past the bound")
            << start + QByteArray("<Unread><x/></Unread>").repeated(kMaxOwnFormatEventElements * 2)
                   + "<LapInfo><LapCount>1</LapCount>" + laps(1)
                   + QByteArray("<Notes>again</Notes>").repeated(kMaxOwnFormatEventElements) + "</LapInfo>"
                   + QByteArray("<Title>t</Title>").repeated(kMaxOwnFormatEventElements) + "</EventInfo>"
            << QString() << false << 1 << QStringList();
        // Empty gear names are kept, and stored as no gear: the event keeps
        // seven values and "GearInfo" besides.
        const int gearNames = kMaxOwnFormatEventElements - 8;
        // Exactly the bound of elements is accepted, and the empty names leave the event without
        // gear.
        QTest::newRow("exactly the elements one event carries")
            << start + "<GearInfo>" + QByteArray("<Name/>").repeated(gearNames) + "</GearInfo></EventInfo>" << QString()
            << false << 0 << QStringList();
        // One element more is refused by the reader while it reads.
        QTest::newRow("one element past what one event carries")
            << start + "<GearInfo>" + QByteArray("<Name/>").repeated(gearNames + 1) + "</GearInfo></EventInfo>"
            << QStringLiteral("more than %1 elements").arg(kMaxOwnFormatEventElements) << true << 0 << QStringList();
        // Few laps, but gear and markup enough for many events.
        QByteArray crowded = "<LapInfo><LapCount>1</LapCount><Lap><Duration>00:01:00.00</Duration><Distance>1"
                             + QByteArray("<b/>").repeated(kMaxOwnFormatEventElements / 2)
                             + "</Distance></Lap></LapInfo><GearInfo>"
                             + QByteArray("<Name>Shoe</Name>").repeated(kMaxOwnFormatEventElements) + "</GearInfo>";
        QTest::newRow("elements beyond what one event carries")
            << start + crowded + "</EventInfo>" << QStringLiteral("more than %1 elements").arg(kMaxOwnFormatEventElements)
            << true << 0 << QStringList();
        // Runs a full store and export while the rows are built, and fills exported with the laps
        // as stored.
        QStringList exported;
        QTest::newRow("an exported event of the most laps")
            << ExportedEventOfLaps(most, exported) << QString() << false << most << exported;
    }
    void oneEventIsHeldToWhatItKeeps()
    {
        QFETCH(QByteArray, event);
        QFETCH(QString, reason);
        QFETCH(bool, whileRead);
        QFETCH(int, laps);
        QFETCH(QStringList, lapTexts);
        // The event after the one under test must always come in, whatever the latter did.
        const QByteArray after = "<EventInfo><Type>1</Type><Date>39301</Date><StartTime>0.5</StartTime><Class>0</Class>"
                                 "<Duration>00:30:00.00</Duration><Notes>after</Notes></EventInfo>";
        QByteArray bytes = OwnFile(event + after);

        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        TOwnFormatReader reader(buffer, QStringLiteral("huge.orv"));
        // Check counts 3 events in every row, even those refused later, so counting refuses
        // nothing.
        QCOMPARE(reader.Check(), 3);
        // The first Next is OwnFile's event, which is never refused.
        QVERIFY(reader.Next());
        QVERIFY(reader.Refused().isEmpty());
        // The event under test: Refused is set only when the reader passed the bound while
        // reading.
        QVERIFY(reader.Next());
        if (whileRead)
            QVERIFY2(reader.Refused().contains(reason), qPrintable(reader.Refused()));
        else
            QVERIFY2(reader.Refused().isEmpty(), qPrintable(reader.Refused()));
        {
            // Even a refused event's root holds what was kept: its notes, at most kEventMaxLaps
            // laps and fewer gear names than the bound.
            const impOrvanta::TXML_TCEventInfoType huge = reader.Root().Get_EventInfo().Get_Item(0);
            QCOMPARE(huge.Get_Notes(), QStringLiteral("the huge one"));
            QVERIFY(huge.Get_LapInfo().Get_Lap().Count() <= kEventMaxLaps);
            QVERIFY(huge.Get_GearInfo().children("Name").Count() < kMaxOwnFormatEventElements);
        }
        // Refused is empty again for the following event, so a refusal does not carry over; then
        // the file ends.
        QVERIFY(reader.Next());
        QVERIFY(reader.Refused().isEmpty());
        QCOMPARE(reader.Root().Get_EventInfo().Get_Item(0).Get_Notes(), QStringLiteral("after"));
        QVERIFY(!reader.Next());

        TImportFixture f;
        // The same bytes go through a full import to check what the store keeps.
        const TImportResult r = ImportFile(f.writeFile(QStringLiteral("huge.orv"), bytes), f.context());
        QVERIFY2(r.fileError.isEmpty(), qPrintable(r.fileError));
        // OwnFile's event on 2007-05-10 comes first and "after" comes last in every row.
        QCOMPARE(r.imported.front().evt_date, QDate(2007, 5, 10));
        QCOMPARE(r.imported.back().evt_notes, QStringLiteral("after"));
        // Refused rows, at import or while read, count one failure, and the log names the event
        // and the reason.
        if (!reason.isEmpty()) {
            QCOMPARE(r.failedCount, 1);
            QCOMPARE(int(r.imported.size()), 2);
            const QString log = ReadText(r.errorLogPath);
            QVERIFY2(log.contains(QStringLiteral("the huge one")) && log.contains(reason), qPrintable(log));
            return;
        }
        QCOMPARE(r.failedCount, 0);
        QCOMPARE(int(r.imported.size()), 3);
        const TEventInfoStructure &huge = r.imported[1];
        QCOMPARE(huge.evt_notes, QStringLiteral("the huge one"));
        // The laps stored follow the row, and empty gear names are stored as no gear.
        QCOMPARE(int(huge.laps.size()), laps);
        QVERIFY(huge.gear.empty());
        if (!lapTexts.isEmpty()) {
            // Reloaded from the store, so the comparison covers what storing kept and not only the
            // returned record.
            const std::vector<TEventInfoStructure> stored = LoadAll(f.db.db());
            // Found by its notes, since OwnFile's event is stored too.
            const auto back = std::find_if(stored.begin(), stored.end(), [](const TEventInfoStructure &e) {
                return e.evt_notes == QLatin1String("the huge one");
            });
            QVERIFY(back != stored.end());
            QCOMPARE(LapTexts(*back), lapTexts);
        }
    }

    // One event with every field set to a value of its own comes back field
    // by field: a field dropped or read from its neighbour shows here.
    void everyFieldOfOneEventSurvives()
    {
        QTemporaryDir keep;
        const QString file = keep.path() + QStringLiteral("/one.xml");
        {
            TImportFixture source;
            TdbModule &db = source.db.db();
            // A type with a description and a multisport class, and a course, are made so that
            // both go through the export.
            db.Reference().SaveNewEventType(QStringLiteral("Brick"), QStringLiteral("ride then run"),
                                            EVENT_CLASS_MULTISPORT);
            db.Reference().SaveNewCourse(QStringLiteral("Lakeside"), QStringLiteral("flat"), QStringLiteral("5"),
                                         ScaleId("SCALE_DISTANCE_MI"), QStringLiteral("01/01/2009"), QString());
            gblGetEventTypes();
            gblGetCourseInfo();
            // Two gear ids are attached below by id only; their names must come from the store on
            // reload.
            const int saddle = InsertGear(QStringLiteral("Saddle"), QStringLiteral("0"), ScaleId("SCALE_DISTANCE_MI"));
            const int trainers = InsertGear(QStringLiteral("Trainers"), QStringLiteral("0"), ScaleId("SCALE_DISTANCE_MI"));
            gblGetGearInfo();
            TEventInfoStructure e = LoggedEvent(QDate(2009, 5, 17), QStringLiteral("Brick"), QStringLiteral("Lakeside"),
                                                QStringLiteral("12.5"), QStringLiteral("01:23:45.60"), 987);
            e.evt_start_time = QTime(14, 37, 21);
            e.evt_title = QStringLiteral("Spring brick");
            e.evt_notes = QStringLiteral("windy second half");
            // The condition HAZY plus two weather readings with different scales.
            e.evt_wx_id = GetWeatherID(QStringLiteral("HAZY"));
            e.weather.push_back({0, QStringLiteral("61"), ScaleId("SCALE_TEMP_FAHR")});
            e.weather.push_back({0, QStringLiteral("47"), ScaleId("SCALE_HUMIDITY")});
            // Every vital gets a value of its own, so a value read into its neighbour's field
            // shows.
            TVitalStatsStructure &v = e.vitals;
            v.ev_hr_resting = 44;
            v.ev_hr_chron = 58;
            v.ev_hr_max = 187;
            v.ev_hr_in_zone = 3;
            v.ev_hr_scale_id = ScaleId("SCALE_HRZONE_ANAEROBIC");
            v.ev_hr_time = QStringLiteral("00:31:10.00");
            v.ev_hr_notes = QStringLiteral("drifted up");
            v.ev_weight = QStringLiteral("71.5");
            v.ev_sleep = QStringLiteral("6.75");
            v.ev_body_fat = QStringLiteral("12.25");
            // Lap 1 is a Ride and lap 2 a Long Run, so a lap type taken from the other lap shows.
            const QStringList lapTypes = {QStringLiteral("Ride"), QStringLiteral("Long Run")};
            for (int k = 1; k <= 2; ++k) {
                TEventLapStructure lap;
                lap.el_lap_id = k;
                lap.el_time = k == 1 ? QStringLiteral("55:00") : QStringLiteral("28:45.60");
                lap.el_distance = k == 1 ? QStringLiteral("9.25") : QStringLiteral("3.25");
                lap.el_scale_id = ScaleId("SCALE_DISTANCE_MI");
                lap.el_calories = k == 1 ? 612.5f : 374.5f;
                lap.el_notes = k == 1 ? QStringLiteral("bike leg") : QStringLiteral("run leg");
                lap.el_et_id = GetEventTypeID(lapTypes[k - 1]);
                e.laps.push_back(lap);
            }
            e.lap_count = 2;
            // No gear_name is set; names come back only through the store.
            for (const int id : {saddle, trainers}) {
                TGearInfoStructure g;
                g.gear_id = id;
                e.gear.push_back(g);
            }
            QVERIFY(db.SaveNewEvent(e) > 0);
            const std::vector<TEventInfoStructure> events = LoadAll(db);
            QCOMPARE(events.size(), size_t(1));
            QCOMPARE(ExportEvents(file, events), int(events.size()));
            TTestProgramFolder::resetProgramState();
        }
        TImportFixture target;
        const TImporter importer = ImportHalvoraEvents;
        const TImportResult r = RunImport(importer, file, target.context());
        QVERIFY2(r.fileError.isEmpty(), qPrintable(r.fileError));
        QCOMPARE(int(r.imported.size()), 1);
        const std::vector<TEventInfoStructure> back = LoadAll(target.db.db());
        QCOMPARE(back.size(), size_t(1));
        const TEventInfoStructure &e = back.front();
        // Checked field by field, including those TFlatEvent leaves out, such as scale ids and
        // heart-rate time.
        QCOMPARE(e.evt_type, EVENT_LOGGED);
        QCOMPARE(e.evt_title, QStringLiteral("Spring brick"));
        QCOMPARE(e.evt_date, QDate(2009, 5, 17));
        QCOMPARE(e.evt_start_time, QTime(14, 37, 21));
        QCOMPARE(e.evt_distance, QStringLiteral("12.5"));
        QCOMPARE(e.evt_end_time, QStringLiteral("01:23:45.60"));
        QCOMPARE(e.evt_calories, 987.0f);
        QCOMPARE(e.evt_notes, QStringLiteral("windy second half"));
        QCOMPARE(GetEventTypeNameValue(e.evt_et_id), QStringLiteral("Brick"));
        QCOMPARE(GetEventTypeClass(e.evt_et_id), EVENT_CLASS_MULTISPORT);
        QCOMPARE(GetCourseNameValue(e.evt_crs_id), QStringLiteral("Lakeside"));
        // Both conditions are looked up in the target's lookups, so ids that differ between data
        // files do not matter.
        QCOMPARE(GetWeatherValue(e.evt_wx_id), GetWeatherValue(GetWeatherID(QStringLiteral("HAZY"))));
        QStringList weather;
        for (const TWeatherInfoStructure &w : e.weather)
            weather << w.text + QLatin1Char('|') + GetSystemLookupTableValue(w.scale_id);
        // The weather entries are sorted before comparing, so their order is not checked; gear is
        // sorted the same way below.
        weather.sort();
        QCOMPARE(weather, (QStringList{"47|SCALE_HUMIDITY", "61|SCALE_TEMP_FAHR"}));
        const TVitalStatsStructure &v = e.vitals;
        QCOMPARE(v.ev_hr_resting, 44);
        QCOMPARE(v.ev_hr_chron, 58);
        QCOMPARE(v.ev_hr_max, 187);
        QCOMPARE(v.ev_hr_in_zone, 3);
        QCOMPARE(GetSystemLookupTableValue(v.ev_hr_scale_id), QStringLiteral("SCALE_HRZONE_ANAEROBIC"));
        QCOMPARE(v.ev_hr_time, QStringLiteral("00:31:10.00"));
        QCOMPARE(v.ev_hr_notes, QStringLiteral("drifted up"));
        QCOMPARE(v.ev_weight, QStringLiteral("71.5"));
        QCOMPARE(v.ev_sleep, QStringLiteral("6.75"));
        QCOMPARE(v.ev_body_fat, QStringLiteral("12.25"));
        QCOMPARE(e.laps.size(), size_t(2));
        QStringList laps;
        for (const TEventLapStructure &l : e.laps)
            laps << QStringList{QString::number(l.el_lap_id), l.el_time, l.el_distance,
                                GetSystemLookupTableValue(l.el_scale_id), FloatToStr(l.el_calories), l.el_notes,
                                GetEventTypeNameValue(l.el_et_id)}
                        .join(QLatin1Char('|'));
        // Lap order is not sorted, so the laps must come back in their stored order.
        QCOMPARE(laps, (QStringList{"1|55:00|9.25|SCALE_DISTANCE_MI|612.5|bike leg|Ride",
                                    "2|28:45.60|3.25|SCALE_DISTANCE_MI|374.5|run leg|Long Run"}));
        QStringList gear;
        for (const TGearInfoStructure &g : e.gear)
            gear << g.gear_name;
        gear.sort();
        QCOMPARE(gear, (QStringList{"Saddle", "Trainers"}));
    }
};

QTEST_MAIN(TestOwnFormat)
#include "test_ownformat.moc"
