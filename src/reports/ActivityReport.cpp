// The activity report's layout, row supply and construction.

#include "ActivityReport.h"

#include "EventListing.h"

#include "Conversions.h"
#include "EventEditor.h"
#include "Lookups.h"
#include "Numbers.h"

#include <QLocale>

namespace {
// Column positions of the header and detail bands (tenths of a millimetre
// from the left margin); the page is landscape Letter with half-inch margins.
constexpr double kContentWidth = 2794 - 2 * 127;
// A column's left edge and width, both in the same tenths of a millimetre as the content width:
// with 254 units per inch, landscape Letter minus two half-inch margins gives 2794 - 254 = 2540.
struct TColumn {
    double left, width;
};
// Each column starts 10 units after the previous one ends: 0+250+10 = 260, 260+1010+10 = 1280,
// 1280+300+10 = 1590, 1590+290+10 = 1890, 1890+380+10 = 2280. Calories takes what is left, 2540 -
// 2280 = 260, so it ends at the right margin. Moving or widening one column means shifting all
// those after it.
constexpr TColumn kDate{0, 250};
constexpr TColumn kTitle{260, 1010};
constexpr TColumn kDistance{1280, 300};
constexpr TColumn kDuration{1590, 290};
constexpr TColumn kSpeed{1890, 380};
constexpr TColumn kCalories{2280, kContentWidth - 2280};
// Tops of the detail band's two text lines, each kLineHeight tall: 8 + 44 = 52, so the second line
// starts where the first ends, and 52 + 44 = 96 fits inside the 105-high detail band.
constexpr double kLine1 = 8, kLine2 = 52, kLineHeight = 44;

// Written into every figure field when a row is reset, and kept wherever the event gives no value.
const QString kNone = QStringLiteral("--");
const QString kNoNotes = QStringLiteral("No notes added.");
const QString kNoHrNotes = QStringLiteral("No HR notes added.");

// A horizontal rule: a zero-height rectangle at the band's left edge, at the given top, drawn with
// the given pen width.
TReportElement &AddLine(TReportBand &band, const QString &name, double top, double width, double pen)
{
    TReportElement e;
    e.name = name;
    e.kind = TReportElement::Line;
    e.rect = QRectF(0, top, width, 0);
    e.penWidth = pen;
    return band.add(std::move(e));
}

// A bold 8-point frame with a caption. It gets no name, so Caption and setText cannot reach it by
// name.
TReportElement &AddFrame(TReportBand &band, const QString &caption, const QRectF &rect)
{
    TReportElement e;
    e.kind = TReportElement::Frame;
    e.rect = rect;
    e.text = caption;
    e.pointSize = 8;
    e.bold = true;
    e.penWidth = 2;
    return band.add(std::move(e));
}

// A named block of text, left and top aligned and marked to stretch; it starts empty and is filled
// row by row through setText.
TReportElement &AddMemo(TReportBand &band, const QString &name, const QRectF &rect)
{
    TReportElement e;
    e.name = name;
    e.kind = TReportElement::Memo;
    e.rect = rect;
    e.pointSize = 8;
    e.stretch = true;
    e.alignment = Qt::AlignLeft | Qt::AlignTop;
    return band.add(std::move(e));
}

// A caption and its value label side by side.
void AddPair(TReportBand &band, const QString &caption, const QString &name, double left, double top,
             double captionWidth, double valueWidth)
{
    // The caption is unnamed and right-aligned so it ends next to its value. The value label is
    // named, bold and empty, placed 12 units right of the caption and 38 high.
    band.label(QString(), QRectF(left, top, captionWidth, 38), caption, 8, false, Qt::AlignRight | Qt::AlignVCenter);
    band.label(name, QRectF(left + captionWidth + 12, top, valueWidth, 38), QString(), 8, true);
}

// True unless the trimmed text is empty or exactly "-1": " -1 " and "" give false, "72.5" gives
// true.
bool NumberTextGiven(const QString &text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && t != QLatin1String("-1");
}
} // namespace

// The layout is built before the callbacks are hooked. Both callbacks capture this, so they call
// into this report object.
TrptDetails::TrptDetails(const QString &startDate, const QString &endDate, const QString &eventClass,
                         const QString &title, bool detailed)
    : StartDate(startDate), EndDate(endDate), EventClass(eventClass), Title(title), Detailed(detailed)
{
    BuildLayout();
    beforePrint = [this] { rptDetailsBeforePrint(); };
    needData = [this] { return rptDetailsNeedData(); };
}

