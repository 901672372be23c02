// The month calendar above the event tree: its bold days, its change and its
// double click.

#include "CalendarController.h"

#include "DataModule.h"
#include "ErrorLog.h"
#include "EventTree.h"
#include "MonthCalendarEx.h"
#include "StoreChanges.h"

#include <QTextCharFormat>
#include <QTreeWidgetItem>

namespace {
// The unit name under which each caught exception in this file is reported, beside the method's
// name.
constexpr const char *MAIN_UNIT = "Main";
// Dark blue of the day texts; the style sheet repeats it as rgb(34, 53, 174), so both must change
// together.
const QColor kCalendarText(34, 53, 174);
// Silver of the header ground and of disabled days; the navigation bar's style sheet repeats it as
// rgb(192, 192, 192).
const QColor kCalendarSilver(192, 192, 192);
} // namespace

// The sources are moved in before the body runs, because the bold-days provider installed below
// calls moCalGetMonthInfo, which reads them.
TCalendarController::TCalendarController(TMonthCalendarEx *calendar, TCalendarSources sources, QObject *parent)
    : QObject(parent)
    , m_calendar(calendar)
    , m_sources(std::move(sources))
{
    SetUpLook();
    connect(m_calendar, &TMonthCalendarEx::OnChange, this, &TCalendarController::moCalChange);
    connect(m_calendar, &QCalendarWidget::activated, this, &TCalendarController::moCalDblClick);
    // The lambda captures this, so the calendar's requests for bold days rely on the controller
    // still living.
    m_calendar->SetBoldDaysProvider(
        [this](const QDate &first, const QDate &last) { return moCalGetMonthInfo(first, last); });
}

void TCalendarController::SetUpLook()
{
    // White ground, dark blue text, silver title and trailing days.
    QPalette palette = m_calendar->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, Qt::white);
    palette.setColor(QPalette::Text, kCalendarText);
    palette.setColor(QPalette::Disabled, QPalette::Text, kCalendarSilver);
    m_calendar->setPalette(palette);
    QTextCharFormat dayText;
    dayText.setForeground(kCalendarText);
    // Qt counts Monday as 1 and Sunday as 7, so this covers all seven days.
    for (int d = Qt::Monday; d <= Qt::Sunday; ++d)
        m_calendar->setWeekdayTextFormat(static_cast<Qt::DayOfWeek>(d), dayText);
    // A copy of the day format, so the header keeps the dark blue text and only gains the silver
    // ground.
    QTextCharFormat header = dayText;
    header.setBackground(kCalendarSilver);
    m_calendar->setHeaderTextFormat(header);
    // The narrow left panel has room for one letter per week day.
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    m_calendar->setStyleSheet(QStringLiteral("QWidget#qt_calendar_navigationbar { background-color: rgb(192, 192, 192); }"
                                             "QToolButton { color: rgb(34, 53, 174); }"));
}

void TCalendarController::StartAt(const QDate &day)
{
    // Set here as well as in moCalChange, so the year is right even when the selection does not
    // change and no OnChange follows.
    m_calendarYear = day.year();
    m_calendar->setSelectedDate(day);
}

void TCalendarController::SetWeekStart(int weekStartsOn)
{
    // The program counts 1 = Sunday ... 7 = Saturday.
    if (weekStartsOn < 1 || weekStartsOn > 7)
        return;
    // Turns the program's 1 = Sunday count into Qt's 1 = Monday count: 1 becomes Qt::Sunday, 2
    // (Monday) becomes 1, 7 (Saturday) becomes 6.
    m_calendar->setFirstDayOfWeek(weekStartsOn == 1 ? Qt::Sunday : static_cast<Qt::DayOfWeek>(weekStartsOn - 1));
}

void TCalendarController::moCalChange()
{
    // Exceptions are reported and stop here rather than leaving the slot.
    try {
        m_calendarYear = m_calendar->Date().year();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "moCalChange", e);
    }
}

QSet<QDate> TCalendarController::moCalGetMonthInfo(const QDate &first, const QDate &last) const
{
    try {
        // Without a connected data file or a user there is nothing to mark.
        TdbModule *db = m_sources.store ? m_sources.store() : nullptr;
        const int user = m_sources.user ? m_sources.user() : -1;
        // A missing or disconnected store, or a negative user, gives the empty set and no bold
        // day; a missing class filter counts as 0, every class.
        if (db && db->Connected() && user >= 0)
            return db->GetEventDays(user, m_sources.classFilter ? m_sources.classFilter() : 0, first, last);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "moCalGetMonthInfo", e);
    }
    // Also reached after a reported exception, so a failed query leaves the page with no bold day.
    return {};
}

void TCalendarController::RefreshMarks()
{
    try {
        m_calendar->RefreshBoldDays();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "RefreshCalendarMarks", e);
    }
}

void TCalendarController::StoreChanged(const TStoreChangeSet &changes)
{
    // Changes that touch neither events nor event types leave the marks as they are.
    if (!changes.events.empty() || changes.Touches(REF_EVENT_TYPES))
        RefreshMarks();
}

QTreeWidgetItem *TCalendarController::FirstEventNodeOn(const QDate &day) const
{
    // Without the tree's callback no node is found, so a double click chooses nothing.
    return m_sources.firstEventNodeOn ? m_sources.firstEventNodeOn(day) : nullptr;
}

void TCalendarController::SetCalendarDate(QTreeWidgetItem *node)
{
    try {
        // Nodes that hold no event give null here and leave the selected date unchanged.
        if (const TEventInfoStructure *record = EventOf(node))
            m_calendar->setSelectedDate(record->evt_date);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "SetCalendarDate", e);
    }
}

void TCalendarController::moCalDblClick()
{
    try {
        // Uses the calendar's own date; a day without an event node emits nothing.
        if (QTreeWidgetItem *node = FirstEventNodeOn(m_calendar->Date()))
            emit EventChosen(node);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "moCalDblClick", e);
    }
}

QTreeWidgetItem *FirstEventNodeUnder(const QDate &day, std::initializer_list<QTreeWidgetItem *> branches,
                                     const std::function<void(QTreeWidgetItem *)> &ensureLoaded)
{
    for (QTreeWidgetItem *branch : branches) {
        if (!branch)
            continue;
        // Each branch is filled before its weeks are read, since unfilled weeks would not be
        // found.
        ensureLoaded(branch);
        for (int w = 0; w < branch->childCount(); ++w) {
            QTreeWidgetItem *week = branch->child(w);
            const TTreeNode *weekNode = AsNode(week);
            // A week covers weekStart to weekStart plus 6 days: for a week starting 2010-06-06,
            // the 12th matches and the 13th is skipped.
            if (!weekNode || !weekNode->weekStart.isValid() || day < weekNode->weekStart ||
                day > weekNode->weekStart.addDays(6))
                continue;
            // Only the week that holds the day is filled; the other weeks stay as they are.
            ensureLoaded(week);
            for (int i = 0; i < week->childCount(); ++i) {
                // Children are searched in tree order, so the first event on the day is the one
                // returned.
                const TEventInfoStructure *record = EventHeadOf(week->child(i));
                if (record && record->evt_date == day)
                    return week->child(i);
            }
        }
    }
    return nullptr;
}
