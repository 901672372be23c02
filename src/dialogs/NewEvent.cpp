// The event editor: set-up per mode, the remembered entries and defaults, the
// input checks and edited marks, the lap editor and the saving of new events.

#include "NewEvent.h"
#include "NewEventParts.h"
#include "NumberEdit.h"
#include "WaitCursor.h"
#include "ui_NewEvent.h"

#include "AppState.h"
#include "Conversions.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "ListLoaders.h"
#include "Lookups.h"
#include "NewEntity.h"
#include "Numbers.h"
#include "Settings.h"
#include "UiService.h"
#include "UiHelpers.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTextCursor>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace neweditor;

namespace {

int Scaled(int size) { return int(size * gblFontScale); }

void SetBold(QWidget *widget, bool bold)
{
    QFont font = widget->font();
    if (font.bold() == bold)
        return;
    font.setBold(bold);
    widget->setFont(font);
}

// Draws the captions of the tabs whose data is true in bold. Every tab is
// sized for a bold caption so that switching needs no new layout.
class TBoldTabStyle final : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_TabBarTabLabel && IsBoldTab(option, widget)) {
            painter->save();
            QFont font = painter->font();
            font.setBold(true);
            painter->setFont(font);
            QProxyStyle::drawControl(element, option, painter, widget);
            painter->restore();
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_TabBarTab) {
            if (const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option)) {
                QFont bold = widget ? widget->font() : QApplication::font();
                bold.setBold(true);
                const QString text = QString(tab->text).remove(QLatin1Char('&'));
                result.rwidth() += std::max(0, QFontMetrics(bold).horizontalAdvance(text)
                                                   - tab->fontMetrics.horizontalAdvance(text));
            }
        }
        return result;
    }

private:
    static bool IsBoldTab(const QStyleOption *option, const QWidget *widget)
    {
        const auto *bar = qobject_cast<const QTabBar *>(widget);
        if (!bar)
            return false;
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabRect(i).contains(option->rect.center()))
                return bar->tabData(i).toBool();
        return false;
    }
};

// Sorts a filled combo box by item text, ignoring letter case, and leaves it
// without a selection. Item data travels with its item.
void SortComboItems(QComboBox *combo)
{
    struct Entry {
        QString text;
        QVariant data;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < combo->count(); ++i)
        entries.push_back({combo->itemText(i), combo->itemData(i)});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const Entry &e : entries)
        combo->addItem(e.text, e.data);
    combo->setCurrentIndex(-1);
}

// Reads a whole number of a settings group. A missing value is written with
// its default; the result tells whether a stored value was read.
bool ReadIntSetting(QSettings &s, const QString &name, int defaultValue, int &value)
{
    if (ReadInt(s, name, value))
        return true;
    if (!s.contains(name))
        s.setValue(name, defaultValue);
    return false;
}

bool ReadBoolSetting(QSettings &s, const QString &name, bool &value)
{
    int stored = 0;
    if (ReadInt(s, name, stored)) {
        value = stored != 0;
        return true;
    }
    if (!s.contains(name))
        s.setValue(name, false);
    return false;
}

bool ReadStringSetting(QSettings &s, const QString &name, const QString &defaultValue, QString &value)
{
    if (s.contains(name)) {
        value = s.value(name).toString();
        return true;
    }
    s.setValue(name, defaultValue);
    return false;
}

// A measurement text read back as the whole number an up-down shows.
int WholeNumber(const QString &text)
{
    double value = 0;
    if (!TryParseNumber(text.trimmed(), value) || !std::isfinite(value))
        throw std::runtime_error(QStringLiteral("\"%1\" is not a valid number.").arg(text).toStdString());
    return int(std::lround(value));
}

} // namespace

// ================================================================ up-down

void TUpDownSpinBox::stepBy(int steps)
{
    QSpinBox::stepBy(steps);
    emit arrowClicked();
}

// ================================================================ construction

TfrmNewEvent::TfrmNewEvent(QWidget *owner, const TEventInfoStructure *storedRecord, int mode)
    : QDialog(owner)
    , ui(std::make_unique<Ui::TfrmNewEvent>())
{
    ui->setupUi(this);
    Mode = mode;
    if (storedRecord && (mode == FORM_MODE_MODIFY_EVENT || mode == FORM_MODE_MODIFY_PLANNED_EVENT
                         || mode == FORM_MODE_LOG_PLANNED_EVENT)) {
        m_stored = *storedRecord;
        m_hasStored = true;
        // A tree node whose details were never shown has not loaded its laps,
        // gear and weather yet; the copy loads them so that nothing is lost.
        if (m_stored.lap_count < 0 && dbModule())
            RunReported(UNIT, "FormCreate", [&] { dbModule()->GetEventDetails(m_stored); });
    }

    // The edits of the up-down pairs are the spin boxes' own line edits.
    auto edit = [](TUpDownSpinBox *spin, const char *name) {
        QLineEdit *e = spin->edit();
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    edtTemp = edit(ui->updTemp, "edtTemp");
    edtHumidity = edit(ui->updHumidity, "edtHumidity");
    edtPrecip = edit(ui->updPrecip, "edtPrecip");
    edtHRRest = edit(ui->updHRRest, "edtHRRest");
    edtHRChron = edit(ui->updHRChron, "edtHRChron");
    edtHRZone = edit(ui->updHRZone, "edtHRZone");
    edtHRMax = edit(ui->updHRMax, "edtHRMax");
    edtLapID = edit(ui->updLapID, "edtLapID");

    for (QLineEdit *numberEdit : {ui->edtDistance, ui->edtLapDistance, ui->edtWeight, ui->edtSleep, ui->edtBodyFat})
        numberEdit->setValidator(new TNumberKeyFilter(numberEdit));
    // Memos hold at most 2000 characters, typed or pasted.
    for (QPlainTextEdit *memo : {ui->memHRNotes, ui->memNotes, ui->memLapNotes})
        connect(memo, &QPlainTextEdit::textChanged, this, [memo] {
            const QString text = memo->toPlainText();
            if (text.size() <= 2000)
                return;
            QTextCursor cursor(memo->document());
            cursor.setPosition(2000);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        });

    // The lap list.
    ui->lsvLapData->setHeaderLabels({QStringLiteral("Lap"), QStringLiteral("Time"), QStringLiteral("Distance"),
                                     QStringLiteral("Type"), QStringLiteral("Notes")});
    ui->lsvLapData->headerItem()->setTextAlignment(COL_TIME, Qt::AlignRight | Qt::AlignVCenter);
    const int designWidths[] = {35, 61, 65, 61, 325};
    for (int c = 0; c < 5; ++c)
        ui->lsvLapData->header()->resizeSection(c, Scaled(designWidths[c]));
    ui->lsvLapData->header()->setStretchLastSection(false);

    auto *tabStyle = new TBoldTabStyle;
    tabStyle->setParent(this);
    ui->pgcEventData->tabBar()->setStyle(tabStyle);

    ui->dtpDate->setDate(QDate::currentDate());
    ui->dtpStartTime->setTime(QTime::currentTime());

    // Key preview (F1), the lap list's keys, the distance edits' key release
    // and the time edits' exit.
    installEventFilter(this);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    ConnectHandlers();
    FormCreate();
}

TfrmNewEvent::~TfrmNewEvent()
{
    // The controls outlive this class's part of the dialog; what they report
    // while they are torn down must not reach the handlers.
    DetachInputHooks(this);
}

std::unique_ptr<TfrmNewEvent> TfrmNewEvent::CreateWithParam(QWidget *owner, const TEventInfoStructure *storedRecord,
                                                            int mode)
{
    try {
        return std::make_unique<TfrmNewEvent>(owner, storedRecord, mode);
    } catch (const std::exception &e) {
        ReportException(UNIT, "CreateWithParam", e);
        return nullptr;
    }
}

void TfrmNewEvent::ConnectHandlers()
{
    Ui::TfrmNewEvent *f = ui.get();

    // Typing sets an edit's modified flag; text written from code does not.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textEdited, this, [this, e] { SetModified(e, true); });

    connect(f->edtTitle, &QLineEdit::textChanged, this, &TfrmNewEvent::edtTitleChange);
    connect(f->dtpDate, &QDateEdit::dateChanged, this, &TfrmNewEvent::dtpDateChange);
    connect(f->dtpStartTime, &QTimeEdit::timeChanged, this, &TfrmNewEvent::dtpStartTimeChange);
    connect(f->mskEventTime, &QLineEdit::textChanged, this, &TfrmNewEvent::mskEventTimeChange);
    connect(f->edtDistance, &QLineEdit::textChanged, this, &TfrmNewEvent::edtDistanceChange);
    connect(f->cboDistance, &QComboBox::currentIndexChanged, this, &TfrmNewEvent::cboDistanceChange);
    connect(f->cboEventClass, &QComboBox::currentIndexChanged, this, &TfrmNewEvent::cboEventClassChange);
    connect(f->cboEventType, &QComboBox::currentIndexChanged, this, &TfrmNewEvent::cboEventTypeChange);
    connect(f->cboCourse, &QComboBox::currentIndexChanged, this, &TfrmNewEvent::cboCourseChange);
    connect(f->btnNewType, &QPushButton::clicked, this, &TfrmNewEvent::btnNewTypeClick);
    connect(f->btnNewCourse, &QPushButton::clicked, this, &TfrmNewEvent::btnNewCourseClick);
    connect(f->btnNewGear, &QPushButton::clicked, this, &TfrmNewEvent::btnNewGearClick);
    connect(f->btnLess, &QPushButton::clicked, this, &TfrmNewEvent::btnLessClick);
    connect(f->btnMore, &QPushButton::clicked, this, &TfrmNewEvent::btnMoreClick);

    // Gear: a check-box click arrives as a change of the item, then as a click.
    connect(f->cklGear, &QListWidget::itemChanged, this, &TfrmNewEvent::cklGearClickCheck);
    connect(f->cklGear, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        cklGearMouseUp(item);
        cklGearClick();
    });

    // Weather. The up-downs report every change of their text, their own
    // steps and values set from code included, as the edit's change.
    connect(f->chkWeather, &QCheckBox::toggled, this, &TfrmNewEvent::chkWeatherClick);
    connect(f->chkTemperature, &QCheckBox::toggled, this, &TfrmNewEvent::chkTemperatureClick);
    connect(f->chkHumidity, &QCheckBox::toggled, this, &TfrmNewEvent::chkHumidityClick);
    connect(f->chkPrecipitation, &QCheckBox::toggled, this, &TfrmNewEvent::chkPrecipitationClick);
    connect(f->chkWinds, &QCheckBox::toggled, this, &TfrmNewEvent::chkWindsClick);
    connect(f->cboConditions, &QComboBox::currentIndexChanged, this, &TfrmNewEvent::cboConditionsChange);
    connect(f->cboWinds, &QComboBox::currentIndexChanged, this, &TfrmNewEvent::cboWindsChange);
    connect(f->updTemp, &QSpinBox::textChanged, this, &TfrmNewEvent::edtTempChange);
    connect(f->updHumidity, &QSpinBox::textChanged, this, &TfrmNewEvent::edtHumidityChange);
    connect(f->updPrecip, &QSpinBox::textChanged, this, &TfrmNewEvent::edtPrecipChange);
    connect(f->updTemp, &TUpDownSpinBox::arrowClicked, this, &TfrmNewEvent::updTempClick);
    connect(f->updHumidity, &TUpDownSpinBox::arrowClicked, this, &TfrmNewEvent::updHumidityClick);
    connect(f->updPrecip, &TUpDownSpinBox::arrowClicked, this, &TfrmNewEvent::updPrecipClick);

    // Vitals.
    connect(f->chkHRRest, &QCheckBox::toggled, this, &TfrmNewEvent::chkHRRestClick);
    connect(f->chkHRChron, &QCheckBox::toggled, this, &TfrmNewEvent::chkHRChronClick);
    connect(f->chkHRZone, &QCheckBox::toggled, this, &TfrmNewEvent::chkHRZoneClick);
    connect(f->chkHRMax, &QCheckBox::toggled, this, &TfrmNewEvent::chkHRMaxClick);
    connect(f->chkWeight, &QCheckBox::toggled, this, &TfrmNewEvent::chkWeightClick);
    connect(f->chkSleep, &QCheckBox::toggled, this, &TfrmNewEvent::chkSleepClick);
    connect(f->chkBodyFat, &QCheckBox::toggled, this, &TfrmNewEvent::chkBodyFatClick);
    connect(f->updHRRest, &QSpinBox::textChanged, this, &TfrmNewEvent::edtHRRestChange);
    connect(f->updHRChron, &QSpinBox::textChanged, this, &TfrmNewEvent::edtHRChronChange);
    connect(f->updHRZone, &QSpinBox::textChanged, this, &TfrmNewEvent::edtHRZoneChange);
    connect(f->updHRMax, &QSpinBox::textChanged, this, &TfrmNewEvent::edtHRMaxChange);
    connect(f->cboHRZone, &QComboBox::currentIndexChanged, this, &TfrmNewEvent::cboHRZoneChange);
    connect(f->mskHRTime, &QLineEdit::textChanged, this, &TfrmNewEvent::mskHRTimeChange);
    connect(f->edtWeight, &QLineEdit::textChanged, this, &TfrmNewEvent::edtWeightChange);
    connect(f->edtSleep, &QLineEdit::textChanged, this, &TfrmNewEvent::edtSleepChange);
    connect(f->edtBodyFat, &QLineEdit::textChanged, this, &TfrmNewEvent::edtBodyFatChange);
    connect(f->memHRNotes, &QPlainTextEdit::textChanged, this, &TfrmNewEvent::memHRNotesChange);
    connect(f->memNotes, &QPlainTextEdit::textChanged, this, &TfrmNewEvent::memNotesChange);
    connect(f->updHRRest, &TUpDownSpinBox::arrowClicked, this, &TfrmNewEvent::updHRRestClick);
    connect(f->updHRChron, &TUpDownSpinBox::arrowClicked, this, &TfrmNewEvent::updHRChronClick);
    connect(f->updHRZone, &TUpDownSpinBox::arrowClicked, this, &TfrmNewEvent::updHRZoneClick);
    connect(f->updHRMax, &TUpDownSpinBox::arrowClicked, this, &TfrmNewEvent::updHRMaxClick);

    // Laps.
    connect(f->btnAddLap, &QPushButton::clicked, this, [this] { btnAddLapClick(ui->btnAddLap); });
    connect(f->btnSaveLap, &QPushButton::clicked, this, [this] { btnAddLapClick(ui->btnSaveLap); });
    connect(f->lsvLapData, &QTreeWidget::itemSelectionChanged, this, &TfrmNewEvent::lsvLapDataClick);
    QAbstractItemModel *lapModel = f->lsvLapData->model();
    connect(lapModel, &QAbstractItemModel::rowsInserted, this, &TfrmNewEvent::lsvLapDataChange);
    connect(lapModel, &QAbstractItemModel::rowsRemoved, this, &TfrmNewEvent::lsvLapDataChange);
    connect(lapModel, &QAbstractItemModel::dataChanged, this, &TfrmNewEvent::lsvLapDataChange);
    connect(lapModel, &QAbstractItemModel::modelReset, this, &TfrmNewEvent::lsvLapDataChange);
    connect(f->lsvLapData->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmNewEvent::lsvLapDataChange);
    connect(f->mskLapTime, &QLineEdit::textChanged, this, &TfrmNewEvent::EnableLapButtons);
    connect(f->cboLapType, &QComboBox::currentIndexChanged, this, &TfrmNewEvent::EnableLapButtons);
    connect(f->edtLapDistance, &QLineEdit::textChanged, this, &TfrmNewEvent::EnableLapButtons);
    connect(f->cboLapDistance, &QComboBox::currentIndexChanged, this, &TfrmNewEvent::EnableLapButtons);
    connect(f->memLapNotes, &QPlainTextEdit::textChanged, this, &TfrmNewEvent::EnableLapButtons);

    // Buttons.
    connect(f->btnSave, &QPushButton::clicked, this, &TfrmNewEvent::btnSaveClick);
    connect(f->btnApply, &QPushButton::clicked, this, &TfrmNewEvent::btnApplyClick);
    connect(f->btnCancel, &QPushButton::clicked, this, &TfrmNewEvent::btnCancelClick);
}

