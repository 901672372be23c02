// The event detail panes: the event's fields, laps, vitals and weather, gear
// and notes.

#include "MainWindow.h"

#include "ui_MainWindow.h"

#include "Conversions.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "EventText.h"
#include "Lookups.h"
#include "Numbers.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTreeWidget>

namespace {
// Unit name passed to ReportException for every error caught in these panes.
constexpr const char *MAIN_UNIT = "Main";
// Shown in place of pace and speed when a lap has no usable distance.
const QString kNotAvailable = QStringLiteral("N/A");

// The metric rows that ClearEventInfoDetails blanks; on an empty grid the rows are created in this
// order, because SetMetric appends each missing key at the end.
const char *const kMetricKeys[] = {"HR Resting",   "HR Chron",   "HR In Zone",     "Target Zone", "Time in Zone",
                                   "HR Maximum",   "Weight",     "Hours of Sleep", "% Body Fat",  "Weather Conditions",
                                   "Temperature",  "Humidity",   "Winds"};

// Sets the value of a metric key's row; a key without a row gets one.
void SetMetric(QTableWidget *grid, const QString &key, const QString &value)
{
    // Looks for the key in column 0 and stops at the first match; when there is no match, row ends
    // equal to rowCount. For example, on an empty grid the loop never runs, row is 0, and row 0 is
    // inserted.
    int row = 0;
    for (; row < grid->rowCount(); ++row) {
        // A row may have no key cell, so a null item is passed over rather than dereferenced.
        const QTableWidgetItem *k = grid->item(row, 0);
        if (k && k->text() == key)
            break;
    }
    if (row == grid->rowCount()) {
        grid->insertRow(row);
        grid->setItem(row, 0, new QTableWidgetItem(key));
    }
    // A freshly inserted row has no value cell yet, so one is created; an existing cell is only
    // retexted.
    if (QTableWidgetItem *v = grid->item(row, 1))
        v->setText(value);
    else
        grid->setItem(row, 1, new QTableWidgetItem(value));
}

// The C locale keeps the AM/PM marker untranslated, and "h" drops the leading zero: 14:05 becomes
// "2:05 PM".
QString StartTimeText(const QTime &time) { return QLocale::c().toString(time, QStringLiteral("h:mm AP")); }
} // namespace

// Blanks the metric values instead of removing their rows, so the grid keeps its keys and their
// order between events.
void TfrmMain::ClearEventInfoDetails()
{
    // A failure is reported and not propagated, and the repaint below still runs.
    try {
        ui->lsvLapData->clear();
        ui->memHRNotes->clear();
        ui->memNotes->clear();
        ui->memCourse->clear();
        for (const char *key : kMetricKeys)
            SetMetric(ui->valMetrics, QString::fromLatin1(key), QString());
        ui->lstGear->clear();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "ClearEventInfoDetails", e);
    }
    // Lets the cleared panes repaint before the next event is loaded, without handling clicks or
    // keys in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

namespace {
// The header of the event fields and the course description (shared by logged
// and planned events).
void ShowEventHeader(Ui::frmMain *ui, const TEventInfoStructure &e)
{
    ui->lblEventDate->setText(ProgramDateText(e.evt_date));
    ui->lblEventStartTime->setText(StartTimeText(e.evt_start_time));
    ui->lblEventType->setText(GetEventTypeNameValue(e.evt_et_id));
    ui->lblCourse->setText(GetCourseNameValue(e.evt_crs_id));
    // The course description fills memCourse, which ClearEventInfoDetails empties.
    ui->memCourse->setPlainText(GetCourseDescription(e.evt_crs_id));
}
} // namespace

