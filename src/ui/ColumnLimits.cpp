// Width ranges of a header's columns.

#include "ColumnLimits.h"

#include <QHeaderView>
#include <QPoint>
#include <QVariant>

// The ranges are stored as QPoint(minimum, maximum) in a header property that the one connected
// handler reads on every resize, so a later call replaces the ranges. The "columnLimitsConnected"
// flag keeps a repeated call from adding a second handler. With the range (40, 200), a drag to 250
// is reset to 200 and a drag to 10 to 40.
void SetColumnLimits(QHeaderView *header, const TColumnLimits &limits)
{
    QVariantList stored;
    for (const auto &[minimum, maximum] : limits)
        stored.append(QPoint(minimum, maximum));
    header->setProperty("columnLimits", stored);
    if (header->property("columnLimitsConnected").toBool())
        return;
    header->setProperty("columnLimitsConnected", true);
    QObject::connect(header, &QHeaderView::sectionResized, header, [header](int section, int, int size) {
        const QVariantList all = header->property("columnLimits").toList();
        if (section < 0 || section >= all.size())
            return;
        const QPoint limit = all[section].toPoint();
        int clamped = qMax(size, limit.x());
        if (limit.y() > 0)
            clamped = qMin(clamped, limit.y());
        if (clamped != size)
            header->resizeSection(section, clamped);
    });
}

void KeepColumnsWithinLimits(QHeaderView *header, const TColumnLimits &limits)
{
    // Only sections that have both a header entry and a range are checked; the stored property is
    // not read here.
    for (int c = 0; c < header->count() && c < int(limits.size()); ++c) {
        const int size = header->sectionSize(c);
        int clamped = qMax(size, limits[c].first);
        if (limits[c].second > 0)
            clamped = qMin(clamped, limits[c].second);
        if (clamped != size)
            header->resizeSection(c, clamped);
    }
}
