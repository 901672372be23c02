#pragma once
// Shared fixtures with widgets: everything of TestSupportCore.h, a recorder in
// place of the message boxes, and a main window over a test data file.

#include "TestSupportCore.h"
#include "UiService.h"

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
};

