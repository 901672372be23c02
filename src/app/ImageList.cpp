#include "ImageList.h"

#include "Records.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <map>

namespace {

// Command images without a named constant.
constexpr int IMG_NEW_USER = 5;
constexpr int IMG_REFRESH = 15;
constexpr int IMG_SETTINGS = 17;
constexpr int IMG_DATA_MANAGEMENT = 19;
constexpr int IMG_HELP = 36;
constexpr int IMG_TOOLS = 42;
constexpr int IMG_RECONCILE_GEAR = 50;

// The planned event and the week share one index: the calendar page serves
// both the "Planned Events" branch and every week or period node.
const std::map<int, const char *> &Pictures()
{
    static const std::map<int, const char *> pictures = {
        {IMG_DELETE, "delete"},
        {IMG_NEW_USER, "new-user"},
        {IMG_NEW_EVENT, "logged"},
        {IMG_PLANNED_EVENT, "week"},
        {IMG_LOG_PLANNED, "log-planned"},
        {IMG_COURSE_MAP, "course"},
        {IMG_RACE_WEBSITE, "website"},
        {IMG_REFRESH, "refresh"},
        {IMG_IMPORT, "import"},
        {IMG_SETTINGS, "settings"},
        {IMG_DATA_MANAGEMENT, "data"},
        {IMG_MODIFY_EVENT, "modify"},
        {IMG_RUN, "run"},
        {IMG_BIKE, "bike"},
        {IMG_SWIM, "swim"},
        {IMG_RACE, "race"},
        {IMG_GRAPHS, "chart"},
        {IMG_GEAR, "gear"},
        {IMG_DATE_RANGE, "search"},
        {IMG_GROUP, "group"},
        {IMG_ACTIVITY_SUMMARY, "summary"},
        {IMG_HELP, "help"},
        {IMG_MULTISPORT, "multisport"},
        {IMG_ROOT, "halvora"},
        {IMG_OTHER, "other"},
        {IMG_TOOLS, "tools"},
        {IMG_SUMMARY_REPORT, "summary-report"},
        {IMG_DETAILED_REPORT, "detailed-report"},
        {IMG_EXPORT, "export"},
        {IMG_RECONCILE_GEAR, "reconcile"},
    };
    return pictures;
}

// Each disabled index and the enabled index whose picture it greys.
const std::map<int, int> &DisabledOf()
{
    static const std::map<int, int> disabled = {
        {IMG_DELETE_DISABLED, IMG_DELETE},
        {IMG_NEW_EVENT_DISABLED, IMG_NEW_EVENT},
        {IMG_PLANNED_EVENT_DISABLED, IMG_PLANNED_EVENT},
        {IMG_LOG_PLANNED_DISABLED, IMG_LOG_PLANNED},
        {IMG_COURSE_MAP_DISABLED, IMG_COURSE_MAP},
        {IMG_RACE_WEBSITE_DISABLED, IMG_RACE_WEBSITE},
        {IMG_IMPORT_DISABLED, IMG_IMPORT},
        {IMG_MODIFY_EVENT_DISABLED, IMG_MODIFY_EVENT},
        {IMG_SUMMARY_REPORT_DISABLED, IMG_SUMMARY_REPORT},
        {IMG_DETAILED_REPORT_DISABLED, IMG_DETAILED_REPORT},
        {IMG_EXPORT_DISABLED, IMG_EXPORT},
    };
    return disabled;
}

int EnabledIndex(int index)
{
    const auto it = DisabledOf().find(index);
    return it == DisabledOf().end() ? index : it->second;
}

// Grey and faded, the way a disabled command's picture looks; the shape stays
// readable on light and dark backgrounds alike.
void Grey(QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = line[x];
            const int alpha = qAlpha(px);
            if (alpha == 0)
                continue;
            // Unpremultiply, take the luminance and squeeze it into a middle
            // band of greys, which stands apart from white and from a dark view.
            const int r = qRed(px) * 255 / alpha, g = qGreen(px) * 255 / alpha, b = qBlue(px) * 255 / alpha;
            const int lum = (r * 11 + g * 16 + b * 5) / 32;
            const int grey = 120 + lum * 64 / 255;
            const int a = alpha * 3 / 4;
            line[x] = qRgba(grey * a / 255, grey * a / 255, grey * a / 255, a);
        }
    }
}

} // namespace

QString MainImagePath(int index)
{
    const auto it = Pictures().find(EnabledIndex(index));
    if (it == Pictures().end())
        return {};
    return QStringLiteral(":/images/%1.svg").arg(QLatin1String(it->second));
}

bool IsDisabledImage(int index) { return DisabledOf().count(index) != 0; }

QVector<int> MainImageIndexes()
{
    QVector<int> indexes;
    for (const auto &[index, name] : Pictures())
        indexes.append(index);
    for (const auto &[index, enabled] : DisabledOf())
        indexes.append(index);
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

QImage RenderMainImage(int index, int size)
{
    // The pictures live in the application library's resources; a static
    // library's resources must be registered by hand.
    Q_INIT_RESOURCE(resources);
    const QString path = MainImagePath(index);
    if (path.isEmpty())
        return {};
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p, QRectF(0, 0, size, size));
    }
    if (IsDisabledImage(index))
        Grey(image);
    return image;
}

QIcon MainImage(int index)
{
    static QHash<int, QIcon> cache;
    auto it = cache.find(index);
    if (it != cache.end())
        return *it;
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        const QImage image = RenderMainImage(index, size);
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    cache.insert(index, icon);
    return icon;
}
