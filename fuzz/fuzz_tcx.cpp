// libFuzzer target: parsing, binding and reading a Training Center version 2
// file: the author's version, then every class with and without transitions.
#include "DeviceReaders.h"
#include "FuzzSupport.h"
#include "Records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const TXmlDocument doc = TXmlDocument::parse(reinterpret_cast<const char *>(data), size, "fuzz.tcx");
        const bool transitions = !IsOlderTrainingCenterVersion(TrainingCenterAuthorVersion(doc));
        for (int importClass : {EVENT_CLASS_RUN, EVENT_CLASS_BIKE, EVENT_CLASS_OTHER, EVENT_CLASS_MULTISPORT})
            (transitions ? ImportTCV323File : ImportTCV322File)(doc, importClass, [](TDeviceActivity &&a, int, int) {
                TouchActivity(a);
                return true;
            });
    } catch (const EXmlBindingError &) {
    }
    return 0;
}
