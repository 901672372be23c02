#pragma once
// The number boxes of the dialogs: digits pass, "," and "." become the
// program's decimal separator "." and every other character is dropped. As a
// validator the filter sees every change of the text, so a pasted text is
// filtered the same way as typed keys; a key or a paste that brings nothing
// but refused characters changes nothing, as a key filter would.

#include <QPointer>
#include <QString>
#include <QValidator>

#include <functional>

class QAbstractSpinBox;
class QLineEdit;
class QWidget;

// Keeps digits and decimal separators (as '.'), and drops zeros in front of a digit.
void FilterNumberText(QString &text);

class TNumberKeyFilter final : public QValidator {
public:
    // Owned by the edit it filters.
    explicit TNumberKeyFilter(QLineEdit *edit, std::function<void(QString &)> filter = FilterNumberText);
    // The keys of an up-down's edit alone: the spin box keeps its own
    // validator (whole numbers within its range), and a key the filter
    // refuses (a letter, a minus sign) never reaches it. Owned by the box;
    // never set as a validator.
    TNumberKeyFilter(QAbstractSpinBox *box, std::function<void(QString &)> filter);
    State validate(QString &input, int &pos) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QLineEdit> m_edit;
    QPointer<QWidget> m_keys;   // the widget whose keys are filtered
    std::function<void(QString &)> m_filter;
};

// A number box left empty reads "0".
void ZeroWhenEmpty(QLineEdit *edit);
