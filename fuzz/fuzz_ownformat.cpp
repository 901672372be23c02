// libFuzzer target: parsing and binding the program's own event file and
// reading every value the importer reads, without a data file.
#include "OwnFormat.h"
#include "impOrvanta.h"

#include <exception>

namespace {
template <typename Work> void Guarded(Work &&work)
{
    try {
        work();
    } catch (const EXmlBindingError &) {
        // A value that is missing or not a number fails its event.
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace impOrvanta;
    try {
        const TXmlDocument doc = TXmlDocument::parse(reinterpret_cast<const char *>(data), size, "fuzz.xml");
        const TXML_TCHalvoraEventsType root = GetHalvoraEvents(doc);
        const auto courses = root.Get_CourseInfo();
        for (int i = 0; i < courses.Count(); ++i)
            Guarded([&] { (void)courses.Get_Course(i).Get_Name(); (void)courses.Get_Course(i).Get_Length(); });
        const auto types = root.Get_EventTypeInfo();
        for (int i = 0; i < types.Count(); ++i)
            Guarded([&] { (void)types.Get_EventType(i).Get_Class(); });
        const auto events = root.Get_EventInfo();
        for (int i = 0; i < events.Count(); ++i) {
            const TXML_TCEventInfoType e = events.Get_Item(i);
            Guarded([&] { (void)DayNumberToDate(e.Get_Date()); });
            Guarded([&] { (void)DayFractionToTime(e.Get_StartTime()); });
            Guarded([&] { (void)e.Get_Distance(); });
            Guarded([&] {
                const auto laps = e.Get_LapInfo().Get_Lap();
                for (int k = 0; k < laps.Count(); ++k)
                    (void)laps.Get_Item(k).Get_Distance();
            });
            Guarded([&] { (void)e.Get_VitalInfo().Get_HRRest(); (void)e.Get_Notes(); });
            Guarded([&] {
                const auto names = e.Get_GearInfo().Get_Name();
                for (int g = 0; g < names.Count(); ++g)
                    (void)names.Get_Item(g).text();
            });
        }
    } catch (const EXmlBindingError &) {
    }
    return 0;
}
