#include "TimeBoxTyping.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

namespace {

bool IsSeparator(QChar c) { return c == QLatin1Char(':') || c == QLatin1Char('.'); }

class TTimeBoxTyping final : public QObject {
public:
    explicit TTimeBoxTyping(QLineEdit *edit) : QObject(edit), m_edit(edit) { edit->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_edit)
            return false;
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->matches(QKeySequence::Paste)) {
                if (!m_edit->isReadOnly())
                    TypeIntoTimeBox(m_edit, QApplication::clipboard()->text());
                return true;
            }
            const QString text = key->text();
            if (text.size() == 1 && IsSeparator(text.at(0)) && !m_edit->isReadOnly())
                return CloseSection(text.at(0));
            return false;
        }
        if (event->type() == QEvent::ContextMenu) {
            // The menu's Paste takes the text as typed too.
            auto *menuEvent = static_cast<QContextMenuEvent *>(event);
            QPointer<QMenu> menu = m_edit->createStandardContextMenu();
            if (!menu)
                return false;
            for (QAction *action : menu->actions()) {
                if (action->objectName() == QLatin1String("edit-paste")) {
                    action->disconnect();
                    QPointer<QLineEdit> edit = m_edit;
                    connect(action, &QAction::triggered, this, [edit] {
                        if (edit)
                            TypeIntoTimeBox(edit, QApplication::clipboard()->text());
                    });
                }
            }
            menu->exec(menuEvent->globalPos());
            delete menu;
            return true;
        }
        return false;
    }

private:
    // The separator closes the section the cursor is in: the digits typed into
    // it so far move to its right end, zeros fill its left, and the cursor
    // passes the separator. Returns false where the box's own handling holds
    // (a selection, nothing typed yet, a full section, another separator).
    bool CloseSection(QChar separator)
    {
        if (m_edit->hasSelectedText())
            return false;
        const QString shown = m_edit->displayText();
        const int cursor = m_edit->cursorPosition();
        int start = cursor;
        while (start > 0 && !IsSeparator(shown.at(start - 1)))
            --start;
        int end = cursor;
        while (end < shown.size() && !IsSeparator(shown.at(end)))
            ++end;
        if (end >= shown.size() || shown.at(end) != separator)
            return false;
        const int typed = cursor - start;
        const int width = end - start;
        if (typed <= 0 || typed >= width)
            return false;
        QString digits = shown.mid(start, typed);
        for (QChar &c : digits)
            if (!c.isDigit())
                c = QLatin1Char('0');
        m_edit->setCursorPosition(start);
        m_edit->insert(QString(width - typed, QLatin1Char('0')) + digits);
        m_edit->setCursorPosition(end + 1);
        return true;
    }

    QLineEdit *m_edit;
};

} // namespace

void InstallTimeBoxTyping(QLineEdit *edit)
{
    if (edit)
        new TTimeBoxTyping(edit);
}

void TypeIntoTimeBox(QLineEdit *edit, const QString &text)
{
    if (!edit)
        return;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        const int key = c.isDigit() ? Qt::Key_0 + c.digitValue()
                        : c == QLatin1Char(':') ? Qt::Key_Colon
                        : c == QLatin1Char('.') ? Qt::Key_Period
                                                : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}
