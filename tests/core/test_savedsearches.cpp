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

QString SearchText(const TStoredSearch &s)
{
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(s.caption, s.start.toString(Qt::ISODate), s.end.toString(Qt::ISODate))
        .arg(s.kind)
        .arg(s.order);
}

// The user's searches as the file on disk holds them (read from a copy, which
// Qt does not share with the program's view of the settings): captions, or
// with values as well.
QStringList StoredOnDisk(const QString &file, int user, bool values = false)
{
    const QString copy = file + QStringLiteral(".copy.ini");
    QFile::remove(copy);
    if (!QFile::copy(file, copy))
        return {QStringLiteral("<no file>")};
    QStringList out;
    {
        QSettings s(copy, QSettings::IniFormat);
        s.beginGroup(QStringLiteral("Settings/UserSearches_%1").arg(user));
        for (const QString &key : s.childGroups()) {
            s.beginGroup(key);
            TStoredSearch search;
            search.caption = DecodeKeySegment(key);
            search.start = QDate::fromString(s.value(QStringLiteral("StartDate")).toString(), QStringLiteral("MM/dd/yyyy"));
            search.end = QDate::fromString(s.value(QStringLiteral("EndDate")).toString(), QStringLiteral("MM/dd/yyyy"));
            search.kind = s.value(QStringLiteral("SearchType")).toInt();
            search.order = s.value(QStringLiteral("OrderBy")).toInt();
            s.endGroup();
            out << (values ? SearchText(search) : search.caption);
        }
    }
    QFile::remove(copy);
    out.sort();
    return out;
}

