// Measures the saved date searches with N searches (default 2,000) of one
// user: adding them one by one under "Date Range" (each is written to the
// settings at once, as the date search command does), the close of the
// program when no search changed (nothing is written), and the close after
// the last search was dragged to the front, which rewrites every search with
// its new position. The settings live in a temporary folder.
//
// The baseline writes the same N searches, the same four values each, through
// one QSettings object: the plainest way to store them, one file write.
//
//   bench_savedsearches [searches]

#include "AppState.h"
#include "EventTree.h"
#include "SavedSearchController.h"
#include "Settings.h"
#include "TestSupportCore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>

namespace {
double Ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

QString Caption(int i) { return QStringLiteral("Search %1").arg(i, 5, 10, QLatin1Char('0')); }
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 2000;

    double addMs = 0, unchangedMs = 0, closeMs = 0, baselineMs = 0;
    {
        TTestProgramFolder folder(false);
        TMainState state;
        state.CurrentUser = 1;
        QTreeWidget tree;
        auto *dateRange = new TTreeNode(NODE_DATE_RANGE);
        tree.addTopLevelItem(dateRange);
        TSavedSearchController searches(&tree, [dateRange] { return dateRange; }, state);

        QElapsedTimer t;
        t.start();
        for (int i = 0; i < count; ++i) {
            TSavedSearchRecord search;
            search.start = QDate(2000, 1, 1).addDays(i);
            search.end = search.start.addDays(6);
            search.kind = SEARCH_BETWEEN_DATES;
            searches.AddSavedSearch(Caption(i), search);
        }
        addMs = Ms(t);
        t.restart();
        searches.SaveSearchesToRegistry();
        unchangedMs = Ms(t);
        dateRange->insertChild(0, dateRange->takeChild(dateRange->childCount() - 1));
        t.restart();
        searches.SaveSearchesToRegistry();
        closeMs = Ms(t);
    }
    {
        TTestProgramFolder folder(false);
        QElapsedTimer t;
        t.start();
        {
            auto s = OpenSettingsKey(QStringLiteral("UserSearches_1"));
            for (int i = 0; i < count; ++i) {
                const QDate start = QDate(2000, 1, 1).addDays(i);
                s->beginGroup(Caption(i));
                s->setValue(QStringLiteral("StartDate"), start.toString(QStringLiteral("MM/dd/yyyy")));
                s->setValue(QStringLiteral("EndDate"), start.addDays(6).toString(QStringLiteral("MM/dd/yyyy")));
                s->setValue(QStringLiteral("SearchType"), int(SEARCH_BETWEEN_DATES));
                s->setValue(QStringLiteral("OrderBy"), i);
                s->endGroup();
            }
        }
        baselineMs = Ms(t);
    }
    std::printf("saved searches: %d\n", count);
    std::printf("  adding one by one (each written at once): %10.1f ms\n", addMs);
    std::printf("  closing, nothing changed (nothing written): %10.1f ms\n", unchangedMs);
    std::printf("  closing after a drag (every search rewritten): %6.1f ms\n", closeMs);
    std::printf("  baseline (one QSettings, one write):        %10.1f ms\n", baselineMs);
    return 0;
}
