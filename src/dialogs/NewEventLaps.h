#pragma once
// TLapEditor: the event editor's Laps sheet. The entry line above the list
// adds a lap or changes the chosen one; the Delete key removes the chosen
// rows after asking; the buttons follow what the entry line holds. For a
// multisport event each lap has its own type, and the sheet's caption turns
// bold while the event has no laps.

#include "EventEditor.h"

#include <QObject>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QWidget;
class TEditMarks;
class TUpDownSpinBox;

struct TLapControls {
    TUpDownSpinBox *updLapID = nullptr;
    QLineEdit *mskLapTime = nullptr;
    QLineEdit *edtLapDistance = nullptr;
    QComboBox *cboLapDistance = nullptr;
    QLabel *lblLapType = nullptr;
    QComboBox *cboLapType = nullptr;
    QPlainTextEdit *memLapNotes = nullptr;
    QPushButton *btnAddLap = nullptr;
    QPushButton *btnSaveLap = nullptr;
    QTreeWidget *lsvLapData = nullptr;
    // The page control, whose Laps caption the sheet sets, and the sheet.
    QTabWidget *pgcEventData = nullptr;
    QWidget *tabLaps = nullptr;
};

class TLapEditor : public QObject {
public:
    // eventClass: the class the event editor has chosen; dialog: the parent
    // of the questions and warnings.
    TLapEditor(const TLapControls &controls, TEditMarks &marks, const int &eventClass, QWidget *dialog);

    // ---- set-up
    void SetLapTypes(const TEventTypeList &types);
    // The lap type list and its column show for a multisport event only.
    void ShowLapType(bool multisport);
    void ShowLapTypeList(bool multisport);
    // The lap time starts at zero.
    void StartEntry();
    // The widths of the first four columns, as the settings keep them; the
    // widest useful ones.
    void SetColumnWidths(const std::array<std::optional<int>, 4> &widths);
    std::array<std::optional<int>, 4> ColumnWidths() const;
    void LimitColumns();
    void ShowStored(const std::vector<TLapEntry> &laps);
    // Laps of a single-sport event carry the event's type.
    void FollowEventType(int eventTypeId);
    void ClearForNextEvent();
    void ClearTags();

    // ---- the Laps caption
    // A multisport event without laps shows the Laps sheet's caption in bold.
    void ShowMissingLaps();
    void SetLapsCaptionBold(bool bold);
    bool LapsCaptionBold() const;

    // ---- handlers
    void btnAddLapClick(QPushButton *sender);
    void lsvLapDataClick();
    void lsvLapDataKeyDown(int key);
    void lsvLapDataChange();
    // A selection change (a click, the keys) chooses the row.
    void lsvLapDataSelectItem();
    void EnableLapButtons();
    // The entry line's changes: each asks for the buttons again.
    void mskLapTimeChange();
    void cboLapTypeChange();
    void edtLapDistanceChange();
    void cboLapDistanceChange();
    void memLapNotesChange();
    void mskLapTimeExit();
    // The lap distance takes digits and one separator, typed or pasted.
    static void edtLapDistanceKeyPress(QString &text);
    void edtLapDistanceKeyUp();

    // ---- what the sheet holds
    TLapInput LapInputFromControls() const;
    void ReadInto(TEventEntry &e) const;

protected:
    // The list's keys, the lap distance's key release and the lap time's exit.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ResetLapEntry();
    bool IsMultisport() const;

    TLapControls w;
    TEditMarks &m_marks;
    const int &m_eventClass;
    QWidget *m_dialog;
    QLineEdit *edtLapID = nullptr;
};
