#include "ImageList.h"

#include "Records.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

struct Glyph {
    QColor color;
    QString text;
    bool disabled = false;
};

Glyph GlyphOf(int index)
{
    const QColor run(0xd9, 0x4f, 0x2b), bike(0x2b, 0x7b, 0xd9), swim(0x17, 0xa2, 0xb8), multi(0x8e, 0x44, 0xad),
        other(0x6c, 0x75, 0x7d), accent(0x22, 0x35, 0xae), green(0x2e, 0x8b, 0x57);
    switch (index) {
    case IMG_DELETE: return {QColor(0xc0, 0x39, 0x2b), QStringLiteral("x")};
    case IMG_DELETE_DISABLED: return {QColor(0xc0, 0x39, 0x2b), QStringLiteral("x"), true};
    case IMG_NEW_EVENT: return {green, QStringLiteral("+")};
    case IMG_NEW_EVENT_DISABLED: return {green, QStringLiteral("+"), true};
    case IMG_PLANNED_EVENT: return {accent, QStringLiteral("P")};   // also IMG_WEEK
    case IMG_PLANNED_EVENT_DISABLED: return {accent, QStringLiteral("P"), true};
    case IMG_LOG_PLANNED: return {green, QStringLiteral("L")};
    case IMG_LOG_PLANNED_DISABLED: return {green, QStringLiteral("L"), true};
    case IMG_COURSE_MAP: return {QColor(0xb7, 0x95, 0x0b), QStringLiteral("M")};
    case IMG_COURSE_MAP_DISABLED: return {QColor(0xb7, 0x95, 0x0b), QStringLiteral("M"), true};
    case IMG_RACE_WEBSITE: return {accent, QStringLiteral("W")};
    case IMG_RACE_WEBSITE_DISABLED: return {accent, QStringLiteral("W"), true};
    case 15: return {green, QStringLiteral("\u21bb")};   // refresh
    case IMG_IMPORT: return {accent, QStringLiteral("\u2193")};
    case IMG_IMPORT_DISABLED: return {accent, QStringLiteral("\u2193"), true};
    case 17: return {other, QStringLiteral("S")};          // settings
    case 19: return {other, QStringLiteral("D")};          // data management
    case 5: return {accent, QStringLiteral("U")};          // new user
    case IMG_MODIFY_EVENT: return {QColor(0xe6, 0x7e, 0x22), QStringLiteral("E")};
    case IMG_MODIFY_EVENT_DISABLED: return {QColor(0xe6, 0x7e, 0x22), QStringLiteral("E"), true};
    case IMG_RUN: return {run, QStringLiteral("R")};
    case IMG_BIKE: return {bike, QStringLiteral("B")};
    case IMG_SWIM: return {swim, QStringLiteral("S")};
    case IMG_RACE: return {QColor(0xc0, 0x39, 0x2b), QStringLiteral("\u2691")};
    case IMG_GRAPHS: return {accent, QStringLiteral("G")};
    case IMG_GEAR: return {other, QStringLiteral("\u2699")};
    case IMG_DATE_RANGE: return {accent, QStringLiteral("\u2194")};
    case IMG_GROUP: return {other, QStringLiteral("\u2261")};
    case IMG_ACTIVITY_SUMMARY: return {accent, QStringLiteral("\u03a3")};
    case 36: return {accent, QStringLiteral("?")};         // help contents
    case IMG_MULTISPORT: return {multi, QStringLiteral("T")};
    case IMG_ROOT: return {accent, QStringLiteral("H")};
    case IMG_OTHER: return {other, QStringLiteral("O")};
    case 42: return {other, QStringLiteral("T")};          // tools and reports
    case IMG_SUMMARY_REPORT: return {accent, QStringLiteral("\u2211")};
    case IMG_SUMMARY_REPORT_DISABLED: return {accent, QStringLiteral("\u2211"), true};
    case IMG_DETAILED_REPORT: return {accent, QStringLiteral("\u2630")};
    case IMG_DETAILED_REPORT_DISABLED: return {accent, QStringLiteral("\u2630"), true};
    case IMG_EXPORT: return {accent, QStringLiteral("\u2191")};
    case IMG_EXPORT_DISABLED: return {accent, QStringLiteral("\u2191"), true};
    case 50: return {other, QStringLiteral("\u2696")};     // reconcile gear
    default: return {other, QStringLiteral("\u2022")};
    }
}

QPixmap Draw(const Glyph &g, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = g.disabled ? QColor(0xbb, 0xbb, 0xbb) : g.color;
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 4.0, size / 4.0);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(int(size * 0.62));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, g.text);
    return pm;
}

} // namespace

QIcon MainImage(int index)
{
    static QHash<int, QIcon> cache;
    auto it = cache.find(index);
    if (it != cache.end())
        return *it;
    const Glyph g = GlyphOf(index);
    QIcon icon;
    icon.addPixmap(Draw(g, 16));
    icon.addPixmap(Draw(g, 24));
    icon.addPixmap(Draw(g, 32));
    cache.insert(index, icon);
    return icon;
}
