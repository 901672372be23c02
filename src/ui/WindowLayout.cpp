#include "WindowLayout.h"

#include "Settings.h"
#include "WindowPlacement.h"

#include <QHeaderView>
#include <QSettings>
#include <QSplitter>
#include <QWidget>
#include <QWindow>

TWindowLayout::TWindowLayout(QWidget *window)
    : m_window(window)
{
}

void TWindowLayout::AddPane(QSplitter *splitter, const QString &name, std::function<int()> savedSize)
{
    m_panes.push_back({splitter, name, std::move(savedSize)});
}

void TWindowLayout::AddColumns(QHeaderView *header, std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *name : names)
        list << QString::fromLatin1(name);
    m_columns.emplace_back(header, list);
}

void TWindowLayout::Read(const QSettings &s) const
{
    int v = 0;
    // The window comes up inside the available area of its screen and at
    // most its size, whatever the stored numbers (a layout saved on a larger
    // screen, values near the integer limit); a missing position centres it.
    TStoredWindowBounds stored;
    if (ReadInt(s, QStringLiteral("Top"), v)) stored.top = v;
    if (ReadInt(s, QStringLiteral("Left"), v)) stored.left = v;
    if (ReadInt(s, QStringLiteral("Height"), v)) stored.height = v;
    if (ReadInt(s, QStringLiteral("Width"), v)) stored.width = v;
    const QRect available = AvailableAreaFor(stored, m_window);
    if (!available.isEmpty()) {
        const TWindowPlacement placed =
            FitWindowPlacement(stored, m_window->size(), available, WindowFrameMargins(m_window));
        m_window->resize(placed.clientSize);
        m_window->move(placed.framePos);
    }
    if (ReadInt(s, QStringLiteral("WindowState"), v))
        m_window->setWindowState(v == 1 ? Qt::WindowMaximized : Qt::WindowNoState);
    // The panes get their stored sizes once they are laid out; set before,
    // the layout would scale them.
    for (const TPane &pane : m_panes)
        if (ReadInt(s, pane.name, v) && v > 0)
            RestoreFirstPaneSize(pane.splitter, v);
    for (const auto &[header, names] : m_columns)
        for (int c = 0; c < names.size(); ++c)
            if (ReadInt(s, names[c], v))
                header->resizeSection(c, v);
}

void TWindowLayout::Save(QSettings &s) const
{
    // A window closed while minimised comes back maximised, as the state
    // stored is only normal (0) or not (1).
    s.setValue(QStringLiteral("WindowState"),
               (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) ? 1 : 0);
    // The position is that of the frame, as the window is placed by it; the
    // size is that of the inside.
    const QRect bounds = m_window->normalGeometry().isValid() ? m_window->normalGeometry() : m_window->geometry();
    const QMargins frame =
        m_window->isVisible() && m_window->windowHandle() ? m_window->windowHandle()->frameMargins() : QMargins();
    s.setValue(QStringLiteral("Top"), bounds.top() - frame.top());
    s.setValue(QStringLiteral("Left"), bounds.left() - frame.left());
    s.setValue(QStringLiteral("Height"), bounds.height());
    s.setValue(QStringLiteral("Width"), bounds.width());
    for (const TPane &pane : m_panes) {
        const int given = pane.savedSize ? pane.savedSize() : 0;
        s.setValue(pane.name, given > 0 ? given : FirstPaneSize(pane.splitter));
    }
    for (const auto &[header, names] : m_columns)
        for (int c = 0; c < names.size(); ++c)
            s.setValue(names[c], header->sectionSize(c));
}
