#pragma once
// One importer per file format. An importer reads its source and hands every
// event it finds to the pipeline; it never stores, counts or checks for
// duplicates itself, and it never shows a window: questions go through the
// context's prompt.
//
// An importer is a function (ImportCSVFile, ImportHalvoraEvents, ...) that
// reads the source at path (a file; for the Forerunner logbook folder source,
// the chosen ".bin" file). A failure that ends the whole file (it
// cannot be opened or is not of the expected kind) is thrown as TImportError;
// an event that cannot be read is passed to TImportPipeline::EventFailed and the
// importer goes on with the next one. Events already submitted stay stored.
//
// Importers are listed in ImporterRegistry.cpp; see ImporterRegistry.h.

#include "ImportPipeline.h"

#include <QString>

#include <functional>

// One importer's entry; empty when there is none.
using TImporter = std::function<void(const QString &path, TImportPipeline &pipeline)>;

// Runs one importer over one source: the whole import with its result.
// Failures thrown by the importer end up in the result, never as exceptions.
// The file is stored in one transaction in which each event is a savepoint of
// its own; when the final commit fails, nothing of the file is kept and the
// result says so.
TImportResult RunImport(const TImporter &importer, const QString &path, const TImportContext &context);
