// The settings dialog: the preferences pages round trip (OK stores, Close
// leaves everything as it was, Apply carries a user change into OK), the tab
// order and title lists, the gear-type and weather lists, and the
// data-management page with its confirmations, its deletes and a delete that
// the store refuses.

#include "TestSupport.h"

#include "AppState.h"
#include "DataModule.h"
#include "ListLoaders.h"
#include "Lookups.h"
#include "Settings.h"
#include "SettingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Looks up a named child of type T at any depth under the dialog. A missing or renamed control
// stops the whole run through qFatal, so the tests never go on to dereference a null pointer.
template <typename T> T *Ctl(QWidget &dialog, const char *name)
{
    T *w = dialog.findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("control %s is missing", name);
    return w;
}

// Collects each row's text in order and appends "+" to rows that are fully checked, so one list
// records both order and check state. For example, "Date+" is a shown Date and "Event Type" is a
// hidden one. Partially checked rows get no suffix.
QStringList ListTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? QStringLiteral("+") : QString());
    return texts;
}

// Item texts in combo order, used to compare whole lists at once.
QStringList ComboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The values of the settings group as they are stored now.
QVariantMap StoredSettings()
{
    QVariantMap values;
    // childKeys lists only the keys directly in this group and not those of subgroups. That is why
    // the dialog's position, kept under the UserPrefs subgroup, does not show up in the
    // comparisons made with this map.
    auto s = OpenSettingsKey();
    for (const QString &key : s->childKeys())
        values.insert(key, s->value(key));
    return values;
}

// Sends only a key press, with no release, straight to the widget through sendEvent. The handler
// runs before this returns and needs neither focus nor a shown window.
void PressKey(QWidget *widget, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

} // namespace

// Each private slot is a Qt Test case that runs between init and cleanup, so every case starts
// with a new database, a new recording UI and freshly loaded global lists.
class TestSettings : public QObject {
    Q_OBJECT

private:
    // The test database that each case uses; it is rebuilt in init and released in cleanup.
    std::unique_ptr<TTestDatabase> m_db;
    // Records every message the dialog shows and answers its questions from the queued answers
    // list; tests read it back through count, lastText and messages.
    std::unique_ptr<TRecordingUi> m_ui;
    // User ids assigned in init. The tests expect Pat, who is added last, to be the current user
    // when the dialog opens.
    int m_pat = -1;
    int m_kim = -1;
    TdbModule &db() { return m_db->db(); }
    TMainState &state() { return frmMainState(); }

    // Builds the dialog with no parent in the given mode. Entity-dialog hooks fail the case unless
    // a test replaces them, so an unexpected attempt to open an add or modify dialog shows up as a
    // failure.
    std::unique_ptr<TfrmSettings> open(int mode)
    {
        auto dialog = std::make_unique<TfrmSettings>(nullptr, mode, state());
        dialog->OpenEntityDialog = [](int, int) { QFAIL("no entity dialog expected"); };
        return dialog;
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TTestDatabase>();
        m_ui = std::make_unique<TRecordingUi>();
        // Kim is added before Pat; both get a weight string that the user page later copies into
        // the state.
        m_kim = m_db->addUser(QStringLiteral("Kim"), QStringLiteral("55"));
        m_pat = m_db->addUser(QStringLiteral("Pat"), QStringLiteral("70"));
        // Reloads the global caches from the new database. The dialog fills its lists and combos
        // from these caches, so they must be loaded before any dialog opens.
        gblGetEventTypes();
        gblGetCourseInfo();
        gblGetGearInfo();
        gblGetGearTypes();
        gblGetRaceInfo();
        gblGetWxConditions();
    }

    void cleanup()
    {
        // The recording UI is released before the database it reports on.
        m_ui.reset();
        m_db.reset();
    }

    // ------------------------------------------------------------ preferences

    void showsThePreferences()
    {
        // Each digit picks one tab. The expected list below shows 3 as Event Notes, 1 as Vital
        // Statistics and 2 as Lap Data.
        state().DefaultTabOrder = QStringLiteral("312");
        // WeekStartsOn 2 shows as Monday; the OK test shows that combo index 1 stores 2, so the
        // combo index is the value minus one.
        state().WeekStartsOn = 2;
        state().DefaultTemperatureScale = TEMP_CELSIUS;
        state().DefaultMeasurementScale = MEASURE_METRIC;
        state().InitialSelection = 5;
        state().CurrentWeekDisplay = WEEK_DISPLAY_LOGGED_PLANNED;
        auto d = open(FORM_MODE_SETTINGS);

        QCOMPARE(d->windowTitle(), QStringLiteral("System Settings"));
        // In settings mode the data-management panel is hidden.
        QVERIFY(!Ctl<QWidget>(*d, "pnlDataMgmt")->isVisibleTo(d.get()));
        QCOMPARE(Ctl<QComboBox>(*d, "cboUsers")->currentText(), QStringLiteral("Pat"));
        // The distance is not set here; Mile(s) is what the dialog shows for the state it finds.
        QCOMPARE(Ctl<QComboBox>(*d, "cboDistance")->currentText(), QStringLiteral("Mile(s)"));
        QCOMPARE(Ctl<QComboBox>(*d, "cboWeekStartsOn")->currentText(), QStringLiteral("Monday"));
        QVERIFY(Ctl<QRadioButton>(*d, "rdbCelsius")->isChecked());
        QVERIFY(Ctl<QRadioButton>(*d, "rdbMetric")->isChecked());
        QCOMPARE(Ctl<QComboBox>(*d, "cboInitSelect")->currentText(), QStringLiteral("Gear Summary"));
        QVERIFY(Ctl<QRadioButton>(*d, "radLoggedPlannedEvents")->isChecked());
        QCOMPARE(ListTexts(Ctl<QListWidget>(*d, "lstTabOrder")),
                 (QStringList{"Event Notes", "Vital Statistics", "Lap Data"}));
        QCOMPARE(ListTexts(Ctl<QListWidget>(*d, "chkTitle")),
                 (QStringList{"Date+", "Event Type", "Course+", "Distance+", "Class"}));
        // The preview joins sample values for the checked rows only, in list order, with " :: "
        // between them. Here Date, Course and Distance are checked, giving date, course name and
        // distance.
        QCOMPARE(Ctl<QLabel>(*d, "lblTitlePreview")->text(),
                 QStringLiteral("Example: 06/24/2005 :: Park Loop :: 5 Mile(s)"));
        // Neither move button is enabled while no tab row is selected.
        QVERIFY(!Ctl<QToolButton>(*d, "spdTabUp")->isEnabled());
        QVERIFY(!Ctl<QToolButton>(*d, "spdTabDown")->isEnabled());
        QVERIFY(Ctl<QListWidget>(*d, "lstGearType")->count() > 10);
        QVERIFY(!Ctl<QListWidget>(*d, "lstWxCondition")->findItems(QStringLiteral("Drizzle"), Qt::MatchExactly).isEmpty());
    }

