// The event detail panes: the event's fields, laps, vitals and weather, gear
// and notes.

#include "DetailPanes.h"

#include "AppState.h"
#include "ColumnLimits.h"
#include "Conversions.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "EventEditor.h"
#include "EventFields.h"
#include "EventText.h"
#include "Lookups.h"
#include "Numbers.h"
#include "StoreChanges.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QStringList>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

namespace {
constexpr const char *MAIN_UNIT = "Main";

// The metrics pane's keys, in their order on screen: the described vitals
// by their place, the weather condition, then the described measurements.
const QStringList &MetricKeys()
{
    static const QStringList keys = [] {
        std::vector<const TVitalField *> vitals;
        for (const TVitalField &f : kVitalFields)
            if (f.label)
                vitals.push_back(&f);
        std::sort(vitals.begin(), vitals.end(), [](auto a, auto b) { return a->paneRow < b->paneRow; });
        QStringList list;
        for (const TVitalField *f : vitals)
            list << QString::fromLatin1(f->label);
        list << QStringLiteral("Weather Conditions");
        for (const TWeatherField &f : kWeatherFields)
            if (f.label)
                list << QString::fromLatin1(f.label);
        return list;
    }();
    return keys;
}

// Sets the value of a metric key's row; a key without a row gets one.
void SetMetric(QTableWidget *grid, const QString &key, const QString &value)
{
    int row = 0;
    for (; row < grid->rowCount(); ++row) {
        const QTableWidgetItem *k = grid->item(row, 0);
        if (k && k->text() == key)
            break;
    }
    if (row == grid->rowCount()) {
        grid->insertRow(row);
        grid->setItem(row, 0, new QTableWidgetItem(key));
    }
    if (QTableWidgetItem *v = grid->item(row, 1))
        v->setText(value);
    else
        grid->setItem(row, 1, new QTableWidgetItem(value));
}

QString StartTimeText(const QTime &time) { return QLocale::c().toString(time, QStringLiteral("h:mm AP")); }

// The lap list's columns.
constexpr int LAP_TYPE = 3;
constexpr int LAP_CALORIES = 6;
constexpr int kLapColumnAir = 6;

// A column's width range lives on the list's header (see SetLapColumnLimits) as a
// (minimum, maximum) point, a maximum of 0 meaning none.
void SetColumnLimit(QHeaderView *header, int section, int minimum, int maximum)
{
    QVariantList all = header->property("columnLimits").toList();
    if (section >= all.size())
        return;
    all[section] = QPoint(minimum, maximum);
    header->setProperty("columnLimits", all);
}

// Widens every shown lap column that is narrower than its caption or its
// texts, so that nothing is clipped; a column's maximum gives way to what it
// has to show. Columns wider than their contents keep the user's width.
void FitLapColumns(QTreeWidget *laps)
{
    QHeaderView *header = laps->header();
    QVariantList all = header->property("columnLimits").toList();
    for (int c = 0; c < header->count(); ++c) {
        if (laps->isColumnHidden(c))
            continue;
        // The width its texts need (through the public base), with a little
        // air so that a text does not touch the column's edge.
        const QAbstractItemView *view = laps;
        const int needed = qMax(view->sizeHintForColumn(c) + kLapColumnAir, header->sectionSizeHint(c));
        if (c < all.size()) {
            QPoint limit = all[c].toPoint();
            if (limit.y() > 0 && limit.y() < needed) {
                limit.setY(needed);
                all[c] = limit;
                header->setProperty("columnLimits", all);
            }
        }
        if (header->sectionSize(c) < needed)
            header->resizeSection(c, needed);
    }
}

// The lap type column is shown for multisport events only; there it and the
// calories size themselves to their texts, the type from 50 up without a
// limit, the calories between 60 and 75.
void SetLapColumnsFor(QTreeWidget *laps, int eventClass)
{
    QHeaderView *lapHeader = laps->header();
    if (eventClass == EVENT_CLASS_MULTISPORT) {
        SetColumnLimit(lapHeader, LAP_TYPE, 50, 0);
        SetColumnLimit(lapHeader, LAP_CALORIES, 60, 75);
        laps->setColumnHidden(LAP_TYPE, false);
        lapHeader->resizeSection(LAP_TYPE, 75);
        lapHeader->resizeSection(LAP_CALORIES, 75);
    } else {
        SetColumnLimit(lapHeader, LAP_TYPE, 0, 0);
        SetColumnLimit(lapHeader, LAP_CALORIES, 60, 100);
        laps->setColumnHidden(LAP_TYPE, true);
    }
}
} // namespace

