/*
 * Keeps the tree's class filter in the shared main state: each set stores the value, checks the
 * matching entries of both menus and then rebuilds every view through Refresh, when one is set.
 */
#include "ClassFilterController.h"

#include "AppState.h"

#include <QAction>

TClassFilterController::TClassFilterController(TMainState &state, QObject *parent)
    : QObject(parent)
    , m_state(state)
{
}

void TClassFilterController::SetFilterByClass(int filter)
{
    m_state.FilterByClass = filter;
    CheckFilterEntries();
    if (Refresh)
        Refresh();
}

void TClassFilterController::CheckFilterEntries()
{
    const int filter = m_state.FilterByClass;
    // Six filters, 0 All to 5 Other; a menu entry left null is skipped.
    for (int i = 0; i < 6; ++i) {
        for (QAction *entry : {mnuFilter[i], popFilter[i]}) {
            // setChecked raises no trigger, and the radio groups follow it.
            if (entry)
                entry->setChecked(i == filter);
        }
    }
}
