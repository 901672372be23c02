#pragma once
// Shared fixtures: a temporary program folder with its own data file (made from
// data/schema.sql) and settings, and a recorder in place of the message boxes.

#include "UiService.h"

#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <memory>

class TdbModule;

struct TRecordedMessage {
    TUiService::Kind kind;
    QString text;
    TUiService::Buttons buttons;
};

class TRecordingUi final : public TUiService {
public:
    TRecordingUi();
    ~TRecordingUi() override;
    Answer message(Kind kind, const QString &text, Buttons buttons, QWidget *parent) override;
    bool openUrl(const QUrl &url) override;
    void beep() override { ++beeps; }

    // Answers for the next Yes/No questions, in order; when none is queued the
    // recorder answers No (so nothing is reported by e-mail by accident).
    std::deque<Answer> answers;
    std::vector<TRecordedMessage> messages;
    std::vector<QUrl> openedUrls;
    bool openResult = true;
    int beeps = 0;

    // Messages whose text contains the fragment.
    int count(const QString &fragment) const;
    QString lastText() const { return messages.empty() ? QString() : messages.back().text; }
};

// A temporary program folder: settings, log, data file and courses folder.
class TTestProgramFolder {
public:
    // createDataFile: make data/Halvora.add from the schema.
    explicit TTestProgramFolder(bool createDataFile = true);
    ~TTestProgramFolder();
    QString path() const;          // ends with '/'
    QString dataFile() const;
    // Resets the shared state and caches the program keeps between windows.
    static void resetProgramState();

private:
    QTemporaryDir m_dir;
};

// A program folder with a connected, seeded data module installed as dbModule().
class TTestDatabase {
public:
    explicit TTestDatabase(bool seed = true);
    ~TTestDatabase();
    TdbModule &db() { return *m_db; }
    QString path() const { return m_folder.path(); }
    // Adds a user and makes it current; its identifier.
    int addUser(const QString &name = QStringLiteral("Pat"), const QString &weight = QStringLiteral("70"));

private:
    TTestProgramFolder m_folder;
    std::unique_ptr<TdbModule> m_db;
};

// Runs a whole SQL script (statements separated by ';' at line ends).
bool RunSqlScript(const QString &databaseFile, const QString &scriptFile);
