// The lookup caches, their refills, the lookups over them and the combo and
// list loaders, against a temporary data file.

#include "AppState.h"
#include "DataModule.h"
#include "ListLoaders.h"
#include "Lookups.h"
#include "StoreChanges.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

QStringList Texts(const QComboBox &combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    return texts;
}

QStringList Texts(const QListWidget &list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

int AddCourse(TdbModule &db, const QString &name, const QString &map = QString())
{
    return db.Reference()
        .SaveNewCourse(name, QStringLiteral("d"), QStringLiteral("1"), 10, QStringLiteral("01/01/2024"), map)
        .toInt();
}

int AddEventType(TdbModule &db, const QString &name, int classCode = EVENT_CLASS_RUN)
{
    db.Reference().SaveNewEventType(name, QString(), classCode);
    return int(db.LastInsertId());
}

int AddGear(TdbModule &db, const QString &name, const QString &initial = QStringLiteral("0"))
{
    db.Reference().SaveNewGear(name, 8, QStringLiteral("01/01/2024"), initial, 10, true);
    return int(db.LastInsertId());
}

void AddEvent(TdbModule &db, int userId, int typeId, int courseId)
{
    db.RunSQL(QStringLiteral("insert into event (evt_user_id, evt_et_id, evt_crs_id) values (?, ?, ?)"),
              {userId, typeId, courseId});
}

} // namespace

class TestCaches : public QObject {
    Q_OBJECT
private slots:
    // ------------------------------------------------------------ following the store

