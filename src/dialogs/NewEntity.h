#pragma once
// TfrmNewEntity: the one dialog that creates and changes reference data:
// event types, gear, courses (with a map file and an optional race), users and
// races. The mode picks the kind and whether a new entity is made or a stored
// one changed; the dialog shows the rows of that kind and hides the others.
// What it saves goes straight to the data module; the caller reads nothing back.

#include "DefaultBrowser.h"
#include "Records.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

namespace Ui {
class frmNewEntity;
}

class QLabel;
class TdbModule;

class TfrmNewEntity : public QDialog {
    Q_OBJECT

public:
    // mode: a TFormMode of the reference-data kinds; entityId: the entity to
    // modify, -1 for a new one. The owner decides, in the new-user mode,
    // whether the chosen user becomes the current user (main window only).
    TfrmNewEntity(QWidget *owner, int mode, int entityId);
    ~TfrmNewEntity() override;

    int Mode = FORM_MODE_NONE;
    int OwnerMode = FORM_MODE_NONE;
    int EntityID = -1;

    // Picks the course map file: the full name of an existing file, or an
    // empty text when the user cancelled. Replaceable so that tests never
    // open a real file dialog.
    std::function<QString()> dlgImportExecute;
    // Starts the desktop's default web browser; tests replace it.
    std::function<TBrowserStart()> StartBrowser = [] { return StartDefaultBrowser(); };

    // Handlers.
    void FormCreate();
    void FormClose();
    bool FormCloseQuery();
    void FormKeyDown(int key);
    void btnOKClick();
    void btnApplyClick();
    void btnImportClick();
    void btnWebSiteClick();
    void chkRaceClick();
    void cboUserNameChange();
    void edtDistanceKeyPress(QString &text);
    void edtDistanceKeyUp();
    void edtDefaultWeightKeyPress(QString &text);
    void edtDefaultWeightKeyUp();
    void EnableOkSaveButton();

    // Own operations. SaveNewEntity and UpdateEntity: true when stored.
    bool SaveNewEntity();
    bool UpdateEntity();
    void ClearUserControls();
    void GetGearTypes();
    void GetFormLayout();
    void SaveFormLayout();

    // Closing asks FormCloseQuery first and runs FormClose, whichever way the
    // dialog is closed (buttons, Escape, the window's close box).
    void done(int result) override;

private:
    void SetUpEventType(double scale);
    void SetUpGear(double scale);
    void SetUpCourse(double scale);
    void SetUpUser(double scale);
    void SetUpRace(double scale);
    void ShowRowsOfKind();
    void SetTabOrder(std::initializer_list<QWidget *> widgets);
    void MarkMissing(QLabel *label, bool missing);
    // The user-list item chosen from the list, -1 when the name was typed.
    int PickedUserIndex() const;
    // The race-list item whose name the race box holds, -1 when none.
    int ChosenRaceIndex() const;
    int ChosenRaceId() const;
    // Shows why and returns true when the name in edtName is that of another
    // active event type (exceptId: the type being modified, -1 for a new one).
    bool RefuseDuplicateEventType(TdbModule &db, int exceptId);
    // The current user taken from the stored record of the user with this id.
    // The question asked when a user name is taken already (in any case): true for Yes.
    bool AskToOpenExistingUser(const QString &name);
    void MakeStoredUserCurrent(int userId);

    std::unique_ptr<Ui::frmNewEntity> ui;

    // The stored record of a modify mode: the old values the update compares with.
    TEventTypeStructure m_oldEventType;
    TCourseInfoStructure m_oldCourse;
    TGearInfoStructure m_oldGear;
    TRaceInfoStructure m_oldRace;
};
