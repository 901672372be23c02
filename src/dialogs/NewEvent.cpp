// The event editor: construction and set-up per mode, the event's own
// values and their rules, the switches between classes and between the
// short and the long form, the remembered layout, and the flow of OK,
// Save/New and Close. The weather group, the Vitals and Laps sheets and the
// gear list have classes of their own (NewEventWeather, NewEventVitals,
// NewEventLaps, NewEventGear).

#include "NewEvent.h"
#include "NewEventGear.h"
#include "NewEventLaps.h"
#include "NewEventParts.h"
#include "NewEventVitals.h"
#include "NewEventWeather.h"
#include "NumberEdit.h"
#include "WaitCursor.h"
#include "ui_NewEvent.h"
#include "WindowPlacement.h"

#include "AppState.h"
#include "Conversions.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "EventEditorDefaults.h"
#include "ListLoaders.h"
#include "Lookups.h"
#include "NewEntity.h"
#include "Settings.h"
#include "TimeBoxTyping.h"
#include "UiHelpers.h"
#include "UiService.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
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
    // Only the caption of a tab marked bold is redrawn with a bold font. The painter is saved and
    // restored around it so the bold font does not carry over into later drawing. Every other
    // element, and every unmarked tab, is drawn by the base style unchanged.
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

    // Each tab is widened by how much wider its caption is in bold than in the font the option
    // carries, clamped at zero. For example, a caption 40 px wide normally and 44 px in bold makes
    // the tab 4 px wider. Because of this, marking or unmarking a tab never needs the bar to be
    // laid out again.
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_TabBarTab) {
            if (const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option)) {
                QFont bold = widget ? widget->font() : QApplication::font();
                bold.setBold(true);
                // The text is copied before the '&' signs are taken out, so the option's own text
                // is left as it is. A '&' marks the shortcut letter and is not drawn, so it must
                // not count in the measured width.
                const QString text = QString(tab->text).remove(QLatin1Char('&'));
                result.rwidth() += std::max(0, QFontMetrics(bold).horizontalAdvance(text)
                                                   - tab->fontMetrics.horizontalAdvance(text));
            }
        }
        return result;
    }

private:
    // The style option carries no tab index, so the tab is found by which tab's rectangle holds
    // the centre of the rectangle being drawn. That tab's data is read as a bool, so a tab with no
    // data counts as not bold. A widget that is not a tab bar, or a point that lies in no tab,
    // also gives false.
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

void NamedEdit(TUpDownSpinBox *upDown, const char *name)
{
    // Gives the spin box's inner line edit the name passed in, such as "edtTemp", so that it can
    // be looked up by object name like any separate edit.
    upDown->edit()->setObjectName(QString::fromLatin1(name));
}

// Key preview (F1), the distance's key release and the elapsed time's exit:
// the dialog filters the events of all its controls (the pages filter their own).
void InstallKeyHooks(QDialog *dialog, Ui::TfrmNewEvent *f)
{
    // The dialog filters its own events and those of every child that exists at this moment.
    // Widgets created after this call are not hooked.
    dialog->installEventFilter(dialog);
    for (QWidget *child : dialog->findChildren<QWidget *>())
        child->installEventFilter(dialog);
    for (QLineEdit *time : {f->mskEventTime, f->mskLapTime, f->mskHRTime})
        InstallTimeBoxTyping(time);
}

// Memos hold at most 2000 characters, typed or pasted.
void LimitInputs(QObject *owner, Ui::TfrmNewEvent *f)
{
    // Each memo gets its own textChanged handler that captures only that memo.
    for (QPlainTextEdit *memo : {f->memHRNotes, f->memNotes, f->memLapNotes})
        QObject::connect(memo, &QPlainTextEdit::textChanged, owner, [memo] {
            const QString text = memo->toPlainText();
            // The removal below changes the text again and so fires this handler a second time;
            // that second call finds 2000 characters or fewer and returns here.
            if (text.size() <= 2000)
                return;
            // Selects from position 2000 to the end and deletes it, so a paste that would make
            // 2050 characters keeps only the first 2000.
            QTextCursor cursor(memo->document());
            cursor.setPosition(2000);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        });
}

