// Activity calendars: the month model and the two layouts.

#include "ActivityCalendar.h"

#include "Conversions.h"
#include "EventTotals.h"
#include "EventText.h"
#include "Lookups.h"
#include "Numbers.h"

namespace {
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
    if (GetEventTime(total, FormatTime(time), sum))
        total = sum;
    else if (sums.unaddedTimes++ == 0)
        sums.firstUnaddedTime = time;
}

// The sum of a total time without zero hundredths, also beyond 99 hours.
QString TotalTimeText(const QString &total)
{
    QString text = ShortTotalTimeText(total);
    // No time at all reads "0:00", not the bare ":00" of the stripped zero.
    if (text == QLatin1String(":00"))
        text = QStringLiteral("0:00");
    return text;
}

QString UnitWord(int scaleId, double amount) { return GetDistanceValue(scaleId, amount).toLower(); }

// ---- layout geometry (screen pixels, 96 to the inch)
struct TGridGeometry {
    double left, top, cellWidth, cellHeight, columnPitch, rowPitch;
    double dayFont, lettersFont, summaryFont, headingTop;
};
constexpr TGridGeometry kMonthly{51, 158, 137, 90, 136, 90, 10, 8, 7, 108};
constexpr TGridGeometry kBiMonthlyTop{72, 135, 97, 64, 96, 64, 7.5, 6.5, 5.5, 88};
constexpr TGridGeometry kBiMonthlyLow{72, 587, 97, 64, 96, 64, 7.5, 6.5, 5.5, 540};

