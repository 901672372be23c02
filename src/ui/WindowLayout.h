#pragma once
// A window's layout kept in a settings group: the place and size of the
// window, whether it is maximised, the first pane of each of its splitters and
// the widths of its list columns, each under a value name of its own. Reading
// brings the window up inside the screen whatever the group holds; what is
// missing keeps the size the window has.

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <vector>

class QHeaderView;
class QSettings;
class QSplitter;
class QWidget;

class TWindowLayout {
public:
    explicit TWindowLayout(QWidget *window);

    // The size of the splitter's first pane, stored under name; a stored
    // size below 1 is ignored. A pane whose size depends on what it shows
    // may give the size to save instead (savedSize; its size when that gives
    // none above 0).
    void AddPane(QSplitter *splitter, const QString &name, std::function<int()> savedSize = {});
    // The widths of the header's first columns, one value name a column in
    // their order.
    void AddColumns(QHeaderView *header, std::initializer_list<const char *> names);

    void Read(const QSettings &s) const;
    void Save(QSettings &s) const;

private:
    QWidget *m_window;
    struct TPane {
        QSplitter *splitter;
        QString name;
        std::function<int()> savedSize;
    };
    std::vector<TPane> m_panes;
    std::vector<std::pair<QHeaderView *, QStringList>> m_columns;
};