// Sets a landscape page measured in tenths of a millimetre, then builds each band from empty. The
// element names given here are the keys that rptDetailsNeedData, Caption and CreateActivityReport
// use to find fields.
void TrptDetails::BuildLayout()
{
    orientation = QPageLayout::Landscape;
    unitsPerInch = 254;
    // 127 units is half an inch at 254 per inch; the top and bottom margins are 110.
    leftMargin = rightMargin = 127;
    topMargin = bottomMargin = 110;

    titleBand = TReportBand(QStringLiteral("bndTitle"), 330);
    titleBand.label(QStringLiteral("lblTitle"), QRectF(0, 0, kContentWidth, 95), QStringLiteral("Halvora Activity"), 18,
                    true, Qt::AlignCenter);
    titleBand.label(QStringLiteral("lblTitleDate"), QRectF(0, 95, kContentWidth, 60), QString(), 12, false,
                    Qt::AlignCenter);
    AddLine(titleBand, QStringLiteral("shpHeaderLine"), 175, kContentWidth, 5);
    const QStringList captions{QStringLiteral("Total Events"),  QStringLiteral("Total Distance"),
                               QStringLiteral("Total Time"),    QStringLiteral("Average Speed"),
                               QStringLiteral("Average Pace"),  QStringLiteral("Calories Burned")};
    // Same order as the captions, one value per caption. CreateActivityReport fills these labels
    // by name.
    const QStringList values{QStringLiteral("lblTotalEventsValue"), QStringLiteral("qrlTotalDistance"),
                             QStringLiteral("qrlTotalTime"),        QStringLiteral("qrlTotalAvgSpeed"),
                             QStringLiteral("qrlTotalAvgPace"),     QStringLiteral("lblCalsBurnedValue")};
    // Six equal columns of 2540 / 6, about 423 units each, with each caption over its value.
    const double column = kContentWidth / 6;
    for (int i = 0; i < 6; ++i) {
        titleBand.label(QString(), QRectF(i * column, 195, column, 50), captions[i], 9, true, Qt::AlignCenter);
        titleBand.label(values[i], QRectF(i * column, 245, column, 55), QString(), 11, false, Qt::AlignCenter);
    }

    columnHeader = TReportBand(QStringLiteral("bndHeader"), 115);
    // A heading has one or two lines. The second line is added only when it is given, so Distance
    // gets a single line.
    auto head = [&](const TColumn &c, const QString &first, const QString &second, Qt::Alignment align) {
        columnHeader.label(QString(), QRectF(c.left, 5, c.width, kLineHeight), first, 9, true, align);
        if (!second.isEmpty())
            columnHeader.label(QString(), QRectF(c.left, 5 + kLineHeight, c.width, kLineHeight), second, 9, true,
                               align);
    };
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    head(kDate, QStringLiteral("Date /"), QStringLiteral("Start Time"), left);
    head(kTitle, QStringLiteral("Title / Course /"), QStringLiteral("Type"), left);
    head(kDistance, QStringLiteral("Distance"), QString(), centre);
    head(kDuration, QStringLiteral("Duration"), QStringLiteral("(hh:mm:ss)"), centre);
    head(kSpeed, QStringLiteral("Avg Speed /"), QStringLiteral("Avg Pace"), centre);
    head(kCalories, QStringLiteral("Calories"), QStringLiteral("Burned"), centre);
    // Two heading lines end at 5 + 44 + 44 = 93, so the rule at 106 sits below them, inside the
    // 115-high band.
    AddLine(columnHeader, QString(), 106, kContentWidth, 4);

    detail = TReportBand(QStringLiteral("bndDetails"), 105);
    // Every detail field is named and empty here; each row's values are set by rptDetailsNeedData.
    auto cell = [&](const QString &name, const TColumn &c, double top, Qt::Alignment align, bool bold = false) {
        detail.label(name, QRectF(c.left, top, c.width, kLineHeight), QString(), 9, bold, align);
    };
    cell(QStringLiteral("lblEventDate"), kDate, kLine1, left);
    cell(QStringLiteral("lblEventStartTime"), kDate, kLine2, left);
    cell(QStringLiteral("lblEventTitle"), kTitle, kLine1, left, true);
    cell(QStringLiteral("lblEventTypeCourse"), kTitle, kLine2, left);
    cell(QStringLiteral("lblEventDistance"), kDistance, kLine1, centre);
    cell(QStringLiteral("lblEventDuration"), kDuration, kLine1, centre);
    cell(QStringLiteral("lblEventAvgSpeed"), kSpeed, kLine1, centre);
    cell(QStringLiteral("lblEventAvgPace"), kSpeed, kLine2, centre);
    cell(QStringLiteral("lblEventCalories"), kCalories, kLine1, centre);

    // Cleared first so the sub-detail bands are built afresh. They are added in this order: vital
    // signs, weather/gear/notes, sub footer, summary footer.
    subDetails.clear();
    TReportBand vital(QStringLiteral("bndSubVitalInfo"), 180);
    AddFrame(vital, QStringLiteral(" Vital Signs "), QRectF(40, 25, kContentWidth - 40, 145));
    // Caption and value widths per column: times and zone names need room.
    struct TPair {
        const char *caption, *name;
        double captionWidth, valueWidth;
    };
    // Pairs are placed left to right with a 40-unit gap. x runs 60, 550, 1210, 1500, 1830, 2140,
    // so the last value ends at 2140 + 150 + 90 = 2380, inside the frame's right edge at 2540.
    const TPair row1[] = {{"Time in Zone:", "lblHRTimeInZone", 240, 210}, {"Target Zone:", "lblHRTargetZone", 220, 400},
                          {"HR Zone:", "lblHRZone", 160, 90},           {"Resting HR:", "lblHRRest", 200, 90},
                          {"HR Chron:", "lblHRChron", 180, 90},         {"HR Max:", "lblHRMax", 150, 90}};
    // The second row stops after three pairs at x = 60, 550, 960, leaving x = 1330 for the HR
    // notes memo.
    const TPair row2[] = {{"Weight:", "lblWeight", 240, 210}, {"Sleep (hrs):", "lblSleep", 220, 150},
                          {"% Body Fat:", "lblBodyFat", 200, 130}};
    double x = 60;
    for (const TPair &p : row1) {
        AddPair(vital, QLatin1String(p.caption), QLatin1String(p.name), x, 55, p.captionWidth, p.valueWidth);
        x += p.captionWidth + p.valueWidth + 40;
    }
    x = 60;
    for (const TPair &p : row2) {
        AddPair(vital, QLatin1String(p.caption), QLatin1String(p.name), x, 105, p.captionWidth, p.valueWidth);
        x += p.captionWidth + p.valueWidth + 40;
    }
    // Placed from x as the second row's loop leaves it: left 1330 + 40 = 1370, width 2540 - 1330 -
    // 100 = 1110, ending at 2480. Adding a pair to row2 moves the memo right and narrows it.
    AddMemo(vital, QStringLiteral("memHRNotes"), QRectF(x + 40, 108, kContentWidth - x - 100, 45));
    subDetails.push_back(std::move(vital));

    TReportBand gear(QStringLiteral("bndSubGearInfo"), 215);
    // Three frames side by side with 30-unit gaps: weather runs 40 to 860, gear 890 to 1590 and
    // notes 1620 to 2540.
    const double wxWidth = 820, gearWidth = 700;
    AddFrame(gear, QStringLiteral(" Weather Conditions "), QRectF(40, 25, wxWidth, 180));
    const QStringList wxCaptions{QStringLiteral("Conditions:"), QStringLiteral("Temperature:"),
                                 QStringLiteral("Humidity:"), QStringLiteral("Winds:")};
    const QStringList wxNames{QStringLiteral("lblWxConditions"), QStringLiteral("lblWxTemperature"),
                              QStringLiteral("lblWxHumidity"), QStringLiteral("lblWxWinds")};
    for (int i = 0; i < 4; ++i)
        AddPair(gear, wxCaptions[i], wxNames[i], 60, 50 + i * 38, 220, wxWidth - 270);
    const double gearLeft = 40 + wxWidth + 30;
    AddFrame(gear, QStringLiteral(" Gear Info "), QRectF(gearLeft, 25, gearWidth, 180));
    AddMemo(gear, QStringLiteral("memGearInfo"), QRectF(gearLeft + 25, 55, gearWidth - 50, 140));
    const double notesLeft = gearLeft + gearWidth + 30;
    AddFrame(gear, QStringLiteral(" Notes "), QRectF(notesLeft, 25, kContentWidth - notesLeft, 180));
    AddMemo(gear, QStringLiteral("memNotes"), QRectF(notesLeft + 25, 55, kContentWidth - notesLeft - 50, 140));
    subDetails.push_back(std::move(gear));

    // An empty 30-high band, used only as spacing under each detailed row.
    subDetails.emplace_back(QStringLiteral("bndSubFooter"), 30);
    // A thin rule under each row. It is enabled only in summary mode, where the sub-bands are off.
    TReportBand summaryFooter(QStringLiteral("bndSummaryFooter"), 26);
    AddLine(summaryFooter, QString(), 12, kContentWidth, 1.5);
    subDetails.push_back(std::move(summaryFooter));

    // Print date on the left (0 to 700), title centred over 700 to 1840 (width 2540 - 1400), page
    // number right-aligned over 1840 to 2540.
    pageFooter = TReportBand(QStringLiteral("bndFooter"), 70);
    AddLine(pageFooter, QString(), 5, kContentWidth, 2);
    TReportElement date;
    date.kind = TReportElement::PrintDate;
    date.name = QStringLiteral("qrsPrintDate");
    date.rect = QRectF(0, 18, 700, 45);
    date.pointSize = 8;
    pageFooter.add(date);
    pageFooter.label(QStringLiteral("lblFooterTitle"), QRectF(700, 18, kContentWidth - 1400, 45), QString(), 8,
                     false, Qt::AlignCenter);
    TReportElement page;
    page.kind = TReportElement::PageNumber;
    page.name = QStringLiteral("qrsPageNumber");
    page.rect = QRectF(kContentWidth - 700, 18, 700, 45);
    page.text = QStringLiteral("Page ");
    page.pointSize = 8;
    page.alignment = Qt::AlignRight | Qt::AlignVCenter;
    pageFooter.add(page);
}

