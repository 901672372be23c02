// The tools dialog: race-time estimate, pace band, calendars and reports.

#include "Tools.h"
#include "ui_Tools.h"
#include "WindowPlacement.h"

#include "ActivityCalendar.h"
#include "AppState.h"
#include "Conversions.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "EventText.h"
#include "ListLoaders.h"
#include "Lookups.h"
#include "NumberEdit.h"
#include "Numbers.h"
#include "PaceBand.h"
#include "ReportViewer.h"
#include "Settings.h"
#include "TimeBoxTyping.h"
#include "UiHelpers.h"
#include "UiService.h"
#include "WaitCursor.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScopeGuard>
#include <QScreen>

namespace {
// Unit name given to ReportException and RunReported, so each logged failure names this dialog.
constexpr const char *TOOLS_UNIT = "Tools";

// The unit word of a distance unit's display name: "Mile(s)" -> "mile", or
// "miles" for a distance above 1.
QString UnitWordOf(const QString &displayName, double distance)
{
    // Takes the text before the first "(", trimmed and lowercased; a name without "(" is used
    // whole. The plural applies only above 1, so 1 stays "mile", 1.5 gives "miles" and 0.5 stays
    // "mile".
    QString word = displayName.section(QLatin1Char('('), 0, 0).trimmed().toLower();
    if (distance > 1)
        word += QLatin1Char('s');
    return word;
}
} // namespace

TfrmTools::TfrmTools(QWidget *parent) : QDialog(parent), Today(QDate::currentDate()), ui(std::make_unique<Ui::frmTools>())
{
    ui->setupUi(this);
    KeepInsideScreen(this);
    // The pace band and the calendars are shown through this member. By default it previews or
    // prints through ShowReport, with this dialog as parent.
    ShowDocument = [this](TBandReport &report, bool preview) { ShowReport(report, preview, this); };
    // The filter hands each typed text to edtPaceDistanceKeyPress before the box accepts it.
    ui->edtPaceDistance->setValidator(
        new TNumberKeyFilter(ui->edtPaceDistance, [this](QString &text) { edtPaceDistanceKeyPress(text); }));
    InstallTimeBoxTyping(ui->mskEditOne);
    InstallTimeBoxTyping(ui->mskPaceTime);
    // Connected before FormCreate, so the handlers whose widgets FormCreate does not block (pace
    // distance list, pace time) already run while the form is filled.
    ConnectSignals();
    InstallHelpKey(this);
    FormCreate();
}

TfrmTools::~TfrmTools() = default;

void TfrmTools::ConnectSignals()
{
    // Close goes through accept and so through done, which saves the preferences.
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCalcEstimate, &QPushButton::clicked, this, [this] { btnCalcEstimateClick(); });
    connect(ui->btnPaceBand, &QPushButton::clicked, this, [this] { btnPaceBandClick(); });
    // Calculate only shows the goal pace, while Create also builds and shows the band. Both run
    // btnPaceBandCreateClick.
    connect(ui->btnPaceCalculate, &QPushButton::clicked, this, [this] { btnPaceBandCreateClick(false); });
    connect(ui->btnPaceBandCreate, &QPushButton::clicked, this, [this] { btnPaceBandCreateClick(true); });
    connect(ui->cmbDistanceOne, &QComboBox::currentIndexChanged, this, &TfrmTools::cmbDistanceOneChange);
    connect(ui->cmbDistanceTwo, &QComboBox::currentIndexChanged, this, &TfrmTools::cmbDistanceTwoChange);
    connect(ui->mskEditOne, &QLineEdit::textChanged, this, &TfrmTools::mskEditOneChange);
    connect(ui->mskPaceTime, &QLineEdit::textChanged, this, &TfrmTools::mskPaceTimeChange);
    connect(ui->cmbPaceDistance, &QComboBox::currentIndexChanged, this, &TfrmTools::cmbPaceDistanceChange);
    connect(ui->edtPaceDistance, &QLineEdit::textEdited, this, &TfrmTools::edtPaceDistanceKeyUp);
    // The distance is settled when the user leaves the box, so that a decimal
    // can be typed digit by digit.
    connect(ui->edtPaceDistance, &QLineEdit::editingFinished, this, [this] { edtPaceDistanceChange(); });
    connect(ui->btnViewCalendar, &QPushButton::clicked, this, [this] { btnViewCalendarClick(false); });
    connect(ui->btnPrintCalendar, &QPushButton::clicked, this, [this] { btnViewCalendarClick(true); });
    // The report flag means preview, so View passes true and Print false. This is the opposite of
    // the calendar buttons, whose flag means print.
    connect(ui->btnViewReport, &QPushButton::clicked, this, [this] { btnViewReportClick(true); });
    connect(ui->btnPrintReport, &QPushButton::clicked, this, [this] { btnViewReportClick(false); });
}

