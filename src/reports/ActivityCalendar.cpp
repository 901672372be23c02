// Activity calendars: the month model and the two layouts.

#include "ActivityCalendar.h"

#include "Conversions.h"
#include "EventTotals.h"
#include "EventText.h"
#include "Lookups.h"
#include "Numbers.h"

namespace {
// A planned event reads "P" whatever its class. Any class not listed here reads "O". A day's
// letters join these per event, so a run and a bike event give "RB".
QString ClassLetter(const TEventInfoStructure &e)
{
    if (e.evt_type == EVENT_PLANNED)
        return QStringLiteral("P");
    switch (e.event_class) {
    case EVENT_CLASS_RUN: return QStringLiteral("R");
    case EVENT_CLASS_BIKE: return QStringLiteral("B");
    case EVENT_CLASS_SWIM: return QStringLiteral("S");
    case EVENT_CLASS_MULTISPORT: return QStringLiteral("M");
    default: return QStringLiteral("O");
    }
}

// Adds a time to a running total; a time that cannot be added leaves the
// total as it was and is counted.
template <typename Sums> void AddTime(QString &total, const QString &time, Sums &sums)
{
    QString sum;
    // unaddedTimes is post-incremented, so only the first failed time is kept in firstUnaddedTime,
    // and later failures only raise the count. Sums must have both fields; TDayActivity and
    // TCalendarMonth are passed here.
    if (GetEventTime(total, FormatTime(time), sum))
        total = sum;
    else if (sums.unaddedTimes++ == 0)
        sums.firstUnaddedTime = time;
}

// The sum of a total time without zero hundredths, also beyond 99 hours.
QString TotalTimeText(const QString &total)
{
    // Both day and month captions compare against "0:00" to tell an empty total, so this
    // replacement is what lets them spot one.
    QString text = ShortTotalTimeText(total);
    // No time at all reads "0:00", not the bare ":00" of the stripped zero.
    if (text == QLatin1String(":00"))
        text = QStringLiteral("0:00");
    return text;
}

// The word is looked up with the amount it is shown beside, then lower-cased for the caption.
QString UnitWord(int scaleId, double amount) { return GetDistanceValue(scaleId, amount).toLower(); }

// Indexed by grid column, Sunday at 0, matching the Sunday-first order of BuildCalendarMonth.
const char *const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Seven names counting from "from" by "step". ("qrTopDay", 1, 1) gives qrTopDay1 to qrTopDay7, and
// ("QRLabel", 7, -1) gives QRLabel7 down to QRLabel1.
QStringList NumberedNames(const QString &prefix, int from, int step)
{
    QStringList names;
    for (int i = 0; i < 7; ++i)
        names << prefix + QString::number(from + i * step);
    return names;
}
} // namespace

// Sums one day's events: each distance is converted to the chosen system, each end time is added
// with AddTime, and each class letter is appended. A single event gets its own caption. Several
// events get their rounded total distance, plus the total time unless it is zero. No events leave
// the summary empty.
TDayActivity GetUserActivity(TdbModule &db, int userId, const QDate &date, int classFilter, int distanceScaleId)
{
    TDayActivity day;
    // The sums are in the unit that their unit word names.
    const int kilometres = GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_KM"));
    // Any scale id other than kilometres, including -1, sums in imperial.
    const int measurementSystem = distanceScaleId == kilometres ? MEASURE_METRIC : MEASURE_IMPERIAL;
    const std::vector<TEventInfoStructure> events = db.GetUserActivity(userId, classFilter, date);
    for (const auto &e : events) {
        day.distance += GetEventDistance(e.evt_distance, e.evt_scale_id, measurementSystem);
        AddTime(day.time, e.evt_end_time, day);
        day.letters += ClassLetter(e);
    }
    day.events = int(events.size());
    if (events.size() == 1) {
        const TEventInfoStructure &e = events.front();
        // The unit word agrees with the number shown beside it.
        double shown = 0;
        // The number is parsed from the text that is displayed, not from the converted sum, so the
        // unit word fits the figure beside it.
        TryParseNumber(e.evt_distance, shown);
        QStringList parts{e.evt_distance, UnitWord(e.evt_scale_id, shown)};
        if (e.evt_type != EVENT_PLANNED)
            parts << StripTimeFromMask(FormatTime(e.evt_end_time));
        parts << GetCourseNameValue(e.evt_crs_id) << GetEventTypeNameValue(e.evt_et_id);
        // Parts that came back empty, such as a missing course or event type, are dropped so the
        // join leaves no double spaces.
        parts.removeAll(QString());
        day.summary = parts.join(QLatin1Char(' '));
    } else if (events.size() > 1) {
        // Only the text is rounded to two places. day.distance keeps its full value for the
        // month's sum.
        const QString distance = FloatToStr(RoundTiesEven(day.distance, 2)) + QLatin1Char(' ')
            + UnitWord(distanceScaleId, day.distance);
        const QString time = TotalTimeText(day.time);
        day.summary = time == QLatin1String("0:00") ? distance : distance + QLatin1Char(' ') + time;
    }
    return day;
}

