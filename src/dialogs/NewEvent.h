#pragma once
// TfrmNewEvent: the event editor. One modal dialog adds a logged event, adds a
// planned event, modifies a stored logged or planned event, or logs a planned
// event, with its laps, vital statistics, weather and gear. The rules live in
// TEventEditor (Editor): the mode, chosen by the caller, decides the caption,
// the controls shown, which stored record fills the controls and which save
// routine runs; the form copies its controls into the editor's entries and
// shows its answers. The caller reads DataChanged and SavedEvents (the
// editor's results) after the dialog has closed.
//
// Edited marks. Qt reports changes made in code as well as the user's, so the
// marks of what the user changed are kept in an explicit model: a tag per
// control (TAG_MODIFIED once a change handler ran for it) and a modified flag
// per edit (set by typing, set, cleared or toggled by the handlers, never by
// text written from code). Change handlers that must not run for the dialog's
// own work are kept quiet by blocking signals around that work. What a
// modify stores does not depend on the marks: the editor compares the entries
// at OK with those the set-up loaded.

#include "EventEditor.h"
#include "Records.h"

#include <QDialog>
#include <QHash>
#include <QSet>
#include <QSpinBox>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace Ui {
class TfrmNewEvent;
}

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

// An up-down with its edit: the spin box's own line edit plays the edit. A
// step by the user (arrow, arrow key, wheel) is reported as arrowClicked;
// setValue from code is not.
class TUpDownSpinBox : public QSpinBox {
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;
    QLineEdit *edit() const { return lineEdit(); }
    void stepBy(int steps) override;
signals:
    void arrowClicked();
};

class TfrmNewEvent : public QDialog {
    Q_OBJECT

public:
    // mode: FORM_MODE_NEW_EVENT ... FORM_MODE_LOG_PLANNED_EVENT. storedRecord:
    // the record of the stored event for the modify and log modes (nullptr for
    // the two adding modes); the dialog copies it and never changes it.
    // today: the clock of the date a new event starts with (the system's when empty).
    TfrmNewEvent(QWidget *owner, const TEventInfoStructure *storedRecord, int mode,
                 std::function<QDate()> today = {});
    ~TfrmNewEvent() override;

    // The constructor's failures are reported; nullptr when the dialog could
    // not be created.
    static std::unique_ptr<TfrmNewEvent> CreateWithParam(QWidget *owner, const TEventInfoStructure *storedRecord,
                                                         int mode);

    // The rules and the results (EventID, NewEventID, Calories and
    // SavedEventCount are read from the editor); the members below that name
    // a result are the editor's own.
    TEventEditor Editor;

    // ---- the dialog's data
    int EventClass = 0;
    bool VitalsUsed = false;
    bool Loading = false;
    int LessMoreValue = LESS_VIEW;
    bool GearCheckClicked = false;
    bool &DataChanged = Editor.DataChanged;
    std::vector<TEventInfoStructure> &SavedEvents = Editor.SavedEvents;

    // Runs the reference-data dialog of the "..." buttons; replaceable so that
    // tests need not drive a second modal dialog.
    std::function<void(int mode)> NewEntityRunner;

    // ---- edited marks (what the user changed)
    int Tag(const QWidget *control) const;
    bool Modified(const QWidget *control) const;
    // True while the Laps sheet's caption is bold (a multisport event without laps).
    bool LapsCaptionBold() const;

    // ---- set-up, layout and reference data
    void FormCreate();
    void GetFormLayout();
    void SaveFormLayout();
    void GetEventTypes();
    void GetGearInfo();
    void GetWeatherConditions();
    void GetVitalStatistics();
    void CleanUserControls();
    void LoadNewEntityForm(int mode);
    void cboEventClassChange();
    void cboCourseChange();
    void btnLessClick();
    void btnMoreClick();
    void btnNewTypeClick();
    void btnNewCourseClick();
    void btnNewGearClick();

