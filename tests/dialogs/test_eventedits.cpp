// Saving changes to a stored event through the editor: every stored value
// shown in its own box, what is stored decided by each control's final state
// against what the set-up loaded, and changed laps counted anew while the
// others keep the calories they were stored with.

#include "NewEvent.h"

#include "AppState.h"
#include "Conversions.h"
#include "DataModule.h"
#include "EventFields.h"
#include "EventListing.h"
#include "Lookups.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {
// What a control shows: a spin box its value, a list its chosen entry, an
// edit or a box its text.
QString Shown(const QWidget *control)
{
    if (const auto *spin = qobject_cast<const QSpinBox *>(control))
        return QString::number(spin->value());
    if (const auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(control))
        return memo->toPlainText();
    if (const auto *box = qobject_cast<const QCheckBox *>(control))
        return box->text();
    return QStringLiteral("<not read>");
}

// The keys of two stored states whose values differ.
QStringList Moved(const QMap<QString, QString> &before, const QMap<QString, QString> &after)
{
    QStringList moved;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value())
            moved << it.key() + QLatin1Char('=') + before.value(it.key()) + QStringLiteral("->") + it.value();
    return moved;
}
} // namespace

class TestEventEdits : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TTestDatabase> m_db;
    std::unique_ptr<TRecordingUi> m_ui;
    int m_trail = 0;
    int m_old = 0;

    TdbModule &db() { return m_db->db(); }
    float EventCalories(int id)
    {
        return QueryCell(db(), QStringLiteral("select evt_calories from event where evt_id = ?"), {id}).toFloat();
    }
    template <typename T> static T *W(QWidget *d, const char *name) { return Control<T>(d, name); }
    static QCheckBox *X(QWidget *d, const char *name) { return W<QCheckBox>(d, name); }
    static void TypeSpin(QSpinBox *spin, const QString &text)
    {
        spin->selectAll();
        QTest::keyClicks(spin, text);
    }
    static void Uncheck(QListWidget *list, const QString &name)
    {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == name)
                list->item(i)->setCheckState(Qt::Unchecked);
    }

    // A logged 5-mile Long Run on General in 40 minutes, 210 calories.
    static TEventBuilder LongRun()
    {
        TEventBuilder b;
        b.Type(QStringLiteral("Long Run"))
            .Course(QStringLiteral("General"))
            .Distance(QStringLiteral("5"))
            .Elapsed(QStringLiteral("00:40:00.00"))
            .Calories(210);
        return b;
    }

    // A logged run with resting rate and sleep, a condition, a temperature
    // and a humidity, and two shoes, one of them retired (not listed).
    TEventInfoStructure StoredRun(int status = EVENT_LOGGED)
    {
        TVitalStatsStructure v = NoVitals();
        v.ev_hr_resting = 50;
        v.ev_sleep = QStringLiteral("7");
        TEventBuilder b = LongRun();
        b.Condition(1)
            .Vitals(v)
            .Weather(QStringLiteral("60"), "SCALE_TEMP_FAHR")
            .Weather(QStringLiteral("40"), "SCALE_HUMIDITY")
            .Gear(m_trail)
            .Gear(m_old);
        if (status == EVENT_PLANNED)
            b.Planned();
        TEventInfoStructure r = b.Build();
        r.node_type = r.evt_type;
        r.evt_id = b.Store();
        r.lap_count = -1;   // details loaded by the editor
        return r;
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TTestDatabase>();
        m_ui = std::make_unique<TRecordingUi>();
        m_db->addUser(QStringLiteral("Pat"), QStringLiteral("70"));
        QVERIFY(db().Reference().SaveNewWxCondition(QStringLiteral("Sunny")));
        gblGetEventTypes();
        gblGetCourseInfo();
        gblGetWxConditions();
        const int mi = ScaleId("SCALE_DISTANCE_MI");
        m_trail = InsertGear(QStringLiteral("Trail Shoes"), QStringLiteral("10"), mi);
        m_old = InsertGear(QStringLiteral("Old Shoes"), QStringLiteral("0"), mi);
        db().RunSQL(QStringLiteral("update gear set gear_active = 0, gear_deleted = 1 where gear_id = ?"), {m_old});
        gblGetGearInfo();
    }

    void cleanup()
    {
        m_ui.reset();
        m_db.reset();
    }

    // (loaded state, final state, expected rows): the stored event above,
    // one change of the user's, and what the store holds afterwards.
    void finalStateAgainstLoadedState_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("changed");
        QTest::addColumn<QString>("expected");   // key=value pairs, ';'-separated
        QTest::newRow("untouched") << "none" << QStringList{} << "";
        QTest::newRow("resting rate unchecked") << "uncheck rest" << QStringList{"ev_hr_resting"} << "ev_hr_resting=<null>";
        QTest::newRow("resting rate changed and undone") << "rest 55 then 50" << QStringList{} << "";
        QTest::newRow("weight checked") << "weight" << QStringList{"ev_weight", "ev_weight_scale_id"}
                                        << "ev_weight=71.5;vitals rows=1";
        QTest::newRow("temperature unchecked") << "uncheck temperature" << QStringList{"weather"} << "";
        QTest::newRow("humidity unchecked") << "uncheck humidity" << QStringList{"weather"} << "";
        QTest::newRow("temperature edited in Celsius") << "celsius 18" << QStringList{"weather"} << "";
        QTest::newRow("weather unchecked") << "uncheck weather" << QStringList{"evt_wx_id", "weather"}
                                           << "evt_wx_id=<null>;weather=";
        QTest::newRow("listed shoe unchecked") << "uncheck trail" << QStringList{"gear links", "gear totals"} << "";
    }

    void finalStateAgainstLoadedState()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, changed);
        QFETCH(QString, expected);
        const TEventInfoStructure record = StoredRun();
        const auto before = StoredEventState(db(), record.evt_id);

        TfrmNewEvent d(nullptr, &record, FORM_MODE_MODIFY_EVENT);
        W<QPushButton>(&d, "btnMore")->click();
        if (action == QLatin1String("uncheck rest"))
            X(&d, "chkHRRest")->click();
        if (action == QLatin1String("rest 55 then 50")) {
            TypeSpin(W<QSpinBox>(&d, "updHRRest"), QStringLiteral("55"));
            TypeSpin(W<QSpinBox>(&d, "updHRRest"), QStringLiteral("50"));
        }
        if (action == QLatin1String("weight")) {
            X(&d, "chkWeight")->click();
            W<QLineEdit>(&d, "edtWeight")->selectAll();
            QTest::keyClicks(W<QLineEdit>(&d, "edtWeight"), QStringLiteral("71.5"));
        }
        if (action == QLatin1String("uncheck temperature"))
            X(&d, "chkTemperature")->click();
        if (action == QLatin1String("uncheck humidity"))
            X(&d, "chkHumidity")->click();
        if (action == QLatin1String("celsius 18")) {
            frmMainState().DefaultTemperatureScale = TEMP_CELSIUS;
            TypeSpin(W<QSpinBox>(&d, "updTemp"), QStringLiteral("18"));
        }
        if (action == QLatin1String("uncheck weather"))
            X(&d, "chkWeather")->click();
        if (action == QLatin1String("uncheck trail"))
            Uncheck(W<QListWidget>(&d, "cklGear"), QStringLiteral("Trail Shoes"));
        W<QPushButton>(&d, "btnSave")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));

        const auto after = StoredEventState(db(), record.evt_id);
        QStringList moved;
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (before.value(it.key()) != it.value())
                moved << it.key();
        QCOMPARE(moved, changed);
        for (const QString &pair : expected.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            QCOMPARE(after.value(pair.section(QLatin1Char('='), 0, 0)), pair.section(QLatin1Char('='), 1));
        if (action == QLatin1String("uncheck temperature"))
            QCOMPARE(after.value(QStringLiteral("weather")), QStringLiteral("40.0@%1").arg(ScaleId("SCALE_HUMIDITY")));
        if (action == QLatin1String("celsius 18"))
            QVERIFY(after.value(QStringLiteral("weather")).contains(QStringLiteral("18.0@%1").arg(ScaleId("SCALE_TEMP_CEL"))));
        // The retired shoe keeps its link whatever happened to the listed one.
        QVERIFY(after.value(QStringLiteral("gear links")).split(QLatin1Char(',')).contains(QString::number(m_old)));
        QCOMPARE(m_ui->messages.size(), size_t(0));
    }

    // Every described vital and weather value of a stored event comes back
    // into its own box, each box checked, and OK without a change stores
    // them as they were. The values differ from each other, so a page that
    // shows one in another's box is seen; a weight kept in the other
    // measurement system is offered converted and still stored as it was.
    void everyDescribedValueComesBackIntoItsOwnBox_data()
    {
        QTest::addColumn<int>("measurement");   // the user's measurement system
        QTest::addColumn<QString>("weight");    // stored
        QTest::addColumn<QString>("weightUnit");
        QTest::addColumn<double>("weightShown");
        QTest::addColumn<QString>("weightCaption");
        QTest::newRow("imperial") << MEASURE_IMPERIAL << "158.5" << "SCALE_TYPE_IMP" << 158.5 << "Weight (lbs)";
        QTest::newRow("metric") << MEASURE_METRIC << "71.5" << "SCALE_TYPE_MET" << 71.5 << "Weight (kgs)";
        // 70 kg are 154.3 lb, to a tenth.
        QTest::newRow("weight kept in kilograms, shown in pounds")
            << MEASURE_IMPERIAL << "70" << "SCALE_TYPE_MET" << 154.3 << "Weight (lbs)";
    }

    void everyDescribedValueComesBackIntoItsOwnBox()
    {
        QFETCH(int, measurement);
        QFETCH(QString, weight);
        QFETCH(QString, weightUnit);
        QFETCH(double, weightShown);
        QFETCH(QString, weightCaption);
        frmMainState().DefaultMeasurementScale = measurement;
        const int rain = QueryCell(db(), QStringLiteral("select wx_id from weather where wx_name = 'Rain'")).toInt();
        QVERIFY(rain > 0);
        TVitalStatsStructure v = NoVitals();
        v.ev_hr_resting = 47;
        v.ev_hr_chron = 133;
        v.ev_hr_max = 181;
        v.ev_hr_in_zone = 152;
        v.ev_hr_scale_id = ScaleId("SCALE_HRZONE_ANAEROBIC");
        v.ev_hr_time = QStringLiteral("00:23:45.00");
        v.ev_hr_notes = QStringLiteral("held the zone on the hills");
        v.ev_weight = weight;
        v.ev_weight_scale_id = ScaleId(weightUnit.toLatin1().constData());
        v.ev_sleep = QStringLiteral("6.5");
        v.ev_body_fat = QStringLiteral("13.5");
        TEventBuilder b = LongRun();
        b.Condition(rain)
            .Vitals(v)
            .Weather(QStringLiteral("58"), "SCALE_TEMP_FAHR")
            .Weather(QStringLiteral("44"), "SCALE_HUMIDITY")
            .Weather(QStringLiteral("2"), "SCALE_PRECIP_IN")
            .Weather(QStringLiteral("3"), "SCALE_WINDS");
        const int id = b.Store();
        const auto before = StoredEventState(db(), id);
        // The record as the tree hands it over, read back from the store.
        const auto weeks = UserEvents(db(), EVENT_LOGGED);
        QCOMPARE(weeks.size(), size_t(1));
        QCOMPARE(weeks[0].events.size(), size_t(1));
        const TEventInfoStructure record = weeks[0].events[0].record;
        QCOMPARE(record.evt_id, id);

        TfrmNewEvent d(nullptr, &record, FORM_MODE_MODIFY_EVENT);
        W<QPushButton>(&d, "btnMore")->click();

        // Each described value: its column (vitals) or kind (weather), its
        // box, the control that shows it and what that shows.
        const struct {
            const char *field, *box, *control;
            QString shown;
        } boxes[] = {
            {"ev_hr_resting", "chkHRRest", "updHRRest", QStringLiteral("47")},
            {"ev_hr_chron", "chkHRChron", "updHRChron", QStringLiteral("133")},
            {"ev_hr_max", "chkHRMax", "updHRMax", QStringLiteral("181")},
            {"ev_hr_in_zone", "chkHRZone", "updHRZone", QStringLiteral("152")},
            {"ev_hr_scale_id", "chkHRZone", "cboHRZone", LookupDisplayName(QStringLiteral("SCALE_HRZONE_ANAEROBIC"))},
            {"ev_hr_time", "chkHRZone", "mskHRTime", QStringLiteral("00:23:45.00")},
            {"ev_hr_notes", nullptr, "memHRNotes", QStringLiteral("held the zone on the hills")},
            {"ev_weight", "chkWeight", "edtWeight", QString()},   // a number, compared below
            {"ev_weight_scale_id", "chkWeight", "chkWeight", weightCaption},
            {"ev_sleep", "chkSleep", "edtSleep", QStringLiteral("6.5")},
            {"ev_body_fat", "chkBodyFat", "edtBodyFat", QStringLiteral("13.5")},
            {"condition", "chkWeather", "cboConditions", QStringLiteral("Rain")},
            {"Temperature", "chkTemperature", "updTemp", QStringLiteral("58")},
            {"Humidity", "chkHumidity", "updHumidity", QStringLiteral("44")},
            // The precipitation's box stays unchecked; its unit comes back.
            {"Precipitation", nullptr, "updPrecip", QStringLiteral("2")},
            {"precipitation unit", nullptr, "cboPrecip", LookupDisplayName(QStringLiteral("SCALE_PRECIP_IN"))},
            {"Winds", "chkWinds", "cboWinds", TEventEditor::WindBandNames(measurement).value(3)},
        };
        auto rowOf = [&](const QString &field) {
            for (const auto &b : boxes)
                if (field == QLatin1String(b.field))
                    return true;
            return false;
        };
        // Every described value has its row here.
        for (const TVitalField &f : kVitalFields)
            QVERIFY2(rowOf(QString::fromLatin1(f.column)), f.column);
        const char *kinds[] = {"Temperature", "Humidity", "Precipitation", "Winds"};
        for (const TWeatherField &f : kWeatherFields)
            QVERIFY(rowOf(QString::fromLatin1(kinds[int(f.kind)])));

        for (const auto &b : boxes) {
            const QWidget *control = d.findChild<QWidget *>(QString::fromLatin1(b.control));
            QVERIFY2(control, b.control);
            if (b.box)
                QVERIFY2(X(&d, b.box)->isChecked(), b.box);
            if (QLatin1String(b.field) == QLatin1String("ev_weight")) {
                bool number = false;
                const double shown = Shown(control).toDouble(&number);
                QVERIFY2(number && qAbs(shown - weightShown) < 0.005, qPrintable(Shown(control)));
                continue;
            }
            QVERIFY2(Shown(control) == b.shown,
                     qPrintable(QStringLiteral("%1 shows \"%2\", not \"%3\"").arg(b.control, Shown(control), b.shown)));
        }
        QVERIFY(!X(&d, "chkPrecipitation")->isChecked());

        W<QPushButton>(&d, "btnSave")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(Moved(before, StoredEventState(db(), id)), QStringList());
        QCOMPARE(before.value(QStringLiteral("ev_weight")).toDouble(), weight.toDouble());
        QCOMPARE(m_ui->messages.size(), size_t(0));
    }

    // A lap of a stored event changed in the lap editor, at 140 pounds, the
    // laps stored as an importer stores them: with a device's calories,
    // which no count gives. A lap whose time, distance and leg type are
    // typed again as they were keeps its calories, whatever its note says;
    // a changed one stores the calories its new values give (a transition
    // counts as running once it has a distance), and the other laps keep
    // theirs. A multisport event's calories are then its laps' added up as
    // they are stored; a note alone keeps them. A lap of a single-sport
    // event (its type list hidden, so the lap names no type) is counted by
    // the event's class, as adding the event counts it: a swim with laps of
    // 9:20, 9:30 and 9:40 whose second lap is changed to 9:25 stores 88.
    // Such an event keeps its own calories.
    void changedLapCountsFromItsNewValues_data()
    {
        QTest::addColumn<QString>("event");    // the event's type
        QTest::addColumn<int>("leg");          // its lap, from 1
        QTest::addColumn<QString>("time");     // typed over the lap's
        QTest::addColumn<QString>("distance");
        QTest::addColumn<QString>("type");     // chosen for a multisport leg
        QTest::addColumn<QString>("note");
        QTest::addColumn<float>("stores");     // the lap's calories
        const QString tri = QStringLiteral("Triathlon");
        // Counted as a ride: 0.049 x 140 x 55.
        QTest::newRow("ride's time") << tri << 3 << "55:00" << "12" << "Ride" << "" << 377.0f;
        // Counted as runs.
        QTest::newRow("transition's distance") << tri << 2 << "2:00" << "0.2" << "Transition" << "" << 21.0f;
        QTest::newRow("ride's type") << tri << 3 << "40:00" << "12" << "Long Run" << "" << 420.0f;
        QTest::newRow("ride's time, distance and type") << tri << 3 << "1:05:30" << "9" << "Long Run" << "" << 688.0f;
        QTest::newRow("run's time") << tri << 4 << "1:02:03.50" << "3" << "Long Run" << "" << 652.0f;
        // The device's own, kept.
        QTest::newRow("ride's note") << tri << 3 << "40:00" << "12.0" << "Ride" << "into the wind" << 512.0f;
        // A single sport's lap, by its class: 0.067 x 140 x 9.42 = 88.3 (a
        // run would be 99), 0.049 x 140 x 30.5 = 209.2, and none for Other.
        QTest::newRow("swim's lap") << "Laps" << 2 << "9:25" << "0.25" << "" << "" << 88.0f;
        QTest::newRow("ride's lap") << "Ride" << 2 << "30:30" << "9" << "" << "" << 209.0f;
        QTest::newRow("hike's lap") << "Hiking" << 1 << "52:00" << "2" << "" << "" << 0.0f;
        QTest::newRow("swim lap's note") << "Laps" << 1 << "9:20" << "0.25" << "" << "easy" << 66.0f;
        QTest::newRow("hike lap's note") << "Hiking" << 2 << "55:00" << "2" << "" << "muddy" << 130.0f;
    }

    void changedLapCountsFromItsNewValues()
    {
        QFETCH(QString, event);
        QFETCH(int, leg);
        QFETCH(QString, time);
        QFETCH(QString, distance);
        QFETCH(QString, type);
        QFETCH(QString, note);
        QFETCH(float, stores);
        frmMainState().CurrentUserWeight = QStringLiteral("140");
        // The transitions' own type, made as the editor's start makes it.
        QVERIFY(GetTransitionEventTypeID() > 0);
        gblGetEventTypes();
        const int none = -1;   // a lap of class Other counts nothing
        struct Leg {
            const char *type, *time, *distance;
            int calorieClass;
            float device;   // the calories it is stored with
        };
        const std::map<QString, std::vector<Leg>> events{
            {"Triathlon",
             {{"Laps", "15:00", "0.5", EVENT_CLASS_SWIM, 150},
              {"Transition", "2:00", "0", EVENT_CLASS_RUN, 5},
              {"Ride", "40:00", "12", EVENT_CLASS_BIKE, 512},
              {"Long Run", "25:00", "3", EVENT_CLASS_RUN, 333}}},
            {"Laps",
             {{"Laps", "9:20", "0.25", EVENT_CLASS_SWIM, 66},
              {"Laps", "9:30", "0.25", EVENT_CLASS_SWIM, 77},
              {"Laps", "9:40", "0.25", EVENT_CLASS_SWIM, 78}}},
            {"Ride",
             {{"Ride", "30:00", "9", EVENT_CLASS_BIKE, 402},
              {"Ride", "31:00", "9", EVENT_CLASS_BIKE, 388},
              {"Ride", "32:00", "9", EVENT_CLASS_BIKE, 391}}},
            {"Hiking", {{"Hiking", "50:00", "2", none, 120}, {"Hiking", "55:00", "2", none, 130}}},
        };
        const std::vector<Leg> &legs = events.at(event);
        const bool multisport = event == QLatin1String("Triathlon");
        const int miles = ScaleId("SCALE_DISTANCE_MI");
        auto calories = [&](const QString &d, const QString &t, int kind) {
            const QString weight = frmMainState().CurrentUserWeight;
            return kind == none ? 0.0f : GetCalorieCount(d, miles, ReadTypedDuration(t), kind, weight);
        };
        // The device's total, which its laps do not add up to.
        const float eventCalories = multisport ? 1182 : 267;
        TEventBuilder b;
        b.Type(event)
            .Course(QStringLiteral("General"))
            .Distance(QStringLiteral("15.5"))
            .Elapsed(QStringLiteral("01:22:00.00"))
            .Calories(eventCalories);
        for (size_t i = 0; i < legs.size(); ++i) {
            b.Lap(int(i) + 1, QString::fromLatin1(legs[i].time), QString::fromLatin1(legs[i].distance),
                  "SCALE_DISTANCE_MI", GetEventTypeID(QString::fromLatin1(legs[i].type)));
            b.LapCalories(legs[i].device);
            // No count gives what the device stored.
            QVERIFY(legs[i].device
                    != calories(QString::fromLatin1(legs[i].distance), QString::fromLatin1(legs[i].time),
                                legs[i].calorieClass));
        }
        TEventInfoStructure record = b.Build();
        record.evt_id = b.Store();
        record.node_type = record.evt_type;
        record.lap_count = -1;   // the editor reads the laps
        const Leg &was = legs[size_t(leg - 1)];
        const bool counted = stores != was.device;
        // The change moves the lap's calories: what its old values give is no answer.
        if (counted && was.calorieClass != none)
            QVERIFY(stores
                    != calories(QString::fromLatin1(was.distance), QString::fromLatin1(was.time), was.calorieClass));

        TfrmNewEvent d(nullptr, &record, FORM_MODE_MODIFY_EVENT);
        W<QPushButton>(&d, "btnMore")->click();
        auto *laps = W<QTreeWidget>(&d, "lsvLapData");
        QCOMPARE(laps->topLevelItemCount(), int(legs.size()));
        laps->setCurrentItem(laps->topLevelItem(leg - 1));
        auto *lapTime = W<QLineEdit>(&d, "mskLapTime");
        lapTime->selectAll();
        QTest::keyClicks(lapTime, time);
        W<QLineEdit>(&d, "edtLapDistance")->selectAll();
        QTest::keyClicks(W<QLineEdit>(&d, "edtLapDistance"), distance);
        auto *lapType = W<QComboBox>(&d, "cboLapType");
        QCOMPARE(lapType->isVisibleTo(&d), multisport);
        if (multisport)
            lapType->setCurrentIndex(lapType->findText(type, Qt::MatchExactly));
        QCOMPARE(lapType->currentText(), type);
        if (!note.isEmpty())
            QTest::keyClicks(W<QPlainTextEdit>(&d, "memLapNotes"), note);
        QVERIFY(W<QPushButton>(&d, "btnSaveLap")->isEnabled());
        W<QPushButton>(&d, "btnSaveLap")->click();
        W<QPushButton>(&d, "btnSave")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(m_ui->messages.size(), size_t(0));

        const TStringArray stored = db().Query(
            QStringLiteral("select el_time, el_distance, el_et_id, el_calories, el_notes from event_lap "
                           "where el_evt_id = ? order by el_lap_id"),
            {record.evt_id});
        QCOMPARE(stored.size(), size_t(5));
        QCOMPARE(stored[0].size(), legs.size());
        const int row = leg - 1;
        QCOMPARE(ReadTypedDuration(stored[0].at(row)), ReadTypedDuration(time));
        QCOMPARE(stored[1].at(row).toDouble(), distance.toDouble());
        QCOMPARE(stored[2].at(row).toInt(), GetEventTypeID(multisport ? type : event));
        QCOMPARE(stored[4].at(row), note);
        // The changed lap's calories; every other lap keeps the device's. A
        // multisport event's calories are its laps' as they are now, added
        // up, once a lap's calories moved.
        float total = 0;
        for (size_t i = 0; i < legs.size(); ++i) {
            const float each = int(i) == row ? stores : legs[i].device;
            QCOMPARE(stored[3].at(int(i)).toFloat(), each);
            total = std::trunc(total + each);
        }
        if (!multisport || !counted)
            total = eventCalories;
        QCOMPARE(EventCalories(record.evt_id), total);
        QCOMPARE(d.SavedEvents.size(), size_t(1));
        QCOMPARE(d.SavedEvents.front().evt_calories, total);
        QCOMPARE(d.SavedEvents.front().laps.size(), legs.size());
        for (size_t i = 0; i < legs.size(); ++i)
            QCOMPARE(d.SavedEvents.front().laps[i].el_calories, stored[3].at(int(i)).toFloat());
    }

    // Logging a planned event that an importer stored with vitals and weather
    // stores what the editor shows, in one vitals row, with calories computed.
    void loggingAPlannedEventStoresWhatItShows()
    {
        TEventInfoStructure record = StoredRun(EVENT_PLANNED);
        db().RunSQL(QStringLiteral("insert into event_vitals (ev_evt_id, ev_hr_max) values (?, 170)"), {record.evt_id});
        QCOMPARE(QueryCount(db(), QStringLiteral("select count(*) from event_vitals where ev_evt_id = ?"), {record.evt_id}), 1);
        TfrmNewEvent d(nullptr, &record, FORM_MODE_LOG_PLANNED_EVENT);
        W<QPushButton>(&d, "btnMore")->click();
        if (!X(&d, "chkHRRest")->isChecked())
            X(&d, "chkHRRest")->click();
        TypeSpin(W<QSpinBox>(&d, "updHRRest"), QStringLiteral("52"));
        if (X(&d, "chkWeather")->isChecked())
            X(&d, "chkWeather")->click();
        W<QPushButton>(&d, "btnSave")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const auto after = StoredEventState(db(), record.evt_id);
        QCOMPARE(after.value(QStringLiteral("evt_type")), QString::number(EVENT_LOGGED));
        QCOMPARE(after.value(QStringLiteral("vitals rows")), QStringLiteral("1"));
        QCOMPARE(after.value(QStringLiteral("ev_hr_resting")), QStringLiteral("52"));
        QCOMPARE(after.value(QStringLiteral("ev_hr_max")), QStringLiteral("<null>"));
        QCOMPARE(after.value(QStringLiteral("weather")), QString());
        QVERIFY(after.value(QStringLiteral("evt_calories")).toDouble() > 0);
    }
};

QTEST_MAIN(TestEventEdits)
#include "test_eventedits.moc"
