// The status bar's message panel and the timer that clears it.

#include "StatusTimer.h"

#include "AppState.h"
#include "ErrorLog.h"

#include <QLabel>

namespace {
constexpr const char *MAIN_UNIT = "Main";
constexpr int kStatusMessageMs = 15000;
} // namespace

TStatusMessage::TStatusMessage(QLabel *panel)
    : m_panel(panel)
{
    // The constructor installs its Qt timer through SetTimer, so the timeout and the status
    // message handler are wired the same way as when a test replaces the timer.
    SetTimer(std::make_unique<TQtOneShotTimer>(kStatusMessageMs));
}

// The handler captures this, so it is cleared here; otherwise a later status message would call
// into a destroyed object.
TStatusMessage::~TStatusMessage() { SetStatusMessageHandler(nullptr); }

void TStatusMessage::SetTimer(std::unique_ptr<TOneShotTimer> timer)
{
    timStatusTimer = std::move(timer);
    timStatusTimer->OnTimeout = [this] { timStatusTimerTimer(); };
    SetStatusMessageHandler([this](const QString &text) {
        m_panel->setText(text);
        timStatusTimer->Start();
    });
}

void TStatusMessage::timStatusTimerTimer()
{
    try {
        // Stopping ends the period for a hand-fired timer as well, so the next message starts a
        // new period.
        timStatusTimer->Stop();
        m_panel->clear();
    } catch (const std::exception &e) {
        ReportException(MAIN_UNIT, "timStatusTimerTimer", e);
    }
}
