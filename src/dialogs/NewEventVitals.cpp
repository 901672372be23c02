// The event editor's Vitals sheet: its boxes, values and zone list.

#include "NewEventVitals.h"
#include "NewEventMarks.h"
#include "NewEventParts.h"
#include "NumberEdit.h"
#include "UpDownSpinBox.h"

#include "Lookups.h"
#include "TimeBoxTyping.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

using namespace neweditor;

// The edit of each up-down is what the marks are kept against, so the change handlers tag the
// edits rather than the spin boxes.
TVitalsPage::TVitalsPage(const TVitalsControls &controls, TEditMarks &marks)
    : w(controls)
    , m_marks(marks)
    , edtHRRest(controls.updHRRest->edit())
    , edtHRChron(controls.updHRChron->edit())
    , edtHRZone(controls.updHRZone->edit())
    , edtHRMax(controls.updHRMax->edit())
{
    // The filter catches the time box's focus-out, which eventFilter turns into a time correction.
    w.mskHRTime->installEventFilter(this);
    // toggled also fires when code changes a box's state with setChecked, so ShowStored and
    // ClearDefaults run these handlers whenever they change a box.
    connect(w.chkHRRest, &QCheckBox::toggled, this, &TVitalsPage::chkHRRestClick);
    connect(w.chkHRChron, &QCheckBox::toggled, this, &TVitalsPage::chkHRChronClick);
    connect(w.chkHRZone, &QCheckBox::toggled, this, &TVitalsPage::chkHRZoneClick);
    connect(w.chkHRMax, &QCheckBox::toggled, this, &TVitalsPage::chkHRMaxClick);
    connect(w.chkWeight, &QCheckBox::toggled, this, &TVitalsPage::chkWeightClick);
    connect(w.chkSleep, &QCheckBox::toggled, this, &TVitalsPage::chkSleepClick);
    connect(w.chkBodyFat, &QCheckBox::toggled, this, &TVitalsPage::chkBodyFatClick);
    // A spin box's textChanged fires for setValue as well, so values put from code also tag the
    // edit and set the editor's data flag.
    connect(w.updHRRest, &QSpinBox::textChanged, this, &TVitalsPage::edtHRRestChange);
    connect(w.updHRChron, &QSpinBox::textChanged, this, &TVitalsPage::edtHRChronChange);
    connect(w.updHRZone, &QSpinBox::textChanged, this, &TVitalsPage::edtHRZoneChange);
    connect(w.updHRMax, &QSpinBox::textChanged, this, &TVitalsPage::edtHRMaxChange);
    connect(w.cboHRZone, &QComboBox::currentIndexChanged, this, &TVitalsPage::cboHRZoneChange);
    connect(w.mskHRTime, &QLineEdit::textChanged, this, &TVitalsPage::mskHRTimeChange);
    connect(w.edtWeight, &QLineEdit::textChanged, this, &TVitalsPage::edtWeightChange);
    connect(w.edtSleep, &QLineEdit::textChanged, this, &TVitalsPage::edtSleepChange);
    connect(w.edtBodyFat, &QLineEdit::textChanged, this, &TVitalsPage::edtBodyFatChange);
    connect(w.memHRNotes, &QPlainTextEdit::textChanged, this, &TVitalsPage::memHRNotesChange);
    // Only the arrows reach MarkStepped, which also marks the edit as modified.
    connect(w.updHRRest, &TUpDownSpinBox::arrowClicked, this, &TVitalsPage::updHRRestClick);
    connect(w.updHRChron, &TUpDownSpinBox::arrowClicked, this, &TVitalsPage::updHRChronClick);
    connect(w.updHRZone, &TUpDownSpinBox::arrowClicked, this, &TVitalsPage::updHRZoneClick);
    connect(w.updHRMax, &TUpDownSpinBox::arrowClicked, this, &TVitalsPage::updHRMaxClick);
    // Each up-down gets a filter object built on it, and each line edit also gets one as its
    // validator; all of them use the same static text filter.
    for (TUpDownSpinBox *box : {w.updHRRest, w.updHRChron, w.updHRZone, w.updHRMax})
        new TNumberKeyFilter(box, &TVitalsPage::edtHRRestKeyPress);
    for (QLineEdit *edit : {w.edtWeight, w.edtSleep, w.edtBodyFat})
        edit->setValidator(new TNumberKeyFilter(edit, &TVitalsPage::edtHRRestKeyPress));
}