// Fills a 6-by-7 Sunday-first grid that starts on or before the 1st. Only cells inside the month
// query the database. The month sums their distances, times and unadded-time counts. rows is the
// number of weeks the month uses, and trailing is the number of empty cells after its last day in
// the last used row.
TCalendarMonth BuildCalendarMonth(TdbModule &db, int userId, const QDate &date, int classFilter, int distanceScaleId)
{
    TCalendarMonth month;
    month.first = QDate(date.year(), date.month(), 1);
    const int days = month.first.daysInMonth();
    // Qt numbers Monday 1 to Sunday 7, and % 7 turns Sunday into 0. A month that starts on a
    // Wednesday (3) therefore has 3 leading cells.
    month.leading = month.first.dayOfWeek() % 7;   // Sunday first: Sunday 0 ... Saturday 6
    const QDate gridStart = month.first.addDays(-month.leading);
    // 42 cells are enough for any month: at most 6 leading cells plus 31 days is 37.
    for (int n = 0; n < 42; ++n) {
        TCalendarCell &cell = month.cells[size_t(n)];
        cell.date = gridStart.addDays(n);
        cell.outside = cell.date.month() != month.first.month();
        if (cell.outside)
            continue;
        cell.activity = GetUserActivity(db, userId, cell.date, classFilter, distanceScaleId);
        month.distance += cell.activity.distance;
        // The day's first unadded time is taken only while the month has none, so the month keeps
        // its earliest failure. The count is then added whatever happens.
        if (cell.activity.unaddedTimes > 0 && month.unaddedTimes == 0)
            month.firstUnaddedTime = cell.activity.firstUnaddedTime;
        month.unaddedTimes += cell.activity.unaddedTimes;
        // Adding a day's total to the month can itself fail, and AddTime then counts that failure
        // on the month.
        AddTime(month.time, cell.activity.time, month);
    }
    // For example, leading 3 and 31 days give used 34, rows (34 + 6) / 7 = 5, and trailing 35 - 34
    // = 1.
    const int used = month.leading + days;
    month.rows = (used + 6) / 7;
    month.trailing = month.rows * 7 - used;
    month.distanceText = FloatToStr(RoundTiesEven(month.distance, 2)) + QLatin1Char(' ')
        + UnitWord(distanceScaleId, month.distance);
    month.timeText = TotalTimeText(month.time);
    return month;
}

// ---------------------------------------------------------------- layouts

TCalendarReport::TCalendarReport(QPageLayout::Orientation pageOrientation, const QString &dateSpan,
                                 const TGridGeometry &geometry)
    : m_geometry(geometry)
{
    orientation = pageOrientation;
    unitsPerInch = 96;   // the layout's values are screen pixels
    title = QStringLiteral("Halvora Activity: ") + dateSpan;
    // The title band is as long as the page, and every element of the grids is placed on it.
    titleBand = TReportBand(QStringLiteral("TitleBand1"), PageLength());
    const double width = PageWidth();
    titleBand.label(QStringLiteral("qrlTitle"), QRectF(0, 22, width, 30), QStringLiteral("Halvora Activity"), 16,
                    true, Qt::AlignCenter);
    titleBand.label(QStringLiteral("qrTitleDateSpan"), QRectF(0, 52, width, 24), dateSpan, 11, false,
                    Qt::AlignCenter);
}