// A planned event has no gear, weather, vitals, laps or notes.
void HidePlannedControls(Ui::TfrmNewEvent *f)
{
    for (QWidget *w : std::initializer_list<QWidget *>{f->lblGear, f->cklGear, f->btnNewGear, f->chkWeather,
                                                       f->grpWeather}) {
        w->hide();
        w->setEnabled(false);
    }
    // The pages and both Less/More buttons go as well, so a planned event cannot be switched to
    // the long view.
    f->pgcEventData->setEnabled(false);
    f->pgcEventData->hide();
    f->btnLess->hide();
    f->btnMore->hide();
}

void GetDistanceTypes(QComboBox *cboDistance, QComboBox *cboLapDistance)
{
    // The event's distance unit box and the lap's distance unit box are filled from the same list.
    HandleLoggingFailure("GetDistanceTypes", [&] {
        gblLoadDistanceTypes(cboDistance);
        gblLoadDistanceTypes(cboLapDistance);
    });
}

// The pages in the order the user set; then the first page is shown.
void SetDefaultTabOrder(QTabWidget *pages, QWidget *tabVitals, QWidget *tabLaps, QWidget *tabNotes,
                        const QString &order)
{
    HandleLoggingFailure("SetDefaultTabOrder", [&] {
        QWidget *const named[] = {tabVitals, tabLaps, tabNotes};
        QString failure;
        // Each entry names the page for that place: 1 for Vitals, 2 for Laps, 3 for Notes, and 0
        // to leave the place alone; a page is looked up as named[entry - 1].
        const std::vector<int> placed = TEventEditor::PageOrder(order, failure);
        // Worked example, starting from the tabs [Vitals, Laps, Notes] with the order {2, 3, 1}.
        // Place 0 moves Laps from 1 to 0, giving [Laps, Vitals, Notes]. Place 1 moves Notes from 2
        // to 1, giving [Laps, Notes, Vitals]. At place 2, Vitals is already there, so nothing
        // moves.
        for (int place = 0; place < int(placed.size()); ++place) {
            if (placed[place] == 0)
                continue;
            const int from = pages->indexOf(named[placed[place] - 1]);
            if (from >= 0 && from != place)
                pages->tabBar()->moveTab(from, place);
        }
        // The failure is thrown only after the moves, so the part of the order that could be read
        // still takes effect. In that case the first page is not made current.
        if (!failure.isEmpty())
            throw std::runtime_error(failure.toStdString());
        pages->setCurrentIndex(0);
    });
}

// The user and units of the main window now, and the store.
TEditorContext Context()
{
    // The values are copied at the moment of the call, so a TEditorContext does not follow later
    // changes to the main window's user or units.
    const TMainState &state = frmMainState();
    TEditorContext c;
    c.user = state.CurrentUser;
    c.userWeight = state.CurrentUserWeight;
    c.measurementScale = state.DefaultMeasurementScale;
    c.temperatureScale = state.DefaultTemperatureScale;
    c.store = dbModule();
    return c;
}

} // namespace

