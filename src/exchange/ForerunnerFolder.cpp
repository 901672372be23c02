#include "ForerunnerFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {
QFileInfoList BinFiles(const QString &folder)
{
    if (folder.trimmed().isEmpty())
        return {};
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.bin"), QStringLiteral("*.BIN"), QStringLiteral("*.Bin")});
    return dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
}
} // namespace

QStringList ListForerunnerFiles(const QString &folder)
{
    QStringList names;
    for (const QFileInfo &info : BinFiles(folder))
        if (info.size() / 1024 > 1)
            names << info.completeBaseName();
    return names;
}

// Files under the size filter hold no runs: a folder of only those is a
// folder without logbook files, so the dialog falls back to the File source.
bool HasForerunnerFiles(const QString &folder) { return !ListForerunnerFiles(folder).isEmpty(); }

QString ForerunnerFilePath(const QString &folder, const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String(".."))
        return QString();
    const QDir dir(folder);
    for (const QFileInfo &info : BinFiles(folder))
        if (info.completeBaseName() == name)
            return info.absoluteFilePath();
    return dir.absoluteFilePath(name + QStringLiteral(".bin"));
}
