// The preferences read from the settings into the shared state: stored values
// reach their fields, missing ones take their defaults and are written back,
// and unreadable or out-of-range ones give the default and stay stored.

#include "AppState.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>

namespace {

// Each preference's field as a value that compares with what the settings hold.
QVariant Field(const TMainState &st, const QString &name)
{
    static const std::map<QString, std::function<QVariant(const TMainState &)>> fields = {
        {"CurrentUser", [](const TMainState &s) { return QVariant(s.CurrentUser); }},
        {"GroupEventsBy", [](const TMainState &s) { return QVariant(s.GroupEventsBy); }},
        {"ShowAllUsers", [](const TMainState &s) { return QVariant(s.ShowAllUsers); }},
        {"DefaultDistance", [](const TMainState &s) { return QVariant(s.DefaultDistance); }},
        {"DefaultTemperatureScale", [](const TMainState &s) { return QVariant(s.DefaultTemperatureScale); }},
        {"DefaultMeasurementScale", [](const TMainState &s) { return QVariant(s.DefaultMeasurementScale); }},
        {"ApplicationDirectory", [](const TMainState &s) { return QVariant(s.ApplicationDirectory); }},
        {"DefaultTabOrder", [](const TMainState &s) { return QVariant(s.DefaultTabOrder); }},
        {"DefaultTitle", [](const TMainState &s) { return QVariant(s.DefaultTitle); }},
        {"WeekStartsOn", [](const TMainState &s) { return QVariant(s.WeekStartsOn); }},
        {"InitialSelection", [](const TMainState &s) { return QVariant(s.InitialSelection); }},
        {"AfterNewEvent", [](const TMainState &s) { return QVariant(s.AfterNewEvent); }},
        {"ExpandLoggedEvents", [](const TMainState &s) { return QVariant(s.ExpandLoggedEvents); }},
        {"ExpandPlannedEvents", [](const TMainState &s) { return QVariant(s.ExpandPlannedEvents); }},
        {"ExpandReports", [](const TMainState &s) { return QVariant(s.ExpandReports); }},
        {"CurrentWeekDisplay", [](const TMainState &s) { return QVariant(s.CurrentWeekDisplay); }},
        {"MinimizeToTray", [](const TMainState &s) { return QVariant(s.MinimizeToTray); }},
        {"ShowGraphLines", [](const TMainState &s) { return QVariant(s.ShowGraphLines); }},
        {"FilterByClass", [](const TMainState &s) { return QVariant(s.FilterByClass); }},
    };
    const auto it = fields.find(name);
    return it == fields.end() ? QVariant() : it->second(st);
}

const QString kAppPath = QStringLiteral("/opt/halvora/");

// A state whose every preference differs from its default, so that a value
// left unread shows.
TMainState Scrambled()
{
    TMainState st;
    st.CurrentUser = 41;
    st.GroupEventsBy = 3;
    st.ShowAllUsers = true;
    st.DefaultDistance = 9;
    st.DefaultTemperatureScale = 7;
    st.DefaultMeasurementScale = 7;
    st.ApplicationDirectory = QStringLiteral("/elsewhere/");
    st.DefaultTabOrder = QStringLiteral("321");
    st.DefaultTitle = QStringLiteral("-D%-E%-C%-T%-L%");
    st.WeekStartsOn = 4;
    st.InitialSelection = 7;
    st.AfterNewEvent = 7;
    st.ExpandLoggedEvents = st.ExpandPlannedEvents = st.ExpandReports = true;
    st.CurrentWeekDisplay = 7;
    st.MinimizeToTray = st.ShowGraphLines = true;
    st.FilterByClass = 4;
    return st;
}

} // namespace

class TestPreferences : public QObject {
    Q_OBJECT
private slots:
    void valuesReachTheirFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("stored");        // invalid: missing
        QTest::addColumn<QVariant>("field");
        QTest::addColumn<QVariant>("storedAfter");   // what the group holds after reading

