// The import dialog: the rules that enable OK, the remembered choices, and an
// import through the dialog with a scripted duplicate prompt.

#include "TestSupport.h"

#include "AppState.h"
#include "DataModule.h"
#include "ImportDialog.h"
#include "ImportPrompt.h"
#include "ListLoaders.h"
#include "Lookups.h"
#include "Settings.h"
#include "TimeZones.h"
#include "ui_Import.h"

#include "exchange/GarminFixtures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
struct TDialogFixture {
    TTestDatabase db;
    TRecordingUi ui;
    TScriptedImportPrompt prompt;

    TDialogFixture()
    {
        db.addUser(QStringLiteral("Pat"), QStringLiteral("70"));
        frmMainState().DefaultMeasurementScale = MEASURE_IMPERIAL;
        frmMainState().DistanceScaleID = ScaleId("SCALE_DISTANCE_MI");
        gblGetEventTypes();
        gblGetCourseInfo();
        gblGetGearInfo();
        gblGetWxConditions();
    }
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(db.path() + name);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write");
        f.write(bytes);
        return f.fileName();
    }
    std::unique_ptr<TfrmImport> open()
    {
        auto d = std::make_unique<TfrmImport>(nullptr, &prompt);
        d->Clock = [] { return QDateTime(QDate(2010, 6, 1), QTime(12, 0)); };
        return d;
    }
};

// Chooses the defaults a CSV import needs and a file.
void Fill(TfrmImport &d, const QString &file)
{
    Ui::frmImport *f = d.form();
    f->edtImportFile->setText(file);
    f->cboEventType->setCurrentIndex(f->cboEventType->findText(QStringLiteral("Long Run")));
    f->cboRunCourse->setCurrentIndex(f->cboRunCourse->findText(QStringLiteral("General")));
    f->cboTimeZone->setCurrentIndex(f->cboTimeZone->findData(QByteArray("UTC")));
    d.EnableOKButton();
}
} // namespace