void TVitalsPage::FillZoneList()
{
    // Blocking keeps the refill from running cboHRZoneChange.
    const QSignalBlocker blocker(w.cboHRZone);
    w.cboHRZone->clear();
    // The order fixes the positions 0 to 4 that Remembered stores as the zone index and
    // GetVitalStatistics selects again.
    for (const char *code : {"SCALE_HRZONE_LIGHT", "SCALE_HRZONE_EASY", "SCALE_HRZONE_AEROBIC",
                             "SCALE_HRZONE_ANAEROBIC", "SCALE_HRZONE_VO2MAX"})
        w.cboHRZone->addItem(LookupDisplayName(QString::fromLatin1(code)));
    // After filling, no zone is chosen.
    w.cboHRZone->setCurrentIndex(-1);
}

void TVitalsPage::GetVitalStatistics(TdbModule *store, int user, const QString &userWeight, int measurementScale)
{
    // If any step throws, the failure is reported under GetVitalStatistics and the remaining
    // defaults are not put.
    HandleLoggingFailure("GetVitalStatistics", [&] {
        const TTypedWeight own = TEventEditor::UserWeight(store, user, userWeight, measurementScale);
        const TVitalDefaults d = ReadVitalDefaults(*OpenVitalDefaults(user), own.text, measurementScale, own.system);
        Put(w.chkHRRest, d.hrRest);
        Put(w.updHRRest, d.hrRestValue);
        Put(w.chkHRZone, d.hrZone);
        Put(w.updHRZone, d.hrZoneValue);
        // SelectIndex blocks signals, so restoring the zone does not tag it; an index outside 0 to
        // 4 clears the choice.
        if (d.hrZoneIndex)
            SelectIndex(w.cboHRZone, *d.hrZoneIndex);
        Put(w.chkHRMax, d.hrMax);
        Put(w.updHRMax, d.hrMaxValue);
        Put(w.chkHRChron, d.hrChron);
        Put(w.updHRChron, d.hrChronValue);
        Put(w.chkWeight, d.weight);
        // The weight caption follows the measurement scale even when no weight default is present.
        w.chkWeight->setText(TEventEditor::WeightCaption(measurementScale));
        Put(w.edtWeight, d.weightText);
        // With no remembered typed weight, an empty weight and text are given, which Remembered
        // later compares against.
        GiveWeight(d.weightTyped.value_or(TTypedWeight{}), d.weightText.value_or(QString()));
        Put(w.chkSleep, d.sleep);
        Put(w.edtSleep, d.sleepText);
        Put(w.chkBodyFat, d.bodyFat);
        Put(w.edtBodyFat, d.bodyFatText);
    });
}

void TVitalsPage::ClearDefaults()
{
    // The chron rate, the zone time and the notes are not touched here.
    w.chkHRRest->setChecked(false);
    w.updHRRest->setValue(0);
    w.chkHRZone->setChecked(false);
    w.updHRZone->setValue(0);
    SelectIndex(w.cboHRZone, -1);
    w.chkHRMax->setChecked(false);
    w.updHRMax->setValue(0);
    w.chkWeight->setChecked(false);
    w.edtWeight->clear();
    // Resetting the given weight alongside the emptied edit keeps the pair matching what the box
    // shows.
    GiveWeight(TTypedWeight{}, QString());
    w.chkSleep->setChecked(false);
    w.edtSleep->clear();
    w.chkBodyFat->setChecked(false);
    w.edtBodyFat->clear();
}