void TfrmTools::FormCreate()
{
    try {
        // The blockers last for the whole try block, so clearing, filling and loading preferences
        // into these three widgets run no change handler. The explicit Enable calls near the end
        // set the buttons instead.
        const QSignalBlocker b1(ui->cmbDistanceOne), b2(ui->cmbDistanceTwo), b3(ui->mskEditOne);
        ui->cmbDistanceOne->clear();
        ui->cmbDistanceTwo->clear();
        gblLoadDistanceTypes(ui->cmbPaceDistance);
        // Nothing is chosen until LoadPreferences restores a saved index.
        ui->cmbPaceDistance->setCurrentIndex(-1);
        ui->lblTargetPace->clear();
        ui->mskEditOne->setText(kZeroTime);
        ui->lblTargetRaceTime->setText(kZeroTime);
        // Cleared together with the two lists, because each list item's data is a position in this
        // vector.
        m_raceDistances.clear();
        for (const TRaceTimeStructure &distance : RaceDistances())
            AddRaceDistance(distance.Name, distance.Distance, distance.Scale);
        ui->cmbDistanceOne->setCurrentIndex(-1);
        ui->cmbDistanceTwo->setCurrentIndex(-1);
        LoadPreferences();
        // The calendars start their weeks where the main window's does (1 =
        // Sunday ... 7 = Saturday; Qt counts 1 = Monday ... 7 = Sunday).
        const int weekStart = frmMainState().WeekStartsOn;
        // Worked: 1 (Sunday) gives (1+5)%7+1 = 7, Qt::Sunday; 2 (Monday) gives 1; 7 (Saturday)
        // gives 6. A value outside 1..7 falls back to Sunday.
        const auto firstDay = Qt::DayOfWeek(weekStart >= 1 && weekStart <= 7 ? (weekStart + 5) % 7 + 1 : 7);
        ui->moCal->setFirstDayOfWeek(firstDay);
        ui->moCalReport->setFirstDayOfWeek(firstDay);
        ui->moCal->setSelectedDate(Today);
        ui->moCalReport->setSelectedDate(Today);
        EnableRaceEstimateControls();
        EnablePaceBandControls();
        ui->pgcTools->setCurrentIndex(0);
    } catch (const std::exception &e) {
        ReportException(TOOLS_UNIT, "FormCreate", e);
    }
}

void TfrmTools::AddRaceDistance(const QString &name, int metres, int system)
{
    TRaceTimeStructure distance;
    distance.Distance = metres;
    distance.Name = name;
    distance.Scale = system;
    // The index is taken before the push, so the first distance is 0 and each item's data equals
    // its position in m_raceDistances.
    const int index = int(m_raceDistances.size());
    m_raceDistances.push_back(std::move(distance));
    ui->cmbDistanceOne->addItem(name, index);
    ui->cmbDistanceTwo->addItem(name, index);
}