// Builds one month grid on the title band. It adds a heading, seven day names, and 42 cells, each
// with an outline shape, a day-number label, a letters label and a summary memo. It also adds two
// hidden spacers and the four totals labels, parked at the origin. Names join the prefix and a
// 1-based cell number, and SetupCalendar finds them by those names. Each call appends its
// totalsSuffix, so SetupCalendar's grid number is the order of these calls.
void TCalendarReport::AddGridLayout(const TGridGeometry &g, const QString &prefix, const QString &monthLabelName,
                                    const QStringList &dayLabelNames, const QString &spacerPrefix,
                                    const QString &totalsSuffix)
{
    m_totalsSuffixes << totalsSuffix;
    TReportBand &band = titleBand;
    // Six pitches reach the left edge of the seventh column, and one cell width closes it.
    const double gridWidth = 6 * g.columnPitch + g.cellWidth;
    band.label(monthLabelName, QRectF(g.left, g.headingTop, gridWidth, g.top - g.headingTop - 22), QString(),
               g.dayFont + 4, true, Qt::AlignCenter);
    for (int c = 0; c < 7; ++c)
        band.label(dayLabelNames[c], QRectF(g.left + c * g.columnPitch, g.top - 20, g.cellWidth, 18),
                   QLatin1String(kDayNames[c]), g.lettersFont + 0.5, true, Qt::AlignCenter);

    for (int n = 0; n < 42; ++n) {
        const double x = g.left + (n % 7) * g.columnPitch;
        const double y = g.top + (n / 7) * g.rowPitch;
        const QString number = QString::number(n + 1);
        TReportElement cell;
        cell.name = QStringLiteral("qr%1Cell%2").arg(prefix, number);
        cell.kind = TReportElement::Shape;
        cell.rect = QRectF(x, y, g.cellWidth, g.cellHeight);
        band.add(cell);
        // The day number takes the left 30% of the cell's top strip and the letters the right 70%.
        // z 1 draws both above the outline.
        band.label(QStringLiteral("qr%1Cal%2").arg(prefix, number),
                   QRectF(x + 3, y + 1, g.cellWidth * 0.3, g.dayFont * 1.9), QString(), g.dayFont, true)
            .z = 1;
        band.label(QStringLiteral("qr%1Activity%2").arg(prefix, number),
                   QRectF(x + g.cellWidth * 0.3, y + 1, g.cellWidth * 0.7 - 4, g.dayFont * 1.9), QString(),
                   g.lettersFont, true, Qt::AlignRight | Qt::AlignVCenter)
            .z = 1;
        TReportElement summary;
        summary.name = QStringLiteral("qr%1Act%2").arg(prefix, number);
        summary.kind = TReportElement::Memo;
        summary.rect = QRectF(x + 3, y + g.dayFont * 1.9 + 2, g.cellWidth - 6, g.cellHeight - g.dayFont * 1.9 - 4);
        summary.pointSize = g.summaryFont;
        summary.alignment = Qt::AlignLeft | Qt::AlignTop;
        summary.z = 1;
        band.add(summary);
    }

    // Both spacers start zero wide and hidden. SetupSpacer sizes and shows them, and z -1 keeps
    // them under the in-month cells.
    for (const char *end : {"Begin", "End"}) {
        TReportElement spacer;
        spacer.name = spacerPrefix + QLatin1String(end);
        spacer.kind = TReportElement::Shape;
        spacer.rect = QRectF(g.left, g.top, 0, g.cellHeight);
        spacer.brush = QColor(0xF2, 0xF2, 0xF2);
        spacer.z = -1;
        spacer.visible = false;
        band.add(spacer);
    }

    // These sizes must match the ones SetupCalendar uses when it moves the labels. The caption is
    // at least 64 pixels wide.
    const double captionWidth = std::max(g.cellWidth * 0.45, 64.0);
    const double lineHeight = g.lettersFont * 2.4;
    const double size = g.lettersFont + 0.5;
    band.label(QStringLiteral("qrlblDistance") + totalsSuffix, QRectF(0, 0, captionWidth, lineHeight),
               QStringLiteral("Distance:"), size, true).z = 2;
    band.label(QStringLiteral("qrDistance") + totalsSuffix, QRectF(0, 0, 2 * g.cellWidth, lineHeight), QString(),
               size, false).z = 2;
    band.label(QStringLiteral("qrlblTime") + totalsSuffix, QRectF(0, 0, captionWidth, lineHeight),
               QStringLiteral("Time:"), size, true).z = 2;
    band.label(QStringLiteral("qrTime") + totalsSuffix, QRectF(0, 0, 2 * g.cellWidth, lineHeight), QString(), size,
               false).z = 2;
}

