/*
 * Implements the recorder that replaces the UI service in tests, and the fixtures built on it.
 * Constructing a TRecordingUi installs it as the service and installs the error report offer; the
 * destructor removes the offer before it restores the Qt service. Messages with only OK answer Ok,
 * and questions take queued answers in order, answering No once the queue is empty.
 */
#include "TestSupport.h"

#include "EventTreeController.h"
#include "Lookups.h"
#include "MainWindow.h"
#include "UiHelpers.h"
#include "ui_MainWindow.h"

#include <QTableWidget>

TRecordingUi::TRecordingUi()
{
    SetUiService(this);
    InstallErrorReportOffer();
}
TRecordingUi::~TRecordingUi()
{
    SetErrorReportOffer(nullptr);
    SetUiService(nullptr);
}

TUiService::Answer TRecordingUi::message(Kind kind, const QString &text, Buttons buttons, QWidget *)
{
    // Every message is recorded, whether it only informs or asks a question.
    messages.push_back({kind, text, buttons});
    if (buttons == OkButton)
        return Ok;
    if (answers.empty())
        return No;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
}

bool TRecordingUi::openUrl(const QUrl &url)
{
    openedUrls.push_back(url);
    // openResult lets a test make the open fail.
    return openResult;
}

int TRecordingUi::count(const QString &fragment) const
{
    int n = 0;
    for (const auto &m : messages)
        if (m.text.contains(fragment))
            ++n;
    return n;
}

// Reaches the main window's private start-up step that fills the caches and
// the metrics pane's keys.
class TMainWindowTest {
public:
    static void LoadReferenceData(TfrmMain &w) { w.GetEventDetailInfo(); }
};

TEditorFixture::TEditorFixture()
{
    db.addUser(QStringLiteral("Pat"), QStringLiteral("70"));
    gblGetEventTypes();
    gblGetCourseInfo();
}

TWindowFixture::TWindowFixture()
{
    db.addUser(QStringLiteral("Pat"));
    w = std::make_unique<TfrmMain>();
    // Loads the caches and metric keys only; the tree is left unbuilt.
    TMainWindowTest::LoadReferenceData(*w);
}

TWindowFixture::~TWindowFixture() = default;

QTreeWidget *TWindowFixture::tree() { return w->Tree().Widget(); }

Ui::frmMain *TWindowFixture::form() { return w->form(); }

QString TWindowFixture::metric(const QString &key)
{
    QTableWidget *grid = form()->valMetrics;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0) && grid->item(r, 0)->text() == key)
            return grid->item(r, 1) ? grid->item(r, 1)->text() : QString();
    // The sentinel keeps a missing key apart from a key whose value cell is absent, which gives an
    // empty string.
    return QStringLiteral("<no key>");
}

