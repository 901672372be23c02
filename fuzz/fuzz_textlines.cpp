// libFuzzer target: the line reader of comma-separated and Cool Running files
// (encodings, line ends, the line bound), then the splitters and readers of
// those lines, on every line of the input.
#include "TextImporters.h"

#include <QBuffer>
#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // A small bound reaches the over-long path with small inputs.
    for (const qsizetype bound : {qsizetype(16), TImportLineReader::kMaxLineLength}) {
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::ReadOnly))
            __builtin_trap();
        TImportLineReader reader(buffer, bound);
        QString line;
        bool overLong = false;
        while (reader.Next(line, overLong)) {
            if (line.size() > bound || (overLong && line.size() != bound) || line.contains(QLatin1Char('\n'))
                || line.contains(QLatin1Char('\r')))
                __builtin_trap();
            const QStringList csv = GetLineValue(line);
            const QStringList cool = GetCoolRunningLineValue(line);
            if (csv.size() != 8 || cool.size() != 17)
                __builtin_trap();
            (void)ReadImportDate(csv[0]);
            (void)ReadImportTime(csv[1]);
            (void)ReadImportDuration(csv[2]);
            (void)ReadImportDuration(cool[7]);
        }
        if (reader.Position() != reader.Size())
            __builtin_trap();
    }
    return 0;
}
