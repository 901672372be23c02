#pragma once
// The event detail panes: the shown event's header (date, start time, type,
// course), its laps, vitals and weather, gear and notes, and, for the event
// selected in the tree itself, its totals. They remember which event they
// show and follow the store's notice for it. They ask the tree for nodes and
// the store for an event's laps, gear and weather; nothing else of the window.

#include "EventTree.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TdbModule;
struct TEventInfoStructure;
struct TStoreChangeSet;

// The window's widgets the panes show an event in.
struct TDetailPaneWidgets {
    QTreeWidget *tree = nullptr;          // the event tree: whose current node shows its totals
    // The header.
    QLabel *eventDate = nullptr;
    QLabel *startTime = nullptr;
    QLabel *eventType = nullptr;
    QLabel *course = nullptr;
    QPlainTextEdit *courseDescription = nullptr;
    QTreeWidget *laps = nullptr;
    QTableWidget *metrics = nullptr;      // vitals and weather, one row per metric key
    QListWidget *gear = nullptr;
    QPlainTextEdit *notes = nullptr;
    QPlainTextEdit *hrNotes = nullptr;
    // The totals panel.
    QLabel *totalDistance = nullptr;
    QLabel *totalTime = nullptr;
    QLabel *avgSpeed = nullptr;
    QLabel *avgPace = nullptr;
    QLabel *calsBurned = nullptr;
};

// What the panes ask their window for.
struct TDetailSources {
    std::function<TdbModule *()> store;         // the store the window shows; nullptr while none
    std::function<int()> measurementSystem;     // the unit paces and speeds are shown in
    // The node of an event, nullptr when it is not in the tree; the tree answers it.
    std::function<QTreeWidgetItem *(const TEventKey &)> findNode;
};

class TDetailPanes : public QObject {
    Q_OBJECT
public:
    TDetailPanes(const TDetailPaneWidgets &widgets, TDetailSources sources, QObject *parent);

    // One row per metric key, every value empty.
    void SetUpMetrics();
    // Empties the laps, notes, metrics and gear (the header keeps its texts)
    // and lets them paint before a slow listing.
    void ClearEventInfoDetails();
    // The width ranges of the lap list's columns: "Lap" fixed, the others
    // within their ranges, "Type" hidden until a multisport event is shown;
    // the widths already set (the saved layout) are brought within them.
    void SetLapColumnLimits();
    // Shows a logged event; its laps, gear and weather are read once from the
    // store and then kept in its record.
    void LoadEventInfoDetails(QTreeWidgetItem *node);
    // Shows a planned event: its header and its planned totals.
    void LoadPlannedEventInfoDetails(QTreeWidgetItem *node);
    // The event shown (the pages' "tag"); not valid while none is.
    TEventKey Shown() const { return m_shown; }

    // A committed group of writes to the window's store: the shown event, when
    // it changed, is shown anew with its laps, gear and weather read again;
    // when it was deleted the panes empty; reference data they name (event
    // and lap types, course, weather condition, gear) that changed is shown anew.
    void StoreChanged(const TStoreChangeSet &changes);

private:
    void EmptyPanes();
    void ShowHeader(const TEventInfoStructure &e);
    void ShowLaps(const TEventInfoStructure &e);
    void ShowMetrics(const TEventInfoStructure &e);
    void ShowTotals(const TEventInfoStructure &e, bool planned);
    void ReadDetails(TEventInfoStructure &e);
    void Forget();
    // A figure computed from stored texts; empty when a text cannot be read,
    // the reason kept for the one report of the showing.
    template <typename Convert> QString Figure(Convert convert);

    QStringList m_unreadable;   // of the event being shown

    TDetailPaneWidgets m_widgets;
    TDetailSources m_sources;
    TEventKey m_shown;
};
