// The two readers of version 2 files, one per generation of the binding, read
// the same file alike; only the newer one reads transitions.

#include "DeviceReaders.h"
#include "GarminFixtures.h"
#include "Records.h"

#include <QtTest>

namespace {

// Every value a reader hands on, transitions apart.
QString Describe(const TDeviceActivity &a)
{
    // Describe joins the start stamp, notes, maximum heart rate, multisport flag and error, then
    // each leg's sport and its laps' seconds, metres, calories and average heart rate. Two
    // activities give the same string only when all these values match, so a QCOMPARE failure
    // prints the exact field that differs.
    QString s = QStringLiteral("%1|%2|%3|%4|%5|").arg(a.startStamp, a.notes).arg(a.maxHr).arg(int(a.multisport)).arg(a.error);
    for (const TDeviceLeg &leg : a.legs) {
        s += leg.sport + "[";
        for (const TDeviceLap &l : leg.laps)
            s += QStringLiteral("%1/%2/%3/%4 ").arg(l.seconds).arg(l.metres).arg(l.calories).arg(l.averageHr);
        s += "]";
    }
    return s;
}

// Only legs with hasTransition set add text, as "seconds/metres/calories ", so an activity with no
// transitions gives an empty string.
QString Transitions(const TDeviceActivity &a)
{
    QString s;
    for (const TDeviceLeg &leg : a.legs)
        if (leg.hasTransition)
            s += QStringLiteral("%1/%2/%3 ").arg(leg.transition.seconds).arg(leg.transition.metres).arg(leg.transition.calories);
    return s;
}

} // namespace

class TestTcxGenerations : public QObject {
    Q_OBJECT

private slots:
    void bothGenerationsReadAlike()
    {
        // The multisport session is a run leg, then a transition lap and a bike leg inside
        // NextSport. The transition lap has no heart rate (-1), and its calories are set to "5" by
        // hand, so its expected text is "90/100/5 ".
        QByteArray session = "<MultiSportSession><Id>2010-05-10T12:00:00Z</Id><FirstSport>";
        session += TcxActivity("Running", {TcxLap("2010-05-10T12:00:00Z", "600", "2000", 140, {150, 171})}, "race");
        session += "</FirstSport><NextSport>";
        TTcxLap t = TcxLap("2010-05-10T12:10:00Z", "90", "100", -1);
        t.calories = "5";
        session += TcxLapXml(t, "Transition");
        session += TcxActivity("Biking", {TcxLap("2010-05-10T12:11:30Z", "1800", "15000", 160, {180, -1, 175})});
        session += "</NextSport></MultiSportSession>\n";
        // One single-sport activity for each other class: a run with two laps and fractional
        // values, a ride, and an "Other" whose lap distance "x" cannot be read as a number.
        const QByteArray activities = TcxActivity("Running", {TcxLap("2010-05-11T06:00:00Z", "300.5", "1000.25", 130, {120, 140}),
                                                              TcxLap("2010-05-11T06:05:00Z", "310", "1000", -1)}, "two laps")
                                      + TcxActivity("Biking", {TcxLap("2010-05-12T06:00:00Z", "3600", "30000", 150)})
                                      + TcxActivity("Other", {TcxLap("2010-05-13T06:00:00Z", "60", "x", 100)});
        const QByteArray xml = TcxFile(activities, "3.2.2", session);
        // Both readers get this one parsed document, so any difference in what they hand on comes
        // from the readers alone.
        const TXmlDocument doc = TXmlDocument::parse(xml.constData(), std::size_t(xml.size()), "both.tcx");

        // For each class filter, each reader should pick out exactly one activity from the file:
        // the session for the multisport class, otherwise the matching single activity.
        for (int importClass : {EVENT_CLASS_RUN, EVENT_CLASS_BIKE, EVENT_CLASS_OTHER, EVENT_CLASS_MULTISPORT}) {
            std::vector<TDeviceActivity> older, newer;
            // The callback moves each activity into its list and returns true; the two int
            // arguments are not used here.
            ImportTCV322File(doc, importClass, [&](TDeviceActivity &&a, int, int) {
                older.push_back(std::move(a));
                return true;
            });
            ImportTCV323File(doc, importClass, [&](TDeviceActivity &&a, int, int) {
                newer.push_back(std::move(a));
                return true;
            });
            QCOMPARE(older.size(), std::size_t(1));
            QCOMPARE(newer.size(), std::size_t(1));
            QCOMPARE(Describe(older[0]), Describe(newer[0]));
            QVERIFY(!older[0].legs.empty() && !older[0].legs[0].laps.empty());
            // The older reader never fills in transitions, not even for the session, while the
            // newer one reports them only for the multisport class.
            QCOMPARE(Transitions(older[0]), QString());
            QCOMPARE(Transitions(newer[0]), QString(importClass == EVENT_CLASS_MULTISPORT ? "90/100/5 " : ""));
        }
    }
};

QTEST_GUILESS_MAIN(TestTcxGenerations)
#include "test_tcxgenerations.moc"
