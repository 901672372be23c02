#pragma once
// The desktop's default web browser, found the way the desktop finds it: the
// handler of web addresses named in the "mimeapps.list" files, and the
// command of that handler's desktop entry. It is started directly (program and
// arguments, never through a shell) and without an address.

#include <QString>
#include <QStringList>

#include <optional>

struct TBrowserCommand {
    QString program;
    QStringList arguments;
};

// The command of the default browser; none when no handler is set or its
// entry cannot be found or read. Searched in the given folders, the
// configuration folders first, each in order.
std::optional<TBrowserCommand> DefaultBrowserCommand(const QStringList &configDirs, const QStringList &dataDirs);
// The same in the desktop's standard folders.
std::optional<TBrowserCommand> DefaultBrowserCommand();

enum class TBrowserStart { Started, NoBrowser, Failed };
// Starts the default browser, detached from the program.
TBrowserStart StartDefaultBrowser();