// The steps run in a fixed order. Event hooks go on after setupUi has made every control. The page
// objects are created in ConnectHandlers. FormCreate comes last because it uses those page
// objects.
TfrmNewEvent::TfrmNewEvent(QWidget *owner, const TEventInfoStructure *storedRecord, int mode,
                           std::function<QDate()> today)
    : QDialog(owner)
    , Editor(mode, storedRecord)
    , ui(std::make_unique<Ui::TfrmNewEvent>())
    , m_today(std::move(today))
    , m_marks(Editor.DataChanged, [this] { EnableOkSaveButton(); })
{
    ui->setupUi(this);
    KeepInsideScreen(this);
    // A tree node whose details were never shown has not loaded its laps,
    // gear and weather yet; the copy loads them so that nothing is lost.
    if (dbModule())
        RunReported(UNIT, "FormCreate", [&] { Editor.LoadStoredDetails(*dbModule()); });

    // The edits of the up-down pairs are the spin boxes' own line edits.
    NamedEdit(ui->updTemp, "edtTemp");
    NamedEdit(ui->updHumidity, "edtHumidity");
    NamedEdit(ui->updPrecip, "edtPrecip");
    NamedEdit(ui->updHRRest, "edtHRRest");
    NamedEdit(ui->updHRChron, "edtHRChron");
    NamedEdit(ui->updHRZone, "edtHRZone");
    NamedEdit(ui->updHRMax, "edtHRMax");
    NamedEdit(ui->updLapID, "edtLapID");

    LimitInputs(this, ui.get());
    // The validator sends each typed text through edtDistanceKeyPress, which filters it down to
    // number text.
    ui->edtDistance->setValidator(new TNumberKeyFilter(ui->edtDistance, &TfrmNewEvent::edtDistanceKeyPress));

    // The style is parented to the dialog so that it is deleted with it; the tab bar only uses it.
    auto *tabStyle = new TBoldTabStyle;
    tabStyle->setParent(this);
    ui->pgcEventData->tabBar()->setStyle(tabStyle);

    // These values are written before ConnectHandlers, so the change signals they raise reach no
    // handler yet.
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
        // An exception thrown while the dialog is built is reported, and the caller gets null,
        // which it has to check for.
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
        connect(e, &QLineEdit::textEdited, this, [this, e] { m_marks.SetModified(e, true); });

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
    connect(f->btnLess, &QPushButton::clicked, this, &TfrmNewEvent::btnLessClick);
    connect(f->btnMore, &QPushButton::clicked, this, &TfrmNewEvent::btnMoreClick);
    connect(f->memNotes, &QPlainTextEdit::textChanged, this, &TfrmNewEvent::memNotesChange);

    // The pages connect their own controls.
    m_gear = std::make_unique<TGearList>(f->cklGear, f->btnNewGear, m_marks,
                                         [this](int mode) { LoadNewEntityForm(mode); });
    m_weather = std::make_unique<TWeatherGroup>(
        TWeatherControls{f->chkWeather, f->grpWeather, f->lblConditions, f->cboConditions, f->chkPrecipitation,
                         f->updPrecip, f->cboPrecip, f->chkTemperature, f->updTemp, f->chkHumidity, f->updHumidity,
                         f->chkWinds, f->cboWinds},
        m_marks);
    m_vitals = std::make_unique<TVitalsPage>(
        TVitalsControls{f->chkHRRest, f->updHRRest, f->chkHRChron, f->updHRChron, f->chkHRZone, f->updHRZone,
                        f->cboHRZone, f->mskHRTime, f->chkHRMax, f->updHRMax, f->chkWeight, f->edtWeight, f->chkSleep,
                        f->edtSleep, f->chkBodyFat, f->edtBodyFat, f->memHRNotes},
        m_marks);
    m_laps = std::make_unique<TLapEditor>(
        TLapControls{f->updLapID, f->mskLapTime, f->edtLapDistance, f->cboLapDistance, f->lblLapType, f->cboLapType,
                     f->memLapNotes, f->btnAddLap, f->btnSaveLap, f->lsvLapData, f->pgcEventData, f->tabLaps},
        m_marks, EventClass, this);

    // Buttons.
    connect(f->btnSave, &QPushButton::clicked, this, &TfrmNewEvent::btnSaveClick);
    connect(f->btnApply, &QPushButton::clicked, this, &TfrmNewEvent::btnApplyClick);
    connect(f->btnCancel, &QPushButton::clicked, this, &TfrmNewEvent::btnCancelClick);
}

// ================================================================ set-up

