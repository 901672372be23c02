#pragma once
// The one-shot timer that clears the status message. Starting it while it
// runs does not restart its period: a second message put within the period
// goes when the first period ends. Tests install a timer they fire by hand.

#include <QTimer>

#include <functional>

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
