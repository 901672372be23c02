/*
 * A settings dialog that runs in one of two modes chosen in FormCreate: a preferences view (units,
 * display choices, the event editor's tab order, the title template, gear types and weather
 * conditions) or a data-management view of five rows, each a combo box with add, modify and delete
 * buttons. The constructor builds the controls, fills m_rows and the two list editors, and only
 * then calls FormCreate, which restores the window position and sets up one mode. Preferences go
 * from the shared TMainState into the controls in ShowPreferences and back in SavePreferences, on
 * Apply or, in settings mode, on OK. OK and Close both end in done, which stores the window
 * position first. Handlers run inside Reported, so an exception is reported under the "Settings"
 * unit instead of escaping into Qt.
 */
#include "SettingsDialog.h"
#include "ui_Settings.h"
#include "WindowPlacement.h"

#include "DataModule.h"
#include "ErrorLog.h"
#include "ListEditor.h"
#include "EventText.h"
#include "ListLoaders.h"
#include "Lookups.h"
#include "NewEntity.h"
#include "Settings.h"
#include "TrayPreference.h"
#include "UiHelpers.h"
#include "UiService.h"

#include <QKeyEvent>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>

#include <algorithm>

namespace {

constexpr const char *UNIT_NAME = "Settings";
// The number of tabs read from DefaultTabOrder; it also decides on which rows the tab Down arrow
// is enabled.
constexpr int TAB_COUNT = 3;
// The number of pieces in the title template, each three characters long, so a complete template
// has 15 characters.
constexpr int TITLE_COUNT = 5;

// Maps a tab digit to its caption; any digit other than 1 to 3 gives an empty caption, and the row
// is still added, with blank text.
QString TabCaption(int tabId)
{
    switch (tabId) {
    case 1: return QStringLiteral("Vital Statistics");
    case 2: return QStringLiteral("Lap Data");
    case 3: return QStringLiteral("Event Notes");
    default: return QString();
    }
}

// Maps a template piece's two-character code to its caption; an unknown code yields an empty
// caption and a blank row, not an error.
QString TitleCaption(const QString &code)
{
    if (code == QLatin1String("D%")) return QStringLiteral("Date");
    if (code == QLatin1String("L%")) return QStringLiteral("Class");
    if (code == QLatin1String("E%")) return QStringLiteral("Event Type");
    if (code == QLatin1String("C%")) return QStringLiteral("Course");
    if (code == QLatin1String("T%")) return QStringLiteral("Distance");
    return QString();
}

// Runs a handler and reports what it throws under the dialog's unit.
template <typename Work> void Reported(const char *procedure, Work &&work)
{
    RunReported(UNIT_NAME, procedure, std::forward<Work>(work));
}

} // namespace

// ================================================================ creation

TfrmSettings::TfrmSettings(QWidget *owner, int mode, TMainState &state)
    : QDialog(owner), ui(std::make_unique<Ui::frmSettings>()), m_state(state)
{
    // The whole construction runs inside Reported, so a throw during setup is reported and the
    // constructor still returns. setupUi has to come first because every later step reaches the
    // controls through ui.
    Reported("CreateWithParam", [&] {
        ui->setupUi(this);
        KeepInsideScreen(this);
        Mode = mode;

        // A replaceable hook: the add and modify handlers call it only when it is set. This
        // default opens a modal TfrmNewEntity, and the entity id is -1 for a new entity.
        OpenEntityDialog = [this](int entityMode, int entityId) {
            TfrmNewEntity dialog(this, entityMode, entityId);
            dialog.exec();
        };

        connect(ui->btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
        connect(ui->btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(); });
        connect(ui->btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });

        // A window-wide F1 shortcut, so help opens whichever child has focus; FormKeyDown decides
        // whether help is available.
        auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
        help->setContext(Qt::WindowShortcut);
        connect(help, &QShortcut::activated, this, [this] { FormKeyDown(Qt::Key_F1); });

        // Each row ties a kind to its combo, its three buttons, the form modes for new and modify,
        // and the word used in the delete question. The handlers find their row by comparing
        // button or combo pointers. These rows have to be filled before FormCreate, because
        // data-management setup walks through them.
        m_rows = {{
            {KIND_EVENT_TYPE, ui->cboEventTypes, ui->btnAdd_EventType, ui->btnMod_EventType, ui->btnDel_EventType,
             FORM_MODE_NEW_EVENT_TYPE, FORM_MODE_MODIFY_EVENT_TYPE, "event type"},
            {KIND_COURSE, ui->cboCourses, ui->btnAdd_Course, ui->btnMod_Course, ui->btnDel_Course,
             FORM_MODE_NEW_COURSE, FORM_MODE_MODIFY_COURSE, "course"},
            {KIND_GEAR, ui->cboGear, ui->btnAdd_Gear, ui->btnMod_Gear, ui->btnDel_Gear, FORM_MODE_NEW_GEAR,
             FORM_MODE_MODIFY_GEAR, "gear"},
            {KIND_USER, ui->cboModUsers, ui->btnAdd_User, ui->btnMod_User, ui->btnDel_User, FORM_MODE_NEW_USER,
             FORM_MODE_MODIFY_USER, "user"},
            {KIND_RACE, ui->cboRaces, ui->btnAdd_Race, ui->btnMod_Race, ui->btnDel_Race, FORM_MODE_NEW_RACE,
             FORM_MODE_MODIFY_RACE, "race"},
        }};
        // The list editors are created in both modes. They have to exist before
        // ConnectPreferences, whose handlers call into m_gearTypes and m_wxConditions.
        SetUpListEditors();

        // Runs last, once the rows and editors it relies on exist.
        FormCreate();
    });
}

