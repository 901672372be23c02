#pragma once
// The importers of the device maker's files: the Forerunner 201 logbook (XML
// and the binary ".bin" files of the logbook folder) and the Training Center
// files of both schema versions (".hst" and ".tcx").

#include "Importer.h"

// The importers (see Importer.h): the Forerunner logbook XML, one binary
// logbook file, and the Training Center files of version 1 (".hst") and 2
// (".tcx").
void ImportXMLFile(const QString &path, TImportPipeline &pipeline);
void ImportBINFile(const QString &path, TImportPipeline &pipeline);
void ImportHSTFile(const QString &path, TImportPipeline &pipeline);
void ImportTCXFile(const QString &path, TImportPipeline &pipeline);

// True when an ".xml" file is not the program's own event file (whose root is
// "HalvoraEvents"), so the Forerunner logbook importer is the one to read it.
bool IsForerunnerXmlCandidate(const QString &path);

// The messages of files of the wrong kind.
inline const char *const kNotForerunnerData = "Importing Non-Forerunner data is not yet supported.";
inline const char *const kOldHistoryFile = "Only .HST files created with Training Center 3.1.3 or greater are supported.";