TDetailPanes::TDetailPanes(const TDetailPaneWidgets &widgets, TDetailSources sources, QObject *parent)
    : QObject(parent)
    , m_widgets(widgets)
    , m_sources(std::move(sources))
{
}

void TDetailPanes::SetUpMetrics()
{
    QTableWidget *grid = m_widgets.metrics;
    grid->clearContents();
    grid->setRowCount(0);
    for (const QString &key : MetricKeys()) {
        const int row = grid->rowCount();
        grid->insertRow(row);
        grid->setItem(row, 0, new QTableWidgetItem(key));
        grid->setItem(row, 1, new QTableWidgetItem(QString()));
    }
}

void TDetailPanes::SetLapColumnLimits()
{
    try {
        auto scaled = [](int width) { return static_cast<int>(width * gblFontScale); };
        const int lapMin[] = {35, 60, 60, 0, 60, 60, 60, 50};
        const int lapMax[] = {scaled(35), scaled(75), scaled(80), 150, 150, 150, 100, 500};
        TColumnLimits limits;
        for (int c = 0; c < 8; ++c)
            limits.emplace_back(lapMin[c], lapMax[c]);
        QHeaderView *header = m_widgets.laps->header();
        SetColumnLimits(header, limits);
        m_widgets.laps->setColumnHidden(LAP_TYPE, true);
        KeepColumnsWithinLimits(header, limits);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "ResizeColumns", e);
    }
}

void TDetailPanes::EmptyPanes()
{
    m_widgets.laps->clear();
    m_widgets.hrNotes->clear();
    m_widgets.notes->clear();
    m_widgets.courseDescription->clear();
    for (const QString &key : MetricKeys())
        SetMetric(m_widgets.metrics, key, QString());
    m_widgets.gear->clear();
}

void TDetailPanes::ClearEventInfoDetails()
{
    try {
        EmptyPanes();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "ClearEventInfoDetails", e);
    }
    // The empty panes paint before a slow listing fills the window.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The header of the event fields and the course description (shared by logged
// and planned events).
void TDetailPanes::ShowHeader(const TEventInfoStructure &e)
{
    m_shown = KeyOf(e);
    m_widgets.eventDate->setText(ProgramDateText(e.evt_date));
    m_widgets.startTime->setText(StartTimeText(e.evt_start_time));
    m_widgets.eventType->setText(GetEventTypeNameValue(e.evt_et_id));
    m_widgets.course->setText(GetCourseNameValue(e.evt_crs_id));
    m_widgets.courseDescription->setPlainText(GetCourseDescription(e.evt_crs_id));
}

void TDetailPanes::ReadDetails(TEventInfoStructure &e)
{
    TdbModule *db = m_sources.store ? m_sources.store() : nullptr;
    if (e.lap_count != -1 || !db)
        return;
    TEventInfoStructure details;
    details.evt_id = e.evt_id;
    details.lap_count = -1;
    // Without its details the pane still shows the event.
    RunReported(DATABASE_UNIT, "GetEventDetails", [&] { db->GetEventDetails(details); });
    if (details.lap_count != -1) {
        e.lap_count = details.lap_count;
        e.laps = std::move(details.laps);
        e.gear = std::move(details.gear);
        e.weather = std::move(details.weather);
    }
}

template <typename Convert> QString TDetailPanes::Figure(Convert convert)
{
    try {
        return convert();
    } catch (const TConversionError &error) {
        const QString reason = QString::fromStdString(error.what());
        if (!m_unreadable.contains(reason))
            m_unreadable.append(reason);
        return QString();
    }
}