// ================================================================ marks

int TfrmNewEvent::Tag(const QWidget *control) const { return m_tags.value(control, TAG_UNMODIFIED); }

bool TfrmNewEvent::Modified(const QWidget *control) const { return m_modified.contains(control); }

bool TfrmNewEvent::LapsCaptionBold() const
{
    const int index = ui->pgcEventData->indexOf(ui->tabLaps);
    return ui->pgcEventData->tabBar()->tabData(index).toBool();
}

void TfrmNewEvent::SetModified(const QWidget *control, bool modified)
{
    if (modified)
        m_modified.insert(control);
    else
        m_modified.remove(control);
}

void TfrmNewEvent::ToggleModified(const QWidget *control) { SetModified(control, !Modified(control)); }

void TfrmNewEvent::MarkChanged(const QWidget *control, bool setDataChanged, bool enableButtons)
{
    SetTag(control, TAG_MODIFIED);
    if (setDataChanged)
        DataChanged = true;
    if (enableButtons)
        EnableOkSaveButton();
}

void TfrmNewEvent::MarkStepped(const TUpDownSpinBox *upDown)
{
    MarkChanged(upDown, true, false);
    SetModified(upDown->edit(), true);
}

void TfrmNewEvent::CheckMeasurement(const char *procedure, const QCheckBox *box,
                                    std::initializer_list<QWidget *> controls, const QWidget *edit)
{
    Guarded(procedure, [&] {
        for (QWidget *control : controls)
            control->setEnabled(box->isChecked());
        ToggleModified(edit);
    });
}

void TfrmNewEvent::SetMemoText(QPlainTextEdit *memo, const QString &text)
{
    ++m_codeWrites;
    memo->setPlainText(text);
    --m_codeWrites;
}