    // Every page changed, then OK: the state holds every value and the
    // settings the values that the dialog stores at once.
    void okStoresEveryPage()
    {
        int calendarMoves = 0;
        auto d = open(FORM_MODE_SETTINGS);
        // Counts calls to the hook that moves the calendar's first day; OK must call it exactly
        // once after the week start changes.
        d->SetStartofCalendarWeek = [&] { ++calendarMoves; };

        // GetUserIndex maps a user id to its row in the combo, so the test does not depend on the
        // order of names.
        Ctl<QComboBox>(*d, "cboUsers")->setCurrentIndex(GetUserIndex(Ctl<QComboBox>(*d, "cboUsers"), m_kim));
        // DefaultDistance takes the combo index as it is: index 2 stores 2.
        Ctl<QComboBox>(*d, "cboDistance")->setCurrentIndex(2);
        // Index 1 stores WeekStartsOn 2, the value checked below.
        Ctl<QComboBox>(*d, "cboWeekStartsOn")->setCurrentIndex(1);
        Ctl<QRadioButton>(*d, "rdbCelsius")->setChecked(true);
        Ctl<QRadioButton>(*d, "rdbMetric")->setChecked(true);
        Ctl<QCheckBox>(*d, "chkMinimizeToTray")->setChecked(true);

        auto *tabs = Ctl<QListWidget>(*d, "lstTabOrder");
        // Row 2 holds Event Notes at the start. Two Up clicks move it 2 to 1 to 0, and the
        // selection follows the item. At row 2 only Up is enabled, and at row 0 Up is disabled.
        tabs->setCurrentRow(2);   // Event Notes to the top
        QVERIFY(Ctl<QToolButton>(*d, "spdTabUp")->isEnabled());
        QVERIFY(!Ctl<QToolButton>(*d, "spdTabDown")->isEnabled());
        Ctl<QToolButton>(*d, "spdTabUp")->click();
        Ctl<QToolButton>(*d, "spdTabUp")->click();
        QCOMPARE(tabs->currentRow(), 0);
        QVERIFY(!Ctl<QToolButton>(*d, "spdTabUp")->isEnabled());

        // Class to the top and shown.
        auto *titles = Ctl<QListWidget>(*d, "chkTitle");
        // The title rows start as Date, Event Type, Course, Distance, Class. Four Up clicks carry
        // Class from row 4 to row 0, and checking it adds its sample value "Run" to the front of
        // the preview.
        titles->setCurrentRow(4);
        for (int i = 0; i < 4; ++i)
            Ctl<QToolButton>(*d, "spdTitleUp")->click();
        titles->item(0)->setCheckState(Qt::Checked);
        QCOMPARE(Ctl<QLabel>(*d, "lblTitlePreview")->text(),
                 QStringLiteral("Example: Run :: 06/24/2005 :: Park Loop :: 5 Mile(s)"));

        // InitialSelection stores the combo index directly (index 8 gives 8).
        Ctl<QComboBox>(*d, "cboInitSelect")->setCurrentIndex(8);
        Ctl<QComboBox>(*d, "cboAfterNewEvent")->setCurrentIndex(1);
        Ctl<QCheckBox>(*d, "chkExpEvents")->setChecked(true);
        Ctl<QCheckBox>(*d, "chkExpReports")->setChecked(true);
        Ctl<QRadioButton>(*d, "radLoggedPlannedEvents")->setChecked(true);

        // OK accepts the dialog and writes every page into the state in one step.
        Ctl<QPushButton>(*d, "btnOk")->click();
        QCOMPARE(d->result(), int(QDialog::Accepted));

        QCOMPARE(state().CurrentUser, m_kim);
        QCOMPARE(state().CurrentUserName, QStringLiteral("Kim"));
        QCOMPARE(state().CurrentUserWeight, QStringLiteral("55"));
        // SettingsChanged is set because the user changed, which is what asks the main window to
        // rebuild.
        QVERIFY(state().SettingsChanged);
        QCOMPARE(state().DefaultDistance, 2);
        QCOMPARE(state().WeekStartsOn, 2);
        QCOMPARE(calendarMoves, 1);
        QCOMPARE(state().DefaultTemperatureScale, TEMP_CELSIUS);
        QCOMPARE(state().DefaultMeasurementScale, MEASURE_METRIC);
        // Choosing metric also sets the distance scale to kilometres.
        QCOMPARE(state().DistanceScaleID, ScaleId("SCALE_DISTANCE_KM"));
        QVERIFY(state().MinimizeToTray);
        QCOMPARE(state().DefaultTabOrder, QStringLiteral("312"));
        // One token per title row in the new order: a "+" if shown or a "-" if hidden, a letter,
        // then "%". Class+, Date+, Event Type-, Course+, Distance+ gives +L%, +D%, -E%, +C%, +T%.
        QCOMPARE(state().DefaultTitle, QStringLiteral("+L%+D%-E%+C%+T%"));
        QCOMPARE(state().InitialSelection, 8);
        QCOMPARE(state().AfterNewEvent, 1);
        QVERIFY(state().ExpandLoggedEvents);
        // Planned events were not touched, so that flag stays false.
        QVERIFY(!state().ExpandPlannedEvents);
        QVERIFY(state().ExpandReports);
        QCOMPARE(state().CurrentWeekDisplay, WEEK_DISPLAY_LOGGED_PLANNED);

        const QVariantMap stored = StoredSettings();
        // These keys are written as soon as OK is pressed. The booleans are stored as 0 and 1
        // integers, as MinimizeToTray and ShowAllUsers show.
        QCOMPARE(stored.value("DefaultDistance").toInt(), 2);
        QCOMPARE(stored.value("DefaultTemperatureScale").toInt(), TEMP_CELSIUS);
        QCOMPARE(stored.value("DefaultMeasurementScale").toInt(), MEASURE_METRIC);
        QCOMPARE(stored.value("DefaultTabOrder").toString(), QStringLiteral("312"));
        QCOMPARE(stored.value("WeekStartsOn").toInt(), 2);
        QCOMPARE(stored.value("CurrentWeekDisplay").toInt(), WEEK_DISPLAY_LOGGED_PLANNED);
        QCOMPARE(stored.value("MinimizeToTray").toInt(), 1);
        QCOMPARE(stored.value("ShowAllUsers").toInt(), 0);
        // The rest go with the main window's preferences when it closes.
        for (const char *key : {"InitialSelection", "AfterNewEvent", "DefaultTitle", "ExpandLoggedEvents", "CurrentUser"})
            QVERIFY2(!stored.contains(QString::fromLatin1(key)), key);

        // The dialog opens again with what was stored.
        auto again = open(FORM_MODE_SETTINGS);
        // A fresh dialog reads back the new user, the title order with Class shown first, and the
        // tab order.
        QCOMPARE(Ctl<QComboBox>(*again, "cboUsers")->currentText(), QStringLiteral("Kim"));
        QCOMPARE(ListTexts(Ctl<QListWidget>(*again, "chkTitle")),
                 (QStringList{"Class+", "Date+", "Event Type", "Course+", "Distance+"}));
        QCOMPARE(ListTexts(Ctl<QListWidget>(*again, "lstTabOrder")),
                 (QStringList{"Event Notes", "Vital Statistics", "Lap Data"}));
    }

