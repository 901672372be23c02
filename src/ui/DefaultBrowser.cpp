/*
 * Finds and starts the desktop's default browser. The mimeapps-style lists are read for the
 * handler of the http scheme, and then that desktop entry's Exec line is read. Field codes are
 * removed from it and it is split into a program and arguments for QProcess. IniValue is a small
 * key reader used for both kinds of file, HandlerEntry picks the entry name, and
 * DefaultBrowserCommand turns that entry into a command.
 */
#include "DefaultBrowser.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

namespace {

// The value of a key in a group of a desktop-style file (".desktop",
// "mimeapps.list"); empty when absent.
QString IniValue(const QString &path, const QString &group, const QString &key)
{
    // Keys match only inside the named group, and the first match wins; comment lines are skipped,
    // and an unreadable file gives an empty result.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    bool inGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // The heading must match exactly after trimming, so each new group heading switches
            // the flag on or off.
            inGroup = line == QLatin1Char('[') + group + QLatin1Char(']');
            continue;
        }
        if (!inGroup || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

// The desktop entry that handles web addresses, by the first list that names one.
QString HandlerEntry(const QStringList &configDirs, const QStringList &dataDirs)
{
    // Search order: the mimeapps.list of each configuration folder, then for each data folder its
    // applications mimeapps.list and defaults.list; within a file, "Default Applications" is tried
    // before "Added Associations".
    QStringList lists;
    for (const QString &dir : configDirs)
        lists << QDir(dir).filePath(QStringLiteral("mimeapps.list"));
    for (const QString &dir : dataDirs)
        lists << QDir(dir).filePath(QStringLiteral("applications/mimeapps.list"))
              << QDir(dir).filePath(QStringLiteral("applications/defaults.list"));
    for (const QString &list : lists) {
        for (const QString &group : {QStringLiteral("Default Applications"), QStringLiteral("Added Associations")}) {
            const QString value = IniValue(list, group, QStringLiteral("x-scheme-handler/http"));
            // The value lists entries separated by ';' and only the first is used. It must be a
            // bare ".desktop" name with no '/', so it is looked up only inside the applications
            // folders.
            const QString first = value.section(QLatin1Char(';'), 0, 0).trimmed();
            if (first.endsWith(QLatin1String(".desktop")) && !first.contains(QLatin1Char('/')))
                return first;
        }
    }
    return {};
}

} // namespace

std::optional<TBrowserCommand> DefaultBrowserCommand(const QStringList &configDirs, const QStringList &dataDirs)
{
    const QString entry = HandlerEntry(configDirs, dataDirs);
    if (entry.isEmpty())
        return std::nullopt;
    // The first data folder that holds the entry wins; if that entry has no usable Exec line the
    // result is none, and later folders are not tried.
    for (const QString &dir : dataDirs) {
        const QString path = QDir(dir).filePath(QStringLiteral("applications/") + entry);
        if (!QFile::exists(path))
            continue;
        const QString exec = IniValue(path, QStringLiteral("Desktop Entry"), QStringLiteral("Exec"));
        QStringList parts = QProcess::splitCommand(exec);
        if (parts.isEmpty())
            return std::nullopt;
        // Field codes stand for the address or files, of which there are none.
        QStringList arguments;
        for (const QString &part : parts.mid(1)) {
            // Two-character codes such as %u or %F are dropped and "%%" becomes "%": "browser
            // --new %U" gives the program "browser" and the argument "--new".
            if (part.size() == 2 && part.startsWith(QLatin1Char('%')) && part != QLatin1String("%%"))
                continue;
            arguments << QString(part).replace(QLatin1String("%%"), QLatin1String("%"));
        }
        return TBrowserCommand{parts.first(), arguments};
    }
    return std::nullopt;
}

std::optional<TBrowserCommand> DefaultBrowserCommand()
{
    QStringList dataDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    return DefaultBrowserCommand(QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation), dataDirs);
}

TBrowserStart StartDefaultBrowser()
{
    const std::optional<TBrowserCommand> command = DefaultBrowserCommand();
    if (!command)
        return TBrowserStart::NoBrowser;
    // Failed means a browser was found but startDetached could not start it.
    return QProcess::startDetached(command->program, command->arguments) ? TBrowserStart::Started
                                                                         : TBrowserStart::Failed;
}