void TVitalsPage::ShowStored(const TStoredEntry &stored)
{
    const TEventEntry &e = stored.entry;
    // A value is put only when it was given; otherwise the up-down keeps whatever it shows.
    auto rate = [](QCheckBox *box, TUpDownSpinBox *upDown, bool given, int value) {
        box->setChecked(given);
        if (given)
            upDown->setValue(value);
    };
    rate(w.chkHRRest, w.updHRRest, e.hrRest, e.hrRestValue);
    rate(w.chkHRChron, w.updHRChron, e.hrChron, e.hrChronValue);
    w.chkHRZone->setChecked(e.hrZone);
    // The enabled state is set directly because setChecked emits toggled only on a change, and a
    // box already in that state would leave the zone list as it was.
    w.cboHRZone->setEnabled(e.hrZone);
    if (e.hrZone) {
        w.updHRZone->setValue(e.hrZoneValue);
        // IndexOfName gives -1 for an empty or unknown name, which clears the choice.
        SelectIndex(w.cboHRZone, IndexOfName(w.cboHRZone, e.hrZoneName));
        // The zone time is only shown together with a zone.
        w.mskHRTime->setText(e.hrTime);
    }
    rate(w.chkHRMax, w.updHRMax, e.hrMax, e.hrMaxValue);
    // An unchecked weight, sleep or body fat has no text to show: the
    // set-up has emptied its edit.
    auto text = [](QCheckBox *box, QLineEdit *edit, bool given, const QString &value) {
        box->setChecked(given);
        if (given)
            edit->setText(value);
    };
    text(w.chkWeight, w.edtWeight, e.weight, e.weightText);
    // The stored typed weight is given with its text so Remembered can tell whether the user has
    // since changed the box.
    if (e.weight)
        GiveWeight(stored.weight, e.weightText);
    text(w.chkSleep, w.edtSleep, e.sleep, e.sleepText);
    text(w.chkBodyFat, w.edtBodyFat, e.bodyFat, e.bodyFatText);
    // Notes go through the marks so that writing them does not count as the user's typing.
    m_marks.SetMemoText(w.memHRNotes, e.hrNotes);
}

void TVitalsPage::GiveWeight(const TTypedWeight &weight, const QString &shown)
{
    m_weightGiven = weight;
    m_weightGivenText = shown;
}

void TVitalsPage::ClearTags()
{
    for (const QWidget *control : std::initializer_list<const QWidget *>{
             edtHRRest, edtHRZone, w.cboHRZone, w.mskHRTime, edtHRMax, w.edtWeight, w.edtSleep, w.edtBodyFat,
             w.memHRNotes})
        m_marks.SetTag(control, TAG_UNMODIFIED);
}

// Only the notes are emptied; the other vitals carry over to the next event.
void TVitalsPage::ClearForNextEvent() { m_marks.SetMemoText(w.memHRNotes, QString()); }

void TVitalsPage::CheckMeasurement(const char *procedure, const QCheckBox *box,
                                   std::initializer_list<QWidget *> controls, const QWidget *edit)
{
    // The controls follow the box; the edit's modified flag is flipped rather than set, so
    // checking and then unchecking returns it to where it was.
    HandleLoggingFailure(procedure, [&] {
        for (QWidget *control : controls)
            control->setEnabled(box->isChecked());
        // The flip ignores WritingFromCode, so a state change made by code flips it too.
        m_marks.ToggleModified(edit);
    });
}

void TVitalsPage::chkHRRestClick() { CheckMeasurement("chkHRRestClick", w.chkHRRest, {w.updHRRest}, edtHRRest); }
void TVitalsPage::chkHRChronClick() { CheckMeasurement("chkHRChronClick", w.chkHRChron, {w.updHRChron}, edtHRChron); }

void TVitalsPage::chkHRZoneClick()
{
    // The zone box enables three controls but flips the flag of the zone edit only.
    CheckMeasurement("chkHRZoneClick", w.chkHRZone, {w.updHRZone, w.cboHRZone, w.mskHRTime}, edtHRZone);
}

void TVitalsPage::chkHRMaxClick() { CheckMeasurement("chkHRMaxClick", w.chkHRMax, {w.updHRMax}, edtHRMax); }
// For weight, sleep and body fat, the one edit is both the enabled control and the flagged one.
void TVitalsPage::chkWeightClick() { CheckMeasurement("chkWeightClick", w.chkWeight, {w.edtWeight}, w.edtWeight); }
void TVitalsPage::chkSleepClick() { CheckMeasurement("chkSleepClick", w.chkSleep, {w.edtSleep}, w.edtSleep); }

void TVitalsPage::chkBodyFatClick()
{
    CheckMeasurement("chkBodyFatClick", w.chkBodyFat, {w.edtBodyFat}, w.edtBodyFat);
}

// An arrow step marks the data as changed without checking the required entries again.
void TVitalsPage::updHRRestClick() { m_marks.MarkStepped(w.updHRRest, edtHRRest); }
void TVitalsPage::updHRChronClick() { m_marks.MarkStepped(w.updHRChron, edtHRChron); }
void TVitalsPage::updHRZoneClick() { m_marks.MarkStepped(w.updHRZone, edtHRZone); }
void TVitalsPage::updHRMaxClick() { m_marks.MarkStepped(w.updHRMax, edtHRMax); }

