// The export dialog: its filters over the events it is given, the file it
// writes, the remembered choices, and a failed save.

#include "TestSupport.h"

#include "AppState.h"
#include "DataModule.h"
#include "ExportActivity.h"
#include "ListLoaders.h"
#include "Lookups.h"
#include "OwnFormat.h"
#include "Settings.h"
#include "ui_Export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <sched.h>
#include <sys/mount.h>

namespace {
struct TExportFixture {
    TTestDatabase db;
    TRecordingUi ui;
    std::vector<TEventInfoStructure> events;
    QStringList status;

    TExportFixture()
    {
        db.addUser(QStringLiteral("Pat"), QStringLiteral("70"));
        frmMainState().DistanceScaleID = ScaleId("SCALE_DISTANCE_MI");
        gblGetEventTypes();
        gblGetCourseInfo();
        SetStatusMessageHandler([this](const QString &text) { status << text; });
        for (int day = 9; day <= 13; ++day) {
            TEventInfoStructure e = LoggedEvent(QDate(2007, 5, day), day % 2 ? QStringLiteral("Long Run")
                                                                             : QStringLiteral("Ride"),
                                                QStringLiteral("General"), QStringLiteral("5"),
                                                QStringLiteral("00:40:00.00"), 300);
            e.evt_id = StoreLogged(e);
            e.lap_count = -1;   // as the tree holds it before the details are shown
            events.push_back(e);
        }
    }
    ~TExportFixture() { SetStatusMessageHandler(nullptr); }

    std::unique_ptr<TfrmExport> open()
    {
        auto d = std::make_unique<TfrmExport>(nullptr);
        d->EventSource = [this] { return events; };
        return d;
    }
};

QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestExportDialog : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { TTestProgramFolder::resetProgramState(); }

    void writesTheChosenEvents()
    {
        TExportFixture fx;
        const QString path = fx.db.path() + QStringLiteral("out.xml");
        auto d = fx.open();
        Ui::frmExport *f = d->form();
        QVERIFY(!f->btnOK->isEnabled());   // no file named yet
        f->edtExportFile->setText(path);
        QVERIFY(f->btnOK->isEnabled());
        f->radBetween->setChecked(true);
        f->dtpStartDate->setDate(QDate(2007, 5, 10));
        f->dtpEndDate->setDate(QDate(2007, 5, 12));
        f->cboEventClass->setCurrentIndex(f->cboEventClass->findText(QStringLiteral("Run")));
        d->cboEventClassChange();
        f->cboEventType->setCurrentIndex(f->cboEventType->findText(QStringLiteral("All Types")));
        d->EnableOKButton();
        QVERIFY(f->btnOK->isEnabled());
        d->btnOKClick();
        QVERIFY(d->Exported);
        QCOMPARE(d->ExportedCount, 1);   // the Run of 11 May; 10 and 12 May are rides
        QCOMPARE(fx.status, QStringList{QStringLiteral("1 event exported.")});
        const QByteArray xml = Read(path);
        QCOMPARE(xml.count("<EventInfo>"), 1);
        QVERIFY(xml.contains("<EventType>Long Run</EventType>"));

        // The choices come back.
        auto again = fx.open();
        QVERIFY(again->form()->radBetween->isChecked());
        QCOMPARE(again->form()->cboEventClass->currentText(), QStringLiteral("Run"));
        QCOMPARE(again->form()->edtExportFile->text(), path);
    }