void TfrmNewEvent::SelectIndex(QComboBox *combo, int index)
{
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// ================================================================ readers

bool TfrmNewEvent::IsLoggedMode() const
{
    return Mode == FORM_MODE_NEW_EVENT || Mode == FORM_MODE_MODIFY_EVENT || Mode == FORM_MODE_LOG_PLANNED_EVENT;
}

// The text of a time edit as shown: unfilled places show as "_".
QString TfrmNewEvent::MaskText(const QLineEdit *edit) { return edit->displayText(); }

int TfrmNewEvent::SelectedCourseId() const
{
    const auto course = SelectedObject<TCourseInfoStructure>(ui->cboCourse);
    return course ? course->crs_id : -1;
}

int TfrmNewEvent::SelectedEventTypeId() const
{
    const auto type = SelectedObject<TEventTypeStructure>(ui->cboEventType);
    return type ? type->et_id : -1;
}

int TfrmNewEvent::SelectedEventTypeClass() const
{
    const auto type = SelectedObject<TEventTypeStructure>(ui->cboEventType);
    return type ? type->et_class : EVENT_CLASS_NONE;
}

int TfrmNewEvent::SelectedLapTypeClass() const
{
    const auto type = SelectedObject<TEventTypeStructure>(ui->cboLapType);
    return type ? type->et_class : EVENT_CLASS_NONE;
}

int TfrmNewEvent::TemperatureScaleId() const
{
    return GetSystemLookupTableID(frmMainState().DefaultTemperatureScale == TEMP_CELSIUS
                                      ? QStringLiteral("SCALE_TEMP_CEL")
                                      : QStringLiteral("SCALE_TEMP_FAHR"));
}

QTreeWidgetItem *TfrmNewEvent::SelectedLapRow() const
{
    QTreeWidgetItem *first = nullptr;
    int firstIndex = -1;
    for (QTreeWidgetItem *item : ui->lsvLapData->selectedItems()) {
        const int index = ui->lsvLapData->indexOfTopLevelItem(item);
        if (firstIndex < 0 || index < firstIndex) {
            first = item;
            firstIndex = index;
        }
    }
    return first;
}

// ================================================================ set-up

void TfrmNewEvent::FormCreate()
{
    Loading = true;
    DataChanged = false;
    SavedEventCount = 0;
    SavedEvents.clear();

    GetFormLayout();
    GetDistanceTypes();
    GetGearInfo();
    Guarded("FormCreate", [&] {
        gblLoadCourseInfo(ui->cboCourse);
        SortComboItems(ui->cboCourse);
    });
    GetWindConditions();
    GetWeatherConditions();
    GetVitalStatistics();
    SetDefaultTabOrder();

    Guarded("FormCreate", [&] {
        // Widest useful lap columns.
        const int maxima[] = {35, 75, 80, 75, 500};
        QHeaderView *header = ui->lsvLapData->header();
        for (int c = 0; c < 5; ++c) {
            m_lapColumnMaxima[c] = Scaled(maxima[c]);
            if (header->sectionSize(c) > m_lapColumnMaxima[c])
                header->resizeSection(c, m_lapColumnMaxima[c]);
        }

        ui->mskEventTime->setText(kZeroTime);
        ui->mskLapTime->setText(kZeroTime);
        ui->mskHRTime->setText(kZeroTime);
        {
            const QSignalBlocker blocker(ui->dtpDate);
            ui->dtpDate->setDate(QDate::currentDate());
        }

        if (LessMoreValue == LESS_VIEW)
            btnLessClick();
        else
            btnMoreClick();

        SetUpMode();

        const bool multisport = EventClass == EVENT_CLASS_MULTISPORT;
        ui->cboLapType->setVisible(multisport);
        ui->lblLapType->setVisible(multisport);
    });

    CleanUserControls();
    RememberLoadedState();
    Loading = false;
    EnableOkSaveButton();
}

void TfrmNewEvent::SetUpMode()
{
    switch (Mode) {
    case FORM_MODE_NEW_EVENT:
        ui->btnSave->setEnabled(false);
        ui->btnApply->setEnabled(false);
        ShowEventClasses();
        SelectIndex(ui->cboDistance, frmMainState().DefaultDistance);
        break;

    case FORM_MODE_MODIFY_EVENT:
        ui->btnSave->setEnabled(true);
        ui->btnApply->hide();
        ClearRegistryDefaults();
        setWindowTitle(QStringLiteral("Modify Event"));
        FillFromStoredRecord(true);
        SetStoredWeather();
        SetStoredVitals();
        SetStoredLaps();
        SetStoredGear();
        break;

    case FORM_MODE_NEW_PLANNED_EVENT:
    case FORM_MODE_MODIFY_PLANNED_EVENT:
        setWindowTitle(Mode == FORM_MODE_NEW_PLANNED_EVENT ? QStringLiteral("Add Planned Event")
                                                           : QStringLiteral("Modify Planned Event"));
        // A planned event has no gear, weather, vitals, laps or notes.
        for (QWidget *w : std::initializer_list<QWidget *>{ui->lblGear, ui->cklGear, ui->btnNewGear, ui->chkWeather,
                                                           ui->grpWeather}) {
            w->hide();
            w->setEnabled(false);
        }
        ui->pgcEventData->setEnabled(false);
        ui->pgcEventData->hide();
        ui->btnLess->hide();
        ui->btnMore->hide();
        ResizeToHeight(242);
        if (Mode == FORM_MODE_MODIFY_PLANNED_EVENT) {
            FillFromStoredRecord(false);
            ui->btnApply->hide();
        } else {
            ui->btnSave->setEnabled(false);
            ui->btnApply->setEnabled(false);
            ShowEventClasses();
        }
        break;

    case FORM_MODE_LOG_PLANNED_EVENT:
        setWindowTitle(QStringLiteral("Log Planned Event"));
        ui->btnApply->hide();
        ui->btnSave->setEnabled(false);
        FillFromStoredRecord(false);
        break;

    default:
        break;
    }
}

void TfrmNewEvent::ShowEventClasses()
{
    gblLoadEventClasses(ui->cboEventClass);
    gblSetEventClass(EventClass, ui->cboEventClass);
    GetEventTypes();
    cboEventClassChange();
}

// The remembered weather and vitals defaults do not belong to a stored event.
void TfrmNewEvent::ClearRegistryDefaults()
{
    ui->chkWeather->setChecked(false);
    SelectIndex(ui->cboConditions, -1);
    ui->chkPrecipitation->setChecked(false);
    ui->updPrecip->setValue(0);
    SelectIndex(ui->cboPrecip, -1);
    ui->updHumidity->setValue(0);
    ui->chkHumidity->setChecked(false);
    ui->chkTemperature->setChecked(false);
    ui->updTemp->setValue(0);
    ui->chkWinds->setChecked(false);
    ui->chkHRRest->setChecked(false);
    ui->updHRRest->setValue(0);
    ui->chkHRZone->setChecked(false);
    ui->updHRZone->setValue(0);
    SelectIndex(ui->cboHRZone, -1);
    ui->chkHRMax->setChecked(false);
    ui->updHRMax->setValue(0);
    ui->chkWeight->setChecked(false);
    ui->edtWeight->clear();
    ui->chkSleep->setChecked(false);
    ui->edtSleep->clear();
    ui->chkBodyFat->setChecked(false);
    ui->edtBodyFat->clear();
}

void TfrmNewEvent::FillFromStoredRecord(bool withDetails)
{
    if (!m_hasStored)
        throw std::runtime_error("The stored event is not available.");
    const TEventInfoStructure &r = m_stored;

    EventClass = r.event_class;
    ShowEventClasses();

    EventID = r.evt_id;
    ui->edtTitle->setText(r.evt_title);
    {
        const QSignalBlocker dateBlocker(ui->dtpDate);
        const QSignalBlocker timeBlocker(ui->dtpStartTime);
        if (r.evt_date.isValid())
            ui->dtpDate->setDate(r.evt_date);
        if (r.evt_start_time.isValid())
            ui->dtpStartTime->setTime(r.evt_start_time);
    }
    ui->mskEventTime->setText(FormatTime(r.evt_end_time));
    SelectIndex(ui->cboEventType, GetEventTypeIndex(ui->cboEventType, r.evt_et_id));
    SelectIndex(ui->cboCourse, GetCourseNameIndex(ui->cboCourse, r.evt_crs_id));
    ui->edtDistance->setText(r.evt_distance);
    SelectIndex(ui->cboDistance, GetDistanceIndex(ui->cboDistance, r.evt_scale_id));
    if (withDetails) {
        SetMemoText(ui->memNotes, r.evt_notes);
        Calories = r.evt_calories;
    }
}

void TfrmNewEvent::SetStoredWeather()
{
    const TEventInfoStructure &r = m_stored;
    if (!(r.evt_wx_id > 0 || !r.weather.empty()))
        return;
    ui->chkWeather->setChecked(true);
    SelectIndex(ui->cboConditions, GetWeatherIndex(ui->cboConditions, r.evt_wx_id));
    for (const TWeatherInfoStructure &m : r.weather) {
        const QString code = GetSystemLookupTableValue(m.scale_id);
        if (code == QLatin1String("SCALE_TEMP_CEL") || code == QLatin1String("SCALE_TEMP_FAHR")) {
            ui->chkTemperature->setChecked(true);
            ui->updTemp->setValue(WholeNumber(m.text));
        } else if (code == QLatin1String("SCALE_HUMIDITY")) {
            ui->chkHumidity->setChecked(true);
            ui->updHumidity->setValue(WholeNumber(m.text));
        } else if (code == QLatin1String("SCALE_WINDS")) {
            ui->chkWinds->setChecked(true);
            SelectIndex(ui->cboWinds, WholeNumber(m.text));
        } else if (code == QLatin1String("SCALE_PRECIP_CM") || code == QLatin1String("SCALE_PRECIP_IN")
                   || code == QLatin1String("SCALE_PRECIP_FT")) {
            const int unit = code.endsWith(QLatin1String("_CM")) ? 0 : (code.endsWith(QLatin1String("_IN")) ? 1 : 2);
            SelectIndex(ui->cboPrecip, unit);
            ui->updPrecip->setValue(WholeNumber(m.text));
        }
    }
}

void TfrmNewEvent::SetStoredVitals()
{
    const TVitalStatsStructure &v = m_stored.vitals;
    auto rate = [](QCheckBox *box, TUpDownSpinBox *upDown, int value) {
        box->setChecked(value > 0);
        if (value > 0)
            upDown->setValue(value);
    };
    rate(ui->chkHRRest, ui->updHRRest, v.ev_hr_resting);
    rate(ui->chkHRChron, ui->updHRChron, v.ev_hr_chron);
    ui->chkHRZone->setChecked(v.ev_hr_in_zone > 0);
    ui->cboHRZone->setEnabled(ui->chkHRZone->isChecked());
    if (ui->chkHRZone->isChecked()) {
        ui->updHRZone->setValue(v.ev_hr_in_zone);
        SelectIndex(ui->cboHRZone, GetHRZoneIndex(ui->cboHRZone, v.ev_hr_scale_id));
        ui->mskHRTime->setText(FormatTime(v.ev_hr_time));
    }
    rate(ui->chkHRMax, ui->updHRMax, v.ev_hr_max);
    auto text = [](QCheckBox *box, QLineEdit *edit, const QString &value) {
        box->setChecked(!value.isEmpty() && value != QLatin1String("-1"));
        if (value != QLatin1String("-1"))
            edit->setText(value);
    };
    text(ui->chkWeight, ui->edtWeight, v.ev_weight);
    text(ui->chkSleep, ui->edtSleep, v.ev_sleep);
    text(ui->chkBodyFat, ui->edtBodyFat, v.ev_body_fat);
    SetMemoText(ui->memHRNotes, v.ev_hr_notes);
    VitalsUsed = ui->chkHRRest->isChecked() || ui->chkHRChron->isChecked() || ui->chkHRZone->isChecked()
        || ui->chkHRMax->isChecked() || ui->chkWeight->isChecked() || ui->chkSleep->isChecked()
        || ui->chkBodyFat->isChecked() || !v.ev_hr_notes.isEmpty();
}

void TfrmNewEvent::SetStoredLaps()
{
    ui->lsvLapData->clear();
    for (const TEventLapStructure &lap : m_stored.laps)
        AddLapRow({QString::number(lap.el_lap_id), lap.el_time,
                   lap.el_distance + QLatin1Char(' ') + GetDistanceValue(lap.el_scale_id),
                   GetEventTypeNameValue(lap.el_et_id), lap.el_notes},
                  FormatTime(lap.el_time));
    ShowMissingLaps();
}

void TfrmNewEvent::SetStoredGear()
{
    ++m_codeWrites;
    for (const TGearInfoStructure &gear : m_stored.gear)
        for (int i = 0; i < ui->cklGear->count(); ++i)
            if (const auto item = ItemObject<TGearInfoStructure>(ui->cklGear->item(i)); item && item->gear_id == gear.gear_id)
                ui->cklGear->item(i)->setCheckState(Qt::Checked);
    --m_codeWrites;
}

void TfrmNewEvent::GetFormLayout()
{
    Guarded("GetFormLayout", [&] {
        {
            const QSignalBlocker blocker(ui->cboHRZone);
            ui->cboHRZone->clear();
            for (const char *code : {"SCALE_HRZONE_LIGHT", "SCALE_HRZONE_EASY", "SCALE_HRZONE_AEROBIC",
                                     "SCALE_HRZONE_ANAEROBIC", "SCALE_HRZONE_VO2MAX"})
                ui->cboHRZone->addItem(LookupDisplayName(QString::fromLatin1(code)));
            ui->cboHRZone->setCurrentIndex(-1);
        }
        auto s = OpenSettingsKey(QStringLiteral("NewEvent"));
        int value = 0;
        if (ReadInt(*s, QStringLiteral("Top"), value))
            move(x(), value);
        if (ReadInt(*s, QStringLiteral("Left"), value))
            move(value, y());
        LessMoreValue = ReadInt(*s, QStringLiteral("LessMoreValue"), value) ? value : LESS_VIEW;
        const char *widths[] = {"LapID", "LapTime", "LapDistance", "LapNotes"};
        for (int c = 0; c < 4; ++c)
            if (ReadInt(*s, QString::fromLatin1(widths[c]), value) && value >= 0)
                ui->lsvLapData->header()->resizeSection(c, value);
        EventClass = ReadInt(*s, QStringLiteral("LastEventClass"), value) ? value : EVENT_CLASS_RUN;
        if (s->contains(QStringLiteral("LastEventTime"))) {
            const QTime time = TimeFromGridText(s->value(QStringLiteral("LastEventTime")).toString());
            if (time.isValid()) {
                const QSignalBlocker blocker(ui->dtpStartTime);
                ui->dtpStartTime->setTime(time);
            }
        }
    });
}

void TfrmNewEvent::SaveFormLayout()
{
    Guarded("SaveFormLayout", [&] {
        auto s = OpenSettingsKey(QStringLiteral("NewEvent"));
        s->setValue(QStringLiteral("Top"), y());
        s->setValue(QStringLiteral("Left"), x());
        const char *widths[] = {"LapID", "LapTime", "LapDistance", "LapNotes"};
        for (int c = 0; c < 4; ++c)
            s->setValue(QString::fromLatin1(widths[c]), ui->lsvLapData->header()->sectionSize(c));
        s->setValue(QStringLiteral("LessMoreValue"), LessMoreValue);
        s->setValue(QStringLiteral("LastEventTime"), ui->dtpStartTime->time().toString(QStringLiteral("HH:mm:ss")));
        s->setValue(QStringLiteral("LastEventClass"), EventClass);
    });
}

void TfrmNewEvent::GetDistanceTypes()
{
    Guarded("GetDistanceTypes", [&] {
        gblLoadDistanceTypes(ui->cboDistance);
        gblLoadDistanceTypes(ui->cboLapDistance);
    });
}

void TfrmNewEvent::GetEventTypes()
{
    Guarded("GetEventTypes", [&] {
        const QSignalBlocker typeBlocker(ui->cboEventType);
        const QSignalBlocker lapBlocker(ui->cboLapType);
        ui->cboEventType->clear();
        ui->cboLapType->clear();
        TStringArray grid;
        RequiredDbModule().GetEventTypes(grid);

        std::vector<std::shared_ptr<TEventTypeStructure>> eventTypes, lapTypes;
        for (size_t row = 0; row < GridRowCount(grid); ++row) {
            const auto type = EventTypeFromGrid(grid, row);
            if (type->et_deleted)
                continue;
            if ((EventClass == EVENT_CLASS_NONE || type->et_class == EventClass) && type->et_name != gblTransitionName)
                eventTypes.push_back(type);
            const bool singleSport = EventClass == EVENT_CLASS_RUN || EventClass == EVENT_CLASS_BIKE
                || EventClass == EVENT_CLASS_SWIM;
            if (singleSport ? type->et_class == EventClass : type->et_class != EVENT_CLASS_MULTISPORT)
                lapTypes.push_back(std::make_shared<TEventTypeStructure>(*type));
        }
        auto byName = [](const auto &a, const auto &b) { return a->et_name.compare(b->et_name, Qt::CaseInsensitive) < 0; };
        std::stable_sort(eventTypes.begin(), eventTypes.end(), byName);
        std::stable_sort(lapTypes.begin(), lapTypes.end(), byName);
        for (const auto &type : eventTypes)
            AddItemObject(ui->cboEventType, type->et_name, type);
        for (const auto &type : lapTypes)
            AddItemObject(ui->cboLapType, type->et_name, type);
        ui->cboEventType->setCurrentIndex(-1);
        ui->cboLapType->setCurrentIndex(-1);
    });
}

void TfrmNewEvent::GetGearInfo()
{
    Guarded("GetGearInfo", [&] {
        const QSignalBlocker blocker(ui->cklGear);
        ++m_codeWrites;
        struct Restore {
            int &writes;
            ~Restore() { --writes; }
        } restore{m_codeWrites};
        ui->cklGear->clear();
        TStringArray grid;
        RequiredDbModule().GetGearInfo(grid);
        std::vector<std::shared_ptr<TGearInfoStructure>> items;
        for (size_t row = 0; row < GridRowCount(grid); ++row) {
            auto gear = GearFromGrid(grid, row);
            if (gear->gear_active && !gear->gear_deleted)
                items.push_back(std::move(gear));
        }
        std::stable_sort(items.begin(), items.end(), [](const auto &a, const auto &b) {
            return a->gear_name.compare(b->gear_name, Qt::CaseInsensitive) < 0;
        });
        for (const auto &gear : items) {
            QListWidgetItem *item = AddItemObject(ui->cklGear, gear->gear_name, gear);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    });
}

void TfrmNewEvent::GetWindConditions()
{
    Guarded("GetWindConditions", [&] {
        const QSignalBlocker blocker(ui->cboWinds);
        ui->cboWinds->clear();
        if (frmMainState().DefaultMeasurementScale == MEASURE_METRIC)
            ui->cboWinds->addItems({QStringLiteral("Calm (0-5 kph)"), QStringLiteral("Light (5-16 kph)"),
                                    QStringLiteral("Moderate (16-32 kph)"), QStringLiteral("Strong (32-48 kph)"),
                                    QStringLiteral("Near Gale (48-64 kph)"), QStringLiteral("Gale (64-80 kph)"),
                                    QStringLiteral("Strong Gale (80+ kph)")});
        else
            ui->cboWinds->addItems({QStringLiteral("Calm (0-3 mph)"), QStringLiteral("Light (3-10 mph)"),
                                    QStringLiteral("Moderate (10-20 mph)"), QStringLiteral("Strong (20-30 mph)"),
                                    QStringLiteral("Near Gale (30-40 mph)"), QStringLiteral("Gale (40-50 mph)"),
                                    QStringLiteral("Strong Gale (50+ mph)")});
        ui->cboWinds->setCurrentIndex(-1);
    });
}

void TfrmNewEvent::GetWeatherConditions()
{
    Guarded("GetWeatherConditions", [&] {
        gblLoadWxConditions(ui->cboConditions);
        SortComboItems(ui->cboConditions);
        {
            const QSignalBlocker blocker(ui->cboPrecip);
            ui->cboPrecip->clear();
            for (const char *code : {"SCALE_PRECIP_CM", "SCALE_PRECIP_IN", "SCALE_PRECIP_FT"})
                ui->cboPrecip->addItem(LookupDisplayName(QString::fromLatin1(code)));
            ui->cboPrecip->setCurrentIndex(-1);
        }

        auto s = OpenSettingsKey(QStringLiteral("WxConditions"));
        bool checked = false;
        int value = 0;
        if (ReadBoolSetting(*s, QStringLiteral("UseWeatherConditions"), checked))
            ui->chkWeather->setChecked(checked);
        if (ReadIntSetting(*s, QStringLiteral("Conditions"), -1, value))
            SelectIndex(ui->cboConditions, value);
        if (ReadBoolSetting(*s, QStringLiteral("UsePecipitation"), checked))
            ui->chkPrecipitation->setChecked(checked);
        if (ReadIntSetting(*s, QStringLiteral("Preciptation"), 0, value))
            ui->updPrecip->setValue(value);
        if (ReadIntSetting(*s, QStringLiteral("PrecipIndex"), -1, value))
            SelectIndex(ui->cboPrecip, value);
        if (ReadBoolSetting(*s, QStringLiteral("UseTemperature"), checked))
            ui->chkTemperature->setChecked(checked);
        if (ReadIntSetting(*s, QStringLiteral("Temperature"), 0, value))
            ui->updTemp->setValue(value);
        else
            ui->updTemp->setValue(0);
        if (ReadBoolSetting(*s, QStringLiteral("UseHumidity"), checked))
            ui->chkHumidity->setChecked(checked);
        if (ReadIntSetting(*s, QStringLiteral("Humidity"), 0, value))
            ui->updHumidity->setValue(value);
        if (ReadBoolSetting(*s, QStringLiteral("UseWinds"), checked))
            ui->chkWinds->setChecked(checked);
        if (ReadIntSetting(*s, QStringLiteral("Winds"), 0, value))
            SelectIndex(ui->cboWinds, value);
    });
    EnableWeatherControls();
}

void TfrmNewEvent::GetVitalStatistics()
{
    Guarded("GetVitalStatistics", [&] {
        auto s = OpenSettingsKey(QStringLiteral("VitalStats"));
        bool checked = false;
        int value = 0;
        QString text;
        if (ReadBoolSetting(*s, QStringLiteral("UseHRResting"), checked))
            ui->chkHRRest->setChecked(checked);
        if (ReadIntSetting(*s, QStringLiteral("HRResting"), 0, value))
            ui->updHRRest->setValue(value);
        if (ReadBoolSetting(*s, QStringLiteral("UseHRInZone"), checked))
            ui->chkHRZone->setChecked(checked);
        if (ReadIntSetting(*s, QStringLiteral("HRInZone"), 0, value))
            ui->updHRZone->setValue(value);
        if (ReadIntSetting(*s, QStringLiteral("TargetHRZone"), -1, value))
            SelectIndex(ui->cboHRZone, value);
        if (ReadBoolSetting(*s, QStringLiteral("UseHRMax"), checked))
            ui->chkHRMax->setChecked(checked);
        if (ReadIntSetting(*s, QStringLiteral("HRMax"), 0, value))
            ui->updHRMax->setValue(value);
        if (ReadBoolSetting(*s, QStringLiteral("UseHRChron"), checked))
            ui->chkHRChron->setChecked(checked);
        if (ReadIntSetting(*s, QStringLiteral("HRChron"), 0, value))
            ui->updHRChron->setValue(value);
        if (ReadBoolSetting(*s, QStringLiteral("UseWeight"), checked))
            ui->chkWeight->setChecked(checked);
        ui->chkWeight->setText(frmMainState().DefaultMeasurementScale == MEASURE_IMPERIAL ? QStringLiteral("Weight (lbs)")
                                                                                          : QStringLiteral("Weight (kgs)"));
        if (ReadStringSetting(*s, QStringLiteral("Weight"), QStringLiteral("0"), text))
            ui->edtWeight->setText(text.isEmpty() ? frmMainState().CurrentUserWeight : text);
        else
            ui->edtWeight->setText(frmMainState().CurrentUserWeight);
        if (ReadBoolSetting(*s, QStringLiteral("UseSleep"), checked))
            ui->chkSleep->setChecked(checked);
        if (ReadStringSetting(*s, QStringLiteral("Sleep"), QStringLiteral("0"), text))
            ui->edtSleep->setText(text);
        if (ReadBoolSetting(*s, QStringLiteral("UseBodyFat"), checked))
            ui->chkBodyFat->setChecked(checked);
        if (ReadStringSetting(*s, QStringLiteral("BodyFat"), QStringLiteral("0"), text))
            ui->edtBodyFat->setText(text);
    });
}

void TfrmNewEvent::SetDefaultTabOrder()
{
    Guarded("SetDefaultTabOrder", [&] {
        const QString order = frmMainState().DefaultTabOrder;
        QWidget *const pages[] = {ui->tabVitals, ui->tabLaps, ui->tabNotes};
        for (int position = 0; position < 3 && position < order.size(); ++position) {
            const QChar c = order.at(position);
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                throw std::runtime_error(
                    QStringLiteral("'%1' is not a valid integer value").arg(order.mid(position, 1)).toStdString());
            const int page = c.digitValue();
            if (page < 1 || page > 3)
                continue;
            const int from = ui->pgcEventData->indexOf(pages[page - 1]);
            if (from >= 0 && from != position)
                ui->pgcEventData->tabBar()->moveTab(from, position);
        }
        ui->pgcEventData->setCurrentIndex(0);
    });
}

void TfrmNewEvent::CleanUserControls()
{
    Guarded("CleanUserControls", [&] {
        for (const QWidget *w : std::initializer_list<const QWidget *>{
                 ui->dtpDate, ui->dtpStartTime, ui->cboEventType, ui->edtDistance, ui->cboDistance, ui->mskEventTime,
                 ui->cklGear, edtPrecip, edtTemp, edtHumidity, ui->cboWinds, edtHRRest, edtHRZone, ui->cboHRZone,
                 ui->mskHRTime, edtHRMax, ui->edtWeight, ui->edtSleep, ui->edtBodyFat, ui->memHRNotes,
                 ui->lsvLapData, ui->cboCourse})
            SetTag(w, TAG_UNMODIFIED);
        SetModified(ui->memNotes, false);
        DataChanged = false;
    });
}

void TfrmNewEvent::cboEventClassChange()
{
    Guarded("cboEventClassChange", [&] {
        const auto chosen = SelectedObject<TEventClassStructure>(ui->cboEventClass);
        if (!chosen) {
            SetBold(ui->lblClass, true);
            return;
        }
        SetBold(ui->lblClass, false);
        EventClass = chosen->class_code;
        QHeaderView *header = ui->lsvLapData->header();
        if (EventClass == EVENT_CLASS_MULTISPORT) {
            ShowLapTypeEditor(true);
            header->setSectionHidden(COL_TYPE, false);
            header->resizeSection(COL_TYPE, Scaled(50));
            m_lapColumnMaxima[COL_TYPE] = Scaled(75);
            if (!ui->btnMore->isHidden())
                btnMoreClick();
            if (IsLoggedMode()) {
                ShowMissingLaps();
                ui->pgcEventData->setCurrentWidget(ui->tabLaps);
            } else {
                SetLapsCaptionBold(false);
            }
        } else {
            ShowLapTypeEditor(false);
            header->setSectionHidden(COL_TYPE, true);
            SetLapsCaptionBold(false);
        }
        GetEventTypes();
        SetBold(ui->lblType, true);
    });
    EnableOkSaveButton();
}

void TfrmNewEvent::ShowLapTypeEditor(bool multisport)
{
    ui->lblLapType->setVisible(multisport);
    ui->cboLapType->setVisible(multisport);
    ui->memLapNotes->setMaximumHeight(Scaled(multisport ? 32 : 60) + 2 * ui->memLapNotes->frameWidth());
}

void TfrmNewEvent::SetLapsCaptionBold(bool bold)
{
    QTabBar *bar = ui->pgcEventData->tabBar();
    const int index = ui->pgcEventData->indexOf(ui->tabLaps);
    if (index < 0 || bar->tabData(index).toBool() == bold)
        return;
    bar->setTabData(index, bold);
    bar->update();
}

void TfrmNewEvent::ShowMissingLaps()
{
    if (IsMultisport())
        SetLapsCaptionBold(ui->lsvLapData->topLevelItemCount() == 0);
}

void TfrmNewEvent::cboCourseChange()
{
    Guarded("cboCourseChange", [&] {
        if (Mode == FORM_MODE_MODIFY_EVENT)
            return;
        const auto course = SelectedObject<TCourseInfoStructure>(ui->cboCourse);
        if (!course)
            return;
        double length = 0;
        if (!TryParseNumber(course->crs_length.trimmed(), length))
            throw std::runtime_error(
                QStringLiteral("\"%1\" is not a valid floating point value").arg(course->crs_length).toStdString());
        // What the course offers counts as entered by the user: in the log
        // and planned-modify modes only marked values are stored, and a
        // distance shown but not stored would be lost.
        if (length > 0) {
            ui->edtDistance->setText(course->crs_length);
            SetModified(ui->edtDistance, true);
        }
        const QString code = GetSystemLookupTableValue(course->crs_length_type);
        if (code == QLatin1String("SCALE_DISTANCE_YD") || code == QLatin1String("SCALE_DISTANCE_MTR")
            || code == QLatin1String("SCALE_DISTANCE_KM") || code == QLatin1String("SCALE_DISTANCE_MI")) {
            const int index = ui->cboDistance->findText(LookupDisplayName(code), Qt::MatchExactly);
            if (index >= 0) {
                ui->cboDistance->setCurrentIndex(index);
                SetTag(ui->cboDistance, TAG_MODIFIED);
            }
        }
    });
    SetTag(ui->cboCourse, TAG_MODIFIED);
    EnableOkSaveButton();
}

void TfrmNewEvent::ResizeToHeight(int designHeight)
{
    if (layout())
        layout()->activate();
    const int height = std::max(Scaled(designHeight), minimumSizeHint().height());
    resize(width(), height);
}

void TfrmNewEvent::ShowDetailControls(bool shown)
{
    // The button that goes is hidden after the one that comes is shown, so
    // the focus can pass from one to the other.
    (shown ? ui->btnLess : ui->btnMore)->show();
    (shown ? ui->btnMore : ui->btnLess)->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{ui->lblGear, ui->cklGear, ui->btnNewGear, ui->chkWeather,
                                                       ui->grpWeather, ui->pgcEventData})
        w->setVisible(shown);
    ResizeToHeight(shown ? 624 : 234);
}

void TfrmNewEvent::btnLessClick()
{
    Guarded("btnLessClick", [&] { ShowDetailControls(false); });
    LessMoreValue = LESS_VIEW;
}

void TfrmNewEvent::btnMoreClick()
{
    Guarded("btnMoreClick", [&] { ShowDetailControls(true); });
    LessMoreValue = MORE_VIEW;
}

void TfrmNewEvent::LoadNewEntityForm(int mode)
{
    Guarded("LoadNewEntityForm", [&] {
        if (NewEntityRunner) {
            NewEntityRunner(mode);
            return;
        }
        TfrmNewEntity entity(this, mode, -1);
        entity.exec();
    });
}

void TfrmNewEvent::btnNewTypeClick()
{
    Guarded("btnNewTypeClick", [&] {
        LoadNewEntityForm(FORM_MODE_NEW_EVENT_TYPE);
        GetEventTypes();
    });
    EnableOkSaveButton();
}

void TfrmNewEvent::btnNewCourseClick()
{
    Guarded("btnNewCourseClick", [&] {
        LoadNewEntityForm(FORM_MODE_NEW_COURSE);
        gblGetCourseInfo();
        gblLoadCourseInfo(ui->cboCourse);
        SortComboItems(ui->cboCourse);
    });
    EnableOkSaveButton();
}

void TfrmNewEvent::btnNewGearClick()
{
    Guarded("btnNewGearClick", [&] {
        QHash<int, Qt::CheckState> marks;
        for (int i = 0; i < ui->cklGear->count(); ++i)
            if (const auto gear = ItemObject<TGearInfoStructure>(ui->cklGear->item(i)))
                marks.insert(gear->gear_id, ui->cklGear->item(i)->checkState());
        LoadNewEntityForm(FORM_MODE_NEW_GEAR);
        GetGearInfo();
        ++m_codeWrites;
        for (int i = 0; i < ui->cklGear->count(); ++i)
            if (const auto gear = ItemObject<TGearInfoStructure>(ui->cklGear->item(i)))
                if (marks.contains(gear->gear_id))
                    ui->cklGear->item(i)->setCheckState(marks.value(gear->gear_id));
        --m_codeWrites;
    });
}

// ================================================================ validation and input

void TfrmNewEvent::EnableOkSaveButton()
{
    Guarded("EnableOkSaveButton", [&] {
        int missing = 0;
        const bool other = EventClass == EVENT_CLASS_OTHER;

        const bool noType = ui->cboEventType->currentIndex() < 0;
        SetBold(ui->lblType, noType);
        missing += noType;

        const bool noCourse = ui->cboCourse->currentIndex() < 0 && !other;
        SetBold(ui->lblCourse, noCourse);
        missing += noCourse;

        if (ui->cboDistance->currentIndex() < 0 && !other)
            ++missing;

        // An empty distance or one that is not a number is a missing entry
        // in every mode, never an error.
        // So is a distance above 100,000 in any unit, and a time that does
        // not fit two-digit hours once its parts are carried into range.
        double distance = 0;
        const bool distanceIsNumber = TryParseNumber(ui->edtDistance->text().trimmed(), distance)
            && std::isfinite(distance) && distance <= kMaxDistance;
        const bool timeFits = TimeFitsOnceCarried(MaskValue(ui->mskEventTime));
        const bool validTime = IsValidTime(MaskText(ui->mskEventTime)) && timeFits;

        if (IsLoggedMode()) {
            const bool timeMissing = (!other && !validTime) || !timeFits;
            SetBold(ui->lblEventTime, timeMissing);
            missing += timeMissing;
            const bool distanceMissing = !distanceIsNumber || (!other && distance == 0);
            SetBold(ui->lblDistance, distanceMissing);
            missing += distanceMissing;
            if (IsMultisport() && ui->lsvLapData->topLevelItemCount() == 0)
                ++missing;
        } else {
            // A planned event needs a time or a distance.
            const bool neither = !validTime && !(distanceIsNumber && distance > 0);
            SetBold(ui->lblEventTime, neither || !timeFits);
            SetBold(ui->lblDistance, neither || !distanceIsNumber);
            missing += (neither || !distanceIsNumber || !timeFits);
        }

        if (!Loading) {
            ui->btnSave->setEnabled(missing == 0);
            ui->btnApply->setEnabled(missing == 0);
        }
    });
}

bool TfrmNewEvent::IsValidTime(const QString &text)
{
    try {
        for (const QChar c : text) {
            if (c == QLatin1Char(':') || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char(' '))
                continue;
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(c).toStdString());
            if (c > QLatin1Char('0'))
                return true;
        }
    } catch (const std::exception &e) {
        ReportException(UNIT, "IsValidTime", e);
    }
    return false;
}

