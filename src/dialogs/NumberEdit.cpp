#include "NumberEdit.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

void FilterNumberText(QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar ch : text) {
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            kept.append(ch);
        else if (ch == QLatin1Char(',') || ch == QLatin1Char('.'))
            kept.append(QLatin1Char('.'));
    }
    // A zero in front of a digit says nothing: "01.5" is "1.5". The box shows
    // "0" when it was emptied, and typing then replaces it.
    qsizetype zeros = 0;
    while (zeros + 1 < kept.size() && kept.at(zeros) == QLatin1Char('0') && kept.at(zeros + 1).isDigit())
        ++zeros;
    text = kept.mid(zeros);
}

TNumberKeyFilter::TNumberKeyFilter(QLineEdit *edit, std::function<void(QString &)> filter)
    : QValidator(edit)
    , m_edit(edit)
    , m_keys(edit)
    , m_filter(std::move(filter))
{
    if (edit)
        edit->installEventFilter(this);
}

TNumberKeyFilter::TNumberKeyFilter(QAbstractSpinBox *box, std::function<void(QString &)> filter)
    : QValidator(box)
    , m_keys(box)
    , m_filter(std::move(filter))
{
    // The spin box takes the keys and hands them to its edit itself.
    if (box)
        box->installEventFilter(this);
}

bool TNumberKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    // A refused key is swallowed before it reaches the box, so it never
    // replaces a selection with nothing.
    if (event->type() == QEvent::KeyPress && watched && watched == m_keys) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (!text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); })) {
            QString kept = text;
            m_filter(kept);
            if (kept.isEmpty())
                return true;
        }
    }
    return QValidator::eventFilter(watched, event);
}

namespace {
// What a change typed or pasted into the box put in: the part of the new text
// between what it shares with the old text at its start and at its end.
QString InsertedText(const QString &before, const QString &after)
{
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before.at(head) == after.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < after.size() - head
           && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    return after.mid(head, after.size() - head - tail);
}
} // namespace

QValidator::State TNumberKeyFilter::validate(QString &input, int &pos) const
{
    // A key or a paste of nothing but refused characters changes nothing, as
    // a key filter would; it never wipes a selection it was typed over.
    if (m_edit) {
        QString inserted = InsertedText(m_edit->text(), input);
        if (!inserted.isEmpty()) {
            QString kept = inserted;
            m_filter(kept);
            if (kept.isEmpty())
                return Invalid;
        }
    }
    // The cursor stays after the characters before it that were kept.
    QString head = input.left(pos);
    m_filter(head);
    m_filter(input);
    pos = std::min(int(head.size()), int(input.size()));
    return Acceptable;
}

void ZeroWhenEmpty(QLineEdit *edit)
{
    if (edit->text().trimmed().isEmpty())
        edit->setText(QStringLiteral("0"));
}
