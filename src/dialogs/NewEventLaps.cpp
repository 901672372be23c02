// The event editor's Laps sheet: the lap entry line, adding and changing
// rows, and the buttons that follow the selection.

#include "NewEventLaps.h"
#include "NewEventMarks.h"
#include "NewEventParts.h"
#include "UpDownSpinBox.h"

#include "AppState.h"
#include "Conversions.h"
#include "ListLoaders.h"
#include "NumberEdit.h"
#include "TimeBoxTyping.h"
#include "UiHelpers.h"
#include "UiService.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

using namespace neweditor;

namespace {
// Lap list columns; the full time of a row, and which stored lap it shows,
// are kept in the first column's data.
enum { COL_LAP = 0, COL_TIME = 1, COL_DISTANCE = 2, COL_TYPE = 3, COL_NOTES = 4 };
// Both roles are stored on column 0: the full time text and the number of the stored lap the row
// shows.
constexpr int FULL_TIME_ROLE = Qt::UserRole;
constexpr int STORED_LAP_ROLE = Qt::UserRole + 1;

// int() truncates, so a design size of 35 at a scale of 1.25 gives 43.
int Scaled(int size) { return int(size * gblFontScale); }

// A lap row's texts in the list's column order.
QStringList LapRowTexts(const TLapEntry &lap) { return {lap.lap, lap.time, lap.distance, lap.type, lap.notes}; }

// A row of the lap list as the editor's rules take it.
TLapEntry LapEntryOfRow(const QTreeWidgetItem *row)
{
    // The fields are built in order: five column texts, then the full time and the stored lap. A
    // row without stored-lap data gives 0 from toInt.
    return {row->text(COL_LAP), row->text(COL_TIME), row->text(COL_DISTANCE), row->text(COL_TYPE),
            row->text(COL_NOTES), row->data(COL_LAP, FULL_TIME_ROLE).toString(),
            row->data(COL_LAP, STORED_LAP_ROLE).toInt()};
}

// The distance carries its unit ("3.4 Mile(s)"): the columns before the notes
// grow to show their texts whole, never shrinking below the form's widths.
void FitLapColumns(QTreeWidget *laps)
{
    // Only the columns from lap through type are fitted; notes keep their width. A hidden column,
    // such as type outside multisport, is skipped.
    for (int c = COL_LAP; c < COL_NOTES; ++c) {
        if (!laps->isColumnHidden(c))
            laps->setColumnWidth(
                c, qMax(laps->columnWidth(c), static_cast<QAbstractItemView *>(laps)->sizeHintForColumn(c)));
    }
}

// A row added at the list's end.
void AddLapRow(QTreeWidget *laps, const TLapEntry &lap)
{
    auto *row = new QTreeWidgetItem(LapRowTexts(lap));
    row->setTextAlignment(COL_TIME, Qt::AlignRight | Qt::AlignVCenter);
    row->setData(COL_LAP, FULL_TIME_ROLE, lap.fullTime);
    // A row changed later still shows its stored lap.
    row->setData(COL_LAP, STORED_LAP_ROLE, lap.storedLap);
    laps->addTopLevelItem(row);
    // The columns are refitted after each row, so a long distance text shows whole.
    FitLapColumns(laps);
}

// The first row selected; none when none is.
QTreeWidgetItem *SelectedLapRow(const QTreeWidget *laps)
{
    // selectedItems need not be in list order, so the lowest top-level index wins. For example,
    // with rows 4 and 2 selected, row 2 is returned.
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

void SetUpLapList(QTreeWidget *laps)
{
    laps->setHeaderLabels({QStringLiteral("Lap"), QStringLiteral("Time"), QStringLiteral("Distance"),
                           QStringLiteral("Type"), QStringLiteral("Notes")});
    laps->headerItem()->setTextAlignment(COL_TIME, Qt::AlignRight | Qt::AlignVCenter);
    // Design widths in unscaled pixels, in the order lap, time, distance, type, notes.
    const int designWidths[] = {35, 61, 65, 61, 325};
    for (int c = 0; c < 5; ++c)
        laps->header()->resizeSection(c, Scaled(designWidths[c]));
    // With stretching off, the notes column keeps the width set here instead of filling the rest
    // of the list.
    laps->header()->setStretchLastSection(false);
}
} // namespace

// eventClass is held by reference, so IsMultisport follows the form's class as it changes. The
// referenced int must outlive the editor.
TLapEditor::TLapEditor(const TLapControls &controls, TEditMarks &marks, const int &eventClass, QWidget *dialog)
    : w(controls)
    , m_marks(marks)
    , m_eventClass(eventClass)
    , m_dialog(dialog)
    , edtLapID(controls.updLapID->edit())
{
    SetUpLapList(w.lsvLapData);
    // The filter catches key presses in the list, key releases in the distance box and focus loss
    // of the time box, as eventFilter dispatches them.
    for (QObject *watched : std::initializer_list<QObject *>{w.lsvLapData, w.edtLapDistance, w.mskLapTime})
        watched->installEventFilter(this);
    // Both buttons share btnAddLapClick, and the sender tells adding from saving a changed row.
    connect(w.btnAddLap, &QPushButton::clicked, this, [this] { btnAddLapClick(w.btnAddLap); });
    connect(w.btnSaveLap, &QPushButton::clicked, this, [this] { btnAddLapClick(w.btnSaveLap); });
    w.edtLapDistance->setValidator(new TNumberKeyFilter(w.edtLapDistance, &TLapEditor::edtLapDistanceKeyPress));
    connect(w.lsvLapData, &QTreeWidget::itemSelectionChanged, this, &TLapEditor::lsvLapDataSelectItem);
    QAbstractItemModel *lapModel = w.lsvLapData->model();
    // Any insert, removal, data change, reset or selection change marks the lap list changed and
    // sets DataChanged.
    connect(lapModel, &QAbstractItemModel::rowsInserted, this, &TLapEditor::lsvLapDataChange);
    connect(lapModel, &QAbstractItemModel::rowsRemoved, this, &TLapEditor::lsvLapDataChange);
    connect(lapModel, &QAbstractItemModel::dataChanged, this, &TLapEditor::lsvLapDataChange);
    connect(lapModel, &QAbstractItemModel::modelReset, this, &TLapEditor::lsvLapDataChange);
    connect(w.lsvLapData->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TLapEditor::lsvLapDataChange);
    connect(w.mskLapTime, &QLineEdit::textChanged, this, &TLapEditor::mskLapTimeChange);
    connect(w.cboLapType, &QComboBox::currentIndexChanged, this, &TLapEditor::cboLapTypeChange);
    connect(w.edtLapDistance, &QLineEdit::textChanged, this, &TLapEditor::edtLapDistanceChange);
    connect(w.cboLapDistance, &QComboBox::currentIndexChanged, this, &TLapEditor::cboLapDistanceChange);
    connect(w.memLapNotes, &QPlainTextEdit::textChanged, this, &TLapEditor::memLapNotesChange);
}

bool TLapEditor::IsMultisport() const { return m_eventClass == EVENT_CLASS_MULTISPORT; }

void TLapEditor::SetLapTypes(const TEventTypeList &types)
{
    const QSignalBlocker blocker(w.cboLapType);
    w.cboLapType->clear();
    for (const auto &type : types)
        AddItemObject(w.cboLapType, type->et_name, type);
    w.cboLapType->setCurrentIndex(-1);
}

void TLapEditor::ShowLapType(bool multisport)
{
    ShowLapTypeList(multisport);
    // The notes memo is capped at 32 design pixels in multisport and 60 otherwise, plus its frame
    // on both sides.
    w.memLapNotes->setMaximumHeight(Scaled(multisport ? 32 : 60) + 2 * w.memLapNotes->frameWidth());
    QHeaderView *header = w.lsvLapData->header();
    // The type column shows only for multisport, at 50 scaled pixels.
    header->setSectionHidden(COL_TYPE, !multisport);
    if (multisport)
        header->resizeSection(COL_TYPE, Scaled(50));
}

void TLapEditor::ShowLapTypeList(bool multisport)
{
    w.lblLapType->setVisible(multisport);
    w.cboLapType->setVisible(multisport);
}

void TLapEditor::StartEntry() { w.mskLapTime->setText(kZeroTime); }

// Only widths that are present are applied; an empty entry leaves that column as it is.
void TLapEditor::SetColumnWidths(const std::array<std::optional<int>, 4> &widths)
{
    for (int c = 0; c < int(widths.size()); ++c)
        if (widths[c])
            w.lsvLapData->header()->resizeSection(c, *widths[c]);
}

std::array<std::optional<int>, 4> TLapEditor::ColumnWidths() const
{
    std::array<std::optional<int>, 4> widths;
    // All four entries are filled, so every width is reported.
    for (int c = 0; c < int(widths.size()); ++c)
        widths[c] = w.lsvLapData->header()->sectionSize(c);
    return widths;
}

// Columns only shrink here: one wider than its limit is cut to it, and narrower ones stay. For
// example, a 120-pixel time column at scale 1 becomes 75.
void TLapEditor::LimitColumns()
{
    QHeaderView *header = w.lsvLapData->header();
    const int widths[] = {35, 75, 80, 75, 500};
    for (int c = 0; c < 5; ++c)
        if (header->sectionSize(c) > Scaled(widths[c]))
            header->resizeSection(c, Scaled(widths[c]));
}

// The rows are replaced. The fitting in AddLapRow only grows columns, so earlier widths are kept
// as a floor.
void TLapEditor::ShowStored(const std::vector<TLapEntry> &laps)
{
    w.lsvLapData->clear();
    for (const TLapEntry &lap : laps)
        AddLapRow(w.lsvLapData, lap);
    ShowMissingLaps();
}

void TLapEditor::FollowEventType(int eventTypeId)
{
    SelectIndex(w.cboLapType, GetEventTypeIndex(w.cboLapType, eventTypeId));
    EnableLapButtons();
}

void TLapEditor::ClearForNextEvent()
{
    // Lap numbering restarts at 1.
    w.updLapID->setMinimum(1);
    w.updLapID->setValue(1);
    w.mskLapTime->clear();
    w.edtLapDistance->setText(QStringLiteral("0"));
    SelectIndex(w.cboLapDistance, -1);
    // The notes are cleared through SetMemoText, so the clearing counts as a code write.
    m_marks.SetMemoText(w.memLapNotes, QString());
    w.lsvLapData->clear();
}

void TLapEditor::ClearTags() { m_marks.SetTag(w.lsvLapData, TAG_UNMODIFIED); }

void TLapEditor::ShowMissingLaps()
{
    // Only a multisport event sets the Laps caption; otherwise its bold state is left as it is.
    if (IsMultisport())
        SetLapsCaptionBold(TEventEditor::LapsMissing(m_eventClass, size_t(w.lsvLapData->topLevelItemCount())));
}

void TLapEditor::SetLapsCaptionBold(bool bold)
{
    QTabBar *bar = w.pgcEventData->tabBar();
    const int index = w.pgcEventData->indexOf(w.tabLaps);
    // A missing tab or an unchanged state returns early, so nothing is repainted.
    if (index < 0 || bar->tabData(index).toBool() == bold)
        return;
    bar->setTabData(index, bold);
    bar->update();
}

bool TLapEditor::LapsCaptionBold() const
{
    const int index = w.pgcEventData->indexOf(w.tabLaps);
    return w.pgcEventData->tabBar()->tabData(index).toBool();
}

void TLapEditor::btnAddLapClick(QPushButton *sender)
{
    HandleLoggingFailure("btnAddLapClick", [&] {
        // Any sender other than btnSaveLap adds a row. Saving needs a selected row, and with none
        // the click does nothing.
        const bool adding = sender != w.btnSaveLap;
        QTreeWidgetItem *row = adding ? nullptr : SelectedLapRow(w.lsvLapData);
        if (!adding && !row)
            return;
        // CheckLapEntry judges the entry and builds the row. A rejected entry shows its message
        // and changes nothing.
        const TLapCheck lap = TEventEditor::CheckLapEntry(LapInputFromControls(), adding);
        if (!lap.Accepted()) {
            ShowMessage(TUiService::Warning, lap.message, TUiService::OkButton, m_dialog);
            return;
        }
        if (adding) {
            AddLapRow(w.lsvLapData, lap.row);
            // The lap number steps on after an add; for example, adding lap 3 leaves 4 in the box.
            w.updLapID->setValue(w.updLapID->value() + 1);
        } else {
            const QStringList texts = LapRowTexts(lap.row);
            for (int c = 0; c < texts.size(); ++c)
                row->setText(c, texts.at(c));
            // The stored-lap data is left untouched, so a changed row still points at its stored
            // lap.
            row->setData(COL_LAP, FULL_TIME_ROLE, lap.row.fullTime);
            FitLapColumns(w.lsvLapData);
            // After a change is saved, the entry line returns to adding mode.
            ResetLapEntry();
        }
        ShowMissingLaps();
    });
    // This call sits outside the guard, so the buttons follow the controls even when a step
    // failed.
    EnableLapButtons();
}

void TLapEditor::ResetLapEntry()
{
    w.mskLapTime->setText(kZeroTime);
    w.edtLapDistance->setText(QStringLiteral("0"));
    SelectIndex(w.cboLapDistance, -1);
    m_marks.SetMemoText(w.memLapNotes, QString());
    w.btnAddLap->show();
    w.btnSaveLap->hide();
    // A new lap's time is carried into range; a changed lap's is taken as typed.
    SetTimeBoxCarries(w.mskLapTime, true);
    if (IsMultisport())
        SelectIndex(w.cboLapType, -1);
}

void TLapEditor::lsvLapDataClick()
{
    HandleLoggingFailure("lsvLapDataDblClick", [&] {
        QTreeWidgetItem *row = SelectedLapRow(w.lsvLapData);
        if (!row) {
            ResetLapEntry();
            return;
        }
        // LapInputOfRow turns the row back into entry values, so the line shows what the row
        // holds.
        const TLapInput lap = TEventEditor::LapInputOfRow(LapEntryOfRow(row));
        w.updLapID->setValue(lap.number.toInt());
        w.mskLapTime->setText(lap.timeShown);
        w.edtLapDistance->setText(lap.distance);
        // A unit or type name not found in its combo clears that combo through SelectIndex.
        SelectIndex(w.cboLapDistance, IndexOfName(w.cboLapDistance, lap.distanceUnit));
        if (IsMultisport())
            SelectIndex(w.cboLapType, w.cboLapType->findText(lap.type, Qt::MatchExactly));
        m_marks.SetMemoText(w.memLapNotes, lap.notes);
        w.btnAddLap->hide();
        w.btnSaveLap->show();
        // Carrying is turned off while a row is edited, so the changed lap's time is taken as
        // typed.
        SetTimeBoxCarries(w.mskLapTime, false);
    });
    EnableLapButtons();
}

void TLapEditor::lsvLapDataSelectItem() { lsvLapDataClick(); }

void TLapEditor::lsvLapDataKeyDown(int key)
{
    HandleLoggingFailure("lsvLapDataKeyDown", [&] {
        // Only Delete with a selection acts, and only after the user confirms.
        if (key != Qt::Key_Delete || w.lsvLapData->selectedItems().isEmpty())
            return;
        if (ShowMessage(TUiService::Confirmation, QStringLiteral("Delete the selected lap?"), TUiService::YesNoButtons,
                        m_dialog)
            != TUiService::Yes)
            return;
        // Deleting the selected items also removes them from the tree.
        qDeleteAll(w.lsvLapData->selectedItems());
        ShowMissingLaps();
    });
    // EntriesChanged runs even when nothing was deleted.
    m_marks.EntriesChanged();
}

void TLapEditor::lsvLapDataChange() { m_marks.MarkChanged(w.lsvLapData, true, false); }

void TLapEditor::EnableLapButtons()
{
    HandleLoggingFailure("EnableLapButtons", [&] {
        // The button that is showing is enabled or disabled; the hidden one keeps its state.
        const bool ready = TEventEditor::LapEntryReady(m_eventClass, LapInputFromControls());
        (w.btnSaveLap->isHidden() ? w.btnAddLap : w.btnSaveLap)->setEnabled(ready);
    });
    m_marks.EntriesChanged();
}

void TLapEditor::mskLapTimeChange() { EnableLapButtons(); }
void TLapEditor::cboLapTypeChange() { EnableLapButtons(); }
void TLapEditor::edtLapDistanceChange() { EnableLapButtons(); }
void TLapEditor::cboLapDistanceChange() { EnableLapButtons(); }
void TLapEditor::memLapNotesChange() { EnableLapButtons(); }

bool TLapEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == w.lsvLapData)
        lsvLapDataKeyDown(static_cast<QKeyEvent *>(event)->key());
    else if (event->type() == QEvent::KeyRelease && watched == w.edtLapDistance)
        edtLapDistanceKeyUp();
    else if (event->type() == QEvent::FocusOut && watched == w.mskLapTime)
        mskLapTimeExit();
    // The base filter's false is returned, so the watched widgets still receive every event.
    return QObject::eventFilter(watched, event);
}