TfrmSettings::~TfrmSettings()
{
    // The controls go after this part of the dialog: neither the filters nor
    // the handlers connected to their signals may run for a half-destroyed
    // dialog.
    for (QObject *watched : {static_cast<QObject *>(ui->lbeGearType), static_cast<QObject *>(ui->lstGearType),
                             static_cast<QObject *>(ui->lbeWXCondition), static_cast<QObject *>(ui->lstWxCondition)})
        if (watched)
            watched->removeEventFilter(this);
    for (QObject *child : findChildren<QObject *>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

// The position is restored first. UserChanged starts false for each opening. Every mode other than
// FORM_MODE_DATA_MANAGEMENT gets the preferences pages.
void TfrmSettings::FormCreate()
{
    Reported("FormCreate", [&] {
        GetFormLayout();
        UserChanged = false;
        if (Mode == FORM_MODE_DATA_MANAGEMENT)
            SetUpDataManagement();
        else
            SetUpPreferences();
    });
}

void TfrmSettings::SetUpPreferences()
{
    // The first page is shown on every opening; the data-management panel is hidden in this mode.
    ui->pgcSettings->setCurrentIndex(0);
    ui->pnlDataMgmt->hide();
    ui->cboDistance->setToolTip(QStringLiteral("This will be selected whenever a distance is entered.") + QLatin1Char('\n')
                                + QStringLiteral("You may override this when you define an event."));

    // The lists are filled before ShowPreferences, because it selects entries by index:
    // cboDistance by DefaultDistance, cboWeekStartsOn by WeekStartsOn - 1.
    gblLoadAllUsers(ui->cboUsers);
    gblLoadDistanceTypes(ui->cboDistance);
    LoadDaysOfWeek();
    ShowPreferences();
    LoadDefaultTabOrder();
    LoadDefaultTitleOrder();
    LoadGearTypes();
    LoadWxConditions();

    // Both lists are cleared under signal blockers and left without a current row, so the tab
    // arrows start disabled. The title arrows come from currentRow: at -1 both are off, and for
    // rows 0 to 3 Down is enabled.
    ui->spdTabUp->setEnabled(false);
    ui->spdTabDown->setEnabled(false);
    const int title = ui->chkTitle->currentRow();
    ui->spdTitleUp->setEnabled(title > 0);
    ui->spdTitleDown->setEnabled(title >= 0 && title <= TITLE_COUNT - 2);
    UpdateTitlePreview();
    // Signals are connected only after the controls are filled, so loading never runs the change
    // handlers.
    ConnectPreferences();
}

void TfrmSettings::ShowPreferences()
{
    // DefaultDistance is used directly as a combo index. WeekStartsOn is 1-based (1 is Sunday at
    // index 0), and SavePreferences adds the 1 back. Any temperature value other than Fahrenheit
    // shows Celsius, and any measurement value other than Imperial shows Metric.
    ui->cboDistance->setCurrentIndex(m_state.DefaultDistance);
    ui->rdbFahrenheit->setChecked(m_state.DefaultTemperatureScale == TEMP_FAHRENHEIT);
    ui->rdbCelsius->setChecked(m_state.DefaultTemperatureScale != TEMP_FAHRENHEIT);
    ui->rdbImperial->setChecked(m_state.DefaultMeasurementScale == MEASURE_IMPERIAL);
    ui->rdbMetric->setChecked(m_state.DefaultMeasurementScale != MEASURE_IMPERIAL);
    ui->cboWeekStartsOn->setCurrentIndex(m_state.WeekStartsOn - 1);
    ui->chkMinimizeToTray->setChecked(m_state.MinimizeToTray);
    NoteTrayAvailability(ui->chkMinimizeToTray, SystemTrayAvailable());
    ui->cboInitSelect->setCurrentIndex(m_state.InitialSelection);
    ui->cboAfterNewEvent->setCurrentIndex(m_state.AfterNewEvent);
    ui->chkExpEvents->setChecked(m_state.ExpandLoggedEvents);
    ui->chkExpPlanEvents->setChecked(m_state.ExpandPlannedEvents);
    ui->chkExpReports->setChecked(m_state.ExpandReports);
    // Any week-display value other than WEEK_DISPLAY_LOGGED selects the logged-and-planned radio.
    ui->radLoggedEvents->setChecked(m_state.CurrentWeekDisplay == WEEK_DISPLAY_LOGGED);
    ui->radLoggedPlannedEvents->setChecked(m_state.CurrentWeekDisplay != WEEK_DISPLAY_LOGGED);
}

void TfrmSettings::ConnectPreferences()
{
    connect(ui->spdTabUp, &QToolButton::clicked, this, [this] { spdTabUpClick(); });
    connect(ui->spdTabDown, &QToolButton::clicked, this, [this] { spdTabDownClick(); });
    // Moving the current row refreshes the tab arrows' enabled state.
    connect(ui->lstTabOrder, &QListWidget::currentRowChanged, this, [this] { lstTabOrderClick(); });
    connect(ui->spdTitleUp, &QToolButton::clicked, this, [this] { spdTitleUpClick(); });
    connect(ui->spdTitleDown, &QToolButton::clicked, this, [this] { spdTitleDownClick(); });
    connect(ui->chkTitle, &QListWidget::currentRowChanged, this, [this] { chkTitleClick(); });
    // A click on an item's box toggles it through the view (itemChanged comes
    // first); a click elsewhere on the item toggles it here, so every click
    // toggles exactly once.
    connect(ui->chkTitle, &QListWidget::itemPressed, this, [this] { TitleCheckClicked = false; });
    connect(ui->chkTitle, &QListWidget::itemChanged, this, [this] { chkTitleClickCheck(); });
    // Toggles the item only if no itemChanged came since the press, and then clears the flag. For
    // example, a click on an item's text gives pressed, no itemChanged, then clicked, so the
    // toggle happens here.
    connect(ui->chkTitle, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { chkTitleMouseUp(item); });

    // Every keystroke in the gear entry goes to the gear editor's EntryChanged, which keeps its
    // save button in step with the text.
    connect(ui->lbeGearType, &QLineEdit::textChanged, this, [this] { lbeGearType_OLDChange(); });
    connect(ui->btnAddGear, &QPushButton::clicked, this, [this] { btnAddGearClick(); });
    connect(ui->lstGearType, &QListWidget::itemDoubleClicked, this, [this] { lstGearTypeDblClick(); });
    connect(ui->lbeWXCondition, &QLineEdit::textChanged, this, [this] { lbeWxCondition_OLDChange(); });
    connect(ui->btnWxSave, &QPushButton::clicked, this, [this] { btnWxSaveClick(); });
    connect(ui->lstWxCondition, &QListWidget::itemDoubleClicked, this, [this] { lstWxConditionDblClick(); });
    // The filters catch Escape and Delete before the widgets and the dialog see them. The
    // destructor removes them again.
    for (QObject *watched : {static_cast<QObject *>(ui->lbeGearType), static_cast<QObject *>(ui->lstGearType),
                             static_cast<QObject *>(ui->lbeWXCondition), static_cast<QObject *>(ui->lstWxCondition)})
        watched->installEventFilter(this);
    // Return in an edit saves its entry, not the whole dialog.
    connect(ui->lbeGearType, &QLineEdit::returnPressed, this, [this] {
        // Return saves only when the editor has enabled its button, so an entry the editor would
        // not accept is left as typed.
        if (ui->btnAddGear->isEnabled())
            btnAddGearClick();
    });
    connect(ui->lbeWXCondition, &QLineEdit::returnPressed, this, [this] {
        if (ui->btnWxSave->isEnabled())
            btnWxSaveClick();
    });
}

void TfrmSettings::SetUpDataManagement()
{
    // The font scale multiplies the minimum size set at the end, so the dialog grows with larger
    // fonts.
    const double scale = GetFontSize(this);
    setWindowTitle(QStringLiteral("Data Management"));
    ui->pgcSettings->hide();
    ui->btnApply->hide();
    // OK and Close stand beside the rows.
    ui->layButtons->removeWidget(ui->btnOk);
    ui->layButtons->removeWidget(ui->btnClose);
    ui->layDataButtons->addWidget(ui->btnOk);
    ui->layDataButtons->addWidget(ui->btnClose);
    ui->layDataButtons->addStretch(1);

    // Every combo is filled and left without a selection before its signals are connected, so the
    // first fill never runs EnableDataButtons.
    for (const TDataRow &row : m_rows)
        RefillRow(row);
    ConnectDataManagement();

    // Activating the layout makes sizeHint account for the moved buttons and the hidden pages. The
    // size is at least 303 by 300 times the scale: at a scale of 1.25 that is 378 by 375.
    layout()->activate();
    const QSize hint = sizeHint();
    resize(std::max(hint.width(), int(303 * scale)), std::max(hint.height(), int(300 * scale)));
}

void TfrmSettings::ConnectDataManagement()
{
    // Each lambda captures its widget pointer by value; the handler then finds the row again from
    // that pointer.
    for (TDataRow &row : m_rows) {
        QComboBox *list = row.list;
        connect(list, &QComboBox::currentIndexChanged, this, [this, list] { EnableDataButtons(list); });
        QToolButton *add = row.add;
        QToolButton *modify = row.modify;
        QToolButton *remove = row.remove;
        connect(add, &QToolButton::clicked, this, [this, add] { AddSelectedItem(add); });
        connect(modify, &QToolButton::clicked, this, [this, modify] { ModifySelectedItem(modify); });
        connect(remove, &QToolButton::clicked, this, [this, remove] { DeleteSelectedItem(remove); });
    }
}

void TfrmSettings::LoadDaysOfWeek()
{
    Reported("LoadDaysOfWeek", [&] {
        // Index 0 (Sunday) matches a WeekStartsOn of 1. ShowPreferences then sets the stored day.
        const QSignalBlocker blocker(ui->cboWeekStartsOn);
        ui->cboWeekStartsOn->clear();
        ui->cboWeekStartsOn->addItems({QStringLiteral("Sunday"), QStringLiteral("Monday"), QStringLiteral("Tuesday"),
                                       QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
                                       QStringLiteral("Saturday")});
        ui->cboWeekStartsOn->setCurrentIndex(0);
    });
}

void TfrmSettings::LoadDefaultTabOrder()
{
    Reported("LoadDefaultTabOrder", [&] {
        const QSignalBlocker blocker(ui->lstTabOrder);
        ui->lstTabOrder->clear();
        // DefaultTabOrder holds one digit per tab: "213", for example, lists Lap Data, Vital
        // Statistics, Event Notes. At most TAB_COUNT characters are read, and a shorter string
        // gives fewer rows. A non-digit throws, leaving the rows already added in place.
        const QString order = m_state.DefaultTabOrder;
        for (int i = 0; i < TAB_COUNT && i < order.size(); ++i) {
            if (!order[i].isDigit())
                throw std::invalid_argument(
                    QStringLiteral("'%1' is not a valid integer value.").arg(order[i]).toStdString());
            auto tab = std::make_shared<TTabOrderStructure>();
            tab->tab_id = order[i].digitValue();
            tab->caption = TabCaption(tab->tab_id);
            AddItemObject(ui->lstTabOrder, tab->caption, tab);
        }
    });
}

void TfrmSettings::LoadDefaultTitleOrder()
{
    Reported("LoadDefaultTitleOrder", [&] {
        const QSignalBlocker blocker(ui->chkTitle);
        ui->chkTitle->clear();
        const QString titleTemplate = m_state.DefaultTitle;
        for (int position = 1; position <= TITLE_COUNT; ++position) {
            // Each piece is a sign followed by a two-character code, and piece p starts at 3p - 3.
            // For example, in "+D%-L%+E%+C%-T%" piece 2 starts at 3 and reads '-' then "L%",
            // giving an unchecked Class row. A template under 15 characters throws after the
            // earlier rows are added, and characters past 15 are ignored.
            const int at = 3 * position - 3;
            if (at + 3 > titleTemplate.size())
                throw std::invalid_argument(
                    QStringLiteral("The title template \"%1\" is too short.").arg(titleTemplate).toStdString());
            auto title = std::make_shared<TDefaultTitleStructure>();
            title->position = position;
            title->code = titleTemplate.mid(at + 1, 2);
            title->caption = TitleCaption(title->code);
            QListWidgetItem *item = AddItemObject(ui->chkTitle, title->caption, title);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Only '+' checks the item; any other sign leaves it unchecked.
            item->setCheckState(titleTemplate[at] == QLatin1Char('+') ? Qt::Checked : Qt::Unchecked);
        }
    });
}

void TfrmSettings::LoadGearTypes()
{
    Reported("LoadGearTypes", [&] { gblLoadGearTypes(ui->lstGearType); });
}

void TfrmSettings::LoadWxConditions()
{
    Reported("LoadWxConditions", [&] { gblLoadWxConditions(ui->lstWxCondition); });
}

void TfrmSettings::GetFormLayout()
{
    Reported("GetFormLayout", [&] {
        // Top and Left are read separately. If neither is stored, the dialog stays where Qt placed
        // it; if only one is stored, the other coordinate keeps the current position.
        auto settings = OpenSettingsKey(QStringLiteral("UserPrefs"));
        int top = 0;
        int left = 0;
        const bool hasTop = ReadInt(*settings, QStringLiteral("Top"), top);
        const bool hasLeft = ReadInt(*settings, QStringLiteral("Left"), left);
        if (!hasTop && !hasLeft)
            return;
        QPoint place(hasLeft ? left : x(), hasTop ? top : y());
        // A stored place off the screen (another monitor, another resolution)
        // brings the dialog back onto it.
        if (const QScreen *screen = this->screen()) {
            const QRect area = screen->availableGeometry();
            // The clamp keeps at least 100 pixels of the corner inside the available area. The max
            // makes sure the upper bound never falls below the lower one, as std::clamp requires.
            // For example, with an area spanning x from 0 to 1919, a stored Left of 2500 becomes
            // 1819.
            place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() - 100)));
            place.setY(std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() - 100)));
        }
        move(place);
    });
}

