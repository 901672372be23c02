#include "DeviceReaders.h"

#include "GarminTCv313.h"
#include "GarminTCv322.h"
#include "GarminTCv323.h"
#include "Records.h"
#include "XsdValues.h"
#include "impForeRunner201.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Runs a read of one event; what it throws becomes the event's error, so the
// reader goes on with the next event.
template <typename Work> void ReadNotingFailure(TDeviceActivity &activity, Work &&work)
{
    try {
        work();
    } catch (const std::exception &e) {
        if (activity.error.isEmpty())
            activity.error = QString::fromUtf8(e.what());
    }
}

// ---- Forerunner logbook

// The whole seconds of a Duration: the digits after its two-character prefix,
// up to a fraction and the closing "S" ("PT330.5S" gives 330). Anything else
// is not a duration, and the run fails rather than take part of it.
double ForerunnerSeconds(const QString &duration)
{
    static const QRegularExpression form(QStringLiteral("^..(\\d+)(\\.\\d*)?S?$"));
    const QRegularExpressionMatch m = form.match(duration.trimmed());
    if (!m.hasMatch())
        throw std::runtime_error("The lap duration \"" + duration.left(40).toStdString() + "\" cannot be read.");
    return m.captured(1).toDouble();
}

// ---- Training Center, both schema versions

// True when the element has the child with something written in it; a child
// that holds more than text is written too (and fails when it is read).
bool Written(const TXmlElement &element, const char *tag)
{
    const TXmlElement child = element.child(tag);
    if (!child.exists())
        return false;
    try {
        return !xsd::isBlank(child.text().toStdString());
    } catch (const EXmlBindingError &) {
        return true;
    }
}

// The text of an element's child, as far as it can be read as text.
QString ChildText(const TXmlElement &element, const char *tag)
{
    try {
        return element.child(tag).text();
    } catch (const EXmlBindingError &) {
        return QStringLiteral("(more than text)");
    }
}

// A heart rate that an element holds, or -1 when it holds none. One that is
// written but cannot be read is no heart rate either; the activity keeps it
// for the pipeline, which leaves it out and names it.
template <class Read>
int HeartRateOrNone(const TXmlElement &holder, const char *tag, TImportField field, TDeviceActivity &activity,
                    Read read)
{
    if (!Written(holder, tag))
        return -1;
    try {
        return int(read());
    } catch (const std::exception &) {
        // A track of thousands of points is named once, with how many more.
        for (TImportValue &seen : activity.unreadable)
            if (seen.field == field && field == TImportField::TrackHeartRate) {
                ++activity.unreadableTrackPoints;
                return -1;
            }
        activity.unreadable.push_back({field, ChildText(holder, tag), QStringLiteral("not a whole number")});
        return -1;
    }
}

// Version 1 writes a heart rate as the element's text, version 2 in a Value child.
int LapAverageHr(const GarminTCv313::TXML_TCActivityLap_t &lap, TDeviceActivity &activity)
{
    return HeartRateOrNone(lap, "AverageHeartRateBpm", TImportField::LapHeartRate, activity,
                           [&] { return lap.Get_AverageHeartRateBpm(); });
}
template <class G> int LapAverageHr(const TrainingCenterV2::ActivityLap_t<G> &lap, TDeviceActivity &activity)
{
    const auto hr = lap.Get_AverageHeartRateBpm();
    return HeartRateOrNone(hr, "Value", TImportField::LapHeartRate, activity, [&] { return hr.Get_Value(); });
}
int PointHr(const GarminTCv313::TXML_TCTrackpoint_t &point, TDeviceActivity &activity)
{
    return HeartRateOrNone(point, "HeartRateBpm", TImportField::TrackHeartRate, activity,
                           [&] { return point.Get_HeartRateBpm(); });
}
template <class G> int PointHr(const TrainingCenterV2::Trackpoint_t<G> &point, TDeviceActivity &activity)
{
    const auto hr = point.Get_HeartRateBpm();
    return HeartRateOrNone(hr, "Value", TImportField::TrackHeartRate, activity, [&] { return hr.Get_Value(); });
}

