#pragma once
// TVitalsPage: the event editor's Vitals sheet. Each vital's box enables its
// value; what the user changes is marked in the editor's marks. The page
// fills its zone list, takes the remembered vitals or a stored event's, and
// reads back what it holds.

#include "EventEditor.h"
#include "EventEditorDefaults.h"

#include <QObject>

#include <initializer_list>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TEditMarks;
class TdbModule;
class TUpDownSpinBox;

struct TVitalsControls {
    QCheckBox *chkHRRest = nullptr;
    TUpDownSpinBox *updHRRest = nullptr;
    QCheckBox *chkHRChron = nullptr;
    TUpDownSpinBox *updHRChron = nullptr;
    QCheckBox *chkHRZone = nullptr;
    TUpDownSpinBox *updHRZone = nullptr;
    QComboBox *cboHRZone = nullptr;
    QLineEdit *mskHRTime = nullptr;
    QCheckBox *chkHRMax = nullptr;
    TUpDownSpinBox *updHRMax = nullptr;
    QCheckBox *chkWeight = nullptr;
    QLineEdit *edtWeight = nullptr;
    QCheckBox *chkSleep = nullptr;
    QLineEdit *edtSleep = nullptr;
    QCheckBox *chkBodyFat = nullptr;
    QLineEdit *edtBodyFat = nullptr;
    QPlainTextEdit *memHRNotes = nullptr;
};

class TVitalsPage : public QObject {
public:
    TVitalsPage(const TVitalsControls &controls, TEditMarks &marks);

    // ---- lists and values offered
    // The five heart-rate zones, none chosen.
    void FillZoneList();
    // The user's remembered vitals; the user's own weight is offered when
    // none is kept, and the weight's caption names the unit of measurementScale.
    void GetVitalStatistics(TdbModule *store, int user, const QString &userWeight, int measurementScale);
    // A stored event brings its own vitals: the remembered ones are cleared.
    void ClearDefaults();
    void ShowStored(const TStoredEntry &stored);
    void ClearTags();
    // Save/New keeps the vitals but the heart-rate notes.
    void ClearForNextEvent();

    // ---- handlers
    void chkHRRestClick();
    void chkHRChronClick();
    void chkHRZoneClick();
    void chkHRMaxClick();
    void chkWeightClick();
    void chkSleepClick();
    void chkBodyFatClick();
    void updHRRestClick();
    void updHRChronClick();
    void updHRZoneClick();
    void updHRMaxClick();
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
    void mskHRTimeExit();
    // The rates take digits alone from the keys; the weight, sleep and body
    // fat take digits and one separator, typed or pasted.
    static void edtHRRestKeyPress(QString &text);

    // ---- what the page holds
    void ReadInto(TEventEntry &e) const;
    // As the next event is offered them.
    TVitalDefaults Remembered() const;

protected:
    // The time in zone's exit.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A vital's box: its controls follow the box, and the click flips the
    // modified flag of the vital's edit.
    void CheckMeasurement(const char *procedure, const QCheckBox *box, std::initializer_list<QWidget *> controls,
                          const QWidget *edit);
    // The weight the weight box was given, shown as shown: while the box
    // holds that text, the weight kept and saved is the one given, in its
    // own unit.
    void GiveWeight(const TTypedWeight &weight, const QString &shown);

    TVitalsControls w;
    TEditMarks &m_marks;
    TTypedWeight m_weightGiven;
    QString m_weightGivenText;
    // The edits of the up-downs (the spin boxes' own line edits).
    QLineEdit *edtHRRest = nullptr;
    QLineEdit *edtHRChron = nullptr;
    QLineEdit *edtHRZone = nullptr;
    QLineEdit *edtHRMax = nullptr;
};
