#pragma once
// Every message box, the e-mail offer and every shell open go through this one
// service, so tests replace it with a recorder and never block on a modal box.

#include <QString>
#include <QUrl>

class QWidget;

class TUiService {
public:
    enum Kind { Information, Warning, Error, Confirmation };
    enum Answer { Ok, Yes, No, Closed };
    enum Buttons { OkButton, YesNoButtons };

    virtual ~TUiService() = default;
    // Shows a modal message and returns the button the user pressed; Closed
    // when the box was dismissed without choosing a button.
    virtual Answer message(Kind kind, const QString &text, Buttons buttons, QWidget *parent = nullptr) = 0;
    // Opens a web address, a mail link or a local file with the desktop's
    // handler; false when it could not.
    virtual bool openUrl(const QUrl &url) = 0;
    virtual void beep() = 0;
};

// The service in use; a Qt implementation unless a test installed its own.
TUiService &UiService();
// Installs a service (not owned); nullptr restores the Qt implementation.
void SetUiService(TUiService *service);

// Shortcuts.
TUiService::Answer ShowMessage(TUiService::Kind kind, const QString &text,
                               TUiService::Buttons buttons = TUiService::OkButton, QWidget *parent = nullptr);