    void closeLeavesEverythingAsItWas()
    {
        // A full copy of the state taken before the dialog opens, so each field can be compared
        // after Close.
        const TMainState before = state();
        const QVariantMap storedBefore = StoredSettings();
        int calendarMoves = 0;
        auto d = open(FORM_MODE_SETTINGS);
        // Close must not call the calendar hook even though the week start was changed.
        d->SetStartofCalendarWeek = [&] { ++calendarMoves; };
        Ctl<QComboBox>(*d, "cboUsers")->setCurrentIndex(GetUserIndex(Ctl<QComboBox>(*d, "cboUsers"), m_kim));
        Ctl<QComboBox>(*d, "cboWeekStartsOn")->setCurrentIndex(4);
        Ctl<QRadioButton>(*d, "rdbCelsius")->setChecked(true);
        Ctl<QListWidget>(*d, "chkTitle")->item(1)->setCheckState(Qt::Checked);
        Ctl<QListWidget>(*d, "lstTabOrder")->setCurrentRow(1);
        Ctl<QToolButton>(*d, "spdTabUp")->click();
        Ctl<QComboBox>(*d, "cboAfterNewEvent")->setCurrentIndex(1);

        // Close rejects the dialog, and none of the edits on any page reach the state.
        Ctl<QPushButton>(*d, "btnClose")->click();
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QCOMPARE(calendarMoves, 0);
        QCOMPARE(state().CurrentUser, before.CurrentUser);
        QCOMPARE(state().WeekStartsOn, before.WeekStartsOn);
        QCOMPARE(state().DefaultTemperatureScale, before.DefaultTemperatureScale);
        QCOMPARE(state().DefaultTitle, before.DefaultTitle);
        QCOMPARE(state().DefaultTabOrder, before.DefaultTabOrder);
        QCOMPARE(state().AfterNewEvent, before.AfterNewEvent);
        // Because nothing is applied, no rebuild is requested.
        QVERIFY(!state().SettingsChanged);
        // Only the dialog's own position is stored, under its own subgroup.
        QCOMPARE(StoredSettings(), storedBefore);
        // The position keys sit in their own subgroup, which the settings map above does not read.
        auto layout = OpenSettingsKey(QStringLiteral("UserPrefs"));
        QVERIFY(layout->contains(QStringLiteral("Top")) && layout->contains(QStringLiteral("Left")));
    }

