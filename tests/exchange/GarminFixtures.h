/*
 * Builds device files in memory for the import tests, writing each one straight out with no
 * reading back or checking. TBinWriter appends little-endian integers and floats to a byte array,
 * and BinLogbook uses it to lay out a binary logbook of runs and laps, field by field. The XML
 * helpers concatenate raw byte strings, inserted unescaped. ForerunnerLogbook and ForerunnerLap
 * make a logbook text. TTcxLap holds one lap with defaults, TcxLap fills its usual fields,
 * TcxLapXml renders it, TcxActivity wraps laps into an activity and TcxFile wraps activities into
 * a version 2 file. HstFile and HstLap make the version 1 history.
 */
#pragma once
// Small device files written for the tests: Forerunner binary logbooks built
// field by field from the format's public layout, and Training Center and
// logbook XML texts in the shapes that devices and web services write.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>
#include <vector>

// One lap's values: start in Unix seconds, length of the lap in hundredths of a second, distance
// in metres, and calories.
struct TBinLapSpec {
    std::int32_t start = 0;        // seconds since 1970 UTC
    std::int32_t hundredths = 0;
    float metres = 0;
    std::int32_t calories = 0;
};

struct TBinRunSpec {
    std::vector<TBinLapSpec> laps;
    QByteArray notes;              // written with a NUL after it
    // Written as a 16-bit count, then that many 40-byte records of zeros.
    std::int16_t trackPoints = 0;
    std::int32_t lapCountOverride = -1;   // >= 0: write this count instead
};

// Appends fields low byte first: i32(0x01020304) adds 04 03 02 01. fill adds n copies of one byte,
// 0x11 unless given.
class TBinWriter {
public:
    QByteArray bytes;
    void i32(std::int32_t v)
    {
        // The value is cast to unsigned before shifting, so a negative number gives its
        // two's-complement bytes with no sign extension.
        for (int i = 0; i < 4; ++i)
            bytes.append(char((std::uint32_t(v) >> (8 * i)) & 0xff));
    }
    void i16(std::int16_t v)
    {
        bytes.append(char(std::uint16_t(v) & 0xff));
        bytes.append(char(std::uint16_t(v) >> 8));
    }
    void f32(float v)
    {
        // memcpy takes the float's bit pattern without a pointer cast. i32 then writes it low byte
        // first: 1.0f, bits 0x3F800000, becomes 00 00 80 3F.
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        i32(std::int32_t(bits));
    }
    void fill(int n, char c = '\x11') { bytes.append(QByteArray(n, c)); }
};

// A whole logbook file with the given runs (the run count may be overridden).
inline QByteArray BinLogbook(const std::vector<TBinRunSpec> &runs, std::int32_t runCount = -1)
{
    // Layout: 64 'H' bytes, the run count, then each run. A run is its lap count, 52 bytes per
    // lap, the notes and a NUL, 6 'S' bytes, a 16-bit track count and 40 bytes per track point.
    // One run of one lap, empty notes and no track points makes 64 + 4 + 4 + 52 + 1 + 6 + 2 = 133
    // bytes.
    TBinWriter w;
    w.fill(64, 'H');
    // A runCount of 0 or more is written as given, so a test can claim more or fewer runs than it
    // supplies.
    w.i32(runCount >= 0 ? runCount : std::int32_t(runs.size()));
    bool first = true;
    for (const TBinRunSpec &run : runs) {
        // Three 'G' bytes go between runs only, never before the first.
        if (!first)
            w.fill(3, 'G');
        first = false;
        w.i32(run.lapCountOverride >= 0 ? run.lapCountOverride : std::int32_t(run.laps.size()));
        for (const TBinLapSpec &lap : run.laps) {
            w.i32(lap.start);
            w.i32(lap.hundredths);
            // The lap is 4 + 4 + 2 + 3 + 1 + 3 + 11 + 3 + 1 + 3 + 9 + 4 + 4 = 52 bytes. The four
            // 3-byte coordinates are zeros; the other gaps are 0x11 filler.
            w.fill(2);
            w.fill(3, '\0'); // begin latitude
            w.fill(1);
            w.fill(3, '\0'); // begin longitude
            w.fill(9 + 2);
            w.fill(3, '\0'); // end latitude
            w.fill(1);
            w.fill(3, '\0'); // end longitude
            w.fill(9);
            w.f32(lap.metres);
            w.i32(lap.calories);
        }
        w.bytes.append(run.notes);
        w.bytes.append('\0');
        w.fill(6, 'S');
        w.i16(run.trackPoints);
        for (int i = 0; i < run.trackPoints; ++i)
            w.fill(40, '\0');
    }
    return w.bytes;
}

