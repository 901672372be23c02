#pragma once
// Everything an importer and the pipeline need from outside, passed in once:
// the user and the units, the date filter, the defaults, the time zone in which
// the device recorded, the store, the clock, the prompt and the progress report.
// The import dialog fills it from its controls; tests fill it by hand.

#include "ImportPrompt.h"
#include "ImportTypes.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <functional>

class TdbModule;

struct TImportContext {
    int userId = -1;
    QString userWeight;          // the user's default weight, a number text
    int distanceScaleId = 0;     // lookup id of the user's distance unit (miles or kilometres)
    int temperatureScale = TEMP_FAHRENHEIT;

    TImportFilter filter;
    TImportDefaults defaults;
    QTimeZone zone = QTimeZone::utc();   // where the device recorded its UTC times

    TdbModule *store = nullptr;          // required
    TImportPrompt *prompt = nullptr;     // required
    QString programFolder;               // the day's import error log goes here (ends with '/')
    std::function<QDateTime()> clock;    // the present moment; the system clock when empty
    // Called now and then during long work with the part done; false stops
    // the import after the current event. Optional.
    std::function<bool(qint64 done, qint64 total)> progress;

    QDateTime Now() const { return clock ? clock() : QDateTime::currentDateTime(); }

    // A context for the current user of the main window's state, the store
    // dbModule(), the program folder and the system clock; filter, defaults,
    // zone and prompt are left for the caller.
    static TImportContext FromProgramState();
};