    void cachesFollowCommittedWritesAndIgnoreRolledBackOnes()
    {
        TTestDatabase t;
        // Outside any transaction, each write is seen at once.
        const int course = AddCourse(t.db(), QStringLiteral("River Loop"));
        // GetCourseID ignores case, so the lower-case "river loop" finds the course stored as
        // "River Loop".
        QCOMPARE(GetCourseID(QStringLiteral("river loop")), course);
        // The rename passes the cached entry as the course's prior state; afterwards the cache
        // answers to the new name and no longer to the old one.
        t.db().Reference().UpdateCourseInfo(course, QStringLiteral("Lake Loop"), QStringLiteral("d"),
                                            QStringLiteral("1"), 10, QStringLiteral("01/01/2024"), QString(), false, -1,
                                            QString(), QString(), false, *GetCourseInformation(course));
        QCOMPARE(GetCourseID(QStringLiteral("Lake Loop")), course);
        QCOMPARE(GetCourseID(QStringLiteral("River Loop")), -1);

        // A committed group is seen once it commits, not before.
        int type = -1, gear = -1;
        // Inside the group the rows are already in the store, yet the event type lookup still
        // gives -1, so the caches take the new rows only when the outermost group commits.
        t.db().Transaction([&] {
            type = AddEventType(t.db(), QStringLiteral("Hill Repeats"));
            gear = AddGear(t.db(), QStringLiteral("Red Shoes"));
            QCOMPARE(GetEventTypeID(QStringLiteral("Hill Repeats")), -1);
        });
        // After the commit, both lookups find the new rows whatever the case of the name.
        QCOMPARE(GetEventTypeID(QStringLiteral("hill repeats")), type);
        QCOMPARE(GetGearID(QStringLiteral("RED SHOES")), gear);

        // A group that is rolled back leaves the caches as the store holds them,
        // even when a nested group made an entry and committed its savepoint.
        const auto coursesBefore = gblCourseInfo.size();
        // The outer group throws after the inner group committed its savepoint;
        // QVERIFY_THROWS_EXCEPTION passes only if Transaction lets the exception out once it has
        // rolled back.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, t.db().Transaction([&] {
            t.db().Transaction([&] { AddCourse(t.db(), QStringLiteral("Ghost Course")); });
            AddEventType(t.db(), QStringLiteral("Ghost Type"));
            throw std::runtime_error("stop");
        }));
        QCOMPARE(GetCourseID(QStringLiteral("Ghost Course")), -1);
        QCOMPARE(GetEventTypeID(QStringLiteral("Ghost Type")), -1);
        // The cache size equals both its size before the group and the course table's row count,
        // so the cache agrees with the store.
        QCOMPARE(gblCourseInfo.size(), coursesBefore);
        QCOMPARE(int(gblCourseInfo.size()), TableCount(t.db(), QStringLiteral("course")));
    }

    // One notice is sent per committed outermost group, listing each event stored in it with its
    // date; groups that roll back send none.
    void noticeListsTheEventsOfACommittedGroup()
    {
        TTestDatabase t;
        t.addUser();
        std::vector<TStoreChangeSet> notices;
        QObject listener;   // ends the connection when the test ends, however it ends
        // The lambda checks that the notice names this test's store and keeps a copy of each
        // change set for the checks below.
        QObject::connect(&TStoreChanges::Instance(), &TStoreChanges::Changed, &listener,
                         [&](TdbModule *store, const TStoreChangeSet &changes) {
                             QCOMPARE(store, &t.db());
                             notices.push_back(changes);
                         });
        const QDate first(2025, 3, 1), second(2025, 3, 2), failed(2025, 3, 3);
        int id1 = -1, id2 = -1;
        // As an import stores a file: one group, a savepoint per event, and an
        // event that fails is undone alone.
        t.db().Transaction([&] {
            id1 = TEventBuilder().On(first).Store();
            try {
                // The inner group fails and is caught inside the outer one, so only its event,
                // dated "failed", is undone and must not appear in the notice.
                t.db().Transaction([&] {
                    TEventBuilder().On(failed).Store();
                    throw std::runtime_error("bad event");
                });
            } catch (const std::runtime_error &) {
            }
            id2 = TEventBuilder().On(second).Planned().Store();
            // While the outer group is still open, nothing has been announced.
            QVERIFY(notices.empty());
        });
        // Exactly one notice follows the commit, listing both events in the order they were
        // stored, with their dates; the planned event counts as stored too.
        QCOMPARE(notices.size(), size_t(1));
        const std::vector<TEventChange> stored{{id1, first, TEventChangeKind::Stored},
                                               {id2, second, TEventChangeKind::Stored}};
        QVERIFY(notices[0].events == stored);

        // A group that is rolled back says nothing.
        notices.clear();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, t.db().Transaction([&] {
            TEventBuilder().On(failed).Store();
            throw std::runtime_error("stop");
        }));
        QVERIFY(notices.empty());

        // A delete outside any group is announced at once, with the event's date.
        t.db().DeleteEvent(id1, QString(), 0);
        // A delete made outside any group brings its own notice at once, and the date comes from
        // the deleted event ("first").
        QCOMPARE(notices.size(), size_t(1));
        const std::vector<TEventChange> deleted{{id1, first, TEventChangeKind::Deleted}};
        QVERIFY(notices[0].events == deleted);
    }

    // Deleting a user says which events went with it, with their dates (and
    // no other user's), and the users cache no longer holds the user.
    void deletingAUserListsItsEvents()
    {
        TTestDatabase t;
        const int kim = t.addUser(QStringLiteral("Kim"));
        const int pat = t.addUser(QStringLiteral("Pat"));
        const QDate first(2025, 4, 1), second(2025, 4, 2);
        // Kim also has an event on the same date, so the notice must choose by user, not by date.
        const int logged = TEventBuilder().User(pat).On(first).Store();
        TEventBuilder().User(kim).On(first).Store();
        const int planned = TEventBuilder().User(pat).On(second).Planned().Store();
        std::vector<TStoreChangeSet> notices;
        QObject listener;
        QObject::connect(&TStoreChanges::Instance(), &TStoreChanges::Changed, &listener,
                         [&](TdbModule *, const TStoreChangeSet &changes) { notices.push_back(changes); });

        // DeleteUser returns true when the user and their events are gone.
        QVERIFY(t.db().Reference().DeleteUser(pat));

        // The whole delete gives one notice, marking the users reference and listing Pat's two
        // events in this order, each as Deleted.
        QCOMPARE(notices.size(), size_t(1));
        QVERIFY(notices[0].Touches(REF_USERS));
        const std::vector<TEventChange> deleted{{logged, first, TEventChangeKind::Deleted},
                                                {planned, second, TEventChangeKind::Deleted}};
        QVERIFY(notices[0].events == deleted);
        // The users cache was refilled from the store and holds only Kim.
        QCOMPARE(gblUsers.size(), size_t(1));
        QCOMPARE(gblUsers[0]->ui_id, kim);
    }

    // The caches fill themselves: when the program's store connects, when a
    // connected store becomes the program's, and, for an older file that
    // lacks a column the caches read, only once the start-up upgrade has
    // added it (before that, reading would only fail).
    void cachesFillWhenTheStoreConnects()
    {
        TTestDatabase t;
        t.addUser();
        AddGear(t.db(), QStringLiteral("Red Shoes"));
        t.db().Reference().SaveNewRace(QStringLiteral("Spring Ten"), QString());
        // Expected cache sizes in the order sizes() returns them: one user, fifteen event types,
        // two courses, one gear, fifteen gear types, nine weather conditions and one race.
        const std::vector<size_t> filled{1, 15, 2, 1, 15, 9, 1};
        auto sizes = [] {
            return std::vector<size_t>{gblUsers.size(),      gblEventTypes.size(), gblCourseInfo.size(),
                                       gblGearInfo.size(),   gblGearTypes.size(),  gblWxConditions.size(),
                                       gblRaceInfo.size()};
        };
        // Each step clears every cache first, so matching sizes afterwards show a fresh fill
        // rather than entries left over.
        auto clear = [] {
            gblUsers.clear();
            gblEventTypes.clear();
            gblCourseInfo.clear();
            gblGearInfo.clear();
            gblGearTypes.clear();
            gblWxConditions.clear();
            gblRaceInfo.clear();
        };
        // Building the test database and adding the rows above has already filled the caches.
        QCOMPARE(sizes(), filled);

        clear();
        // Disconnecting and connecting again fills the caches anew.
        t.db().Disconnect();
        QVERIFY(t.db().Connect());
        QCOMPARE(sizes(), filled);

        clear();
        // Detaching the program's store and attaching this one again is enough to fill them.
        SetDbModule(nullptr);
        SetDbModule(&t.db());
        QCOMPARE(sizes(), filled);

        TRecordingUi ui;
        // Dropping et_class gives the file the shape of an older one that the caches cannot read
        // as they are.
        t.db().RunSQL(QStringLiteral("alter table event_type drop column et_class"));
        clear();
        t.db().Disconnect();
        QVERIFY(t.db().Connect());
        // Connecting shows no message and leaves the event types empty, so the fill was held back
        // rather than tried.
        QVERIFY(ui.messages.empty());
        QVERIFY(gblEventTypes.empty());
        // LoadStartUpValues runs the upgrade that brings the column back; any message it shows is
        // printed if the check fails.
        t.db().LoadStartUpValues();
        QVERIFY2(ui.messages.empty(), qPrintable(ui.lastText()));
        QCOMPARE(sizes(), filled);
        QCOMPARE(GetEventTypeClass(GetEventTypeID(QStringLiteral("Laps"))), 1);   // as the upgrade sets it
    }

    // ------------------------------------------------------------ refills

    void courseRefillDropsDeletedCoursesNoEventUses()
    {
        TTestDatabase t;
        const int user = t.addUser();
        const int used = AddCourse(t.db(), QStringLiteral("Used"));
        const int unused = AddCourse(t.db(), QStringLiteral("Unused"));
        // The event's user is user + 1, not the user just added, and the course still counts as
        // used.
        AddEvent(t.db(), user + 1, 1, used);   // another user's event still counts
        // Both courses are marked deleted straight in the table, so only the refill below decides
        // what happens to them.
        t.db().RunSQL(QStringLiteral("update course set crs_deleted = 1 where crs_id in (?, ?)"), {used, unused});

        // The refill removes deleted courses that no event uses from the table itself, and keeps
        // used ones in the cache, marked deleted.
        gblGetCourseInfo();

        QCOMPARE(QueryCount(t.db(), QStringLiteral("select count(*) from course where crs_id = ?"), {unused}), 0);
        QVERIFY(!GetCourseInformation(unused));
        const auto kept = GetCourseInformation(used);
        QVERIFY(kept);
        QVERIFY(kept->crs_deleted);
        // The date stored as "01/01/2024" is read back as 1 January 2024.
        QCOMPARE(kept->crs_date, QDate(2024, 1, 1));
        QCOMPARE(GetCourseNameValue(used), QStringLiteral("Used"));   // old events keep their course name

        QComboBox combo;
        gblLoadCourseInfo(&combo);
        // The combo offers only the two seeded courses, leaves out the deleted "Used" one and
        // selects nothing.
        QCOMPARE(Texts(combo), (QStringList{QStringLiteral("Treadmill"), QStringLiteral("General")}));
        QCOMPARE(combo.currentIndex(), -1);
    }

    void eventTypeRefillDropsDeletedTypesNothingUses()
    {
        TTestDatabase t;
        const int user = t.addUser();
        const int byEvent = AddEventType(t.db(), QStringLiteral("By Event"));
        const int byLap = AddEventType(t.db(), QStringLiteral("By Lap"));
        const int unused = AddEventType(t.db(), QStringLiteral("Unused"));
        // byEvent is used by an event, byLap only by a multisport lap row, unused by nothing.
        AddEvent(t.db(), user, byEvent, 1);
        // The lap row has event 1 and lap 1, and its type is byLap.
        t.db().RunSQL(QStringLiteral("insert into event_lap (el_evt_id, el_et_id, el_lap_id) values (1, ?, 1)"), {byLap});
        t.db().RunSQL(QStringLiteral("update event_type set et_deleted = 1 where et_id in (?, ?, ?)"),
                      {byEvent, byLap, unused});

        gblGetEventTypes();

        // The unused type is gone from the table and from the cache, and its name no longer finds
        // anything.
        QCOMPARE(QueryCount(t.db(), QStringLiteral("select count(*) from event_type where et_id = ?"), {unused}), 0);
        QCOMPARE(GetEventTypeID(QStringLiteral("unused")), -1);
        // Types that events or multisport laps still use stay, marked deleted.
        for (int id : {byEvent, byLap}) {
            const auto type = GetEventTypeInformation(id);
            QVERIFY(type);
            QVERIFY(type->et_deleted);
        }
        QCOMPARE(GetEventTypeNameValue(byLap), QStringLiteral("By Lap"));
        // The fifteen seeded types plus the two kept deleted ones.
        QCOMPARE(int(gblEventTypes.size()), 15 + 2);
    }

    void eventTypeListNeverOffersTransition()
    {
        TTestDatabase t;
        // The type named exactly gblTransitionName, of class other.
        const int transition = AddEventType(t.db(), gblTransitionName, EVENT_CLASS_OTHER);
        AddEventType(t.db(), QStringLiteral("transition"), EVENT_CLASS_OTHER);   // only the exact name is left out
        gblGetEventTypes();
        // The transition type is in the cache; only the combo leaves it out.
        QVERIFY(GetEventTypeInformation(transition));

        QComboBox combo;
        gblLoadEventTypes(&combo);
        QVERIFY(!Texts(combo).contains(gblTransitionName));
        QVERIFY(Texts(combo).contains(QStringLiteral("transition")));
        // The fifteen seeded types plus the lower-case "transition"; only the exact transition
        // name is missing.
        QCOMPARE(combo.count(), 16);
        QCOMPARE(combo.itemText(0), QStringLiteral("Fartlek"));
        // No item holds the transition type, so its position is -1.
        QCOMPARE(GetEventTypeIndex(&combo, transition), -1);
        // Looking up "LAPS" in capitals finds the seeded "Laps" type.
        const int laps = GetEventTypeID(QStringLiteral("LAPS"));
        QCOMPARE(combo.itemText(GetEventTypeIndex(&combo, laps)), QStringLiteral("Laps"));
        QCOMPARE(GetEventTypeClass(laps), EVENT_CLASS_SWIM);
        // An id with no cache entry gives class 0.
        QCOMPARE(GetEventTypeClass(99999), 0);
    }

    void refillKeepsOlderEntriesOfListItemsValid()
    {
        TTestDatabase t;
        const int id = AddGear(t.db(), QStringLiteral("Old Name"), QStringLiteral("5"));
        gblGetGearInfo();
        QComboBox combo;
        gblLoadGearInfo(&combo);
        // ItemObject returns the shared pointer stored on item 0; it is the very pointer at the
        // front of the cache, not a copy.
        const auto held = ItemObject<TGearInfoStructure>(&combo, 0);
        QVERIFY(held);
        QCOMPARE(held, gblGearInfo.front());   // the item holds the cache's own entry

        // The name is changed straight in the table, and two refills follow, each of which builds
        // new entries.
        t.db().RunSQL(QStringLiteral("update gear set gear_name = 'New Name' where gear_id = ?"), {id});
        gblGetGearInfo();
        gblGetGearInfo();

        // The item's entry outlived two refills and still reads as before.
        const auto after = ItemObject<TGearInfoStructure>(&combo, 0);
        // The combo item still holds the old entry, and the shared pointer keeps it alive.
        QCOMPARE(after, held);
        QCOMPARE(after->gear_name, QStringLiteral("Old Name"));
        // The old entry's link to its gear type still resolves, with the type's name.
        QVERIFY(after->gear_type);
        QCOMPARE(after->gear_type->gt_name, QStringLiteral("Shoes"));
        QCOMPARE(GetGearInformation(id)->gear_name, QStringLiteral("New Name"));
        // The cache now holds a different entry, with the new name.
        QVERIFY(GetGearInformation(id) != held);
    }

    void gearRefillRoundsTotalsAndKeepsDeletedGear_data()
    {
        // Each row pairs a total written to the store with the text the cache must show after
        // rounding to two decimals.
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("cached");
        // 10.125 is exact in binary; this tie goes down to the even digit, 10.12.
        QTest::newRow("exact tie down to even") << 10.125 << QStringLiteral("10.12");
        // The tie 10.375 goes up to the even digit, 10.38.
        QTest::newRow("exact tie up to even") << 10.375 << QStringLiteral("10.38");
        // 2.675 is held in binary slightly below the half, so it rounds down to 2.67.
        QTest::newRow("binary below a half") << 2.675 << QStringLiteral("2.67");
        // A whole total shows no decimals, and zero shows as "0".
        QTest::newRow("whole") << 26.0 << QStringLiteral("26");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0");
    }
    void gearRefillRoundsTotalsAndKeepsDeletedGear()
    {
        QFETCH(double, total);
        QFETCH(QString, cached);
        TTestDatabase t;
        const int id = AddGear(t.db(), QStringLiteral("Shoes"));
        // Total and deleted flag are set straight in the table before the refill reads them.
        t.db().RunSQL(QStringLiteral("update gear set gear_total_distance = ?, gear_deleted = 1 where gear_id = ?"),
                      {total, id});
        gblGetGearInfo();
        const auto gear = GetGearInformation(id);
        QVERIFY(gear);
        // Deleted gear stays in the cache, so the total can still be read.
        QVERIFY(gear->gear_deleted);
        QCOMPARE(gear->gear_total_distance, cached);

        QComboBox combo;
        gblLoadGearInfo(&combo);
        QCOMPARE(combo.count(), 0);   // deleted gear is never offered
    }

    void gearCacheEmptiesWhenTheLastGearGoes()
    {
        TTestDatabase t;
        const int id = AddGear(t.db(), QStringLiteral("Only"));
        gblGetGearInfo();
        QCOMPARE(gblGearInfo.size(), size_t(1));
        // DeleteGear returns true once the only gear is removed.
        QVERIFY(t.db().Reference().DeleteGear(id));
        // The refill empties the cache rather than keeping the last entry, so even the upper-case
        // lookup fails.
        gblGetGearInfo();
        QVERIFY(gblGearInfo.empty());
        QCOMPARE(GetGearID(QStringLiteral("ONLY")), -1);
    }

    void raceCacheHasOneEntryPerCourseLink()
    {
        TTestDatabase t;
        const int a = AddCourse(t.db(), QStringLiteral("A"));
        const int b = AddCourse(t.db(), QStringLiteral("B"));
        const int c = AddCourse(t.db(), QStringLiteral("C"));
        // Shared gets links to courses a and b, No Site to course c (and is then deleted), and
        // Lone has no link.
        const int shared =
            t.db().Reference().SaveNewRace(QStringLiteral("Shared"), QStringLiteral("shared.example.org")).toInt();
        const int noSite = t.db().Reference().SaveNewRace(QStringLiteral("No Site"), QString()).toInt();
        const int lone =
            t.db().Reference().SaveNewRace(QStringLiteral("Lone"), QStringLiteral("lone.example.org")).toInt();
        t.db().Reference().SaveNewRaceCourse(QString::number(a), QString::number(shared));
        t.db().Reference().SaveNewRaceCourse(QString::number(b), QString::number(shared));
        t.db().Reference().SaveNewRaceCourse(QString::number(c), QString::number(noSite));
        t.db().Reference().DeleteRaceInfo(noSite);

        // Four entries: two for Shared, one for the deleted No Site, and one for Lone with course
        // id 0.
        gblGetRaceInfo();
        QCOMPARE(gblRaceInfo.size(), size_t(4));
        const auto loneEntry = std::find_if(gblRaceInfo.begin(), gblRaceInfo.end(),
                                            [&](const auto &r) { return r->race_id == lone; });
        QCOMPARE((*loneEntry)->rc_course_id, 0);

        // IsRaceCourse checks course ids across all entries; c counts though its race is deleted,
        // and seeded course 1 has no race.
        QVERIFY(IsRaceCourse(a));
        QVERIFY(IsRaceCourse(c));   // deleted races count
        QVERIFY(!IsRaceCourse(1));
        // Course c's race has an empty site, so no site exists and its site text is empty.
        QVERIFY(RaceWebSiteExists(b));
        QVERIFY(!RaceWebSiteExists(c));
        QCOMPARE(GetRaceWebSite(b), QStringLiteral("shared.example.org"));
        QCOMPARE(GetRaceWebSite(c), QString());

        QComboBox combo;
        // The combo lists one item per course link and leaves out the deleted race, so Shared
        // appears twice, at 0 and 1.
        gblLoadRaceNames(&combo);
        QCOMPARE(Texts(combo), (QStringList{QStringLiteral("Shared"), QStringLiteral("Shared"), QStringLiteral("Lone")}));
        // GetRaceNameIndex finds an item by race id; the deleted race has no item.
        QCOMPARE(GetRaceNameIndex(&combo, lone), 2);
        QCOMPARE(GetRaceNameIndex(&combo, noSite), -1);
    }

    void gearTypeAndWeatherCachesLeaveDeletedRowsOut()
    {
        TTestDatabase t;
        t.db().Reference().DeleteWeatherType(1);   // "Clear"
        // "Gone" is added and deleted while no gear uses it.
        t.db().Reference().SaveNewGearType(QStringLiteral("Gone"));
        t.db().Reference().DeleteGearType(int(t.db().LastInsertId()));
        // "Marked" is given to the one gear, which the update below reaches without a where
        // clause, and is then deleted.
        t.db().Reference().SaveNewGearType(QStringLiteral("Marked"));
        const int marked = int(t.db().LastInsertId());
        AddGear(t.db(), QStringLiteral("x"));
        t.db().RunSQL(QStringLiteral("update gear set gear_gt_id = ? "), {marked});
        t.db().Reference().DeleteGearType(marked);

        gblGetGearTypes();
        gblGetWxConditions();
        // Both new types are missing, even the one a gear still uses, leaving the fifteen seeded
        // ones.
        QCOMPARE(gblGearTypes.size(), size_t(15));
        // Nine seeded conditions minus the deleted one.
        QCOMPARE(gblWxConditions.size(), size_t(8));
        // The deleted condition's id gives an empty text.
        QCOMPARE(GetWeatherValue(1), QString());
        QCOMPARE(GetWeatherValue(2), QStringLiteral("Hazy"));
    }

    // ------------------------------------------------------------ lookups

    void lookupsByName_data()
    {
        // kind picks the lookup; found says whether the name must give the expected id or -1.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("course exact") << "course" << "River Loop" << true;
        // Courses and event types ignore case.
        QTest::newRow("course other case") << "course" << "rIVER lOOP" << true;
        // The deleted course is still found by name, since an event uses it.
        QTest::newRow("course deleted") << "course" << "old path" << true;
        // A prefix of a name does not match.
        QTest::newRow("course unknown") << "course" << "River" << false;
        QTest::newRow("event type other case") << "type" << "long run" << true;
        // Gear and weather find a name in capitals but not in its stored mixed case.
        QTest::newRow("gear upper case") << "gear" << "TRAIL SHOES" << true;
        QTest::newRow("gear as stored") << "gear" << "Trail Shoes" << false;
        QTest::newRow("weather upper case") << "weather" << "PARTLY CLOUDY" << true;
        QTest::newRow("weather as stored") << "weather" << "Partly Cloudy" << false;
    }
    void lookupsByName()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(bool, found);
        TTestDatabase t;
        const int user = t.addUser();
        const int river = AddCourse(t.db(), QStringLiteral("River Loop"));
        const int old = AddCourse(t.db(), QStringLiteral("Old Path"));
        // The event keeps the course in use, so DeleteCourse only marks it deleted.
        AddEvent(t.db(), user, 1, old);
        t.db().Reference().DeleteCourse(old);
        const int gear = AddGear(t.db(), QStringLiteral("Trail Shoes"));
        gblGetCourseInfo();
        gblGetEventTypes();
        gblGetGearInfo();
        gblGetWxConditions();

        int got = -2;
        int expected = -1;
        if (kind == QLatin1String("course")) {
            got = GetCourseID(name);
            // The one course row whose name starts with "old" expects the deleted course.
            expected = name.startsWith(QLatin1String("old")) ? old : river;
        } else if (kind == QLatin1String("type")) {
            got = GetEventTypeID(name);
            expected = 3;   // "Long Run", the third seeded type
        } else if (kind == QLatin1String("gear")) {
            got = GetGearID(name);
            expected = gear;
        } else {
            got = GetWeatherID(name);
            expected = 3;   // "Partly Cloudy"
        }
        QCOMPARE(got, found ? expected : -1);
    }

    void userLookupsAndTheUserList()
    {
        TTestDatabase t;
        // Weights are passed and kept as text.
        const int pat = t.addUser(QStringLiteral("Pat"), QStringLiteral("61.5"));
        const int kim = t.addUser(QStringLiteral("Kim"), QStringLiteral("80"));
        // With Pat as current user, the fill selects Pat's item.
        frmMainState().CurrentUser = pat;

        QComboBox combo;
        // A stale item that the fill must remove.
        combo.addItem(QStringLiteral("stale"));
        // The spy counts currentIndexChanged signals sent during the fill.
        QSignalSpy changed(&combo, &QComboBox::currentIndexChanged);
        gblLoadAllUsers(&combo);
        QCOMPARE(changed.count(), 0);   // the fill runs no change handler
        QCOMPARE(Texts(combo), (QStringList{QStringLiteral("Pat"), QStringLiteral("Kim")}));
        // Items follow the cache's order, Pat is selected, and each item holds the cache's own
        // entry.
        QCOMPARE(combo.currentIndex(), 0);
        QCOMPARE(ItemObject<TUserInfoStructure>(&combo, 1), gblUsers[1]);
        QCOMPARE(GetUserIndex(&combo, kim), 1);
        // An unknown user's weight is "0"; an unknown user's date of birth is the default passed
        // in.
        QCOMPARE(GetUserWeight(pat), QStringLiteral("61.5"));
        QCOMPARE(GetUserWeight(999), QStringLiteral("0"));
        QCOMPARE(GetUserDOB(kim), QDate(1980, 1, 1));
        QCOMPARE(GetUserDOB(999, QDate(2024, 2, 29)), QDate(2024, 2, 29));

        // When the current user has no item, the refill keeps both users and selects none.
        frmMainState().CurrentUser = 999;
        gblLoadAllUsers(&combo);
        QCOMPARE(combo.count(), 2);
        QCOMPARE(combo.currentIndex(), -1);
    }

    void userListReportsADatabaseFailure()
    {
        TTestDatabase t;
        TRecordingUi ui;
        t.addUser();
        // Without the table, any read of users fails.
        t.db().RunSQL(QStringLiteral("drop table user_info"));
        // The list reads the users cache; the failure is met where the cache
        // follows the store, and the cache then holds nobody.
        t.db().NoteReference(REF_USERS);
        QComboBox combo;
        combo.addItem(QStringLiteral("stale"));
        // The fill still clears the stale item and adds nothing.
        gblLoadAllUsers(&combo);
        QCOMPARE(combo.count(), 0);
        QCOMPARE(ui.messages.size(), size_t(1));
    }

    void courseMapLookups()
    {
        TTestDatabase t;
        // A map path with an upper-case suffix, and one whose only dot comes before the last
        // slash.
        const int withMap = AddCourse(t.db(), QStringLiteral("Mapped"), QStringLiteral("/home/me/Maps/Route.JPG"));
        const int badSuffix = AddCourse(t.db(), QStringLiteral("Odd"), QStringLiteral("/home/me/route.j/p"));
        const int noMap = AddCourse(t.db(), QStringLiteral("Plain"));
        gblGetCourseInfo();
        QVERIFY(CourseMapExists(withMap));
        QVERIFY(!CourseMapExists(noMap));
        QVERIFY(!CourseMapExists(999));
        // The file name is the data folder's courses/crs_<id> with the map's suffix, case kept.
        QCOMPARE(GetCourseFileName(withMap), t.path() + QStringLiteral("courses/crs_%1.JPG").arg(withMap));
        // The odd path gives no suffix and so no file name.
        QCOMPARE(GetCourseFileName(badSuffix), QString());
        QCOMPARE(GetCourseFileName(noMap), QString());
        // The description "d" comes from AddCourse; an unknown id gives an empty text.
        QCOMPARE(GetCourseDescription(noMap), QStringLiteral("d"));
        QCOMPARE(GetCourseDescription(999), QString());
        QVERIFY(!GetCourseInformation(999));
    }

    // ------------------------------------------------------------ loaders and positions

    void distanceAndZoneLists()
    {
        TTestDatabase t;
        // DefaultDistance 1 becomes the selected position, Meter(s).
        frmMainState().DefaultDistance = 1;
        QComboBox combo;
        gblLoadDistanceTypes(&combo);
        QCOMPARE(Texts(combo), (QStringList{QStringLiteral("Yard(s)"), QStringLiteral("Meter(s)"),
                                            QStringLiteral("Kilometer(s)"), QStringLiteral("Mile(s)")}));
        QCOMPARE(combo.currentIndex(), 1);
        // GetDistanceIndex maps a system lookup id to its item; miles sit at 3, and a temperature
        // id matches no item.
        QCOMPARE(GetDistanceIndex(&combo, GetSystemLookupTableID(QStringLiteral("SCALE_DISTANCE_MI"))), 3);
        QCOMPARE(GetDistanceIndex(&combo, GetSystemLookupTableID(QStringLiteral("SCALE_TEMP_CEL"))), -1);

        QComboBox zones;
        // The zone combo is filled by hand with two items; Easy is at 1 and VO2max, not listed,
        // gives -1.
        zones.addItems({QStringLiteral("Light (50 - 60%)"), QStringLiteral("Easy (61 - 70%)")});
        QCOMPARE(GetHRZoneIndex(&zones, GetSystemLookupTableID(QStringLiteral("SCALE_HRZONE_EASY"))), 1);
        QCOMPARE(GetHRZoneIndex(&zones, GetSystemLookupTableID(QStringLiteral("SCALE_HRZONE_VO2MAX"))), -1);
    }

    void eventClasses()
    {
        QComboBox combo;
        gblLoadEventClasses(&combo);
        QCOMPARE(Texts(combo), (QStringList{QStringLiteral("Run"), QStringLiteral("Bike"), QStringLiteral("Swim"),
                                            QStringLiteral("Multisport"), QStringLiteral("Other")}));
        QCOMPARE(combo.currentIndex(), -1);
        // Each item's class object has the code of its position.
        for (int i = 0; i < combo.count(); ++i)
            QCOMPARE(ItemObject<TEventClassStructure>(&combo, i)->class_code, i);

        // Items go to the position of their code, whatever the order of adding.
        QComboBox partial;
        // Swim is added before Run, yet Run comes out first.
        LoadEventClass(EVENT_CLASS_SWIM, QStringLiteral("Swim"), &partial);
        LoadEventClass(EVENT_CLASS_RUN, QStringLiteral("Run"), &partial);
        QCOMPARE(Texts(partial), (QStringList{QStringLiteral("Run"), QStringLiteral("Swim")}));

        // gblSetEventClass selects the item whose object carries the code.
        gblSetEventClass(EVENT_CLASS_SWIM, &partial);
        QCOMPARE(partial.currentText(), QStringLiteral("Swim"));
        gblSetEventClass(EVENT_CLASS_BIKE, &partial);   // not listed: nothing changes
        QCOMPARE(partial.currentText(), QStringLiteral("Swim"));
        partial.addItem(QStringLiteral("no object"));
        // An item with no object is never selected by code.
        gblSetEventClass(EVENT_CLASS_OTHER, &partial);
        QCOMPARE(partial.currentText(), QStringLiteral("Swim"));
    }

    void gearTypeAndWeatherListsReadTheDatabase()
    {
        TTestDatabase t;
        // Emptying the cache shows that the list still fills.
        gblGearTypes.clear();   // the lists do not use the caches
        t.db().Reference().DeleteWeatherType(1);

        QListWidget types;
        gblLoadGearTypes(&types);
        // The fifteen gear types, Bike first with id 1.
        QCOMPARE(types.count(), 15);
        QCOMPARE(types.item(0)->text(), QStringLiteral("Bike"));
        QCOMPARE(ItemObject<TGearTypeStructure>(&types, 0)->gt_id, 1);

        QComboBox wxCombo;
        gblLoadWxConditions(&wxCombo);
        // Eight conditions, none selected; Hazy (id 2) is at 0, and the deleted id 1 has no item.
        QCOMPARE(wxCombo.count(), 8);
        QCOMPARE(wxCombo.currentIndex(), -1);
        QCOMPARE(GetWeatherIndex(&wxCombo, 2), 0);
        QCOMPARE(GetWeatherIndex(&wxCombo, 1), -1);

        QListWidget wxList;
        gblLoadWxConditions(&wxList);
        // The list widget gets the same texts as the combo; item 7 is Sleet.
        QCOMPARE(Texts(wxList), Texts(wxCombo));
        QCOMPARE(ItemObject<TWeatherInfoStructure>(&wxList, 7)->text, QStringLiteral("Sleet"));

        // A reload replaces the items; objects read earlier stay valid.
        const auto first = ItemObject<TWeatherInfoStructure>(&wxList, 0);
        // The reload still gives eight items, and the object held from before still reads "Hazy".
        gblLoadWxConditions(&wxList);
        QCOMPARE(wxList.count(), 8);
        QCOMPARE(first->text, QStringLiteral("Hazy"));
    }

    void positionsSkipItemsWithoutObjects()
    {
        TTestDatabase t;
        gblGetCourseInfo();
        QComboBox combo;
        // Item 0 has no object, item 1 holds course 2's cache entry, and item 2 holds a gear type
        // with the same id.
        combo.addItem(QStringLiteral("typed"));
        AddItemObject(&combo, QStringLiteral("General"), GetCourseInformation(2));
        auto gearType = std::make_shared<TGearTypeStructure>();
        gearType->gt_id = 2;
        AddItemObject(&combo, QStringLiteral("Helmet"), gearType);
        // Each position lookup skips items without objects and objects of other kinds, so the same
        // id 2 gives 1, 2 or -1.
        QCOMPARE(GetCourseNameIndex(&combo, 2), 1);
        QCOMPARE(GetGearTypeIndex(&combo, 2), 2);   // only objects of its own kind count
        QCOMPARE(GetGearIndex(&combo, 2), -1);
        // An id no item holds gives -1.
        QCOMPARE(GetCourseNameIndex(&combo, 0), -1);
        // ItemObject returns null for an item without an object, for an object of another kind and
        // for an index past the end.
        QVERIFY(!ItemObject<TCourseInfoStructure>(&combo, 0));
        QVERIFY(!ItemObject<TCourseInfoStructure>(&combo, 2));
        QVERIFY(!ItemObject<TCourseInfoStructure>(&combo, 7));
        combo.setCurrentIndex(2);
        // SelectedObject returns the current item's object, here the gear type at 2.
        QCOMPARE(SelectedObject<TGearTypeStructure>(&combo), gearType);
    }
};

// QTEST_MAIN builds the application and runs each private slot, feeding every _data row to its
// test in turn.
QTEST_MAIN(TestCaches)
#include "test_caches.moc"