    // Every date kind includes its bounds, as the dialog's hints promise:
    // 10 May picked ("Between Dates" from 10 to 12 May) over the events of
    // 9 to 13 May; the days written to the file.
    void dateKindsIncludeTheirBounds_data()
    {
        QTest::addColumn<QString>("kind");   // the date radio button
        QTest::addColumn<QList<int>>("days");
        QTest::newRow("before") << "radBefore" << QList<int>{9, 10};
        QTest::newRow("after") << "radAfter" << QList<int>{10, 11, 12, 13};
        QTest::newRow("specified") << "radSpecifiedDate" << QList<int>{10};
        QTest::newRow("between") << "radBetween" << QList<int>{10, 11, 12};
        QTest::newRow("all") << "radAll" << QList<int>{9, 10, 11, 12, 13};
    }
    void dateKindsIncludeTheirBounds()
    {
        QFETCH(QString, kind);
        QFETCH(QList<int>, days);
        TExportFixture fx;
        const QString path = fx.db.path() + QStringLiteral("out.xml");
        auto d = fx.open();
        Ui::frmExport *f = d->form();
        f->edtExportFile->setText(path);
        QRadioButton *radio = d->findChild<QRadioButton *>(kind);
        QVERIFY(radio);
        radio->setChecked(true);
        f->dtpStartDate->setDate(QDate(2007, 5, 10));
        f->dtpEndDate->setDate(QDate(2007, 5, 12));
        d->btnOKClick();
        QVERIFY(d->Exported);
        QList<int> written;
        const QString xml = QString::fromUtf8(Read(path));
        static const QRegularExpression date(QStringLiteral("<Date>([^<]*)</Date>"));
        for (auto m = date.globalMatch(xml); m.hasNext();) {
            const QDate day = DayNumberToDate(m.next().captured(1).toDouble());
            QCOMPARE(day.month(), 5);
            written << day.day();
        }
        QCOMPARE(written, days);
        QCOMPARE(d->ExportedCount, int(days.size()));
    }

    // The file picker comes back with the file type chosen last.
    void fileTypeIsRemembered()
    {
        TExportFixture fx;
        const QString path = fx.db.path() + QStringLiteral("events");
        QStringList offered;
        const auto picker = [&](bool chooseLast) {
            return [&, chooseLast](const QString &, const QString &all, QString &chosen) {
                offered << chosen;
                if (chooseLast)
                    chosen = all.split(QStringLiteral(";;")).last();
                return path;
            };
        };
        {
            auto d = fx.open();
            d->PickFile = picker(true);
            d->btnBrowseClick();
            QVERIFY(offered.last().startsWith(QStringLiteral("Halvora Event Files")));
            d->btnCancelClick();
        }
        QCOMPARE(OpenSettingsKey()->value(QStringLiteral("LastFileExportedExtension")).toInt(), 2);
        auto d = fx.open();
        d->PickFile = picker(false);
        d->btnBrowseClick();
        QVERIFY(offered.last().startsWith(QStringLiteral("All Files")));
        QCOMPARE(d->form()->edtExportFile->text(), path);
    }

    void failedSaveReportsAndCountsNothing()
    {
        TExportFixture fx;
        auto d = fx.open();
        d->form()->edtExportFile->setText(fx.db.path() + QStringLiteral("no/such/folder/out.xml"));
        d->btnOKClick();
        QVERIFY(!d->Exported);
        QVERIFY(fx.status.isEmpty());
        QCOMPARE(fx.ui.count(QStringLiteral("The events could not be exported.")), 1);
        QCOMPARE(d->result(), 0);
    }