const char *const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Fills one grid: the month heading, the day headings, 42 cells, the two
// spacers and the totals. prefix: "Top" or "Low" (the element names' part).
void AddGrid(TReportBand &band, const TCalendarMonth &month, const TGridGeometry &g, const QString &prefix,
             const QString &monthHeading, const QString &monthLabelName, const QStringList &dayLabelNames,
             const QString &spacerPrefix, const QString &totalsSuffix)
{
    const double gridWidth = 6 * g.columnPitch + g.cellWidth;
    band.label(monthLabelName, QRectF(g.left, g.headingTop, gridWidth, g.top - g.headingTop - 22), monthHeading,
               g.dayFont + 4, true, Qt::AlignCenter);
    for (int c = 0; c < 7; ++c)
        band.label(dayLabelNames[c], QRectF(g.left + c * g.columnPitch, g.top - 20, g.cellWidth, 18),
                   QLatin1String(kDayNames[c]), g.lettersFont + 0.5, true, Qt::AlignCenter);

    for (int n = 0; n < 42; ++n) {
        const TCalendarCell &cell = month.cells[size_t(n)];
        const double x = g.left + (n % 7) * g.columnPitch;
        const double y = g.top + (n / 7) * g.rowPitch;
        const QString number = QString::number(n + 1);
        TReportElement shape;
        shape.name = QStringLiteral("qr%1Cell%2").arg(prefix, number);
        shape.kind = TReportElement::Shape;
        shape.rect = QRectF(x, y, g.cellWidth, g.cellHeight);
        // Outside cells lose their outline and go behind; month cells are
        // white, outlined and in front.
        shape.penWidth = cell.outside ? 0 : 1;
        shape.brush = cell.outside ? QColor(Qt::transparent) : QColor(Qt::white);
        shape.z = cell.outside ? -2 : 0;
        band.add(shape);
        if (cell.outside)
            continue;
        TReportElement &day = band.label(QStringLiteral("qr%1Cal%2").arg(prefix, number),
                                         QRectF(x + 3, y + 1, g.cellWidth * 0.3, g.dayFont * 1.9),
                                         QString::number(cell.date.day()), g.dayFont, true);
        day.z = 1;
        TReportElement &letters = band.label(
            QStringLiteral("qr%1Activity%2").arg(prefix, number),
            QRectF(x + g.cellWidth * 0.3, y + 1, g.cellWidth * 0.7 - 4, g.dayFont * 1.9), cell.activity.letters,
            g.lettersFont, true, Qt::AlignRight | Qt::AlignVCenter);
        letters.z = 1;
        TReportElement summary;
        summary.name = QStringLiteral("qr%1Act%2").arg(prefix, number);
        summary.kind = TReportElement::Memo;
        summary.rect = QRectF(x + 3, y + g.dayFont * 1.9 + 2, g.cellWidth - 6, g.cellHeight - g.dayFont * 1.9 - 4);
        summary.text = cell.activity.summary;
        summary.pointSize = g.summaryFont;
        summary.alignment = Qt::AlignLeft | Qt::AlignTop;
        summary.z = 1;
        band.add(summary);
    }

    // Spacers: one rectangle over the empty cells of the first and the last row.
    auto spacer = [&](const QString &name, int count, double x, double y) {
        TReportElement s;
        s.name = name;
        s.kind = TReportElement::Shape;
        s.rect = QRectF(x, y, count > 0 && count < 7 ? count * g.columnPitch + 1 : 0, g.cellHeight);
        s.penWidth = 1;
        s.brush = QColor(0xF2, 0xF2, 0xF2);
        s.z = -1;
        s.visible = count > 0 && count < 7;
        band.add(s);
    };
    spacer(spacerPrefix + QStringLiteral("Begin"), month.leading, g.left, g.top);
    const double lastRowTop = g.top + (month.rows - 1) * g.rowPitch;
    spacer(spacerPrefix + QStringLiteral("End"), month.trailing, g.left + (7 - month.trailing) * g.columnPitch,
           lastRowTop);

    // Totals: inside the end spacer when it is two cells wide or more, else in
    // the empty row below the month.
    double tx = g.left + 8;
    double ty = lastRowTop + g.rowPitch + 8;
    if (month.trailing >= 2) {
        tx = g.left + (7 - month.trailing) * g.columnPitch + 8;
        ty = lastRowTop + 8;
    }
    const double captionWidth = std::max(g.cellWidth * 0.45, 64.0);
    const double lineHeight = g.lettersFont * 2.4;
    band.label(QStringLiteral("qrlblDistance") + totalsSuffix, QRectF(tx, ty, captionWidth, lineHeight),
               QStringLiteral("Distance:"), g.lettersFont + 0.5, true).z = 2;
    band.label(QStringLiteral("qrDistance") + totalsSuffix, QRectF(tx + captionWidth, ty, 2 * g.cellWidth, lineHeight),
               month.distanceText, g.lettersFont + 0.5, false).z = 2;
    band.label(QStringLiteral("qrlblTime") + totalsSuffix, QRectF(tx, ty + lineHeight, captionWidth, lineHeight),
               QStringLiteral("Time:"), g.lettersFont + 0.5, true).z = 2;
    band.label(QStringLiteral("qrTime") + totalsSuffix, QRectF(tx + captionWidth, ty + lineHeight, 2 * g.cellWidth, lineHeight),
               month.timeText, g.lettersFont + 0.5, false).z = 2;
}

std::unique_ptr<TBandReport> NewCalendarReport(QPageLayout::Orientation orientation, const QString &dateSpan)
{
    auto report = std::make_unique<TBandReport>();
    report->orientation = orientation;
    report->unitsPerInch = 96;
    report->title = QStringLiteral("Halvora Activity: ") + dateSpan;
    TReportBand &band = report->titleBand;
    band = TReportBand(QStringLiteral("TitleBand1"), report->PageLength());
    const double width = report->PageWidth();
    band.label(QStringLiteral("qrlTitle"), QRectF(0, 22, width, 30), QStringLiteral("Halvora Activity"), 16, true,
               Qt::AlignCenter);
    band.label(QStringLiteral("qrTitleDateSpan"), QRectF(0, 52, width, 24), dateSpan, 11, false, Qt::AlignCenter);
    return report;
}

QStringList NumberedNames(const QString &prefix, int from, int step)
{
    QStringList names;
    for (int i = 0; i < 7; ++i)
        names << prefix + QString::number(from + i * step);
    return names;
}
} // namespace

