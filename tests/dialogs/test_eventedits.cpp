// Saving changes to a stored event through the editor: what is stored is
// decided by each control's final state against what the set-up loaded.

#include "NewEvent.h"

#include "AppState.h"
#include "DataModule.h"
#include "Lookups.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

class TestEventEdits : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TTestDatabase> m_db;
    std::unique_ptr<TRecordingUi> m_ui;
    int m_trail = 0;
    int m_old = 0;

    TdbModule &db() { return m_db->db(); }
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

    // A logged run with resting rate and sleep, a condition, a temperature
    // and a humidity, and two shoes, one of them retired (not listed).
    TEventInfoStructure StoredRun(int status = EVENT_LOGGED)
    {
        TVitalStatsStructure v = NoVitals();
        v.ev_hr_resting = 50;
        v.ev_sleep = QStringLiteral("7");
        TEventBuilder b;
        b.Type(QStringLiteral("Long Run"))
            .Course(QStringLiteral("General"))
            .Distance(QStringLiteral("5"))
            .Elapsed(QStringLiteral("00:40:00.00"))
            .Calories(210)
            .Condition(1)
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