// 2005-07-01 13:00:00 UTC.
constexpr std::int32_t kJuly1st2005 = 1120222800;

// ---- XML

#include <QStringList>

// The run elements go in raw, inside the logbook's History root.
inline QByteArray ForerunnerLogbook(const QByteArray &runs)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<History xmlns=\"http://www.garmin.com/xmlschemas/ForerunnerLogbook\" version=\"1\">\n"
           + runs + "</History>\n";
}

// A null calories leaves out the Calories element; the other texts go in unescaped.
inline QByteArray ForerunnerLap(const char *start, const char *duration, const char *length, const char *calories)
{
    return QByteArray("<Lap><StartTime>") + start + "</StartTime><Duration>" + duration + "</Duration><Length>"
           + length + "</Length>" + (calories ? QByteArray("<Calories>") + calories + "</Calories>" : QByteArray())
           + "</Lap>\n";
}

// One lap of a version 2 activity, as watches write it. A track heart rate of
// -1 is a point without one; trackBreak starts a new Track before that index.
struct TTcxLap {
    // The default lap is 600 seconds over 2000 metres.
    QByteArray start = "2010-05-10T12:00:00Z";
    QByteArray seconds = "600";
    QByteArray metres = "2000";
    QByteArray calories = "150";       // empty: no element
    int averageHr = -1;                // -1: no element
    // One Trackpoint per entry, none when empty.
    std::vector<int> trackHrs;
    // -1 never matches an index, so the track stays whole.
    int trackBreak = -1;
};

// A lap of the given start, seconds and metres, with an average heart rate
// (-1: none) and the heart rates of its track.
inline TTcxLap TcxLap(QByteArray start, QByteArray seconds, QByteArray metres, int hr = -1,
                      std::vector<int> track = {})
{
    // Calories keeps its default of 150.
    TTcxLap l;
    l.start = std::move(start);
    l.seconds = std::move(seconds);
    l.metres = std::move(metres);
    l.averageHr = hr;
    l.trackHrs = std::move(track);
    return l;
}

// The tag parameter lets the same lap be written under another element name. A null seconds leaves
// TotalTimeSeconds out, but an empty, non-null one writes it empty. Calories is left out when
// empty.
inline QByteArray TcxLapXml(const TTcxLap &lap, const char *tag = "Lap")
{
    QByteArray x = QByteArray("<") + tag + " StartTime=\"" + lap.start + "\">";
    if (!lap.seconds.isNull())
        x += "<TotalTimeSeconds>" + lap.seconds + "</TotalTimeSeconds>";
    x += "<DistanceMeters>" + lap.metres + "</DistanceMeters>";
    if (!lap.calories.isEmpty())
        x += "<Calories>" + lap.calories + "</Calories>";
    if (lap.averageHr >= 0)
        x += "<AverageHeartRateBpm><Value>" + QByteArray::number(lap.averageHr) + "</Value></AverageHeartRateBpm>";
    x += "<Intensity>Active</Intensity><TriggerMethod>Manual</TriggerMethod>";
    if (!lap.trackHrs.empty()) {
        x += "<Track>";
        for (std::size_t i = 0; i < lap.trackHrs.size(); ++i) {
            // The break closes one Track and opens another before point i. Rates {120, 130, 140}
            // with a break at 2 give one Track of two points and a Track of one. A break at 0
            // leaves an empty first Track.
            if (int(i) == lap.trackBreak)
                x += "</Track><Track>";
            // Every point carries the lap's start as its time, so all points of a lap share one
            // timestamp.
            x += "<Trackpoint><Time>" + lap.start + "</Time>";
            // Only even-indexed points get a position. Distances climb 10 metres a point: 0, 10,
            // 20.
            if (i % 2 == 0)
                x += "<Position><LatitudeDegrees>45.5</LatitudeDegrees><LongitudeDegrees>-122.6</LongitudeDegrees></Position>";
            x += "<DistanceMeters>" + QByteArray::number(10 * i) + "</DistanceMeters>";
            if (lap.trackHrs[i] >= 0)
                x += "<HeartRateBpm><Value>" + QByteArray::number(lap.trackHrs[i]) + "</Value></HeartRateBpm>";
            x += "<Extensions><ns3:TPX><ns3:Speed>3.1</ns3:Speed><ns3:Watts>210</ns3:Watts></ns3:TPX></Extensions>";
            x += "</Trackpoint>";
        }
        x += "</Track>";
    }
    x += QByteArray("<Extensions><ns3:LX><ns3:AvgSpeed>3.3</ns3:AvgSpeed></ns3:LX></Extensions></") + tag + ">";
    return x;
}

