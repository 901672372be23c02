// libFuzzer target: the program's own event file read the way the importer
// reads it (the whole-file checks, each top-level element built, bound and
// read through the binding's getters by the importer's own code), with a
// target that stands in for the data file and the pipeline and reads every
// handed value as the pipeline does; and the writer's cleaning of texts.
#include "ImportPipeline.h"
#include "OwnFormat.h"
#include "OwnFormatReader.h"

#include <QBuffer>
#include <QByteArray>

namespace {
class TFuzzTarget final : public TOwnImportTarget {
public:
    int DistanceScaleId() const override { return 10; }
    int WeightScaleId(int measurementScale) const override { return 26 + measurementScale; }
    int DefaultEventTypeId() const override { return 1; }
    int CourseID(const QString &name) const override { return name.size() % 3 - 1; }
    int EventTypeID(const QString &name) const override { return name.size() % 4 - 1; }
    void MakeCourse(const QString &name, const QString &description, double) override
    {
        (void)XmlSafeText(name + description);
    }
    void MakeEventType(const QString &name, const QString &description, int) override
    {
        (void)XmlSafeText(name + description);
    }
    int MakeGear(const QString &name) override { return int(name.size() % 2); }
    void NotMade(const QString &) override {}
    bool Passes(const QDate &day) override { return day.isValid(); }
    void Submit(TImportedEvent &&event) override
    {
        QStringList leftOut;
        if (ReadImportValues(event, leftOut).isEmpty())
            (void)CheckImportLimits(event, leftOut);
        (void)XmlSafeText(event.notes);
    }
    void Failed(const QString &, int, const QString &notes, const QString &) override { (void)XmlSafeText(notes); }
    bool Progress(int, int) override { return true; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TFuzzTarget target;
    try {
        ReadOwnFormat(buffer, QStringLiteral("fuzz.xml"), target);
    } catch (const TImportError &) {
        // Not the program's own file, or not well-formed: refused whole.
    }
    return 0;
}
