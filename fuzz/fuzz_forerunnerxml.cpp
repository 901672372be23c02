// libFuzzer target: parsing, binding and reading a Forerunner logbook XML file.
#include "DeviceReaders.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const TXmlDocument doc = TXmlDocument::parse(reinterpret_cast<const char *>(data), size, "fuzz.xml");
        (void)doc.rootName();
        ReadForerunnerLogbook(doc, [](TDeviceActivity &&a, int, int) {
            TouchActivity(a);
            return true;
        });
    } catch (const EXmlBindingError &) {
    }
    return 0;
}
