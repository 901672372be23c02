// Saved searches in the settings: captions as key names, moves, the refusals
// that keep one caption for one search, and reading them back.

#include "Records.h"
#include "SavedSearches.h"
#include "Settings.h"
#include "TestSupportCore.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {
// Counts the times a file is written from now on: QSettings writes a new file
// beside it and moves that onto its name. The kernel merges an event into an
// identical one just before it, so the files closed after writing are watched
// too (the new file, the lock file): each move then stands apart.
class TFileWrites {
public:
    explicit TFileWrites(const QString &file)
        : m_name(QFileInfo(file).fileName().toLocal8Bit()), m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                              IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~TFileWrites()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool watching() const { return m_fd >= 0; }
    int count()
    {
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char *p = buffer; p < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(p);
                if ((event->mask & IN_MOVED_TO) && event->len && m_name == event->name)
                    ++m_count;
                p += sizeof(inotify_event) + event->len;
            }
        }
        return m_count;
    }

private:
    QByteArray m_name;
    int m_fd;
    int m_count = 0;
};
} // namespace

class TestSavedSearches : public QObject {
    Q_OBJECT
private slots:
    void captionsByKind()
    {
        const QDate a(2006, 5, 1), b(2006, 5, 31);
        QCOMPARE(SavedSearchCaption(SEARCH_SPECIFIED_DATE, a, b), QStringLiteral("05/01/2006"));
        QCOMPARE(SavedSearchCaption(SEARCH_BETWEEN_DATES, a, b), QStringLiteral("05/01/2006 - 05/31/2006"));
        QCOMPARE(SavedSearchCaption(SEARCH_BEFORE_DATE, a, b), QStringLiteral("Before 05/01/2006"));
        QCOMPARE(SavedSearchCaption(SEARCH_AFTER_DATE, a, b), QStringLiteral("After 05/01/2006"));
        QCOMPARE(SavedSearchCaption(SEARCH_ALL_DATES, a, b), QString());
    }

    void storedUnderTheCaption()
    {
        TTestProgramFolder folder;
        TSavedSearchSettings s(7);
        QVERIFY(!s.Exists());
        QVERIFY(s.Save(QStringLiteral("05/01/2006 - 05/31/2006"), SEARCH_BETWEEN_DATES, QDate(2006, 5, 1),
                       QDate(2006, 5, 31), 0));
        // Slashes of the caption stay inside one key segment.
        auto raw = OpenSettingsKey(QStringLiteral("UserSearches_7"));
        QCOMPARE(raw->childGroups(), QStringList{QStringLiteral("05%2F01%2F2006 - 05%2F31%2F2006")});
        raw->beginGroup(raw->childGroups().front());
        QCOMPARE(raw->value(QStringLiteral("StartDate")).toString(), QStringLiteral("05/01/2006"));
        QCOMPARE(raw->value(QStringLiteral("EndDate")).toString(), QStringLiteral("05/31/2006"));
        QCOMPARE(raw->value(QStringLiteral("SearchType")).toInt(), 1);
        QCOMPARE(raw->value(QStringLiteral("OrderBy")).toInt(), 0);
        // Per user: another user sees none of them.
        QVERIFY(!TSavedSearchSettings(8).Exists());
    }

