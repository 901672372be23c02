// Saved date searches in the main window: made, listed, changed, renamed,
// reordered, deleted, and kept per user across restarts.

#include "AppState.h"
#include "DataModule.h"
#include "DateSearch.h"
#include "EventTree.h"
#include "MainWindow.h"
#include "EventListController.h"
#include "EventTreeController.h"
#include "SavedSearchController.h"
#include "SavedSearches.h"
#include "Settings.h"
#include "TestSupport.h"
#include "ui_DateSearch.h"
#include "ui_MainWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>
#include <QtTest>

#include <optional>

namespace {
// A fixed 5-mile run; only the date differs between the events the tests store.
TEventInfoStructure Run(const QDate &date)
{
    return LoggedEvent(date, QStringLiteral("Long Run"), QStringLiteral("Treadmill"), QStringLiteral("5"),
                       QStringLiteral("00:40:00.00"), 400);
}

// Answers the date search dialog with a kind and dates, or cancels it.
void Answer(TfrmMain &w, const char *radio, const QDate &start, const QDate &end = QDate(), bool ok = true)
{
    // Replaces the dialog run with a lambda that captures by value, so the dates are still valid
    // when the search runs later. The radio button is clicked by object name. The end date is set
    // only when one is given, so single-date kinds keep the end the dialog already had. The
    // dialog's result, accepted or rejected, is what the search code sees.
    w.Searches().RunDateSearch = [=](TfrmDateSearch &d) {
        d.findChild<QRadioButton *>(QString::fromLatin1(radio))->click();
        d.form()->dtpStartDate->setDate(start);
        if (end.isValid())
            d.form()->dtpEndDate->setDate(end);
        (ok ? d.form()->btnOK : d.form()->btnCancel)->click();
        return d.result();
    };
}

// Lists the direct children's captions in tree order. A null parent gives an empty list.
QStringList Captions(const QTreeWidgetItem *parent)
{
    QStringList out;
    for (int i = 0; parent && i < parent->childCount(); ++i)
        out << parent->child(i)->text(0);
    return out;
}

// Reads the current user's searches straight from the settings, not from the tree, in the order
// ReadAll returns them.
QStringList StoredCaptions()
{
    QStringList out;
    for (const TStoredSearch &s : TSavedSearchSettings(frmMainState().CurrentUser).ReadAll())
        out << s.caption;
    return out;
}

// Gives the first stored search with that caption, or a default record when none has it.
TStoredSearch Stored(const QString &caption)
{
    for (const TStoredSearch &s : TSavedSearchSettings(frmMainState().CurrentUser).ReadAll())
        if (s.caption == caption)
            return s;
    return {};
}

// Puts a regular file in the place of the settings folder, as another
// program might: the settings can then neither be read nor written, and the
// searches the tree shows are no longer found in them. Release brings the
// folder back.
class TSettingsFolderTakenAway {
public:
    // Moves the settings folder aside and creates a plain file under its name. holds is true only
    // if both steps worked; if the rename fails, no file is created.
    explicit TSettingsFolderTakenAway(const QString &settingsFile)
        : m_folder(QFileInfo(settingsFile).absolutePath())
    {
        QFile blocker(m_folder);
        m_holds = QFile::rename(m_folder, m_folder + QStringLiteral(".aside")) && blocker.open(QIODevice::WriteOnly);
    }
    ~TSettingsFolderTakenAway() { Release(); }
    bool holds() const { return m_holds; }
    // Removes the blocking file and moves the folder back, but only while holding. Since holds is
    // then cleared, a second call, such as the destructor's, does nothing.
    void Release()
    {
        if (m_holds && QFile::remove(m_folder))
            QFile::rename(m_folder + QStringLiteral(".aside"), m_folder);
        m_holds = false;
    }

private:
    QString m_folder;
    bool m_holds = false;
};

// Reads the date column of every list row and sorts the dates, so the checks do not depend on the
// list's order.
QStringList ListedDates(Ui::frmMain *)
{
    QStringList out;
    for (int i = 0; i < frmMain()->List().RowCount(); ++i)
        out << frmMain()->List().Text(i, 1);
    out.sort();
    return out;
}
} // namespace

