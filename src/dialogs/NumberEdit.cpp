#include "NumberEdit.h"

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
    text = kept;
}

TNumberKeyFilter::TNumberKeyFilter(QObject *parent, std::function<void(QString &)> filter)
    : QValidator(parent)
    , m_filter(std::move(filter))
{
}

QValidator::State TNumberKeyFilter::validate(QString &input, int &pos) const
{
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
