#include "HelpWindow.h"

#include "UiService.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <vector>

THelpWindow::THelpWindow(const QUrl &helpFile, QWidget *parent) : QDialog(parent), m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Halvora Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    m_browser->setObjectName(QStringLiteral("txtHelp"));
    // Links within the help stay here; web links go to the web browser.
    m_browser->setOpenLinks(true);
    m_browser->setOpenExternalLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
            UiService().openUrl(url);
            m_browser->setSource(m_browser->source());
        }
    });
    m_browser->setSource(helpFile);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addWidget(buttons);
    resize(720, 640);
    KeepInsideScreen(this);
}

namespace {

// Keeps the one help window with the dialog that runs modally, and hands it
// back to the window it came from when that dialog closes (before the
// dialog is freed, which would free the help window with it).
class THelpOwners final : public QObject {
public:
    THelpWindow *Show(const QUrl &url, QWidget *parent)
    {
        m_parent = parent;
        QWidget *owner = QApplication::activeModalWidget();
        if (!owner || owner == m_help)
            owner = parent;
        if (!m_help) {
            m_help = new THelpWindow(url, owner);
        } else {
            m_help->browser()->setSource(url);
            MoveTo(owner);
        }
        Watch(owner);
        m_help->show();
        m_help->raise();
        m_help->activateWindow();
        return m_help;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && m_help && watched == m_help->parentWidget()) {
            // The dialog closes: back to the newest owner still shown.
            QWidget *next = nullptr;
            while (!next && !m_owners.empty()) {
                QPointer<QWidget> candidate = m_owners.back();
                m_owners.pop_back();
                if (candidate && candidate != watched && candidate->isVisible())
                    next = candidate;
            }
            MoveTo(next ? next : m_parent.data());
            if (next)
                m_owners.push_back(next);
        }
        return false;
    }

private:
    void Watch(QWidget *owner)
    {
        if (!owner)
            return;
        if (m_owners.empty() || m_owners.back() != owner)
            m_owners.push_back(owner);
        owner->removeEventFilter(this);
        owner->installEventFilter(this);
    }

    // Reparents the help window, keeping its place, size and visibility.
    void MoveTo(QWidget *owner)
    {
        if (!m_help || m_help->parentWidget() == owner)
            return;
        const QRect place = m_help->geometry();
        const bool shown = m_help->isVisible();
        m_help->setParent(owner, m_help->windowFlags());
        m_help->setGeometry(place);
        if (shown)
            m_help->show();
    }

    QPointer<THelpWindow> m_help;
    QPointer<QWidget> m_parent;
    std::vector<QPointer<QWidget>> m_owners;
};

} // namespace

THelpWindow *ShowHelpWindow(const QString &helpFile, QWidget *parent)
{
    static THelpOwners owners;
    return owners.Show(QUrl::fromLocalFile(helpFile), parent);
}