    // A disk that fills while the file is written: the user reads that the
    // disk is full, with the file's name and what to do; the file that was
    // there before is left whole, and the dialog stays open. The full disk is
    // a small memory file system of the test's own, where the system lets
    // the test make one.
    void fullDiskKeepsTheOldFile()
    {
        QTemporaryDir mountPoint;
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || mount("tmpfs", QFile::encodeName(mountPoint.path()).constData(), "tmpfs", 0, "size=16k") != 0)
            QSKIP("this system does not let the test make a small file system");
        struct TUnmount {
            QByteArray point;
            ~TUnmount() { umount2(point.constData(), MNT_DETACH); }
        } unmount{QFile::encodeName(mountPoint.path())};
        TExportFixture fx;
        for (int i = 0; i < 60; ++i)   // an export larger than the disk
            fx.events.push_back(fx.events[size_t(i % 5)]);
        const QString path = mountPoint.path() + QStringLiteral("/events.xml");
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("the old export") == 14);
        }
        auto d = fx.open();
        d->form()->edtExportFile->setText(path);
        d->btnOKClick();
        QVERIFY(!d->Exported);
        QCOMPARE(d->result(), 0);
        QVERIFY(fx.status.isEmpty());
        QCOMPARE(fx.ui.messages.size(), size_t(1));
        QCOMPARE(fx.ui.messages.back().kind, TUiService::Error);
        QVERIFY2(fx.ui.lastText().contains(QStringLiteral("The disk is full: %1 could not be written. Free some space "
                                                          "and export again.").arg(path)),
                 qPrintable(fx.ui.lastText()));
        QCOMPARE(Read(path), QByteArray("the old export"));
        QCOMPARE(QDir(mountPoint.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("events.xml")});
    }

    // The data file typed into the file box (directly or through a link), or
    // the settings file: refused with a message naming it, nothing written,
    // the dialog stays open, and the training log still opens.
    void neverWritesOntoTheProgramsFiles()
    {
        TExportFixture fx;
        auto settings = OpenSettingsKey();
        settings->setValue(QStringLiteral("Probe"), 1);
        settings->sync();
        const QString data = fx.db.db().ConnectPath();
        const QString link = fx.db.path() + QStringLiteral("events.xml");
        QVERIFY(QFile::link(data, link));
        for (const QString &target : {data, link, settings->fileName()}) {
            const QString real = QFileInfo(target).canonicalFilePath();
            const QByteArray before = Read(real);
            auto d = fx.open();
            d->form()->edtExportFile->setText(target);
            d->btnOKClick();
            QVERIFY(!d->Exported);
            QCOMPARE(d->result(), 0);
            QCOMPARE(fx.ui.messages.back().kind, TUiService::Error);
            QVERIFY2(fx.ui.lastText().contains(QDir::toNativeSeparators(target)), qPrintable(fx.ui.lastText()));
            QCOMPARE(Read(real), before);
        }
        QVERIFY(fx.status.isEmpty());
        TdbModule reopened;
        reopened.SetConnectPath(data);
        QVERIFY(reopened.Connect());
    }

    // Export opens with the last file it wrote: a name it refused, one it
    // could not write, or one typed and cancelled does not replace it.
    void remembersOnlyAWrittenFile_data()
    {
        QTest::addColumn<QString>("target");   // "data": the data file
        QTest::addColumn<bool>("pressOk");
        QTest::newRow("the data file, refused") << "data" << true;
        QTest::newRow("a folder that does not exist") << "no/such/folder/out.xml" << true;
        QTest::newRow("typed, then cancelled") << "other.xml" << false;
    }
    void remembersOnlyAWrittenFile()
    {
        QFETCH(QString, target);
        QFETCH(bool, pressOk);
        TExportFixture fx;
        const QString written = fx.db.path() + QStringLiteral("written.xml");
        {
            auto d = fx.open();
            d->form()->edtExportFile->setText(written);
            d->btnOKClick();
            QVERIFY(d->Exported);
        }
        const QString path = target == QLatin1String("data") ? fx.db.db().ConnectPath() : fx.db.path() + target;
        {
            auto d = fx.open();
            QCOMPARE(d->form()->edtExportFile->text(), written);
            d->form()->edtExportFile->setText(path);
            if (pressOk) {
                d->btnOKClick();
                QVERIFY(!d->Exported);
            }
            d->btnCancelClick();
        }
        auto again = fx.open();
        QCOMPARE(again->form()->edtExportFile->text(), written);
        QVERIFY(!QFileInfo::exists(fx.db.path() + QStringLiteral("other.xml")));
    }

    void looksTidy()
    {
        TExportFixture fx;
        auto d = fx.open();
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        QVERIFY(d->width() <= 1024 && d->height() <= 768);
        d->grab().save(QStringLiteral("/tmp/halvora_export_dialog.png"));
    }
};

QTEST_MAIN(TestExportDialog)
#include "test_export.moc"