class TestImportDialog : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { TTestProgramFolder::resetProgramState(); }

    void okNeedsEveryChoice()
    {
        TDialogFixture fx;
        const QString csv = fx.writeFile(QStringLiteral("runs.CsV"), "05/10/2007,6:30,30:00,3,MILE,,,\n");
        const QString txt = fx.writeFile(QStringLiteral("notes.txt"), "x");
        auto d = fx.open();
        Ui::frmImport *f = d->form();
        QCOMPARE(f->cboEventClass->currentText(), QStringLiteral("Run"));   // class 0 when nothing is stored
        QCOMPARE(f->cboTimeZone->currentData().toByteArray(), SystemTimeZoneId());
        QVERIFY(!f->btnOK->isEnabled());
        Fill(*d, csv);
        QVERIFY(f->btnOK->isEnabled());   // mixed-case extension accepted

        f->edtImportFile->setText(txt);
        d->EnableOKButton();
        QVERIFY(!f->btnOK->isEnabled());
        f->edtImportFile->setText(fx.db.path() + QStringLiteral("missing.csv"));
        d->EnableOKButton();
        QVERIFY(!f->btnOK->isEnabled());

        f->edtImportFile->setText(csv);
        f->radBetween->setChecked(true);
        d->EnableOKButton();
        QVERIFY(!f->btnOK->isEnabled());   // equal dates
        QVERIFY(f->dtpEndDate->isEnabled());
        f->dtpEndDate->setDate(f->dtpStartDate->date().addDays(1));
        d->EnableOKButton();
        QVERIFY(f->btnOK->isEnabled());

        // Multisport appears only for files that may hold it, with its leg choices.
        QVERIFY(f->cboEventClass->findText(QStringLiteral("Multisport")) < 0);
        // (No file named: a file of a kind without multisport would take it away again.)
        f->edtImportFile->clear();
        d->EnableMultiSportSupport(true);
        f->cboEventClass->setCurrentIndex(f->cboEventClass->findText(QStringLiteral("Multisport")));
        d->cboEventClassChange();
        QCOMPARE(d->ImportClass, EVENT_CLASS_MULTISPORT);
        QVERIFY(!f->cboMSRun->isHidden());
        QVERIFY(f->cboEventType->findText(QStringLiteral("Triathlon")) >= 0);
        QVERIFY(f->cboEventType->findText(QStringLiteral("Long Run")) < 0);
        QVERIFY(!f->btnOK->isEnabled());
        // A comma-separated file removes Multisport again and falls back to the class before it.
        f->edtImportFile->setText(csv);
        d->EnableOKButton();
        QVERIFY(f->cboEventClass->findText(QStringLiteral("Multisport")) < 0);
        QCOMPARE(d->ImportClass, EVENT_CLASS_SWIM);
        QVERIFY(f->cboMSRun->isHidden());
    }

    // What the user types into the file box and picks in the leg boxes is
    // what OK waits for, without any other control touched afterwards.
    void typedFileAndLegChoicesEnableOK()
    {
        TDialogFixture fx;
        const QString tcx = fx.writeFile(QStringLiteral("legs.tcx"), "<x/>");
        auto d = fx.open();
        Ui::frmImport *f = d->form();
        Fill(*d, QString());
        QVERIFY(!f->btnOK->isEnabled());
        QTest::keyClicks(f->edtImportFile, tcx);
        QVERIFY(f->btnOK->isEnabled());

        f->cboEventClass->setCurrentIndex(f->cboEventClass->findText(QStringLiteral("Multisport")));
        d->cboEventClassChange();
        f->cboEventType->setCurrentIndex(f->cboEventType->findText(QStringLiteral("Triathlon")));
        const QList<QComboBox *> legs = {f->cboMSRun, f->cboMSBike, f->cboMSOther};
        for (QComboBox *leg : legs)
            leg->setCurrentIndex(-1);
        d->EnableOKButton();
        for (QComboBox *leg : legs) {
            QVERIFY(!f->btnOK->isEnabled());
            QVERIFY(leg->count() > 0);
            QTest::keyClick(leg, Qt::Key_Down);   // the first type, as the user picks it
            QCOMPARE(leg->currentIndex(), 0);
        }
        QVERIFY(f->btnOK->isEnabled());
    }

    void choicesAreRemembered()
    {
        TDialogFixture fx;
        const QString csv = fx.writeFile(QStringLiteral("runs.csv"), "05/10/2007,6:30,30:00,3,MILE,,,\n");
        {
            auto d = fx.open();
            Fill(*d, csv);
            d->form()->radAfter->setChecked(true);
            d->btnCancelClick();
        }
        auto s = OpenSettingsKey();
        QCOMPARE(s->value(QStringLiteral("ImportDateType")).toInt(), 2);
        QCOMPARE(s->value(QStringLiteral("ImportEventType")).toString(), QStringLiteral("Long Run"));
        QCOMPARE(s->value(QStringLiteral("LastFileImported")).toString(), csv);
        auto d = fx.open();
        Ui::frmImport *f = d->form();
        QVERIFY(f->radAfter->isChecked());
        QCOMPARE(f->cboEventType->currentText(), QStringLiteral("Long Run"));
        QCOMPARE(f->cboRunCourse->currentText(), QStringLiteral("General"));
        QCOMPARE(f->cboTimeZone->currentData().toByteArray(), QByteArray("UTC"));
        QCOMPARE(f->edtImportFile->text(), csv);
        QVERIFY(f->btnOK->isEnabled());

        // A remembered zone that no longer exists leaves none selected.
        s->setValue(QStringLiteral("ImportTimeZone"), QStringLiteral("Atlantis/Lost (UTC+00:00)"));
        s->sync();
        auto again = fx.open();
        QCOMPARE(again->form()->cboTimeZone->currentIndex(), -1);
        QVERIFY(!again->form()->btnOK->isEnabled());
    }

    void importThroughTheDialog()
    {
        TDialogFixture fx;
        const QString csv = fx.writeFile(QStringLiteral("runs.csv"),
                                         "05/10/2007,6:30,30:00,3,MILE,,,first\n"
                                         "05/11/2007,6:30,30:00,3,MILE,,,second\n"
                                         "13/45/2007,6:30,30:00,3,MILE,,,broken\n");
        auto d = fx.open();
        Fill(*d, csv);
        d->btnOKClick();
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QVERIFY(d->EventsImported);
        QCOMPARE(int(d->ImportedEvents.size()), 2);
        QCOMPARE(d->ImportedEvents[0].evt_et_id, GetEventTypeID(QStringLiteral("Long Run")));
        // One message for the failed line, pointing at the day's log.
        QCOMPARE(fx.ui.count(QStringLiteral("Please check the log file located at:")), 1);
        // The log is the import day's, by the dialog's clock.
        QVERIFY(QFile::exists(fx.db.path() + QStringLiteral("20100601.log")));

        // A second import asks about the duplicates.
        fx.prompt.answers = {TImportPrompt::DuplicateYes, TImportPrompt::DuplicateNo};
        auto second = fx.open();
        Fill(*second, csv);
        second->btnOKClick();
        QCOMPARE(fx.prompt.questions.size(), 2);
        QCOMPARE(int(second->ImportedEvents.size()), 1);
    }

    // A Training Center file that holds none of the chosen class: the dialog
    // says so once, with what the file holds, and closes as after any import,
    // the class remembered. With the class that reads it, the same file comes
    // in without a word.
    void noneOfTheClassIsSaidOnce()
    {
        TDialogFixture fx;
        const QString tcx = fx.writeFile(
            QStringLiteral("swim.tcx"), TcxFile(TcxActivity("Other", {TcxLap("2010-05-10T06:00:00Z", "60", "50")})));
        const auto choose = [&](TfrmImport &d, const QString &eventClass, const QString &type) {
            Ui::frmImport *f = d.form();
            Fill(d, tcx);
            f->cboEventClass->setCurrentIndex(f->cboEventClass->findText(eventClass));
            d.cboEventClassChange();
            f->cboEventType->setCurrentIndex(f->cboEventType->findText(type));
            d.EnableOKButton();
            QVERIFY(f->btnOK->isEnabled());
        };
        auto d = fx.open();
        choose(*d, QStringLiteral("Swim"), QStringLiteral("Laps"));
        d->btnOKClick();
        QCOMPARE(fx.ui.messages.size(), size_t(1));
        QCOMPARE(fx.ui.messages[0].kind, TUiService::Information);
        QVERIFY2(fx.ui.lastText().startsWith(
                     QStringLiteral("Nothing was imported: the file holds no events of the class Swim.")),
                 qPrintable(fx.ui.lastText()));
        QVERIFY2(fx.ui.lastText().contains(
                     QStringLiteral("It holds 1 activity of the sport \"Other\", which the class Other imports.")),
                 qPrintable(fx.ui.lastText()));
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QVERIFY(!d->EventsImported);
        QCOMPARE(OpenSettingsKey()->value(QStringLiteral("ImportEventClass")).toInt(), int(EVENT_CLASS_SWIM));

        auto again = fx.open();
        QCOMPARE(again->form()->cboEventClass->currentText(), QStringLiteral("Swim"));
        choose(*again, QStringLiteral("Other"), QStringLiteral("Hiking"));
        again->btnOKClick();
        QCOMPARE(fx.ui.messages.size(), size_t(1));
        QVERIFY(again->EventsImported);
        QCOMPARE(int(again->ImportedEvents.size()), 1);
    }

    void unknownExtensionKeepsTheDialogOpen()
    {
        TDialogFixture fx;
        auto d = fx.open();
        Fill(*d, fx.writeFile(QStringLiteral("x.foo"), "x"));
        d->btnOKClick();
        QCOMPARE(fx.ui.count(QStringLiteral("An invalid file format was selected.  Please try again.")), 1);
        QCOMPARE(d->result(), 0);
        QVERIFY(!d->EventsImported);
    }

    // The file picker comes back with the file type chosen last, which the
    // settings keep beside the last file, counted from 1.
    void fileTypeIsRemembered()
    {
        TDialogFixture fx;
        const QString csv = fx.writeFile(QStringLiteral("runs.csv"), "05/10/2007,6:30,30:00,3,MILE,,,\n");
        QStringList offered;
        QString filters;
        const auto picker = [&](const QString &chooseFilter) {
            return [&, chooseFilter](const QString &, const QString &all, QString &chosen) {
                filters = all;
                offered << chosen;
                if (!chooseFilter.isEmpty())
                    chosen = chooseFilter;
                return csv;
            };
        };
        {
            auto d = fx.open();
            d->PickFile = picker(QString());
            d->btnNewTypeClick();
            const QStringList entries = filters.split(QStringLiteral(";;"));
            QVERIFY(entries.size() >= 4);
            QCOMPARE(offered.last(), entries[0]);   // nothing remembered yet: the first
            d->PickFile = picker(entries[3]);
            d->btnNewTypeClick();
            d->btnCancelClick();
        }
        QCOMPARE(OpenSettingsKey()->value(QStringLiteral("LastFileImportedExtension")).toInt(), 4);
        auto d = fx.open();
        d->PickFile = picker(QString());
        d->btnNewTypeClick();
        QCOMPARE(offered.last(), filters.split(QStringLiteral(";;"))[3]);
        QCOMPARE(d->form()->edtImportFile->text(), csv);
    }

    // The chosen source stays chosen when it is clicked again, and choosing a
    // source leaves the date choice alone (and the other way round).
    void sourceChoiceStaysChosen()
    {
        TDialogFixture fx;
        auto d = fx.open();
        Ui::frmImport *f = d->form();
        d->show();
        QVERIFY(f->radFile->isChecked());
        QVERIFY(f->radAll->isChecked());
        f->radFile->click();
        QVERIFY(f->radFile->isChecked());
        QVERIFY(f->radAll->isChecked());
        f->radBefore->click();
        QVERIFY(f->radFile->isChecked());
        QVERIFY(f->radBefore->isChecked());
        QVERIFY(f->edtImportFile->isEnabled());
    }

    // A file the importer cannot take keeps the dialog open and usable with
    // the importer's own words, once, without the error report; the three
    // kinds of file the program does not read are information, not errors.
    void unreadableFileKeepsTheDialogOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        const QByteArray tcx = TcxFile(TcxActivity("Running", {TTcxLap{}}));
        // <file> stands for the file's path.
        QTest::newRow("a .tcx cut short")
            << "short.tcx" << tcx.left(tcx.size() / 2)
            << "The file \"<file>\" is damaged or ends early, so nothing of it was imported. Copy or export the file "
               "again from where it came from, then import the new copy."
            << int(TUiService::Error);
        QTest::newRow("not the program's own file")
            << "events.orv" << QByteArray("<?xml version=\"1.0\"?><Other/>")
            << "The specified file is not a valid Halvora data file." << int(TUiService::Information);
        QTest::newRow("not a Forerunner file")
            << "other.tcx" << QByteArray("<?xml version=\"1.0\"?><Other><Run/></Other>")
            << "Importing Non-Forerunner data is not yet supported." << int(TUiService::Information);
        QTest::newRow("an old history file")
            << "old.hst" << QByteArray("<?xml version=\"1.0\"?><HistoryDatabase/>")
            << "Only .HST files created with Training Center 3.1.3 or greater are supported."
            << int(TUiService::Information);
    }
    void unreadableFileKeepsTheDialogOpen()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(int, kind);
        TDialogFixture fx;
        TRecordingReports reports;
        auto d = fx.open();
        const QString file = fx.writeFile(name, bytes);
        Fill(*d, file);
        QVERIFY(d->form()->btnOK->isEnabled());
        d->btnOKClick();
        QCOMPARE(fx.ui.messages.size(), size_t(1));
        QCOMPARE(int(fx.ui.messages[0].kind), kind);
        QCOMPARE(fx.ui.messages[0].text, text.replace(QStringLiteral("<file>"), QDir::toNativeSeparators(file)));
        // A damaged file leaves the parser's detail in the error log, under the importers.
        if (kind == TUiService::Error)
            QVERIFY2(ErrorLogText(fx.db.path()).contains(QStringLiteral("Unit Name:\tImports\n")),
                     qPrintable(ErrorLogText(fx.db.path())));
        QVERIFY2(!fx.ui.messages[0].text.contains(QStringLiteral("btnOKClick")), qPrintable(fx.ui.lastText()));
        QVERIFY(reports.reports.empty());
        QCOMPARE(d->result(), 0);
        QVERIFY(!d->EventsImported);
        QVERIFY(d->form()->btnOK->isEnabled());
        QVERIFY(d->form()->btnCancel->isEnabled());
    }

    // A data file that another program holds: the store's message is shown as
    // it is, once, nothing is stored, and the dialog stays open to try again.
    void storeInUseIsShownAsItIs()
    {
        TDialogFixture fx;
        const QString csv = fx.writeFile(QStringLiteral("runs.csv"), "05/10/2007,6:30,30:00,3,MILE,,,first\n");
        TRecordingReports reports;
        fx.db.db().RunSQL(QStringLiteral("PRAGMA busy_timeout = 20"));
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(fx.db.db().ConnectPath());
            QVERIFY(other.open());
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("BEGIN IMMEDIATE")));
            auto d = fx.open();
            Fill(*d, csv);
            d->btnOKClick();
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("ROLLBACK")));
            other.close();
            QCOMPARE(fx.ui.messages.size(), size_t(1));
            QCOMPARE(fx.ui.messages[0].kind, TUiService::Error);
            QVERIFY2(fx.ui.lastText().contains(QStringLiteral("by another program")), qPrintable(fx.ui.lastText()));
            QVERIFY(reports.reports.empty());
            QCOMPARE(d->result(), 0);
            QVERIFY(d->ImportedEvents.empty());
            // Once the other program lets go, the same dialog imports.
            d->btnOKClick();
            QCOMPARE(d->result(), int(QDialog::Accepted));
            QCOMPARE(int(d->ImportedEvents.size()), 1);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    }

    // The duplicate question is the window that takes input, however long
    // it stays open: the progress window does not come up over it.
    void duplicateQuestionTakesInput()
    {
        TDialogFixture fx;
        const QString csv = fx.writeFile(QStringLiteral("runs.csv"),
                                         "05/10/2007,6:30,30:00,3,MILE,,,first\n"
                                         "05/11/2007,6:30,30:00,3,MILE,,,second\n");
        {
            auto first = fx.open();
            Fill(*first, csv);
            first->btnOKClick();
            QCOMPARE(int(first->ImportedEvents.size()), 2);
        }
        TfrmImport d(nullptr);   // the questions as message boxes
        d.Clock = [] { return QDateTime(QDate(2010, 6, 1), QTime(12, 0)); };
        Fill(d, csv);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));

        int questions = 0;
        QStringList faults;
        QElapsedTimer open;
        QTimer watch;
        watch.setInterval(50);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *box = qobject_cast<QMessageBox *>(modal);
            const auto progress = d.findChildren<QProgressDialog *>();
            if (!box) {
                // A question that is open but not on top cannot be answered.
                for (QMessageBox *b : d.findChildren<QMessageBox *>())
                    if (b->isVisible()) {
                        faults << QStringLiteral("the question lost the input to %1")
                                      .arg(modal ? QString::fromLatin1(modal->metaObject()->className()) : QString());
                        b->button(QMessageBox::YesToAll)->click();
                    }
                return;
            }
            if (!open.isValid())
                open.start();
            for (QProgressDialog *p : progress)
                if (p->isVisible())
                    faults << QStringLiteral("the progress window is shown over the question");
            // Longer than any delay after which a progress dialog shows itself (4 s by default).
            if (open.elapsed() < 4500)
                return;
            ++questions;
            open.invalidate();
            box->button(QMessageBox::YesToAll)->click();
        });
        watch.start();
        d.btnOKClick();
        watch.stop();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        QCOMPARE(questions, 1);   // Yes to All answers for the second one too
        QCOMPARE(int(d.ImportedEvents.size()), 2);
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    void looksTidy()
    {
        TDialogFixture fx;
        auto d = fx.open();
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        QVERIFY(d->width() <= 1024 && d->height() <= 768);
        d->grab().save(QStringLiteral("/tmp/halvora_import_dialog.png"));
    }
};

QTEST_MAIN(TestImportDialog)
#include "test_import.moc"