// The values of one lap, and the highest heart rate of all its tracks (points
// without a heart rate are passed over). Laps without calories count 0.
template <class Lap> TDeviceLap ReadLap(const Lap &lap, TDeviceActivity &activity)
{
    TDeviceLap out;
    out.seconds = lap.Get_TotalTimeSeconds();
    out.metres = lap.Get_DistanceMeters();
    if (lap.child("Calories").exists() && !xsd::isBlank(lap.child("Calories").text().toStdString()))
        out.calories = double(lap.Get_Calories());
    out.averageHr = LapAverageHr(lap, activity);
    const auto tracks = lap.Get_Track();
    for (int t = 0; t < tracks.Count(); ++t) {
        const auto track = tracks.Get_Item(t);
        for (int p = 0; p < track.Count(); ++p) {
            const int hr = PointHr(track.Get_Item(p), activity);
            if (hr > 0)
                activity.maxHr = std::max(activity.maxHr, hr);
        }
    }
    return out;
}

// The laps of a run or activity into the activity's last leg; the first
// lap's start when this is the first leg. Every lap of the list is counted,
// so that a failing event logs its whole lap count.
template <class LapList> void ReadLeg(const LapList &laps, TDeviceActivity &activity)
{
    TDeviceLeg &leg = activity.legs.back();
    leg.laps.resize(std::size_t(laps.Count()));
    if (activity.legs.size() == 1 && laps.Count() > 0)
        activity.startStamp = laps.Get_Item(0).Get_StartTime();
    for (int i = 0; i < laps.Count(); ++i)
        leg.laps[std::size_t(i)] = ReadLap(laps.Get_Item(i), activity);
}

// A transition is taken whole or not at all: one without a time above 0, a
// distance or calories gives none. One with a value that is written but
// cannot be read gives none either, and the activity keeps why for the
// pipeline, which names it; the session itself comes in.
template <class Lap> bool ReadTransition(const Lap &transition, TDeviceActivity &activity, TDeviceLap &out)
{
    if (!transition.exists() || !Written(transition, "TotalTimeSeconds"))
        return false;
    TDeviceLap t;
    const char *reading = "TotalTimeSeconds";
    try {
        t.seconds = transition.Get_TotalTimeSeconds();
        if (!(t.seconds > 0))
            return false;
        if (!Written(transition, "DistanceMeters") || !Written(transition, "Calories"))
            return false;
        reading = "DistanceMeters";
        t.metres = transition.Get_DistanceMeters();
        reading = "Calories";
        t.calories = double(transition.Get_Calories());
    } catch (const std::exception &) {
        activity.unreadable.push_back({TImportField::Transition, ChildText(transition, reading),
                                       QStringLiteral("its %1 is not a number").arg(QLatin1String(reading))});
        return false;
    }
    out = t;
    return true;
}

// The sports of single-sport activities and the class that reads each; the
// readers pick by it and the census of a file names by it.
struct TSportClass {
    int eventClass;
    const char *sport;
};
constexpr TSportClass kSportClasses[] = {
    {EVENT_CLASS_RUN, "Running"},
    {EVENT_CLASS_BIKE, "Biking"},
    {EVENT_CLASS_OTHER, "Other"},
};

// The class reads the activities of one sport.
bool ReadsOneSport(int importClass)
{
    for (const TSportClass &s : kSportClasses)
        if (s.eventClass == importClass)
            return true;
    return false;
}

int ClassOfSport(const QString &sport)
{
    for (const TSportClass &s : kSportClasses)
        if (sport == QLatin1String(s.sport))
            return s.eventClass;
    return EVENT_CLASS_NONE;
}

TClassContents ChosenClass(int importClass)
{
    TClassContents contents;
    contents.byClass = true;
    contents.chosenClass = importClass;
    return contents;
}

// A version 1 history keeps each sport's runs in a folder of that name.
GarminTCv313::TXML_TCHistoryFolder_t SportFolder(const GarminTCv313::TXML_TCHistory_t &history, int eventClass)
{
    switch (eventClass) {
    case EVENT_CLASS_RUN:
        return history.Get_Running();
    case EVENT_CLASS_BIKE:
        return history.Get_Biking();
    case EVENT_CLASS_OTHER:
        return history.Get_Other();
    default:
        return {};
    }
}

} // namespace