void TfrmSettings::SaveFormLayout()
{
    Reported("SaveFormLayout", [&] {
        auto settings = OpenSettingsKey(QStringLiteral("UserPrefs"));
        // Written on each close through done, in either mode.
        settings->setValue(QStringLiteral("Top"), y());
        settings->setValue(QStringLiteral("Left"), x());
    });
}

// ================================================================ saving the preferences

void TfrmSettings::SavePreferences()
{
    Reported("SavePreferences", [&] {
        // 1. The current user.
        if (const auto user = SelectedObject<TUserInfoStructure>(ui->cboUsers)) {
            if (user->ui_id == m_state.CurrentUser) {
                m_state.SettingsChanged = UserChanged;
            } else {
                UserChanged = true;
                m_state.SettingsChanged = true;
                m_state.CurrentUser = user->ui_id;
                m_state.CurrentUserName = ui->cboUsers->currentText();
                // The weight and date of birth are looked up again for the newly chosen user.
                m_state.CurrentUserWeight = GetUserWeight(user->ui_id);
                m_state.CurrentUserDOB = GetUserDOB(user->ui_id);
            }
        }
        // 2.-5. Units and display.
        m_state.DefaultDistance = ui->cboDistance->currentIndex();
        m_state.MinimizeToTray = ui->chkMinimizeToTray->isChecked();
        // Only the Celsius and Metric radios are tested; any other state saves Fahrenheit or
        // Imperial. DistanceScaleID then follows the saved measurement scale.
        m_state.DefaultTemperatureScale = ui->rdbCelsius->isChecked() ? TEMP_CELSIUS : TEMP_FAHRENHEIT;
        m_state.DefaultMeasurementScale = ui->rdbMetric->isChecked() ? MEASURE_METRIC : MEASURE_IMPERIAL;
        m_state.DistanceScaleID = GetSystemLookupTableID(m_state.DefaultMeasurementScale == MEASURE_IMPERIAL
                                                             ? QStringLiteral("SCALE_DISTANCE_MI")
                                                             : QStringLiteral("SCALE_DISTANCE_KM"));
        m_state.InitialSelection = ui->cboInitSelect->currentIndex();
        m_state.AfterNewEvent = ui->cboAfterNewEvent->currentIndex();
        m_state.ExpandLoggedEvents = ui->chkExpEvents->isChecked();
        m_state.ExpandPlannedEvents = ui->chkExpPlanEvents->isChecked();
        m_state.ExpandReports = ui->chkExpReports->isChecked();
        // 6. The event editor's tab order.
        QString tabOrder;
        // The tab order is rebuilt from the rows as they are now shown. For example, Lap Data,
        // Vital Statistics, Event Notes gives "213". A row without a tab object is skipped.
        for (int i = 0; i < ui->lstTabOrder->count(); ++i)
            if (const auto tab = ItemObject<TTabOrderStructure>(ui->lstTabOrder, i))
                tabOrder += QString::number(tab->tab_id);
        m_state.DefaultTabOrder = tabOrder;
        // 7. The title template.
        QString title;
        // The same sign-plus-code layout that LoadDefaultTitleOrder reads, taken in the current
        // row order, so moved or toggled pieces round-trip.
        for (int i = 0; i < ui->chkTitle->count(); ++i) {
            QListWidgetItem *item = ui->chkTitle->item(i);
            if (const auto piece = ItemObject<TDefaultTitleStructure>(item))
                title += (item->checkState() == Qt::Checked ? QStringLiteral("+") : QStringLiteral("-")) + piece->code;
        }
        m_state.DefaultTitle = title;
        // 8. The week start moves the calendars at once.
        m_state.WeekStartsOn = ui->cboWeekStartsOn->currentIndex() + 1;
        // The calendar hook is optional; without it the new week start is only stored.
        if (SetStartofCalendarWeek)
            SetStartofCalendarWeek();
        // 9.
        m_state.CurrentWeekDisplay =
            ui->radLoggedEvents->isChecked() ? WEEK_DISPLAY_LOGGED : WEEK_DISPLAY_LOGGED_PLANNED;
        // 10. These values are stored at once; the rest go with the main
        // window's own preferences when it closes.
        auto s = OpenSettingsKey();
        WritePreferences(*s, m_state,
                         {"ShowAllUsers", "DefaultDistance", "DefaultTemperatureScale", "DefaultMeasurementScale",
                          "DefaultTabOrder", "WeekStartsOn", "CurrentWeekDisplay", "MinimizeToTray"});
    });
}