    // ---- validation and input
    void EnableOkSaveButton();
    void EnableWeatherControls();
    void edtDistanceKeyUp();
    void edtLapDistanceKeyUp();
    void mskEventTimeExit();
    void mskLapTimeExit();
    void mskHRTimeExit();
    void edtTitleChange();
    void dtpDateChange();
    void dtpStartTimeChange();
    void mskEventTimeChange();
    void edtDistanceChange();
    void cboDistanceChange();
    void cboConditionsChange();
    void edtTempChange();
    void edtHumidityChange();
    void edtPrecipChange();
    void cboWindsChange();
    void edtHRRestChange();
    void edtHRChronChange();
    void edtHRZoneChange();
    void cboHRZoneChange();
    void mskHRTimeChange();
    void edtHRMaxChange();
    void edtWeightChange();
    void edtSleepChange();
    void edtBodyFatChange();
    void memHRNotesChange();
    void memNotesChange();
    void cklGearClick();
    void cklGearClickCheck();
    void cklGearMouseUp(QListWidgetItem *item);
    void chkWeatherClick();
    void chkTemperatureClick();
    void chkHumidityClick();
    void chkPrecipitationClick();
    void chkWindsClick();
    void chkHRRestClick();
    void chkHRChronClick();
    void chkHRZoneClick();
    void chkHRMaxClick();
    void chkWeightClick();
    void chkSleepClick();
    void chkBodyFatClick();
    void updPrecipClick();
    void updTempClick();
    void updHumidityClick();
    void updHRRestClick();
    void updHRChronClick();
    void updHRZoneClick();
    void updHRMaxClick();
    void cboEventTypeChange();
    void FormKeyDown(int key);

    // ---- laps
    void btnAddLapClick(QPushButton *sender);
    void lsvLapDataClick();
    void lsvLapDataKeyDown(int key);
    void lsvLapDataChange();
    void EnableLapButtons();

    // ---- saving
    void btnSaveClick();
    void btnApplyClick();
    void btnCancelClick();
    void FormClose();
    // The values the controls hold, as the editor's rules take them.
    TEventEntry EntryFromControls() const;
    TLapInput LapInputFromControls() const;

    // Every way of closing (buttons, Escape, the close box) runs FormClose once.
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Stores the entries with the routine and hands back the result record;
    // false, with the refusal or failure reported, when nothing was stored.
    bool Store(TSaveRoutine routine);

    void ConnectHandlers();
    void SetUpMode();
    // Lists the event classes with EventClass chosen, then the types of that class.
    void ShowEventClasses();
    // The less view (false) or the more view (true) of gear, weather and pages.
    void ShowDetailControls(bool shown);
    // The writers of a stored event's entries (TEventEditor::StoredEntry)
    // into the controls; the weather has a writer in NewEvent.cpp.
    void FillFromStoredRecord(const TEventEntry &e, bool withDetails);
    void SetStoredVitals(const TEventEntry &e);
    void SetStoredLaps(const std::vector<TLapEntry> &laps);
    void SetStoredGear(const std::vector<TGearInfoStructure> &gear);
    // A multisport event without laps shows the Laps sheet's caption in bold.
    void ShowMissingLaps();
    void ResetLapEntry();
    void ResetForNextEvent();
    void ResizeToHeight(int designHeight);

    // Marks.
    void SetTag(const QWidget *control, int tag) { m_tags[control] = tag; }
    void SetModified(const QWidget *control, bool modified);
    void ToggleModified(const QWidget *control);
    void MarkChanged(const QWidget *control, bool setDataChanged, bool enableButtons);
    // A step of an up-down by the user: the up-down and its edit count as changed.
    void MarkStepped(const TUpDownSpinBox *upDown);
    // A measurement's check box: its controls follow the box, and the click
    // flips the modified flag of the measurement's edit.
    void CheckMeasurement(const char *procedure, const QCheckBox *box, std::initializer_list<QWidget *> controls,
                          const QWidget *edit);

    // Writes from code that must not count as the user's typing.
    void SetMemoText(QPlainTextEdit *memo, const QString &text);

    // Readers of the controls.
    bool IsMultisport() const { return EventClass == EVENT_CLASS_MULTISPORT; }

    std::unique_ptr<Ui::TfrmNewEvent> ui;
    std::function<QDate()> m_today;
    QDate Today() const { return m_today ? m_today() : QDate::currentDate(); }
    // The entries as the set-up left them: a modify stores what differs.
    TEventEntry m_loaded;
    bool m_closed = false;
    int m_codeWrites = 0;

    // The edits of the up-down pairs (the spin boxes' own line edits).
    QLineEdit *edtTemp = nullptr;
    QLineEdit *edtHumidity = nullptr;
    QLineEdit *edtPrecip = nullptr;
    QLineEdit *edtHRRest = nullptr;
    QLineEdit *edtHRChron = nullptr;
    QLineEdit *edtHRZone = nullptr;
    QLineEdit *edtHRMax = nullptr;
    QLineEdit *edtLapID = nullptr;

    QHash<const QWidget *, int> m_tags;
    QSet<const QWidget *> m_modified;
    QHash<int, int> m_lapColumnMaxima;
};
