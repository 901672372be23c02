#pragma once
// Reading the program's own event file through its binding (impOrvanta).
//
// A file of 100,000 events is far larger than any one event, so it is not
// parsed into one tree: a pull parser walks it, and each event it meets
// ("EventInfo"), and each entry of its lists of event types and courses
// ("EventTypeInfo", "CourseInfo"), is built into a small tree of its own under
// a root like the file's and handed over bound, as GetHalvoraEvents gives it.
// Only what the import reads is kept; memory stays bounded by one event or
// one entry, however long a list, and an event's by what one event can carry
// (see Refused). Everything of the file is read through the binding's getters.
//
// No step recurses once per nesting level of the file: the trees are built
// with a stack of their own, and markup inside a value is kept only as the
// text inside it, behind an empty element that marks where it began.

#include "ImportTypes.h"
#include "impOrvanta.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;

// Pulls the events and list entries out of a file one at a time. The device
// is read at least twice: Check() walks it whole first, so that a file that is
// not well-formed, declares a document type (and with it entities), has an
// element of too many attributes, or whose root the binding refuses, is
// refused before anything of it is stored. Every later pass refuses the same,
// should the file have changed in between.
class TOwnFormatReader {
public:
    // fileName names the file in messages. The device must be open and seekable.
    TOwnFormatReader(QIODevice &device, const QString &fileName);
    ~TOwnFormatReader();
    TOwnFormatReader(const TOwnFormatReader &) = delete;
    TOwnFormatReader &operator=(const TOwnFormatReader &) = delete;

    // Which parts Next() hands over (the lists' entries, the events, or
    // both); anything else is passed over unread.
    enum class TParts { Everything, ReferenceData, Events };

    // Walks the whole file; throws TImportError with the message for the
    // user (InvalidOwnFormatMessage first). The number of events in the file.
    // Next() then hands over everything from the start.
    int Check();
    // True when the file holds "EventTypeInfo" or "CourseInfo" after one of
    // its events (known once Check() has run): the events cannot then be read
    // in one pass after what they name.
    bool ReferenceDataAfterEvents() const;
    // Reads the file again from its start, handing over only these parts.
    void Restart(TParts parts);
    // The next event or list entry, bound: Root() then holds it and nothing
    // else (one event type, one course, or one event). False after the last.
    // Call Check() first.
    bool Next();
    const impOrvanta::TXML_TCHalvoraEventsType &Root() const;
    // Why the event handed over was refused while it was read: what it keeps
    // passes kMaxOwnFormatEventElements elements. Root() then holds what came
    // before that point, and the rest of the event was passed over without
    // being kept. Empty for an event read whole.
    const QString &Refused() const;

private:
    struct TPrivate;
    std::unique_ptr<TPrivate> d;
};

// What reading the file asks of the data file and the import pipeline. The
// importer answers with its pipeline and context; the fuzz target with
// stand-ins, so that both read the file the same way.
class TOwnImportTarget {
public:
    virtual ~TOwnImportTarget() = default;
    // Lookup ids of the import's distance unit and of the measurement
    // systems a weight is stored in (SCALE_TYPE_IMP, SCALE_TYPE_MET).
    virtual int DistanceScaleId() const = 0;
    virtual int WeightScaleId(int measurementScale) const = 0;
    // The event type chosen for the import.
    virtual int DefaultEventTypeId() const = 0;
    // Reference data by name (any letter case); below 1 when there is none.
    virtual int CourseID(const QString &name) const = 0;
    virtual int EventTypeID(const QString &name) const = 0;
    // Makes what the data file lacks; a failure is told by the target.
    virtual void MakeCourse(const QString &name, const QString &description, double lengthMetres) = 0;
    virtual void MakeEventType(const QString &name, const QString &description, int eventClass) = 0;
    virtual int MakeGear(const QString &name) = 0;
    // A course or event type of the file that was not made, and why.
    virtual void NotMade(const QString &reason) = 0;
    // The date filter; Submit stores an event, Failed logs one that could
    // not be read.
    virtual bool Passes(const QDate &day) = 0;
    virtual void Submit(TImportedEvent &&event) = 0;
    virtual void Failed(const QString &startText, int lapCount, const QString &notes, const QString &reason) = 0;
    // Progress over the events; false stops the import.
    virtual bool Progress(int done, int total) = 0;
};

// Reads the file on the device into the target: first the checks of the
// whole file (TImportError, nothing handed over), then the event types and
// courses wherever they stand in the file, then each event as it comes, each
// event failing on its own.
void ReadOwnFormat(QIODevice &device, const QString &fileName, TOwnImportTarget &target);
