#pragma once
// The store's change notice: after a group of writes is committed, what it
// changed (reference data by kind, events by id with their dates), so that
// whatever holds data from the store in memory can follow it. A group that is
// rolled back says nothing: nothing it made may be kept in memory.

#include <QDate>
#include <QObject>

#include <vector>

class TdbModule;

// Kinds of reference data, as flags of TStoreChangeSet::reference.
enum TReferenceKind : unsigned {
    REF_EVENT_TYPES = 1u << 0,
    REF_COURSES = 1u << 1,
    REF_RACES = 1u << 2,
    REF_GEAR = 1u << 3,
    REF_GEAR_TYPES = 1u << 4,
    REF_WEATHER = 1u << 5,
    REF_USERS = 1u << 6,
    // Every kind: what a store says when it is connected (or has been made
    // readable by the program), so that everything held of it is read anew.
    REF_ALL = (1u << 7) - 1,
};

enum class TEventChangeKind { Stored, Changed, Deleted };

struct TEventChange {
    int eventId = 0;
    QDate date;   // the event's date; invalid when it was not known
    TEventChangeKind kind = TEventChangeKind::Changed;
    bool operator==(const TEventChange &) const = default;
};

struct TStoreChangeSet {
    unsigned reference = 0;            // TReferenceKind flags
    std::vector<TEventChange> events;  // in the order of the writes
    bool Touches(TReferenceKind kind) const { return (reference & kind) != 0; }
    bool IsEmpty() const { return reference == 0 && events.empty(); }
};

class TStoreChanges : public QObject {
    Q_OBJECT
public:
    // The one notice of the program; every data module raises it.
    static TStoreChanges &Instance();

signals:
    // store: the data module that committed the writes.
    void Changed(TdbModule *store, const TStoreChangeSet &changes);
};