// Two searches of user 1's: "Spring" (after 03/01/2006, first) and "Other"
// (before 01/01/2007, second).
void SaveSpringAndOther(TSavedSearchSettings &s)
{
    s.Save(QStringLiteral("Spring"), SEARCH_AFTER_DATE, QDate(2006, 3, 1), QDate(2006, 3, 2), 0);
    s.Save(QStringLiteral("Other"), SEARCH_BEFORE_DATE, QDate(2007, 1, 1), QDate(2007, 1, 1), 1);
}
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
        SaveSpringAndOther(s);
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

    // Commit tells whether the settings file took the change. A file left in
    // place read-only, and one whose folder is a regular file (its searches
    // can no longer be read either: a search to remove or move is not found,
    // yet nothing could have been written). A damaged file is written anew
    // from what Qt could read, which stores the change.
    void commitTellsWhetherTheFileWasWritten_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("written");
        QTest::newRow("writable") << "" << "save" << true;
        QTest::newRow("read-only file") << "read-only" << "save" << false;
        QTest::newRow("a file where a folder belongs") << "blocked" << "save" << false;
        QTest::newRow("remove, a file where a folder belongs") << "blocked" << "remove" << false;
        QTest::newRow("move, a file where a folder belongs") << "blocked" << "move" << false;
        QTest::newRow("damaged file") << "damaged" << "save" << true;
        QTest::newRow("damaged read-only file") << "damaged read-only" << "save" << false;
    }
    void commitTellsWhetherTheFileWasWritten()
    {
        QFETCH(QString, fault);
        QFETCH(QString, change);
        QFETCH(bool, written);
        TTestProgramFolder folder;
        {
            TSavedSearchSettings s(1);
            s.Save(QStringLiteral("Kept"), SEARCH_BEFORE_DATE, QDate(2007, 1, 1), QDate(2007, 1, 1), 0);
            QVERIFY(s.Commit());
        }
        const QString file = OpenSettingsKey()->fileName();
        if (fault == QLatin1String("blocked")) {
            QFile blocker(folder.path() + QStringLiteral("blocker"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            for (const auto format : {QSettings::IniFormat, QSettings::NativeFormat})
                QSettings::setPath(format, QSettings::UserScope, blocker.fileName() + QStringLiteral("/settings"));
        } else if (fault.startsWith(QLatin1String("damaged"))) {
            // The last line cannot be read: the section it opens is lost.
            QFile damaged(file);
            QVERIFY(damaged.open(QIODevice::Append));
            damaged.write("[Settings\nLost=1\n");
        }
        TUnwritableFile unwritable(file);
        if (!fault.endsWith(QLatin1String("read-only")))
            unwritable.Release();
        TSavedSearchSettings s(1);
        if (change == QLatin1String("save"))
            QVERIFY(s.Save(QStringLiteral("Spring"), SEARCH_AFTER_DATE, QDate(2006, 3, 1), QDate(2006, 3, 1), 1));
        else if (change == QLatin1String("remove"))
            s.Remove(QStringLiteral("Kept"));
        else
            QVERIFY(s.Move(QStringLiteral("Kept"), QStringLiteral("Winter")));
        QString told;
        QCOMPARE(s.Commit(&told), written);
        QVERIFY2(written ? told.isEmpty() : told.contains(QStringLiteral("cannot be written")), qPrintable(told));
        if (fault != QLatin1String("blocked"))
            QCOMPARE(StoredOnDisk(file, 1), written ? (QStringList{"Kept", "Spring"}) : QStringList{"Kept"});
    }

    // A change the file did not take is undone where it was made: the next
    // write of the settings file that succeeds, by whatever part of the
    // program, does not store it. Saving what is stored already writes
    // nothing, so it succeeds on a read-only file.
    void refusedChangesAreNeverWrittenLater_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("written");
        QTest::newRow("new search") << "new" << false;
        QTest::newRow("other dates") << "dates" << false;
        QTest::newRow("other order") << "order" << false;
        QTest::newRow("moved") << "move" << false;
        QTest::newRow("moved and changed") << "move and save" << false;
        QTest::newRow("removed") << "remove" << false;
        QTest::newRow("the same values") << "same" << true;
    }
    void refusedChangesAreNeverWrittenLater()
    {
        QFETCH(QString, change);
        QFETCH(bool, written);
        TTestProgramFolder folder;
        {
            TSavedSearchSettings s(1);
            SaveSpringAndOther(s);
            QVERIFY(s.Commit());
        }
        const QString file = OpenSettingsKey()->fileName();
        const QStringList before = StoredOnDisk(file, 1, true);
        TUnwritableFile unwritable(file);
        QVERIFY(unwritable.holds());
        {
            TSavedSearchSettings s(1);
            if (change == QLatin1String("new")) {
                s.Save(QStringLiteral("Summer"), SEARCH_AFTER_DATE, QDate(2006, 6, 1), QDate(2006, 6, 1), 2);
            } else if (change == QLatin1String("dates")) {
                s.Save(QStringLiteral("Spring"), SEARCH_AFTER_DATE, QDate(2006, 4, 1), QDate(2006, 3, 2), 0);
            } else if (change == QLatin1String("order")) {
                s.Save(QStringLiteral("Spring"), SEARCH_AFTER_DATE, QDate(2006, 3, 1), QDate(2006, 3, 2), 1);
                s.Save(QStringLiteral("Other"), SEARCH_BEFORE_DATE, QDate(2007, 1, 1), QDate(2007, 1, 1), 0);
            } else if (change.startsWith(QLatin1String("move"))) {
                QVERIFY(s.Move(QStringLiteral("Spring"), QStringLiteral("Summer")));
                if (change.endsWith(QLatin1String("save")))
                    s.Save(QStringLiteral("Summer"), SEARCH_AFTER_DATE, QDate(2006, 6, 1), QDate(2006, 6, 1), 0);
            } else if (change == QLatin1String("remove")) {
                s.Remove(QStringLiteral("Spring"));
            } else {
                SaveSpringAndOther(s);
            }
            QCOMPARE(s.Commit(), written);
            // The settings show what the file holds.
            QStringList shown;
            for (const TStoredSearch &search : s.ReadAll())
                shown << SearchText(search);
            shown.sort();
            QCOMPARE(shown, before);
        }
        unwritable.Release();
        auto other = OpenSettingsKey();
        other->setValue(QStringLiteral("Written"), 1);
        QVERIFY(WriteSettings(*other));
        QCOMPARE(StoredOnDisk(file, 1, true), before);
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