// ================================================================ tab order and title

void TfrmSettings::MoveItem(QListWidget *list, int by)
{
    // Does nothing without a current row or when the target falls outside the list; for example,
    // row 0 moved by -1 stays put. Signals are blocked during take and insert, so
    // currentRowChanged does not fire, and callers refresh the arrows themselves. takeItem and
    // insertItem move the same item, with its data and check state.
    const int row = list->currentRow();
    const int target = row + by;
    if (row < 0 || target < 0 || target >= list->count())
        return;
    const QSignalBlocker blocker(list);
    QListWidgetItem *item = list->takeItem(row);
    list->insertItem(target, item);
    list->setCurrentRow(target);
}

void TfrmSettings::spdTabUpClick()
{
    Reported("spdTabUpClick", [&] {
        MoveItem(ui->lstTabOrder, -1);
        // Called directly because MoveItem's blocker suppressed the row-change signal.
        lstTabOrderClick();
    });
}

void TfrmSettings::spdTabDownClick()
{
    Reported("spdTabDownClick", [&] {
        MoveItem(ui->lstTabOrder, 1);
        lstTabOrderClick();
    });
}

void TfrmSettings::lstTabOrderClick()
{
    Reported("lstTabOrderClick", [&] {
        const int row = ui->lstTabOrder->currentRow();
        ui->spdTabUp->setEnabled(row > 0);
        // Down is enabled only on rows 0 to TAB_COUNT - 2, which assumes the list holds TAB_COUNT
        // rows.
        ui->spdTabDown->setEnabled(row >= 0 && row < TAB_COUNT - 1);
    });
}

