// Finding the desktop's default web browser: the web-address handler named in
// the "mimeapps.list" files and the command of its desktop entry.

#include "DefaultBrowser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Creates the file's parent folders first, so nested paths such as "applications/…" can be
// written. A failed open ends only this helper and marks the test failed.
void Write(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}
} // namespace

class TestDefaultBrowser : public QObject {
    Q_OBJECT
private slots:
    void browserCommands_data()
    {
        QTest::addColumn<QByteArray>("userList");     // config folder's mimeapps.list; empty: none
        QTest::addColumn<QByteArray>("systemList");   // data folder's applications/mimeapps.list
        QTest::addColumn<QString>("program");         // empty: no browser
        QTest::addColumn<QStringList>("arguments");
        // The user list names two handlers, and the first one, surfer.desktop, is expected to win.
        const QByteArray entries = "[Default Applications]\nx-scheme-handler/http=surfer.desktop;other.desktop;\n";
        // The surfer entry's Exec quotes a path with a space, which stays one program. Its "%u" is
        // dropped, its "%%" becomes "%", and the Exec line of its "[Desktop Action New]" section
        // is ignored.
        QTest::newRow("user's choice") << entries << QByteArray() << "/opt/Surf Board/surf"
                                       << QStringList{"--new-window", "100%"};
        // When both lists name a handler, the one in the config folder wins.
        QTest::newRow("user's choice before the system's")
            << entries << QByteArray("[Default Applications]\nx-scheme-handler/http=plain.desktop\n")
            << "/opt/Surf Board/surf" << QStringList{"--new-window", "100%"};
        QTest::newRow("system's choice") << QByteArray() << QByteArray("[Default Applications]\nx-scheme-handler/http=plain.desktop\n")
                                         << "plainbrowser" << QStringList{};
        // A handler listed only under "[Added Associations]" is also used.
        QTest::newRow("added association") << QByteArray("[Added Associations]\nx-scheme-handler/http=plain.desktop;\n")
                                           << QByteArray() << "plainbrowser" << QStringList{};
        // Only the http scheme handler counts; a text/html default gives no browser.
        QTest::newRow("no handler") << QByteArray("[Default Applications]\ntext/html=surfer.desktop\n") << QByteArray()
                                    << "" << QStringList{};
        // A handler whose desktop file does not exist gives no browser.
        QTest::newRow("handler without entry") << QByteArray("[Default Applications]\nx-scheme-handler/http=gone.desktop\n")
                                               << QByteArray() << "" << QStringList{};
        QTest::newRow("no lists") << QByteArray() << QByteArray() << "" << QStringList{};
    }

    void browserCommands()
    {
        QFETCH(QByteArray, userList);
        QFETCH(QByteArray, systemList);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QTemporaryDir config, data;
        // An empty column means that list file is not written at all.
        if (!userList.isEmpty())
            Write(config.filePath(QStringLiteral("mimeapps.list")), userList);
        if (!systemList.isEmpty())
            Write(data.filePath(QStringLiteral("applications/mimeapps.list")), systemList);
        // Both desktop entries always exist in the data folder's applications directory; only the
        // lists decide which one is chosen.
        Write(data.filePath(QStringLiteral("applications/surfer.desktop")),
              "[Desktop Entry]\nName=Surf\nExec=\"/opt/Surf Board/surf\" --new-window %u 100%%\n[Desktop Action New]\nExec=wrong\n");
        Write(data.filePath(QStringLiteral("applications/plain.desktop")), "[Desktop Entry]\nExec=plainbrowser %U\n");
        // The config and data folders are passed as one-element search lists.
        const std::optional<TBrowserCommand> command = DefaultBrowserCommand({config.path()}, {data.path()});
        // A command is expected exactly when the row names a program.
        QCOMPARE(command.has_value(), !program.isEmpty());
        if (command) {
            QCOMPARE(command->program, program);
            QCOMPARE(command->arguments, arguments);
        }
    }
};

QTEST_MAIN(TestDefaultBrowser)
#include "test_defaultbrowser.moc"
