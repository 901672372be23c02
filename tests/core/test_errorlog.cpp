// The error log block, the e-mail report link and the fallback dialog.

#include "AppState.h"
#include "ErrorLog.h"
#include "TestSupport.h"
#include "UiHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrlQuery>
#include <QtTest>

namespace {
// Shared error info for the tests below; unit, method and message fill block entries 7 to 9, and
// the message has no line break, so each block stays twelve entries long.
const TExceptionInfoStructure kInfo{QStringLiteral("Database"), QStringLiteral("SaveNewEvent"),
                                    QStringLiteral("A database error has occured. disk I/O error")};
} // namespace

class TestErrorLog : public QObject {
    Q_OBJECT
private slots:
    // The date text is passed in rather than read from the clock, so every entry can be compared
    // exactly; the empty entries 1, 4, 6 and 11 separate the header, the user, the version
    // sentence, the details and the closing row of 52 asterisks.
    void blockHasTwelveLinesInOrder()
    {
        TTestProgramFolder folder(false);
        // Entry 5 shows only the number from gblAppVersion inside its own sentence; the leading
        // "Version " word of the global does not appear.
        gblAppVersion = QStringLiteral("Version 2.1.0.7");
        // The user name in entry 3 is whatever the installed source returns.
        SetLogUserNameSource([] { return QStringLiteral("Pat"); });
        const QStringList block = BuildLogBlock(kInfo, QStringLiteral("06/24/2005 6:05:00 AM"));
        QCOMPARE(block.size(), 12);
        QCOMPARE(block[0], QStringLiteral("******************** LOG INFO **********************"));
        QCOMPARE(block[2], QStringLiteral("06/24/2005 6:05:00 AM"));
        QCOMPARE(block[3], QStringLiteral("User Name:\tPat"));
        QCOMPARE(block[5], QStringLiteral("The following error occured in Halvora version 2.1.0.7:"));
        QCOMPARE(block[7], QStringLiteral("Unit Name:\tDatabase"));
        QCOMPARE(block[8], QStringLiteral("Method Name:\tSaveNewEvent"));
        QCOMPARE(block[9], QStringLiteral("Error Message:\t") + kInfo.ErrorMessage);
        QCOMPARE(block[10], QString(52, QLatin1Char('*')));
        QVERIFY(block[1].isEmpty() && block[4].isEmpty() && block[6].isEmpty() && block[11].isEmpty());
    }

    // The first error creates the log, later ones append; "No" sends nothing.
    void writesAndAppendsAndAsks()
    {
        // No answer is queued on the recorder, so each question gets the recorder's default reply
        // and no link is opened.
        TTestProgramFolder folder(false);
        TRecordingUi ui;
        WriteToLog(kInfo);
        WriteToLog(kInfo);
        const QStringList lines = ErrorLogText(folder.path()).split(QLatin1Char('\n'));
        QCOMPARE(lines.count(QStringLiteral("******************** LOG INFO **********************")), 2);
        QCOMPARE(lines.size(), 25);   // two blocks of 12 lines and the final line end
        // The question is asked once for each write, with Yes and No buttons, also when the log
        // already exists.
        QCOMPARE(ui.count(QStringLiteral("Would you like to report this error via e-mail?")), 2);
        QCOMPARE(ui.messages[0].buttons, TUiService::YesNoButtons);
        QVERIFY(ui.openedUrls.empty());
    }

