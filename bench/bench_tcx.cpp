// Measures the import of a long Training Center activity file: a generated
// 4-hour ride with one trackpoint per second (14,400 points with position,
// altitude, distance, heart rate, cadence and extension speed and power),
// imported whole (parse, bind, build, store) into a fresh data file, against
// `xmllint --noout` parsing the same file, both timed as whole processes:
// the first import in a fresh process (what a user meets). The best of
// several imports in this process is set against the parse alone. The store
// writes with the program's own durability settings. Peak memory of this
// process and of xmllint.
//
//   bench_tcx [seconds] [runs]     (defaults 14400 and 5; prints
//                                   "<measure>: <figure> (<ratio> x <baseline>)")

#include "DataModule.h"
#include "DeviceReaders.h"
#include "ErrorLog.h"
#include "ImportPipeline.h"
#include "Importer.h"
#include "ImporterRegistry.h"
#include "Lookups.h"
#include "TestSupportCore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

long PeakKiB(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss;
}

double Ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// A ride as a bike computer writes it: one lap per hour, a point per second.
QByteArray GenerateRide(int seconds)
{
    QByteArray x;
    x.reserve(seconds * 520);
    x += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
         "<TrainingCenterDatabase xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:ns3=\"http://www.garmin.com/xmlschemas/ActivityExtension/v2\">\n"
         "  <Activities>\n    <Activity Sport=\"Biking\">\n      <Id>2010-06-05T06:00:00Z</Id>\n";
    const QDateTime start(QDate(2010, 6, 5), QTime(6, 0), QTimeZone::utc());
    double distance = 0;
    for (int lapStart = 0; lapStart < seconds; lapStart += 3600) {
        const int lapSeconds = std::min(3600, seconds - lapStart);
        const double lapDistance = lapSeconds * 8.5;
        x += "      <Lap StartTime=\"" + start.addSecs(lapStart).toString(Qt::ISODate).toUtf8() + "\">\n"
             "        <TotalTimeSeconds>" + QByteArray::number(lapSeconds) + ".0</TotalTimeSeconds>\n"
             "        <DistanceMeters>" + QByteArray::number(lapDistance, 'f', 2) + "</DistanceMeters>\n"
             "        <MaximumSpeed>14.2</MaximumSpeed>\n        <Calories>720</Calories>\n"
             "        <AverageHeartRateBpm><Value>142</Value></AverageHeartRateBpm>\n"
             "        <MaximumHeartRateBpm><Value>171</Value></MaximumHeartRateBpm>\n"
             "        <Intensity>Active</Intensity>\n        <Cadence>88</Cadence>\n"
             "        <TriggerMethod>Time</TriggerMethod>\n        <Track>\n";
        for (int s = lapStart; s < lapStart + lapSeconds; ++s) {
            distance += 8.5;
            x += "          <Trackpoint>\n"
                 "            <Time>" + start.addSecs(s).toString(Qt::ISODate).toUtf8() + "</Time>\n"
                 "            <Position>\n"
                 "              <LatitudeDegrees>" + QByteArray::number(45.5 + s * 1e-5, 'f', 7) + "</LatitudeDegrees>\n"
                 "              <LongitudeDegrees>" + QByteArray::number(-122.6 - s * 1e-5, 'f', 7) + "</LongitudeDegrees>\n"
                 "            </Position>\n"
                 "            <AltitudeMeters>" + QByteArray::number(100 + (s % 600) * 0.1, 'f', 1) + "</AltitudeMeters>\n"
                 "            <DistanceMeters>" + QByteArray::number(distance, 'f', 2) + "</DistanceMeters>\n"
                 "            <HeartRateBpm><Value>" + QByteArray::number(120 + s % 50) + "</Value></HeartRateBpm>\n"
                 "            <Cadence>" + QByteArray::number(80 + s % 15) + "</Cadence>\n"
                 "            <SensorState>Present</SensorState>\n"
                 "            <Extensions><ns3:TPX><ns3:Speed>8.5</ns3:Speed><ns3:Watts>" + QByteArray::number(180 + s % 60)
                 + "</ns3:Watts></ns3:TPX></Extensions>\n"
                 "          </Trackpoint>\n";
        }
        x += "        </Track>\n      </Lap>\n";
    }
    x += "      <Creator xsi:type=\"Device_t\"><Name>Edge 705</Name><UnitId>3456789012</UnitId>"
         "<ProductID>625</ProductID><Version><VersionMajor>2</VersionMajor><VersionMinor>90</VersionMinor>"
         "</Version></Creator>\n    </Activity>\n  </Activities>\n"
         "</TrainingCenterDatabase>\n";
    return x;
}

