#pragma once
// Shared fixtures with widgets: everything of TestSupportCore.h, a recorder in
// place of the message boxes, and a main window over a test data file.

#include "TestSupportCore.h"
#include "UiService.h"

#include <QApplication>
#include <QTimer>

#include <functional>

class QTreeWidget;
class TfrmMain;
namespace Ui {
class frmMain;
}

struct TRecordedMessage {
    TUiService::Kind kind;
    QString text;
    TUiService::Buttons buttons;
};

class TRecordingUi final : public TUiService {
public:
    TRecordingUi();
    ~TRecordingUi() override;
    Answer message(Kind kind, const QString &text, Buttons buttons, QWidget *parent) override;
    bool openUrl(const QUrl &url) override;
    void beep() override { ++beeps; }

    // Answers for the next Yes/No questions, in order; when none is queued the
    // recorder answers No (so nothing is reported by e-mail by accident).
    std::deque<Answer> answers;
    std::vector<TRecordedMessage> messages;
    std::vector<QUrl> openedUrls;
    bool openResult = true;
    int beeps = 0;

    // Messages whose text contains the fragment.
    int count(const QString &fragment) const;
    QString lastText() const { return messages.empty() ? QString() : messages.back().text; }
};

// A main window over a fresh data file whose user "Pat" is current, with the
// caches and the metrics pane's keys filled; its tree is not built yet.
struct TWindowFixture {
    TTestDatabase db;
    TRecordingUi ui;
    std::unique_ptr<TfrmMain> w;

    TWindowFixture();
    ~TWindowFixture();
    QTreeWidget *tree();
    Ui::frmMain *form();
    // The value the detail pane's metrics grid shows for a key, or "<no key>".
    QString metric(const QString &key);
};

// What the event editor needs: a data file with the user Pat (70 kg) and the
// event types and courses read, and a recording message service.
struct TEditorFixture {
    TTestDatabase db;
    TRecordingUi ui;
    TEditorFixture();
};

// The named child control of a window; a missing one ends the test program.
template <typename T> T *Control(const QObject *parent, const char *name)
{
    T *child = parent->findChild<T *>(QString::fromLatin1(name));
    if (!child)
        qFatal("no control %s", name);
    return child;
}

// Runs drive on the modal dialog of type Dialog as soon as it shows. A dialog
// that the driver leaves open is rejected, so a failing check never leaves
// the test waiting on a modal loop.
template <typename Dialog> void WhenModal(std::function<void(Dialog *)> drive, int tries = 1000)
{
    QTimer::singleShot(tries > 900 ? 0 : 5, [drive, tries] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            if (tries > 0)
                WhenModal<Dialog>(drive, tries - 1);
            return;
        }
        drive(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}