inline QByteArray TcxActivity(const char *sport, const std::vector<TTcxLap> &laps, const QByteArray &notes = {})
{
    // The activity's Id is the first lap's start, or "x" when there are no laps.
    QByteArray x = QByteArray("<Activity Sport=\"") + sport + "\"><Id>" + (laps.empty() ? QByteArray("x") : laps[0].start)
                   + "</Id>";
    for (const TTcxLap &lap : laps)
        x += TcxLapXml(lap);
    if (!notes.isEmpty())
        x += "<Notes>" + notes + "</Notes>";
    x += "<Creator xsi:type=\"Device_t\"><Name>Forerunner 305</Name></Creator></Activity>\n";
    return x;
}

// A version 2 file; version "": no Author at all.
inline QByteArray TcxFile(const QByteArray &activities, const QByteArray &version = "3.2.3",
                          const QByteArray &sessions = {})
{
    // The version is split at dots into major, minor and build: "3.2.3" gives 3, 2 and 3. A
    // missing part comes out empty from value(), so "3" leaves minor and build empty.
    QByteArray author;
    if (!version.isEmpty()) {
        const QList<QByteArray> p = version.split('.');
        author = "<Author xsi:type=\"Application_t\"><Name>Training Center</Name><Build><Version><VersionMajor>" + p.value(0)
                 + "</VersionMajor><VersionMinor>" + p.value(1) + "</VersionMinor><BuildMajor>" + p.value(2)
                 + "</BuildMajor><BuildMinor>0</BuildMinor></Version><Type>Release</Type></Build>"
                   "<LangID>EN</LangID><PartNumber>006-A0119-00</PartNumber></Author>";
    }
    // Sessions follow the activities inside Activities, and the Author comes after Activities.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
           "<TrainingCenterDatabase xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:ns3=\"http://www.garmin.com/xmlschemas/ActivityExtension/v2\">\n<Activities>\n"
           + activities + sessions + "</Activities>\n" + author + "</TrainingCenterDatabase>\n";
}

// A version 1 history.
inline QByteArray HstFile(const QByteArray &running, const QByteArray &multisport = {}, const QByteArray &other = {})
{
    // Running, Other and MultiSport take the given texts raw; Biking is always empty.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<TrainingCenterDatabase xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v1\">"
           "<History><Running Name=\"Running\">"
           + running + "</Running><Biking Name=\"Biking\"/><Other Name=\"Other\">" + other
           + "</Other><MultiSport Name=\"MultiSport\">" + multisport + "</MultiSport></History></TrainingCenterDatabase>\n";
}

// Calories is always 10. The average heart rate is a bare number, unlike the Value child of
// version 2, and is left out when negative. A negative track rate writes an empty Trackpoint.
inline QByteArray HstLap(const char *start, const char *seconds, const char *metres, int averageHr,
                         const std::vector<int> &trackHrs = {})
{
    QByteArray x = QByteArray("<Lap StartTime=\"") + start + "\"><TotalTimeSeconds>" + seconds
                   + "</TotalTimeSeconds><DistanceMeters>" + metres + "</DistanceMeters><Calories>10</Calories>";
    if (averageHr >= 0)
        x += "<AverageHeartRateBpm>" + QByteArray::number(averageHr) + "</AverageHeartRateBpm>";
    if (!trackHrs.empty()) {
        x += "<Track>";
        for (int hr : trackHrs)
            x += hr >= 0 ? "<Trackpoint><HeartRateBpm>" + QByteArray::number(hr) + "</HeartRateBpm></Trackpoint>"
                         : QByteArray("<Trackpoint/>");
        x += "</Track>";
    }
    return x + "</Lap>";
}
