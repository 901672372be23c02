// Input the event editor refuses in the form: times that do not fit two-digit
// hours, distances out of range, refused keys in number boxes; and dialogs
// destroyed while a number box has the focus.

#include "NewEntity.h"
#include "NewEvent.h"
#include "Tools.h"

#include "AppState.h"
#include "DataModule.h"
#include "Lookups.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <memory>

class TestEditorInput : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TEditorFixture> m_f;

    template <typename T> static T *W(QWidget *d, const char *name) { return Control<T>(d, name); }
    static QLineEdit *E(QWidget *d, const char *name) { return W<QLineEdit>(d, name); }
    static void Choose(QWidget *d, const char *combo, const QString &text)
    {
        QComboBox *c = W<QComboBox>(d, combo);
        c->setCurrentIndex(c->findText(text, Qt::MatchExactly));
    }
    static void Type(QLineEdit *edit, const QString &text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

private slots:
    void init() { m_f = std::make_unique<TEditorFixture>(); }
    void cleanup() { m_f.reset(); }

    // A time or a distance that cannot be stored is a missing entry: its
    // label turns bold and OK stays disabled, in every mode that takes it.
    void entriesOutOfRangeAreMissing_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("time");       // digits typed into the time
        QTest::addColumn<QString>("distance");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("boldLabel");
        const int logged = FORM_MODE_NEW_EVENT;
        const int planned = FORM_MODE_NEW_PLANNED_EVENT;
        QTest::newRow("logged, carried into range") << logged << "00:75:00.00" << "5" << true << "";
        QTest::newRow("logged, hours overflow") << logged << "99:99:99.99" << "5" << false << "lblEventTime";
        QTest::newRow("planned, hours overflow") << planned << "99:99:99.99" << "5" << false << "lblEventTime";
        QTest::newRow("logged, largest distance") << logged << "00:50:00.00" << "100000" << true << "";
        QTest::newRow("logged, distance too large") << logged << "00:50:00.00" << "100000.01" << false << "lblDistance";
        QTest::newRow("logged, 23 nines") << logged << "00:50:00.00" << QString(23, QLatin1Char('9')) << false << "lblDistance";
        QTest::newRow("planned, distance too large") << planned << "00:50:00.00" << "250000" << false << "lblDistance";
    }

    void entriesOutOfRangeAreMissing()
    {
        QFETCH(int, mode);
        QFETCH(QString, time);
        QFETCH(QString, distance);
        QFETCH(bool, ok);
        QFETCH(QString, boldLabel);
        TfrmNewEvent d(nullptr, nullptr, mode);
        Choose(&d, "cboEventClass", QStringLiteral("Run"));
        Choose(&d, "cboEventType", QStringLiteral("Long Run"));
        Choose(&d, "cboCourse", QStringLiteral("General"));
        Choose(&d, "cboDistance", QStringLiteral("Mile(s)"));
        Type(E(&d, "edtDistance"), distance);
        E(&d, "mskEventTime")->selectAll();
        QTest::keyClicks(E(&d, "mskEventTime"), time);
        QCOMPARE(W<QPushButton>(&d, "btnSave")->isEnabled(), ok);
        if (!boldLabel.isEmpty())
            QVERIFY(W<QLabel>(&d, boldLabel.toLatin1().constData())->font().bold());
    }

    // Every duration box reads two parts as minutes and seconds and three as
    // hours, minutes and seconds, shows that reading once it is left, and
    // the event keeps the time that was typed: its time, its lap (which the
    // lap list shows as typed) and its time in zone.
    void durationBoxesReadTimesAsTyped()
    {
        TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
        TfrmTools tools;
        W<QCheckBox>(&d, "chkHRZone")->setChecked(true);
        W<QSpinBox>(&d, "updHRZone")->setValue(140);
        Choose(&d, "cboHRZone", QStringLiteral("Aerobic (71 - 80%)"));
        const struct {
            QLineEdit *box;
            const char *typed, *shown;
        } boxes[] = {{E(&d, "mskEventTime"), "40:00", "00:40:00.00"},
                     {E(&d, "mskHRTime"), "30:00", "00:30:00.00"},
                     {E(&tools, "mskEditOne"), "22:30", "00:22:30.00"},
                     {E(&tools, "mskPaceTime"), "1:45:00", "01:45:00.00"}};
        for (const auto &b : boxes) {
            Type(b.box, QString::fromLatin1(b.typed));
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(b.box, &out);
            QCOMPARE(b.box->text(), QString::fromLatin1(b.shown));
        }
        Choose(&d, "cboEventClass", QStringLiteral("Run"));
        Choose(&d, "cboEventType", QStringLiteral("Long Run"));
        Choose(&d, "cboCourse", QStringLiteral("General"));
        Choose(&d, "cboDistance", QStringLiteral("Mile(s)"));
        Type(E(&d, "edtDistance"), QStringLiteral("5"));

        // A lap typed as the lap list shows laps is shown as it was typed.
        Type(E(&d, "edtLapDistance"), QStringLiteral("1.5"));
        Choose(&d, "cboLapDistance", QStringLiteral("Mile(s)"));
        Type(E(&d, "mskLapTime"), QStringLiteral("12:30"));
        W<QPushButton>(&d, "btnAddLap")->click();
        auto *laps = W<QTreeWidget>(&d, "lsvLapData");
        QCOMPARE(laps->topLevelItemCount(), 1);
        QCOMPARE(laps->topLevelItem(0)->text(1), QStringLiteral("12:30"));
        QCOMPARE(laps->topLevelItem(0)->data(0, Qt::UserRole).toString(), QStringLiteral("00:12:30.00"));
        // Chosen again, the row offers the lap's time in the box.
        laps->setCurrentItem(laps->topLevelItem(0));
        QCOMPARE(E(&d, "mskLapTime")->text(), QStringLiteral("00:12:30.00"));

        QTest::mouseClick(W<QPushButton>(&d, "btnSave"), Qt::LeftButton);
        QVERIFY(m_f->ui.messages.empty());
        const TStringArray stored =
            m_f->db.db().Query(QStringLiteral("select e.evt_end_time, v.ev_hr_time, l.el_time from event e "
                                              "join event_vitals v on v.ev_evt_id = e.evt_id "
                                              "join event_lap l on l.el_evt_id = e.evt_id"));
        // One row, read column by column.
        QCOMPARE(stored.size(), size_t(3));
        QCOMPARE(stored[0].size(), size_t(1));
        QCOMPARE((QStringList{stored[0].at(0), stored[1].at(0), stored[2].at(0)}),
                 (QStringList{"00:40:00.00", "00:30:00.00", "12:30"}));

        // The Tools dialog reads 5 km in 22:30 and a goal of 1:45:00 the same way.
        Choose(&tools, "cmbDistanceOne", QStringLiteral("5k"));
        Choose(&tools, "cmbDistanceTwo", QStringLiteral("10k"));
        W<QPushButton>(&tools, "btnCalcEstimate")->click();
        // 1350 s x 2^1.06 = 2814.7 s
        QCOMPARE(W<QLabel>(&tools, "lblTargetRaceTime")->text(), QStringLiteral("46:55"));
        Choose(&tools, "cmbPaceDistance", QStringLiteral("Kilometer(s)"));
        W<QRadioButton>(&tools, "radMetric")->setChecked(true);
        Type(E(&tools, "edtPaceDistance"), QStringLiteral("21"));
        W<QPushButton>(&tools, "btnPaceCalculate")->click();
        QCOMPARE(W<QLabel>(&tools, "lblTargetPace")->text(), QStringLiteral("5:00 min/km"));
    }

    // Time in Zone is read as the event's Time box reads: what is typed is
    // stored as the time it reads, left or not before OK, and a text that
    // is no time is refused there as the Time box refuses it, with nothing
    // stored.
    void timeInZoneReadsAsTheTimeBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("leave");      // the box left before OK
        QTest::addColumn<QString>("stored");  // empty: refused
        QTest::newRow("minutes and seconds, left") << "40:00" << true << "00:40:00.00";
        QTest::newRow("minutes and seconds, not left") << "40:00" << false << "00:40:00.00";
        QTest::newRow("hours, minutes and seconds") << "1:05:00" << true << "01:05:00.00";
        QTest::newRow("digits alone") << "2345" << false << "00:23:45.00";
        QTest::newRow("with hundredths") << "12:30.5" << true << "00:12:30.50";
        QTest::newRow("four parts") << "1:2:3:4" << true << "";
        QTest::newRow("three-digit seconds") << "12:345" << false << "";
    }

    void timeInZoneReadsAsTheTimeBox()
    {
        QFETCH(QString, typed);
        QFETCH(bool, leave);
        QFETCH(QString, stored);
        TVitalStatsStructure v = NoVitals();
        v.ev_hr_in_zone = 140;
        v.ev_hr_scale_id = ScaleId("SCALE_HRZONE_AEROBIC");
        v.ev_hr_time = QStringLiteral("00:10:00.00");
        TEventBuilder b;
        b.Type(QStringLiteral("Long Run")).Course(QStringLiteral("General")).Vitals(v);
        TEventInfoStructure record = b.Build();
        record.evt_id = b.Store();
        record.node_type = record.evt_type;
        record.lap_count = -1;
        auto zoneTime = [&] {
            return QueryCell(m_f->db.db(), QStringLiteral("select ev_hr_time from event_vitals where ev_evt_id = ?"),
                             {record.evt_id});
        };
        auto eventTime = [&] {
            return QueryCell(m_f->db.db(), QStringLiteral("select evt_end_time from event where evt_id = ?"),
                             {record.evt_id});
        };
        QCOMPARE(zoneTime(), QStringLiteral("00:10:00.00"));

        TfrmNewEvent d(nullptr, &record, FORM_MODE_MODIFY_EVENT);
        W<QPushButton>(&d, "btnMore")->click();
        QLineEdit *box = E(&d, "mskHRTime");
        QCOMPARE(box->text(), QStringLiteral("00:10:00.00"));
        Type(box, typed);
        if (leave) {
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(box, &out);
            QCOMPARE(box->text(), stored.isEmpty() ? typed : stored);
        }
        // The same text in the event's Time box: read alike, or refused alike.
        QLineEdit *time = E(&d, "mskEventTime");
        const QString timeBefore = time->text();
        Type(time, typed);
        QCOMPARE(W<QPushButton>(&d, "btnSave")->isEnabled(), !stored.isEmpty());
        QCOMPARE(W<QLabel>(&d, "lblEventTime")->font().bold(), stored.isEmpty());
        if (stored.isEmpty())
            Type(time, timeBefore);
        QVERIFY(W<QPushButton>(&d, "btnSave")->isEnabled());
        W<QPushButton>(&d, "btnSave")->click();
        if (stored.isEmpty()) {
            QCOMPARE(d.result(), int(QDialog::Rejected));
            QCOMPARE(m_f->ui.messages.size(), size_t(1));
            QVERIFY2(m_f->ui.lastText().startsWith(QStringLiteral("The time in zone \"%1\" is not valid.").arg(typed)),
                     qPrintable(m_f->ui.lastText()));
            QCOMPARE(box->text(), typed);
            QCOMPARE(zoneTime(), QStringLiteral("00:10:00.00"));
        } else {
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QVERIFY(m_f->ui.messages.empty());
            QCOMPARE(zoneTime(), stored);
            QCOMPARE(eventTime(), stored);
        }
    }

    // A planned event's time is carried into range when it is stored, as in
    // every other mode, so the data file holds a time its readers accept.
    void plannedTimeIsCarriedWhenStored()
    {
        TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_PLANNED_EVENT);
        Choose(&d, "cboEventClass", QStringLiteral("Run"));
        Choose(&d, "cboEventType", QStringLiteral("Long Run"));
        Choose(&d, "cboCourse", QStringLiteral("General"));
        Choose(&d, "cboDistance", QStringLiteral("Mile(s)"));
        Type(E(&d, "edtDistance"), QStringLiteral("5"));
        E(&d, "mskEventTime")->selectAll();
        QTest::keyClicks(E(&d, "mskEventTime"), QStringLiteral("75:00"));
        QTest::mouseClick(W<QPushButton>(&d, "btnSave"), Qt::LeftButton);
        const TStringArray stored = m_f->db.db().Query(QStringLiteral("select evt_end_time from event"));
        QCOMPARE(stored.empty() ? QString() : stored[0].at(0), QStringLiteral("01:15:00.00"));
        QVERIFY(m_f->ui.messages.empty());
    }

    // A refused key changes nothing, also over a selection, and the box shows
    // no zero that was not typed.
    void refusedKeysChangeNothing_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys");      // typed over the whole text
        QTest::addColumn<QString>("after");
        QTest::newRow("letter over a selection") << "72" << "a" << "72";
        QTest::newRow("letter, then a number") << "72" << "a1.5" << "1.5";
        QTest::newRow("comma is the separator") << "72" << "2,5" << "2.5";
        QTest::newRow("leading zero dropped") << "0" << "01.5" << "1.5";
        QTest::newRow("zero point") << "3" << "0.5" << "0.5";
    }

    void refusedKeysChangeNothing()
    {
        QFETCH(QString, before);
        QFETCH(QString, keys);
        QFETCH(QString, after);
        TfrmNewEvent d(nullptr, nullptr, FORM_MODE_NEW_EVENT);
        QLineEdit *box = E(&d, "edtDistance");
        box->setText(before);
        box->selectAll();
        QTest::keyClicks(box, keys);
        QCOMPARE(box->text(), after);
    }

    // The dialogs take their number boxes' filters and event filters off
    // before their members go (the sanitizer build sees any call into a
    // half-destroyed dialog).
    void dialogsCloseWithTheFocusInANumberBox()
    {
        {
            auto entity = std::make_unique<TfrmNewEntity>(nullptr, FORM_MODE_NEW_USER, 0);
            entity->show();
            QVERIFY(QTest::qWaitForWindowExposed(entity.get()));
            QLineEdit *weight = E(entity.get(), "edtDefaultWeight");
            weight->setFocus();
            QTest::keyClicks(weight, QStringLiteral("7"));
        }
        {
            auto editor = std::make_unique<TfrmNewEvent>(nullptr, nullptr, FORM_MODE_NEW_EVENT);
            editor->show();
            QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
            QLineEdit *distance = E(editor.get(), "edtDistance");
            distance->setFocus();
            QTest::keyClicks(distance, QStringLiteral("4"));
        }
        QCOMPARE(m_f->ui.messages.size(), size_t(0));
    }
};

QTEST_MAIN(TestEditorInput)
#include "test_editorinput.moc"