void TfrmNewEvent::EnableWeatherControls()
{
    Guarded("EnableWeatherControls", [&] {
        const bool on = ui->chkWeather->isChecked();
        for (QWidget *w : std::initializer_list<QWidget *>{
                 ui->grpWeather, ui->lblConditions, ui->cboConditions, ui->chkPrecipitation, ui->updPrecip,
                 ui->cboPrecip, edtPrecip, ui->chkTemperature, ui->updTemp, edtTemp, ui->chkHumidity,
                 ui->updHumidity, edtHumidity, ui->chkWinds, ui->cboWinds})
            w->setEnabled(on);
        if (ui->chkTemperature->isChecked())
            ToggleModified(edtTemp);
        if (ui->chkHumidity->isChecked())
            ToggleModified(edtHumidity);
    });
}

void TfrmNewEvent::edtDistanceKeyUp() { ZeroWhenEmpty(ui->edtDistance); }
void TfrmNewEvent::edtLapDistanceKeyUp() { ZeroWhenEmpty(ui->edtLapDistance); }

void TfrmNewEvent::mskEventTimeExit() { CorrectMaskTime(ui->mskEventTime); }
void TfrmNewEvent::mskLapTimeExit() { CorrectMaskTime(ui->mskLapTime); }
void TfrmNewEvent::mskHRTimeExit() { CorrectMaskTime(ui->mskHRTime); }

