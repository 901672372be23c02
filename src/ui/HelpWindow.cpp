#include "HelpWindow.h"

#include "UiService.h"
#include "WindowPlacement.h"

#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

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

THelpWindow *ShowHelpWindow(const QString &helpFile, QWidget *parent)
{
    static QPointer<THelpWindow> open;
    const QUrl url = QUrl::fromLocalFile(helpFile);
    if (!open)
        open = new THelpWindow(url, parent);
    else
        open->browser()->setSource(url);
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}