void TfrmNewEvent::FormCreate()
{
    // While Loading is true, EnableOkSaveButton updates the bold labels but leaves the buttons
    // alone, so nothing set up here enables Save.
    Loading = true;
    DataChanged = false;
    SavedEvents.clear();

    // Runs before everything else because it sets EventClass and LessMoreValue, which
    // ShowEventClasses and the Less/More choice below read. It calls m_vitals, so it needs
    // ConnectHandlers to have run first.
    GetFormLayout();
    GetDistanceTypes(ui->cboDistance, ui->cboLapDistance);
    m_gear->GetGearInfo();
    HandleLoggingFailure("FormCreate", [&] {
        gblLoadCourseInfo(ui->cboCourse);
        SortComboItems(ui->cboCourse);
    });
    const TMainState &state = frmMainState();
    m_weather->GetWindConditions(state.DefaultMeasurementScale);
    m_weather->GetWeatherConditions(state.DefaultTemperatureScale);
    m_vitals->GetVitalStatistics(dbModule(), state.CurrentUser, state.CurrentUserWeight,
                                 state.DefaultMeasurementScale);
    SetDefaultTabOrder(ui->pgcEventData, ui->tabVitals, ui->tabLaps, ui->tabNotes, state.DefaultTabOrder);

    HandleLoggingFailure("FormCreate", [&] {
        m_laps->LimitColumns();
        ui->mskEventTime->setText(kZeroTime);
        m_laps->StartEntry();
        ui->mskHRTime->setText(kZeroTime);
        {
            // Blocked so that putting today's date back does not mark the date as changed.
            const QSignalBlocker blocker(ui->dtpDate);
            ui->dtpDate->setDate(Today());
        }

        if (LessMoreValue == LESS_VIEW)
            btnLessClick();
        else
            btnMoreClick();

        // Runs after the view has been chosen: in the planned mode, the hiding done by SetUpMode
        // overrides the controls that btnMoreClick has just shown.
        SetUpMode();

        m_laps->ShowLapTypeList(EventClass == EVENT_CLASS_MULTISPORT);
    });

    // Clears the marks left by the values written during set-up, so that only what the user
    // changes afterwards counts as changed.
    CleanUserControls();
    // The state as loaded; Store receives it next to the current entry.
    m_loaded = EntryFromControls();
    Loading = false;
    // Loading is now false, so this call sets both buttons from the check of the loaded values.
    EnableOkSaveButton();
}

void TfrmNewEvent::SetUpMode()
{
    const TEditorMode &m = Editor.Rules();
    if (!m.caption.isEmpty())
        setWindowTitle(m.caption);
    // In modes with Save/New, Apply starts disabled; in other modes it is hidden for good, because
    // EnableOkSaveButton only enables it and never shows it.
    ui->btnSave->setEnabled(m.okEnabledAtStart);
    if (m.saveNewShown)
        ui->btnApply->setEnabled(false);
    else
        ui->btnApply->hide();
    if (m.planned) {
        HidePlannedControls(ui.get());
        ResizeToHeight(242);
    }
    // A new event gets the class list, selected from the class remembered in the layout. In the
    // logged mode it also gets the default distance unit. There is no stored record to show.
    if (!m.stored) {
        ShowEventClasses();
        if (m.logged)
            SelectIndex(ui->cboDistance, frmMainState().DefaultDistance);
        return;
    }
    if (m.storedDetails) {
        // The remembered weather and vitals do not belong to a stored event.
        m_weather->ClearDefaults();
        m_vitals->ClearDefaults();
    }
    const TStoredEntry stored = Editor.StoredEntry(frmMainState().DefaultMeasurementScale);
    FillFromStoredRecord(stored.entry, m.storedDetails);
    if (!m.storedDetails)
        return;
    m_weather->ShowStored(stored);
    // A failure found while reading the stored weather stops the set-up after the weather is
    // shown, so vitals, laps and gear stay unfilled.
    if (!stored.failure.isEmpty())
        throw std::runtime_error(stored.failure.toStdString());
    m_vitals->ShowStored(stored);
    VitalsUsed = stored.vitalsUsed;
    m_laps->ShowStored(stored.entry.laps);
    m_gear->ShowStored(stored.entry.checkedGear);
}

void TfrmNewEvent::ShowEventClasses()
{
    // Loads the classes, selects EventClass, and fills the type list for it. It then runs the
    // class-change handler directly, so the lap and long-view rules apply even when the selection
    // raised no signal.
    gblLoadEventClasses(ui->cboEventClass);
    gblSetEventClass(EventClass, ui->cboEventClass);
    GetEventTypes();
    cboEventClassChange();
}

