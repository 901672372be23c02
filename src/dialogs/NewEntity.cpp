/*
 * Runs one dialog that creates or changes a single reference entity (event type, gear, course,
 * race or user), with the kind and the action chosen by Mode and, in the modify modes, the stored
 * record named by EntityID. The constructor wires every entry to EnableOkSaveButton, which bolds
 * the labels of missing entries and enables OK and Save/New only when none is missing. FormCreate
 * then clears the entries, shows the rows of the kind and loads a stored record into them. OK
 * calls SaveNewEntity in the new modes or UpdateEntity in the modify modes, and both store through
 * the data module's Reference calls. Closing runs through the done override, which can veto
 * closing a start-up new-user dialog and saves the window position.
 */
#include "NewEntity.h"
#include "NumberEdit.h"
#include "ui_NewEntity.h"
#include "WindowPlacement.h"

#include "AppState.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "GridRecords.h"
#include "ListLoaders.h"
#include "Lookups.h"
#include "Numbers.h"
#include "Settings.h"
#include "UiService.h"
#include "UiHelpers.h"

#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QValidator>

#include <algorithm>

namespace {

// The unit name passed with each method name to ReportException.
constexpr const char *UNIT_NAME = "NewEntity";
// The limit the description handler keeps by cutting the text.
constexpr int DESCRIPTION_MAX_LENGTH = 2000;
constexpr int USER_NAME_MAX_LENGTH = 100;
constexpr int EVENT_TYPE_NAME_MAX_LENGTH = 100;

// Raised inside a save when a data-module step failed; that step has already
// reported its failure, so it only unwinds (and rolls back) quietly.
struct TStepFailed {};

// Each kind has a new and a modify mode, and these tests group them. IsModifyMode decides whether
// Save/New is hidden.
bool IsEventTypeMode(int mode) { return mode == FORM_MODE_NEW_EVENT_TYPE || mode == FORM_MODE_MODIFY_EVENT_TYPE; }
bool IsGearMode(int mode) { return mode == FORM_MODE_NEW_GEAR || mode == FORM_MODE_MODIFY_GEAR; }
bool IsCourseMode(int mode) { return mode == FORM_MODE_NEW_COURSE || mode == FORM_MODE_MODIFY_COURSE; }
bool IsUserKind(int mode) { return mode == FORM_MODE_NEW_USER || mode == FORM_MODE_MODIFY_USER; }
bool IsRaceMode(int mode) { return mode == FORM_MODE_NEW_RACE || mode == FORM_MODE_MODIFY_RACE; }
bool IsModifyMode(int mode)
{
    return mode == FORM_MODE_MODIFY_USER || mode == FORM_MODE_MODIFY_GEAR || mode == FORM_MODE_MODIFY_COURSE
           || mode == FORM_MODE_MODIFY_EVENT_TYPE || mode == FORM_MODE_MODIFY_RACE;
}

// Blank text is never a number; otherwise the trimmed text must parse, so " 12.5 " counts and ""
// or "   " do not.
bool IsNumberText(const QString &text)
{
    double value = 0;
    return !text.trimmed().isEmpty() && TryParseNumber(text.trimmed(), value);
}

// The cached user with the identifier, or null.
std::shared_ptr<TUserInfoStructure> CachedUser(int userId)
{
    // A linear scan of the cache that skips null entries and returns the first match.
    for (const auto &user : gblUsers)
        if (user && user->ui_id == userId)
            return user;
    return nullptr;
}

// The user becomes the program's current user.
void MakeCurrent(const TUserInfoStructure &user)
{
    // Copies the identifier, name, default weight and date of birth into the main state, and
    // nothing else.
    TMainState &state = frmMainState();
    state.CurrentUser = user.ui_id;
    state.CurrentUserName = user.ui_name;
    state.CurrentUserWeight = user.ui_default_weight;
    state.CurrentUserDOB = user.ui_dob;
}

// True when an active event type other than exceptId is named name, letter
// case and surrounding blanks ignored. The tree finds a type's events by its
// name, so two active types may not share one. Reads the store, not the
// cache, so that types added elsewhere count too.
bool ActiveEventTypeNamed(TdbModule &db, const QString &name, int exceptId)
{
    // For example, an active "Run " in the store matches a typed "run", but the same name on a
    // deleted type or on the type exceptId names does not. New types pass -1 so that every active
    // type counts.
    TStringArray grid;
    db.Reference().GetEventTypes(grid);
    const QString wanted = name.trimmed();
    for (size_t row = 0; row < GridRowCount(grid); ++row) {
        const auto type = EventTypeFromGrid(grid, row);
        if (type && !type->et_deleted && type->et_id != exceptId
            && type->et_name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Builds one pattern per format the image reader supports, so the formats png and jpg give
// "Pictures (*.png *.jpg)".
QString ImageFileFilter()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("Pictures (%1)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace

// ================================================================ creation

TfrmNewEntity::TfrmNewEntity(QWidget *owner, int mode, int entityId)
    : QDialog(owner), ui(std::make_unique<Ui::frmNewEntity>())
{
    // A failure during set-up is reported rather than raised, so the dialog object is still
    // constructed.
    try {
        ui->setupUi(this);
        KeepInsideScreen(this);
        Mode = mode;
        EntityID = entityId;
        // OwnerMode is set only for a new user. Opened from the main window it is FORM_MODE_NONE,
        // which hides Close and lets SaveNewEntity make an existing or picked user current.
        if (Mode == FORM_MODE_NEW_USER)
            OwnerMode = (owner && owner->objectName() == QLatin1String("frmMain")) ? FORM_MODE_NONE : FORM_MODE_NEW_USER;

        // btnImportClick calls the picker through this member and treats an empty path as a
        // cancel.
        dlgImportExecute = [this] {
            return QFileDialog::getOpenFileName(this, QStringLiteral("Course Map"), QString(), ImageFileFilter());
        };

        // The select row is hidden in every mode.
        ui->lblSelect->hide();
        ui->cboSelect->hide();

        // Each number box gets a key filter that hands the proposed text to FilterNumberText
        // through the KeyPress handlers, so these filters hold pointers into this dialog.
        ui->edtDistance->setValidator(
            new TNumberKeyFilter(ui->edtDistance, [this](QString &text) { edtDistanceKeyPress(text); }));
        ui->edtDefaultWeight->setValidator(
            new TNumberKeyFilter(ui->edtDefaultWeight, [this](QString &text) { edtDefaultWeightKeyPress(text); }));

        connect(ui->btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
        connect(ui->btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(); });
        connect(ui->btnClose, &QPushButton::clicked, this, [this] { reject(); });
        connect(ui->btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
        connect(ui->btnWebSite, &QPushButton::clicked, this, [this] { btnWebSiteClick(); });
        connect(ui->chkRace, &QCheckBox::toggled, this, [this] { chkRaceClick(); });
        // Typing and picking in the user box both refresh the weight and date from a listed user
        // and re-check the buttons.
        connect(ui->cboUserName, &QComboBox::editTextChanged, this, [this] { cboUserNameChange(); });
        connect(ui->cboUserName, &QComboBox::currentIndexChanged, this, [this] { cboUserNameChange(); });
        connect(ui->edtDistance, &QLineEdit::textEdited, this, [this] { edtDistanceKeyUp(); });
        connect(ui->edtDefaultWeight, &QLineEdit::textEdited, this, [this] { edtDefaultWeightKeyUp(); });

        // Every entry that EnableOkSaveButton inspects re-runs it on change, so the bold labels
        // and the button states stay current.
        const auto enable = [this] { EnableOkSaveButton(); };
        connect(ui->edtName, &QLineEdit::textChanged, this, enable);
        connect(ui->cboType, &QComboBox::currentIndexChanged, this, enable);
        connect(ui->edtDistance, &QLineEdit::textChanged, this, enable);
        connect(ui->cboDistance, &QComboBox::currentIndexChanged, this, enable);
        connect(ui->cboRaceName, &QComboBox::editTextChanged, this, enable);
        connect(ui->cboRaceName, &QComboBox::currentIndexChanged, this, enable);
        connect(ui->edtDefaultWeight, &QLineEdit::textChanged, this, enable);
        connect(ui->cboEventType, &QComboBox::currentIndexChanged, this, enable);

        // The description box has no length limit of its own.
        connect(ui->memDesc, &QPlainTextEdit::textChanged, this, [this] {
            // Cuts any overflow, so 2100 pasted characters keep the first 2000. The blocker stops
            // setPlainText from re-entering this handler.
            const QString text = ui->memDesc->toPlainText();
            if (text.size() > DESCRIPTION_MAX_LENGTH) {
                const QSignalBlocker blocker(ui->memDesc);
                ui->memDesc->setPlainText(text.left(DESCRIPTION_MAX_LENGTH));
                ui->memDesc->moveCursor(QTextCursor::End);
            }
        });

        // F1 anywhere in the dialog's window opens the help contents.
        auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
        help->setContext(Qt::WindowShortcut);
        connect(help, &QShortcut::activated, this, [this] { FormKeyDown(Qt::Key_F1); });

        // This runs after all connections exist, so the entries it fills already drive
        // EnableOkSaveButton.
        FormCreate();
    } catch (const std::exception &e) {
        ReportException(UNIT_NAME, "CreateWithParam", e);
    }
}

TfrmNewEntity::~TfrmNewEntity()
{
    // The number boxes' filters call into this dialog: they go before its
    // members do, also when a box still has the focus.
    DetachInputHooks(this);
}

void TfrmNewEntity::FormCreate()
{
    try {
        // The font scale multiplies every fixed pixel size below; at 1.25 the course dialog is at
        // least 586 pixels wide.
        const double scale = GetFontSize(this);
        // Entries are cleared before the kind's set-up, which in the modify modes then overwrites
        // them with the stored record.
        ClearUserControls();
        GetFormLayout();
        ShowRowsOfKind();

        // Every kind but event types gets the distance units and a distance of 0 in the default
        // unit, even where the row stays hidden.
        if (!IsEventTypeMode(Mode)) {
            gblLoadDistanceTypes(ui->cboDistance);
            ui->edtDistance->setText(QStringLiteral("0"));
            // DefaultDistance is used directly as the unit box's row.
            ui->cboDistance->setCurrentIndex(frmMainState().DefaultDistance);
        }

        if (IsEventTypeMode(Mode))
            SetUpEventType(scale);
        else if (IsGearMode(Mode))
            SetUpGear(scale);
        else if (IsCourseMode(Mode))
            SetUpCourse(scale);
        else if (IsUserKind(Mode))
            SetUpUser(scale);
        else if (IsRaceMode(Mode))
            SetUpRace(scale);

        // In the modify modes only OK and Close remain (the user modes hide
        // Save/New themselves).
        if (IsModifyMode(Mode))
            ui->btnApply->hide();

        // The buttons start disabled and follow the entries from here on; a
        // stored entity whose entries are complete can be saved at once.
        ui->btnOK->setEnabled(false);
        ui->btnApply->setEnabled(false);
        EnableOkSaveButton();

        // Size the dialog to the rows of its kind.
        layout()->activate();
        // adjustSize fits the dialog to its visible rows; the course and user dialogs are then
        // widened to a scaled minimum.
        adjustSize();
        if (IsCourseMode(Mode))
            resize(std::max(width(), int(469 * scale)), height());
        else if (IsUserKind(Mode))
            resize(std::max(width(), int(348 * scale)), height());
        // User dialogs are centred on the screen's available area, which overrides the position
        // GetFormLayout restored.
        if (IsUserKind(Mode)) {
            if (const QScreen *screen = this->screen())
                move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
        }
    } catch (const std::exception &e) {
        ReportException(UNIT_NAME, "FormCreate", e);
    }
}

void TfrmNewEntity::ShowRowsOfKind()
{
    const bool course = IsCourseMode(Mode);
    const bool gear = IsGearMode(Mode);
    const bool eventType = IsEventTypeMode(Mode);
    const bool race = IsRaceMode(Mode);
    const bool user = IsUserKind(Mode);

    // These rows are for courses only: the map file, the race check box and the race name.
    for (QWidget *w : {static_cast<QWidget *>(ui->lblCourseMap), static_cast<QWidget *>(ui->edtCourseMap),
                       static_cast<QWidget *>(ui->btnImport), static_cast<QWidget *>(ui->chkRace),
                       static_cast<QWidget *>(ui->lblRaceName), static_cast<QWidget *>(ui->cboRaceName)})
        w->setVisible(course);
    for (QWidget *w : {static_cast<QWidget *>(ui->lblRaceWebSite), static_cast<QWidget *>(ui->edtWebSite),
                       static_cast<QWidget *>(ui->btnWebSite)})
        w->setVisible(course || race);
    for (QWidget *w : {static_cast<QWidget *>(ui->lblDistance), static_cast<QWidget *>(ui->edtDistance),
                       static_cast<QWidget *>(ui->cboDistance)})
        w->setVisible(gear || course);
    for (QWidget *w : {static_cast<QWidget *>(ui->lblGearType), static_cast<QWidget *>(ui->cboType),
                       static_cast<QWidget *>(ui->chkActive)})
        w->setVisible(gear);
    ui->lblEventType->setVisible(eventType);
    ui->cboEventType->setVisible(eventType);
    ui->lblDate->setVisible(gear || course || user);
    ui->dtpDate->setVisible(gear || course || user);
    // The user dialogs have no description row.
    ui->lblEntityDesc->setVisible(eventType || course);
    ui->memDesc->setVisible(eventType || course);
    ui->lblDefaultWeight->setVisible(user);
    ui->edtDefaultWeight->setVisible(user);
    // A new user's name comes from the editable user box; every other mode uses the plain name
    // line.
    ui->cboUserName->setVisible(Mode == FORM_MODE_NEW_USER);
    ui->edtName->setVisible(Mode != FORM_MODE_NEW_USER);
}

// Links each widget to the next, so {a, b, c} sets a→b and b→c and the list's order becomes the
// Tab order. Fewer than two widgets set nothing.
void TfrmNewEntity::SetTabOrder(std::initializer_list<QWidget *> widgets)
{
    QWidget *previous = nullptr;
    for (QWidget *w : widgets) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void TfrmNewEntity::SetUpEventType(double scale)
{
    ui->cboEventType->clear();
    // The item index is what is stored as the type's class (et_class), so this order has to match
    // the stored values.
    ui->cboEventType->addItems({QStringLiteral("Run"), QStringLiteral("Bike Ride"), QStringLiteral("Swim"),
                                QStringLiteral("Multisport"), QStringLiteral("Other")});
    // No class is selected at first, so a new type counts as missing its class until one is
    // picked.
    ui->cboEventType->setCurrentIndex(-1);
    ui->edtName->setMaxLength(EVENT_TYPE_NAME_MAX_LENGTH);
    if (Mode == FORM_MODE_NEW_EVENT_TYPE) {
        setWindowTitle(QStringLiteral("Create New Event Type"));
    } else {
        setWindowTitle(QStringLiteral("Modify Event Type"));
        // The record as read is kept for UpdateEventType.
        m_oldEventType = dbModule()->Reference().GetEventTypeInfo(EntityID);
        ui->edtName->setText(m_oldEventType.et_name);
        ui->memDesc->setPlainText(m_oldEventType.et_desc);
        ui->cboEventType->setCurrentIndex(m_oldEventType.et_class);
    }
    ui->lblEntity->setText(QStringLiteral("Event Type:"));
    ui->memDesc->setMinimumHeight(int(109 * scale));
    SetTabOrder({ui->edtName, ui->cboEventType, ui->memDesc, ui->btnOK, ui->btnApply, ui->btnClose});
}

void TfrmNewEntity::SetUpGear(double)
{
    // The types are loaded before a stored gear's type is selected among them.
    GetGearTypes();
    if (Mode == FORM_MODE_NEW_GEAR) {
        setWindowTitle(QStringLiteral("Create New Gear"));
        auto settings = OpenSettingsKey(QStringLiteral("NewEntity"));
        // A new gear starts with the Active state the last new-gear dialog left, which FormClose
        // writes back.
        ui->chkActive->setChecked(ReadBoolOrWrite(*settings, QStringLiteral("GearActive"), false));
    } else {
        setWindowTitle(QStringLiteral("Modify Gear"));
        m_oldGear = dbModule()->Reference().GetGearInfo(EntityID);
        ui->edtName->setText(m_oldGear.gear_name);
        ui->edtDistance->setText(m_oldGear.gear_initial_distance);
        // GetDistanceIndex turns the stored unit identifier into the unit box's row.
        ui->cboDistance->setCurrentIndex(GetDistanceIndex(ui->cboDistance, m_oldGear.gear_scale_id));
        if (m_oldGear.gear_buy_date.isValid())
            ui->dtpDate->setDate(m_oldGear.gear_buy_date);
        ui->chkActive->setChecked(m_oldGear.gear_active);
        // Without a stored type, the type box stays unselected.
        if (m_oldGear.gear_type)
            ui->cboType->setCurrentIndex(GetGearTypeIndex(ui->cboType, m_oldGear.gear_type->gt_id));
    }
    ui->lblEntity->setText(QStringLiteral("Gear:"));
    ui->lblDate->setText(QStringLiteral("Date Bought:"));
    ui->lblDistance->setText(QStringLiteral("Initial  Distance:"));
    ui->lblDistance->setWordWrap(true);
    SetTabOrder({ui->edtName, ui->cboType, ui->chkActive, ui->edtDistance, ui->cboDistance, ui->dtpDate, ui->btnOK,
                 ui->btnApply, ui->btnClose});
}

void TfrmNewEntity::SetUpCourse(double)
{
    gblLoadRaceNames(ui->cboRaceName);
    // Race names typed into the course dialog are limited to 255 characters.
    ui->cboRaceName->lineEdit()->setMaxLength(255);
    if (Mode == FORM_MODE_NEW_COURSE) {
        setWindowTitle(QStringLiteral("Create New Course"));
    } else {
        setWindowTitle(QStringLiteral("Modify Course"));
        // m_oldCourse is kept for UpdateCourseInfo, which receives it as the record before the
        // change.
        m_oldCourse = dbModule()->Reference().GetCourseInfo(EntityID);
        ui->edtName->setText(m_oldCourse.crs_name);
        ui->memDesc->setPlainText(m_oldCourse.crs_desc);
        ui->edtDistance->setText(m_oldCourse.crs_length);
        ui->cboDistance->setCurrentIndex(GetDistanceIndex(ui->cboDistance, m_oldCourse.crs_length_type));
        if (m_oldCourse.crs_date.isValid())
            ui->dtpDate->setDate(m_oldCourse.crs_date);
        ui->edtCourseMap->setText(m_oldCourse.ci_filename);
        // The race fields are filled only when the course is flagged as a race and its race record
        // is present.
        if (m_oldCourse.race_flag && m_oldCourse.race) {
            ui->chkRace->setChecked(true);
            ui->cboRaceName->setCurrentIndex(GetRaceNameIndex(ui->cboRaceName, m_oldCourse.race->race_id));
            ui->edtWebSite->setText(m_oldCourse.race->race_website);
        }
    }
    ui->lblEntity->setText(QStringLiteral("Name:"));
    SetTabOrder({ui->edtName, ui->edtCourseMap, ui->btnImport, ui->edtDistance, ui->cboDistance, ui->dtpDate,
                 ui->chkRace, ui->cboRaceName, ui->edtWebSite, ui->btnWebSite, ui->memDesc, ui->btnOK, ui->btnApply,
                 ui->btnClose});
}

void TfrmNewEntity::SetUpUser(double scale)
{
    if (Mode == FORM_MODE_NEW_USER) {
        setWindowTitle(QStringLiteral("Create New User"));
        ui->cboUserName->setMinimumWidth(int(233 * scale));
        ui->cboUserName->lineEdit()->setMaxLength(USER_NAME_MAX_LENGTH);
        gblLoadAllUsers(ui->cboUserName);
        // The box keeps what was typed: stored names are offered in a popup
        // and taken only when picked, and only an exact match counts as the
        // listed user, so a name typed in another case still gets the
        // same-name question.
        auto *completer = new QCompleter(ui->cboUserName->model(), ui->cboUserName);
        completer->setCaseSensitivity(Qt::CaseSensitive);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        ui->cboUserName->setCompleter(completer);
        // The blocker keeps the clearing from firing cboUserNameChange; FormCreate checks the
        // buttons afterwards.
        const QSignalBlocker blocker(ui->cboUserName);
        ui->cboUserName->setCurrentIndex(-1);
        ui->cboUserName->clearEditText();
    } else {
        setWindowTitle(QStringLiteral("Modify User"));
        ui->edtName->setMinimumWidth(int(232 * scale));
        ui->edtName->setMaxLength(USER_NAME_MAX_LENGTH);
        // A user missing from the cache leaves the entries as they were cleared.
        if (const auto user = CachedUser(EntityID)) {
            ui->edtName->setText(user->ui_name);
            ui->edtDefaultWeight->setText(user->ui_default_weight);
            if (user->ui_dob.isValid())
                ui->dtpDate->setDate(user->ui_dob);
        }
    }
    ui->lblEntity->setText(QStringLiteral("User Name:"));
    ui->lblDate->setText(QStringLiteral("Date of Birth:"));
    // The weight is in the measurement scale it is stored with: today's
    // scale for a new user, the user's own for a stored one.
    int weightScale = frmMainState().DefaultMeasurementScale;
    if (Mode != FORM_MODE_NEW_USER)
        if (const auto user = CachedUser(EntityID))
            weightScale = user->ui_scale_id;
    // MEASURE_IMPERIAL labels the weight in pounds, and any other scale labels it in kilograms.
    ui->lblDefaultWeight->setText(weightScale == MEASURE_IMPERIAL ? QStringLiteral("Weight (lbs):")
                                                                  : QStringLiteral("Weight (kgs):"));

    // Date of birth on the weight's row.
    ui->layFields->removeWidget(ui->lblDate);
    ui->layFields->removeWidget(ui->dtpDate);
    ui->layFields->addWidget(ui->lblDate, 6, 2, Qt::AlignRight | Qt::AlignVCenter);
    ui->layFields->addWidget(ui->dtpDate, 6, 3);
    ui->edtDefaultWeight->setMaximumWidth(int(60 * scale));

    // Neither user dialog has Save/New, and a new-user dialog opened from the main window also has
    // no Close button.
    ui->btnApply->hide();
    if (Mode == FORM_MODE_NEW_USER && OwnerMode == FORM_MODE_NONE)
        ui->btnClose->hide();
    // The first Tab stop is the name widget this mode shows.
    SetTabOrder({Mode == FORM_MODE_NEW_USER ? static_cast<QWidget *>(ui->cboUserName)
                                            : static_cast<QWidget *>(ui->edtName),
                 ui->edtDefaultWeight, ui->dtpDate, ui->btnOK, ui->btnClose});
}

void TfrmNewEntity::SetUpRace(double)
{
    if (Mode == FORM_MODE_NEW_RACE) {
        setWindowTitle(QStringLiteral("Create New Race"));
    } else {
        setWindowTitle(QStringLiteral("Modify Race"));
        m_oldRace = dbModule()->Reference().GetRaceInfo(EntityID);
        ui->edtName->setText(m_oldRace.race_name);
        ui->edtWebSite->setText(m_oldRace.race_website);
    }
    ui->lblEntity->setText(QStringLiteral("Name:"));
    // Race mode has no race check box to enable these, so they are enabled here; in course mode
    // chkRaceClick ties them to the box.
    ui->lblRaceWebSite->setEnabled(true);
    ui->edtWebSite->setEnabled(true);
    ui->btnWebSite->setEnabled(true);
    SetTabOrder({ui->edtName, ui->edtWebSite, ui->btnWebSite, ui->btnOK, ui->btnApply, ui->btnClose});
}

// Resets the entries the kinds share to blank, today's date, a distance of 0 and no race. It is
// used at creation and after a Save/New.
void TfrmNewEntity::ClearUserControls()
{
    try {
        ui->edtName->clear();
        ui->edtCourseMap->clear();
        ui->memDesc->clear();
        ui->edtWebSite->clear();
        ui->cboRaceName->setCurrentIndex(-1);
        ui->cboRaceName->clearEditText();
        ui->edtDistance->setText(QStringLiteral("0"));
        ui->cboType->setCurrentIndex(-1);
        ui->dtpDate->setDate(QDate::currentDate());
        ui->chkRace->setChecked(false);
    } catch (const std::exception &e) {
        ReportException(UNIT_NAME, "ClearUserControls", e);
    }
}

void TfrmNewEntity::GetGearTypes()
{
    try {
        // The blocker keeps each added item from re-running EnableOkSaveButton. Each item carries
        // its type record, which SelectedObject reads back when saving.
        const QSignalBlocker blocker(ui->cboType);
        ui->cboType->clear();
        TStringArray grid;
        dbModule()->Reference().GetGearTypes(grid);
        for (size_t row = 0; row < GridRowCount(grid); ++row) {
            auto type = GearTypeFromGrid(grid, row);
            AddItemObject(ui->cboType, type->gt_name, type);
        }
        // Ending with no selection makes a new gear's type a required pick.
        ui->cboType->setCurrentIndex(-1);
    } catch (const std::exception &e) {
        ReportException(UNIT_NAME, "GetGearTypes", e);
    }
}

// Either stored coordinate moves the dialog on its own: a stored Top of 120 with no Left gives
// move(x(), 120).
void TfrmNewEntity::GetFormLayout()
{
    try {
        auto settings = OpenSettingsKey(QStringLiteral("NewEntity"));
        int top = 0;
        int left = 0;
        const bool hasTop = ReadInt(*settings, QStringLiteral("Top"), top);
        const bool hasLeft = ReadInt(*settings, QStringLiteral("Left"), left);
        if (hasTop || hasLeft)
            move(hasLeft ? left : x(), hasTop ? top : y());
    } catch (const std::exception &e) {
        ReportException(UNIT_NAME, "GetFormLayout", e);
    }
}

// Called from FormClose; GetFormLayout reads these keys back on the next opening.
void TfrmNewEntity::SaveFormLayout()
{
    try {
        auto settings = OpenSettingsKey(QStringLiteral("NewEntity"));
        settings->setValue(QStringLiteral("Top"), y());
        settings->setValue(QStringLiteral("Left"), x());
    } catch (const std::exception &e) {
        ReportException(UNIT_NAME, "SaveFormLayout", e);
    }
}

// ================================================================ entries

void TfrmNewEntity::MarkMissing(QLabel *label, bool missing)
{
    // Bold marks a missing entry. The font is only set when its boldness has to change.
    QFont font = label->font();
    if (font.bold() != missing) {
        font.setBold(missing);
        label->setFont(font);
    }
}

void TfrmNewEntity::EnableOkSaveButton()
{
    // Counts the missing entries and marks each label on the way; OK and Save/New are enabled only
    // at zero. For example, a new gear with a name and a type but the distance "abc" bolds the
    // distance label, counts 1 and disables both buttons. Modes without a case below need only a
    // name.
    try {
        int missing = 0;
        auto check = [&](QLabel *label, bool isMissing) {
            MarkMissing(label, isMissing);
            if (isMissing)
                ++missing;
        };

        const QString name = Mode == FORM_MODE_NEW_USER ? ui->cboUserName->currentText() : ui->edtName->text();
        check(ui->lblEntity, name.trimmed().isEmpty());

        switch (Mode) {
        case FORM_MODE_NEW_EVENT_TYPE:
            check(ui->lblEventType, ui->cboEventType->currentIndex() < 0);
            break;
        // The fall-through makes a new gear also check its distance.
        case FORM_MODE_NEW_GEAR:
            check(ui->lblGearType, ui->cboType->currentIndex() < 0);
            [[fallthrough]];
        case FORM_MODE_MODIFY_GEAR:
            // A distance the store could not take as a number counts as
            // missing, and so does a distance without its unit.
            check(ui->lblDistance, !IsNumberText(ui->edtDistance->text()) || ui->cboDistance->currentIndex() < 0);
            break;
        case FORM_MODE_NEW_COURSE:
        case FORM_MODE_MODIFY_COURSE:
            check(ui->lblDistance, !IsNumberText(ui->edtDistance->text()) || ui->cboDistance->currentIndex() < 0);
            // A race course needs its race, when changed as when new.
            check(ui->lblRaceName, ui->chkRace->isChecked() && ui->cboRaceName->currentText().trimmed().isEmpty());
            break;
        case FORM_MODE_NEW_USER:
        case FORM_MODE_MODIFY_USER: {
            // A blank weight becomes "0" without re-entering this method through textChanged.
            // Because 0 counts as missing, a user needs a weight other than zero.
            if (ui->edtDefaultWeight->text().trimmed().isEmpty()) {
                const QSignalBlocker blocker(ui->edtDefaultWeight);
                ui->edtDefaultWeight->setText(QStringLiteral("0"));
            }
            double weight = 0;
            const bool valid = TryParseNumber(ui->edtDefaultWeight->text().trimmed(), weight);
            check(ui->lblDefaultWeight, !valid || weight == 0);
            break;
        }
        default:
            break;
        }

        ui->btnOK->setEnabled(missing == 0);
        ui->btnApply->setEnabled(missing == 0);
    } catch (const std::exception &e) {
        ReportException(UNIT_NAME, "EnableOkSaveButton", e);
    }
}

// Both key filters share FilterNumberText, which receives the proposed text by reference.
void TfrmNewEntity::edtDistanceKeyPress(QString &text) { FilterNumberText(text); }

void TfrmNewEntity::edtDefaultWeightKeyPress(QString &text) { FilterNumberText(text); }

// These are connected to textEdited, so they run after user edits only, not after setText.
void TfrmNewEntity::edtDistanceKeyUp() { ZeroWhenEmpty(ui->edtDistance); }

void TfrmNewEntity::edtDefaultWeightKeyUp() { ZeroWhenEmpty(ui->edtDefaultWeight); }

// The race fields follow the box, and the race name is required while the box is checked.
void TfrmNewEntity::chkRaceClick()
{
    const bool race = ui->chkRace->isChecked();
    ui->lblRaceName->setEnabled(race);
    ui->lblRaceWebSite->setEnabled(race);
    ui->cboRaceName->setEnabled(race);
    ui->edtWebSite->setEnabled(race);
    ui->btnWebSite->setEnabled(race);
    EnableOkSaveButton();
}

// The index counts only when its text equals the box's text exactly. With "Ann" listed, a typed
// "ann" gives -1 even while the index still points at "Ann".
int TfrmNewEntity::PickedUserIndex() const
{
    const int index = ui->cboUserName->currentIndex();
    if (index >= 0 && ui->cboUserName->itemText(index) == ui->cboUserName->currentText())
        return index;
    return -1;
}

// Returns -1 for a blank or unlisted name, which the saves treat as a new race.
int TfrmNewEntity::ChosenRaceIndex() const
{
    const QString text = ui->cboRaceName->currentText();
    if (text.trimmed().isEmpty())
        return -1;
    const int index = ui->cboRaceName->currentIndex();
    if (index >= 0 && ui->cboRaceName->itemText(index) == text)
        return index;
    // A race name typed exactly as listed is that race, not a new one.
    return ui->cboRaceName->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// Gives the identifier of the race record the chosen row carries, or -1 when no listed race is
// chosen.
int TfrmNewEntity::ChosenRaceId() const
{
    const auto race = ItemObject<TRaceInfoStructure>(ui->cboRaceName, ChosenRaceIndex());
    return race ? race->race_id : -1;
}

void TfrmNewEntity::cboUserNameChange()
{
    try {
        // Only a listed user's values are copied; a newly typed name keeps what the entries hold.
        const auto user = ItemObject<TUserInfoStructure>(ui->cboUserName, PickedUserIndex());
        if (user) {
            ui->edtDefaultWeight->setText(user->ui_default_weight);
            if (user->ui_dob.isValid())
                ui->dtpDate->setDate(user->ui_dob);
        }
    } catch (const std::exception &e) {
        ReportException(UNIT_NAME, "cboUserNameChange", e);
    }
    // This runs even after a reported failure, so the buttons match the entries.
    EnableOkSaveButton();
}

// ================================================================ buttons

void TfrmNewEntity::btnImportClick()
{
    try {
        // A missing picker or a cancel gives an empty path and leaves the map entry alone. Only an
        // existing regular file is taken, and it is stored as an absolute path.
        const QString file = dlgImportExecute ? dlgImportExecute() : QString();
        if (!file.isEmpty() && QFileInfo(file).isFile())
            ui->edtCourseMap->setText(QFileInfo(file).absoluteFilePath());
    } catch (const std::exception &e) {
        ReportException(UNIT_NAME, "btnImportClick", e);
    }
}

void TfrmNewEntity::btnWebSiteClick()
{
    try {
        const QString address = ui->edtWebSite->text().trimmed();
        if (address.isEmpty()) {
            // Nothing to open: the desktop's default browser is started so
            // that the user can look the address up.
            const TBrowserStart started = StartBrowser ? StartBrowser() : TBrowserStart::NoBrowser;
            if (started == TBrowserStart::NoBrowser)
                ShowMessage(TUiService::Information,
                            QStringLiteral("No default web browser is set up on this computer.  Please open a web "
                                           "browser yourself and copy the address."),
                            TUiService::OkButton, this);
            else if (started == TBrowserStart::Failed)
                ShowMessage(TUiService::Warning,
                            QStringLiteral("The default web browser could not be started.  Please open a web "
                                           "browser yourself and copy the address."),
                            TUiService::OkButton, this);
            return;
        }
        // A race's web site is a web address only, never a file.
        const QUrl url = SafeTargetUrl(address);
        // An address that resolves to a local file is refused; anything else is handed to
        // ViewCourseInfo with the "open" verb.
        if (url.isLocalFile()) {
            ShowMessage(TUiService::Warning,
                        QStringLiteral("Only web addresses that start with http or https can be opened."),
                        TUiService::OkButton, this);
            return;
        }
        ViewCourseInfo(address, QStringLiteral("open"), this);
    } catch (const std::exception &e) {
        ReportException(UNIT_NAME, "btnWebSiteClick", e);
    }
}

void TfrmNewEntity::btnOKClick()
{
    // The modify modes fall to the default, where UpdateEntity closes the dialog itself on
    // success.
    switch (Mode) {
    case FORM_MODE_NEW_EVENT_TYPE:
    case FORM_MODE_NEW_GEAR:
    case FORM_MODE_NEW_COURSE:
    case FORM_MODE_NEW_RACE:
        // A failed save keeps the dialog and its entries, so nothing typed is
        // lost; the failure has been reported.
        if (SaveNewEntity())
            done(QDialog::Accepted);
        break;
    case FORM_MODE_NEW_USER:
        // The save decides whether the dialog closes.
        SaveNewEntity();
        break;
    default:
        UpdateEntity();
        break;
    }
}

void TfrmNewEntity::btnApplyClick()
{
    // A failed save keeps the entries so that they can be corrected.
    if (!SaveNewEntity())
        return;
    // Save/New is reached only in the new event type, gear, course and race modes, since the
    // modify and user modes hide it. After a save the entries are cleared for the next entity.
    ClearUserControls();
    ui->edtName->setFocus();
}

void TfrmNewEntity::FormKeyDown(int key)
{
    // Help opens only when the main window's services are available.
    if (key == Qt::Key_F1 && MainWindowServices())
        MainWindowServices()->HelpContents();
}

// ================================================================ saving

bool TfrmNewEntity::SaveNewEntity()
{
    // Returns true when the entity was stored. A TStepFailed unwind returns false quietly, and any
    // other standard exception is reported and returns false.
    try {
        TdbModule *db = &RequiredDbModule();
        const QString dateText = ProgramDateText(ui->dtpDate->date());
        // The date text and the unit identifier are worked out for every kind, though not every
        // kind uses them.
        const int unitId = GetDistanceTableID(ui->cboDistance->currentText());

        switch (Mode) {
        case FORM_MODE_NEW_EVENT_TYPE:
            // Passing -1 makes every active type count as a clash.
            if (RefuseDuplicateEventType(*db, -1))
                return false;
            if (!db->Reference().SaveNewEventType(ui->edtName->text(), ui->memDesc->toPlainText(),
                                                  ui->cboEventType->currentIndex()))
                return false;
            return true;

        case FORM_MODE_NEW_GEAR: {
            // When no type is selected, -1 is passed as the type.
            const auto type = SelectedObject<TGearTypeStructure>(ui->cboType);
            if (!db->Reference().SaveNewGear(ui->edtName->text(), type ? type->gt_id : -1, dateText,
                                             ui->edtDistance->text(), unitId, ui->chkActive->isChecked()))
                return false;
            return true;
        }

        case FORM_MODE_NEW_COURSE: {
            // Set only when the transaction body created a race, so the race list is reloaded
            // after the commit and the next Save/New offers the new name.
            bool raceCreated = false;
            // The course, its race and the link are stored together or not at all.
            db->Transaction([&] {
                const QString courseId =
                    db->Reference().SaveNewCourse(ui->edtName->text(), ui->memDesc->toPlainText(),
                                                  ui->edtDistance->text(), unitId, dateText, ui->edtCourseMap->text());
                // An empty identifier means this step failed; throwing unwinds the whole
                // transaction.
                if (courseId.isEmpty())
                    throw TStepFailed();
                if (!ui->chkRace->isChecked())
                    return;
                const QString raceName = ui->cboRaceName->currentText().trimmed();
                QString raceId;
                // If the race box is checked and the name is not in the list, that race is created
                // with the typed web site. A listed name links the existing race, and without an
                // identifier no link is stored.
                if (ChosenRaceIndex() < 0 && !raceName.isEmpty()) {
                    raceId = db->Reference().SaveNewRace(raceName, ui->edtWebSite->text().trimmed());
                    if (raceId.isEmpty())
                        throw TStepFailed();
                    raceCreated = true;
                } else if (ChosenRaceId() >= 0) {
                    raceId = QString::number(ChosenRaceId());
                }
                if (!raceId.isEmpty() && !db->Reference().SaveNewRaceCourse(courseId, raceId))
                    throw TStepFailed();
            });
            if (raceCreated)
                gblLoadRaceNames(ui->cboRaceName);
            return true;
        }

        case FORM_MODE_NEW_RACE:
            // Success means SaveNewRace returned a non-empty identifier.
            return !db->Reference()
                        .SaveNewRace(ui->edtName->text().trimmed(), ui->edtWebSite->text().trimmed())
                        .isEmpty();

        case FORM_MODE_NEW_USER: {
            TMainState &state = frmMainState();
            // SettingsChanged stays false on every path that returns early and is set to true only
            // just before closing.
            state.SettingsChanged = false;
            const QString name = ui->cboUserName->currentText().trimmed();
            const int picked = PickedUserIndex();
            int existingId = -1;
            // A typed name that is not a listed pick but that the store already holds needs the
            // question. Yes opens that user; No clears the name and keeps the dialog open.
            if (picked < 0 && db->Reference().UserNameExists(name, existingId)) {
                if (!AskToOpenExistingUser(name)) {
                    ui->cboUserName->clearEditText();
                    ui->cboUserName->setFocus();
                    return false;
                }
                // The existing user becomes current only in a dialog opened from the main window.
                if (OwnerMode == FORM_MODE_NONE)
                    MakeStoredUserCurrent(existingId);
            } else if (picked < 0) {
                // A new user is stored with the current default measurement scale and becomes
                // current whichever owner opened the dialog.
                const int newId = db->Reference().SaveNewUser(name, ui->edtDefaultWeight->text().trimmed(), dateText,
                                                              state.DefaultMeasurementScale);
                if (newId < 0)
                    return false;
                MakeStoredUserCurrent(newId);
            } else if (OwnerMode == FORM_MODE_NONE) {
                if (const auto user = ItemObject<TUserInfoStructure>(ui->cboUserName, picked))
                    MakeCurrent(*user);
            }
            state.SettingsChanged = true;
            // The dialog closes itself here, which is why btnOKClick does not call done for new
            // users.
            done(QDialog::Accepted);
            return true;
        }

        default:
            return false;
        }
    } catch (const TStepFailed &) {
        return false;
    } catch (const std::exception &e) {
        ReportException(UNIT_NAME, "SaveNewEntity", e);
        return false;
    }
}

bool TfrmNewEntity::RefuseDuplicateEventType(TdbModule &db, int exceptId)
{
    const QString name = ui->edtName->text().trimmed();
    if (!ActiveEventTypeNamed(db, name, exceptId))
        return false;
    // Warns, then selects the name so that typing replaces it; returning true tells the caller to
    // stop.
    ShowMessage(TUiService::Warning,
                QStringLiteral("The event type \"") + name + QStringLiteral("\" is already defined.") + gblLineBreak
                    + QStringLiteral("Please enter a different name."),
                TUiService::OkButton, this);
    ui->edtName->setFocus();
    ui->edtName->selectAll();
    return true;
}

bool TfrmNewEntity::AskToOpenExistingUser(const QString &name)
{
    const QString question = QStringLiteral("The name \"") + name + QStringLiteral("\" is already defined.")
                             + gblLineBreak + gblLineBreak + QStringLiteral("Click YES to open that user's events; or")
                             + gblLineBreak + QStringLiteral("Click NO to define a different user name.");
    // True only when Yes is answered.
    return ShowMessage(TUiService::Confirmation, question, TUiService::YesNoButtons, this) == TUiService::Yes;
}

void TfrmNewEntity::MakeStoredUserCurrent(int userId)
{
    // Uses the cached record when there is one. Otherwise the state is reset to the identifier
    // with a blank name, a weight of "0" and no date, then handed to GetCurrentUserName.
    if (const auto user = CachedUser(userId)) {
        MakeCurrent(*user);
        return;
    }
    // Not cached: read the stored record.
    TMainState &state = frmMainState();
    state.CurrentUser = userId;
    state.CurrentUserName.clear();
    state.CurrentUserWeight = QStringLiteral("0");
    state.CurrentUserDOB = QDate();
    dbModule()->Reference().GetCurrentUserName(state);
}

bool TfrmNewEntity::UpdateEntity()
{
    // Only a successful store closes the dialog; a refused duplicate or a reported exception
    // leaves stored false.
    bool stored = false;
    try {
        TdbModule *db = &RequiredDbModule();
        const QString dateText = ProgramDateText(ui->dtpDate->date());
        const int unitId = GetDistanceTableID(ui->cboDistance->currentText());

        switch (Mode) {
        case FORM_MODE_MODIFY_USER: {
            const QString name = ui->edtName->text().trimmed();
            const QString weight = ui->edtDefaultWeight->text().trimmed();
            // Names differing only in case name one user: another user's name
            // gets the new-user dialog's question, and nothing is renamed.
            int existingId = -1;
            // The check existingId != EntityID lets a user keep its own name. A clash with another
            // user ends with that user opened and the dialog closed, and returns false because
            // nothing was stored.
            if (db->Reference().UserNameExists(name, existingId) && existingId != EntityID) {
                if (!AskToOpenExistingUser(name)) {
                    ui->edtName->clear();
                    ui->edtName->setFocus();
                    return false;
                }
                if (OwnerMode == FORM_MODE_NONE)
                    MakeStoredUserCurrent(existingId);
                done(QDialog::Accepted);
                return false;
            }
            stored = db->Reference().UpdateUserInfo(EntityID, name, weight, dateText);
            TMainState &state = frmMainState();
            // When the changed user is the current one, the main state follows; the weight is
            // rewritten from its parsed value by FloatToStr.
            if (stored && EntityID == state.CurrentUser) {
                double value = 0;
                TryParseNumber(weight, value);
                state.CurrentUserName = name;
                state.CurrentUserWeight = FloatToStr(value);
                state.CurrentUserDOB = ui->dtpDate->date();
            }
            break;
        }

        case FORM_MODE_MODIFY_GEAR: {
            const auto type = SelectedObject<TGearTypeStructure>(ui->cboType);
            stored =
                db->Reference().UpdateGearInfo(EntityID, ui->edtName->text(), type ? type->gt_id : -1, dateText,
                                               ui->edtDistance->text(), unitId, ui->chkActive->isChecked(), m_oldGear);
            break;
        }

        case FORM_MODE_MODIFY_COURSE: {
            const bool raceChecked = ui->chkRace->isChecked();
            const QString raceName = ui->cboRaceName->currentText().trimmed();
            const bool newRace = !raceName.isEmpty() && ChosenRaceIndex() < 0;
            // A new race name or an unchecked box passes -1; otherwise the listed race's
            // identifier is passed.
            const int raceId = (newRace || !raceChecked) ? -1 : ChosenRaceId();
            // A course that becomes a race course is handled as one.
            if (!m_oldCourse.race_flag)
                m_oldCourse.race_flag = raceChecked;
            stored = db->Reference().UpdateCourseInfo(EntityID, ui->edtName->text(), ui->memDesc->toPlainText(),
                                                      ui->edtDistance->text(), unitId, dateText,
                                                      ui->edtCourseMap->text(), raceChecked, raceId, raceName,
                                                      ui->edtWebSite->text().trimmed(), newRace, m_oldCourse);
            // The tree's "By Course" child follows the store's notice.
            break;
        }

        case FORM_MODE_MODIFY_EVENT_TYPE:
            // A clash breaks out with stored false, which keeps the dialog open.
            if (RefuseDuplicateEventType(*db, EntityID))
                break;
            stored = db->Reference().UpdateEventType(EntityID, ui->edtName->text(), ui->memDesc->toPlainText(),
                                                     ui->cboEventType->currentIndex(), m_oldEventType);
            break;

        case FORM_MODE_MODIFY_RACE:
            stored = db->Reference().UpdateRaceInfo(EntityID, ui->edtName->text().trimmed(),
                                                    ui->edtWebSite->text().trimmed());
            break;

        default:
            break;
        }
    } catch (const std::exception &e) {
        ReportException(UNIT_NAME, "UpdateEntity", e);
    }
    // A failed store has been reported; the dialog stays open with the
    // entries so that nothing typed is lost.
    if (stored)
        done(QDialog::Accepted);
    return stored;
}

// ================================================================ closing

bool TfrmNewEntity::FormCloseQuery()
{
    try {
        TMainState &state = frmMainState();
        // Only a new-user dialog at start-up with no name typed asks. Yes keeps the dialog open;
        // No leaves the program with no current user (-1) and lets the dialog close.
        if (Mode == FORM_MODE_NEW_USER && state.StartingUp && ui->cboUserName->currentText().trimmed().isEmpty()) {
            const QString question = QStringLiteral("You will be unable to manage events until you specify a user.")
                                     + gblLineBreak + QStringLiteral("Do you want to do so now?");
            if (ShowMessage(TUiService::Confirmation, question, TUiService::YesNoButtons, this) == TUiService::Yes)
                return false;
            state.CurrentUser = -1;
        }
    } catch (const std::exception &e) {
        ReportException(UNIT_NAME, "FormCloseQuery", e);
    }
    // An exception above is reported, and the dialog still closes.
    return true;
}

void TfrmNewEntity::FormClose()
{
    try {
        SaveFormLayout();
        // Only a new-gear dialog records its Active box, which SetUpGear reads as the next new
        // gear's default.
        if (Mode == FORM_MODE_NEW_GEAR) {
            auto settings = OpenSettingsKey(QStringLiteral("NewEntity"));
            settings->setValue(QStringLiteral("GearActive"), ui->chkActive->isChecked() ? 1 : 0);
        }
    } catch (const std::exception &e) {
        ReportException(UNIT_NAME, "FormClose", e);
    }
}

void TfrmNewEntity::done(int result)
{
    // Every close passes FormCloseQuery, including Close through reject and the saves' own done
    // calls; a veto returns without closing.
    if (!FormCloseQuery())
        return;
    // The position and the gear setting are saved before the dialog actually closes.
    FormClose();
    QDialog::done(result);
}
