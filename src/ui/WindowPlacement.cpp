/*
 * Fits a window's stored bounds into a screen's available area, and restores splitter panes once
 * they are laid out. FitWindowPlacement runs FitSpan once per axis in 64-bit arithmetic, so huge
 * stored numbers cannot overflow. AvailableAreaFor picks the screen and WindowFrameMargins the
 * frame to allow for. RestoreFirstPaneSize attaches a restorer child that keeps the size in a
 * splitter property until a show or resize lets it apply; FirstPaneSize and FirstPanePending read
 * that property. TScreenKeeper calls FitIntoScreen from an event filter on one window or on the
 * whole application.
 */
#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <climits>

namespace {

// One axis: the inside's extent and the frame's start along it.
struct TSpan {
    qint64 start = 0;
    qint64 extent = 0;
};

TSpan FitSpan(const std::optional<qint64> &storedStart, const std::optional<qint64> &storedExtent,
              qint64 designExtent, qint64 areaStart, qint64 areaExtent, qint64 frameBefore, qint64 frameAfter)
{
    // Room is at least 1, so the clamp below never gets a high bound under its low bound, even
    // when the frame alone is wider than the area.
    const qint64 room = std::max<qint64>(1, areaExtent - frameBefore - frameAfter);
    // A missing or non-positive stored extent falls back to the design extent.
    qint64 extent = storedExtent && *storedExtent > 0 ? *storedExtent : designExtent;
    extent = std::clamp<qint64>(extent, 1, room);
    const qint64 outer = extent + frameBefore + frameAfter;
    const qint64 lowest = areaStart;
    // When the outer frame is wider than the area, highest equals lowest and the frame is pinned
    // to the area's start.
    const qint64 highest = std::max(lowest, areaStart + areaExtent - outer);
    // Example: area start 0 and extent 1000, inside 600 and frame 8 on each side give outer 616;
    // centred, start is 192; a stored start of 900 clamps to 384.
    const qint64 start = storedStart ? *storedStart : areaStart + (areaExtent - outer) / 2;
    return {std::clamp(start, lowest, highest), extent};
}

// The pending size of a splitter's first pane, applied when the splitter has
// been laid out and shown.
constexpr const char *kPendingProperty = "halvoraPendingFirstPane";
constexpr const char *kRestorerName = "halvoraFirstPaneRestorer";

class TFirstPaneRestorer final : public QObject {
public:
    TFirstPaneRestorer(QSplitter *splitter, int size) : QObject(splitter), m_splitter(splitter), m_size(size)
    {
        setObjectName(QLatin1String(kRestorerName));
        splitter->setProperty(kPendingProperty, size);
        splitter->installEventFilter(this);
        // Tries at once, so a splitter that is already shown gets the size without waiting for an
        // event.
        TryApply();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_splitter && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
            TryApply();
        return false;
    }

private:
    void TryApply()
    {
        // Waits while the splitter is hidden or has fewer than two panes.
        if (!m_splitter->isVisible() || m_splitter->count() < 2)
            return;
        const QList<int> sizes = m_splitter->sizes();
        int total = 0;
        for (int s : sizes)
            total += s;
        const int extent = m_splitter->orientation() == Qt::Horizontal ? m_splitter->width() : m_splitter->height();
        if (total <= 0 || extent <= 0)
            return;
        // The first pane stays at least 1 below the total, so the second keeps at least 1. With a
        // total of 500, a size of 800 gives 499 and 1, and 200 gives 200 and 300.
        const int first = std::min(m_size, std::max(1, total - 1));
        QList<int> wanted = sizes;
        wanted[0] = first;
        wanted[1] = std::max(1, total - first);
        for (int i = 2; i < wanted.size(); ++i)
            wanted[i] = 0;
        m_splitter->setSizes(wanted);
        // Clearing the property ends the pending state. deleteLater is used because this may run
        // inside the restorer's own constructor or event filter.
        m_splitter->setProperty(kPendingProperty, QVariant());
        m_splitter->removeEventFilter(this);
        deleteLater();
    }

    QSplitter *m_splitter;
    int m_size;
};

} // namespace

TWindowPlacement FitWindowPlacement(const TStoredWindowBounds &stored, const QSize &designSize,
                                    const QRect &available, const QMargins &frame)
{
    const TSpan x = FitSpan(stored.left, stored.width, designSize.width(), available.x(), available.width(),
                            frame.left(), frame.right());
    const TSpan y = FitSpan(stored.top, stored.height, designSize.height(), available.y(), available.height(),
                            frame.top(), frame.bottom());
    // Every value lies inside the available area now, so it fits an int.
    return {QPoint(int(x.start), int(y.start)), QSize(int(x.extent), int(y.extent))};
}

