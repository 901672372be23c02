#pragma once
// TMonthCalendarEx: a month calendar whose date is always a whole day and whose
// OnChange fires exactly when that day changes, whoever changed it. Paging to
// another month moves the day along to the same day of that month (its last
// day when the month is shorter), a change like any other. It shows in
// bold the days that its provider names; the marks are computed for every day
// the page shows (the trailing days of the adjacent months included), each with
// its own year, and the old marks are cleared before the new ones are applied.

#include <QCalendarWidget>
#include <QDate>
#include <QSet>

#include <functional>

class TMonthCalendarEx : public QCalendarWidget {
    Q_OBJECT
public:
    // The days with events between two days (both included).
    using TBoldDaysProvider = std::function<QSet<QDate>(const QDate &first, const QDate &last)>;

    explicit TMonthCalendarEx(QWidget *parent = nullptr);

    QDate Date() const { return m_date; }
    // Selects the day and shows its month; raises OnChange when the day changed.
    void SetDate(const QDate &date);

    void SetBoldDaysProvider(TBoldDaysProvider provider);
    // Asks the provider again for the days the current page shows.
    void RefreshBoldDays();
    // The days marked bold now.
    QSet<QDate> BoldDays() const { return m_boldDays; }

    // The first and the last day of the page that shows the given month: six
    // weeks, starting with the week before the one that holds the 1st when the
    // 1st falls on the first day of the week.
    QDate FirstShownDay() const;
    QDate LastShownDay() const;
    static QDate FirstShownDay(int year, int month, Qt::DayOfWeek firstDayOfWeek);

signals:
    void OnChange();

private:
    void TakeSelectedDate();
    void PageChanged(int year, int month);
    void ApplyBoldDays(const QSet<QDate> &days);

    QDate m_date;
    TBoldDaysProvider m_provider;
    QSet<QDate> m_boldDays;
};
