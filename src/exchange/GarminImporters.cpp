#include "GarminImporters.h"

#include "DataModule.h"
#include "DeviceReaders.h"
#include "ErrorLog.h"

#include <QDir>
#include <QFile>

namespace {

// The unit under which the importers write to the error log.
const QString kImportsUnit = QStringLiteral("Imports");

QString Shown(const QString &path) { return QDir::toNativeSeparators(path); }

// Ends the import of a file: the technical detail goes to the error log under
// the importers' unit, the user gets a message that says what happened (the
// import dialog shows it once; no error report is offered for a damaged file).
[[noreturn]] void EndImport(const char *procedure, const QString &detail, const QString &message)
{
    AppendToLog(TExceptionInfoStructure{kImportsUnit, QString::fromLatin1(procedure), detail});
    throw TImportError(message);
}

// Loads an XML file. One that cannot be read or parsed ends the import; the
// parser's own text (line, position) is kept for the error log.
TXmlDocument LoadDocument(const QString &path, const char *procedure)
{
    try {
        return TXmlDocument::load(path);
    } catch (const EXmlBindingError &e) {
        if (e.kind() == EXmlBindingError::Kind::Load)
            EndImport(procedure, e.message(),
                      QStringLiteral("The file \"%1\" could not be read. Check that it exists and that you may open "
                                     "it, then try again.")
                          .arg(Shown(path)));
        EndImport(procedure, e.message(),
                  QStringLiteral("The file \"%1\" is damaged or ends early, so nothing of it was imported. Copy or "
                                 "export the file again from where it came from, then import the new copy.")
                      .arg(Shown(path)));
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

void ImportXMLFile(const QString &path, TImportPipeline &pipeline)
{
    const TXmlDocument doc = LoadDocument(path, "ImportXMLFile");
    TDeviceImportRules rules;
    rules.wholeSeconds = true;
    ReadOrRefuse([&] { ReadForerunnerLogbook(doc, Submitter(pipeline, rules)); }, kNotForerunnerData);
}

void ImportBINFile(const QString &path, TImportPipeline &pipeline)
{
    const char *const procedure = "ImportBINFile";
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        EndImport(procedure, QStringLiteral("%1: %2").arg(path, file.errorString()),
                  QStringLiteral("The file \"%1\" could not be opened (%2).").arg(Shown(path), file.errorString()));
    // Logbook files are small; reading the whole file first keeps every
    // bound check against what is really there.
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        EndImport(procedure, QStringLiteral("%1: %2").arg(path, file.errorString()),
                  QStringLiteral("The file \"%1\" could not be read (%2).").arg(Shown(path), file.errorString()));
    file.close();

    TDeviceImportRules rules;
    rules.wholeSeconds = true;
    rules.sumRoundedLapDistances = true;
    int runsRead = 0;
    try {
        TForerunnerBinReader reader(data);
        if (reader.RunCount() < 0)
            throw TBinFormatError("The file announces a negative number of runs (" + std::to_string(reader.RunCount())
                                  + ").");
        TRun run;
        while (reader.NextRun(run)) {
            ++runsRead;
            if (!SubmitDeviceActivity(ActivityFromRun(run), rules, pipeline))
                return;
            if (!pipeline.Progress(reader.RunsRead(), reader.RunCount()))
                return;
        }
    } catch (const TBinFormatError &e) {
        const QString detail = QStringLiteral("%1: %2").arg(path, QString::fromUtf8(e.what()));
        if (runsRead == 0)
            EndImport(procedure, detail,
                      QStringLiteral("The file \"%1\" is damaged, so nothing of it was imported. Choose another "
                                     "logbook file, or let the logbook program save this one again.")
                          .arg(Shown(path)));
        EndImport(procedure, detail,
                  QStringLiteral("The file \"%1\" is damaged or ends early. The runs before the damaged one were "
                                 "imported; the rest of the file was not.")
                      .arg(Shown(path)));
    }
}

void ImportHSTFile(const QString &path, TImportPipeline &pipeline)
{
    const TXmlDocument doc = LoadDocument(path, "ImportHSTFile");
    if (doc.hasTopLevelElement("HistoryDatabase"))
        throw TImportError(QString::fromUtf8(kOldHistoryFile));
    const int importClass = pipeline.Context().defaults.importClass;
    ReadOrRefuse([&] { pipeline.FileContents(ReadTrainingCenterV1(doc, importClass, Submitter(pipeline, {}))); },
                 kNotForerunnerData);
}

void ImportTCXFile(const QString &path, TImportPipeline &pipeline)
{
    const TXmlDocument doc = LoadDocument(path, "ImportTCXFile");
    const int importClass = pipeline.Context().defaults.importClass;
    ReadOrRefuse(
        [&] {
            // Files of Training Center 3.2.2 are read through the older
            // generation's binding, without their transitions; every other
            // writer's, and a file that does not say which program wrote
            // it, through the newer one, with them.
            const bool transitions = !IsOlderTrainingCenterVersion(TrainingCenterAuthorVersion(doc));
            TDeviceImportRules rules;
            if (transitions && importClass == EVENT_CLASS_MULTISPORT) {
                // The first call creates the type when it is missing.
                TdbModule &store = *pipeline.Context().store;
                rules.transitionTypeId = store.GetTransitionEventTypeID();
                if (rules.transitionTypeId < 0)
                    rules.transitionTypeId = store.GetTransitionEventTypeID();
            }
            pipeline.FileContents(transitions ? ImportTCV323File(doc, importClass, Submitter(pipeline, rules))
                                              : ImportTCV322File(doc, importClass, Submitter(pipeline, rules)));
        },
        kNotForerunnerData);
}
