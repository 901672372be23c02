#pragma once
// The number boxes of the dialogs: digits pass, "," and "." become the
// program's decimal separator "." and every other character is dropped. As a
// validator the filter sees every change of the text, so a pasted text is
// filtered the same way as typed keys.

#include <QString>
#include <QValidator>

#include <functional>

class QLineEdit;

void FilterNumberText(QString &text);

class TNumberKeyFilter final : public QValidator {
public:
    explicit TNumberKeyFilter(QObject *parent, std::function<void(QString &)> filter = FilterNumberText);
    State validate(QString &input, int &pos) const override;

private:
    std::function<void(QString &)> m_filter;
};

// A number box left empty reads "0".
void ZeroWhenEmpty(QLineEdit *edit);
