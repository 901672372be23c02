// libFuzzer target: the Forerunner binary logbook reader.
#include "DeviceReaders.h"
#include "FuzzSupport.h"

// Reads each run the binary reader yields from the fuzz input, walks it as an activity, and takes
// a format error as a refused input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        TForerunnerBinReader reader(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        TRun run;
        while (reader.NextRun(run))
            TouchActivity(ActivityFromRun(run));
    } catch (const TBinFormatError &) {
    }
    return 0;
}
