#pragma once
// The one list of importers, by file extension (compared without regard to
// case). It also makes the file dialog's filter and tells the import dialog
// which extensions it accepts and which allow multisport events.
//
// Several entries may share an extension: the first whose probe accepts the
// file imports it (".xml" holds both the program's own event files, recognised
// by their root element, and Forerunner logbooks). An entry of the source
// kind ForerunnerFolder is the reader of the binary logbook files that the
// dialog lists from a folder; it is never chosen by extension.

#include "Importer.h"

#include <QString>

#include <functional>
#include <vector>

enum class TImportSourceKind { File, ForerunnerFolder };

struct TImporterEntry {
    QString extension;           // ".CSV": upper case, with the dot
    QString filterCaption;       // the file dialog's caption for the extension; empty = not listed
    TImportSourceKind source = TImportSourceKind::File;
    bool multisport = false;     // the class Multisport may be chosen for these files
    // Whether this entry reads the file; empty = every file of the extension.
    std::function<bool(const QString &path)> accepts;
    TImporter import;            // the format's importer, ImportCSVFile and the like
};

// Every importer, in the order of the file dialog's filter.
const std::vector<TImporterEntry> &ImporterRegistry();

// The upper-cased extension of a file name, with its dot (".CSV"); empty
// when it has none.
QString ImportExtension(const QString &path);
// True when some importer reads files of this name's extension.
bool IsImportExtension(const QString &path);
// True when the extension's files may hold multisport events.
bool IsMultisportExtension(const QString &path);
// The importer for a file, or an empty one when no entry reads it.
TImporter CreateImporterFor(const QString &path);
// The reader of the Forerunner logbook folder's files, or an empty one when there is none.
TImporter CreateForerunnerFolderImporter();
// "Caption|*.EXT|...|All Files (*.*)|*.*" in the original's form, and the
// same as a Qt file dialog filter ("Caption (*.ext *.EXT);;...").
QString ImportFileFilter();
QString ImportQtFileFilter();