// These handlers set the data flag but never ask for the required entries to be checked again.
void TVitalsPage::edtHRRestChange() { m_marks.MarkChanged(edtHRRest, true, false); }
void TVitalsPage::edtHRChronChange() { m_marks.MarkChanged(edtHRChron, true, false); }
void TVitalsPage::edtHRZoneChange() { m_marks.MarkChanged(edtHRZone, true, false); }
void TVitalsPage::cboHRZoneChange() { m_marks.MarkChanged(w.cboHRZone, true, false); }
void TVitalsPage::mskHRTimeChange() { m_marks.MarkChanged(w.mskHRTime, true, false); }
void TVitalsPage::edtHRMaxChange() { m_marks.MarkChanged(edtHRMax, true, false); }
void TVitalsPage::edtWeightChange() { m_marks.MarkChanged(w.edtWeight, true, false); }
void TVitalsPage::edtSleepChange() { m_marks.MarkChanged(w.edtSleep, true, false); }
void TVitalsPage::edtBodyFatChange() { m_marks.MarkChanged(w.edtBodyFat, true, false); }

void TVitalsPage::memHRNotesChange()
{
    // Only typing sets the notes' modified flag; a write from code still tags the notes and sets
    // the data flag through MarkChanged.
    if (!m_marks.WritingFromCode())
        m_marks.SetModified(w.memHRNotes, true);
    m_marks.MarkChanged(w.memHRNotes, true, false);
}

void TVitalsPage::mskHRTimeExit() { CorrectTimeBox(w.mskHRTime); }
// Static, so every number filter built in the constructor can share it.
void TVitalsPage::edtHRRestKeyPress(QString &text) { FilterNumberText(text); }

bool TVitalsPage::eventFilter(QObject *watched, QEvent *event)
{
    // The base result is returned, so the focus-out is not consumed and the box loses focus
    // normally.
    if (event->type() == QEvent::FocusOut && watched == w.mskHRTime)
        mskHRTimeExit();
    return QObject::eventFilter(watched, event);
}

void TVitalsPage::ReadInto(TEventEntry &e) const
{
    // As in the other readers, each value is read whatever its box's state.
    e.hrRest = w.chkHRRest->isChecked();
    e.hrRestValue = w.updHRRest->value();
    e.hrChron = w.chkHRChron->isChecked();
    e.hrChronValue = w.updHRChron->value();
    e.hrMax = w.chkHRMax->isChecked();
    e.hrMaxValue = w.updHRMax->value();
    e.hrZone = w.chkHRZone->isChecked();
    e.hrZoneValue = w.updHRZone->value();
    e.hrZoneName = w.cboHRZone->currentText();
    // Both the parsed zone time and its text as shown are kept.
    e.hrTime = TimeBoxValue(w.mskHRTime);
    e.hrTimeShown = w.mskHRTime->text();
    e.weight = w.chkWeight->isChecked();
    e.weightText = w.edtWeight->text();
    e.sleep = w.chkSleep->isChecked();
    e.sleepText = w.edtSleep->text();
    e.bodyFat = w.chkBodyFat->isChecked();
    e.bodyFatText = w.edtBodyFat->text();
    e.hrNotes = w.memHRNotes->toPlainText();
}

TVitalDefaults TVitalsPage::Remembered() const
{
    TVitalDefaults d;
    d.hrRest = w.chkHRRest->isChecked();
    d.hrRestValue = w.updHRRest->value();
    d.hrZone = w.chkHRZone->isChecked();
    d.hrZoneValue = w.updHRZone->value();
    // With no zone chosen this stores -1; GetVitalStatistics then selects -1 and leaves the list
    // without a choice.
    d.hrZoneIndex = w.cboHRZone->currentIndex();
    d.hrMax = w.chkHRMax->isChecked();
    d.hrMaxValue = w.updHRMax->value();
    d.hrChron = w.chkHRChron->isChecked();
    d.hrChronValue = w.updHRChron->value();
    d.weight = w.chkWeight->isChecked();
    d.weightText = w.edtWeight->text();
    // weightText was set just above, so the dereference holds; the given weight and its text are
    // weighed against what the box now shows.
    d.weightTyped = WeightBehindBox(m_weightGiven, m_weightGivenText, *d.weightText);
    d.sleep = w.chkSleep->isChecked();
    d.sleepText = w.edtSleep->text();
    d.bodyFat = w.chkBodyFat->isChecked();
    d.bodyFatText = w.edtBodyFat->text();
    return d;
}