void TfrmSettings::spdTitleUpClick()
{
    Reported("spdTitleUpClick", [&] {
        MoveItem(ui->chkTitle, -1);
        chkTitleClick();
        // Order matters to the title, so the preview is rebuilt after each move.
        UpdateTitlePreview();
    });
}

void TfrmSettings::spdTitleDownClick()
{
    Reported("spdTitleDownClick", [&] {
        MoveItem(ui->chkTitle, 1);
        chkTitleClick();
        UpdateTitlePreview();
    });
}

void TfrmSettings::chkTitleClick()
{
    const int row = ui->chkTitle->currentRow();
    ui->spdTitleUp->setEnabled(row > 0);
    // Down is enabled on rows 0 to 3, so the last of the five pieces cannot move further down.
    ui->spdTitleDown->setEnabled(row >= 0 && row < TITLE_COUNT - 1);
}

void TfrmSettings::chkTitleClickCheck()
{
    // Set when the view itself toggled a box during this click, so chkTitleMouseUp does not toggle
    // it a second time. The setCheckState in chkTitleMouseUp also arrives here, and the flag is
    // cleared right after.
    TitleCheckClicked = true;
    UpdateTitlePreview();
}

void TfrmSettings::chkTitleMouseUp(QListWidgetItem *item)
{
    try {
        if (item && !TitleCheckClicked)
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    } catch (...) {
        // A toggle that fails leaves the box as it was; nothing to report.
    }
    // Cleared after every click, so the next click starts without a stale flag.
    TitleCheckClicked = false;
}

