#pragma once
// The only way an importer talks to the user: the duplicate question and
// information or error texts. The import dialog answers with message boxes;
// tests answer from a script, so every importer runs without a window.

#include <QString>
#include <QStringList>

#include <deque>

class TImportPrompt {
public:
    enum TDuplicateAnswer { DuplicateYes, DuplicateNo, DuplicateNoToAll, DuplicateYesToAll };

    virtual ~TImportPrompt() = default;
    // "An event being imported matches one that already exists: ..."; the
    // buttons Yes, No, No to All and Yes to All.
    virtual TDuplicateAnswer AskDuplicate(const QString &text) = 0;
    virtual void Information(const QString &text) = 0;
    virtual void Error(const QString &text) = 0;
};

// Answers from a queue and records every text; with an empty queue every
// duplicate question is answered with the fallback answer.
class TScriptedImportPrompt final : public TImportPrompt {
public:
    std::deque<TDuplicateAnswer> answers;
    TDuplicateAnswer fallback = DuplicateNo;
    QStringList questions;
    QStringList informations;
    QStringList errors;

    TDuplicateAnswer AskDuplicate(const QString &text) override
    {
        questions << text;
        if (answers.empty())
            return fallback;
        const TDuplicateAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Information(const QString &text) override { informations << text; }
    void Error(const QString &text) override { errors << text; }
};
