#pragma once
// Readers of the device maker's files into neutral activities (see
// DeviceActivity.h). They know nothing of the store: each calls `deliver` once
// per run, activity or session, in file order, with the index and the total
// of the list it walks; `deliver` returns false to stop.
//
// What cannot be read of one event goes into its `error` and the reader goes
// on with the next. A document of the wrong kind throws EXmlBindingError.

#include "DeviceActivity.h"
#include "ForerunnerBinReader.h"
#include "XmlBinding.h"

#include <functional>

using TDeviceEmit = std::function<bool(TDeviceActivity &&activity, int index, int total)>;

// Forerunner 201 logbook XML (root "History"): one activity per run.
void ReadForerunnerLogbook(const TXmlDocument &doc, const TDeviceEmit &deliver);

// A run of the binary logbook as an activity.
TDeviceActivity ActivityFromRun(const TRun &run);

// Training Center version 1 history (".hst"): the runs of the Running, Biking
// or Other folder, or the sessions of the MultiSport folder, by class; the
// sub-folders are not read. Other classes read nothing. The answer is what
// the folders hold, each kind with the class that reads it.
TClassContents ReadTrainingCenterV1(const TXmlDocument &doc, int importClass, const TDeviceEmit &deliver);

// The version of the program that wrote a version 2 file: the Author's
// "VersionMajor.VersionMinor.BuildMajor" as written; empty when the file does
// not say.
QString TrainingCenterAuthorVersion(const TXmlDocument &doc);
// True when that version is read by the older reader (it ignores transitions).
bool IsOlderTrainingCenterVersion(const QString &version);

// Training Center version 2 (".tcx"): the activities of the class's sport
// ("Running", "Biking", "Other"), or the multisport sessions with their legs.
// Other classes read nothing. Files written by Training Center 3.2.2 are read
// through that generation's binding, without transitions; every other file
// through the newer one, with the transition before each further leg. The
// answer is what the file holds: its activities by sport and its sessions,
// each kind with the class that reads it.
TClassContents ImportTCV322File(const TXmlDocument &doc, int importClass, const TDeviceEmit &deliver);
TClassContents ImportTCV323File(const TXmlDocument &doc, int importClass, const TDeviceEmit &deliver);