    // A message or a user name with line breaks cannot add lines to the
    // block: each value stays on its own line, its breaks escaped.
    void valuesCannotForgeLines()
    {
        TTestProgramFolder folder(false);
        TRecordingUi ui;
        // The name holds a CR LF followed by a fake field; written raw, it would read as a Unit
        // Name entry of its own.
        frmMainState().CurrentUserName = QStringLiteral("Pat\r\nUnit Name:\tForged");
        // The message holds a real break, a full row of asterisks like the block's closing row,
        // and a literal backslash followed by n.
        WriteToLog({QStringLiteral("Database"), QStringLiteral("SaveNewEvent"),
                    QStringLiteral("bad\n****************************************************\n\\n end")});
        const QStringList lines = ErrorLogText(folder.path()).split(QLatin1Char('\n'));
        // Thirteen pieces are one block of twelve plus the empty piece after the final line end,
        // so no break inside a value reached the file.
        QCOMPARE(lines.size(), 13);
        QCOMPARE(lines[3], QStringLiteral("User Name:\tPat\\r\\nUnit Name:\tForged"));
        // Each break becomes a backslash and an n, and a backslash already in the value is
        // doubled, so an escaped break and a typed backslash-n stay distinguishable.
        QCOMPARE(lines[9], QStringLiteral("Error Message:\tbad\\n") + QString(52, QLatin1Char('*'))
                               + QStringLiteral("\\n\\\\n end"));
        // Only the block's own closing row is a full row of 52 asterisks; the forged row stays
        // inside the message entry.
        QCOMPARE(lines.count(QString(52, QLatin1Char('*'))), 1);
    }

    void yesOpensTheReportLink()
    {
        TTestProgramFolder folder(false);
        TRecordingUi ui;
        // With Yes queued, the question returns it, so WriteToLog opens the report link through
        // the recorder.
        ui.answers.push_back(TUiService::Yes);
        WriteToLog(kInfo);
        QCOMPARE(int(ui.openedUrls.size()), 1);
        const QUrl url = ui.openedUrls[0];
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        // The mailto path holds only the feedback address; subject and body travel as query items.
        QCOMPARE(url.path(), FeedbackAddress());
    }

    // Nothing in a message can add recipients or headers to the report.
    void reportLinkKeepsEveryPartInItsField()
    {
        TTestProgramFolder folder(false);
        // The version set here feeds the subject, where only its number appears.
        gblAppVersion = QStringLiteral("Version 1.0.0.1");
        // The message carries an extra cc and bcc pair, a percent-encoded CR LF with a header, a
        // second query start and a fragment marker.
        const TExceptionInfoStructure hostile{QStringLiteral("Unit"), QStringLiteral("Proc"),
                                              QStringLiteral("boom&cc=evil@example.com&bcc=x%0D%0ABcc: y?to=z#frag")};
        // Built directly rather than through WriteToLog, with a fixed date text and user id 7, so
        // the body can be checked exactly.
        const QUrl url = BuildErrorReportUrl(QStringLiteral("feedback@brellcotworks.com"), hostile,
                                             QStringLiteral("01/02/2026 1:00:00 PM"), 7);
        const QUrlQuery query(url);
        QStringList keys;
        for (const auto &item : query.queryItems())
            keys << item.first;
        // Only the two items the builder sets exist, in this order; the ampersands inside the
        // message did not split it into more items.
        QCOMPARE(keys, (QStringList{QStringLiteral("subject"), QStringLiteral("body")}));
        QCOMPARE(url.path(), QStringLiteral("feedback@brellcotworks.com"));
        // The '#' in the message is encoded, so the URL has no fragment.
        QCOMPARE(url.fragment(), QString());
        // Fully decoded, the body gives back the message unchanged, with its Error entry ending in
        // CR LF.
        const QString body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
        QVERIFY(body.contains(QStringLiteral("Error:\t\t") + hostile.ErrorMessage + QStringLiteral("\r\n")));
        QVERIFY(body.contains(QStringLiteral("UserID:\t\t7\r\n")));
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Error Report from Halvora (version 1.0.0.1)"));
        // In the raw URL the message's ampersand is encoded, so it cannot begin a cc field.
        QVERIFY(!url.toString(QUrl::FullyEncoded).contains(QStringLiteral("&cc=")));
    }

