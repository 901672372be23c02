/*
 * Routes every message box, URL open and beep through one replaceable service. UiService returns
 * the installed service when one is set, else a Qt implementation built on first use. SetUiService
 * only swaps a pointer, so an installed service must stay alive while it is installed. ShowMessage
 * forwards to whichever service is current at the moment of the call.
 */
#include "UiService.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>

namespace {

class QtUiService final : public TUiService {
public:
    Answer message(Kind kind, const QString &text, Buttons buttons, QWidget *parent) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(QStringLiteral("Halvora"));
        // The program's line break is line feed then carriage return; a label
        // shows the carriage return as a second break, so drop it.
        QString shown = text;
        // For example "A\n\rB" is shown as "A\nB".
        shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
        box.setText(shown);
        switch (kind) {
        case Information: box.setIcon(QMessageBox::Information); break;
        case Warning: box.setIcon(QMessageBox::Warning); break;
        case Error: box.setIcon(QMessageBox::Critical); break;
        case Confirmation: box.setIcon(QMessageBox::Question); break;
        }
        if (buttons == YesNoButtons) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setEscapeButton(QMessageBox::NoButton);
        } else {
            box.setStandardButtons(QMessageBox::Ok);
        }
        const int result = box.exec();
        // With only OK shown the answer is Ok, even when the box was closed some other way.
        if (buttons == OkButton)
            return Ok;
        // A box that ends without any button clicked answers Closed rather than No, so callers can
        // tell a dismissal from a refusal.
        if (box.clickedButton() == nullptr)
            return Closed;
        return result == QMessageBox::Yes ? Yes : (result == QMessageBox::No ? No : Closed);
    }

    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }

    void beep() override { QApplication::beep(); }
};

TUiService *installed = nullptr;

} // namespace

TUiService &UiService()
{
    static QtUiService qtService;
    return installed ? *installed : qtService;
}

void SetUiService(TUiService *service) { installed = service; }

TUiService::Answer ShowMessage(TUiService::Kind kind, const QString &text, TUiService::Buttons buttons,
                               QWidget *parent)
{
    return UiService().message(kind, text, buttons, parent);
}
