#pragma once
// The rows of the main window's event list as a table model. The model keeps
// the identity of every listed event, in the order listed, and reads the rows
// themselves a page at a time as they are shown: a listing of a lifetime of
// training holds a few bytes per event. A row holds its event's figures as
// numbers (and the two texts shown as stored); the column texts are formatted
// only for the rows that are painted. Sorting is the listing's (the caller
// lists the identities anew in the new order).

#include "EventListing.h"
#include "EventTree.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>

#include <functional>
#include <optional>
#include <vector>

struct TEventListRow {
    TListedEvent event;
    double distance = 0;     // in the user's unit
    qint64 hundredths = 0;   // the elapsed time; 0 when it is not "hh:mm:ss.zz"
    bool timed = false;      // whether the elapsed time is "hh:mm:ss.zz"

    TEventKey key() const { return TEventKey{event.status, event.id}; }
};

// A listing's row: the figures of one event, its distance converted into the
// user's unit by the caller.
TEventListRow MakeEventListRow(TListedEvent event, double distanceInUserUnit);

// The order key of a column; nullopt for a column that does not sort.
std::optional<TListOrderKey> ColumnOrderKey(int column);
// The ranks of the class letters and of the type and course names of an
// order, from the caches.
void SetOrderRanks(TListOrder &order);

class TEventListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 10;
    static constexpr int PageSize = 64;
    // The rows of events, in any order; events no longer stored give none.
    using TRowReader = std::function<std::vector<TEventListRow>(const std::vector<int> &ids)>;

    explicit TEventListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setRowReader(TRowReader reader) { m_read = std::move(reader); }

    // The text of a column as the list shows it (column 0 shows an image only).
    QString text(int row, int column) const;
    // The row, read with its page when it is not held; a row whose event is
    // gone shows its identity only.
    const TEventListRow &row(int row) const;
    TEventKey key(int row) const { return m_keys[size_t(row)]; }
    const std::vector<TEventKey> &keys() const { return m_keys; }
    // The row of the event held already, or nullptr (reads nothing).
    const TEventListRow *heldRow(int row) const;

    void clear();
    // Adds rows at the end.
    void append(std::vector<TEventKey> keys);
    // The same rows in a new order; the selection and the current row follow
    // their rows.
    void reorder(std::vector<TEventKey> keys);
    // Takes out the rows of the events.
    void remove(const QSet<int> &eventIds);

private:
    const std::vector<TEventListRow> &page(int number) const;

    std::vector<TEventKey> m_keys;
    TRowReader m_read;
    // The pages read, by number; a few dozen at most.
    mutable QHash<int, std::vector<TEventListRow>> m_pages;
};
