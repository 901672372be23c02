// libFuzzer target: the pull reader of the program's own event file, walked
// the way the importer walks it (the whole-file check, then every course,
// event type and event with the values the importer reads), without a data
// file; and the writer's cleaning of texts.
#include "ImportNumbers.h"
#include "OwnFormat.h"

#include <QBuffer>
#include <QByteArray>

namespace {
void TouchNumbers(const TOwnFormatNode &node)
{
    for (const TOwnFormatNode &child : node.children) {
        double number = 0;
        int integer = 0;
        if (ParseUserNumber(child.text, number)) {
            (void)DayNumberToDate(number);
            (void)DayFractionToTime(number);
        }
        (void)ParseUserInteger(child.text, integer);
        TouchNumbers(child);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        TOwnFormatReader reader(buffer, QStringLiteral("fuzz.xml"));
        reader.Check();
        TOwnFormatNode node;
        while (reader.Next(node) != TOwnFormatReader::End) {
            (void)node.Value(QLatin1String("Name"));
            if (const TOwnFormatNode *laps = node.Child(QLatin1String("LapInfo")))
                (void)laps->Value(QLatin1String("LapCount"));
            (void)XmlSafeText(node.Value(QLatin1String("Notes")));
            TouchNumbers(node);
        }
    } catch (const TImportError &) {
        // Not the program's own file, or not well-formed: refused whole.
    }
    return 0;
}