void TfrmNewEvent::edtTitleChange() { MarkChanged(ui->edtTitle, true, true); }
void TfrmNewEvent::dtpDateChange() { MarkChanged(ui->dtpDate, true, true); }
void TfrmNewEvent::dtpStartTimeChange() { MarkChanged(ui->dtpStartTime, true, true); }
void TfrmNewEvent::mskEventTimeChange() { MarkChanged(ui->mskEventTime, true, true); }
void TfrmNewEvent::edtDistanceChange() { MarkChanged(ui->edtDistance, true, true); }
void TfrmNewEvent::cboDistanceChange() { MarkChanged(ui->cboDistance, true, true); }
void TfrmNewEvent::cboConditionsChange() { MarkChanged(ui->cboConditions, true, false); }
void TfrmNewEvent::edtTempChange() { MarkChanged(edtTemp, true, false); }
void TfrmNewEvent::edtHumidityChange() { MarkChanged(edtHumidity, true, false); }
void TfrmNewEvent::edtPrecipChange() { MarkChanged(edtPrecip, true, false); }
void TfrmNewEvent::cboWindsChange() { MarkChanged(ui->cboWinds, false, false); }
void TfrmNewEvent::edtHRRestChange() { MarkChanged(edtHRRest, true, false); }
void TfrmNewEvent::edtHRChronChange() { MarkChanged(edtHRChron, true, false); }
void TfrmNewEvent::edtHRZoneChange() { MarkChanged(edtHRZone, true, false); }
void TfrmNewEvent::cboHRZoneChange() { MarkChanged(ui->cboHRZone, true, false); }
void TfrmNewEvent::mskHRTimeChange() { MarkChanged(ui->mskHRTime, true, false); }
void TfrmNewEvent::edtHRMaxChange() { MarkChanged(edtHRMax, true, false); }
void TfrmNewEvent::edtWeightChange() { MarkChanged(ui->edtWeight, true, false); }
void TfrmNewEvent::edtSleepChange() { MarkChanged(ui->edtSleep, true, false); }
void TfrmNewEvent::edtBodyFatChange() { MarkChanged(ui->edtBodyFat, true, false); }

