#pragma once
// TfrmSettings: one form with two uses, picked by the mode. The preferences
// pages (FORM_MODE_SETTINGS) edit the program's preferences in place, write
// part of them to the settings at once and keep the gear-type and weather-
// condition lists. The data-management page (FORM_MODE_DATA_MANAGEMENT) offers
// one row per kind of reference data (event types, courses, gear, users,
// races) with create, modify and delete.
//
// The dialog edits the state it is given; what the caller must do about a
// change (the calendar's first day, a rebuilt tree) it asks through the hooks
// below, so the dialog never reaches into the main window.

#include "AppState.h"
#include "Records.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <memory>

namespace Ui {
class frmSettings;
}

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QToolButton;
class TListEditor;

class TfrmSettings : public QDialog {
    Q_OBJECT

public:
    // The kinds of the data-management rows, in the page's order.
    enum TDataKind { KIND_EVENT_TYPE, KIND_COURSE, KIND_GEAR, KIND_USER, KIND_RACE, KIND_COUNT };

    TfrmSettings(QWidget *owner, int mode, TMainState &state);
    ~TfrmSettings() override;

    int Mode = FORM_MODE_SETTINGS;
    // Set when this dialog made another user current (an earlier Apply
    // included), so that the caller still rebuilds its tree after OK.
    bool UserChanged = false;
    bool TitleCheckClicked = false;

    // ---- hooks the caller sets
    // Moves the calendars' first day to the state's WeekStartsOn.
    std::function<void()> SetStartofCalendarWeek;
    // Runs after the current user was deleted here (the caller empties its tree).
    std::function<void()> CurrentUserDeleted;
    // Opens the reference-data dialog modally for a mode and an entity
    // (-1 for a new one). Replaceable so that tests open no modal dialog.
    std::function<void(int mode, int entityId)> OpenEntityDialog;

    // ---- preferences
    void FormCreate();
    void FormClose();
    void FormKeyDown(int key);
    void btnOkClick();
    void btnApplyClick();
    void btnCloseClick();
    void spdTabUpClick();
    void spdTabDownClick();
    void lstTabOrderClick();
    void spdTitleUpClick();
    void spdTitleDownClick();
    void chkTitleClick();
    void chkTitleClickCheck();
    void chkTitleMouseUp(QListWidgetItem *item);
    void btnAddGearClick();
    void lbeGearType_OLDChange();
    void lbeGearType_OLDKeyDown(int key);
    void lstGearTypeDblClick();
    void lstGearTypeKeyDown(int key);
    void btnWxSaveClick();
    void lbeWxCondition_OLDChange();
    void lbeWxCondition_OLDKeyDown(int key);
    void lstWxConditionDblClick();
    void lstWxConditionKeyDown(int key);

    void SavePreferences();
    void LoadDefaultTabOrder();
    void LoadDefaultTitleOrder();
    void LoadDaysOfWeek();
    void LoadGearTypes();
    void LoadWxConditions();
    void GetFormLayout();
    void SaveFormLayout();

    // The caption the title template in the list gives a sample event.
    QString TitlePreview() const;

    // ---- data management
    void EnableDataButtons(QComboBox *list);
    void AddSelectedItem(QToolButton *button);
    void ModifySelectedItem(QToolButton *button);
    void DeleteSelectedItem(QToolButton *button);
    void DisableModDelButtons(QToolButton *button);

    // Closing saves the dialog's position, whichever way it is closed.
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TDataRow {
        TDataKind kind;
        QComboBox *list;
        QToolButton *add;
        QToolButton *modify;
        QToolButton *remove;
        int newMode;
        int modifyMode;
        const char *word;
    };

    void SetUpPreferences();
    void SetUpDataManagement();
    void ShowPreferences();
    void ConnectPreferences();
    void ConnectDataManagement();
    // The gear-type and weather-condition editors of the preferences.
    void SetUpListEditors();
    TDataRow *RowOfButton(const QToolButton *button);
    // The entry's identifier of the selected item of a row, -1 when none.
    int SelectedEntityId(const TDataRow &row) const;
    // Refreshes the row's cache (users: the loader reads the store itself)
    // and fills its list again, leaving nothing selected.
    void RefillRow(const TDataRow &row);
    // Raises what the store raises.
    void DeleteEntity(const TDataRow &row, int id);
    void MoveItem(QListWidget *list, int by);
    void UpdateTitlePreview();

    std::unique_ptr<Ui::frmSettings> ui;
    TMainState &m_state;
    std::array<TDataRow, KIND_COUNT> m_rows{};
    std::unique_ptr<TListEditor> m_gearTypes;
    std::unique_ptr<TListEditor> m_wxConditions;
};
