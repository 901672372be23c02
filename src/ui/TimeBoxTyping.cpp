#include "TimeBoxTyping.h"

#include "Conversions.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// "100:00:00.00" and a digit more while a change is typed.
constexpr int kLongestTypedTime = 12;

// Set on a box whose value is taken as typed, without carrying.
constexpr const char *kUncarriedProperty = "halvoraTimeUncarried";

class TTimeBoxTyping final : public QObject {
public:
    explicit TTimeBoxTyping(QLineEdit *edit) : QObject(edit), m_edit(edit) { edit->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_edit)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // A click that enters the box selects the whole entry once the
            // press arrives (the press would otherwise place the cursor);
            // the keyboard and the program enter it selected at once. A
            // return to the window keeps the cursor where it was.
            m_selectOnPress = reason == Qt::MouseFocusReason;
            if (reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason
                && reason != Qt::PopupFocusReason)
                m_edit->selectAll();
            return false;
        }
        case QEvent::FocusOut:
            m_selectOnPress = false;
            if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
                CorrectTimeBox(m_edit);
            return false;
        case QEvent::MouseButtonPress:
            if (m_selectOnPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                m_selectOnPress = false;
                m_swallowRelease = true;
                m_edit->selectAll();
                return true;
            }
            m_selectOnPress = false;
            return false;
        case QEvent::MouseButtonRelease:
            if (m_swallowRelease) {
                m_swallowRelease = false;
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    QLineEdit *m_edit;
    bool m_selectOnPress = false;
    bool m_swallowRelease = false;
};

} // namespace

void InstallTimeBoxTyping(QLineEdit *edit)
{
    if (!edit)
        return;
    const QString text = edit->text();
    edit->setInputMask(QString());
    edit->setMaxLength(kLongestTypedTime);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9:.]*")), edit));
    edit->setPlaceholderText(QStringLiteral("h:mm:ss"));
    edit->setText(text);
    new TTimeBoxTyping(edit);
}

QString TimeBoxValue(const QLineEdit *edit)
{
    if (!edit)
        return QString();
    const QString read = ReadTypedDuration(edit->text());
    // Two digits of minutes and of seconds: one carry brings each into range.
    if (read.isEmpty() || edit->property(kUncarriedProperty).toBool())
        return read;
    return CorrectTimeValue(read);
}

void SetTimeBoxCarries(QLineEdit *edit, bool carries)
{
    if (edit)
        edit->setProperty(kUncarriedProperty, !carries);
}

void CorrectTimeBox(QLineEdit *edit)
{
    const QString read = TimeBoxValue(edit);
    // A carry past 999 hours would not fit the box; such a time is refused
    // wherever it is used, and stays as typed.
    if (!read.isEmpty() && read != edit->text() && read.size() <= edit->maxLength())
        edit->setText(read);
}
