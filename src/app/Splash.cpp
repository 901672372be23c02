#include "Splash.h"

#include "ui_Splash.h"

#include "AppState.h"
#include "ErrorLog.h"
#include "UiHelpers.h"
#include "Version.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QToolTip>

namespace {
constexpr const char *SPLASH_UNIT = "Splash";
constexpr int kOkPanelHeight = 42;
} // namespace

int TfrmSplash::VersionReads = 0;

TfrmSplash::TfrmSplash(QWidget *parent, bool startingUp)
    : QDialog(parent)
    , ui(std::make_unique<Ui::frmSplash>())
{
    // The picture lives in the application library's resources; a static
    // library's resources must be registered by hand.
    Q_INIT_RESOURCE(resources);
    ui->setupUi(this);
    FormCreate(startingUp);
}

TfrmSplash::~TfrmSplash() = default;

void TfrmSplash::FormCreate(bool startingUp)
{
    try {
        if (gblAppVersion.isEmpty()) {
            GetProductVersion();
            if (QWidget *main = parentWidget() ? parentWidget()->window() : nullptr)
                main->setWindowTitle(QStringLiteral("Halvora"));
        }
        ui->lblVersionNum->setText(gblAppVersion);
        ui->lblWebSite->setText(WebSiteAddress());
        ui->lblWebSite->installEventFilter(this);
        const QPixmap picture(QStringLiteral(":/splash.jpg"));
        ui->imgSplash->setPixmap(picture);
        ui->imgSplash->setFixedSize(picture.size());
        // The version 48 pixels above the picture's bottom, the address 16
        // below the version; both as wide as the picture.
        const int labelHeight = 16;
        ui->lblVersionNum->setGeometry(0, picture.height() - 48, picture.width(), labelHeight);
        ui->lblWebSite->setGeometry(0, ui->lblVersionNum->y() + 16, picture.width(), labelHeight);

        connect(ui->cmdClose, &QPushButton::clicked, this, &QDialog::accept);
        InstallHelpKey(this);

        if (startingUp) {
            setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
            ui->pnlOk->hide();
            setFixedSize(picture.size());
        } else {
            setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
            setFixedSize(picture.width(), picture.height() + kOkPanelHeight);
        }
        // Centred on the screen.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    } catch (const std::exception &e) {
        ReportException(SPLASH_UNIT, "FormCreate", e);
    }
}

void TfrmSplash::GetProductVersion()
{
    try {
        if (!gblAppVersion.isEmpty())
            return;
        ++VersionReads;
        // Without a file version the text is "Version " alone.
        gblAppVersion = QStringLiteral("Version ") + QStringLiteral(HALVORA_FILE_VERSION);
    } catch (const std::exception &e) {
        ReportException(SPLASH_UNIT, "GetProductVersion", e);
    }
}

QString TfrmSplash::WebSiteAddress() { return QStringLiteral("www.brellcotworks.com"); }

bool TfrmSplash::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->lblWebSite && event->type() == QEvent::MouseButtonRelease) {
        lblWebSiteClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmSplash::lblWebSiteClick()
{
    // The shell's failure is said by ViewCourseInfo itself.
    ViewCourseInfo(ui->lblWebSite->text(), QStringLiteral("open"), this);
}

// ---------------------------------------------------------------- hint window

QFont TMyHintWindow::HintFont()
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void TMyHintWindow::Install()
{
    // Every tool-tip of the program is drawn by the tip window in this font;
    // tips shown after this call take it.
    QToolTip::hideText();
    QToolTip::setFont(HintFont());
}