// Each writes what the event gives, in the order the handlers have always
// seen it, and leaves the rest.
void TfrmNewEvent::FillFromStoredRecord(const TEventEntry &e, bool withDetails)
{
    // Set first so that ShowEventClasses selects the stored class and offers that class's event
    // types.
    EventClass = e.eventClass;
    ShowEventClasses();

    ui->edtTitle->setText(e.title);
    {
        // Both signals are blocked so the stored date and time are not marked as changed. An
        // invalid stored value leaves what the control showed before.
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
        m_marks.SetMemoText(ui->memNotes, e.notes);
}

void TfrmNewEvent::GetFormLayout()
{
    HandleLoggingFailure("GetFormLayout", [&] {
        m_vitals->FillZoneList();
        const TEditorLayout layout = ReadEditorLayout(*OpenSettingsKey(QStringLiteral("NewEvent")));
        // The top and the left edge are each optional; only an edge that was stored moves the
        // window.
        if (layout.top)
            move(x(), *layout.top);
        if (layout.left)
            move(*layout.left, y());
        LessMoreValue = layout.lessMore;
        m_laps->SetColumnWidths(layout.lapWidths);
        EventClass = layout.eventClass;
        if (layout.startTime) {
            const QSignalBlocker blocker(ui->dtpStartTime);
            ui->dtpStartTime->setTime(*layout.startTime);
        }
    });
}

void TfrmNewEvent::SaveFormLayout()
{
    HandleLoggingFailure("SaveFormLayout", [&] {
        TEditorLayout layout;
        // Writes the same fields that GetFormLayout reads, so the next dialog opens at the same
        // place, in the same view, with the same class and start time.
        layout.top = y();
        layout.left = x();
        layout.lapWidths = m_laps->ColumnWidths();
        layout.lessMore = LessMoreValue;
        layout.startTime = ui->dtpStartTime->time();
        layout.eventClass = EventClass;
        WriteEditorLayout(*OpenSettingsKey(QStringLiteral("NewEvent")), layout);
    });
}

void TfrmNewEvent::GetEventTypes()
{
    HandleLoggingFailure("GetEventTypes", [&] {
        // Both lists are emptied first: a failed read leaves them empty.
        const QSignalBlocker typeBlocker(ui->cboEventType);
        ui->cboEventType->clear();
        m_laps->SetLapTypes({});
        TStringArray grid;
        RequiredDbModule().Reference().GetEventTypes(grid);
        TEventTypeList types;
        for (size_t row = 0; row < GridRowCount(grid); ++row)
            types.push_back(EventTypeFromGrid(grid, row));
        // Only the types that TEventEditor offers for the current class are listed. The lap types
        // come from the same rows.
        for (const auto &type : TEventEditor::EventTypesOffered(EventClass, types))
            AddItemObject(ui->cboEventType, type->et_name, type);
        m_laps->SetLapTypes(TEventEditor::LapTypesOffered(EventClass, types));
        ui->cboEventType->setCurrentIndex(-1);
    });
}

void TfrmNewEvent::CleanUserControls()
{
    HandleLoggingFailure("CleanUserControls", [&] {
        for (const QWidget *w : std::initializer_list<const QWidget *>{
                 ui->dtpDate, ui->dtpStartTime, ui->cboEventType, ui->edtDistance, ui->cboDistance, ui->mskEventTime,
                 ui->cboCourse})
            m_marks.SetTag(w, TAG_UNMODIFIED);
        m_gear->ClearTags();
        m_weather->ClearTags();
        m_vitals->ClearTags();
        m_laps->ClearTags();
        m_marks.SetModified(ui->memNotes, false);
        DataChanged = false;
    });
}

void TfrmNewEvent::cboEventClassChange()
{
    HandleLoggingFailure("cboEventClassChange", [&] {
        // With no class chosen, the class label turns bold as missing and nothing else changes.
        // For multisport, the lap type is shown and the long view is opened if the short one is
        // showing. In the logged mode the Laps page is also brought forward.
        const auto chosen = SelectedObject<TEventClassStructure>(ui->cboEventClass);
        if (!chosen) {
            SetBold(ui->lblClass, true);
            return;
        }
        SetBold(ui->lblClass, false);
        EventClass = chosen->class_code;
        if (EventClass == EVENT_CLASS_MULTISPORT) {
            m_laps->ShowLapType(true);
            if (!ui->btnMore->isHidden())
                btnMoreClick();
            if (Editor.Rules().logged) {
                m_laps->ShowMissingLaps();
                ui->pgcEventData->setCurrentWidget(ui->tabLaps);
            } else {
                m_laps->SetLapsCaptionBold(false);
            }
        } else {
            m_laps->ShowLapType(false);
            m_laps->SetLapsCaptionBold(false);
        }
        // The types are reloaded for the new class, which leaves no type chosen; that is why the
        // type label turns bold.
        GetEventTypes();
        SetBold(ui->lblType, true);
    });
    // Called outside the wrapper, so the buttons and labels are brought up to date even when the
    // work above failed.
    EnableOkSaveButton();
}

void TfrmNewEvent::cboCourseChange()
{
    HandleLoggingFailure("cboCourseChange", [&] {
        // In modes whose rules do not let the course give a distance, only the course's own mark
        // and the button check below happen.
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
            m_marks.SetModified(ui->edtDistance, true);
        }
        if (!offer.unitName.isEmpty()) {
            // The unit must match an item exactly; a unit that is not in the list leaves the box
            // and its mark as they were.
            const int index = ui->cboDistance->findText(offer.unitName, Qt::MatchExactly);
            if (index >= 0) {
                ui->cboDistance->setCurrentIndex(index);
                m_marks.SetTag(ui->cboDistance, TAG_MODIFIED);
            }
        }
    });
    // The course is marked as changed in every mode, even when it offered nothing.
    m_marks.SetTag(ui->cboCourse, TAG_MODIFIED);
    EnableOkSaveButton();
}