    void unwritableLogShowsTheOkDialog()
    {
        TTestProgramFolder folder(false);
        TRecordingUi ui;
        // A folder in place of the log file cannot be opened for appending.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Halvora.log")));
        // Opening for append fails, so no question is asked: one message with only an OK button
        // carries the method and the message instead.
        WriteToLog(kInfo);
        QCOMPARE(int(ui.messages.size()), 1);
        QCOMPARE(ui.messages[0].buttons, TUiService::OkButton);
        QVERIFY(ui.messages[0].text.startsWith(
            QStringLiteral("The following error occurred in Halvora and was unable to be written to the log file:")));
        QVERIFY(ui.messages[0].text.contains(QStringLiteral("Method:\tSaveNewEvent")));
        QVERIFY(ui.messages[0].text.contains(kInfo.ErrorMessage));
    }

    void failedMailOpenShowsTheOkDialogAfterLogging()
    {
        TTestProgramFolder folder(false);
        TRecordingUi ui;
        // The recorder reports the mail link as not opened, so after the Yes a second, plain
        // message shows the error without the log-file sentence.
        ui.openResult = false;
        ui.answers.push_back(TUiService::Yes);
        WriteToLog(kInfo);
        QCOMPARE(int(ui.messages.size()), 2);
        QVERIFY(ui.messages[1].text.startsWith(QStringLiteral("The following error occurred in Halvora:")));
    }

    void fontScale()
    {
        // Both values are pinned exactly: 96 gives no scaling, and 120 gives 1.35, not the plain
        // ratio 120/96 = 1.25.
        QCOMPARE(FontScaleForDpi(96), 1.0);
        QCOMPARE(FontScaleForDpi(120), 1.35);
    }

    void safeTargets_data()
    {
        // Each row maps a typed link target to the URL that may be opened; an empty expected
        // string means the target is refused.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expected");
        // A target without a scheme is taken as a web address and gets http.
        QTest::newRow("no scheme") << "www.example.org/race" << "http://www.example.org/race";
        QTest::newRow("https") << "https://example.org" << "https://example.org";
        // Schemes other than http and https are refused even when well formed.
        QTest::newRow("file scheme") << "file:///etc/passwd" << "";
        QTest::newRow("javascript") << "javascript:alert(1)" << "";
        QTest::newRow("mailto") << "mailto:a@b.c" << "";
        // A local path is accepted only inside the program folder's courses folder, as the next
        // test shows.
        QTest::newRow("outside courses") << "/etc/passwd" << "";
        QTest::newRow("empty") << "" << "";
    }

    void safeTargets()
    {
        QFETCH(QString, target);
        QFETCH(QString, expected);
        // A program folder exists for each row, since local paths are judged against the courses
        // folder inside it.
        TTestProgramFolder folder(false);
        QCOMPARE(SafeTargetUrl(target).toString(), expected);
    }

    void courseMapInsideCoursesFolderOpens()
    {
        TTestProgramFolder folder(false);
        // folder.path() ends with a separator, so the names below are appended to it directly.
        QDir(folder.path()).mkpath(QStringLiteral("courses"));
        const QString map = folder.path() + QStringLiteral("courses/crs_3.png");
        QFile f(map);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("png");
        f.close();
        // An accepted file comes back as a file URL of its canonical path, with links and dot
        // segments resolved.
        QCOMPARE(SafeTargetUrl(map), QUrl::fromLocalFile(QFileInfo(map).canonicalFilePath()));
        const QString script = folder.path() + QStringLiteral("courses/run.sh");
        QFile s(script);
        QVERIFY(s.open(QIODevice::WriteOnly));
        s.close();
        // A file in the same folder with another extension is still refused, so its place alone
        // does not make a target acceptable.
        QVERIFY(SafeTargetUrl(script).isEmpty());
        // A path that leaves the folder through '..' and comes back still resolves inside it and
        // is accepted.
        QVERIFY(SafeTargetUrl(folder.path() + QStringLiteral("courses/../courses/crs_3.png")).isValid());
    }
};

QTEST_MAIN(TestErrorLog)
#include "test_errorlog.moc"