QMargins WindowFrameMargins(const QWidget *window)
{
    // The real margins are used only when the handle is visible and they are not all zero.
    if (const QWindow *handle = window->windowHandle(); handle && handle->isVisible()) {
        const QMargins known = handle->frameMargins();
        if (!known.isNull())
            return known;
    }
    // Not shown yet: the style's title bar and a thin border.
    const QStyle *style = window->style();
    const int border = std::max(1, style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window));
    // The title height is the larger of the style's title bar and the font height plus 8.
    const int title = std::max(style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window),
                               window->fontMetrics().height() + 8);
    return QMargins(border, title + border, border, border);
}

QRect AvailableAreaFor(const TStoredWindowBounds &stored, const QWidget *window)
{
    // Needs all four stored values; the centre must fit an int before a QPoint is built from it.
    if (stored.left && stored.top && stored.width && stored.height) {
        // The screen that holds the stored centre, if the centre is on one.
        const qint64 cx = *stored.left + std::max<qint64>(0, *stored.width) / 2;
        const qint64 cy = *stored.top + std::max<qint64>(0, *stored.height) / 2;
        if (cx >= INT_MIN && cx <= INT_MAX && cy >= INT_MIN && cy <= INT_MAX)
            if (const QScreen *screen = QGuiApplication::screenAt(QPoint(int(cx), int(cy))))
                return screen->availableGeometry();
    }
    if (const QScreen *screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return QRect();
}

void RestoreFirstPaneSize(QSplitter *splitter, int size)
{
    // A null splitter or a size of 0 or less leaves any earlier pending size in place.
    if (!splitter || size <= 0)
        return;
    // A later size replaces one still pending.
    for (QObject *earlier : splitter->findChildren<QObject *>(QLatin1String(kRestorerName), Qt::FindDirectChildrenOnly))
        delete earlier;
    // The restorer is a child of the splitter, so it is destroyed with it if its size is never
    // applied.
    new TFirstPaneRestorer(splitter, size);
}

int FirstPaneSize(const QSplitter *splitter)
{
    const QVariant pending = splitter->property(kPendingProperty);
    if (pending.isValid())
        return pending.toInt();
    return splitter->sizes().value(0);
}

bool FirstPanePending(const QSplitter *splitter) { return splitter->property(kPendingProperty).isValid(); }

void FitIntoScreen(QWidget *window)
{
    if (!window || !window->isWindow() || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    if (available.isEmpty())
        return;
    const QMargins frame = WindowFrameMargins(window);
    const QPoint framePos = window->pos();
    // The current frame position and inside size stand in for stored bounds, so a window that
    // already fits keeps its place.
    TStoredWindowBounds current{framePos.x(), framePos.y(), window->width(), window->height()};
    const TWindowPlacement placed = FitWindowPlacement(current, window->size(), available, frame);
    if (placed.clientSize != window->size()) {
        // A window may not be shrunk below its minimum size; lowering it lets
        // the contents squeeze instead of leaving the screen.
        window->setMinimumSize(window->minimumSize().boundedTo(placed.clientSize));
        window->resize(placed.clientSize);
    }
    if (placed.framePos != framePos)
        window->move(placed.framePos);
}

namespace {

class TScreenKeeper final : public QObject {
public:
    explicit TScreenKeeper(QObject *parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::Resize) && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            // m_busy keeps the resize done by FitIntoScreen from re-entering it; a resize of a
            // hidden window is ignored.
            if (widget->isWindow() && !m_busy && (type == QEvent::Show || widget->isVisible())) {
                m_busy = true;
                FitIntoScreen(widget);
                m_busy = false;
            }
        }
        return false;
    }

private:
    bool m_busy = false;
};

} // namespace

void KeepInsideScreen(QWidget *window)
{
    if (!window)
        return;
    constexpr const char *kName = "halvoraScreenKeeper";
    // The named child marks a window that already has a keeper, so repeated calls add only one
    // filter.
    if (window->findChild<QObject *>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
        return;
    auto *keeper = new TScreenKeeper(window);
    keeper->setObjectName(QLatin1String(kName));
    window->installEventFilter(keeper);
}

void KeepAllWindowsInsideScreen()
{
    // The static pointer turns later calls into no-ops; nothing is installed before a QApplication
    // exists.
    static TScreenKeeper *keeper = nullptr;
    if (keeper || !qApp)
        return;
    keeper = new TScreenKeeper(qApp);
    // The keeper is a child of the application and sees every widget's events, but acts only on
    // top-level windows.
    qApp->installEventFilter(keeper);
}