void TLapEditor::mskLapTimeExit() { CorrectTimeBox(w.mskLapTime); }
void TLapEditor::edtLapDistanceKeyPress(QString &text) { FilterNumberText(text); }
void TLapEditor::edtLapDistanceKeyUp() { ZeroWhenEmpty(w.edtLapDistance); }

TLapInput TLapEditor::LapInputFromControls() const
{
    TLapInput lap;
    // The lap number comes from the spin box's edit text, not its value.
    lap.number = edtLapID->text();
    // time is the box's value as TimeBoxValue reads it; timeShown is the raw text.
    lap.time = TimeBoxValue(w.mskLapTime);
    lap.timeShown = w.mskLapTime->text();
    lap.distance = w.edtLapDistance->text();
    lap.distanceUnit = w.cboLapDistance->currentText();
    lap.type = w.cboLapType->currentText();
    // typeClass is set only when the selected lap type carries a TEventTypeStructure.
    if (const auto type = SelectedObject<TEventTypeStructure>(w.cboLapType))
        lap.typeClass = type->et_class;
    lap.notes = w.memLapNotes->toPlainText();
    return lap;
}

void TLapEditor::ReadInto(TEventEntry &e) const
{
    // The rows are read in list order.
    for (int i = 0; i < w.lsvLapData->topLevelItemCount(); ++i)
        e.laps.push_back(LapEntryOfRow(w.lsvLapData->topLevelItem(i)));
}