void TfrmNewEvent::memHRNotesChange()
{
    if (m_codeWrites == 0)
        SetModified(ui->memHRNotes, true);
    MarkChanged(ui->memHRNotes, true, false);
}

void TfrmNewEvent::memNotesChange()
{
    if (m_codeWrites == 0)
        SetModified(ui->memNotes, true);
}

void TfrmNewEvent::cklGearClick() { MarkChanged(ui->cklGear, true, false); }

void TfrmNewEvent::cklGearClickCheck()
{
    if (m_codeWrites > 0)
        return;
    // The click that follows in the same mouse release must not toggle the
    // item a second time; anything later is a new click.
    GearCheckClicked = true;
    QTimer::singleShot(0, this, [this] { GearCheckClicked = false; });
    MarkChanged(ui->cklGear, true, false);
}

void TfrmNewEvent::cklGearMouseUp(QListWidgetItem *item)
{
    Guarded("cklGearMouseUp", [&] {
        if (!GearCheckClicked && item) {
            ++m_codeWrites;
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            --m_codeWrites;
        }
    });
    GearCheckClicked = false;
}

void TfrmNewEvent::chkWeatherClick() { EnableWeatherControls(); }

void TfrmNewEvent::chkTemperatureClick()
{
    CheckMeasurement("chkTemperatureClick", ui->chkTemperature, {ui->updTemp}, edtTemp);
}

void TfrmNewEvent::chkHumidityClick()
{
    CheckMeasurement("chkHumidityClick", ui->chkHumidity, {ui->updHumidity}, edtHumidity);
}

void TfrmNewEvent::chkPrecipitationClick()
{
    Guarded("chkPrecipitationClick", [&] { ui->updPrecip->setEnabled(ui->chkPrecipitation->isChecked()); });
}

void TfrmNewEvent::chkWindsClick()
{
    Guarded("chkWindsClick", [&] {
        ui->cboWinds->setEnabled(ui->chkWinds->isChecked());
        SetTag(ui->cboWinds, Tag(ui->cboWinds) == TAG_MODIFIED ? TAG_UNMODIFIED : TAG_MODIFIED);
    });
}

void TfrmNewEvent::chkHRRestClick()
{
    CheckMeasurement("chkHRRestClick", ui->chkHRRest, {ui->updHRRest}, edtHRRest);
}

void TfrmNewEvent::chkHRChronClick()
{
    CheckMeasurement("chkHRChronClick", ui->chkHRChron, {ui->updHRChron}, edtHRChron);
}

void TfrmNewEvent::chkHRZoneClick()
{
    CheckMeasurement("chkHRZoneClick", ui->chkHRZone, {ui->updHRZone, ui->cboHRZone, ui->mskHRTime}, edtHRZone);
}

void TfrmNewEvent::chkHRMaxClick()
{
    CheckMeasurement("chkHRMaxClick", ui->chkHRMax, {ui->updHRMax}, edtHRMax);
}

void TfrmNewEvent::chkWeightClick()
{
    CheckMeasurement("chkWeightClick", ui->chkWeight, {ui->edtWeight}, ui->edtWeight);
}

void TfrmNewEvent::chkSleepClick()
{
    CheckMeasurement("chkSleepClick", ui->chkSleep, {ui->edtSleep}, ui->edtSleep);
}

void TfrmNewEvent::chkBodyFatClick()
{
    CheckMeasurement("chkBodyFatClick", ui->chkBodyFat, {ui->edtBodyFat}, ui->edtBodyFat);
}

// The precipitation's edit keeps its modified flag: only typing sets it.
void TfrmNewEvent::updPrecipClick() { MarkChanged(ui->updPrecip, true, false); }

void TfrmNewEvent::updTempClick() { MarkStepped(ui->updTemp); }

void TfrmNewEvent::updHumidityClick() { MarkStepped(ui->updHumidity); }

void TfrmNewEvent::updHRRestClick() { MarkStepped(ui->updHRRest); }

void TfrmNewEvent::updHRChronClick() { MarkStepped(ui->updHRChron); }

void TfrmNewEvent::updHRZoneClick() { MarkStepped(ui->updHRZone); }

void TfrmNewEvent::updHRMaxClick() { MarkStepped(ui->updHRMax); }

void TfrmNewEvent::cboEventTypeChange()
{
    if (ui->cboEventType->currentIndex() < 0)
        return;
    Guarded("cboEventTypeChange", [&] {
        // Laps of a single-sport event carry the event's type. Without a
        // chosen class the event counts as single-sport.
        const bool classChosen = ui->cboEventClass->currentIndex() >= 0;
        if (!classChosen || EventClass != EVENT_CLASS_MULTISPORT) {
            SelectIndex(ui->cboLapType, GetEventTypeIndex(ui->cboLapType, SelectedEventTypeId()));
            EnableLapButtons();
        }
        MarkChanged(ui->cboEventType, true, false);
    });
    EnableOkSaveButton();
}

void TfrmNewEvent::FormKeyDown(int key)
{
    if (key == Qt::Key_F1 && MainWindowServices())
        MainWindowServices()->HelpContents();
}

bool TfrmNewEvent::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key preview: the dialog sees F1 once, from the control that has the
        // focus, and lets the key go on.
        const QObject *focus = focusWidget();
        if (key == Qt::Key_F1 && (watched == focus || (!focus && watched == this)))
            FormKeyDown(key);
        if (watched == ui->lsvLapData)
            lsvLapDataKeyDown(key);
        break;
    }
    case QEvent::KeyRelease:
        if (watched == ui->edtDistance)
            edtDistanceKeyUp();
        else if (watched == ui->edtLapDistance)
            edtLapDistanceKeyUp();
        break;
    case QEvent::FocusOut:
        if (watched == ui->mskEventTime)
            mskEventTimeExit();
        else if (watched == ui->mskLapTime)
            mskLapTimeExit();
        else if (watched == ui->mskHRTime)
            mskHRTimeExit();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// ================================================================ laps

bool TfrmNewEvent::ReadLapEntry(bool correctTime, QString &lapNumber, QString &fullTime)
{
    bool isNumber = false;
    const int number = edtLapID->text().trimmed().toInt(&isNumber);
    if (!isNumber || number < 1 || number > 500) {
        ShowMessage(TUiService::Warning,
                    QStringLiteral("The lap number \"%1\" is not valid.").arg(edtLapID->text()) + gblLineBreak
                        + QStringLiteral("A lap number is a whole number from 1 to 500."),
                    TUiService::OkButton, this);
        return false;
    }

    QString typed = MaskValue(ui->mskLapTime);
    if (correctTime)
        typed = CorrectTimeValue(typed);
    // hh:mm:ss.zz as a time of day: hours below 24, minutes and seconds below 60.
    const QStringList clock = typed.section(QLatin1Char('.'), 0, 0).split(QLatin1Char(':'));
    const QString hundredths = typed.section(QLatin1Char('.'), 1);
    bool valid = clock.size() == 3 && hundredths.size() == 2;
    int parts[3] = {0, 0, 0};
    for (int i = 0; valid && i < 3; ++i)
        parts[i] = clock.at(i).toInt(&valid);
    int cc = 0;
    if (valid)
        cc = hundredths.toInt(&valid);
    valid = valid && parts[0] >= 0 && parts[0] < 24 && parts[1] >= 0 && parts[1] < 60 && parts[2] >= 0
        && parts[2] < 60 && cc >= 0;
    if (!valid) {
        ShowMessage(TUiService::Warning,
                    QStringLiteral("The lap time \"%1\" is not valid.").arg(MaskText(ui->mskLapTime)) + gblLineBreak
                        + QStringLiteral("Hours must be below 24, and minutes and seconds below 60."),
                    TUiService::OkButton, this);
        return false;
    }

    double distance = 0;
    if (!TryParseNumber(ui->edtLapDistance->text().trimmed(), distance)) {
        ShowMessage(TUiService::Warning,
                    QStringLiteral("The lap distance \"%1\" is not a valid number.").arg(ui->edtLapDistance->text()),
                    TUiService::OkButton, this);
        return false;
    }

    lapNumber = QString::number(number);
    fullTime = QStringLiteral("%1:%2:%3.%4")
                   .arg(parts[0], 2, 10, QLatin1Char('0'))
                   .arg(parts[1], 2, 10, QLatin1Char('0'))
                   .arg(parts[2], 2, 10, QLatin1Char('0'))
                   .arg(hundredths);
    return true;
}

