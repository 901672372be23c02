// libFuzzer target: the splitters and readers of comma-separated and Cool
// Running lines, on every line of the input.
#include "TextImporters.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QStringList csv = GetLineValue(line);
        const QStringList cool = GetCoolRunningLineValue(line);
        if (csv.size() != 8 || cool.size() != 17)
            __builtin_trap();
        (void)ReadImportDate(csv[0]);
        (void)ReadImportTime(csv[1]);
        (void)ReadImportDuration(csv[2]);
        (void)ReadImportDuration(cool[7]);
    }
    return 0;
}