void TfrmTools::LoadPreferences()
{
    try {
        auto s = OpenSettingsKey(QStringLiteral("Tools"));
        int top = 0, left = 0, value = 0;
        // The position is used only when both coordinates were read.
        if (ReadInt(*s, QStringLiteral("ToolsTop"), top) && ReadInt(*s, QStringLiteral("ToolsLeft"), left)) {
            // Only where the dialog is wholly on a screen.
            const QRect wanted(QPoint(left, top), sizeHint());
            for (const QScreen *screen : QGuiApplication::screens())
                if (screen->availableGeometry().contains(wanted)) {
                    move(left, top);
                    break;
                }
        }
        // A saved index is applied only in -1..count-1, where -1 clears the choice. A larger
        // value, from a list that has since shrunk, is ignored.
        auto index = [&](const char *name, QComboBox *combo) {
            if (ReadInt(*s, QLatin1String(name), value) && value >= -1 && value < combo->count())
                combo->setCurrentIndex(value);
        };
        index("RaceDistanceFrom", ui->cmbDistanceOne);
        index("RaceDistanceTo", ui->cmbDistanceTwo);
        index("PaceBandGoalDistance", ui->cmbPaceDistance);
        // 1 means one month and any other value two months, matching the 1 or 2 that
        // SavePreferences writes. PaceScale works the same way: 1 is imperial and anything else
        // metric.
        if (ReadInt(*s, QStringLiteral("ReportStyle"), value))
            (value == 1 ? ui->radMonthOne : ui->radMonthTwo)->setChecked(true);
        if (ReadInt(*s, QStringLiteral("PaceScale"), value))
            (value == 1 ? ui->radImperial : ui->radMetric)->setChecked(true);
        // The stored distance is settled through PaceDistanceText before it is shown, defaulting
        // to "0".
        ui->edtPaceDistance->setText(PaceDistanceText(s->value(QStringLiteral("PaceBandDistanceValue"), QStringLiteral("0")).toString()));
        const QString goal = s->value(QStringLiteral("PaceBandGoalTime"), kZeroTime).toString();
        // A stored goal that is neither a valid event time nor the zero time is replaced by the
        // zero time.
        ui->mskPaceTime->setText(IsValidEventTime(goal) || goal == kZeroTime ? goal : kZeroTime);
    } catch (const std::exception &e) {
        ReportException(TOOLS_UNIT, "LoadPreferences", e);
    }
}

void TfrmTools::SavePreferences()
{
    try {
        auto s = OpenSettingsKey(QStringLiteral("Tools"));
        s->setValue(QStringLiteral("ToolsTop"), y());
        s->setValue(QStringLiteral("ToolsLeft"), x());
        s->setValue(QStringLiteral("RaceDistanceFrom"), ui->cmbDistanceOne->currentIndex());
        s->setValue(QStringLiteral("RaceDistanceTo"), ui->cmbDistanceTwo->currentIndex());
        s->setValue(QStringLiteral("ReportStyle"), ui->radMonthOne->isChecked() ? 1 : 2);
        s->setValue(QStringLiteral("PaceScale"), ui->radImperial->isChecked() ? 1 : 0);
        s->setValue(QStringLiteral("PaceBandDistanceValue"), ui->edtPaceDistance->text());
        s->setValue(QStringLiteral("PaceBandGoalDistance"), ui->cmbPaceDistance->currentIndex());
        // An empty time box is stored as the zero time, so LoadPreferences always reads back a
        // time.
        const QString goal = TimeBoxValue(ui->mskPaceTime);
        s->setValue(QStringLiteral("PaceBandGoalTime"), goal.isEmpty() ? kZeroTime : goal);
        // Syncing and then checking the status turns a write failure into a reported exception. It
        // is caught below, so closing still goes on.
        s->sync();
        if (s->status() != QSettings::NoError)
            throw std::runtime_error("The tools' settings could not be saved.");
    } catch (const std::exception &e) {
        ReportException(TOOLS_UNIT, "SavePreferences", e);
    }
}