// ================================================================ views

void TfrmNewEvent::ResizeToHeight(int designHeight)
{
    // The layout is brought up to date first, so the minimum size reflects the controls that were
    // just shown or hidden.
    if (layout())
        layout()->activate();
    // Uses the scaled design height unless the layout needs more; for example, 234 at scale 1.0
    // with a minimum of 260 gives 260.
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
    // Set even when the work above fails. SaveFormLayout stores it, and FormCreate reopens the
    // dialog in this view.
    LessMoreValue = LESS_VIEW;
}

void TfrmNewEvent::btnMoreClick()
{
    HandleLoggingFailure("btnMoreClick", [&] { ShowDetailControls(true); });
    LessMoreValue = MORE_VIEW;
}

// ================================================================ reference data

void TfrmNewEvent::LoadNewEntityForm(int mode)
{
    HandleLoggingFailure("LoadNewEntityForm", [&] {
        // When NewEntityRunner is set, it replaces the dialog entirely.
        if (NewEntityRunner) {
            NewEntityRunner(mode);
            return;
        }
        // -1 asks for a new entity. exec blocks until the dialog closes, and the dialog stores its
        // own result.
        TfrmNewEntity entity(this, mode, -1);
        entity.exec();
    });
}

void TfrmNewEvent::btnNewTypeClick()
{
    HandleLoggingFailure("btnNewTypeClick", [&] {
        LoadNewEntityForm(FORM_MODE_NEW_EVENT_TYPE);
        // Reloading shows the new type if it belongs to the current class, and it also clears the
        // type that was chosen before.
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

// ================================================================ input

void TfrmNewEvent::EnableOkSaveButton()
{
    // Each missing entry turns its label bold. Save and Apply follow the same check, and they are
    // left alone while Loading is true.
    HandleLoggingFailure("EnableOkSaveButton", [&] {
        const TEntryCheck check = Editor.CheckEntries(EntryFromControls());
        SetBold(ui->lblType, check.typeMissing);
        SetBold(ui->lblCourse, check.courseMissing);
        SetBold(ui->lblEventTime, check.timeMissing);
        SetBold(ui->lblDistance, check.distanceMissing);
        if (!Loading) {
            ui->btnSave->setEnabled(check.Complete());
            ui->btnApply->setEnabled(check.Complete());
        }
    });
}

void TfrmNewEvent::edtDistanceKeyPress(QString &text) { FilterNumberText(text); }
void TfrmNewEvent::edtDistanceKeyUp() { ZeroWhenEmpty(ui->edtDistance); }
void TfrmNewEvent::mskEventTimeExit() { CorrectTimeBox(ui->mskEventTime); }

void TfrmNewEvent::edtTitleChange() { m_marks.MarkChanged(ui->edtTitle, true, true); }
void TfrmNewEvent::dtpDateChange() { m_marks.MarkChanged(ui->dtpDate, true, true); }
void TfrmNewEvent::dtpStartTimeChange() { m_marks.MarkChanged(ui->dtpStartTime, true, true); }
void TfrmNewEvent::mskEventTimeChange() { m_marks.MarkChanged(ui->mskEventTime, true, true); }
void TfrmNewEvent::edtDistanceChange() { m_marks.MarkChanged(ui->edtDistance, true, true); }
void TfrmNewEvent::cboDistanceChange() { m_marks.MarkChanged(ui->cboDistance, true, true); }

void TfrmNewEvent::memNotesChange()
{
    // Text written through SetMemoText does not count as a change by the user.
    if (!m_marks.WritingFromCode())
        m_marks.SetModified(ui->memNotes, true);
}

void TfrmNewEvent::cboEventTypeChange()
{
    // An empty choice, such as the one left by ResetForNextEvent, returns before the lap types are
    // followed and before the buttons are checked.
    if (ui->cboEventType->currentIndex() < 0)
        return;
    HandleLoggingFailure("cboEventTypeChange", [&] {
        // Whether the laps follow the chosen type depends on the class and on whether a class is
        // chosen. If no type object is found, the laps get -1.
        if (TEventEditor::LapsTakeEventType(ui->cboEventClass->currentIndex() >= 0, EventClass)) {
            const auto type = SelectedObject<TEventTypeStructure>(ui->cboEventType);
            m_laps->FollowEventType(type ? type->et_id : -1);
        }
        m_marks.MarkChanged(ui->cboEventType, true, false);
    });
    EnableOkSaveButton();
}

void TfrmNewEvent::FormKeyDown(int key)
{
    // F1 opens the help contents only when the main window's services are available.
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
        // A key the focused control does not take goes on to its parents, and each of them is
        // watched too. Only the event at the focused control, or at the dialog when nothing has
        // the focus, calls FormKeyDown, so help opens once.
        if (key == Qt::Key_F1 && (watched == focus || (!focus && watched == this)))
            FormKeyDown(key);
        break;
    }
    case QEvent::KeyRelease:
        // On each key release in the distance, an empty box is given a zero.
        if (watched == ui->edtDistance)
            edtDistanceKeyUp();
        break;
    case QEvent::FocusOut:
        // The elapsed time is corrected when the focus leaves it.
        if (watched == ui->mskEventTime)
            mskEventTimeExit();
        break;
    default:
        break;
    }
    // The result comes from the base class, so none of these hooks stops an event on its own.
    return QDialog::eventFilter(watched, event);
}

// ================================================================ saving

TEventEntry TfrmNewEvent::EntryFromControls() const
{
    TEventEntry e;
    e.eventClass = EventClass;
    e.title = ui->edtTitle->text();
    e.date = ui->dtpDate->date();
    e.startTime = ui->dtpStartTime->time();
    // Without a chosen type, the entry keeps its default type fields; the same holds for the
    // course.
    if (const auto type = SelectedObject<TEventTypeStructure>(ui->cboEventType)) {
        e.eventTypeId = type->et_id;
        e.eventTypeClass = type->et_class;
    }
    if (const auto course = SelectedObject<TCourseInfoStructure>(ui->cboCourse))
        e.courseId = course->crs_id;
    e.distance = ui->edtDistance->text();
    e.distanceUnit = ui->cboDistance->currentText();
    // Both the text as shown and the value TimeBoxValue reads from it are kept.
    e.elapsedShown = ui->mskEventTime->text();
    e.elapsed = TimeBoxValue(ui->mskEventTime);
    e.notes = ui->memNotes->toPlainText();
    // Each page adds its own part of the entry.
    m_weather->ReadInto(e);
    m_vitals->ReadInto(e);
    m_gear->ReadInto(e);
    m_laps->ReadInto(e);
    return e;
}

bool TfrmNewEvent::Store(TSaveRoutine routine)
{
    // With no save routine for the mode, nothing is checked or stored.
    if (routine == TSaveRoutine::None)
        return false;
    const TEventEntry entry = EntryFromControls();
    const QString refused = TEventEditor::RefusedEntries(routine, entry);
    // Entries the routine refuses produce one warning and no store attempt; the entries stay in
    // the dialog.
    if (!refused.isEmpty()) {
        ShowMessage(TUiService::Warning, refused, TUiService::OkButton, this);
        return false;
    }
    const TWaitCursor wait;
    const TStoreOutcome outcome = Editor.Store(routine, m_loaded, entry, Context());
    const QString unit = QString::fromLatin1(UNIT);
    const QString procedure = QString::fromLatin1(TEventEditor::ProcedureOf(routine));
    // The three notes are reported separately, so an event can be stored and still produce a
    // report.
    if (!outcome.failure.isEmpty())
        ReportException(unit, procedure, outcome.failure);
    if (!outcome.resultFailure.isEmpty())
        ReportException(unit, QStringLiteral("UpdateEventInfo"), outcome.resultFailure);
    if (!outcome.weightNote.isEmpty())
        ReportException(unit, procedure, outcome.weightNote);
    return outcome.stored;
}

void TfrmNewEvent::btnSaveClick()
{
    bool stored = false;
    HandleLoggingFailure("btnSaveClick", [&] { stored = Store(Editor.Rules().okSave); });
    // The layout is saved whether or not the store succeeded.
    SaveFormLayout();
    // A store that failed keeps the dialog and its entries.
    if (stored)
        accept();
}

void TfrmNewEvent::btnApplyClick()
{
    const TWaitCursor wait;
    HandleLoggingFailure("btnApplyClick", [&] {
        // When the store fails or is refused, the entries stay for correction and nothing is
        // reset.
        if (!Store(Editor.Rules().saveNewSave))
            return;
        ResetForNextEvent();
        ui->dtpDate->setFocus();
    });
}

void TfrmNewEvent::ResetForNextEvent()
{
    // The date stays as it is for the next event, while the start time becomes the current time
    // without being marked as changed.
    SelectIndex(ui->cboEventType, -1);
    ui->edtDistance->setText(QStringLiteral("0"));
    SelectIndex(ui->cboDistance, -1);
    {
        const QSignalBlocker blocker(ui->dtpStartTime);
        ui->dtpStartTime->setTime(QTime::currentTime());
    }
    SelectIndex(ui->cboCourse, -1);
    // Time, gear, vitals, laps and notes are cleared only in modes whose rules ask for it;
    // otherwise they carry over to the next event.
    if (Editor.Rules().nextEventClearsDetails) {
        ui->mskEventTime->setText(kZeroTime);
        m_gear->UncheckAll();
        m_vitals->ClearForNextEvent();
        m_laps->ClearForNextEvent();
        m_marks.SetMemoText(ui->memNotes, QString());
        m_laps->ShowMissingLaps();
    }
    m_laps->EnableLapButtons();
}

void TfrmNewEvent::btnCancelClick()
{
    // reject reaches done, which runs FormClose and saves the layout again.
    SaveFormLayout();
    reject();
}

void TfrmNewEvent::FormClose()
{
    SaveFormLayout();
    HandleLoggingFailure("FormClose", [&] {
        const TMainState &state = frmMainState();
        // The weather just used is remembered as the default. The vitals are remembered under the
        // current user, in the main window's units.
        WriteWeatherDefaults(*OpenSettingsKey(QStringLiteral("WxConditions")), m_weather->Remembered(),
                             state.DefaultTemperatureScale);
        WriteVitalDefaults(*OpenVitalDefaults(state.CurrentUser), m_vitals->Remembered(),
                           state.DefaultMeasurementScale);
    });
    // Once any event has been saved, DataChanged is set, even when the dialog then closes through
    // Cancel.
    if (!SavedEvents.empty())
        DataChanged = true;
}

void TfrmNewEvent::done(int result)
{
    // m_closed ensures that FormClose runs only once, however many times done is called.
    if (!m_closed) {
        m_closed = true;
        FormClose();
    }
    QDialog::done(result);
}
