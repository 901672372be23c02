#pragma once
// The importers of the device maker's files: the Forerunner 201 logbook (XML
// and the binary ".bin" files of the logbook folder) and the Training Center
// files of both schema versions (".hst" and ".tcx").

#include "Importer.h"

class TForerunnerXmlImporter final : public TImporter {
public:
    void Import(const QString &path, TImportPipeline &pipeline) override;
};

class TForerunnerBinImporter final : public TImporter {
public:
    void Import(const QString &path, TImportPipeline &pipeline) override;
};

class TTrainingCenterV1Importer final : public TImporter {
public:
    void Import(const QString &path, TImportPipeline &pipeline) override;
};

class TTrainingCenterV2Importer final : public TImporter {
public:
    void Import(const QString &path, TImportPipeline &pipeline) override;
};

// True when an ".xml" file is not the program's own event file (whose root is
// "HalvoraEvents"), so the Forerunner logbook importer is the one to read it.
bool IsForerunnerXmlCandidate(const QString &path);

// The messages of files of the wrong kind.
inline const char *const kNotForerunnerData = "Importing Non-Forerunner data is not yet supported.";
inline const char *const kOldHistoryFile = "Only .HST files created with Training Center 3.1.3 or greater are supported.";