    void moves_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("captionsAfter");
        const QStringList unchanged{"Other", "Spring"};
        QTest::newRow("new caption") << "Spring block" << true << QStringList{"Other", "Spring block"};
        QTest::newRow("caption of another search") << "Other" << false << unchanged;
        QTest::newRow("same caption") << "Spring" << true << unchanged;
        QTest::newRow("empty") << "" << false << unchanged;
        QTest::newRow("slash and percent") << "50% / 100%\\x" << true << QStringList{"50% / 100%\\x", "Other"};
        QTest::newRow("looks encoded") << "%2F" << true << QStringList{"%2F", "Other"};
    }
    void moves()
    {
        QFETCH(QString, to);
        QFETCH(bool, accepted);
        QFETCH(QStringList, captionsAfter);
        TTestProgramFolder folder;
        TSavedSearchSettings s(1);
        s.Save(QStringLiteral("Spring"), SEARCH_AFTER_DATE, QDate(2006, 3, 1), QDate(2006, 3, 2), 0);
        s.Save(QStringLiteral("Other"), SEARCH_BEFORE_DATE, QDate(2007, 1, 1), QDate(2007, 1, 1), 1);
        QCOMPARE(s.Move(QStringLiteral("Spring"), to), accepted);

        QStringList captions;
        for (const TStoredSearch &stored : s.ReadAll())
            captions << stored.caption;
        captions.sort();
        QCOMPARE(captions, captionsAfter);
        // The moved search keeps its values; the other one is untouched.
        for (const TStoredSearch &stored : s.ReadAll()) {
            if (stored.caption == QLatin1String("Other")) {
                QCOMPARE(stored.kind, SEARCH_BEFORE_DATE);
                QCOMPARE(stored.start, QDate(2007, 1, 1));
            } else {
                QCOMPARE(stored.kind, SEARCH_AFTER_DATE);
                QCOMPARE(stored.start, QDate(2006, 3, 1));
                QCOMPARE(stored.order, 0);
            }
        }
    }

    // Closing rewrites every search with its position. The settings file is
    // written once for all of them, not once per search: with a write per
    // search, each writing every search, closing with 2,000 took minutes.
    void savingManySearchesWritesTheFileOnce()
    {
        TTestProgramFolder folder;
        const int user = 3;
        OpenSettingsKey()->setValue(QStringLiteral("Kept"), 1);   // the file exists before
        TFileWrites writes(OpenSettingsKey()->fileName());
        QVERIFY(writes.watching());
        const int count = 300;
        {
            TSavedSearchSettings s(user);
            for (int i = count - 1; i >= 0; --i)
                QVERIFY(s.Save(QStringLiteral("Search %1").arg(i), SEARCH_BEFORE_DATE, QDate(2006, 1, 1).addDays(i),
                               QDate(2006, 1, 1).addDays(i), i));
        }
        QCOMPARE(writes.count(), 1);

        // What was stored is the same as one search at a time stores.
        const std::vector<TStoredSearch> read = TSavedSearchSettings(user).ReadAll();
        QCOMPARE(int(read.size()), count);
        auto raw = OpenSettingsKey(QStringLiteral("UserSearches_3/Search 7"));
        QCOMPARE(raw->childKeys(), (QStringList{"EndDate", "OrderBy", "SearchType", "StartDate"}));
        QCOMPARE(raw->value(QStringLiteral("StartDate")).toString(), QStringLiteral("01/08/2006"));
        QCOMPARE(raw->value(QStringLiteral("SearchType")).toInt(), int(SEARCH_BEFORE_DATE));
        QCOMPARE(raw->value(QStringLiteral("OrderBy")).toInt(), 7);
        QCOMPARE(OpenSettingsKey()->value(QStringLiteral("Kept")).toInt(), 1);
    }

    // Commit tells whether the settings file took what was saved. The file
    // is made unwritable by a regular file in the place of a folder on its
    // path, which stops a user whom file modes do not stop (tests may run as
    // root) as well.
    void commitTellsWhetherTheFileWasWritten_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("failure");
        QTest::newRow("writable") << "" << "";
        QTest::newRow("a file where a folder belongs") << "blocked" << "cannot be written";
        // Qt writes such a file anew from what it could read: what it could
        // not read is lost, and a failed write can no longer be told.
        QTest::newRow("damaged file") << "damaged" << "is damaged";
    }
    void commitTellsWhetherTheFileWasWritten()
    {
        QFETCH(QString, fault);
        QFETCH(QString, failure);
        TTestProgramFolder folder;
        const QString file = OpenSettingsKey()->fileName();
        if (fault == QLatin1String("blocked")) {
            QFile blocker(folder.path() + QStringLiteral("blocker"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            for (const auto format : {QSettings::IniFormat, QSettings::NativeFormat})
                QSettings::setPath(format, QSettings::UserScope, blocker.fileName() + QStringLiteral("/settings"));
        } else if (fault == QLatin1String("damaged")) {
            QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
            QFile damaged(file);
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write("[Settings\nKept=1\n");
        }
        TSavedSearchSettings s(1);
        QVERIFY(s.Save(QStringLiteral("Spring"), SEARCH_AFTER_DATE, QDate(2006, 3, 1), QDate(2006, 3, 1), 0));
        QString told;
        QCOMPARE(s.Commit(&told), failure.isEmpty());
        QVERIFY2(failure.isEmpty() ? told.isEmpty() : told.contains(failure), qPrintable(told));
        if (failure.isEmpty())
            QVERIFY(QFileInfo(file).size() > 0);
    }

    void emptyCaptionIsNeverStored()
    {
        TTestProgramFolder folder;
        TSavedSearchSettings s(1);
        QVERIFY(!s.Save(QString(), SEARCH_AFTER_DATE, QDate(2006, 3, 1), QDate(2006, 3, 1), 0));
        QVERIFY(!s.Exists());
    }

    void readingStopsAtUnreadableDates()
    {
        TTestProgramFolder folder;
        TSavedSearchSettings s(1);
        s.Save(QStringLiteral("A"), SEARCH_AFTER_DATE, QDate(2006, 3, 1), QDate(2006, 3, 1), 0);
        s.Save(QStringLiteral("C"), SEARCH_AFTER_DATE, QDate(2006, 3, 1), QDate(2006, 3, 1), 2);
        {
            auto raw = OpenSettingsKey(QStringLiteral("UserSearches_1/B"));
            raw->setValue(QStringLiteral("StartDate"), QStringLiteral("31/31/2006"));
            raw->setValue(QStringLiteral("EndDate"), QStringLiteral("03/01/2006"));
            raw->setValue(QStringLiteral("SearchType"), 3);
        }
        QString unreadable;
        const std::vector<TStoredSearch> read = s.ReadAll(&unreadable);
        QCOMPARE(int(read.size()), 1);
        QCOMPARE(read[0].caption, QStringLiteral("A"));
        QCOMPARE(unreadable, QStringLiteral("B"));
    }
};

QTEST_GUILESS_MAIN(TestSavedSearches)
#include "test_savedsearches.moc"