    // Apply keeps what it saved; a user change made by an earlier Apply still
    // asks for the rebuild after OK, while choosing the current user again
    // asks for none.
    void applyCarriesTheUserChange()
    {
        {
            // Apply and then OK with no edits leaves SettingsChanged false; a save alone does not
            // ask for a rebuild.
            auto d = open(FORM_MODE_SETTINGS);
            Ctl<QPushButton>(*d, "btnApply")->click();
            QVERIFY(!state().SettingsChanged);
            Ctl<QPushButton>(*d, "btnOk")->click();
            QVERIFY(!state().SettingsChanged);
        }
        auto d = open(FORM_MODE_SETTINGS);
        auto *users = Ctl<QComboBox>(*d, "cboUsers");
        users->setCurrentIndex(GetUserIndex(users, m_kim));
        // Apply commits the user at once and marks the dialog with UserChanged. That flag outlives
        // the next Apply even though the user is then set back to Pat.
        Ctl<QPushButton>(*d, "btnApply")->click();
        QCOMPARE(state().CurrentUser, m_kim);
        QVERIFY(d->UserChanged);
        users->setCurrentIndex(GetUserIndex(users, m_pat));
        Ctl<QRadioButton>(*d, "rdbCelsius")->setChecked(true);
        // The second Apply commits Pat and Celsius. Close afterwards does not undo either one, and
        // the earlier user change still leaves SettingsChanged set.
        Ctl<QPushButton>(*d, "btnApply")->click();
        Ctl<QPushButton>(*d, "btnClose")->click();
        QCOMPARE(state().CurrentUser, m_pat);
        QVERIFY(state().SettingsChanged);
        QCOMPARE(state().DefaultTemperatureScale, TEMP_CELSIUS);
    }

    void tabOrderMovesAndStores()
    {
        // Starting from Event Notes, Vital Statistics, Lap Data.
        state().DefaultTabOrder = QStringLiteral("312");
        auto d = open(FORM_MODE_SETTINGS);
        auto *tabs = Ctl<QListWidget>(*d, "lstTabOrder");
        tabs->setCurrentRow(2);
        // Lap Data moves from row 2 to row 1, giving the digits 3, 2, 1.
        Ctl<QToolButton>(*d, "spdTabUp")->click();
        QCOMPARE(ListTexts(tabs), (QStringList{"Event Notes", "Lap Data", "Vital Statistics"}));
        // Apply writes the new order to the state and to the stored settings in the same step.
        Ctl<QPushButton>(*d, "btnApply")->click();
        QCOMPARE(state().DefaultTabOrder, QStringLiteral("321"));
        QCOMPARE(StoredSettings().value("DefaultTabOrder").toString(), QStringLiteral("321"));
    }

    // A click on an item's text and a click on its box each toggle it once.
    void titleClickTogglesOnce()
    {
        auto d = open(FORM_MODE_SETTINGS);
        // Mouse clicks need real item geometry, so the dialog is sized, shown and waited on until
        // the window system exposes it.
        d->resize(700, 500);
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        auto *pages = Ctl<QTabWidget>(*d, "pgcSettings");
        // Page 1 is where the title list is laid out.
        pages->setCurrentIndex(1);
        auto *titles = Ctl<QListWidget>(*d, "chkTitle");
        QListWidgetItem *eventType = titles->item(1);
        QCOMPARE(eventType->checkState(), Qt::Unchecked);

        const QRect itemRect = titles->visualItemRect(eventType);
        // A point a quarter of the item's width right of centre lands on the text, away from the
        // check box at the left edge.
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, itemRect.center() + QPoint(itemRect.width() / 4, 0));
        QCOMPARE(eventType->checkState(), Qt::Checked);

