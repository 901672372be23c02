#pragma once
// TUpDownSpinBox: an up-down with its edit, as the event editor's weather
// and vitals use it: the spin box's own line edit plays the edit. A step by
// the user (arrow, arrow key, wheel) is reported as arrowClicked; setValue
// from code is not.

#include <QSpinBox>

class QLineEdit;

class TUpDownSpinBox : public QSpinBox {
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;
    QLineEdit *edit() const { return lineEdit(); }
    void stepBy(int steps) override;
signals:
    void arrowClicked();
};
