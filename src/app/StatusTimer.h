#pragma once
// The one-shot timer that clears the status message. Starting it while it
// runs does not restart its period: a second message put within the period
// goes when the first period ends. Tests install a timer they fire by hand.

#include <QTimer>

#include <functional>
#include <memory>

class TOneShotTimer {
public:
    virtual ~TOneShotTimer() = default;
    // Starts the period unless it is already running.
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
    // Run when the period ends.
    std::function<void()> OnTimeout;
};

class TQtOneShotTimer final : public TOneShotTimer {
public:
    explicit TQtOneShotTimer(int intervalMs)
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(intervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (OnTimeout)
                OnTimeout();
        });
    }
    void Start() override
    {
        if (!m_timer.isActive())
            m_timer.start();
    }
    void Stop() override { m_timer.stop(); }
    bool IsActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class QLabel;

// The status bar's message panel: a message put through the program's status
// message (UpdateStatusTimer) shows there until the timer's period ends.
// Installs itself as the program's status message handler while it lives.
class TStatusMessage {
public:
    explicit TStatusMessage(QLabel *panel);
    ~TStatusMessage();
    TStatusMessage(const TStatusMessage &) = delete;
    TStatusMessage &operator=(const TStatusMessage &) = delete;

    // Replaces the timer (tests fire it by hand).
    void SetTimer(std::unique_ptr<TOneShotTimer> timer);
    // The end of the period: the message goes.
    void timStatusTimerTimer();

private:
    QLabel *m_panel = nullptr;
    std::unique_ptr<TOneShotTimer> timStatusTimer;
};