class TestSearches : public QObject {
    Q_OBJECT
private slots:
    // Clicking the empty "Date Range" node opens the search dialog; after OK
    // the new search is the current and the only highlighted node, and the
    // list shows its events.
    void clickOnEmptyDateRangeChoosesTheNewSearch()
    {
        TWindowFixture f;
        for (const QDate &d : {QDate(2006, 4, 30), QDate(2006, 5, 2)})
            StoreLogged(Run(d));
        f.w->LoadUserEvents();
        // The window must be shown and exposed so that the node has a real rectangle to click in
        // the viewport.
        f.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
        Answer(*f.w, "radAfter", QDate(2006, 5, 1));
        QTreeWidget *tree = f.tree();
        tree->scrollToItem(f.w->Tree().gblDateRangeNode);
        const QRect rect = tree->visualItemRect(f.w->Tree().gblDateRangeNode);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
        // QTRY_COMPARE polls, because the click's effects may come through the event loop after
        // mouseClick returns.
        QTRY_COMPARE(f.w->Tree().gblDateRangeNode->childCount(), 1);
        QTreeWidgetItem *node = f.w->Tree().gblDateRangeNode->child(0);
        QCOMPARE(tree->currentItem(), node);
        QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem *>{node});
        // With "After 05/01/2006" the 04/30 run is left out and only the 05/02 run is listed.
        QCOMPARE(ListedDates(f.form()), QStringList{"05/02/2006"});
    }

    void newSearchIsListedStoredAndRestored()
    {
        TWindowFixture f;
        for (const QDate &d : {QDate(2006, 4, 30), QDate(2006, 5, 1), QDate(2006, 5, 31), QDate(2006, 6, 1)})
            StoreLogged(Run(d));
        f.w->LoadUserEvents();

        Answer(*f.w, "radBetween", QDate(2006, 5, 1), QDate(2006, 5, 31));
        f.w->Searches().actDateSearchExecute();
        QCOMPARE(Captions(f.w->Tree().gblDateRangeNode), QStringList{"05/01/2006 - 05/31/2006"});
        QTreeWidgetItem *node = f.w->Tree().gblDateRangeNode->child(0);
        QCOMPARE(f.tree()->currentItem(), node);
        // Both ends are included.
        QCOMPARE(ListedDates(f.form()), (QStringList{"05/01/2006", "05/31/2006"}));
        QCOMPARE(Stored(QStringLiteral("05/01/2006 - 05/31/2006")).kind, SEARCH_BETWEEN_DATES);

        Answer(*f.w, "radBefore", QDate(2006, 5, 1));
        f.w->Searches().actDateSearchExecute();
        // "Before 05/01/2006" lists 04/30 and also 05/01 itself, so the boundary date counts as
        // included.
        QCOMPARE(ListedDates(f.form()), (QStringList{"04/30/2006", "05/01/2006"}));

        // Cancelling adds nothing.
        Answer(*f.w, "radAfter", QDate(2006, 5, 1), QDate(), false);
        f.w->Searches().actDateSearchExecute();
        QCOMPARE(f.w->Tree().gblDateRangeNode->childCount(), 2);

        // The same condition again: no second node, the first is shown.
        f.ui.messages.clear();
        f.tree()->setCurrentItem(f.w->Tree().gblGearNode);
        Answer(*f.w, "radBetween", QDate(2006, 5, 1), QDate(2006, 5, 31));
        f.w->Searches().actDateSearchExecute();
        QCOMPARE(f.w->Tree().gblDateRangeNode->childCount(), 2);
        QCOMPARE(f.tree()->currentItem(), node);
        // The duplicate is told with exactly one message.
        QCOMPARE(int(f.ui.messages.size()), 1);

        // Moved before the first one by a drag; the layout save keeps the order.
        f.tree()->setCurrentItem(f.w->Tree().gblDateRangeNode->child(1));
        // The second search is current, and dropping it on the first node puts it first.
        // SaveApplicationLayout then stores that order.
        f.w->Tree().trvEventsDragDrop(node);
        f.w->SaveApplicationLayout();

        // A restart shows them again, in that order.
        f.w.reset();
        // A fresh window reads the stored searches back, showing that they outlive the window.
        f.w = std::make_unique<TfrmMain>();
        f.w->LoadUserEvents();
        QCOMPARE(Captions(f.w->Tree().gblDateRangeNode), (QStringList{"Before 05/01/2006", "05/01/2006 - 05/31/2006"}));
        const TSavedSearchRecord &restored = AsNode(f.w->Tree().gblDateRangeNode->child(1))->search();
        QCOMPARE(restored.start, QDate(2006, 5, 1));
        QCOMPARE(restored.end, QDate(2006, 5, 31));
        QCOMPARE(restored.kind, SEARCH_BETWEEN_DATES);

        // Another user has searches of its own.
        f.db.addUser(QStringLiteral("Sam"));
        // Adding Sam and reloading shows an empty Date Range node, because searches are kept per
        // user.
        f.w->LoadUserEvents();
        QCOMPARE(f.w->Tree().gblDateRangeNode->childCount(), 0);
    }

    void storedOrderDecidesThePlaces()
    {
        TWindowFixture f;
        TSavedSearchSettings s(frmMainState().CurrentUser);
        // The last argument is the stored order. A=2, B=0 and C=1 give the tree order B, C, A,
        // neither the save order nor the caption order.
        s.Save(QStringLiteral("A"), SEARCH_AFTER_DATE, QDate(2006, 1, 1), QDate(2006, 1, 1), 2);
        s.Save(QStringLiteral("B"), SEARCH_AFTER_DATE, QDate(2006, 1, 2), QDate(2006, 1, 2), 0);
        s.Save(QStringLiteral("C"), SEARCH_AFTER_DATE, QDate(2006, 1, 3), QDate(2006, 1, 3), 1);
        f.w->LoadUserEvents();
        QCOMPARE(Captions(f.w->Tree().gblDateRangeNode), (QStringList{"B", "C", "A"}));
    }

    void modify()
    {
        TWindowFixture f;
        StoreLogged(Run(QDate(2006, 5, 1)));
        StoreLogged(Run(QDate(2006, 7, 1)));
        f.w->LoadUserEvents();
        Answer(*f.w, "radBefore", QDate(2006, 6, 1));
        f.w->Searches().actDateSearchExecute();
        Answer(*f.w, "radSpecifiedDate", QDate(2006, 7, 1));
        f.w->Searches().actDateSearchExecute();
        QTreeWidgetItem *before = f.w->Tree().gblDateRangeNode->child(0);
        f.tree()->setCurrentItem(before);

        // "Before" becomes "After": new caption, one stored search, new values
        // written at once, the new results listed.
        Answer(*f.w, "radAfter", QDate(2006, 6, 1));
        // The search is changed in place: the same node gets the caption "After 06/01/2006", and
        // the 07/01 run is the only one after that date.
        f.w->Searches().actModifySearchExecute();
        QCOMPARE(before->text(0), QStringLiteral("After 06/01/2006"));
        QCOMPARE(f.tree()->currentItem(), before);
        QCOMPARE(StoredCaptions(), (QStringList{"07/01/2006", "After 06/01/2006"}));
        QCOMPARE(Stored(QStringLiteral("After 06/01/2006")).kind, SEARCH_AFTER_DATE);
        QCOMPARE(ListedDates(f.form()), QStringList{"07/01/2006"});

        // Same caption, other values: stored at once as well.
        f.w->Searches().RunDateSearch = [](TfrmDateSearch &d) {
            d.form()->dtpEndDate->setDate(QDate(2009, 9, 9));
            d.form()->btnOK->click();
            return d.result();
        };
        f.w->Searches().actModifySearchExecute();
        QCOMPARE(Stored(QStringLiteral("After 06/01/2006")).end, QDate(2009, 9, 9));

        // Onto the caption of the other search: refused, nothing changes.
        f.ui.messages.clear();
        // "Specified date 07/01/2006" would take the other search's caption, so the change is
        // refused with one message and both the node and the stored searches keep their values.
        Answer(*f.w, "radSpecifiedDate", QDate(2006, 7, 1));
        f.w->Searches().actModifySearchExecute();
        QCOMPARE(int(f.ui.messages.size()), 1);
        QCOMPARE(before->text(0), QStringLiteral("After 06/01/2006"));
        QCOMPARE(AsNode(before)->search().kind, SEARCH_AFTER_DATE);
        QCOMPARE(StoredCaptions(), (QStringList{"07/01/2006", "After 06/01/2006"}));
    }

    void rename_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("messages");
        // Each row gives the typed text, the caption that results, the sorted stored captions and
        // the number of messages. A blank or taken name is refused with one message; an unchanged
        // name passes silently. Slashes, a backslash and a percent sign are kept as typed even
        // though these characters have meaning in settings keys.
        QTest::newRow("new") << "Spring" << "Spring" << QStringList{"Spring", "Summer"} << 0;
        QTest::newRow("caption of another") << "Summer" << "05/01/2006" << QStringList{"05/01/2006", "Summer"} << 1;
        QTest::newRow("unchanged") << "05/01/2006" << "05/01/2006" << QStringList{"05/01/2006", "Summer"} << 0;
        QTest::newRow("empty") << "  " << "05/01/2006" << QStringList{"05/01/2006", "Summer"} << 1;
        QTest::newRow("slash and percent") << "50%/race\\week" << "50%/race\\week"
                                           << QStringList{"50%/race\\week", "Summer"} << 0;
    }
    void rename()
    {
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QFETCH(QStringList, stored);
        QFETCH(int, messages);
        TWindowFixture f;
        f.w->LoadUserEvents();
        Answer(*f.w, "radSpecifiedDate", QDate(2006, 5, 1));
        f.w->Searches().actDateSearchExecute();
        Answer(*f.w, "radAfter", QDate(2006, 6, 1));
        f.w->Searches().actDateSearchExecute();
        // The second search is renamed "Summer" so that the "caption of another" row has a name to
        // collide with.
        f.w->Searches().RenameSavedSearch(f.w->Tree().gblDateRangeNode->child(1), QStringLiteral("Summer"));
        f.ui.messages.clear();

        QTreeWidgetItem *node = f.w->Tree().gblDateRangeNode->child(0);
        f.w->Tree().trvEventsEdited(node, text);
        QCOMPARE(node->text(0), caption);
        QCOMPARE(int(f.ui.messages.size()), messages);
        // The stored captions are sorted, since only the set of captions is compared here, not
        // their order.
        QStringList keys = StoredCaptions();
        keys.sort();
        QCOMPARE(keys, stored);
        // Whatever caption results, the stored search keeps its specified-date kind.
        QCOMPARE(Stored(caption).kind, SEARCH_SPECIFIED_DATE);

        // The name survives a restart.
        f.w.reset();
        f.w = std::make_unique<TfrmMain>();
        f.w->LoadUserEvents();
        QVERIFY(Captions(f.w->Tree().gblDateRangeNode).contains(caption));
    }

    // A change of the searches that the settings file does not take is told
    // once, as any failed store is, and the tree does not show it. Nothing of
    // it waits to be written: when the file takes writes again before the
    // close, the next start shows what the tree showed. A close that changes
    // no search writes none and tells nothing.
    void changesTheSettingsDoNotTakeAreToldOnce_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QStringList>("shown");
        const QStringList captions{"Before 06/01/2006", "05/01/2006"};
        // Each row gives the change to make, how the settings are blocked, the procedure named in
        // the one expected report (empty for none), and the captions the tree should show.
        QTest::newRow("new search") << "new" << "read-only" << "SaveSearchToRegistry" << captions;
        QTest::newRow("changed search") << "modify" << "read-only" << "actModifySearchExecute" << captions;
        QTest::newRow("renamed search") << "rename" << "read-only" << "trvEventsEdited" << captions;
        QTest::newRow("deleted search") << "delete" << "read-only" << "DeleteUserDateSearch" << captions;
        // The tree keeps the order it was given until the close, whose save
        // then stores it.
        QTest::newRow("layout save of a new order") << "layout" << "read-only" << "SaveApplicationLayout"
                                                    << QStringList{"05/01/2006", "Before 06/01/2006"};
        // A close that changes nothing expects no report at all.
        QTest::newRow("close without a change") << "close" << "read-only" << "" << captions;
        QTest::newRow("renamed search, folder taken away") << "rename" << "folder" << "trvEventsEdited" << captions;
        QTest::newRow("deleted search, folder taken away") << "delete" << "folder" << "DeleteUserDateSearch"
                                                           << captions;
    }
    void changesTheSettingsDoNotTakeAreToldOnce()
    {
        QFETCH(QString, change);
        QFETCH(QString, fault);
        QFETCH(QString, procedure);
        QFETCH(QStringList, shown);
        TWindowFixture f;
        f.w->LoadUserEvents();
        Answer(*f.w, "radBefore", QDate(2006, 6, 1));
        f.w->Searches().actDateSearchExecute();
        Answer(*f.w, "radSpecifiedDate", QDate(2006, 5, 1));
        f.w->Searches().actDateSearchExecute();
        QTreeWidgetItem *dateRange = f.w->Tree().gblDateRangeNode;
        QTreeWidgetItem *before = dateRange->child(0);
        f.tree()->setCurrentItem(before);
        const QString file = OpenSettingsKey()->fileName();
        std::optional<TUnwritableFile> readOnly;
        std::optional<TSettingsFolderTakenAway> takenAway;
        if (fault == QLatin1String("read-only")) {
            readOnly.emplace(file);
            // The fault is put in place only after both searches have been saved, so the setup
            // itself can write.
            QVERIFY(readOnly->holds());
        } else {
            takenAway.emplace(file);
            QVERIFY(takenAway->holds());
        }

        // Reports are recorded only from here on, so the saves made during setup are not counted.
        TRecordingReports reports;
        if (change == QLatin1String("new")) {
            Answer(*f.w, "radAfter", QDate(2006, 7, 1));
            f.w->Searches().actDateSearchExecute();
        } else if (change == QLatin1String("modify")) {
            Answer(*f.w, "radAfter", QDate(2006, 6, 1));
            f.w->Searches().actModifySearchExecute();
        } else if (change == QLatin1String("rename")) {
            f.w->Tree().trvEventsEdited(before, QStringLiteral("Summer"));
        } else if (change == QLatin1String("delete")) {
            f.ui.answers = {TUiService::Yes};
            f.w->actDeleteExecute();
        } else if (change == QLatin1String("layout")) {
            f.tree()->setCurrentItem(dateRange->child(1));
            f.w->Tree().trvEventsDragDrop(before);
            f.tree()->setCurrentItem(before);
            f.w->SaveApplicationLayout();
        } else {
            f.w->close();
        }
        // A change gives exactly one report, naming the procedure that failed; a plain close gives
        // none.
        QCOMPARE(int(reports.reports.size()), procedure.isEmpty() ? 0 : 1);
        if (!procedure.isEmpty()) {
            QCOMPARE(reports.reports[0].ProcedureName, procedure);
            QVERIFY2(reports.reports[0].ErrorMessage.contains(QStringLiteral("cannot be written")),
                     qPrintable(reports.reports[0].ErrorMessage));
        }
        // The tree stays as it was: no new node, the old caption, no deletion. For the layout row
        // the dragged order is kept until the close.
        QCOMPARE(Captions(dateRange), shown);
        QCOMPARE(f.tree()->currentItem(), before);
        QCOMPARE(AsNode(before)->search().kind, SEARCH_BEFORE_DATE);

        // The file takes writes again, and the close writes the settings.
        if (readOnly)
            readOnly->Release();
        if (takenAway)
            takenAway->Release();
        f.w->close();
        // The close, once the file takes writes again, adds no report. Writing the settings then
        // does not fail again or tell the earlier failure a second time.
        QCOMPARE(int(reports.reports.size()), procedure.isEmpty() ? 0 : 1);
        f.w.reset();
        f.w = std::make_unique<TfrmMain>();
        f.w->LoadUserEvents();
        // After a restart the tree matches what it showed before the close. For the layout row,
        // that is the order the close's save stored.
        QCOMPARE(Captions(f.w->Tree().gblDateRangeNode), shown);
        QCOMPARE(Stored(QStringLiteral("Before 06/01/2006")).kind, SEARCH_BEFORE_DATE);
    }

    void deleteRemovesTheStoredSearch()
    {
        TWindowFixture f;
        f.w->LoadUserEvents();
        Answer(*f.w, "radAfter", QDate(2006, 6, 1));
        f.w->Searches().actDateSearchExecute();
        f.ui.answers = {TUiService::Yes};
        // With the new search current and Yes queued, the delete removes both its node and its
        // stored record.
        f.w->actDeleteExecute();
        QCOMPARE(f.w->Tree().gblDateRangeNode->childCount(), 0);
        QVERIFY(StoredCaptions().isEmpty());
    }

    void layoutSaveWithoutDateRangeSkipsSearches()
    {
        TWindowFixture f;
        // A search with order 3 is stored directly, before the tree is built.
        TSavedSearchSettings(frmMainState().CurrentUser)
            .Save(QStringLiteral("Kept"), SEARCH_AFTER_DATE, QDate(2006, 1, 1), QDate(2006, 1, 1), 3);
        // The tree was never built: no "Date Range" node.
        QVERIFY(!f.w->Tree().gblDateRangeNode);
        // With no Date Range node, the layout save leaves the stored searches and their order
        // untouched and logs no error.
        f.w->SaveApplicationLayout();
        QCOMPARE(StoredCaptions(), QStringList{"Kept"});
        QCOMPARE(Stored(QStringLiteral("Kept")).order, 3);
        QVERIFY(ErrorLogText(f.db.path()).isEmpty());
    }
};

QTEST_MAIN(TestSearches)
#include "test_searches.moc"
