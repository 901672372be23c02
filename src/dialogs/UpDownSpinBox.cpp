// An up-down that tells the user's steps from values set in code.

#include "UpDownSpinBox.h"

void TUpDownSpinBox::stepBy(int steps)
{
    QSpinBox::stepBy(steps);
    emit arrowClicked();
}
