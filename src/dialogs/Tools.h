#pragma once
// TfrmTools: the "Tools & Reports" dialog: race-time estimate, pace band,
// activity calendars and the activity report of a month.

#include "Records.h"

#include <QDate>
#include <QDialog>

#include <memory>

namespace Ui {
class frmTools;
}

class QLabel;
class QLineEdit;
class TBandReport;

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
    void SavePreferences();
    void LoadPreferences();
    void EnableRaceEstimateControls();
    void EnablePaceBandControls();
    void btnCalcEstimateClick();
    void btnPaceBandClick();
    void btnPaceBandCreateClick(bool create);
    void edtPaceDistanceChange();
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
    void ResetTargetTime();

    std::unique_ptr<Ui::frmTools> ui;
    bool m_saved = false;
};