void TfrmNewEvent::btnAddLapClick(QPushButton *sender)
{
    Guarded("btnAddLapClick", [&] {
        const bool adding = sender != ui->btnSaveLap;
        QTreeWidgetItem *row = adding ? nullptr : SelectedLapRow();
        if (!adding && !row)
            return;
        QString lapNumber, fullTime;
        if (!ReadLapEntry(adding, lapNumber, fullTime))
            return;
        const QStringList texts{lapNumber, StripTimeFromMask(fullTime),
                                ui->edtLapDistance->text() + QLatin1Char(' ') + ui->cboLapDistance->currentText(),
                                ui->cboLapType->currentText(), ui->memLapNotes->toPlainText()};
        if (adding) {
            AddLapRow(texts, fullTime);
            ui->updLapID->setValue(ui->updLapID->value() + 1);
        } else {
            for (int c = 0; c < texts.size(); ++c)
                row->setText(c, texts.at(c));
            row->setData(COL_LAP, FULL_TIME_ROLE, fullTime);
            ResetLapEntry();
        }
        ShowMissingLaps();
    });
    EnableLapButtons();
}

void TfrmNewEvent::AddLapRow(const QStringList &texts, const QString &fullTime)
{
    auto *row = new QTreeWidgetItem(texts);
    row->setTextAlignment(COL_TIME, Qt::AlignRight | Qt::AlignVCenter);
    row->setData(COL_LAP, FULL_TIME_ROLE, fullTime);
    ui->lsvLapData->addTopLevelItem(row);
}

void TfrmNewEvent::ResetLapEntry()
{
    ui->mskLapTime->setText(kZeroTime);
    ui->edtLapDistance->setText(QStringLiteral("0"));
    SelectIndex(ui->cboLapDistance, -1);
    SetMemoText(ui->memLapNotes, QString());
    ui->btnAddLap->show();
    ui->btnSaveLap->hide();
    if (IsMultisport())
        SelectIndex(ui->cboLapType, -1);
}

void TfrmNewEvent::lsvLapDataClick()
{
    Guarded("lsvLapDataDblClick", [&] {
        QTreeWidgetItem *row = SelectedLapRow();
        if (!row) {
            ResetLapEntry();
            return;
        }
        ui->updLapID->setValue(row->text(COL_LAP).toInt());
        ui->mskLapTime->setText(FormatTimeToMask(row->text(COL_TIME)));
        CorrectMaskTime(ui->mskLapTime);
        const QString distance = row->text(COL_DISTANCE);
        ui->edtLapDistance->setText(GetDistance(distance));
        SelectIndex(ui->cboLapDistance, GetDistanceIndex(ui->cboLapDistance, GetScaleIDFromLapDistance(distance)));
        if (IsMultisport())
            SelectIndex(ui->cboLapType, ui->cboLapType->findText(row->text(COL_TYPE), Qt::MatchExactly));
        SetMemoText(ui->memLapNotes, row->text(COL_NOTES));
        ui->btnAddLap->hide();
        ui->btnSaveLap->show();
    });
    EnableLapButtons();
}

void TfrmNewEvent::lsvLapDataKeyDown(int key)
{
    Guarded("lsvLapDataKeyDown", [&] {
        if (key != Qt::Key_Delete || ui->lsvLapData->selectedItems().isEmpty())
            return;
        if (ShowMessage(TUiService::Confirmation, QStringLiteral("Delete the selected lap?"), TUiService::YesNoButtons,
                        this)
            != TUiService::Yes)
            return;
        qDeleteAll(ui->lsvLapData->selectedItems());
        ShowMissingLaps();
    });
    EnableOkSaveButton();
}

void TfrmNewEvent::lsvLapDataChange() { MarkChanged(ui->lsvLapData, true, false); }

void TfrmNewEvent::EnableLapButtons()
{
    Guarded("EnableLapButtons", [&] {
        const bool kindOther = SelectedLapTypeClass() == EVENT_CLASS_OTHER;
        const QString distance = ui->edtLapDistance->text();
        const QString time = MaskText(ui->mskLapTime);
        const bool ready = (!IsMultisport() || ui->cboLapType->currentIndex() >= 0)
            && ((!distance.isEmpty() && distance != QLatin1String("0")) || kindOther)
            && (ui->cboLapDistance->currentIndex() >= 0 || kindOther)
            && ((time != kZeroTime && time != kBlankTime) || kindOther);
        (ui->btnSaveLap->isHidden() ? ui->btnAddLap : ui->btnSaveLap)->setEnabled(ready);
    });
    EnableOkSaveButton();
}

// ================================================================ saving

void TfrmNewEvent::btnSaveClick()
{
    bool stored = false;
    Guarded("btnSaveClick", [&] {
        switch (Mode) {
        case FORM_MODE_NEW_EVENT: stored = SaveNewEvent(); break;
        case FORM_MODE_MODIFY_EVENT:
        case FORM_MODE_LOG_PLANNED_EVENT: stored = SaveEventChanges(); break;
        case FORM_MODE_NEW_PLANNED_EVENT: stored = SavePlannedEvent(); break;
        case FORM_MODE_MODIFY_PLANNED_EVENT: stored = SavePlannedEventChanges(); break;
        default: break;
        }
        if (stored)
            UpdateEventInfo();
    });
    SaveFormLayout();
    // A store that failed keeps the dialog and its entries.
    if (stored)
        accept();
}

void TfrmNewEvent::btnApplyClick()
{
    const TWaitCursor wait;
    Guarded("btnApplyClick", [&] {
        bool stored = false;
        if (Mode == FORM_MODE_NEW_EVENT)
            stored = SaveNewEvent();
        else if (Mode == FORM_MODE_NEW_PLANNED_EVENT)
            stored = SavePlannedEvent();
        if (!stored)
            return;
        UpdateEventInfo();
        ResetForNextEvent();
        ui->dtpDate->setFocus();
    });
}

void TfrmNewEvent::ResetForNextEvent()
{
    SelectIndex(ui->cboEventType, -1);
    ui->edtDistance->setText(QStringLiteral("0"));
    SelectIndex(ui->cboDistance, -1);
    {
        const QSignalBlocker blocker(ui->dtpStartTime);
        ui->dtpStartTime->setTime(QTime::currentTime());
    }
    SelectIndex(ui->cboCourse, -1);
    if (Mode == FORM_MODE_NEW_EVENT) {
        ui->mskEventTime->clear();
        CorrectMaskTime(ui->mskEventTime);
        ++m_codeWrites;
        for (int i = 0; i < ui->cklGear->count(); ++i)
            ui->cklGear->item(i)->setCheckState(Qt::Unchecked);
        --m_codeWrites;
        SetMemoText(ui->memHRNotes, QString());
        ui->updLapID->setMinimum(1);
        ui->updLapID->setValue(1);
        ui->mskLapTime->clear();
        ui->edtLapDistance->setText(QStringLiteral("0"));
        SelectIndex(ui->cboLapDistance, -1);
        SetMemoText(ui->memLapNotes, QString());
        ui->lsvLapData->clear();
        SetMemoText(ui->memNotes, QString());
        if (IsMultisport())
            SetLapsCaptionBold(true);
    }
    EnableLapButtons();
}

void TfrmNewEvent::btnCancelClick()
{
    SaveFormLayout();
    reject();
}

void TfrmNewEvent::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        FormClose();
    }
    QDialog::done(result);
}

void TfrmNewEvent::FormClose()
{
    SaveFormLayout();
    Guarded("FormClose", [&] {
        auto wx = OpenSettingsKey(QStringLiteral("WxConditions"));
        wx->setValue(QStringLiteral("UseWeatherConditions"), ui->chkWeather->isChecked());
        wx->setValue(QStringLiteral("Conditions"), ui->cboConditions->currentIndex());
        wx->setValue(QStringLiteral("UsePecipitation"), ui->chkPrecipitation->isChecked());
        wx->setValue(QStringLiteral("Preciptation"), ui->updPrecip->value());
        wx->setValue(QStringLiteral("PrecipIndex"), ui->cboPrecip->currentIndex());
        wx->setValue(QStringLiteral("UseTemperature"), ui->chkTemperature->isChecked());
        wx->setValue(QStringLiteral("Temperature"), ui->updTemp->value());
        wx->setValue(QStringLiteral("UseHumidity"), ui->chkHumidity->isChecked());
        wx->setValue(QStringLiteral("Humidity"), ui->updHumidity->value());
        wx->setValue(QStringLiteral("UseWinds"), ui->chkWinds->isChecked());
        wx->setValue(QStringLiteral("Winds"), ui->cboWinds->currentIndex());

        auto vs = OpenSettingsKey(QStringLiteral("VitalStats"));
        vs->setValue(QStringLiteral("UseHRResting"), ui->chkHRRest->isChecked());
        vs->setValue(QStringLiteral("HRResting"), ui->updHRRest->value());
        vs->setValue(QStringLiteral("UseHRInZone"), ui->chkHRZone->isChecked());
        vs->setValue(QStringLiteral("HRInZone"), ui->updHRZone->value());
        vs->setValue(QStringLiteral("TargetHRZone"), ui->cboHRZone->currentIndex());
        vs->setValue(QStringLiteral("UseHRMax"), ui->chkHRMax->isChecked());
        vs->setValue(QStringLiteral("HRMax"), ui->updHRMax->value());
        vs->setValue(QStringLiteral("UseHRChron"), ui->chkHRChron->isChecked());
        vs->setValue(QStringLiteral("HRChron"), ui->updHRChron->value());
        vs->setValue(QStringLiteral("UseWeight"), ui->chkWeight->isChecked());
        vs->setValue(QStringLiteral("Weight"), ui->edtWeight->text());
        vs->setValue(QStringLiteral("UseSleep"), ui->chkSleep->isChecked());
        vs->setValue(QStringLiteral("Sleep"), ui->edtSleep->text());
        vs->setValue(QStringLiteral("UseBodyFat"), ui->chkBodyFat->isChecked());
        vs->setValue(QStringLiteral("BodyFat"), ui->edtBodyFat->text());
    });
    if (SavedEventCount > 0)
        DataChanged = true;
}

bool TfrmNewEvent::VitalNumbersValid() const
{
    const struct {
        const QCheckBox *box;
        const QLineEdit *edit;
        const char *what;
    } numbers[] = {{ui->chkWeight, ui->edtWeight, "weight"},
                   {ui->chkSleep, ui->edtSleep, "hours of sleep"},
                   {ui->chkBodyFat, ui->edtBodyFat, "body fat"}};
    for (const auto &n : numbers) {
        double value = 0;
        if (n.box->isChecked() && !TryParseNumber(n.edit->text().trimmed(), value)) {
            ShowMessage(TUiService::Warning,
                        QStringLiteral("The %1 \"%2\" is not a valid number.").arg(QString::fromLatin1(n.what), n.edit->text()),
                        TUiService::OkButton, const_cast<TfrmNewEvent *>(this));
            return false;
        }
    }
    return true;
}

