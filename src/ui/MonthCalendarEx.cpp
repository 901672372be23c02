#include "MonthCalendarEx.h"

#include <QTextCharFormat>

namespace {
constexpr int kShownDays = 42;   // six rows of seven days
}

TMonthCalendarEx::TMonthCalendarEx(QWidget *parent)
    : QCalendarWidget(parent)
    , m_date(selectedDate())
{
    // The widget raises selectionChanged also when the day stays the same (a
    // page turn, a repeated set); only a new day is a change.
    connect(this, &QCalendarWidget::selectionChanged, this, &TMonthCalendarEx::TakeSelectedDate);
    connect(this, &QCalendarWidget::currentPageChanged, this, &TMonthCalendarEx::PageChanged);
}

void TMonthCalendarEx::PageChanged(int year, int month)
{
    // Paging months (the arrows, the month menu, the year box) takes the
    // selection along to the same day of the month shown, the month's last
    // day when it is shorter, so that the date is always on the page the
    // user sees. A page shown because a day was selected holds that day
    // already and moves nothing.
    const QDate selected = selectedDate();
    if (selected.isValid() && (selected.year() != year || selected.month() != month)) {
        const QDate first(year, month, 1);
        if (first.isValid())
            setSelectedDate(QDate(year, month, qMin(selected.day(), first.daysInMonth())));
    }
    RefreshBoldDays();
}

void TMonthCalendarEx::SetDate(const QDate &date)
{
    if (!date.isValid())
        return;
    setSelectedDate(date);
    TakeSelectedDate();
}

void TMonthCalendarEx::TakeSelectedDate()
{
    const QDate day = selectedDate();
    if (!day.isValid() || day == m_date)
        return;
    m_date = day;
    emit OnChange();
}

void TMonthCalendarEx::SetBoldDaysProvider(TBoldDaysProvider provider)
{
    m_provider = std::move(provider);
    RefreshBoldDays();
}

QDate TMonthCalendarEx::FirstShownDay(int year, int month, Qt::DayOfWeek firstDayOfWeek)
{
    const QDate first(year, month, 1);
    int column = (first.dayOfWeek() - int(firstDayOfWeek) + 7) % 7;
    if (column == 0)
        column = 7;   // the page always begins with some days of the month before
    return first.addDays(-column);
}

QDate TMonthCalendarEx::FirstShownDay() const { return FirstShownDay(yearShown(), monthShown(), firstDayOfWeek()); }

QDate TMonthCalendarEx::LastShownDay() const { return FirstShownDay().addDays(kShownDays - 1); }

void TMonthCalendarEx::RefreshBoldDays()
{
    ApplyBoldDays(m_provider ? m_provider(FirstShownDay(), LastShownDay()) : QSet<QDate>());
}

void TMonthCalendarEx::ApplyBoldDays(const QSet<QDate> &days)
{
    // Clear first: a day whose last event went away is bold no longer.
    for (const QDate &day : std::as_const(m_boldDays))
        if (!days.contains(day))
            setDateTextFormat(day, QTextCharFormat());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (const QDate &day : days)
        setDateTextFormat(day, bold);
    m_boldDays = days;
}