void ReadForerunnerLogbook(const TXmlDocument &doc, const TDeviceEmit &deliver)
{
    const auto history = impForeRunner201::GetHistory(doc);
    const int total = history.Count();
    for (int i = 0; i < total; ++i) {
        const auto run = history.Get_Item(i);
        TDeviceActivity activity;
        activity.legs.resize(1);
        ReadNotingFailure(activity, [&] {
            activity.notes = run.Get_Notes();
            const auto laps = run.Get_Lap();
            if (laps.Count() > 0)
                activity.startStamp = laps.Get_Item(0).Get_StartTime();
            for (int j = 0; j < laps.Count(); ++j) {
                const auto lap = laps.Get_Item(j);
                activity.legs[0].laps.push_back({});
                TDeviceLap &out = activity.legs[0].laps.back();
                out.seconds = ForerunnerSeconds(lap.Get_Duration());
                const QString length = lap.Get_Length();
                if (!xsd::parseDouble(length.toStdString(), out.metres))
                    throw std::runtime_error("The lap length \"" + length.left(40).toStdString()
                                             + "\" is not a number.");
                out.calories = double(lap.Get_Calories());
            }
        });
        if (!deliver(std::move(activity), i, total))
            return;
    }
}

TDeviceActivity ActivityFromRun(const TRun &run)
{
    TDeviceActivity activity;
    activity.utcStart = run.start;
    activity.notes = run.notes;
    activity.legs.resize(1);
    for (const TLap &lap : run.laps) {
        TDeviceLap out;
        out.seconds = lap.hundredths < 0 ? -1.0 : double(lap.hundredths / 100);
        out.metres = lap.distance;
        out.calories = lap.calories;
        activity.legs[0].laps.push_back(out);
    }
    for (const TLap &lap : run.laps) {
        if (lap.hundredths < 0)
            activity.error = QStringLiteral("A lap announces a negative duration.");
        else if (!std::isfinite(lap.distance))
            activity.error = QStringLiteral("A lap's distance is not a number.");
    }
    return activity;
}

TClassContents ReadTrainingCenterV1(const TXmlDocument &doc, int importClass, const TDeviceEmit &deliver)
{
    using namespace GarminTCv313;
    const auto history = GetTrainingCenterDatabase(doc).Get_History();
    // Only the folders' own lists count: their sub-folders are read by no class.
    TClassContents contents = ChosenClass(importClass);
    for (const TSportClass &s : kSportClasses)
        for (int i = SportFolder(history, s.eventClass).Get_Run().Count(); i > 0; --i)
            contents.Add(QString::fromLatin1(s.sport), s.eventClass);
    const auto sessions = history.Get_MultiSport().Get_MultiSportSession();
    for (int i = sessions.Count(); i > 0; --i)
        contents.Add(QString(), EVENT_CLASS_MULTISPORT);

    if (importClass == EVENT_CLASS_MULTISPORT) {
        for (int i = 0; i < sessions.Count(); ++i) {
            const auto session = sessions.Get_Item(i);
            TDeviceActivity activity;
            activity.multisport = true;
            ReadNotingFailure(activity, [&] {
                const auto first = session.Get_FirstSport();
                activity.notes = first.Get_Run().Get_Notes();
                activity.legs.push_back({first.Get_Sport(), {}, false, {}});
                ReadLeg(first.Get_Run().Get_Lap(), activity);
                const auto next = session.Get_NextSport();
                for (int j = 0; j < next.Count(); ++j) {
                    const auto sport = next.Get_Item(j);
                    activity.legs.push_back({sport.Get_Sport(), {}, false, {}});
                    ReadLeg(sport.Get_Run().Get_Lap(), activity);
                }
            });
            if (!deliver(std::move(activity), i, sessions.Count()))
                break;
        }
        return contents;
    }
    if (!ReadsOneSport(importClass))
        return contents;
    const auto runs = SportFolder(history, importClass).Get_Run();
    for (int i = 0; i < runs.Count(); ++i) {
        const auto run = runs.Get_Item(i);
        TDeviceActivity activity;
        activity.legs.resize(1);
        ReadNotingFailure(activity, [&] {
            activity.notes = run.Get_Notes();
            ReadLeg(run.Get_Lap(), activity);
        });
        if (!deliver(std::move(activity), i, runs.Count()))
            break;
    }
    return contents;
}