void TfrmTools::done(int result)
{
    // m_saved makes the save happen once even if done is called more than once.
    if (!m_saved) {
        m_saved = true;
        SavePreferences();
    }
    QDialog::done(result);
}

bool TfrmTools::TimeMissing(const QLineEdit *edit)
{
    // A blank or zero time, and a text that is no duration. Times are of two
    // hour digits: the pace of a goal of a hundred hours or more cannot be
    // read back, so such a time is asked for again instead of failing.
    const QString read = TimeBoxValue(edit);
    // Worked: "01:30:00" has its colon at index 2, so it is present; a three-digit hour such as
    // "100:00:00" puts it at 3, so the time counts as missing.
    return read.isEmpty() || read == kZeroTime || read.indexOf(QLatin1Char(':')) != 2;
}

void TfrmTools::SetBold(QLabel *label, bool bold)
{
    QFont f = label->font();
    f.setBold(bold);
    label->setFont(f);
}

void TfrmTools::EnableRaceEstimateControls()
{
    const bool from = ui->cmbDistanceOne->currentIndex() >= 0;
    const bool time = !TimeMissing(ui->mskEditOne);
    const bool to = ui->cmbDistanceTwo->currentIndex() >= 0;
    // The band button follows the estimate button because btnPaceBandClick needs the same three
    // inputs.
    ui->btnCalcEstimate->setEnabled(from && time && to);
    ui->btnPaceBand->setEnabled(ui->btnCalcEstimate->isEnabled());
    // Each label of a missing input turns bold, showing the user what keeps the buttons disabled.
    SetBold(ui->lblRaceFrom, !from);
    SetBold(ui->lblRaceFromTime, !time);
    SetBold(ui->lblRaceTo, !to);
}

void TfrmTools::EnablePaceBandControls()
{
    const bool distance = ui->cmbPaceDistance->currentIndex() >= 0;
    const bool time = !TimeMissing(ui->mskPaceTime);
    ui->btnPaceBandCreate->setEnabled(distance && time);
    ui->btnPaceCalculate->setEnabled(ui->btnPaceBandCreate->isEnabled());
    SetBold(ui->lblPaceDistance, !distance);
    SetBold(ui->lblPaceGoal, !time);
}

void TfrmTools::cmbDistanceOneChange()
{
    // Any change to the race inputs resets the estimate to the zero time. btnPaceBandClick then
    // computes it again instead of using a stale one.
    ui->lblTargetRaceTime->setText(kZeroTime);
    EnableRaceEstimateControls();
}

void TfrmTools::cmbDistanceTwoChange()
{
    ui->lblTargetRaceTime->setText(kZeroTime);
    EnableRaceEstimateControls();
}

void TfrmTools::mskEditOneChange()
{
    ui->lblTargetRaceTime->setText(kZeroTime);
    EnableRaceEstimateControls();
}

void TfrmTools::mskPaceTimeChange() { EnablePaceBandControls(); }

void TfrmTools::cmbPaceDistanceChange() { EnablePaceBandControls(); }

void TfrmTools::edtPaceDistanceKeyPress(QString &text) { FilterNumberText(text); }

void TfrmTools::edtPaceDistanceKeyUp() { ZeroWhenEmpty(ui->edtPaceDistance); }

void TfrmTools::btnCalcEstimateClick()
{
    const auto &distances = m_raceDistances;
    // The item data is the index into m_raceDistances. The currentIndex checks are needed because
    // with no selection toInt yields 0, which would look like the first distance.
    const int one = ui->cmbDistanceOne->currentData().toInt();
    const int two = ui->cmbDistanceTwo->currentData().toInt();
    if (ui->cmbDistanceOne->currentIndex() < 0 || ui->cmbDistanceTwo->currentIndex() < 0
        || std::max(one, two) >= int(distances.size()))
        return;
    // The time box is corrected before its value is read.
    CorrectTimeBox(ui->mskEditOne);
    // A time that cannot be read is reported here, once.
    RunReported(TOOLS_UNIT, "btnCalcEstimateClick", [&] {
        ui->lblTargetRaceTime->setText(EstimateRaceTime(distances[size_t(one)].Distance,
                                                        distances[size_t(two)].Distance, TimeBoxValue(ui->mskEditOne)));
    });
    EnableRaceEstimateControls();
}