void TDetailPanes::ShowLaps(const TEventInfoStructure &e)
{
    QTreeWidget *laps = m_widgets.laps;
    SetLapColumnsFor(laps, e.event_class);
    const int system = m_sources.measurementSystem();
    QList<QTreeWidgetItem *> lapRows;
    for (const TEventLapStructure &lap : e.laps) {
        auto *row = new QTreeWidgetItem;
        row->setText(0, QString::number(lap.el_lap_id));
        row->setText(1, lap.el_time);
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(2, lap.el_distance + QLatin1Char(' ') + GetDistanceValue(lap.el_scale_id));
        row->setText(3, GetEventTypeNameValue(lap.el_et_id));
        double distance = 0;
        const QString time = lap.display_time.isEmpty() ? FormatTime(lap.el_time) : lap.display_time;
        if (TryParseNumber(lap.el_distance, distance) && distance > 0) {
            // The lap's distance is converted from its own scale into the
            // user's unit, the unit that the pace and speed are shown in.
            row->setText(4, Figure([&] { return GetAveragePace(lap.el_distance, lap.el_scale_id, time, system); }));
            row->setText(5, Figure([&] { return GetAverageSpeed(lap.el_distance, lap.el_scale_id, time, system); }));
        } else {
            row->setText(4, kNotAvailable);
            row->setText(5, kNotAvailable);
        }
        row->setText(6, FloatToStr(lap.el_calories));
        row->setText(7, lap.el_notes);
        lapRows.append(row);
    }
    laps->addTopLevelItems(lapRows);
    FitLapColumns(laps);
}

void TDetailPanes::ShowMetrics(const TEventInfoStructure &e)
{
    QTableWidget *grid = m_widgets.metrics;
    const TVitalStatsStructure &v = e.vitals;
    // Each described vital with a key, by its kind: nothing when none.
    for (const TVitalField &f : kVitalFields) {
        if (!f.label)
            continue;
        const QString key = QString::fromLatin1(f.label);
        switch (f.kind) {
        case TVitalKind::HeartRate:
        case TVitalKind::WeightUnit:
            if (v.*f.whole > 0)
                SetMetric(grid, key, QString::number(v.*f.whole));
            break;
        case TVitalKind::Notes:
            if (!(v.*f.text).isEmpty())
                SetMetric(grid, key, v.*f.text);
            break;
        case TVitalKind::Zone:
            SetMetric(grid, key, GetHRZoneValue(v.*f.whole));
            break;
        case TVitalKind::ZoneTime:
            if (v.*f.text != QLatin1String("00:00:00.00"))
                SetMetric(grid, key, v.*f.text);
            break;
        case TVitalKind::Number:
            if (v.*f.text == QLatin1String("-1"))
                break;
            // A weight in the user's unit, whichever unit it was stored in.
            if (f.text == &TVitalStatsStructure::ev_weight)
                SetMetric(grid, key,
                          TEventEditor::WeightShown(v.ev_weight, v.ev_weight_scale_id, m_sources.measurementSystem()));
            else
                SetMetric(grid, key, v.*f.text);
            break;
        }
    }
    SetMetric(grid, QStringLiteral("Weather Conditions"), GetWeatherValue(e.evt_wx_id));
    // Each measurement under its kind's key; a later one of a kind wins.
    for (const TWeatherInfoStructure &w : e.weather) {
        const QString code = GetSystemLookupTableValue(w.scale_id);
        const TWeatherField *kind = WeatherFieldOfScale(code);
        if (!kind || !kind->label)
            continue;
        const QString key = QString::fromLatin1(kind->label);
        switch (kind->kind) {
        case TMeasurementKind::Temperature:
            SetMetric(grid, key,
                      w.text + QChar(0x00B0) + (code == QLatin1String("SCALE_TEMP_CEL") ? QStringLiteral(" C")
                                                                                          : QStringLiteral(" F")));
            break;
        case TMeasurementKind::Humidity:
            SetMetric(grid, key, w.text + QLatin1Char('%'));
            break;
        case TMeasurementKind::Winds:
            SetMetric(grid, key, Figure([&] { return GetWindStrength(w.text, m_sources.measurementSystem()); }));
            break;
        case TMeasurementKind::Precipitation:
            SetMetric(grid, key, w.text);
            break;
        }
    }
}

