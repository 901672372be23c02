#include "GarminImporters.h"

#include "DataModule.h"
#include "DeviceReaders.h"

#include <QFile>

namespace {

// Loads an XML file; a file that cannot be read or parsed ends the import
// with the parser's message, which names the file and the line.
TXmlDocument LoadDocument(const QString &path)
{
    try {
        return TXmlDocument::load(path);
    } catch (const EXmlBindingError &e) {
        throw TImportError(e.message());
    }
}

TDeviceEmit Submitter(TImportPipeline &pipeline, const TDeviceImportRules &rules)
{
    return [&pipeline, rules](TDeviceActivity &&activity, int index, int total) {
        if (!SubmitDeviceActivity(activity, rules, pipeline))
            return false;
        return pipeline.Progress(index + 1, total);
    };
}

// Runs a reader; a document of another kind ends the import with the message.
template <typename Read> void ReadOrRefuse(Read &&read, const char *refusal)
{
    try {
        read();
    } catch (const EXmlBindingError &e) {
        if (e.kind() == EXmlBindingError::Kind::WrongRoot)
            throw TImportError(QString::fromUtf8(refusal));
        throw TImportError(e.message());
    }
}

} // namespace

bool IsForerunnerXmlCandidate(const QString &path)
{
    try {
        return TXmlDocument::load(path).rootName() != QLatin1String("HalvoraEvents");
    } catch (const EXmlBindingError &) {
        return true;   // the importer reports what is wrong with it
    }
}

void TForerunnerXmlImporter::Import(const QString &path, TImportPipeline &pipeline)
{
    const TXmlDocument doc = LoadDocument(path);
    TDeviceImportRules rules;
    rules.wholeSeconds = true;
    ReadOrRefuse([&] { ReadForerunnerLogbook(doc, Submitter(pipeline, rules)); }, kNotForerunnerData);
}

void TForerunnerBinImporter::Import(const QString &path, TImportPipeline &pipeline)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TImportError(QStringLiteral("%1: the file cannot be opened (%2).").arg(path, file.errorString()));
    // Logbook files are small; reading the whole file first keeps every
    // bound check against what is really there.
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw TImportError(QStringLiteral("%1: the file cannot be read (%2).").arg(path, file.errorString()));
    file.close();

    TDeviceImportRules rules;
    rules.wholeSeconds = true;
    rules.sumRoundedLapDistances = true;
    try {
        TForerunnerBinReader reader(data);
        TRun run;
        while (reader.NextRun(run)) {
            if (!SubmitDeviceActivity(ActivityFromRun(run), rules, pipeline))
                return;
            if (!pipeline.Progress(reader.RunsRead(), reader.RunCount()))
                return;
        }
    } catch (const TBinFormatError &e) {
        throw TImportError(QStringLiteral("%1: %2 The runs before this point were imported.")
                               .arg(path, QString::fromUtf8(e.what())));
    }
}

void TTrainingCenterV1Importer::Import(const QString &path, TImportPipeline &pipeline)
{
    const TXmlDocument doc = LoadDocument(path);
    if (doc.hasTopLevelElement("HistoryDatabase"))
        throw TImportError(QString::fromUtf8(kOldHistoryFile));
    const int importClass = pipeline.Context().defaults.importClass;
    ReadOrRefuse([&] { ReadTrainingCenterV1(doc, importClass, Submitter(pipeline, {})); }, kNotForerunnerData);
}

void TTrainingCenterV2Importer::Import(const QString &path, TImportPipeline &pipeline)
{
    const TXmlDocument doc = LoadDocument(path);
    const int importClass = pipeline.Context().defaults.importClass;
    ReadOrRefuse(
        [&] {
            // Files of Training Center 3.2.2 are read without their
            // transitions; every other writer, and a file that does not say
            // which program wrote it, with them.
            const bool transitions = !IsOlderTrainingCenterVersion(TrainingCenterAuthorVersion(doc));
            TDeviceImportRules rules;
            if (transitions && importClass == EVENT_CLASS_MULTISPORT) {
                // The first call creates the type when it is missing.
                TdbModule &store = *pipeline.Context().store;
                rules.transitionTypeId = store.GetTransitionEventTypeID();
                if (rules.transitionTypeId < 0)
                    rules.transitionTypeId = store.GetTransitionEventTypeID();
            }
            ReadTrainingCenterV2(doc, importClass, transitions, Submitter(pipeline, rules));
        },
        kNotForerunnerData);
}