class TNoPrompt final : public TImportPrompt {
public:
    TDuplicateAnswer AskDuplicate(const QString &) override { return DuplicateYes; }
    void Information(const QString &) override {}
    void Error(const QString &) override {}
};

// One whole import into a fresh data file; its time, or -1 when it failed.
double ImportOnce(const QString &path)
{
    TTestDatabase db;
    // Connected again: the program's own settings, not the tests' unsynchronised writes.
    // The connection fills the caches.
    db.db().Connect();
    const int userId = db.addUser(QStringLiteral("Pat"), QStringLiteral("70"));
    TNoPrompt prompt;
    TImportContext context;
    context.userId = userId;
    context.userWeight = QStringLiteral("70");
    context.distanceScaleId = ScaleId("SCALE_DISTANCE_KM");
    context.temperatureScale = TEMP_FAHRENHEIT;
    context.store = &db.db();
    context.programFolder = GetAppPath();
    context.prompt = &prompt;
    context.defaults.eventTypeId = GetEventTypeID(QStringLiteral("Ride"));
    context.defaults.eventClass = EVENT_CLASS_BIKE;
    context.defaults.courseId = GetCourseID(QStringLiteral("General"));
    context.defaults.importClass = EVENT_CLASS_BIKE;

    QElapsedTimer t;
    t.start();
    const TImporter importer = CreateImporterFor(path);
    const TImportResult r = RunImport(importer, path, context);
    const double ms = Ms(t);
    const bool ok = r.fileError.isEmpty() && r.imported.size() == 1;
    if (!ok)
        std::fprintf(stderr, "import failed: %s\n", qPrintable(r.fileError));
    else if (r.imported[0].vitals.ev_hr_max != 169)
        std::fprintf(stderr, "unexpected maximum heart rate %d\n", r.imported[0].vitals.ev_hr_max);
    TTestProgramFolder::resetProgramState();
    return ok ? ms : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--first") == 0) {
        // The first import in this process: nothing of the importer is warm.
        const double ms = ImportOnce(QString::fromLocal8Bit(argv[2]));
        std::printf("%.3f\n", ms);
        return ms < 0 ? 1 : 0;
    }
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 14400;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ride.tcx"));
    const QByteArray bytes = GenerateRide(seconds);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return 1;
    f.close();
    std::printf("file: %d trackpoints, %.1f MB\n", seconds, bytes.size() / 1e6);

    double lint = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        const int rc = QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
        if (rc != 0) {
            std::fprintf(stderr, "xmllint failed (%d); is libxml2-utils installed?\n", rc);
            return 1;
        }
        lint = std::min(lint, Ms(t));
    }

    double parse = std::numeric_limits<double>::max();
    double read = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        const TXmlDocument doc = TXmlDocument::load(path);
        parse = std::min(parse, Ms(t));
        t.restart();
        ImportTCV323File(doc, EVENT_CLASS_BIKE, [](TDeviceActivity &&, int, int) { return true; });
        read = std::min(read, Ms(t));
    }

    // The first import in a fresh process, timed as xmllint is: the whole
    // process, its start included; the import's own share beside it.
    double first = -1, firstImport = -1;
    {
        QProcess child;
        QElapsedTimer t;
        t.start();
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first"), path});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            std::fprintf(stderr, "the first import failed\n");
            return 1;
        }
        first = Ms(t);
        firstImport = child.readAllStandardOutput().trimmed().toDouble();
    }

    double whole = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i) {
        const double ms = ImportOnce(path);
        if (ms < 0)
            return 1;
        whole = std::min(whole, ms);
    }

    std::printf("xmllint --noout: %.1f ms (1.00 x xmllint --noout; best of %d, process included)\n", lint, runs);
    std::printf("parse (pugixml): %.1f ms (%.2f x xmllint --noout)\n", parse, parse / lint);
    std::printf("bind and read the activity: %.1f ms (%.2f x xmllint --noout)\n", read, read / lint);
    std::printf("4-hour .tcx import, first in a fresh process: %.1f ms (%.2f x xmllint --noout; both whole "
                "processes)\n",
                first, first / lint);
    std::printf("  of which the import itself: %.1f ms\n", firstImport);
    std::printf("4-hour .tcx import, best of %d, in process: %.1f ms (%.2f x parse (pugixml), in process)\n", runs,
                whole, whole / parse);
    std::printf("peak memory: this process %ld KiB, xmllint %ld KiB\n", PeakKiB(RUSAGE_SELF),
                PeakKiB(RUSAGE_CHILDREN));
    return 0;
}