// Searches the fixed bands in this order, then the sub-detail bands, and returns the first element
// with that name. An unknown name and an empty caption both give an empty string.
QString TrptDetails::Caption(const QString &name)
{
    for (TReportBand *b : {&titleBand, &columnHeader, &detail, &pageFooter})
        if (const TReportElement *e = b->find(name))
            return e->text;
    for (auto &b : subDetails)
        if (const TReportElement *e = b.find(name))
            return e->text;
    return QString();
}

// Reloads the rows from scratch and rewinds the cursor, so data is reread each time this is
// called. Each row's index is its position, 0 to n-1. The class filter travels as text and is
// turned back into a number with toInt here.
void TrptDetails::FormCreate(TdbModule &db, int userId)
{
    Rows.clear();
    RowIndex = 0;
    std::vector<TEventInfoStructure> events = db.GetReportInfo(userId, StartDate, EndDate, EventClass.toInt());
    LoadReportEventDetails(db, userId, StartDate, EndDate, events);
    Rows.reserve(events.size());
    for (auto &e : events)
        Rows.push_back(TEventDetails{int(Rows.size()), std::move(e)});
}

// Called once per detail row. It returns false once every row has been used, and otherwise fills
// the detail and sub-detail bands for the next row and returns true.
bool TrptDetails::rptDetailsNeedData()
{
    if (RowIndex >= int(Rows.size()))
        return false;
    // The row is read before the cursor moves on; the row stays in place because Rows is not
    // changed while printing.
    const TEventInfoStructure &e = Rows[size_t(RowIndex)].Event;
    ++RowIndex;

    TReportBand &vital = bndSubVitalInfo();
    TReportBand &extra = bndSubGearInfo();

    // Reset.
    for (const char *name : {"lblEventDate", "lblEventStartTime", "lblEventTitle", "lblEventTypeCourse"})
        detail.setText(QLatin1String(name), QString());
    for (const char *name : {"lblEventDistance", "lblEventDuration", "lblEventAvgSpeed", "lblEventAvgPace",
                             "lblEventCalories"})
        detail.setText(QLatin1String(name), kNone);
    for (const char *name : {"lblHRTimeInZone", "lblHRTargetZone", "lblHRZone", "lblHRRest", "lblHRChron", "lblHRMax",
                             "lblWeight", "lblSleep", "lblBodyFat"})
        vital.setText(QLatin1String(name), kNone);
    for (const char *name : {"lblWxConditions", "lblWxTemperature", "lblWxHumidity", "lblWxWinds"})
        extra.setText(QLatin1String(name), kNone);
    vital.setText(QStringLiteral("memHRNotes"), QString());
    extra.setText(QStringLiteral("memGearInfo"), QString());
    // Default texts, replaced only when the event has notes.
    QString notes = kNoNotes;
    QString hrNotes = kNoHrNotes;
    // These counts decide below whether each sub-band is printed at all.
    int vitalItems = 0;
    int extraItems = 0;

    detail.setText(QStringLiteral("lblEventDate"), e.evt_date.toString(QStringLiteral("MM/dd/yyyy")));
    // An invalid start time leaves the second date line blank.
    detail.setText(QStringLiteral("lblEventStartTime"),
                   e.evt_start_time.isValid() ? e.evt_start_time.toString(QStringLiteral("h:mm AP")) : QString());

    const QString course = GetCourseNameValue(e.evt_crs_id);
    const QString type = GetEventTypeNameValue(e.evt_et_id);
    // Course "Lakeside" with type "Tempo" gives "Lakeside - Tempo". With only one of the two, that
    // one is used; with neither, the text is empty.
    QString courseType = course;
    if (!course.isEmpty() && !type.isEmpty())
        courseType = course + QStringLiteral(" - ") + type;
    else if (course.isEmpty())
        courseType = type;
    // Without a title, the course/type text moves up to the title line and the second line stays
    // empty.
    if (!e.evt_title.trimmed().isEmpty()) {
        detail.setText(QStringLiteral("lblEventTitle"), e.evt_title.trimmed());
        detail.setText(QStringLiteral("lblEventTypeCourse"), courseType);
    } else {
        detail.setText(QStringLiteral("lblEventTitle"), courseType);
    }

    // The distance is skipped only when it is exactly "0" or blank, so "0.0" is still shown. Its
    // unit name comes from the scale the distance was stored in.
    if (e.evt_distance != QLatin1String("0") && !e.evt_distance.trimmed().isEmpty())
        detail.setText(QStringLiteral("lblEventDistance"), e.evt_distance + QLatin1Char(' ') + GetDistanceValue(e.evt_scale_id));
    // A duration equal to the all-zero mask or blank keeps "--".
    if (e.evt_end_time != QLatin1String("00:00:00.00") && !e.evt_end_time.trimmed().isEmpty())
        detail.setText(QStringLiteral("lblEventDuration"), StripTimeFromMask(e.evt_end_time));
    // Turns an empty or not-available result into "--".
    auto orNone = [](const QString &text) {
        return text.isEmpty() || text == kNotAvailable ? kNone : text;
    };
    // A figure that cannot be computed leaves its field empty; the rest of
    // the row and the report are printed.
    auto figure = [this](auto convert) {
        try {
            return convert();
        } catch (const TConversionError &error) {
            UnreadableFigures.insert(QString::fromStdString(error.what()));
            return QString();
        }
    };
    detail.setText(QStringLiteral("lblEventAvgSpeed"), orNone(figure([&] {
                       return GetAverageSpeed(e.evt_distance, e.evt_scale_id, e.evt_end_time, MeasurementScale);
                   })));
    detail.setText(QStringLiteral("lblEventAvgPace"), orNone(figure([&] {
                       return GetAveragePace(e.evt_distance, e.evt_scale_id, e.evt_end_time, MeasurementScale);
                   })));
    // A calorie count that formats as "0" shows "--".
    const QString calories = FloatToStr(e.evt_calories);
    detail.setText(QStringLiteral("lblEventCalories"), calories == QLatin1String("0") ? kNone : calories);

    if (!e.evt_notes.trimmed().isEmpty()) {
        notes = e.evt_notes.trimmed();
        ++extraItems;
    }
    extra.setText(QStringLiteral("memNotes"), notes);

    // Each vital sign that is given is written and counted. Integer fields of zero or below, blank
    // texts, and number texts that are "-1" are skipped and keep "--".
    const TVitalStatsStructure &v = e.vitals;
    auto vitalText = [&](const char *name, const QString &text) {
        vital.setText(QLatin1String(name), text);
        ++vitalItems;
    };
    if (!v.ev_hr_time.trimmed().isEmpty())
        vitalText("lblHRTimeInZone", v.ev_hr_time.trimmed());
    // The target zone needs a positive scale id and a non-blank lookup result.
    if (v.ev_hr_scale_id > 0) {
        const QString zone = GetHRZoneValue(v.ev_hr_scale_id).trimmed();
        if (!zone.isEmpty())
            vitalText("lblHRTargetZone", zone);
    }
    if (v.ev_hr_in_zone > 0)
        vitalText("lblHRZone", QString::number(v.ev_hr_in_zone));
    if (v.ev_hr_resting > 0)
        vitalText("lblHRRest", QString::number(v.ev_hr_resting));
    if (v.ev_hr_chron > 0)
        vitalText("lblHRChron", QString::number(v.ev_hr_chron));
    if (v.ev_hr_max > 0)
        vitalText("lblHRMax", QString::number(v.ev_hr_max));
    // HR notes count as a vital item and go into the memo at the end.
    if (!v.ev_hr_notes.trimmed().isEmpty()) {
        hrNotes = v.ev_hr_notes.trimmed();
        ++vitalItems;
    }
    // In the user's unit, whichever unit it was stored in.
    if (NumberTextGiven(v.ev_weight))
        vitalText("lblWeight", TEventEditor::WeightShown(v.ev_weight.trimmed(), v.ev_weight_scale_id, MeasurementScale));
    if (NumberTextGiven(v.ev_sleep))
        vitalText("lblSleep", v.ev_sleep.trimmed());
    if (NumberTextGiven(v.ev_body_fat))
        vitalText("lblBodyFat", v.ev_body_fat.trimmed() + QLatin1Char('%'));
    // The HR notes memo stays empty when no vital sign is given; the vital band is then disabled
    // below.
    if (vitalItems > 0)
        vital.setText(QStringLiteral("memHRNotes"), hrNotes);

    // Any id of zero or more counts as a weather condition and adds to extraItems.
    if (e.evt_wx_id >= 0) {
        extra.setText(QStringLiteral("lblWxConditions"), GetWeatherValue(e.evt_wx_id));
        ++extraItems;
    }
    // Each weather entry is sorted by the system lookup code of its scale. Unknown codes continue
    // past the count, and a later entry of the same kind overwrites an earlier one. Winds go
    // through figure but not orNone, so a failed conversion leaves that field empty rather than
    // "--".
    for (const auto &w : e.weather) {
        const QString code = GetSystemLookupTableValue(w.scale_id);
        if (code == QLatin1String("SCALE_TEMP_CEL"))
            extra.setText(QStringLiteral("lblWxTemperature"), w.text + QChar(0x00B0) + QStringLiteral(" C"));
        else if (code == QLatin1String("SCALE_TEMP_FAHR"))
            extra.setText(QStringLiteral("lblWxTemperature"), w.text + QChar(0x00B0) + QStringLiteral(" F"));
        else if (code == QLatin1String("SCALE_HUMIDITY"))
            extra.setText(QStringLiteral("lblWxHumidity"), w.text + QLatin1Char('%'));
        else if (code == QLatin1String("SCALE_WINDS"))
            extra.setText(QStringLiteral("lblWxWinds"),
                          figure([&] { return GetWindStrength(w.text, MeasurementScale); }));
        else
            continue;
        ++extraItems;
    }

    // Gear names are joined with ", "; trim only affects the ends of the joined text.
    QStringList gearNames;
    for (const auto &g : e.gear)
        gearNames << g.gear_name;
    if (!gearNames.isEmpty())
        ++extraItems;
    extra.setText(QStringLiteral("memGearInfo"),
                  gearNames.isEmpty() ? QStringLiteral("No gear indicated.") : gearNames.join(QStringLiteral(", ")).trimmed());

    // In detailed mode a sub-band prints only when it has content, and the spacer follows every
    // row. In summary mode only the thin rule follows each row.
    vital.enabled = Detailed && vitalItems > 0;
    extra.enabled = Detailed && extraItems > 0;
    bndSubFooter().enabled = Detailed;
    bndSummaryFooter().enabled = !Detailed;

    // Keep a row and its sub-bands on one page, above the page footer.
    double rowHeight = BandHeight(detail);
    for (const auto &b : subDetails)
        if (b.enabled)
            rowHeight += BandHeight(b);
    if (CurrentY() + rowHeight > PageLength() - bottomMargin - BandHeight(pageFooter)
        && CurrentY() > topMargin + BandHeight(columnHeader) + 1)
        NewPage();
    return true;
}