QString TfrmSettings::TitlePreview() const
{
    // Built exactly as in SavePreferences, so the preview shows the template that would be saved.
    QString titleTemplate;
    for (int i = 0; i < ui->chkTitle->count(); ++i) {
        QListWidgetItem *item = ui->chkTitle->item(i);
        if (const auto piece = ItemObject<TDefaultTitleStructure>(item))
            titleTemplate += (item->checkState() == Qt::Checked ? QStringLiteral("+") : QStringLiteral("-")) + piece->code;
    }
    // A fixed sample, so the preview reads the same every day.
    TEventInfoStructure sample;
    sample.evt_date = QDate(2005, 6, 24);
    sample.event_class = EVENT_CLASS_RUN;
    sample.evt_distance = QStringLiteral("5");
    const TCaptionNames names{QStringLiteral("Long Run"), QStringLiteral("Park Loop"), QStringLiteral("Mile(s)")};
    return BuildDefaultNodeCaption(titleTemplate, sample, names);
}

void TfrmSettings::UpdateTitlePreview()
{
    ui->lblTitlePreview->setText(QStringLiteral("Example: ") + TitlePreview());
}

// ================================================================ gear types and weather conditions

void TfrmSettings::SetUpListEditors()
{
    // Each editor binds a list, an entry and a save button to store calls for new, update and
    // delete, followed by a reload of the list. The gear editor keeps the default options; the
    // weather editor sets startNewAfterSave and saveWaitsForEdit.
    m_gearTypes = std::make_unique<TListEditor>(
        ui->lstGearType, ui->lbeGearType, ui->btnAddGear, this,
        ListEntryAccess(&TGearTypeStructure::gt_id, &TGearTypeStructure::gt_name),
        TListEditor::TStoreCalls{
            [](const QString &name) { RequiredDbModule().Reference().SaveNewGearType(name); },
            [](int id, const QString &name) { RequiredDbModule().Reference().UpdateGearType(id, name); },
            [](int id) { RequiredDbModule().Reference().DeleteGearType(id); }, [this] { LoadGearTypes(); }},
        TListEditor::TCaptions{QStringLiteral("The gear is already defined."),
                               QStringLiteral("Do you want to delete the selected gear?")},
        TListEditor::TOptions{});
    m_wxConditions = std::make_unique<TListEditor>(
        ui->lstWxCondition, ui->lbeWXCondition, ui->btnWxSave, this,
        ListEntryAccess(&TWeatherInfoStructure::id, &TWeatherInfoStructure::text),
        TListEditor::TStoreCalls{
            [](const QString &name) { RequiredDbModule().Reference().SaveNewWxCondition(name); },
            [](int id, const QString &name) { RequiredDbModule().Reference().UpdateWxCondition(id, name); },
            [](int id) { RequiredDbModule().Reference().DeleteWeatherType(id); }, [this] { LoadWxConditions(); }},
        TListEditor::TCaptions{QStringLiteral("The condition is already defined."),
                               QStringLiteral("Do you want to delete the selected weather condition?")},
        TListEditor::TOptions{.startNewAfterSave = true, .saveWaitsForEdit = true});
}

void TfrmSettings::lbeGearType_OLDChange()
{
    // Only forwards to the gear editor. These gear and weather handlers are thin so that each runs
    // under its own Reported procedure name.
    Reported("lbeGearType_OLDChange", [&] { m_gearTypes->EntryChanged(); });
}

void TfrmSettings::lstGearTypeDblClick()
{
    Reported("lstGearTypeDblClick", [&] { m_gearTypes->EditSelected(); });
}

void TfrmSettings::btnAddGearClick()
{
    Reported("btnAddGearClick", [&] { m_gearTypes->Save(); });
}

// Escape gives the gear editor a new, empty entry. It is reached from the event filter, for the
// entry or the list.
void TfrmSettings::lbeGearType_OLDKeyDown(int key)
{
    Reported("lbeGearType_OLDKeyDown", [&] {
        if (key == Qt::Key_Escape)
            m_gearTypes->StartNew();
    });
}

void TfrmSettings::lstGearTypeKeyDown(int key)
{
    Reported("lstGearTypeKeyDown", [&] {
        // Escape in the list behaves as in the entry; Delete hands the selected gear to the
        // editor's DeleteSelected.
        if (key == Qt::Key_Escape)
            lbeGearType_OLDKeyDown(key);
        else if (key == Qt::Key_Delete)
            m_gearTypes->DeleteSelected();
    });
}

void TfrmSettings::lbeWxCondition_OLDChange()
{
    Reported("lbeWxCondition_OLDChange", [&] { m_wxConditions->EntryChanged(); });
}

