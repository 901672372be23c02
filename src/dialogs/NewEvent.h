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
// The form holds the event's own values (title, date, times, class, type,
// course, distance, notes), the short and long views and the flow of the
// buttons; its pages have classes of their own, each given only its
// controls: the weather group (TWeatherGroup), the Vitals sheet
// (TVitalsPage), the Laps sheet (TLapEditor) and the gear list (TGearList).
// All of them mark what the user changed in one TEditMarks. Change handlers
// that must not run for the dialog's own work are kept quiet by blocking
// signals around that work. What a modify stores does not depend on the
// marks: the editor compares the entries at OK with those the set-up loaded.

#include "EventEditor.h"
#include "NewEventMarks.h"
#include "Records.h"
#include "UpDownSpinBox.h"   // the form file names this header for its up-downs

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

namespace Ui {
class TfrmNewEvent;
}

class TGearList;
class TLapEditor;
class TVitalsPage;
class TWeatherGroup;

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
    bool &DataChanged = Editor.DataChanged;
    std::vector<TEventInfoStructure> &SavedEvents = Editor.SavedEvents;

    // Runs the reference-data dialog of the "..." buttons; replaceable so that
    // tests need not drive a second modal dialog.
    std::function<void(int mode)> NewEntityRunner;

    // ---- the edited marks, the Laps sheet and the gear list
    const TEditMarks &Marks() const { return m_marks; }
    const TLapEditor &Laps() const { return *m_laps; }
    const TGearList &Gear() const { return *m_gear; }

    // ---- set-up, layout and reference data
    void FormCreate();
    void GetFormLayout();
    void SaveFormLayout();
    void GetEventTypes();
    void CleanUserControls();
    void LoadNewEntityForm(int mode);
    void cboEventClassChange();
    void cboCourseChange();
    void btnLessClick();
    void btnMoreClick();
    void btnNewTypeClick();
    void btnNewCourseClick();

    // ---- validation and input
    void EnableOkSaveButton();
    // The distance takes digits and one separator, typed or pasted.
    static void edtDistanceKeyPress(QString &text);
    void edtDistanceKeyUp();
    void mskEventTimeExit();
    void edtTitleChange();
    void dtpDateChange();
    void dtpStartTimeChange();
    void mskEventTimeChange();
    void edtDistanceChange();
    void cboDistanceChange();
    void memNotesChange();
    void cboEventTypeChange();
    void FormKeyDown(int key);

    // ---- saving
    void btnSaveClick();
    void btnApplyClick();
    void btnCancelClick();
    void FormClose();
    // The values the controls hold, as the editor's rules take them.
    TEventEntry EntryFromControls() const;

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
    // Writes a stored event's own values (TEventEditor::StoredEntry) into the controls.
    void FillFromStoredRecord(const TEventEntry &e, bool withDetails);
    void ResetForNextEvent();
    void ResizeToHeight(int designHeight);
    QDate Today() const { return m_today ? m_today() : QDate::currentDate(); }

    std::unique_ptr<Ui::TfrmNewEvent> ui;
    std::function<QDate()> m_today;
    // The entries as the set-up left them: a modify stores what differs.
    TEventEntry m_loaded;
    bool m_closed = false;
    TEditMarks m_marks;
    // The pages go before the controls they watch.
    std::unique_ptr<TWeatherGroup> m_weather;
    std::unique_ptr<TVitalsPage> m_vitals;
    std::unique_ptr<TLapEditor> m_laps;
    std::unique_ptr<TGearList> m_gear;
};