        // Builds the same kind of view-item option the list paints with: check indicator and text.
        // The style then gives the box's rect for whatever style is active instead of a guessed
        // offset.
        QStyleOptionViewItem option;
        option.initFrom(titles);
        option.rect = itemRect;
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = eventType->text();
        const QRect box = titles->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, titles);
        // Two clicks on the box go Checked to Unchecked and back. If one click toggled twice, the
        // state would not change and the first compare would fail.
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, box.center());
        QCOMPARE(eventType->checkState(), Qt::Unchecked);
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, box.center());
        QCOMPARE(eventType->checkState(), Qt::Checked);
        d->close();
    }

    // ------------------------------------------------------------ gear types and weather conditions

    void gearTypeList()
    {
        auto d = open(FORM_MODE_SETTINGS);
        auto *list = Ctl<QListWidget>(*d, "lstGearType");
        auto *edit = Ctl<QLineEdit>(*d, "lbeGearType");
        auto *save = Ctl<QPushButton>(*d, "btnAddGear");
        // The table's row count before any change; every later count is compared against it.
        const int before = TableCount(db(), QStringLiteral("gear_type"));
        // Save stays disabled while the edit is empty.
        QVERIFY(!save->isEnabled());

        // The same name in another case is refused.
        QTest::keyClicks(edit, QStringLiteral("SHOES"));
        // Typing into the edit is what enables Save.
        QVERIFY(save->isEnabled());
        // "SHOES" matches an existing type apart from case, so the dialog reports it and writes
        // nothing.
        save->click();
        QCOMPARE(m_ui->count(QStringLiteral("The gear is already defined.")), 1);
        QCOMPARE(TableCount(db(), QStringLiteral("gear_type")), before);

        edit->setText(QStringLiteral("Wetsuit"));
        save->click();
        QCOMPARE(TableCount(db(), QStringLiteral("gear_type")), before + 1);
        QCOMPARE(list->findItems(QStringLiteral("Wetsuit"), Qt::MatchExactly).size(), 1);
        // Saving also adds the type to the global cache, not only to the table and the list.
        QVERIFY(GetGearTypeIndexInCache(QStringLiteral("Wetsuit")));

        // Rename through a double click; an unchanged name is refused.
        list->setCurrentItem(list->findItems(QStringLiteral("Wetsuit"), Qt::MatchExactly).first());
        // Calls the double-click slot directly; it puts the selected name into the edit for a
        // rename.
        d->lstGearTypeDblClick();
        QCOMPARE(edit->text(), QStringLiteral("Wetsuit"));
        // Saving the name unchanged counts as a duplicate of itself, so it raises the second
        // "already defined" message.
        save->click();
        QCOMPARE(m_ui->count(QStringLiteral("The gear is already defined.")), 2);
        // The changed name updates the existing row; the query then finds exactly one row with it.
        edit->setText(QStringLiteral("Wet Suit"));
        save->click();
        QCOMPARE(QueryCount(db(), QStringLiteral("select count(*) from gear_type where gt_name = 'Wet Suit'")), 1);
        QCOMPARE(list->findItems(QStringLiteral("Wet Suit"), Qt::MatchExactly).size(), 1);

        // Escape starts a new entry.
        PressKey(list, Qt::Key_Escape);
        // Escape empties the edit and clears the selection, so the next Save creates a new type.
        QVERIFY(edit->text().isEmpty());
        QVERIFY(list->selectedItems().isEmpty());

        // Delete asks first; No keeps the type, Yes removes it.
        list->setCurrentItem(list->findItems(QStringLiteral("Wet Suit"), Qt::MatchExactly).first());
        // The first Delete runs with no answer queued, and the row count shows the type kept.
        PressKey(list, Qt::Key_Delete);
        QCOMPARE(m_ui->lastText(), QStringLiteral("Do you want to delete the selected gear?"));
        QCOMPARE(TableCount(db(), QStringLiteral("gear_type")), before + 1);
        // The Yes is queued before the key press because the question is asked during the handler.
        m_ui->answers.push_back(TUiService::Yes);
        PressKey(list, Qt::Key_Delete);
        // Gear types are removed from the table outright, so the count returns to its starting
        // value.
        QCOMPARE(TableCount(db(), QStringLiteral("gear_type")), before);
        QVERIFY(list->findItems(QStringLiteral("Wet Suit"), Qt::MatchExactly).isEmpty());
    }

    void weatherConditionList()
    {
        auto d = open(FORM_MODE_SETTINGS);
        auto *list = Ctl<QListWidget>(*d, "lstWxCondition");
        auto *edit = Ctl<QLineEdit>(*d, "lbeWXCondition");
        auto *save = Ctl<QPushButton>(*d, "btnWxSave");

        // "rain" clashes with an existing condition in another case and is refused.
        edit->setText(QStringLiteral("rain"));
        save->click();
        QCOMPARE(m_ui->count(QStringLiteral("The condition is already defined.")), 1);

        edit->setText(QStringLiteral("Fog"));
        save->click();
        // A successful save empties the edit for the next entry.
        QVERIFY(edit->text().isEmpty());
        QCOMPARE(list->findItems(QStringLiteral("Fog"), Qt::MatchExactly).size(), 1);
        // The lookup by "FOG" finds the new "Fog" condition, so lookups do not depend on case.
        QVERIFY(GetWeatherID(QStringLiteral("FOG")) > 0);

        // A double click waits for an edit before Save is offered.
        list->setCurrentItem(list->findItems(QStringLiteral("Fog"), Qt::MatchExactly).first());
        // After a double click the edit holds the name, but Save stays disabled until the text
        // differs from it.
        d->lstWxConditionDblClick();
        QCOMPARE(edit->text(), QStringLiteral("Fog"));
        QVERIFY(!save->isEnabled());
        // keyClicks types at the cursor, which setText left at the end, so the name becomes
        // "Foggy".
        QTest::keyClicks(edit, QStringLiteral("gy"));
        save->click();
        QCOMPARE(QueryCount(db(), QStringLiteral("select count(*) from weather where wx_name = 'Foggy'")), 1);
        // The rename replaces the row's text; the old name is no longer listed.
        QVERIFY(list->findItems(QStringLiteral("Fog"), Qt::MatchExactly).isEmpty());

        list->setCurrentItem(list->findItems(QStringLiteral("Foggy"), Qt::MatchExactly).first());
        m_ui->answers.push_back(TUiService::Yes);
        PressKey(list, Qt::Key_Delete);
        QCOMPARE(m_ui->lastText(), QStringLiteral("Do you want to delete the selected weather condition?"));
        // Weather conditions are not removed: the row stays with wx_deleted set to 1, and only the
        // list drops it.
        QCOMPARE(QueryCount(db(), QStringLiteral("select wx_deleted from weather where wx_name = 'Foggy'")), 1);
        QVERIFY(list->findItems(QStringLiteral("Foggy"), Qt::MatchExactly).isEmpty());
    }

    // A rename or delete that the store refuses is reported once by the
    // dialog, and the list keeps what the store holds.
    void listEditorFailuresAreReportedOnce_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("entry");
        // Each row names the list, edit and save controls of one editor, its table, and an entry
        // that already exists there.
        QTest::newRow("gear type") << "lstGearType" << "lbeGearType" << "btnAddGear" << "gear_type" << "Shoes";
        QTest::newRow("weather") << "lstWxCondition" << "lbeWXCondition" << "btnWxSave" << "weather" << "Rain";
    }
    void listEditorFailuresAreReportedOnce()
    {
        QFETCH(QString, list);
        QFETCH(QString, edit);
        QFETCH(QString, save);
        QFETCH(QString, table);
        QFETCH(QString, entry);
        // Both triggers abort the statement with a fixed message. Both are needed because
        // gear-type deletes remove rows while weather deletes flag them with an update, as the
        // earlier tests show.
        db().RunSQL(QStringLiteral("create trigger refuse_update before update on %1 "
                                   "begin select raise(abort, 'the file is read-only'); end")
                        .arg(table));
        db().RunSQL(QStringLiteral("create trigger refuse_delete before delete on %1 "
                                   "begin select raise(abort, 'the file is read-only'); end")
                        .arg(table));
        auto d = open(FORM_MODE_SETTINGS);
        auto *l = Ctl<QListWidget>(*d, list.toLatin1().constData());
        // value(0) yields a null item if the entry is missing; the check after the first call
        // catches that.
        auto select = [&] { l->setCurrentItem(l->findItems(entry, Qt::MatchExactly).value(0)); };

        select();
        QVERIFY(l->currentItem());
        // Each editor has its own double-click slot, so the one for this row's list is chosen by
        // name.
        if (list == QLatin1String("lstGearType"))
            d->lstGearTypeDblClick();
        else
            d->lstWxConditionDblClick();
        Ctl<QLineEdit>(*d, edit.toLatin1().constData())->setText(QStringLiteral("Renamed"));
        Ctl<QPushButton>(*d, save.toLatin1().constData())->click();
        // The rename must raise exactly one error message, and the list must still show the old
        // name and not the new one.
        QCOMPARE(m_ui->count(QStringLiteral("An error has occurred")), 1);
        QCOMPARE(l->findItems(entry, Qt::MatchExactly).size(), 1);
        QVERIFY(l->findItems(QStringLiteral("Renamed"), Qt::MatchExactly).isEmpty());

        select();
        // The delete question needs a Yes before the store is even asked.
        m_ui->answers.push_back(TUiService::Yes);
        PressKey(l, Qt::Key_Delete);
        // The count of two means the delete added exactly one more error.
        QCOMPARE(m_ui->count(QStringLiteral("An error has occurred")), 2);
        QCOMPARE(l->findItems(entry, Qt::MatchExactly).size(), 1);
        // The store's own message reaches the error log kept beside the database file.
        QVERIFY(ErrorLogText(m_db->path()).contains(QStringLiteral("the file is read-only")));
    }

    // ------------------------------------------------------------ data management

    void dataManagementPage()
    {
        auto d = open(FORM_MODE_DATA_MANAGEMENT);
        // In data-management mode the title changes, and the settings pages and Apply are hidden.
        QCOMPARE(d->windowTitle(), QStringLiteral("Data Management"));
        QVERIFY(!Ctl<QTabWidget>(*d, "pgcSettings")->isVisibleTo(d.get()));
        QVERIFY(!Ctl<QPushButton>(*d, "btnApply")->isVisibleTo(d.get()));
        // Every list opens with no row selected, so no entry can be changed by accident.
        for (const char *list : {"cboEventTypes", "cboCourses", "cboGear", "cboModUsers", "cboRaces"})
            QVERIFY2(Ctl<QComboBox>(*d, list)->currentIndex() < 0, list);
        QCOMPARE(ComboTexts(Ctl<QComboBox>(*d, "cboModUsers")), (QStringList{"Kim", "Pat"}));
        QVERIFY(ComboTexts(Ctl<QComboBox>(*d, "cboCourses")).contains(QStringLiteral("Treadmill")));

        auto *types = Ctl<QComboBox>(*d, "cboEventTypes");
        auto *modify = Ctl<QToolButton>(*d, "btnMod_EventType");
        auto *remove = Ctl<QToolButton>(*d, "btnDel_EventType");
        // Modify and delete buttons stay disabled until their own combo has a selection; the
        // course buttons stay off while an event type is picked.
        QVERIFY(!modify->isEnabled() && !remove->isEnabled());
        types->setCurrentIndex(types->findText(QStringLiteral("Fartlek")));
        QVERIFY(modify->isEnabled() && remove->isEnabled());
        QVERIFY(!Ctl<QToolButton>(*d, "btnMod_Course")->isEnabled());

        // An unused type goes for good; the row is disabled again.
        m_ui->answers.push_back(TUiService::Yes);
        // The question names the entry in parentheses.
        remove->click();
        QCOMPARE(m_ui->lastText(), QStringLiteral("Delete the selected event type (Fartlek)?"));
        // Fartlek is used by no event, so its row is deleted, the combo loses it, and the cache
        // lookup returns -1.
        QCOMPARE(QueryCount(db(), QStringLiteral("select count(*) from event_type where et_name = 'Fartlek'")), 0);
        QCOMPARE(types->findText(QStringLiteral("Fartlek")), -1);
        // The combo is left with no selection, which turns its buttons off again.
        QVERIFY(!modify->isEnabled() && !remove->isEnabled());
        QCOMPARE(GetEventTypeID(QStringLiteral("Fartlek")), -1);
    }

    // An entry still in use is marked deleted: it leaves the list while the
    // events that use it keep it.
    void deleteInUseMarksDeleted_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("flagQuery");
        QTest::newRow("event type") << "cboEventTypes" << "btnDel_EventType" << "Tempo"
                                    << "select et_deleted from event_type where et_name = 'Tempo'";
        QTest::newRow("course") << "cboCourses" << "btnDel_Course" << "Treadmill"
                                << "select crs_deleted from course where crs_name = 'Treadmill'";
        QTest::newRow("gear") << "cboGear" << "btnDel_Gear" << "Trainers"
                              << "select gear_deleted from gear where gear_name = 'Trainers'";
    }

    void deleteInUseMarksDeleted()
    {
        QFETCH(QString, list);
        QFETCH(QString, button);
        QFETCH(QString, entry);
        QFETCH(QString, flagQuery);
        // The new gear has to be reloaded into the cache for the gear combo to list it.
        InsertGear(QStringLiteral("Trainers"), QStringLiteral("12.5"), ScaleId("SCALE_DISTANCE_MI"));
        gblGetGearInfo();
        // The stored event uses Tempo and Treadmill, which puts those entries in use.
        StoreLogged(LoggedEvent(QDate(2024, 3, 5), QStringLiteral("Tempo"), QStringLiteral("Treadmill"),
                                QStringLiteral("5"), QStringLiteral("00:40:00.00"), 400));
        auto d = open(FORM_MODE_DATA_MANAGEMENT);
        auto *combo = Ctl<QComboBox>(*d, list.toLatin1().constData());
        combo->setCurrentIndex(combo->findText(entry));
        QVERIFY(combo->currentIndex() >= 0);
        m_ui->answers.push_back(TUiService::Yes);
        Ctl<QToolButton>(*d, button.toLatin1().constData())->click();
        // The entry is flagged with 1 and not removed; the combo drops it while the event row
        // remains.
        QCOMPARE(QueryCell(db(), flagQuery), QStringLiteral("1"));
        QCOMPARE(combo->findText(entry), -1);
        QCOMPARE(TableCount(db(), QStringLiteral("event")), 1);
    }

    // No to the question (or to the user's second question) deletes nothing.
    void refusalsDeleteNothing_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("countQuery");
        // Each row lists the answers given in order. Closed stands for a dismissed question, and
        // the user rows give two answers because deleting a user asks twice. Each count query
        // expects the entry still present, which is 1.
        QTest::newRow("event type") << "cboEventTypes" << "btnDel_EventType" << "Tempo" << QList<int>{TUiService::No}
                                    << "select count(*) from event_type where et_name = 'Tempo' and et_deleted = 0";
        QTest::newRow("race closed") << "cboRaces" << "btnDel_Race" << "Boston" << QList<int>{TUiService::Closed}
                                     << "select count(*) from race_info where race_deleted = 0";
        QTest::newRow("user first question") << "cboModUsers" << "btnDel_User" << "Kim" << QList<int>{TUiService::No}
                                             << "select count(*) from user_info where ui_name = 'Kim'";
        QTest::newRow("user second question")
            << "cboModUsers" << "btnDel_User" << "Kim" << QList<int>{TUiService::Yes, TUiService::No}
            << "select count(*) from user_info where ui_name = 'Kim'";
    }

    void refusalsDeleteNothing()
    {
        QFETCH(QString, list);
        QFETCH(QString, button);
        QFETCH(QString, entry);
        QFETCH(QList<int>, answers);
        QFETCH(QString, countQuery);
        // The Boston race gives the race row something to delete; a non-empty result means it was
        // saved.
        QVERIFY(!db().Reference().SaveNewRace(QStringLiteral("Boston"), QString()).isEmpty());
        gblGetRaceInfo();
        auto d = open(FORM_MODE_DATA_MANAGEMENT);
        auto *combo = Ctl<QComboBox>(*d, list.toLatin1().constData());
        combo->setCurrentIndex(combo->findText(entry));
        for (int a : answers)
            m_ui->answers.push_back(TUiService::Answer(a));
        Ctl<QToolButton>(*d, button.toLatin1().constData())->click();
        // Exactly one message per queued answer: after a refusal the dialog asks nothing more and
        // reports nothing.
        QCOMPARE(int(m_ui->messages.size()), answers.size());
        QCOMPARE(QueryCount(db(), countQuery), 1);
        QVERIFY(combo->findText(entry) >= 0);
    }

    void deletingTheCurrentUser()
    {
        // Pat, the current user, owns this event; the delete must remove it with the user.
        StoreLogged(LoggedEvent(QDate(2024, 3, 5), QStringLiteral("Tempo"), QStringLiteral("Treadmill"),
                                QStringLiteral("5"), QStringLiteral("00:40:00.00"), 400));
        int refreshes = 0;
        auto d = open(FORM_MODE_DATA_MANAGEMENT);
        // By the time the hook runs, the state has already dropped the current user.
        d->CurrentUserDeleted = [&] {
            ++refreshes;
            QCOMPARE(state().CurrentUser, -1);
        };
        auto *users = Ctl<QComboBox>(*d, "cboModUsers");
        users->setCurrentIndex(users->findText(QStringLiteral("Pat")));
        // Yes to the general question and Yes to the warning that the user's events go too.
        m_ui->answers = {TUiService::Yes, TUiService::Yes};
        Ctl<QToolButton>(*d, "btnDel_User")->click();

        QCOMPARE(m_ui->count(QStringLiteral("Deleting a user will also delete all event data")), 1);
        // The closing notice, with its "\n\r" line break, is shown only because the deleted user
        // was the current one.
        QCOMPARE(m_ui->lastText(), QStringLiteral("The current user was deleted. Please select another one \n\rvia System Settings."));
        QCOMPARE(refreshes, 1);
        QCOMPARE(state().CurrentUser, -1);
        QVERIFY(state().CurrentUserName.isEmpty());
        QVERIFY(state().CurrentUserWeight.isEmpty());
        QCOMPARE(TableCount(db(), QStringLiteral("event")), 0);
        QCOMPARE(ComboTexts(users), QStringList{"Kim"});
        // Kim remains but is not selected, so the delete button is off.
        QVERIFY(!Ctl<QToolButton>(*d, "btnDel_User")->isEnabled());

        // Another user goes without a word about the current user.
        users->setCurrentIndex(0);
        // Only the two questions appear for Kim; no current-user notice and no second refresh.
        m_ui->answers = {TUiService::Yes, TUiService::Yes};
        m_ui->messages.clear();
        Ctl<QToolButton>(*d, "btnDel_User")->click();
        QCOMPARE(int(m_ui->messages.size()), 2);
        QCOMPARE(refreshes, 1);
        QCOMPARE(users->count(), 0);
    }

    // A delete that the store refuses leaves the list as the store has it, and
    // the current user stays current.
    void failedDeleteKeepsTheEntry_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("questions");
        // The questions column is how many Yes answers the delete asks for: two for a user, one
        // for a course.
        QTest::newRow("current user") << "cboModUsers" << "btnDel_User" << "Pat" << "user_info" << 2;
        QTest::newRow("course") << "cboCourses" << "btnDel_Course" << "General" << "course" << 1;
    }

    void failedDeleteKeepsTheEntry()
    {
        QFETCH(QString, list);
        QFETCH(QString, button);
        QFETCH(QString, entry);
        QFETCH(QString, table);
        QFETCH(int, questions);
        // The store refuses every delete from the table.
        db().RunSQL(QStringLiteral("create trigger refuse_delete before delete on %1 "
                                   "begin select raise(abort, 'the file is read-only'); end")
                        .arg(table));
        int refreshes = 0;
        auto d = open(FORM_MODE_DATA_MANAGEMENT);
        d->CurrentUserDeleted = [&] { ++refreshes; };
        auto *combo = Ctl<QComboBox>(*d, list.toLatin1().constData());
        const QStringList before = ComboTexts(combo);
        combo->setCurrentIndex(combo->findText(entry));
        // Queues exactly as many Yes answers as the delete asks questions, so the failure comes
        // from the store and not from a refusal.
        m_ui->answers.assign(size_t(questions), TUiService::Yes);
        Ctl<QToolButton>(*d, button.toLatin1().constData())->click();

        // The combo is unchanged, one error is shown and logged, and the current-user handling
        // never runs.
        QCOMPARE(ComboTexts(combo), before);
        QCOMPARE(m_ui->count(QStringLiteral("An error has occurred")), 1);
        QVERIFY(ErrorLogText(m_db->path()).contains(QStringLiteral("the file is read-only")));
        QCOMPARE(m_ui->count(QStringLiteral("The current user was deleted")), 0);
        QCOMPARE(refreshes, 0);
        QCOMPARE(state().CurrentUser, m_pat);
        QCOMPARE(state().CurrentUserName, QStringLiteral("Pat"));
    }

    void modifyKeepsTheEntrySelected()
    {
        auto d = open(FORM_MODE_DATA_MANAGEMENT);
        // The course id is read before the rename so the same id can be checked afterwards.
        const int general = GetCourseID(QStringLiteral("General"));
        int opened = -1;
        // This hook renames the course through the reference data and leaves every other field as
        // the stored course has it.
        d->OpenEntityDialog = [&](int mode, int id) {
            QCOMPARE(mode, int(FORM_MODE_MODIFY_COURSE));
            opened = id;
            const TCourseInfoStructure c = db().Reference().GetCourseInfo(id);
            db().Reference().UpdateCourseInfo(id, QStringLiteral("Zoo Loop"), c.crs_desc, c.crs_length,
                                              c.crs_length_type, ProgramDateText(c.crs_date), c.ci_filename, false, -1,
                                              QString(), QString(), false, c);
        };
        auto *courses = Ctl<QComboBox>(*d, "cboCourses");
        courses->setCurrentIndex(courses->findText(QStringLiteral("General")));
        Ctl<QToolButton>(*d, "btnMod_Course")->click();
        QCOMPARE(opened, general);
        // After the modify dialog returns, the combo is refilled and reselects the same course,
        // now under its new name, with delete still enabled.
        QCOMPARE(courses->currentText(), QStringLiteral("Zoo Loop"));
        QVERIFY(Ctl<QToolButton>(*d, "btnDel_Course")->isEnabled());
        QCOMPARE(GetCourseNameValue(general), QStringLiteral("Zoo Loop"));
    }

    void createRefillsTheList()
    {
        auto d = open(FORM_MODE_DATA_MANAGEMENT);
        // A new race opens with id -1; the hook saves one race the way an add dialog would.
        d->OpenEntityDialog = [&](int mode, int id) {
            QCOMPARE(mode, int(FORM_MODE_NEW_RACE));
            QCOMPARE(id, -1);
            QVERIFY(!db().Reference().SaveNewRace(QStringLiteral("Harbour 10K"), QString()).isEmpty());
        };
        auto *races = Ctl<QComboBox>(*d, "cboRaces");
        // No races exist in the fresh database.
        QCOMPARE(races->count(), 0);
        Ctl<QToolButton>(*d, "btnAdd_Race")->click();
        // After the add the combo is refilled, but nothing is selected, so modify stays disabled.
        QCOMPARE(ComboTexts(races), QStringList{"Harbour 10K"});
        QCOMPARE(races->currentIndex(), -1);
        QVERIFY(!Ctl<QToolButton>(*d, "btnMod_Race")->isEnabled());
    }

private:
    // Scans the global gear-type cache, skipping null entries, for an exact, case-sensitive name;
    // it returns whether a match was found, not an index.
    static bool GetGearTypeIndexInCache(const QString &name)
    {
        for (const auto &type : gblGearTypes)
            if (type && type->gt_name == name)
                return true;
        return false;
    }
};

// Generates main, which creates the application object and runs every private slot. The moc
// include is needed because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestSettings)
#include "test_settings.moc"
