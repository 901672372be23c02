// The edited marks of the event editor's controls.

#include "NewEventMarks.h"

#include <QPlainTextEdit>

// The flag is shared by reference with the editor, so setting it here changes the editor's own
// flag; the callback is moved in and may be empty.
TEditMarks::TEditMarks(bool &dataChanged, std::function<void()> entriesChanged)
    : m_dataChanged(dataChanged)
    , m_entriesChanged(std::move(entriesChanged))
{
}

void TEditMarks::SetModified(const QWidget *control, bool modified)
{
    // The modified marks form a set: marking a control twice keeps one entry, and clearing one
    // that was never marked does nothing.
    if (modified)
        m_modified.insert(control);
    else
        m_modified.remove(control);
}

void TEditMarks::MarkChanged(const QWidget *control, bool setDataChanged, bool enableButtons)
{
    // The tag is set even when neither flag is asked for, so a control counts as touched whenever
    // its handler runs.
    SetTag(control, TAG_MODIFIED);
    if (setDataChanged)
        m_dataChanged = true;
    if (enableButtons)
        EntriesChanged();
}

void TEditMarks::MarkStepped(const QWidget *upDown, const QWidget *edit)
{
    // A step sets the editor's data flag but does not check the entries again; the edit's flag is
    // set directly, whether or not code is writing.
    MarkChanged(upDown, true, false);
    SetModified(edit, true);
}

void TEditMarks::EntriesChanged() const
{
    // An empty callback makes this a no-op.
    if (m_entriesChanged)
        m_entriesChanged();
}

void TEditMarks::SetMemoText(QPlainTextEdit *memo, const QString &text)
{
    // The memo's change handler runs inside the raised write count, so the text written here tags
    // the memo but never sets its modified flag.
    WriteFromCode([&] { memo->setPlainText(text); });
}