// The parts of an event that the store record and the result record share.
TEventInfoStructure TfrmNewEvent::RecordFromControls(int status) const
{
    TEventInfoStructure r;
    r.node_type = status;
    r.evt_type = status;
    r.evt_user_id = frmMainState().CurrentUser;
    r.evt_et_id = SelectedEventTypeId();
    r.event_class = SelectedEventTypeClass();
    r.evt_distance = ui->edtDistance->text();
    r.evt_scale_id = GetDistanceTableID(ui->cboDistance->currentText());
    r.evt_date = ui->dtpDate->date();
    r.evt_start_time = ui->dtpStartTime->time();
    r.evt_notes = ui->memNotes->toPlainText();
    r.evt_wx_id = -1;
    return r;
}

TEventLapStructure TfrmNewEvent::LapFromRow(const QTreeWidgetItem *row, int eventTypeId) const
{
    TEventLapStructure lap;
    lap.el_lap_id = row->text(COL_LAP).toInt();
    lap.el_time = row->text(COL_TIME);
    lap.display_time = FormatTime(row->text(COL_TIME));
    lap.el_distance = GetDistance(row->text(COL_DISTANCE));
    lap.el_scale_id = GetScaleIDFromLapDistance(row->text(COL_DISTANCE));
    // The laps of a single-sport event carry the event's own type.
    lap.el_et_id = IsMultisport() ? GetEventTypeID(row->text(COL_TYPE)) : eventTypeId;
    lap.el_notes = row->text(COL_NOTES);
    return lap;
}

void TfrmNewEvent::ReadVitals(TVitalStatsStructure &v) const
{
    v.ev_hr_resting = ui->chkHRRest->isChecked() ? ui->updHRRest->value() : -1;
    v.ev_hr_chron = ui->chkHRChron->isChecked() ? ui->updHRChron->value() : -1;
    v.ev_hr_max = ui->chkHRMax->isChecked() ? ui->updHRMax->value() : -1;
    v.ev_hr_notes = ui->memHRNotes->toPlainText();
    v.ev_weight = ui->chkWeight->isChecked() ? ui->edtWeight->text() : QStringLiteral("-1");
    v.ev_sleep = ui->chkSleep->isChecked() ? ui->edtSleep->text() : QStringLiteral("-1");
    v.ev_body_fat = ui->chkBodyFat->isChecked() ? ui->edtBodyFat->text() : QStringLiteral("-1");
}

void TfrmNewEvent::ReadWeather(TEventInfoStructure &r, bool skipUnchosenWinds) const
{
    if (!ui->chkWeather->isChecked())
        return;
    const auto condition = SelectedObject<TWeatherInfoStructure>(ui->cboConditions);
    r.evt_wx_id = condition ? condition->id : -1;
    if (ui->chkPrecipitation->isChecked())
        r.weather.push_back({0, QString::number(ui->updPrecip->value()),
                             GetPrecipitationTableID(ui->cboPrecip->currentText())});
    if (ui->chkTemperature->isChecked())
        r.weather.push_back({0, QString::number(ui->updTemp->value()), TemperatureScaleId()});
    if (ui->chkHumidity->isChecked())
        r.weather.push_back({0, QString::number(ui->updHumidity->value()),
                             GetSystemLookupTableID(QStringLiteral("SCALE_HUMIDITY"))});
    if (ui->chkWinds->isChecked() && !(skipUnchosenWinds && ui->cboWinds->currentIndex() < 0))
        r.weather.push_back({0, QString::number(ui->cboWinds->currentIndex()),
                             GetSystemLookupTableID(QStringLiteral("SCALE_WINDS"))});
}

bool TfrmNewEvent::SaveNewEvent()
{
    try {
        TdbModule &db = RequiredDbModule();
        if (!VitalNumbersValid())
            return false;

        TEventInfoStructure r = RecordFromControls(EVENT_LOGGED);
        r.evt_title = ui->edtTitle->text();
        r.evt_crs_id = EventClass == EVENT_CLASS_OTHER ? -1 : SelectedCourseId();
        r.evt_end_time = CorrectTimeValue(MaskValue(ui->mskEventTime));

        // Laps.
        const int rows = ui->lsvLapData->topLevelItemCount();
        r.lap_count = rows;
        for (int i = 0; i < rows; ++i) {
            TEventLapStructure lap = LapFromRow(ui->lsvLapData->topLevelItem(i), r.evt_et_id);
            const int lapClass = GetEventTypeClass(lap.el_et_id);
            lap.el_calories = lapClass == EVENT_CLASS_OTHER
                ? 0
                : GetCalorieCount(lap.el_distance, lap.el_scale_id, lap.display_time, lapClass);
            r.laps.push_back(lap);
        }

        // Calories of the event.
        Calories = 0;
        if (EventClass == EVENT_CLASS_RUN || EventClass == EVENT_CLASS_BIKE || EventClass == EVENT_CLASS_SWIM)
            Calories = GetCalorieCount(r.evt_distance, r.evt_scale_id, r.evt_end_time, SelectedEventTypeClass());
        else if (EventClass == EVENT_CLASS_MULTISPORT)
            for (const TEventLapStructure &lap : r.laps)
                Calories = std::trunc(Calories + lap.el_calories);
        r.evt_calories = Calories;

        // Vitals.
        TVitalStatsStructure &v = r.vitals;
        ReadVitals(v);
        v.ev_hr_in_zone = ui->chkHRZone->isChecked() ? ui->updHRZone->value() : -1;
        v.ev_hr_scale_id = ui->cboHRZone->currentText().isEmpty() ? -1 : GetHRTableID(ui->cboHRZone->currentText());
        v.ev_hr_time = MaskValue(ui->mskHRTime);

        // Gear: the checked items, in list order.
        for (int i = 0; i < ui->cklGear->count(); ++i)
            if (ui->cklGear->item(i)->checkState() == Qt::Checked)
                if (const auto gear = ItemObject<TGearInfoStructure>(ui->cklGear->item(i)))
                    r.gear.push_back(*gear);

        // Weather: no wind measurement is stored without a chosen band.
        ReadWeather(r, true);

        NewEventID = db.SaveNewEvent(r);
        DataChanged = true;
        return true;
    } catch (const std::exception &e) {
        ReportException(UNIT, "SaveNewEvent", e);
        return false;
    }
}

bool TfrmNewEvent::SavePlannedEvent()
{
    const TWaitCursor wait;
    try {
        TdbModule &db = RequiredDbModule();
        TEventInfoStructure r = RecordFromControls(EVENT_PLANNED);
        r.evt_title = ui->edtTitle->text().trimmed();
        r.evt_crs_id = SelectedCourseId();
        // Carried into range as in every other mode ("00:75:00.00" is 01:15).
        r.evt_end_time = CorrectTimeValue(MaskValue(ui->mskEventTime));
        r.evt_calories = 0;
        NewEventID = db.SavePlannedEvent(r);
        return true;
    } catch (const std::exception &e) {
        ReportException(UNIT, "SavePlannedEvent", e);
        return false;
    }
}

void TfrmNewEvent::UpdateEventInfo()
{
    Guarded("UpdateEventInfo", [&] {
        const bool planned = Mode == FORM_MODE_NEW_PLANNED_EVENT || Mode == FORM_MODE_MODIFY_PLANNED_EVENT;
        TEventInfoStructure r = RecordFromControls(planned ? EVENT_PLANNED : EVENT_LOGGED);
        // The stored event's identifier: the new one, or the event's own.
        r.evt_id = (Mode == FORM_MODE_NEW_EVENT || Mode == FORM_MODE_NEW_PLANNED_EVENT) ? NewEventID : EventID;
        r.evt_title = ui->edtTitle->text().trimmed();
        r.evt_crs_id = EventClass == EVENT_CLASS_OTHER ? -1 : SelectedCourseId();
        r.evt_end_time = CorrectTimeValue(MaskValue(ui->mskEventTime));
        r.evt_calories = Calories;
        r.lap_count = 0;

        if (planned) {
            // A planned event is stored without vitals, laps, gear and
            // weather; its record claims none either.
            TVitalStatsStructure &v = r.vitals;
            v.ev_hr_resting = v.ev_hr_chron = v.ev_hr_in_zone = v.ev_hr_max = v.ev_hr_scale_id = -1;
            v.ev_hr_time = kZeroTime;
            v.ev_weight = v.ev_sleep = v.ev_body_fat = QStringLiteral("-1");
            SavedEvents.push_back(r);
            SavedEventCount = int(SavedEvents.size());
            return;
        }

        TVitalStatsStructure &v = r.vitals;
        ReadVitals(v);
        if (ui->chkHRZone->isChecked()) {
            v.ev_hr_in_zone = ui->updHRZone->value();
            v.ev_hr_scale_id = GetHRTableID(ui->cboHRZone->currentText());
            v.ev_hr_time = MaskValue(ui->mskHRTime);
        } else {
            v.ev_hr_in_zone = -1;
            v.ev_hr_scale_id = -1;
            v.ev_hr_time = kZeroTime;
        }

        const int rows = ui->lsvLapData->topLevelItemCount();
        r.lap_count = rows;
        for (int i = 0; i < rows; ++i) {
            const QTreeWidgetItem *row = ui->lsvLapData->topLevelItem(i);
            TEventLapStructure lap = LapFromRow(row, r.evt_et_id);
            lap.el_evt_id = r.evt_id;
            const QString fullTime = row->data(COL_LAP, FULL_TIME_ROLE).toString();
            const int kind = GetEventTypeClass(GetEventTypeID(row->text(COL_TYPE)));
            if (kind == EVENT_CLASS_OTHER)
                lap.el_calories = row->text(COL_TYPE) == gblTransitionName
                    ? GetCalorieCount(lap.el_distance, lap.el_scale_id, fullTime, EVENT_CLASS_RUN)
                    : 0;
            else
                lap.el_calories = GetCalorieCount(lap.el_distance, lap.el_scale_id, fullTime, kind);
            r.laps.push_back(lap);
        }

        for (int i = 0; i < ui->cklGear->count(); ++i) {
            if (ui->cklGear->item(i)->checkState() != Qt::Checked)
                continue;
            const auto gear = ItemObject<TGearInfoStructure>(ui->cklGear->item(i));
            if (!gear)
                continue;
            TGearInfoStructure copy = *gear;
            copy.gear_type = gear->gear_type ? std::make_shared<TGearTypeStructure>(*gear->gear_type) : nullptr;
            r.gear.push_back(copy);
        }

        ReadWeather(r, false);

        SavedEvents.push_back(r);
        SavedEventCount = int(SavedEvents.size());
    });
}