void TfrmTools::btnPaceBandClick()
{
    try {
        // A zero estimate, meaning one not yet computed or reset by an input change, is computed
        // first from the current inputs.
        if (ui->lblTargetRaceTime->text() == kZeroTime)
            btnCalcEstimateClick();
        const int two = ui->cmbDistanceTwo->currentData().toInt();
        if (ui->cmbDistanceTwo->currentIndex() < 0 || two >= int(m_raceDistances.size()))
            return;
        const TRaceTimeStructure &target = m_raceDistances[size_t(two)];
        const bool imperial = target.Scale == MEASURE_IMPERIAL;
        // The target's metres converted into its own unit. An imperial scale picks miles and
        // min/mile; any other scale falls to kilometres and min/km.
        const double distance = target.Distance / MetresPerSystemUnit(target.Scale);
        const int system = imperial ? MEASURE_IMPERIAL : MEASURE_METRIC;
        const QString paceUnit = imperial ? QStringLiteral("min/mile") : QStringLiteral("min/km");
        const int unitId = GetSystemLookupTableID(imperial ? QStringLiteral("SCALE_DISTANCE_MI") : QStringLiteral("SCALE_DISTANCE_KM"));
        // Rounded to one decimal with ties to even. Both the distance text and the unit word use
        // this value, so a rounded 1.0 keeps "mile" singular.
        const double rounded = RoundTiesEven(distance, 1);
        const QString distanceText = FloatToStr(rounded);
        const QString time = FormatTimeToMask(ui->lblTargetRaceTime->text());
        const QString pace = GetAveragePace(distanceText, system, unitId, time);
        CreatePaceBand(pace, paceUnit, distanceText, unitId, system, time, UnitWordOf(GetDistanceValue(unitId), rounded));
    } catch (const std::exception &e) {
        ReportException(TOOLS_UNIT, "btnPaceBandClick", e);
    }
}

void TfrmTools::edtPaceDistanceChange()
{
    const QString settled = PaceDistanceText(ui->edtPaceDistance->text());
    // Written back only when settling changed the text.
    if (settled != ui->edtPaceDistance->text())
        ui->edtPaceDistance->setText(settled);
}

void TfrmTools::btnPaceBandCreateClick(bool create)
{
    try {
        // Settled here as well, so the text read below is normalized even if editingFinished has
        // not yet run.
        edtPaceDistanceChange();
        CorrectTimeBox(ui->mskPaceTime);
        const QString listText = ui->cmbPaceDistance->currentText();
        const QString distanceText = ui->edtPaceDistance->text();
        double distance = 0;
        // The parse result is not checked. An unreadable text leaves 0, which only makes the unit
        // word singular; the pace itself is computed from the text.
        TryParseNumber(distanceText, distance);
        const int unitId = GetDistanceTableID(listText);
        // The radio, not the distance's unit, picks the pace unit, so a distance in kilometres can
        // get a band in min/mile.
        const bool imperial = ui->radImperial->isChecked();
        const int system = imperial ? MEASURE_IMPERIAL : MEASURE_METRIC;
        const QString paceUnit = imperial ? QStringLiteral("min/mile") : QStringLiteral("min/km");
        const QString goal = TimeBoxValue(ui->mskPaceTime);
        const QString pace = GetAveragePace(distanceText, system, unitId, goal);
        ui->lblTargetPace->setText(pace + QLatin1Char(' ') + paceUnit);
        if (create)
            CreatePaceBand(pace, paceUnit, distanceText, unitId, system, goal, UnitWordOf(listText, distance));
    } catch (const std::exception &e) {
        ReportException(TOOLS_UNIT, "btnPaceBandCreateClick", e);
    }
}

