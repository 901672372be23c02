#pragma once
// The rows of the main window's event list as a table model. A row holds its
// event's figures as numbers (and the two texts shown as stored); the column
// texts are formatted only for the rows that are painted, and the columns sort
// by the figures they show. Rows name their event by a stable identity.

#include "EventListing.h"
#include "EventTree.h"

#include <QAbstractTableModel>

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

class TEventListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 10;

    explicit TEventListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text of a column as the list shows it (column 0 shows an image only).
    QString text(int row, int column) const;
    const TEventListRow &row(int row) const { return m_rows[size_t(row)]; }

    void clear();
    // Adds rows at the end.
    void append(std::vector<TEventListRow> rows);
    // Sorts by the key of a column, in a direction (+1 ascending, -1
    // descending); rows of equal keys keep their order.
    void sortByColumn(int column, int direction);

private:
    std::vector<TEventListRow> m_rows;
};
