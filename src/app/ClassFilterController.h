#pragma once
// The class filter of the event tree: which class of events (all, run, bike,
// swim, multisport, other) the tree and the views built on it show. Each
// filter command sets the state's filter, checks its entries in the main menu
// and the pop-up menu, and has every view rebuilt through Refresh. The value
// is stored with the preferences at exit.

#include <QObject>

#include <functional>

class QAction;
struct TMainState;

class TClassFilterController : public QObject {
    Q_OBJECT
public:
    explicit TClassFilterController(TMainState &state, QObject *parent = nullptr);

    // Sets the state's class filter (0 All, 1 Run, 2 Bike, 3 Swim,
    // 4 Multisport, 5 Other), checks its entries in both menus and rebuilds
    // through Refresh.
    void SetFilterByClass(int filter);
    void mnuFilterAllClick() { SetFilterByClass(0); }
    void mnuFilterRunClick() { SetFilterByClass(1); }
    void mnuFilterBikeClick() { SetFilterByClass(2); }
    void mnuFilterSwimClick() { SetFilterByClass(3); }
    void mnuFilterMultiClick() { SetFilterByClass(4); }
    void mnuFilterOtherClick() { SetFilterByClass(5); }
    // Checks the entries of the state's filter; checking raises no trigger.
    void CheckFilterEntries();

    // The filter entries of the main menu and the pop-up menu, 0 All ... 5
    // Other; the window makes them with its actions.
    QAction *mnuFilter[6] = {};
    QAction *popFilter[6] = {};

    // The window's refresh of every view.
    std::function<void()> Refresh;

private:
    TMainState &m_state;
};