void TfrmTools::CreatePaceBand(const QString &pace, const QString &paceUnit, const QString &distance, int unitId,
                               int paceSystem, const QString &goalTime, const QString &unitWord)
{
    try {
        // An empty or not-available pace gives a message instead of a band.
        if (pace == kNotAvailable || pace.isEmpty()) {
            ShowMessage(TUiService::Information, QStringLiteral("Please enter a distance above 0."),
                        TUiService::OkButton, this);
            return;
        }
        // The report lives on the stack and exists only while ShowDocument handles it.
        TfrmPaceBand report(ComputePaceBand(pace, paceUnit, distance, unitId, paceSystem, goalTime, unitWord));
        ShowDocument(report, true);
    } catch (const std::exception &e) {
        ReportException(TOOLS_UNIT, "CreatePaceBand", e);
    }
}

void TfrmTools::btnViewCalendarClick(bool print)
{
    try {
        TdbModule &db = RequiredDbModule();
        const TMainState &state = frmMainState();
        // With no event type chosen, index -1 becomes filter 0.
        const int filter = ui->cmbCalEventType->currentIndex() < 0 ? 0 : ui->cmbCalEventType->currentIndex();
        const QDate date = ui->moCal->selectedDate();
        // The calendar is freed once shown, also after a failure.
        const auto freeReports = qScopeGuard([this] {
            MonthlyCalendarReport.reset();
            BiMonthlyCalendarReport.reset();
        });
        TBandReport *report = nullptr;
        // Elapsed times the months could not add: reported once for the calendar.
        int unaddedTimes = 0;
        QString firstUnaddedTime;
        {
            // The wait cursor covers only building the months; it ends before the unadded times
            // are reported and the document is shown.
            TWaitCursor wait;
            const TCalendarMonth first =
                BuildCalendarMonth(db, state.CurrentUser, date, filter, state.DistanceScaleID);
            unaddedTimes = first.unaddedTimes;
            firstUnaddedTime = first.firstUnaddedTime;
            if (ui->radMonthOne->isChecked()) {
                MonthlyCalendarReport = std::make_unique<TfrmMonthly>(first);
                report = MonthlyCalendarReport.get();
            } else {
                const TCalendarMonth second =
                    BuildCalendarMonth(db, state.CurrentUser, date.addMonths(1), filter, state.DistanceScaleID);
                // The first unadded time kept is the earliest one. Worked: first month 0 and
                // second 3 takes the second's text, total 3; first 2 and second 3 keeps the
                // first's text, total 5.
                if (unaddedTimes == 0)
                    firstUnaddedTime = second.firstUnaddedTime;
                unaddedTimes += second.unaddedTimes;
                BiMonthlyCalendarReport = std::make_unique<TfrmBiMonthly>(first, second);
                report = BiMonthlyCalendarReport.get();
            }
        }
        ReportUnaddedTimes(unaddedTimes, firstUnaddedTime);
        ShowDocument(*report, !print);
    } catch (const std::exception &e) {
        ReportException(TOOLS_UNIT, "btnViewCalendarClick", e);
    }
}

void TfrmTools::btnViewReportClick(bool preview)
{
    try {
        QString start, end, title;
        // start, end and title are filled from the chosen date, the current-month radio and Today.
        ReportPageArguments(ui->moCalReport->selectedDate(), ui->radCurrentMonth->isChecked(), Today, start, end, title);
        const int filter = ui->cmbRptEventType->currentIndex() < 0 ? 0 : ui->cmbRptEventType->currentIndex();
        ViewReport(start, end, filter, preview, title, ui->chkDetailedInfo->isChecked(), CurrentReportContext(), this,
                   ShowDocument);
    } catch (const std::exception &e) {
        ReportException(TOOLS_UNIT, "btnViewReportClick", e);
    }
}