        auto row = [](const char *tag, const char *name, const QVariant &stored, const QVariant &field,
                      const QVariant &after) {
            QTest::newRow(tag) << QString::fromLatin1(name) << stored << field << after;
        };
        const QVariant missing;
        row("number", "GroupEventsBy", 2, 2, 2);
        row("number missing", "GroupEventsBy", missing, 0, 0);
        row("number unreadable", "GroupEventsBy", "two", 0, "two");
        // Past the range of int: not wrapped into it (2 and 12 here), but unreadable.
        row("number past int", "GroupEventsBy", "4294967298", 0, "4294967298");
        row("user past int", "CurrentUser", "-4294967284", -1, "-4294967284");
        row("user", "CurrentUser", 12, 12, 12);
        row("user missing", "CurrentUser", missing, -1, -1);
        row("flag", "ShowAllUsers", 1, true, 1);
        row("flag of an older write", "ExpandReports", "true", true, "true");
        row("flag missing", "MinimizeToTray", missing, false, 0);
        row("distance", "DefaultDistance", 0, 0, 0);
        row("distance missing", "DefaultDistance", missing, 3, -1);
        row("distance unreadable", "DefaultDistance", "far", 3, "far");
        row("scale", "DefaultMeasurementScale", 0, 0, 0);
        row("temperature", "DefaultTemperatureScale", 0, 0, 0);
        row("week day last", "WeekStartsOn", 7, 7, 7);
        row("week day above", "WeekStartsOn", 8, 1, 8);
        row("week day below", "WeekStartsOn", 0, 1, 0);
        row("tab order", "DefaultTabOrder", "312", "312", "312");
        row("tab order short", "DefaultTabOrder", "31", "123", "31");
        row("title", "DefaultTitle", "+L%-D%+E%+C%+T%", "+L%-D%+E%+C%+T%", "+L%-D%+E%+C%+T%");
        row("title short", "DefaultTitle", "+D%", "+D%-E%+C%+T%-L%", "+D%");
        row("title missing", "DefaultTitle", missing, "+D%-E%+C%+T%-L%", "+D%-E%+C%+T%-L%");
        row("folder", "ApplicationDirectory", "/data/maps", "/data/maps/", "/data/maps");
        row("folder missing", "ApplicationDirectory", missing, kAppPath, kAppPath);
        row("filter kept as stored", "FilterByClass", 7, 7, 7);
        row("initial selection", "InitialSelection", 0, 0, 0);
        row("after new event", "AfterNewEvent", 2, 2, 2);
        row("week display", "CurrentWeekDisplay", 1, 1, 1);
        row("graph lines", "ShowGraphLines", 1, true, 1);
        row("logged expanded", "ExpandLoggedEvents", 1, true, 1);
        row("planned expanded", "ExpandPlannedEvents", 1, true, 1);
    }

    void valuesReachTheirFields()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, field);
        QFETCH(QVariant, storedAfter);
        QTemporaryDir dir;
        QSettings s(dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat);
        if (stored.isValid())
            s.setValue(name, stored);
        TMainState st = Scrambled();
        ReadPreferences(s, st, kAppPath);
        QCOMPARE(Field(st, name), field);
        s.sync();
        QCOMPARE(s.value(name).toString(), storedAfter.toString());
    }

    // An empty group: every preference takes its default, whatever the state
    // held, and every one is written back; what is not a preference stays.
    void emptyGroupGivesEveryDefault()
    {
        QTemporaryDir dir;
        QSettings s(dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat);
        TMainState st = Scrambled();
        st.CurrentUserName = QStringLiteral("Kim");
        st.DistanceScaleID = 10;
        ReadPreferences(s, st, kAppPath);
        TMainState expected;
        expected.ApplicationDirectory = kAppPath;
        const QStringList names{"CurrentUser", "GroupEventsBy", "ShowAllUsers", "DefaultDistance",
                                "DefaultTemperatureScale", "DefaultMeasurementScale", "ApplicationDirectory",
                                "DefaultTabOrder", "DefaultTitle", "WeekStartsOn", "InitialSelection",
                                "AfterNewEvent", "ExpandLoggedEvents", "ExpandPlannedEvents", "ExpandReports",
                                "CurrentWeekDisplay", "MinimizeToTray", "ShowGraphLines", "FilterByClass"};
        for (const QString &name : names) {
            QVERIFY2(Field(st, name).isValid(), qPrintable(name));
            QCOMPARE(Field(st, name), Field(expected, name));
            QVERIFY2(s.contains(name), qPrintable(name));
        }
        QCOMPARE(s.allKeys().size(), names.size());
        QCOMPARE(st.CurrentUserName, QStringLiteral("Kim"));
        QCOMPARE(st.DistanceScaleID, 10);

        // What the window writes at exit reads back the same.
        TMainState written = Scrambled();
        written.DefaultDistance = 1;
        WritePreferences(s, written);
        TMainState back;
        ReadPreferences(s, back, kAppPath);
        for (const QString &name : names)
            QCOMPARE(Field(back, name), Field(written, name));
    }

    // The version the settings last saw, and the running one stored.
    void programVersionNoted()
    {
        QTemporaryDir dir;
        QSettings s(dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat);
        const QString saved = gblAppVersion;
        gblAppVersion = QStringLiteral("Version 2.0.0.1");
        NoteProgramVersion(s);
        QVERIFY(!gblVersionStored);
        QCOMPARE(gblStoredVersion, gblAppVersion);
        QCOMPARE(s.value(QStringLiteral("Halvora")).toString(), gblAppVersion);

        gblAppVersion = QStringLiteral("Version 2.1.0.0");
        NoteProgramVersion(s);
        QVERIFY(gblVersionStored);
        QCOMPARE(gblStoredVersion, QStringLiteral("Version 2.0.0.1"));
        QCOMPARE(s.value(QStringLiteral("Halvora")).toString(), gblAppVersion);
        gblAppVersion = saved;
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "test_preferences.moc"
