#pragma once
// Reading the program's own event file through its binding (impOrvanta).
//
// A file of 100,000 events is far larger than any one event, so it is not
// parsed into one tree: a pull parser walks it, and each top-level element it
// meets ("EventTypeInfo", "CourseInfo", "EventInfo") is built into a small
// tree of its own under a root like the file's and handed over bound, as
// GetHalvoraEvents gives it. Memory stays bounded by one top-level element,
// and everything of the file is read through the binding's getters.
//
// No step recurses once per nesting level of the file: the trees are built
// with a stack of their own, and markup nested below the format's deepest
// level is kept only as the text inside it.

#include "ImportTypes.h"
#include "impOrvanta.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;

// Pulls the top-level elements out of a file one at a time. The device is
// read twice: Check() walks it whole first, so that a file that is not
// well-formed, declares a document type (and with it entities), has an
// element of too many attributes, or whose root the binding refuses, is
// refused before anything of it is stored.
class TOwnFormatReader {
public:
    // fileName names the file in messages. The device must be open and seekable.
    TOwnFormatReader(QIODevice &device, const QString &fileName);
    ~TOwnFormatReader();
    TOwnFormatReader(const TOwnFormatReader &) = delete;
    TOwnFormatReader &operator=(const TOwnFormatReader &) = delete;

    // Walks the whole file; throws TImportError with the message for the
    // user (InvalidOwnFormatMessage first). The number of events in the file.
    int Check();
    // The next top-level element, bound: Root() then holds it and nothing
    // else (its event types, its courses, or its one event). False after the
    // last. Call Check() first.
    bool Next();
    const impOrvanta::TXML_TCHalvoraEventsType &Root() const;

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
// courses, each event as it comes, each event failing on its own.
void ReadOwnFormat(QIODevice &device, const QString &fileName, TOwnImportTarget &target);
