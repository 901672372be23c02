#pragma once
// The month calendar above the event tree: its look, the days it marks bold
// (the days on which the current user has events that the class filter lets
// through), the year it shows, its first week day, and the double click that
// chooses the day's first event. It asks the store for the days and the tree
// for the nodes; it holds nothing of the window.

#include <QDate>
#include <QObject>
#include <QSet>

#include <functional>
#include <initializer_list>

class QTreeWidgetItem;
class TMonthCalendarEx;
class TdbModule;
struct TStoreChangeSet;

// What the calendar asks its window for.
struct TCalendarSources {
    std::function<TdbModule *()> store;   // the store the window shows; nullptr while none
    std::function<int()> user;            // the current user; below 0 for none
    std::function<int()> classFilter;     // the tree's class filter (0 = every class)
    // The day's first event node in tree order, nullptr when none; the tree answers it.
    std::function<QTreeWidgetItem *(const QDate &)> firstEventNodeOn;
};

class TCalendarController : public QObject {
    Q_OBJECT
public:
    TCalendarController(TMonthCalendarEx *calendar, TCalendarSources sources, QObject *parent);

    // The year of the day the calendar shows: the year its bold days are
    // asked for.
    int CalendarYear() const { return m_calendarYear; }
    // Shows the day (today, at start-up) and takes its year.
    void StartAt(const QDate &day);
    // The week's first day, 1 = Sunday ... 7 = Saturday; any other value
    // leaves the calendar as it is.
    void SetWeekStart(int weekStartsOn);

    // The days with events between first and last (both included).
    QSet<QDate> moCalGetMonthInfo(const QDate &first, const QDate &last) const;
    // Asks the store again for the days of the page shown.
    void RefreshMarks();
    // A committed group of writes to the window's store: the marks are asked
    // for once when it changed events, or event types (whose class decides
    // what the class filter lets through).
    void StoreChanged(const TStoreChangeSet &changes);

    // The calendar shows the date of the event the node holds; other nodes
    // leave it as it is.
    void SetCalendarDate(QTreeWidgetItem *node);

    // The double click: the day's first event, when it has one, is chosen.
    void moCalDblClick();
    QTreeWidgetItem *FirstEventNodeOn(const QDate &day) const;

signals:
    void EventChosen(QTreeWidgetItem *node);

private:
    void SetUpLook();
    // The calendar's OnChange: its year is the one the bold days are asked for.
    void moCalChange();

    TMonthCalendarEx *m_calendar = nullptr;
    TCalendarSources m_sources;
    int m_calendarYear = 0;
};

// The first event node of the day under the branches, in their order: a
// branch's weeks and a week's events are filled (ensureLoaded) only for the
// day's week. nullptr when the day has none.
QTreeWidgetItem *FirstEventNodeUnder(const QDate &day, std::initializer_list<QTreeWidgetItem *> branches,
                                     const std::function<void(QTreeWidgetItem *)> &ensureLoaded);
