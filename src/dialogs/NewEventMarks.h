#pragma once
// TEditMarks: what the user changed in the event editor. Qt reports changes
// made in code as well as the user's, so the marks are kept here in an
// explicit model: a tag per control (TAG_MODIFIED once a change handler ran
// for it) and a modified flag per edit (set by typing, set, cleared or
// toggled by the handlers, never by text written from code). The form and
// each of its pages mark through the one model; what a modify stores does
// not depend on the marks.

#include "Records.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>

class QPlainTextEdit;
class QWidget;

class TEditMarks {
public:
    // dataChanged: the editor's flag that a change handler sets;
    // entriesChanged: checks the required entries again (OK and Save/New).
    TEditMarks(bool &dataChanged, std::function<void()> entriesChanged);

    int Tag(const QWidget *control) const { return m_tags.value(control, TAG_UNMODIFIED); }
    void SetTag(const QWidget *control, int tag) { m_tags[control] = tag; }
    bool Modified(const QWidget *control) const { return m_modified.contains(control); }
    void SetModified(const QWidget *control, bool modified);
    void ToggleModified(const QWidget *control) { SetModified(control, !Modified(control)); }

    // A change handler ran: the control is tagged and, as asked, the editor's
    // data counts as changed and the required entries are checked again.
    void MarkChanged(const QWidget *control, bool setDataChanged, bool enableButtons);
    // A step of an up-down by the user: the up-down and its edit count as changed.
    void MarkStepped(const QWidget *upDown, const QWidget *edit);
    void EntriesChanged() const;

    // Writes from code that must not count as the user's: while one runs,
    // the handlers that watch for typing and clicks leave the marks alone.
    bool WritingFromCode() const { return m_codeWrites > 0; }
    template <typename Work> void WriteFromCode(Work &&work)
    {
        ++m_codeWrites;
        struct Restore {
            int &writes;
            ~Restore() { --writes; }
        } restore{m_codeWrites};
        work();
    }
    void SetMemoText(QPlainTextEdit *memo, const QString &text);

private:
    bool &m_dataChanged;
    std::function<void()> m_entriesChanged;
    int m_codeWrites = 0;
    QHash<const QWidget *, int> m_tags;
    QSet<const QWidget *> m_modified;
};