void TCalendarReport::SetupCalendar(const TCalendarMonth &month, const QString &dayPrefix, const QString &cellPrefix,
                                    const QString &lettersPrefix, const QString &summaryPrefix,
                                    const QString &spacerPrefix, double spacerTop, int grid)
{
    for (int n = 1; n <= 42; ++n) {
        const TCalendarCell &cell = month.cells[size_t(n - 1)];
        const QString number = QString::number(n);
        AddActivity(n, cell.outside, summaryPrefix, cell.activity.summary);
        ChangeLabelCap(lettersPrefix + number, cell.activity.letters, cell.outside);
        ChangeLabelCap(dayPrefix + number, QString::number(cell.date.day()), cell.outside);
        ShadeCell(cellPrefix + number, cell.outside);
    }
    // The last day's cell number is leading plus days, for example 3 + 31 = 34, which is in row 5.
    // The result is -1 when no such shape exists.
    const double lastRowTop = GetLastCellTop(cellPrefix + QString::number(month.leading + month.first.daysInMonth()));
    SetupSpacer(spacerPrefix + QStringLiteral("Begin"), month.leading, false, spacerTop);
    SetupSpacer(spacerPrefix + QStringLiteral("End"), month.trailing, true, lastRowTop);

    // Totals: inside the end spacer when it is two cells wide or more, else in
    // the empty row below the month.
    const TGridGeometry &g = m_geometry;
    double x = g.left + 8;
    double y = lastRowTop + g.rowPitch + 8;
    // An end gap of two cells or more holds the totals. For example, with trailing 3 they start 4
    // pitches plus 8 pixels from the left, in the last row. One cell or none sends them below the
    // last row.
    if (month.trailing >= 2) {
        x = g.left + (7 - month.trailing) * g.columnPitch + 8;
        y = lastRowTop + 8;
    }
    // grid is 1-based into the suffixes AddGridLayout recorded. Out of range, it uses the empty
    // suffix, which is also the monthly layout's suffix.
    const QString suffix = grid >= 1 && grid <= m_totalsSuffixes.size() ? m_totalsSuffixes[grid - 1] : QString();
    // Labels that are not found are skipped, so no name mismatch can crash the layout.
    auto place = [this](const QString &name, double left, double top) {
        if (TReportElement *e = titleBand.find(name, TReportElement::Label))
            e->rect.moveTo(left, top);
    };
    const double captionWidth = std::max(g.cellWidth * 0.45, 64.0);
    const double lineHeight = g.lettersFont * 2.4;
    place(QStringLiteral("qrlblDistance") + suffix, x, y);
    place(QStringLiteral("qrDistance") + suffix, x + captionWidth, y);
    place(QStringLiteral("qrlblTime") + suffix, x, y + lineHeight);
    place(QStringLiteral("qrTime") + suffix, x + captionWidth, y + lineHeight);
    ChangeLabelCap(QStringLiteral("qrDistance") + suffix, month.distanceText, false);
    ChangeLabelCap(QStringLiteral("qrTime") + suffix, month.timeText, false);
}

void TCalendarReport::AddActivity(int cell, bool outside, const QString &summaryPrefix, const QString &text)
{
    // Cells outside the month get empty text, so the neighbouring months' days show nothing.
    if (TReportElement *summary = titleBand.find(summaryPrefix + QString::number(cell), TReportElement::Memo))
        summary->text = outside ? QString() : text;
}

void TCalendarReport::ChangeLabelCap(const QString &labelName, const QString &caption, bool outside)
{
    if (TReportElement *label = titleBand.find(labelName, TReportElement::Label))
        label->text = outside ? QString() : caption;
}

double TCalendarReport::GetLastCellTop(const QString &cellName)
{
    const TReportElement *cell = titleBand.find(cellName, TReportElement::Shape);
    // The -1 for a missing cell makes SetupSpacer park the spacer at -500.
    return cell ? cell->rect.top() : -1;
}

void TCalendarReport::SetupSpacer(const QString &spacerName, int cellCount, bool end, double top)
{
    TReportElement *spacer = titleBand.find(spacerName, TReportElement::Shape);
    if (!spacer)
        return;
    const TGridGeometry &g = m_geometry;
    // With 0 or 7 cells the spacer stays hidden: there is no gap, or a whole row.
    const bool spans = cellCount > 0 && cellCount < 7;
    // One pixel over the pitch, so the spacer closes on the next cell's outline.
    const double width = spans ? cellCount * g.columnPitch + 1 : 0;
    // The begin spacer covers the cells before the 1st from the left edge, and the end spacer
    // covers the cells after the last day up to the right edge. For example, trailing 2 starts 5
    // pitches in, 2 × pitch + 1 wide.
    const double left = spans && end ? g.left + (7 - cellCount) * g.columnPitch : g.left;
    spacer->rect = QRectF(left, top < 0 ? -500 : top, width, spacer->rect.height());
    spacer->visible = spans;
}

void TCalendarReport::ShadeCell(const QString &cellName, bool outside)
{
    TReportElement *cell = titleBand.find(cellName, TReportElement::Shape);
    if (!cell)
        return;
    // Outside cells lose their outline and fill and sit at z -2, under the grey spacers at z -1.
    cell->penWidth = outside ? 0 : 1;
    cell->brush = outside ? QColor(Qt::transparent) : QColor(Qt::white);
    cell->z = outside ? -2 : 0;
}