void TfrmSettings::lstWxConditionDblClick()
{
    Reported("lstWxConditionDblClick", [&] { m_wxConditions->EditSelected(); });
}

void TfrmSettings::btnWxSaveClick()
{
    Reported("btnWxSaveClick", [&] { m_wxConditions->Save(); });
}

void TfrmSettings::lbeWxCondition_OLDKeyDown(int key)
{
    Reported("lbeWxCondition_OLDKeyDown", [&] {
        if (key == Qt::Key_F1)
            FormKeyDown(key);
        else if (key == Qt::Key_Escape)
            m_wxConditions->StartNew();
    });
}

void TfrmSettings::lstWxConditionKeyDown(int key)
{
    Reported("lstWxConditionKeyDown", [&] {
        // Mirrors the gear list: Escape goes to the entry's handler, and Delete to the weather
        // editor's DeleteSelected.
        if (key == Qt::Key_Escape)
            lbeWxCondition_OLDKeyDown(key);
        else if (key == Qt::Key_Delete)
            m_wxConditions->DeleteSelected();
    });
}

bool TfrmSettings::eventFilter(QObject *watched, QEvent *event)
{
    // Only Escape and Delete are intercepted. In the entries only Escape is taken, so Delete still
    // erases text there, while the lists take both keys. Returning true keeps the key from the
    // widget and from the dialog, so Escape does not close the dialog.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Delete) {
            // Escape clears the entry here rather than closing the dialog.
            if (watched == ui->lbeGearType && key == Qt::Key_Escape) {
                lbeGearType_OLDKeyDown(key);
                return true;
            }
            if (watched == ui->lstGearType) {
                lstGearTypeKeyDown(key);
                return true;
            }
            if (watched == ui->lbeWXCondition && key == Qt::Key_Escape) {
                lbeWxCondition_OLDKeyDown(key);
                return true;
            }
            if (watched == ui->lstWxCondition) {
                lstWxConditionKeyDown(key);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ================================================================ buttons and keys

void TfrmSettings::btnApplyClick()
{
    // Saves without closing, and may be repeated.
    Reported("btnApplyClick", [&] { SavePreferences(); });
}

void TfrmSettings::btnOkClick()
{
    Reported("btnOkClick", [&] {
        // Preferences are saved only in FORM_MODE_SETTINGS; in data management OK just closes.
        if (Mode == FORM_MODE_SETTINGS)
            SavePreferences();
    });
    // Runs outside Reported, so the dialog closes even when saving threw and was reported.
    done(QDialog::Accepted);
}

void TfrmSettings::btnCloseClick()
{
    done(QDialog::Rejected);
}

void TfrmSettings::FormKeyDown(int key)
{
    // Help opens only when the main-window services are present.
    if (key == Qt::Key_F1 && MainWindowServices())
        MainWindowServices()->HelpContents();
}

void TfrmSettings::FormClose()
{
    SaveFormLayout();
}

// Overrides QDialog::done, so OK, Close and a reject through done all store the window position
// before the dialog ends.
void TfrmSettings::done(int result)
{
    FormClose();
    QDialog::done(result);
}

// ================================================================ data management

TfrmSettings::TDataRow *TfrmSettings::RowOfButton(const QToolButton *button)
{
    // Matches any of the row's three buttons; a button outside every row gives nullptr, and the
    // handlers then stop.
    for (TDataRow &row : m_rows)
        if (row.add == button || row.modify == button || row.remove == button)
            return &row;
    return nullptr;
}

int TfrmSettings::SelectedEntityId(const TDataRow &row) const
{
    // Each kind reads its own structure type from the selected entry. The result is -1 when no
    // object of that type is found or the kind is unknown.
    switch (row.kind) {
    case KIND_EVENT_TYPE:
        if (const auto e = SelectedObject<TEventTypeStructure>(row.list)) return e->et_id;
        break;
    case KIND_COURSE:
        if (const auto c = SelectedObject<TCourseInfoStructure>(row.list)) return c->crs_id;
        break;
    case KIND_GEAR:
        if (const auto g = SelectedObject<TGearInfoStructure>(row.list)) return g->gear_id;
        break;
    case KIND_USER:
        if (const auto u = SelectedObject<TUserInfoStructure>(row.list)) return u->ui_id;
        break;
    case KIND_RACE:
        if (const auto r = SelectedObject<TRaceInfoStructure>(row.list)) return r->race_id;
        break;
    default:
        break;
    }
    return -1;
}

void TfrmSettings::RefillRow(const TDataRow &row)
{
    switch (row.kind) {
    case KIND_EVENT_TYPE:
        gblLoadEventTypes(row.list);
        break;
    case KIND_COURSE:
        gblLoadCourseInfo(row.list);
        break;
    case KIND_GEAR:
        gblLoadGearInfo(row.list);
        break;
    case KIND_USER:
        // The user loader reads the store and refills the user cache itself.
        gblLoadAllUsers(row.list);
        break;
    case KIND_RACE:
        gblLoadRaceNames(row.list);
        break;
    default:
        break;
    }
    // The selection is cleared without signals, so EnableDataButtons does not run. Callers set the
    // buttons afterwards through DisableModDelButtons.
    const QSignalBlocker blocker(row.list);
    row.list->setCurrentIndex(-1);
}

void TfrmSettings::DeleteEntity(const TDataRow &row, int id)
{
    TdbModule &db = RequiredDbModule();
    switch (row.kind) {
    case KIND_EVENT_TYPE: db.Reference().DeleteEventType(id); break;
    case KIND_COURSE: db.Reference().DeleteCourse(id); break;
    case KIND_GEAR: db.Reference().DeleteGear(id); break;
    case KIND_USER: db.Reference().DeleteUser(id); break;
    case KIND_RACE: db.Reference().DeleteRaceInfo(id); break;
    default: break;
    }
}

namespace {
// Selects the entry with the identifier again after a refill.
int IndexOfEntity(TfrmSettings::TDataKind kind, const QComboBox *list, int id)
{
    switch (kind) {
    case TfrmSettings::KIND_EVENT_TYPE: return GetEventTypeIndex(list, id);
    case TfrmSettings::KIND_COURSE: return GetCourseNameIndex(list, id);
    case TfrmSettings::KIND_GEAR: return GetGearIndex(list, id);
    case TfrmSettings::KIND_USER: return GetUserIndex(list, id);
    case TfrmSettings::KIND_RACE: return GetRaceNameIndex(list, id);
    default: return -1;
    }
}
} // namespace

void TfrmSettings::EnableDataButtons(QComboBox *list)
{
    Reported("EnableDataButtons", [&] {
        // The row is found by its combo. Modify and Delete are enabled only while an entry is
        // selected, and Add is left untouched.
        for (TDataRow &row : m_rows) {
            if (row.list != list)
                continue;
            const bool selected = list->currentIndex() >= 0;
            row.modify->setEnabled(selected);
            row.remove->setEnabled(selected);
        }
    });
}

void TfrmSettings::DisableModDelButtons(QToolButton *button)
{
    Reported("DisableModDelButtons", [&] {
        // The same rule as EnableDataButtons, but the row is found by its button. Right after
        // RefillRow cleared the selection, this turns both buttons off.
        if (TDataRow *row = RowOfButton(button)) {
            const bool selected = row->list->currentIndex() >= 0;
            row->modify->setEnabled(selected);
            row->remove->setEnabled(selected);
        }
    });
}

void TfrmSettings::AddSelectedItem(QToolButton *button)
{
    Reported("AddSelectedItem", [&] {
        TDataRow *row = RowOfButton(button);
        if (!row)
            return;
        // The hook is modal, so the refill after it shows any entity just added. The refill runs
        // even when the dialog was cancelled.
        if (OpenEntityDialog)
            OpenEntityDialog(row->newMode, -1);
        RefillRow(*row);
        DisableModDelButtons(button);
    });
}

void TfrmSettings::ModifySelectedItem(QToolButton *button)
{
    Reported("ModifySelectedItem", [&] {
        TDataRow *row = RowOfButton(button);
        if (!row)
            return;
        const int id = SelectedEntityId(*row);
        // With nothing selected, modify does nothing.
        if (id < 0)
            return;
        if (OpenEntityDialog)
            OpenEntityDialog(row->modifyMode, id);
        // The refill clears the selection. The entity is then selected again by id, without
        // signals, and DisableModDelButtons enables its buttons when it is still there.
        RefillRow(*row);
        {
            const QSignalBlocker blocker(row->list);
            row->list->setCurrentIndex(IndexOfEntity(row->kind, row->list, id));
        }
        DisableModDelButtons(button);
    });
}

void TfrmSettings::DeleteSelectedItem(QToolButton *button)
{
    Reported("DeleteSelectedItem", [&] {
        TDataRow *row = RowOfButton(button);
        if (!row)
            return;
        const int id = SelectedEntityId(*row);
        if (id < 0)
            return;
        const QString text = row->list->currentText();
        // The text is taken before deleting. For example, it reads "Delete the selected course
        // (Park Loop)?".
        const QString question = QStringLiteral("Delete the selected ") + QString::fromLatin1(row->word)
                                 + QStringLiteral(" (") + text + QStringLiteral(")?");
        // Only a Yes deletes: a box closed without an answer keeps the entry.
        if (ShowMessage(TUiService::Confirmation, question, TUiService::YesNoButtons, this) != TUiService::Yes)
            return;

        // Users get a second Yes/No, because removing one also removes its events.
        if (row->kind == KIND_USER) {
            const QString warning = QStringLiteral("Deleting a user will also delete all event data belonging to that "
                                                   "user and is not reversible.  Do you want to continue?");
            if (ShowMessage(TUiService::Warning, warning, TUiService::YesNoButtons, this) != TUiService::Yes)
                return;
        }

        // Whatever the store did, the list shows what it now holds; a failed
        // delete is reported by this handler.
        auto refill = [&] {
                RefillRow(*row);
            DisableModDelButtons(button);
        };
        try {
            DeleteEntity(*row, id);
        } catch (...) {
            refill();
            throw;
        }
        refill();

        // Deleting the signed-in user clears the current user in the shared state and calls the
        // optional CurrentUserDeleted hook, so the main window can react.
        if (row->kind == KIND_USER && id == m_state.CurrentUser) {
            ShowMessage(TUiService::Information,
                        QStringLiteral("The current user was deleted. Please select another one ") + gblLineBreak
                            + QStringLiteral("via System Settings."),
                        TUiService::OkButton, this);
            m_state.CurrentUser = -1;
            m_state.CurrentUserName.clear();
            m_state.CurrentUserWeight.clear();
            if (CurrentUserDeleted)
                CurrentUserDeleted();
        }
    });
}