// Selected in the tree itself, the event stands alone in the totals; reached
// through a list, the list's totals stay.
void TDetailPanes::ShowTotals(const TEventInfoStructure &e, bool planned)
{
    m_widgets.totalDistance->setText(e.evt_distance + QLatin1Char(' ') + GetDistanceValue(e.evt_scale_id));
    m_widgets.totalTime->setText(e.evt_end_time);
    // A planned event has no pace, speed or calories yet.
    if (!planned && e.evt_distance != QLatin1String("0") &&
        e.evt_end_time != QLatin1String("00:00:00.00")) {
        const int system = m_sources.measurementSystem();
        m_widgets.avgPace->setText(
            Figure([&] { return GetAveragePace(e.evt_distance, e.evt_scale_id, e.evt_end_time, system); }));
        m_widgets.avgSpeed->setText(
            Figure([&] { return GetAverageSpeed(e.evt_distance, e.evt_scale_id, e.evt_end_time, system); }));
    } else {
        m_widgets.avgPace->setText(kNotAvailable);
        m_widgets.avgSpeed->setText(kNotAvailable);
    }
    m_widgets.calsBurned->setText(planned ? kNotAvailable : FloatToStr(e.evt_calories));
}

void TDetailPanes::LoadEventInfoDetails(QTreeWidgetItem *node)
{
    // A figure that cannot be computed from what is stored stays empty and
    // the rest of the event is shown; the showing names them once.
    m_unreadable.clear();
    try {
        TEventInfoStructure *e = EventOf(node);
        if (!e)
            return;
        ShowHeader(*e);
        ReadDetails(*e);
        ShowLaps(*e);
        m_widgets.notes->setPlainText(e->evt_notes);
        m_widgets.hrNotes->setPlainText(e->vitals.ev_hr_notes);
        ShowMetrics(*e);
        for (const TGearInfoStructure &g : e->gear)
            m_widgets.gear->addItem(g.gear_name);
        if (m_widgets.tree->currentItem() == node)
            ShowTotals(*e, false);
        if (!m_unreadable.isEmpty())
            throw std::runtime_error(
                (QStringLiteral("Figures of this event left empty: ") + m_unreadable.join(QLatin1Char(' ')))
                    .toStdString());
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadEventInfoDetails", e);
    }
}

void TDetailPanes::LoadPlannedEventInfoDetails(QTreeWidgetItem *node)
{
    try {
        const TEventInfoStructure *e = EventOf(node);
        if (!e)
            return;
        ShowHeader(*e);
        if (m_widgets.tree->currentItem() == node)
            ShowTotals(*e, true);
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadPlannedEventInfoDetails", e);
    }
}

void TDetailPanes::Forget()
{
    EmptyPanes();
    for (QLabel *label : {m_widgets.eventDate, m_widgets.startTime, m_widgets.eventType, m_widgets.course})
        label->clear();
    m_shown = TEventKey{};
}

void TDetailPanes::StoreChanged(const TStoreChangeSet &changes)
{
    const TEventKey shown = m_shown;
    if (!shown.isValid())
        return;
    bool changed = false;
    bool deleted = false;
    for (const TEventChange &change : changes.events) {
        if (change.eventId != shown.id)
            continue;
        // The last word counts: an event deleted in the group is gone.
        deleted = change.kind == TEventChangeKind::Deleted;
        changed = !deleted;
    }
    const bool renamed = changes.Touches(REF_EVENT_TYPES) || changes.Touches(REF_COURSES) ||
                         changes.Touches(REF_WEATHER) || changes.Touches(REF_GEAR);
    if (!deleted && !changed && !renamed)
        return;
    if (deleted) {
        Forget();
        return;
    }
    // Logging a planned event keeps its id: its node may stand under either status.
    QTreeWidgetItem *node = m_sources.findNode(shown);
    if (!node)
        node = m_sources.findNode(TEventKey{shown.status == EVENT_PLANNED ? EVENT_LOGGED : EVENT_PLANNED, shown.id});
    TEventInfoStructure *record = EventOf(node);
    if (!record) {
        // The event left the tree: nothing of it stays on screen.
        Forget();
        return;
    }
    EmptyPanes();
    // Its laps, gear and weather are read again from the store.
    if (changed || changes.Touches(REF_GEAR))
        record->lap_count = -1;
    if (NodeTypeOf(node) == NODE_PLANNED_EVENT)
        LoadPlannedEventInfoDetails(node);
    else
        LoadEventInfoDetails(node);
}