TDayActivity GetUserActivity(TdbModule &db, int userId, const QDate &date, int classFilter, int distanceScaleId)
{
    TDayActivity day;
    // The sums are in the unit that their unit word names.
    const int kilometres = GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_KM"));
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
        TryParseNumber(e.evt_distance, shown);
        QStringList parts{e.evt_distance, UnitWord(e.evt_scale_id, shown)};
        if (e.evt_type != EVENT_PLANNED)
            parts << StripTimeFromMask(FormatTime(e.evt_end_time));
        parts << GetCourseNameValue(e.evt_crs_id) << GetEventTypeNameValue(e.evt_et_id);
        parts.removeAll(QString());
        day.summary = parts.join(QLatin1Char(' '));
    } else if (events.size() > 1) {
        const QString distance = FloatToStr(RoundTiesEven(day.distance, 2)) + QLatin1Char(' ')
            + UnitWord(distanceScaleId, day.distance);
        const QString time = TotalTimeText(day.time);
        day.summary = time == QLatin1String("0:00") ? distance : distance + QLatin1Char(' ') + time;
    }
    return day;
}

TCalendarMonth BuildCalendarMonth(TdbModule &db, int userId, const QDate &date, int classFilter, int distanceScaleId)
{
    TCalendarMonth month;
    month.first = QDate(date.year(), date.month(), 1);
    const int days = month.first.daysInMonth();
    month.leading = month.first.dayOfWeek() % 7;   // Sunday first: Sunday 0 ... Saturday 6
    const QDate gridStart = month.first.addDays(-month.leading);
    for (int n = 0; n < 42; ++n) {
        TCalendarCell &cell = month.cells[size_t(n)];
        cell.date = gridStart.addDays(n);
        cell.outside = cell.date.month() != month.first.month();
        if (cell.outside)
            continue;
        cell.activity = GetUserActivity(db, userId, cell.date, classFilter, distanceScaleId);
        month.distance += cell.activity.distance;
        if (cell.activity.unaddedTimes > 0 && month.unaddedTimes == 0)
            month.firstUnaddedTime = cell.activity.firstUnaddedTime;
        month.unaddedTimes += cell.activity.unaddedTimes;
        AddTime(month.time, cell.activity.time, month);
    }
    const int used = month.leading + days;
    month.rows = (used + 6) / 7;
    month.trailing = month.rows * 7 - used;
    month.distanceText = FloatToStr(RoundTiesEven(month.distance, 2)) + QLatin1Char(' ')
        + UnitWord(distanceScaleId, month.distance);
    month.timeText = TotalTimeText(month.time);
    return month;
}

std::unique_ptr<TBandReport> CreateMonthlyCalendar(const TCalendarMonth &month)
{
    const QString name = QLocale::c().monthName(month.first.month());
    auto report = NewCalendarReport(QPageLayout::Landscape, name + QLatin1Char(' ') + QString::number(month.first.year()));
    AddGrid(report->titleBand, month, kMonthly, QStringLiteral("Top"), name, QStringLiteral("qrTopMonth"),
            NumberedNames(QStringLiteral("qrTopDay"), 1, 1), QStringLiteral("qrSpacer"), QString());
    return report;
}

std::unique_ptr<TBandReport> CreateBiMonthlyCalendar(const TCalendarMonth &first, const TCalendarMonth &second)
{
    const QString firstName = QLocale::c().monthName(first.first.month());
    const QString secondName = QLocale::c().monthName(second.first.month());
    QString firstHeading = firstName, secondHeading = secondName, span;
    if (first.first.year() == second.first.year()) {
        span = firstName + QStringLiteral(" - ") + secondName + QLatin1Char(' ') + QString::number(first.first.year());
    } else {
        firstHeading += QLatin1Char(' ') + QString::number(first.first.year());
        secondHeading += QLatin1Char(' ') + QString::number(second.first.year());
        span = firstHeading + QStringLiteral(" - ") + secondHeading;
    }
    auto report = NewCalendarReport(QPageLayout::Portrait, span);
    AddGrid(report->titleBand, first, kBiMonthlyTop, QStringLiteral("Top"), firstHeading, QStringLiteral("qrTopMonth"),
            NumberedNames(QStringLiteral("qrTopDay"), 1, 1), QStringLiteral("qrSpacerTop"), QStringLiteral("Top"));
    AddGrid(report->titleBand, second, kBiMonthlyLow, QStringLiteral("Low"), secondHeading,
            QStringLiteral("qrBottomMonth"), NumberedNames(QStringLiteral("QRLabel"), 7, -1),
            QStringLiteral("qrSpacerLow"), QStringLiteral("Low"));
    return report;
}