QString TrainingCenterAuthorVersion(const TXmlDocument &doc)
{
    const auto version = GarminTCv323::GetTrainingCenterDatabase(doc).Get_Author().child("Build").child("Version");
    QString major, minor, build;
    if (!version.tryChildText("VersionMajor", major) || !version.tryChildText("VersionMinor", minor)
        || !version.tryChildText("BuildMajor", build))
        return QString();
    return major + QLatin1Char('.') + minor + QLatin1Char('.') + build;
}

bool IsOlderTrainingCenterVersion(const QString &version)
{
    return version == QLatin1String("3.2.2");
}

namespace {

// The one flow of both generations of version 2, over the root that the
// generation's unit bound.
template <class Root>
TClassContents ReadTrainingCenterV2(const Root &root, int importClass, bool readTransitions,
                                    const TDeviceEmit &deliver)
{
    const auto activities = root.Get_Activities();
    const auto list = activities.Get_Activity();
    const auto sessions = activities.Get_MultiSportSession();
    TClassContents contents = ChosenClass(importClass);
    for (int i = 0; i < list.Count(); ++i) {
        const QString sport = list.Get_Item(i).Get_Sport();
        contents.Add(sport, ClassOfSport(sport));
    }
    for (int i = sessions.Count(); i > 0; --i)
        contents.Add(QString(), EVENT_CLASS_MULTISPORT);

    if (importClass == EVENT_CLASS_MULTISPORT) {
        for (int i = 0; i < sessions.Count(); ++i) {
            const auto session = sessions.Get_Item(i);
            TDeviceActivity activity;
            activity.multisport = true;
            ReadNotingFailure(activity, [&] {
                const auto first = session.Get_FirstSport().Get_Activity();
                activity.notes = first.Get_Notes();
                activity.legs.push_back({first.Get_Sport(), {}, false, {}});
                ReadLeg(first.Get_Lap(), activity);
                const auto next = session.Get_NextSport();
                for (int j = 0; j < next.Count(); ++j) {
                    const auto sport = next.Get_Item(j);
                    const auto leg = sport.Get_Activity();
                    activity.legs.push_back({leg.Get_Sport(), {}, false, {}});
                    if (readTransitions)
                        activity.legs.back().hasTransition =
                            ReadTransition(sport.Get_Transition(), activity, activity.legs.back().transition);
                    ReadLeg(leg.Get_Lap(), activity);
                }
            });
            if (!deliver(std::move(activity), i, sessions.Count()))
                break;
        }
        return contents;
    }
    if (!ReadsOneSport(importClass))
        return contents;
    for (int i = 0; i < list.Count(); ++i) {
        const auto a = list.Get_Item(i);
        if (ClassOfSport(a.Get_Sport()) != importClass)
            continue;
        TDeviceActivity activity;
        activity.legs.resize(1);
        ReadNotingFailure(activity, [&] {
            activity.notes = a.Get_Notes();
            ReadLeg(a.Get_Lap(), activity);
        });
        if (!deliver(std::move(activity), i, list.Count()))
            break;
    }
    return contents;
}

} // namespace

TClassContents ImportTCV322File(const TXmlDocument &doc, int importClass, const TDeviceEmit &deliver)
{
    return ReadTrainingCenterV2(GarminTCv322::GetTrainingCenterDatabase(doc), importClass, false, deliver);
}

TClassContents ImportTCV323File(const TXmlDocument &doc, int importClass, const TDeviceEmit &deliver)
{
    return ReadTrainingCenterV2(GarminTCv323::GetTrainingCenterDatabase(doc), importClass, true, deliver);
}
