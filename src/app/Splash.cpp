#include "Splash.h"

#include "ui_Splash.h"

#include "AppState.h"
#include "ErrorLog.h"
#include "Version.h"
#include "UiHelpers.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>

TfrmSplash::TfrmSplash(QWidget *parent, bool startingUp)
    : QDialog(parent)
    , ui(std::make_unique<Ui::frmSplash>())
{
    // The picture lives in the application library's resources; a static
    // library's resources must be registered by hand.
    Q_INIT_RESOURCE(resources);
    ui->setupUi(this);
    try {
        if (gblAppVersion.isEmpty())
            GetProductVersion();
        ui->lblVersionNum->setText(gblAppVersion);
        ui->lblWebSite->setText(WebSiteAddress());
        ui->lblWebSite->installEventFilter(this);
        const QPixmap picture(QStringLiteral(":/splash.jpg"));
        ui->imgSplash->setPixmap(picture);
        ui->imgSplash->setFixedSize(picture.size());
        connect(ui->cmdClose, &QPushButton::clicked, this, &QDialog::accept);
        if (startingUp) {
            setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
            ui->pnlOk->hide();
        } else {
            setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
            setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        }
        adjustSize();
        setFixedSize(sizeHint());
    } catch (const std::exception &e) {
        ReportException("Splash", "FormCreate", e);
    }
}

TfrmSplash::~TfrmSplash() = default;

void TfrmSplash::GetProductVersion()
{
    if (!gblAppVersion.isEmpty())
        return;
    gblAppVersion = QStringLiteral("Version ") + QStringLiteral(HALVORA_FILE_VERSION);
}

QString TfrmSplash::WebSiteAddress() { return QStringLiteral("www.brellcotworks.com"); }

void TfrmSplash::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && MainWindowServices())
        MainWindowServices()->HelpContents();
    QDialog::keyPressEvent(event);
}

bool TfrmSplash::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->lblWebSite && event->type() == QEvent::MouseButtonRelease) {
        ViewCourseInfo(ui->lblWebSite->text(), QStringLiteral("open"), this);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
