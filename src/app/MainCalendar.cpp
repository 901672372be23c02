// The month calendar above the event tree: its bold days, its change and its
// double click.

#include "EventTreeController.h"
#include "MainWindow.h"

#include "ui_MainWindow.h"

#include "DataModule.h"
#include "ErrorLog.h"
#include "MonthCalendarEx.h"

#include <QTextCharFormat>
#include <QTreeWidget>

namespace {
// Unit name that every handler in this file passes to ReportException.
constexpr const char *MAIN_UNIT = "Main";
// The day text colour; the style sheet set further down repeats it as rgb(34, 53, 174), so a
// change must be made in both places.
const QColor kCalendarText(34, 53, 174);
// Matches the rgb(192, 192, 192) of the navigation bar in the style sheet.
const QColor kCalendarSilver(192, 192, 192);
} // namespace

void TfrmMain::SetUpCalendar()
{
    TMonthCalendarEx *calendar = ui->moCal;
    // White ground, dark blue text, silver title and trailing days.
    QPalette palette = calendar->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, Qt::white);
    palette.setColor(QPalette::Text, kCalendarText);
    palette.setColor(QPalette::Disabled, QPalette::Text, kCalendarSilver);
    calendar->setPalette(palette);
    QTextCharFormat dayText;
    dayText.setForeground(kCalendarText);
    // Qt::Monday is 1 and Qt::Sunday is 7, so the loop gives all seven week days the same blue
    // text.
    for (int d = Qt::Monday; d <= Qt::Sunday; ++d)
        calendar->setWeekdayTextFormat(static_cast<Qt::DayOfWeek>(d), dayText);
    // The header starts as a copy of the day format, so it keeps the blue text and only adds the
    // silver ground.
    QTextCharFormat header = dayText;
    header.setBackground(kCalendarSilver);
    calendar->setHeaderTextFormat(header);
    // The narrow left panel has room for one letter per week day.
    calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    calendar->setStyleSheet(QStringLiteral("QWidget#qt_calendar_navigationbar { background-color: rgb(192, 192, 192); }"
                                           "QToolButton { color: rgb(34, 53, 174); }"));

    // Each change of the shown date goes to moCalChange, which keeps CalendarYear in step with it.
    connect(calendar, &TMonthCalendarEx::OnChange, this, [this] { moCalChange(); });
    // The activated signal's date is ignored; moCalDblClick reads the calendar's Date() itself.
    connect(calendar, &QCalendarWidget::activated, this, [this](QDate) { moCalDblClick(); });
    // The calendar gets a callback that returns, for a range of dates, the set of days to draw
    // bold.
    calendar->SetBoldDaysProvider(
        [this](const QDate &first, const QDate &last) { return moCalGetMonthInfo(first, last); });
}

void TfrmMain::moCalChange()
{
    try {
        CalendarYear = ui->moCal->Date().year();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "moCalChange", e);
    }
}

QSet<QDate> TfrmMain::moCalGetMonthInfo(const QDate &first, const QDate &last)
{
    try {
        // Without a connected data file or a user there is nothing to mark.
        TdbModule *db = dbModule();
        // A negative CurrentUser counts as no user chosen.
        if (db && db->Connected() && State().CurrentUser >= 0)
            return db->GetEventDays(State().CurrentUser, State().FilterByClass, first, last);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "moCalGetMonthInfo", e);
    }
    // No connection, no user or a failed query all give an empty set, so no day is bold.
    return {};
}

QTreeWidgetItem *TfrmMain::FirstEventNodeOn(const QDate &day) const { return m_tree->FirstEventNodeOn(day); }

void TfrmMain::moCalDblClick()
{
    try {
        // A day without events finds no node, and the tree's selection stays as it was.
        if (QTreeWidgetItem *node = FirstEventNodeOn(ui->moCal->Date()))
            ui->trvEvents->setCurrentItem(node);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "moCalDblClick", e);
    }
}

void TfrmMain::RefreshCalendarMarks()
{
    try {
        // A failure is reported through ReportException and never leaves the method, like the
        // other calendar handlers.
        ui->moCal->RefreshBoldDays();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "RefreshCalendarMarks", e);
    }
}