// 0 gives the all-events suffix and 1 to 5 give one class each; any other value adds no suffix.
QString ReportClassSuffix(int classFilter)
{
    switch (classFilter) {
    case 0: return QStringLiteral(" - All Events");
    case 1: return QStringLiteral(" - Running Events");
    case 2: return QStringLiteral(" - Biking Events");
    case 3: return QStringLiteral(" - Swimming Events");
    case 4: return QStringLiteral(" - Multisport Events");
    case 5: return QStringLiteral(" - Other Events");
    default: return QString();
    }
}

// Totals are fetched first. The measurement scale is set before FormCreate and before printing,
// because needData converts speed, pace, weight and wind with it. The unadded-time count is copied
// onto the report for the caller to report. Title band texts are set after the layout exists,
// since setText finds elements by name.
std::unique_ptr<TrptDetails> CreateActivityReport(TdbModule &db, const QString &startDate, const QString &endDate,
                                                  int classFilter, const QString &title, bool detailed,
                                                  const TReportContext &context)
{
    const TReportTotals totals =
        db.GetReportDetails(context.userId, startDate, endDate, classFilter, context.measurementScale);
    const QString fullTitle = title + ReportClassSuffix(classFilter);
    auto report = std::make_unique<TrptDetails>(startDate, endDate, QString::number(classFilter), fullTitle, detailed);
    report->MeasurementScale = context.measurementScale;
    report->UnaddedTimes = totals.unaddedTimes;
    report->FirstUnaddedTime = totals.firstUnaddedTime;
    report->FormCreate(db, context.userId);
    report->titleBand.setText(QStringLiteral("lblTotalEventsValue"), totals.eventCount);
    report->titleBand.setText(QStringLiteral("qrlTotalDistance"), totals.totalDistance);
    report->titleBand.setText(QStringLiteral("qrlTotalTime"), totals.totalTime);
    report->titleBand.setText(QStringLiteral("qrlTotalAvgSpeed"), totals.averageSpeed);
    report->titleBand.setText(QStringLiteral("qrlTotalAvgPace"), totals.averagePace);
    report->titleBand.setText(QStringLiteral("lblCalsBurnedValue"), totals.calories);
    report->titleBand.setText(QStringLiteral("lblTitleDate"), fullTitle);
    // The same prefixed title is used for the report title and the page footer; the title band's
    // date line gets the unprefixed one.
    report->title = QStringLiteral("Halvora Activity: ") + fullTitle;
    report->pageFooter.setText(QStringLiteral("lblFooterTitle"), report->title);
    // The print date comes from the caller's clock in the context.
    report->printTime = context.now;
    return report;
}

