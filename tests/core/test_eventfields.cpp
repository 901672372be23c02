// The one description of the vitals against the data file and the store:
// its columns are the schema's, and each described vital goes in, comes back
// through the tree's and the report's row readers, and changes, on its own.

#include "AppState.h"
#include "DataModule.h"
#include "EventChanges.h"
#include "EventFields.h"
#include "Lookups.h"
#include "TestSupportCore.h"

#include <QSet>
#include <QtTest>

namespace {
// A record member's value as text, for comparing any kind.
QString MemberText(const TVitalStatsStructure &v, const TVitalField &f)
{
    return f.whole ? QString::number(v.*f.whole) : v.*f.text;
}

// The value the test stores for a vital, and the text it reads back as.
struct TSample {
    QVariant given;
    QString stored;
};

TSample Stored(const TVitalField &f)
{
    switch (f.kind) {
    case TVitalKind::HeartRate: return {142, QStringLiteral("142")};
    case TVitalKind::Zone: {
        const int zone = ScaleId("SCALE_HRZONE_EASY");
        return {zone, QString::number(zone)};
    }
    case TVitalKind::ZoneTime: return {QStringLiteral(" 00:12:00.00 "), QStringLiteral("00:12:00.00")};
    case TVitalKind::Notes: return {QStringLiteral(" easy "), QStringLiteral("easy")};
    case TVitalKind::Number: return {QStringLiteral("12.5"), QStringLiteral("12.5")};
    case TVitalKind::WeightUnit: {
        const int unit = ScaleId("SCALE_TYPE_MET");
        return {unit, QString::number(unit)};
    }
    }
    return {};
}

// The event's vitals as the tree's row reader and the report's read them.
std::pair<TVitalStatsStructure, TVitalStatsStructure> ReadBack(TTestDatabase &t, int eventId)
{
    TVitalStatsStructure tree, report;
    for (TWeekGroup &week : UserEvents(t.db(), EVENT_LOGGED))
        for (TLoadedEventNode &node : week.events)
            if (node.record.evt_id == eventId)
                tree = node.record.vitals;
    for (const TEventInfoStructure &e :
         t.db().GetReportInfo(frmMainState().CurrentUser, QStringLiteral("01/01/2000"), QString(), 0))
        if (e.evt_id == eventId)
            report = e.vitals;
    return {tree, report};
}
} // namespace

class TestEventFields : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { TTestProgramFolder::resetProgramState(); }

    // Every column of the vitals row but its keys is described once, each
    // with one record member and one change-set member, and no element or
    // place on screen is used twice.
    void descriptionMatchesTheSchema()
    {
        TTestDatabase t;
        const TStringArray columns = t.db().Query(QStringLiteral("select name from pragma_table_info('event_vitals')"), {});
        QSet<QString> schema(columns[0].begin(), columns[0].end());
        schema -= QSet<QString>{QStringLiteral("ev_id"), QStringLiteral("ev_evt_id")};
        QSet<QString> described, elements;
        QSet<int> rows;
        for (const TVitalField &f : kVitalFields) {
            QVERIFY2(!described.contains(QLatin1String(f.column)), f.column);
            described << QString::fromLatin1(f.column);
            QVERIFY2((f.whole != nullptr) + (f.text != nullptr) == 1, f.column);
            QVERIFY2((f.wholeChange != nullptr) + (f.textChange != nullptr) + (f.numberChange != nullptr) == 1, f.column);
            QVERIFY2(f.importName, f.column);
            if (f.element) {
                QVERIFY2(!elements.contains(QLatin1String(f.element)), f.element);
                elements << QString::fromLatin1(f.element);
            }
            QCOMPARE(f.label != nullptr, f.paneRow >= 0);
            if (f.label) {
                QVERIFY2(!rows.contains(f.paneRow), f.label);
                rows << f.paneRow;
            }
        }
        QCOMPARE(described, schema);
    }

    // Each described vital given alone is stored, read back the same by both
    // row readers with every other vital none, and changed through its
    // change-set member.
    void eachVitalGoesInComesBackAndChanges_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < kVitalFieldCount; ++i)
            QTest::newRow(kVitalFields[i].column) << i;
    }
    void eachVitalGoesInComesBackAndChanges()
    {
        QFETCH(int, index);
        const TVitalField &f = kVitalFields[index];
        TTestDatabase t;
        TRecordingReports reports;
        t.addUser();
        const TVitalField &inZone = VitalField(&TVitalStatsStructure::ev_hr_in_zone);
        // The zone and the time in it are stored with a rate in zone only.
        const bool withRate = f.kind == TVitalKind::Zone || f.kind == TVitalKind::ZoneTime;
        TVitalStatsStructure v = NoVitals();
        const TSample sample = Stored(f);
        if (f.whole)
            v.*f.whole = sample.given.toInt();
        else
            v.*f.text = sample.given.toString();
        if (withRate)
            v.ev_hr_in_zone = 150;
        const int id = TEventBuilder().On(QDate(2010, 5, 1)).Vitals(v).Store();

        const auto [tree, report] = ReadBack(t, id);
        for (const TVitalStatsStructure *read : {&tree, &report})
            for (const TVitalField &g : kVitalFields) {
                // A column left NULL reads as 0 or empty.
                const QString expected = &g == &f                   ? sample.stored
                    : withRate && &g == &inZone                      ? QStringLiteral("150")
                    : g.whole                                        ? QStringLiteral("0")
                                                                     : QString();
                QCOMPARE(MemberText(*read, g), expected);
            }

        TEventChanges changes;
        QString changed;
        if (f.wholeChange) {
            const int value = f.kind == TVitalKind::Zone ? ScaleId("SCALE_HRZONE_AEROBIC")
                : f.kind == TVitalKind::WeightUnit       ? ScaleId("SCALE_TYPE_IMP")
                                                         : 155;
            changes.vitals.*f.wholeChange = std::optional<int>(value);
            changed = QString::number(value);
        } else if (f.textChange) {
            changed = f.kind == TVitalKind::ZoneTime ? QStringLiteral("00:20:00.00") : QStringLiteral("calm");
            changes.vitals.*f.textChange = std::optional<QString>(changed);
        } else {
            changes.vitals.*f.numberChange = std::optional<double>(14.5);
            changed = QStringLiteral("14.5");
        }
        t.db().UpdateEvent(id, changes);
        const auto [treeAfter, reportAfter] = ReadBack(t, id);
        QCOMPARE(MemberText(treeAfter, f), changed);
        QCOMPARE(MemberText(reportAfter, f), changed);
    }
};

QTEST_GUILESS_MAIN(TestEventFields)
#include "test_eventfields.moc"
