// The settings and data-management commands of the main window: after the
// dialog the tree shows the events of the user who is current, grouped by the
// week start and captioned by the title template that were chosen.

#include "AppState.h"
#include "DataModule.h"
#include "ListLoaders.h"
#include "Lookups.h"
#include "MainWindow.h"
#include "EventTreeController.h"
#include "NewEntity.h"
#include "SettingsDialog.h"
#include "TestSupport.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

namespace {

// Walks the item and then its children depth first, so each caption lands in the list in the order
// the tree shows it. Children are loaded before they are counted, so a week or branch that fills
// only when opened still gives its events. With no main window the children are taken as they
// stand.
void CollectTexts(QTreeWidgetItem *item, QStringList &texts)
{
    // Branches and weeks fill when opened: open them as a user would.
    if (TfrmMain *w = frmMain())
        w->Tree().EnsureChildrenLoaded(item);
    texts << item->text(0);
    for (int i = 0; i < item->childCount(); ++i)
        CollectTexts(item->child(i), texts);
}

// Gathers the captions of the whole tree, one top-level item after another. An empty tree gives an
// empty list.
QStringList TreeTexts(QTreeWidget *tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        CollectTexts(tree->topLevelItem(i), texts);
    return texts;
}

} // namespace

class TestMainSettings : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before every test function, so each test starts with a zero pause,
    // whatever an earlier test set.
    void init() { TfrmMain::SplashPauseMs = 0; }

    // Another user chosen in the settings: the tree is that user's.
    void settingsUserChangeRebuildsTheTree()
    {
        TWindowFixture f;
        // Pat is read before Kim is added, so it is the fixture's own user, and the first event is
        // stored for that user.
        const int pat = frmMainState().CurrentUser;
        StoreLogged(LoggedEvent(QDate(2024, 3, 6), QStringLiteral("Tempo"), QStringLiteral("Treadmill"),
                                QStringLiteral("5"), QStringLiteral("00:40:00.00"), 400));
        const int kim = f.db.addUser(QStringLiteral("Kim"));
        StoreLogged(LoggedEvent(QDate(2024, 3, 7), QStringLiteral("Laps"), QStringLiteral("General"),
                                QStringLiteral("2"), QStringLiteral("00:50:00.00"), 300));
        // Pat is made current again, with the name the status bar shows, so that the tree loaded
        // next holds Pat's 03/06 event and not Kim's 03/07 one.
        frmMainState().CurrentUser = pat;
        frmMainState().CurrentUserName = QStringLiteral("Pat");
        f.w->LoadUserEvents();
        QVERIFY(TreeTexts(f.tree()).contains(QStringLiteral("03/06/2024 :: Treadmill :: 5 Mile(s)")));

        // The handler is set up before actSettingsExecute opens the dialog. It picks Kim by id,
        // not by position in the combo, and confirms with OK.
        WhenModal<TfrmSettings>([kim](TfrmSettings *d) {
            auto *users = Control<QComboBox>(d, "cboUsers");
            users->setCurrentIndex(GetUserIndex(users, kim));
            Control<QPushButton>(d, "btnOk")->click();
        });
        f.w->actSettingsExecute();

        QCOMPARE(frmMainState().CurrentUser, kim);
        // Applying the dialog leaves no change pending. The status text keeps its leading space.
        QVERIFY(!frmMainState().SettingsChanged);
        QCOMPARE(f.w->statusPanel(0)->text(), QStringLiteral(" Current User: Kim"));
        const QStringList texts = TreeTexts(f.tree());
        QVERIFY(texts.contains(QStringLiteral("03/07/2024 :: General :: 2 Mile(s)")));
        // The absence of Pat's event shows that the tree was rebuilt for Kim, not extended.
        QVERIFY(!texts.contains(QStringLiteral("03/06/2024 :: Treadmill :: 5 Mile(s)")));
    }

    // The week start and the title template change what the tree shows.
    void weekStartAndTitleReshapeTheTree()
    {
        TWindowFixture f;
        StoreLogged(LoggedEvent(QDate(2024, 3, 6), QStringLiteral("Tempo"), QStringLiteral("Treadmill"),
                                QStringLiteral("5"), QStringLiteral("00:40:00.00"), 400));
        f.w->LoadUserEvents();
        // 03/06/2024 is a Wednesday. With the default Sunday start its week runs from Sunday 03/03
        // to Saturday 03/09.
        QVERIFY(TreeTexts(f.tree()).contains(QStringLiteral("03/03/2024 - 03/09/2024")));

        WhenModal<TfrmSettings>([](TfrmSettings *d) {
            Control<QComboBox>(d, "cboWeekStartsOn")->setCurrentIndex(1);   // Monday
            Control<QListWidget>(d, "chkTitle")->item(1)->setCheckState(Qt::Checked);   // Event Type
            Control<QPushButton>(d, "btnOk")->click();
        });
        f.w->actSettingsExecute();

        // The window's calendar follows the same week start as the tree.
        QCOMPARE(f.w->findChild<QCalendarWidget *>()->firstDayOfWeek(), Qt::Monday);
        const QStringList texts = TreeTexts(f.tree());
        QVERIFY(texts.contains(QStringLiteral("03/04/2024 - 03/10/2024")));
        QVERIFY(!texts.contains(QStringLiteral("03/03/2024 - 03/09/2024")));
        // The checked Event Type puts "Tempo" into the caption after the date, ahead of the parts
        // that were already shown.
        QVERIFY(texts.contains(QStringLiteral("03/06/2024 :: Tempo :: Treadmill :: 5 Mile(s)")));
    }

    // The totals of the shown list follow the measurement system at once.
    void metricShowsInTheShownTotals()
    {
        TWindowFixture f;
        StoreLogged(LoggedEvent(QDate(2024, 3, 6), QStringLiteral("Tempo"), QStringLiteral("Treadmill"),
                                QStringLiteral("5"), QStringLiteral("00:40:00.00"), 400));
        f.w->LoadUserEvents();
        // Week nodes exist only once the history branch is opened, so it is loaded before
        // findItems searches for the week.
        f.w->Tree().EnsureChildrenLoaded(f.w->Tree().gblEventHistoryNode);
        const QList<QTreeWidgetItem *> weeks =
            f.tree()->findItems(QStringLiteral("03/03/2024 - 03/09/2024"), Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(weeks.size(), 1);
        f.tree()->setCurrentItem(weeks.first());
        // The chosen week holds the one 5-mile event, so the total is 5 miles.
        QCOMPARE(f.form()->lblTotalDistance->text(), QStringLiteral("5 Mile(s)"));

        WhenModal<TfrmSettings>([](TfrmSettings *d) {
            Control<QRadioButton>(d, "rdbMetric")->setChecked(true);
            Control<QPushButton>(d, "btnOk")->click();
        });
        f.w->actSettingsExecute();
        // The week stays current after the settings are applied, so the totals refresh in place
        // rather than being cleared.
        QCOMPARE(f.tree()->currentItem()->text(0), QStringLiteral("03/03/2024 - 03/09/2024"));
        // 5 miles times 1.609344 is 8.04672 km, shown to two decimals as 8.05.
        QCOMPARE(f.form()->lblTotalDistance->text(), QStringLiteral("8.05 Kilometer(s)"));
    }

    // Deleting the current user empties the tree; a user created afterwards
    // on the same page becomes current and the tree shows that user.
    void dataManagementFollowsTheCurrentUser()
    {
        TWindowFixture f;
        StoreLogged(LoggedEvent(QDate(2024, 3, 6), QStringLiteral("Tempo"), QStringLiteral("Treadmill"),
                                QStringLiteral("5"), QStringLiteral("00:40:00.00"), 400));
        f.w->LoadUserEvents();

        QStringList textsAfterDelete;
        WhenModal<TfrmSettings>([&](TfrmSettings *d) {
            auto *users = Control<QComboBox>(d, "cboModUsers");
            users->setCurrentIndex(users->findText(QStringLiteral("Pat")));
            // The queued answers reply Yes to the prompts that the delete raises.
            f.ui.answers = {TUiService::Yes, TUiService::Yes};
            Control<QToolButton>(d, "btnDel_User")->click();
            // The texts are read while the dialog is still open, so they show the tree right after
            // the delete, before OK is clicked.
            textsAfterDelete = TreeTexts(f.tree());
            QCOMPARE(f.w->statusPanel(0)->text(), QStringLiteral(" Current User: "));

            // The entity dialog is replaced by code that saves Lee and makes it current, as the
            // real user dialog would, so no further window opens.
            d->OpenEntityDialog = [](int mode, int) {
                QCOMPARE(mode, int(FORM_MODE_NEW_USER));
                const int id = dbModule()->Reference().SaveNewUser(QStringLiteral("Lee"), QStringLiteral("60"),
                                                                   QStringLiteral("02/03/1990"), MEASURE_IMPERIAL);
                QVERIFY(id > 0);
                frmMainState().CurrentUser = id;   // as the user dialog does
                dbModule()->Reference().GetCurrentUserName(frmMainState());
            };
            Control<QToolButton>(d, "btnAdd_User")->click();
            Control<QPushButton>(d, "btnOk")->click();
        });
        f.w->actDataMgmtExecute();

        // The tree keeps its nodes after the delete, but Pat's event is gone from it.
        QVERIFY(!textsAfterDelete.isEmpty());
        QVERIFY(!textsAfterDelete.contains(QStringLiteral("03/06/2024 :: Treadmill :: 5 Mile(s)")));
        // The deletion of the current user is told exactly once.
        QCOMPARE(f.ui.count(QStringLiteral("The current user was deleted.")), 1);
        QCOMPARE(frmMainState().CurrentUserName, QStringLiteral("Lee"));
        QCOMPARE(f.w->statusPanel(0)->text(), QStringLiteral(" Current User: Lee"));
        QVERIFY(!frmMainState().SettingsChanged);
    }

    // Renaming the current user on the page renames it in the status bar.
    void dataManagementRenameShowsInTheStatusBar()
    {
        TfrmMain::SplashPauseMs = 0;
        TWindowFixture f;
        f.w->LoadUserEvents();
        WhenModal<TfrmSettings>([](TfrmSettings *d) {
            // A real entity form is built on the dialog, given the new name and confirmed, so the
            // rename goes through the form's own save path.
            d->OpenEntityDialog = [d](int mode, int id) {
                TfrmNewEntity entity(d, mode, id);
                Control<QLineEdit>(&entity, "edtName")->setText(QStringLiteral("Patricia"));
                Control<QPushButton>(&entity, "btnOK")->click();
            };
            auto *users = Control<QComboBox>(d, "cboModUsers");
            users->setCurrentIndex(users->findText(QStringLiteral("Pat")));
            Control<QToolButton>(d, "btnMod_User")->click();
            // The combo shows the new name while the dialog is still open.
            QCOMPARE(users->currentText(), QStringLiteral("Patricia"));
            Control<QPushButton>(d, "btnOk")->click();
        });
        f.w->actDataMgmtExecute();
        // Once the page closes, the state and the status bar carry the new name of the current
        // user.
        QCOMPARE(frmMainState().CurrentUserName, QStringLiteral("Patricia"));
        QCOMPARE(f.w->statusPanel(0)->text(), QStringLiteral(" Current User: Patricia"));
    }
};

QTEST_MAIN(TestMainSettings)
#include "test_mainsettings.moc"
