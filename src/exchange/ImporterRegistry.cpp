// The explicit list of importers. Add a format here: one entry per extension
// it reads (an importer is never registered by a static object, which a
// static library would drop).

#include "ImporterRegistry.h"

#include "GarminImporters.h"
#include "OwnFormat.h"
#include "TextImporters.h"

#include <QFileInfo>
#include <QSet>

namespace {
std::vector<TImporterEntry> BuildRegistry()
{
    std::vector<TImporterEntry> entries;
    // ".xml" holds the program's own event files, known by their root, and
    // Forerunner logbooks; ".ORV" only the program's own files.
    entries.push_back({QStringLiteral(".XML"), QStringLiteral("Halvora Event/Forerunner 201 Files (*.xml)"),
                       TImportSourceKind::File, false, IsOwnFormatFile, ImportHalvoraEvents});
    entries.push_back({QStringLiteral(".ORV"), QString(), TImportSourceKind::File, false, {},
                       ImportHalvoraEvents});
    // The device maker's files. An ".xml" file that is not the program's own
    // event file is a Forerunner logbook.
    entries.push_back({QStringLiteral(".XML"), QStringLiteral("Halvora Event/Forerunner 201 Files (*.xml)"),
                       TImportSourceKind::File, false, IsForerunnerXmlCandidate, ImportXMLFile});
    entries.push_back({QStringLiteral(".HST"), QStringLiteral("Training Center (v. 3.1.3) History Files (*.hst)"),
                       TImportSourceKind::File, true, {}, ImportHSTFile});
    entries.push_back({QStringLiteral(".TCX"), QStringLiteral("Training Center (v. 3.2.2) History Files (*.tcx)"),
                       TImportSourceKind::File, true, {}, ImportTCXFile});
    entries.push_back({QStringLiteral(".BIN"), QString(), TImportSourceKind::ForerunnerFolder, false, {},
                       ImportBINFile});
    entries.push_back({QStringLiteral(".CGI"), QStringLiteral("Cool Running Logs (*.CGI)"), TImportSourceKind::File,
                       false, {}, ImportCoolRunningFile});
    entries.push_back({QStringLiteral(".CSV"), QStringLiteral("Comma Separated Values (*.CSV)"),
                       TImportSourceKind::File, false, {}, ImportCSVFile});
    return entries;
}
} // namespace

const std::vector<TImporterEntry> &ImporterRegistry()
{
    static const std::vector<TImporterEntry> entries = BuildRegistry();
    return entries;
}

QString ImportExtension(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toUpper();
}

bool IsImportExtension(const QString &path)
{
    const QString extension = ImportExtension(path);
    for (const TImporterEntry &entry : ImporterRegistry())
        if (entry.source == TImportSourceKind::File && entry.extension == extension)
            return true;
    return false;
}

bool IsMultisportExtension(const QString &path)
{
    const QString extension = ImportExtension(path);
    for (const TImporterEntry &entry : ImporterRegistry())
        if (entry.source == TImportSourceKind::File && entry.extension == extension && entry.multisport)
            return true;
    return false;
}

TImporter CreateImporterFor(const QString &path)
{
    const QString extension = ImportExtension(path);
    for (const TImporterEntry &entry : ImporterRegistry())
        if (entry.source == TImportSourceKind::File && entry.extension == extension
            && (!entry.accepts || entry.accepts(path)))
            return entry.import;
    return {};
}

TImporter CreateForerunnerFolderImporter()
{
    for (const TImporterEntry &entry : ImporterRegistry())
        if (entry.source == TImportSourceKind::ForerunnerFolder)
            return entry.import;
    return {};
}

namespace {
// Each extension once, with the caption of its first listed entry.
std::vector<const TImporterEntry *> ListedEntries()
{
    std::vector<const TImporterEntry *> listed;
    QSet<QString> seen;
    for (const TImporterEntry &entry : ImporterRegistry())
        if (entry.source == TImportSourceKind::File && !entry.filterCaption.isEmpty() && !seen.contains(entry.extension)) {
            seen.insert(entry.extension);
            listed.push_back(&entry);
        }
    return listed;
}
} // namespace

QString ImportFileFilter()
{
    QStringList parts;
    for (const TImporterEntry *entry : ListedEntries())
        parts << entry->filterCaption << QLatin1Char('*') + entry->extension;
    parts << QStringLiteral("All Files (*.*)") << QStringLiteral("*.*");
    return parts.join(QLatin1Char('|'));
}

QString ImportQtFileFilter()
{
    QStringList parts;
    for (const TImporterEntry *entry : ListedEntries()) {
        // The caption's own pattern gives way to one that matches either case.
        QString caption = entry->filterCaption;
        const qsizetype open = caption.lastIndexOf(QStringLiteral(" ("));
        if (open > 0)
            caption.truncate(open);
        parts << caption + QStringLiteral(" (*") + entry->extension.toLower() + QStringLiteral(" *") + entry->extension
                     + QLatin1Char(')');
    }
    parts << QStringLiteral("All Files (*)");
    return parts.join(QStringLiteral(";;"));
}
