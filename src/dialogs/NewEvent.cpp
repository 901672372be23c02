// The event editor: construction and set-up per mode, the lists it offers,
// the switches between classes and between the short and the long form, and
// the flow of OK, Save/New, Apply and Cancel. The remembered defaults, the
// input rules and marks, the lap editor and the records built from the
// controls have files of their own (NewEvent*.cpp).

#include "NewEvent.h"
#include "NewEventParts.h"
#include "NumberEdit.h"
#include "WaitCursor.h"
#include "ui_NewEvent.h"
#include "WindowPlacement.h"

#include "AppState.h"
#include "Conversions.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "ListLoaders.h"
#include "Lookups.h"
#include "NewEntity.h"
#include "TimeBoxTyping.h"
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

#include <algorithm>
#include <stdexcept>

using namespace neweditor;

namespace {

int Scaled(int size) { return int(size * gblFontScale); }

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

QLineEdit *NamedEdit(TUpDownSpinBox *upDown, const char *name)
{
    QLineEdit *edit = upDown->edit();
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// Key preview (F1), the lap list's keys, the distance edits' key release
// and the time edits' exit: the dialog filters the events of all its parts.
void InstallKeyHooks(QDialog *dialog, Ui::TfrmNewEvent *f)
{
    dialog->installEventFilter(dialog);
    for (QWidget *child : dialog->findChildren<QWidget *>())
        child->installEventFilter(dialog);
    for (QLineEdit *time : {f->mskEventTime, f->mskLapTime, f->mskHRTime})
        InstallTimeBoxTyping(time);
}

// Number edits take digits and one separator; memos hold at most 2000
// characters, typed or pasted.
void LimitInputs(QObject *owner, Ui::TfrmNewEvent *f)
{
    for (QLineEdit *numberEdit : {f->edtDistance, f->edtLapDistance, f->edtWeight, f->edtSleep, f->edtBodyFat})
        numberEdit->setValidator(new TNumberKeyFilter(numberEdit));
    for (QPlainTextEdit *memo : {f->memHRNotes, f->memNotes, f->memLapNotes})
        QObject::connect(memo, &QPlainTextEdit::textChanged, owner, [memo] {
            const QString text = memo->toPlainText();
            if (text.size() <= 2000)
                return;
            QTextCursor cursor(memo->document());
            cursor.setPosition(2000);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        });
}

void SetUpLapList(QTreeWidget *laps)
{
    laps->setHeaderLabels({QStringLiteral("Lap"), QStringLiteral("Time"), QStringLiteral("Distance"),
                           QStringLiteral("Type"), QStringLiteral("Notes")});
    laps->headerItem()->setTextAlignment(COL_TIME, Qt::AlignRight | Qt::AlignVCenter);
    const int designWidths[] = {35, 61, 65, 61, 325};
    for (int c = 0; c < 5; ++c)
        laps->header()->resizeSection(c, Scaled(designWidths[c]));
    laps->header()->setStretchLastSection(false);
}

// The widest useful lap columns; wider ones are narrowed to them.
QHash<int, int> LimitLapColumns(QHeaderView *header)
{
    QHash<int, int> maxima;
    const int widths[] = {35, 75, 80, 75, 500};
    for (int c = 0; c < 5; ++c) {
        maxima[c] = Scaled(widths[c]);
        if (header->sectionSize(c) > maxima[c])
            header->resizeSection(c, maxima[c]);
    }
    return maxima;
}

// A planned event has no gear, weather, vitals, laps or notes.
void HidePlannedControls(Ui::TfrmNewEvent *f)
{
    for (QWidget *w : std::initializer_list<QWidget *>{f->lblGear, f->cklGear, f->btnNewGear, f->chkWeather,
                                                       f->grpWeather}) {
        w->hide();
        w->setEnabled(false);
    }
    f->pgcEventData->setEnabled(false);
    f->pgcEventData->hide();
    f->btnLess->hide();
    f->btnMore->hide();
}

void ShowLapTypeEditor(Ui::TfrmNewEvent *f, bool multisport)
{
    f->lblLapType->setVisible(multisport);
    f->cboLapType->setVisible(multisport);
    f->memLapNotes->setMaximumHeight(Scaled(multisport ? 32 : 60) + 2 * f->memLapNotes->frameWidth());
}

void SetLapsCaptionBold(Ui::TfrmNewEvent *f, bool bold)
{
    QTabBar *bar = f->pgcEventData->tabBar();
    const int index = f->pgcEventData->indexOf(f->tabLaps);
    if (index < 0 || bar->tabData(index).toBool() == bold)
        return;
    bar->setTabData(index, bold);
    bar->update();
}

} // namespace

namespace neweditor {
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
} // namespace neweditor

void TUpDownSpinBox::stepBy(int steps)
{
    QSpinBox::stepBy(steps);
    emit arrowClicked();
}


TfrmNewEvent::TfrmNewEvent(QWidget *owner, const TEventInfoStructure *storedRecord, int mode,
                           std::function<QDate()> today)
    : QDialog(owner)
    , Editor(mode, storedRecord)
    , ui(std::make_unique<Ui::TfrmNewEvent>())
    , m_today(std::move(today))
{
    ui->setupUi(this);
    KeepInsideScreen(this);
    // A tree node whose details were never shown has not loaded its laps,
    // gear and weather yet; the copy loads them so that nothing is lost.
    if (dbModule())
        RunReported(UNIT, "FormCreate", [&] { Editor.LoadStoredDetails(*dbModule()); });

    // The edits of the up-down pairs are the spin boxes' own line edits.
    edtTemp = NamedEdit(ui->updTemp, "edtTemp");
    edtHumidity = NamedEdit(ui->updHumidity, "edtHumidity");
    edtPrecip = NamedEdit(ui->updPrecip, "edtPrecip");
    edtHRRest = NamedEdit(ui->updHRRest, "edtHRRest");
    edtHRChron = NamedEdit(ui->updHRChron, "edtHRChron");
    edtHRZone = NamedEdit(ui->updHRZone, "edtHRZone");
    edtHRMax = NamedEdit(ui->updHRMax, "edtHRMax");
    edtLapID = NamedEdit(ui->updLapID, "edtLapID");

    LimitInputs(this, ui.get());
    SetUpLapList(ui->lsvLapData);

    auto *tabStyle = new TBoldTabStyle;
    tabStyle->setParent(this);
    ui->pgcEventData->tabBar()->setStyle(tabStyle);

    ui->dtpDate->setDate(Today());
    ui->dtpStartTime->setTime(QTime::currentTime());

    InstallKeyHooks(this, ui.get());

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

namespace {
// The weather and vitals sheets: their boxes, entries and up-downs.
void ConnectMeasurements(TfrmNewEvent *d, Ui::TfrmNewEvent *f)
{
    // Weather. The up-downs report every change of their text, their own
    // steps and values set from code included, as the edit's change.
    QObject::connect(f->chkWeather, &QCheckBox::toggled, d, &TfrmNewEvent::chkWeatherClick);
    QObject::connect(f->chkTemperature, &QCheckBox::toggled, d, &TfrmNewEvent::chkTemperatureClick);
    QObject::connect(f->chkHumidity, &QCheckBox::toggled, d, &TfrmNewEvent::chkHumidityClick);
    QObject::connect(f->chkPrecipitation, &QCheckBox::toggled, d, &TfrmNewEvent::chkPrecipitationClick);
    QObject::connect(f->chkWinds, &QCheckBox::toggled, d, &TfrmNewEvent::chkWindsClick);
    QObject::connect(f->cboConditions, &QComboBox::currentIndexChanged, d, &TfrmNewEvent::cboConditionsChange);
    QObject::connect(f->cboWinds, &QComboBox::currentIndexChanged, d, &TfrmNewEvent::cboWindsChange);
    QObject::connect(f->updTemp, &QSpinBox::textChanged, d, &TfrmNewEvent::edtTempChange);
    QObject::connect(f->updHumidity, &QSpinBox::textChanged, d, &TfrmNewEvent::edtHumidityChange);
    QObject::connect(f->updPrecip, &QSpinBox::textChanged, d, &TfrmNewEvent::edtPrecipChange);
    QObject::connect(f->updTemp, &TUpDownSpinBox::arrowClicked, d, &TfrmNewEvent::updTempClick);
    QObject::connect(f->updHumidity, &TUpDownSpinBox::arrowClicked, d, &TfrmNewEvent::updHumidityClick);
    QObject::connect(f->updPrecip, &TUpDownSpinBox::arrowClicked, d, &TfrmNewEvent::updPrecipClick);

    // Vitals.
    QObject::connect(f->chkHRRest, &QCheckBox::toggled, d, &TfrmNewEvent::chkHRRestClick);
    QObject::connect(f->chkHRChron, &QCheckBox::toggled, d, &TfrmNewEvent::chkHRChronClick);
    QObject::connect(f->chkHRZone, &QCheckBox::toggled, d, &TfrmNewEvent::chkHRZoneClick);
    QObject::connect(f->chkHRMax, &QCheckBox::toggled, d, &TfrmNewEvent::chkHRMaxClick);
    QObject::connect(f->chkWeight, &QCheckBox::toggled, d, &TfrmNewEvent::chkWeightClick);
    QObject::connect(f->chkSleep, &QCheckBox::toggled, d, &TfrmNewEvent::chkSleepClick);
    QObject::connect(f->chkBodyFat, &QCheckBox::toggled, d, &TfrmNewEvent::chkBodyFatClick);
    QObject::connect(f->updHRRest, &QSpinBox::textChanged, d, &TfrmNewEvent::edtHRRestChange);
    QObject::connect(f->updHRChron, &QSpinBox::textChanged, d, &TfrmNewEvent::edtHRChronChange);
    QObject::connect(f->updHRZone, &QSpinBox::textChanged, d, &TfrmNewEvent::edtHRZoneChange);
    QObject::connect(f->updHRMax, &QSpinBox::textChanged, d, &TfrmNewEvent::edtHRMaxChange);
    QObject::connect(f->cboHRZone, &QComboBox::currentIndexChanged, d, &TfrmNewEvent::cboHRZoneChange);
    QObject::connect(f->mskHRTime, &QLineEdit::textChanged, d, &TfrmNewEvent::mskHRTimeChange);
    QObject::connect(f->edtWeight, &QLineEdit::textChanged, d, &TfrmNewEvent::edtWeightChange);
    QObject::connect(f->edtSleep, &QLineEdit::textChanged, d, &TfrmNewEvent::edtSleepChange);
    QObject::connect(f->edtBodyFat, &QLineEdit::textChanged, d, &TfrmNewEvent::edtBodyFatChange);
    QObject::connect(f->memHRNotes, &QPlainTextEdit::textChanged, d, &TfrmNewEvent::memHRNotesChange);
    QObject::connect(f->memNotes, &QPlainTextEdit::textChanged, d, &TfrmNewEvent::memNotesChange);
    QObject::connect(f->updHRRest, &TUpDownSpinBox::arrowClicked, d, &TfrmNewEvent::updHRRestClick);
    QObject::connect(f->updHRChron, &TUpDownSpinBox::arrowClicked, d, &TfrmNewEvent::updHRChronClick);
    QObject::connect(f->updHRZone, &TUpDownSpinBox::arrowClicked, d, &TfrmNewEvent::updHRZoneClick);
    QObject::connect(f->updHRMax, &TUpDownSpinBox::arrowClicked, d, &TfrmNewEvent::updHRMaxClick);
}

// The lap editor: its entry line, buttons and list.
void ConnectLapEditor(TfrmNewEvent *d, Ui::TfrmNewEvent *f)
{
    QObject::connect(f->btnAddLap, &QPushButton::clicked, d, [d, f] { d->btnAddLapClick(f->btnAddLap); });
    QObject::connect(f->btnSaveLap, &QPushButton::clicked, d, [d, f] { d->btnAddLapClick(f->btnSaveLap); });
    QObject::connect(f->lsvLapData, &QTreeWidget::itemSelectionChanged, d, &TfrmNewEvent::lsvLapDataClick);
    QAbstractItemModel *lapModel = f->lsvLapData->model();
    QObject::connect(lapModel, &QAbstractItemModel::rowsInserted, d, &TfrmNewEvent::lsvLapDataChange);
    QObject::connect(lapModel, &QAbstractItemModel::rowsRemoved, d, &TfrmNewEvent::lsvLapDataChange);
    QObject::connect(lapModel, &QAbstractItemModel::dataChanged, d, &TfrmNewEvent::lsvLapDataChange);
    QObject::connect(lapModel, &QAbstractItemModel::modelReset, d, &TfrmNewEvent::lsvLapDataChange);
    QObject::connect(f->lsvLapData->selectionModel(), &QItemSelectionModel::selectionChanged, d,
            &TfrmNewEvent::lsvLapDataChange);
    QObject::connect(f->mskLapTime, &QLineEdit::textChanged, d, &TfrmNewEvent::EnableLapButtons);
    QObject::connect(f->cboLapType, &QComboBox::currentIndexChanged, d, &TfrmNewEvent::EnableLapButtons);
    QObject::connect(f->edtLapDistance, &QLineEdit::textChanged, d, &TfrmNewEvent::EnableLapButtons);
    QObject::connect(f->cboLapDistance, &QComboBox::currentIndexChanged, d, &TfrmNewEvent::EnableLapButtons);
    QObject::connect(f->memLapNotes, &QPlainTextEdit::textChanged, d, &TfrmNewEvent::EnableLapButtons);
}
} // namespace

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

    ConnectMeasurements(this, f);
    ConnectLapEditor(this, f);

    // Buttons.
    connect(f->btnSave, &QPushButton::clicked, this, &TfrmNewEvent::btnSaveClick);
    connect(f->btnApply, &QPushButton::clicked, this, &TfrmNewEvent::btnApplyClick);
    connect(f->btnCancel, &QPushButton::clicked, this, &TfrmNewEvent::btnCancelClick);
}


QTreeWidgetItem *neweditor::SelectedLapRow(const QTreeWidget *laps)
{
    QTreeWidgetItem *first = nullptr;
    int firstIndex = -1;
    for (QTreeWidgetItem *item : laps->selectedItems()) {
        const int index = laps->indexOfTopLevelItem(item);
        if (firstIndex < 0 || index < firstIndex) {
            first = item;
            firstIndex = index;
        }
    }
    return first;
}


void TfrmNewEvent::FormCreate()
{
    Loading = true;
    DataChanged = false;
    SavedEvents.clear();

    GetFormLayout();
    GetDistanceTypes(ui.get());
    GetGearInfo();
    HandleLoggingFailure("FormCreate", [&] {
        gblLoadCourseInfo(ui->cboCourse);
        SortComboItems(ui->cboCourse);
    });
    GetWindConditions(ui.get());
    GetWeatherConditions();
    GetVitalStatistics();
    SetDefaultTabOrder(ui.get());

    HandleLoggingFailure("FormCreate", [&] {
        m_lapColumnMaxima = LimitLapColumns(ui->lsvLapData->header());
        ui->mskEventTime->setText(kZeroTime);
        ui->mskLapTime->setText(kZeroTime);
        ui->mskHRTime->setText(kZeroTime);
        {
            const QSignalBlocker blocker(ui->dtpDate);
            ui->dtpDate->setDate(Today());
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
    m_loaded = EntryFromControls();
    Loading = false;
    EnableOkSaveButton();
}

namespace {
void SetStoredWeather(Ui::TfrmNewEvent *ui, const TStoredEntry &stored)
{
    const TEventEntry &e = stored.entry;
    if (!e.weather)
        return;
    ui->chkWeather->setChecked(true);
    SelectIndex(ui->cboConditions, GetWeatherIndex(ui->cboConditions, e.conditionId));
    for (size_t i = 0; i < stored.measured.size(); ++i) {
        // A measurement that is not a number has its box checked, no value.
        const bool valued = stored.failure.isEmpty() || i + 1 < stored.measured.size();
        switch (stored.measured[i]) {
        case TWeatherKind::Temperature:
            ui->chkTemperature->setChecked(true);
            if (valued)
                ui->updTemp->setValue(e.temperatureValue);
            break;
        case TWeatherKind::Humidity:
            ui->chkHumidity->setChecked(true);
            if (valued)
                ui->updHumidity->setValue(e.humidityValue);
            break;
        case TWeatherKind::Winds:
            ui->chkWinds->setChecked(true);
            if (valued)
                SelectIndex(ui->cboWinds, e.windBand);
            break;
        case TWeatherKind::Precipitation:
            SelectIndex(ui->cboPrecip, stored.precipitationUnitIndex);
            if (valued)
                ui->updPrecip->setValue(e.precipitationValue);
            break;
        }
    }
}
} // namespace

void TfrmNewEvent::SetUpMode()
{
    const TEditorMode &m = Editor.Rules();
    if (!m.caption.isEmpty())
        setWindowTitle(m.caption);
    ui->btnSave->setEnabled(m.okEnabledAtStart);
    if (m.saveNewShown)
        ui->btnApply->setEnabled(false);
    else
        ui->btnApply->hide();
    if (m.planned) {
        HidePlannedControls(ui.get());
        ResizeToHeight(242);
    }
    if (!m.stored) {
        ShowEventClasses();
        if (m.logged)
            SelectIndex(ui->cboDistance, frmMainState().DefaultDistance);
        return;
    }
    if (m.storedDetails)
        ClearRegistryDefaults(ui.get());
    const TStoredEntry stored = Editor.StoredEntry(frmMainState().DefaultMeasurementScale);
    FillFromStoredRecord(stored.entry, m.storedDetails);
    if (!m.storedDetails)
        return;
    SetStoredWeather(ui.get(), stored);
    if (!stored.failure.isEmpty())
        throw std::runtime_error(stored.failure.toStdString());
    SetStoredVitals(stored.entry);
    VitalsUsed = stored.vitalsUsed;
    SetStoredLaps(stored.entry.laps);
    SetStoredGear(stored.entry.checkedGear);
}

void TfrmNewEvent::ShowEventClasses()
{
    gblLoadEventClasses(ui->cboEventClass);
    gblSetEventClass(EventClass, ui->cboEventClass);
    GetEventTypes();
    cboEventClassChange();
}

// The writers of a stored event's entries: each writes what the event gives,
// in the order the handlers have always seen it, and leaves the rest.
void TfrmNewEvent::FillFromStoredRecord(const TEventEntry &e, bool withDetails)
{
    EventClass = e.eventClass;
    ShowEventClasses();

    ui->edtTitle->setText(e.title);
    {
        const QSignalBlocker dateBlocker(ui->dtpDate);
        const QSignalBlocker timeBlocker(ui->dtpStartTime);
        if (e.date.isValid())
            ui->dtpDate->setDate(e.date);
        if (e.startTime.isValid())
            ui->dtpStartTime->setTime(e.startTime);
    }
    ui->mskEventTime->setText(e.elapsed);
    SelectIndex(ui->cboEventType, GetEventTypeIndex(ui->cboEventType, e.eventTypeId));
    SelectIndex(ui->cboCourse, GetCourseNameIndex(ui->cboCourse, e.courseId));
    ui->edtDistance->setText(e.distance);
    SelectIndex(ui->cboDistance, IndexOfName(ui->cboDistance, e.distanceUnit));
    if (withDetails)
        SetMemoText(ui->memNotes, e.notes);
}

void TfrmNewEvent::SetStoredVitals(const TEventEntry &e)
{
    auto rate = [](QCheckBox *box, TUpDownSpinBox *upDown, bool given, int value) {
        box->setChecked(given);
        if (given)
            upDown->setValue(value);
    };
    rate(ui->chkHRRest, ui->updHRRest, e.hrRest, e.hrRestValue);
    rate(ui->chkHRChron, ui->updHRChron, e.hrChron, e.hrChronValue);
    ui->chkHRZone->setChecked(e.hrZone);
    ui->cboHRZone->setEnabled(e.hrZone);
    if (e.hrZone) {
        ui->updHRZone->setValue(e.hrZoneValue);
        SelectIndex(ui->cboHRZone, IndexOfName(ui->cboHRZone, e.hrZoneName));
        ui->mskHRTime->setText(e.hrTime);
    }
    rate(ui->chkHRMax, ui->updHRMax, e.hrMax, e.hrMaxValue);
    // An unchecked weight, sleep or body fat has no text to show: the
    // set-up has emptied its edit.
    auto text = [](QCheckBox *box, QLineEdit *edit, bool given, const QString &value) {
        box->setChecked(given);
        if (given)
            edit->setText(value);
    };
    text(ui->chkWeight, ui->edtWeight, e.weight, e.weightText);
    text(ui->chkSleep, ui->edtSleep, e.sleep, e.sleepText);
    text(ui->chkBodyFat, ui->edtBodyFat, e.bodyFat, e.bodyFatText);
    SetMemoText(ui->memHRNotes, e.hrNotes);
}

void TfrmNewEvent::SetStoredLaps(const std::vector<TLapEntry> &laps)
{
    ui->lsvLapData->clear();
    for (const TLapEntry &lap : laps)
        AddLapRow(ui->lsvLapData, lap);
    ShowMissingLaps();
}

void TfrmNewEvent::SetStoredGear(const std::vector<TGearInfoStructure> &gear)
{
    ++m_codeWrites;
    for (const TGearInfoStructure &g : gear)
        for (int i = 0; i < ui->cklGear->count(); ++i)
            if (const auto item = ItemObject<TGearInfoStructure>(ui->cklGear->item(i)); item && item->gear_id == g.gear_id)
                ui->cklGear->item(i)->setCheckState(Qt::Checked);
    --m_codeWrites;
}

void neweditor::GetDistanceTypes(Ui::TfrmNewEvent *ui)
{
    HandleLoggingFailure("GetDistanceTypes", [&] {
        gblLoadDistanceTypes(ui->cboDistance);
        gblLoadDistanceTypes(ui->cboLapDistance);
    });
}

void TfrmNewEvent::GetEventTypes()
{
    HandleLoggingFailure("GetEventTypes", [&] {
        const QSignalBlocker typeBlocker(ui->cboEventType);
        const QSignalBlocker lapBlocker(ui->cboLapType);
        ui->cboEventType->clear();
        ui->cboLapType->clear();
        TStringArray grid;
        RequiredDbModule().GetEventTypes(grid);
        TEventTypeList types;
        for (size_t row = 0; row < GridRowCount(grid); ++row)
            types.push_back(EventTypeFromGrid(grid, row));
        for (const auto &type : TEventEditor::EventTypesOffered(EventClass, types))
            AddItemObject(ui->cboEventType, type->et_name, type);
        for (const auto &type : TEventEditor::LapTypesOffered(EventClass, types))
            AddItemObject(ui->cboLapType, type->et_name, type);
        ui->cboEventType->setCurrentIndex(-1);
        ui->cboLapType->setCurrentIndex(-1);
    });
}

void TfrmNewEvent::GetGearInfo()
{
    HandleLoggingFailure("GetGearInfo", [&] {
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

void neweditor::SetDefaultTabOrder(Ui::TfrmNewEvent *ui)
{
    HandleLoggingFailure("SetDefaultTabOrder", [&] {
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
    HandleLoggingFailure("CleanUserControls", [&] {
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
    HandleLoggingFailure("cboEventClassChange", [&] {
        const auto chosen = SelectedObject<TEventClassStructure>(ui->cboEventClass);
        if (!chosen) {
            SetBold(ui->lblClass, true);
            return;
        }
        SetBold(ui->lblClass, false);
        EventClass = chosen->class_code;
        QHeaderView *header = ui->lsvLapData->header();
        if (EventClass == EVENT_CLASS_MULTISPORT) {
            ShowLapTypeEditor(ui.get(), true);
            header->setSectionHidden(COL_TYPE, false);
            header->resizeSection(COL_TYPE, Scaled(50));
            m_lapColumnMaxima[COL_TYPE] = Scaled(75);
            if (!ui->btnMore->isHidden())
                btnMoreClick();
            if (Editor.Rules().logged) {
                ShowMissingLaps();
                ui->pgcEventData->setCurrentWidget(ui->tabLaps);
            } else {
                SetLapsCaptionBold(ui.get(), false);
            }
        } else {
            ShowLapTypeEditor(ui.get(), false);
            header->setSectionHidden(COL_TYPE, true);
            SetLapsCaptionBold(ui.get(), false);
        }
        GetEventTypes();
        SetBold(ui->lblType, true);
    });
    EnableOkSaveButton();
}

void TfrmNewEvent::ShowMissingLaps()
{
    if (IsMultisport())
        SetLapsCaptionBold(ui.get(), TEventEditor::LapsMissing(EventClass, size_t(ui->lsvLapData->topLevelItemCount())));
}

void TfrmNewEvent::cboCourseChange()
{
    HandleLoggingFailure("cboCourseChange", [&] {
        if (!Editor.Rules().courseGivesDistance)
            return;
        const auto course = SelectedObject<TCourseInfoStructure>(ui->cboCourse);
        if (!course)
            return;
        const TCourseOffer offer = TEventEditor::CourseOffer(*course);
        // What the course offers counts as entered by the user: in the log
        // and planned-modify modes only marked values are stored, and a
        // distance shown but not stored would be lost.
        if (!offer.distance.isEmpty()) {
            ui->edtDistance->setText(offer.distance);
            SetModified(ui->edtDistance, true);
        }
        if (!offer.unitName.isEmpty()) {
            const int index = ui->cboDistance->findText(offer.unitName, Qt::MatchExactly);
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
    HandleLoggingFailure("btnLessClick", [&] { ShowDetailControls(false); });
    LessMoreValue = LESS_VIEW;
}

void TfrmNewEvent::btnMoreClick()
{
    HandleLoggingFailure("btnMoreClick", [&] { ShowDetailControls(true); });
    LessMoreValue = MORE_VIEW;
}

void TfrmNewEvent::LoadNewEntityForm(int mode)
{
    HandleLoggingFailure("LoadNewEntityForm", [&] {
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
    HandleLoggingFailure("btnNewTypeClick", [&] {
        LoadNewEntityForm(FORM_MODE_NEW_EVENT_TYPE);
        GetEventTypes();
    });
    EnableOkSaveButton();
}

void TfrmNewEvent::btnNewCourseClick()
{
    HandleLoggingFailure("btnNewCourseClick", [&] {
        LoadNewEntityForm(FORM_MODE_NEW_COURSE);
        gblLoadCourseInfo(ui->cboCourse);
        SortComboItems(ui->cboCourse);
    });
    EnableOkSaveButton();
}

void TfrmNewEvent::btnNewGearClick()
{
    HandleLoggingFailure("btnNewGearClick", [&] {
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

void TfrmNewEvent::btnSaveClick()
{
    bool stored = false;
    HandleLoggingFailure("btnSaveClick", [&] { stored = Store(Editor.Rules().okSave); });
    SaveFormLayout();
    // A store that failed keeps the dialog and its entries.
    if (stored)
        accept();
}

void TfrmNewEvent::btnApplyClick()
{
    const TWaitCursor wait;
    HandleLoggingFailure("btnApplyClick", [&] {
        if (!Store(Editor.Rules().saveNewSave))
            return;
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
    if (Editor.Rules().nextEventClearsDetails) {
        ui->mskEventTime->setText(kZeroTime);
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
        ShowMissingLaps();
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
