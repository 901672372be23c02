#pragma once
// The class filter of the event tree, which the lists, the month calendar, the
// charts and the reports follow: 0 lets every event through, 1 to 5 the events
// of class 0 to 4 (run, bike, swim, multisport, other); any other value lets
// nothing through.

// False for a filter value that lets nothing through.
inline bool ClassFilterSelectsAny(int classFilter) { return classFilter >= 0 && classFilter <= 5; }

// True when the filter lets an event of the class through.
inline bool ClassFilterPasses(int classFilter, int eventClass)
{
    return ClassFilterSelectsAny(classFilter) && (classFilter == 0 || eventClass == classFilter - 1);
}