void TfrmMain::LoadEventInfoDetails(QTreeWidgetItem *node)
{
    try {
        // A node without an event shows nothing, and m_shownEvent keeps its previous key.
        TEventInfoStructure *e = EventOf(node);
        if (!e)
            return;
        m_shownEvent = KeyOf(*e);
        ShowEventHeader(ui.get(), *e);

        // The lap type column is shown for multisport events only.
        QTreeWidget *laps = ui->lsvLapData;
        // Column 3 is the lap type; for multisport it is shown, and columns 3 and 6 are set to 75
        // pixels.
        if (e->event_class == EVENT_CLASS_MULTISPORT) {
            laps->setColumnHidden(3, false);
            laps->header()->resizeSection(3, 75);
            laps->header()->resizeSection(6, 75);
        } else {
            laps->setColumnHidden(3, true);
        }

        // Laps, gear and weather are read once and then kept in the record.
        if (e->lap_count == -1) {
            // Without a data module lap_count stays -1, so the next showing tries the read again.
            if (TdbModule *db = dbModule()) {
                // A separate record with the -1 marker: if GetEventDetails does not fill it,
                // lap_count stays -1 and the cached record is left untouched.
                TEventInfoStructure details;
                details.evt_id = e->evt_id;
                details.lap_count = -1;
                // Without its details the pane still shows the event.
                RunReported(DATABASE_UNIT, "GetEventDetails", [&] { db->GetEventDetails(details); });
                // Only a filled read is moved into the record, so the database is read once per
                // event.
                if (details.lap_count != -1) {
                    e->lap_count = details.lap_count;
                    e->laps = std::move(details.laps);
                    e->gear = std::move(details.gear);
                    e->weather = std::move(details.weather);
                }
            }
        }

        // Rows are collected first and added to the tree in one call.
        QList<QTreeWidgetItem *> lapRows;
        for (const TEventLapStructure &lap : e->laps) {
            auto *row = new QTreeWidgetItem;
            row->setText(0, QString::number(lap.el_lap_id));
            row->setText(1, lap.el_time);
            row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            // Distance text is followed by its scale's name, for example "5" plus a space plus the
            // distance name.
            row->setText(2, lap.el_distance + QLatin1Char(' ') + GetDistanceValue(lap.el_scale_id));
            row->setText(3, GetEventTypeNameValue(lap.el_et_id));
            double distance = 0;
            // The stored display time is preferred; otherwise el_time is formatted. Pace and speed
            // both use this same time.
            const QString time = lap.display_time.isEmpty() ? FormatTime(lap.el_time) : lap.display_time;
            // Pace and speed need a distance that parses and is above zero; text such as "0" or ""
            // gives N/A in both columns.
            if (TryParseNumber(lap.el_distance, distance) && distance > 0) {
                // The lap's distance is converted from its own scale into the
                // user's unit, the unit that the pace and speed are shown in.
                row->setText(4, GetAveragePace(lap.el_distance, lap.el_scale_id, time));
                row->setText(5, GetAverageSpeed(lap.el_distance, lap.el_scale_id, time));
            } else {
                row->setText(4, kNotAvailable);
                row->setText(5, kNotAvailable);
            }
            row->setText(6, FloatToStr(lap.el_calories));
            row->setText(7, lap.el_notes);
            lapRows.append(row);
        }
        laps->addTopLevelItems(lapRows);

        ui->memNotes->setPlainText(e->evt_notes);
        ui->memHRNotes->setPlainText(e->vitals.ev_hr_notes);

        QTableWidget *grid = ui->valMetrics;
        const TVitalStatsStructure &v = e->vitals;
        // A value of zero or below counts as unrecorded, and that row is left as it is.
        auto setPositive = [grid](const char *key, int value) {
            if (value > 0)
                SetMetric(grid, QString::fromLatin1(key), QString::number(value));
        };
        // A value equal to its "none" text is skipped: "00:00:00.00" for time in zone, and "-1"
        // for weight, sleep and body fat.
        auto setUnlessNone = [grid](const char *key, const QString &value, const QString &none) {
            if (value != none)
                SetMetric(grid, QString::fromLatin1(key), value);
        };
        setPositive("HR Resting", v.ev_hr_resting);
        setPositive("HR Chron", v.ev_hr_chron);
        setPositive("HR In Zone", v.ev_hr_in_zone);
        // Target zone and weather conditions are always written, whatever their lookup returns.
        SetMetric(grid, QStringLiteral("Target Zone"), GetHRZoneValue(v.ev_hr_scale_id));
        setUnlessNone("Time in Zone", v.ev_hr_time, QStringLiteral("00:00:00.00"));
        setPositive("HR Maximum", v.ev_hr_max);
        setUnlessNone("Weight", v.ev_weight, QStringLiteral("-1"));
        setUnlessNone("Hours of Sleep", v.ev_sleep, QStringLiteral("-1"));
        setUnlessNone("% Body Fat", v.ev_body_fat, QStringLiteral("-1"));
        SetMetric(grid, QStringLiteral("Weather Conditions"), GetWeatherValue(e->evt_wx_id));
        // Each weather entry is matched by its scale's lookup code. Celsius and Fahrenheit both
        // write the Temperature row, so a later entry overwrites an earlier one, and unknown codes
        // are ignored.
        for (const TWeatherInfoStructure &w : e->weather) {
            const QString code = GetSystemLookupTableValue(w.scale_id);
            // 0x00B0 is the degree sign, so a reading of 21 on the Celsius scale shows "21° C".
            if (code == QLatin1String("SCALE_TEMP_CEL"))
                SetMetric(grid, QStringLiteral("Temperature"), w.text + QChar(0x00B0) + QStringLiteral(" C"));
            else if (code == QLatin1String("SCALE_TEMP_FAHR"))
                SetMetric(grid, QStringLiteral("Temperature"), w.text + QChar(0x00B0) + QStringLiteral(" F"));
            else if (code == QLatin1String("SCALE_HUMIDITY"))
                SetMetric(grid, QStringLiteral("Humidity"), w.text + QLatin1Char('%'));
            else if (code == QLatin1String("SCALE_WINDS"))
                SetMetric(grid, QStringLiteral("Winds"), GetWindStrength(w.text));
        }

        // Gear names are appended; this method never empties lstGear.
        for (const TGearInfoStructure &g : e->gear)
            ui->lstGear->addItem(g.gear_name);

        // Selected in the tree itself, the event stands alone in the totals;
        // reached through a list, the list's totals stay.
        if (ui->trvEvents->currentItem() == node) {
            ui->lblTotalDistance->setText(e->evt_distance + QLatin1Char(' ') + GetDistanceValue(e->evt_scale_id));
            ui->lblTotalTime->setText(e->evt_end_time);
            // Both checks compare text, so pace and speed are computed only when the distance is
            // not "0" and the end time is not "00:00:00.00".
            if (e->evt_distance != QLatin1String("0") && e->evt_end_time != QLatin1String("00:00:00.00")) {
                ui->lblAvgPace->setText(GetAveragePace(e->evt_distance, e->evt_scale_id, e->evt_end_time));
                ui->lblAvgSpeed->setText(GetAverageSpeed(e->evt_distance, e->evt_scale_id, e->evt_end_time));
            } else {
                ui->lblAvgPace->setText(kNotAvailable);
                ui->lblAvgSpeed->setText(kNotAvailable);
            }
            ui->lblCalsBurned->setText(FloatToStr(e->evt_calories));
        }
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadEventInfoDetails", e);
    }
}

// Planned events have no laps, vitals or gear here, and no details are read from the database;
// pace, speed and calories show N/A.
void TfrmMain::LoadPlannedEventInfoDetails(QTreeWidgetItem *node)
{
    try {
        const TEventInfoStructure *e = EventOf(node);
        if (!e)
            return;
        m_shownEvent = KeyOf(*e);
        ShowEventHeader(ui.get(), *e);
        // As for logged events, the totals change only when the node itself is the tree's current
        // item.
        if (ui->trvEvents->currentItem() == node) {
            ui->lblTotalDistance->setText(e->evt_distance + QLatin1Char(' ') + GetDistanceValue(e->evt_scale_id));
            ui->lblTotalTime->setText(e->evt_end_time);
            ui->lblAvgPace->setText(kNotAvailable);
            ui->lblAvgSpeed->setText(kNotAvailable);
            ui->lblCalsBurned->setText(kNotAvailable);
        }
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "LoadPlannedEventInfoDetails", e);
    }
}