// Each given bound is set one day beyond the chosen dates, so a specified day D gives D-1 and D+1,
// and dates between S and E give S-1 and E+1. An open end is left empty, and an open start uses
// the fixed earliest date.
void SearchReportBounds(int searchKind, const QDate &start, const QDate &end, QString &startText, QString &endText)
{
    // Before the first date anybody trains: a lower bound that keeps every event.
    const QDate earliest(1900, 1, 1);
    const QString format = QStringLiteral("MM/dd/yyyy");
    switch (searchKind) {
    case SEARCH_SPECIFIED_DATE:
        startText = start.addDays(-1).toString(format);
        endText = start.addDays(1).toString(format);
        break;
    case SEARCH_BETWEEN_DATES:
        startText = start.addDays(-1).toString(format);
        endText = end.addDays(1).toString(format);
        break;
    case SEARCH_BEFORE_DATE:
        startText = earliest.toString(format);
        endText = start.addDays(1).toString(format);
        break;
    case SEARCH_AFTER_DATE:
        startText = start.addDays(-1).toString(format);
        endText.clear();
        break;
    default:
        startText = earliest.toString(format);
        endText.clear();
        break;
    }
}

// The start is the day before the selected month's first day. For the current month, the end is
// the first day of the next month and the title is the month's name in the C locale followed by
// the year. Otherwise the end is left empty and the title runs from the month's first day to
// today, in the same MM/dd/yyyy format.
void ReportPageArguments(const QDate &selected, bool currentMonth, const QDate &today, QString &startText,
                         QString &endText, QString &title)
{
    const QString format = QStringLiteral("MM/dd/yyyy");
    const QDate first(selected.year(), selected.month(), 1);
    startText = first.addDays(-1).toString(format);
    if (currentMonth) {
        endText = first.addMonths(1).toString(format);
        title = QLocale::c().monthName(first.month()) + QLatin1Char(' ') + QString::number(first.year());
    } else {
        endText.clear();
        title = first.toString(format) + QStringLiteral(" - ") + today.toString(format);
    }
}
