#pragma once
// TfrmTools: the "Tools & Reports" dialog: race-time estimate, pace band,
// activity calendars and the activity report of a month.

#include "PaceBand.h"
#include "Records.h"

#include <QDate>
#include <QDialog>

#include <memory>
#include <vector>

namespace Ui {
class frmTools;
}

class QLabel;
class QLineEdit;
class TBandReport;
class TfrmBiMonthly;
class TfrmMonthly;

class TfrmTools : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTools(QWidget *parent = nullptr);
    ~TfrmTools() override;
    Ui::frmTools *form() { return ui.get(); }

    // The date the Reports page's "Day Forward" title ends with; today unless
    // a caller (a test) sets another.
    QDate Today;
    // Where the printed documents go; the preview unless a caller (a test)
    // takes them, for instance to write a PDF.
    std::function<void(TBandReport &report, bool preview)> ShowDocument;

    void FormCreate();
    // One distance of the two race lists.
    void AddRaceDistance(const QString &name, int metres, int system);
    void SavePreferences();
    void LoadPreferences();
    void EnableRaceEstimateControls();
    void EnablePaceBandControls();
    void btnCalcEstimateClick();
    void btnPaceBandClick();
    void btnPaceBandCreateClick(bool create);
    void edtPaceDistanceChange();
    void cmbDistanceOneChange();
    void cmbDistanceTwoChange();
    void mskEditOneChange();
    void mskPaceTimeChange();
    void cmbPaceDistanceChange();
    // Digits pass, "," and "." become the decimal separator, other keys are
    // dropped; the box is never left empty.
    void edtPaceDistanceKeyPress(QString &text);
    void edtPaceDistanceKeyUp();
    void btnViewCalendarClick(bool print);
    void btnViewReportClick(bool preview);
    void CreatePaceBand(const QString &pace, const QString &paceUnit, const QString &distance, int unitId,
                        int paceSystem, const QString &goalTime, const QString &unitWord);

protected:
    void done(int result) override;

private:
    void ConnectSignals();
    static bool TimeMissing(const QLineEdit *edit);
    static void SetBold(QLabel *label, bool bold);

    std::unique_ptr<Ui::frmTools> ui;
    // The race lists' distances, by the lists' item data.
    std::vector<TRaceTimeStructure> m_raceDistances;
    // The calendar being built, for the time it is shown.
    std::unique_ptr<TfrmMonthly> MonthlyCalendarReport;
    std::unique_ptr<TfrmBiMonthly> BiMonthlyCalendarReport;
    bool m_saved = false;
};