namespace {
// The two bi-monthly geometries differ only in their second and last values.
constexpr TCalendarReport::TGridGeometry kMonthly{51, 158, 137, 90, 136, 90, 10, 8, 7, 108};
constexpr TCalendarReport::TGridGeometry kBiMonthlyTop{72, 135, 97, 64, 96, 64, 7.5, 6.5, 5.5, 88};
constexpr TCalendarReport::TGridGeometry kBiMonthlyLow{72, 587, 97, 64, 96, 64, 7.5, 6.5, 5.5, 540};

// The C locale gives the same month names whatever the system language is.
QString MonthName(const TCalendarMonth &month) { return QLocale::c().monthName(month.first.month()); }
QString YearText(const TCalendarMonth &month) { return QString::number(month.first.year()); }

// The two months' headings: their names, with their years when the months
// fall in two years.
QString BiMonthlyHeading(const TCalendarMonth &month, const TCalendarMonth &first, const TCalendarMonth &second)
{
    // Years appear only when the two months fall in different years, as with December and the
    // following January.
    return first.first.year() == second.first.year() ? MonthName(month)
                                                     : MonthName(month) + QLatin1Char(' ') + YearText(month);
}

// In the same year the span reads "March - April" followed by that one year. Otherwise each side
// carries its own year.
QString BiMonthlyDateSpan(const TCalendarMonth &first, const TCalendarMonth &second)
{
    if (first.first.year() == second.first.year())
        return MonthName(first) + QStringLiteral(" - ") + MonthName(second) + QLatin1Char(' ') + YearText(first);
    return BiMonthlyHeading(first, first, second) + QStringLiteral(" - ") + BiMonthlyHeading(second, first, second);
}
} // namespace

TfrmMonthly::TfrmMonthly(const TCalendarMonth &month)
    : TCalendarReport(QPageLayout::Landscape, MonthName(month) + QLatin1Char(' ') + YearText(month), kMonthly)
{
    AddGridLayout(kMonthly, QStringLiteral("Top"), QStringLiteral("qrTopMonth"),
                  NumberedNames(QStringLiteral("qrTopDay"), 1, 1), QStringLiteral("qrSpacer"), QString());
    ChangeLabelCap(QStringLiteral("qrTopMonth"), MonthName(month), false);
    SetupCalendar(month, QStringLiteral("qrTopCal"), QStringLiteral("qrTopCell"), QStringLiteral("qrTopActivity"),
                  QStringLiteral("qrTopAct"), QStringLiteral("qrSpacer"), kMonthly.top, 1);
}

TfrmBiMonthly::TfrmBiMonthly(const TCalendarMonth &first, const TCalendarMonth &second)
    : TCalendarReport(QPageLayout::Portrait, BiMonthlyDateSpan(first, second), kBiMonthlyTop)
{
    AddGridLayout(kBiMonthlyTop, QStringLiteral("Top"), QStringLiteral("qrTopMonth"),
                  NumberedNames(QStringLiteral("qrTopDay"), 1, 1), QStringLiteral("qrSpacerTop"),
                  QStringLiteral("Top"));
    // The lower grid's day names are QRLabel7 down to QRLabel1, so Sunday fills QRLabel7.
    AddGridLayout(kBiMonthlyLow, QStringLiteral("Low"), QStringLiteral("qrBottomMonth"),
                  NumberedNames(QStringLiteral("QRLabel"), 7, -1), QStringLiteral("qrSpacerLow"),
                  QStringLiteral("Low"));
    ChangeLabelCap(QStringLiteral("qrTopMonth"), BiMonthlyHeading(first, first, second), false);
    ChangeLabelCap(QStringLiteral("qrBottomMonth"), BiMonthlyHeading(second, first, second), false);
    SetupCalendar(first, QStringLiteral("qrTopCal"), QStringLiteral("qrTopCell"), QStringLiteral("qrTopActivity"),
                  QStringLiteral("qrTopAct"), QStringLiteral("qrSpacerTop"), kBiMonthlyTop.top, 1);
    // grid 2 picks the "Low" totals suffix, which the second AddGridLayout call recorded.
    SetupCalendar(second, QStringLiteral("qrLowCal"), QStringLiteral("qrLowCell"), QStringLiteral("qrLowActivity"),
                  QStringLiteral("qrLowAct"), QStringLiteral("qrSpacerLow"), kBiMonthlyLow.top, 2);
}
