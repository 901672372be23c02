// Reference data: users, event types, gear types, gear, courses with their map
// copy and race link, races and weather conditions.

#include "AppState.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "Lookups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

// The values are bound as name, class, description to match the column list. Failures are logged
// and shown through ReportException and returned as false.
bool TdbModule::SaveNewEventType(const QString &name, const QString &desc, int classCode)
{
    try {
        RunSQL(QStringLiteral("insert into event_type (ET_NAME, ET_CLASS, ET_DESC) values (?, ?, ?)"),
               {name, classCode, desc});
        return true;
    } catch (const std::exception &e) {
        ReportException(DATABASE_UNIT, "SaveNewEventType", e);
        return false;
    }
}

// Same pattern as SaveNewEventType: any exception is reported and turned into false.
bool TdbModule::SaveNewGearType(const QString &name)
{
    try {
        RunSQL(QStringLiteral("insert into gear_type (gt_name) values (?)"), {name});
        return true;
    } catch (const std::exception &e) {
        ReportException(DATABASE_UNIT, "SaveNewGearType", e);
        return false;
    }
}

bool TdbModule::SaveNewWxCondition(const QString &name)
{
    try {
        RunSQL(QStringLiteral("insert into weather (wx_name) values (?)"), {name});
        return true;
    } catch (const std::exception &e) {
        ReportException(DATABASE_UNIT, "SaveNewWxCondition", e);
        return false;
    }
}

namespace {
// Converts a typed number text for binding; an invalid number is refused.
double NumberForBinding(const QString &text, const char *what)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        throw TDatabaseError(QStringLiteral("The %1 \"%2\" is not a valid number.").arg(QString::fromLatin1(what), text));
    return v;
}

QString CoursesFolder()
{
    // Uses the folder preference when it is set and the program folder otherwise; "courses" is
    // appended with no separator added.
    const QString base = frmMainState().ApplicationDirectory.isEmpty() ? GetAppPath() : frmMainState().ApplicationDirectory;
    return base + QStringLiteral("courses");
}
} // namespace

// Builds "<courses folder>/crs_<id>.<suffix>" from the picked file's suffix, which must be 1 to 8
// ASCII letters or digits. Course 12 with "map.PNG" gives ".../courses/crs_12.PNG"; a file with no
// suffix gives an empty path.
QString TdbModule::CourseMapCopyPath(int courseId, const QString &pickedFile)
{
    static const QRegularExpression suffixRule(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    const QString suffix = QFileInfo(pickedFile).suffix();
    if (!suffixRule.match(suffix).hasMatch())
        return QString();
    return CoursesFolder() + QStringLiteral("/crs_") + QString::number(courseId) + QLatin1Char('.') + suffix;
}

namespace {
// Copies the picked map over the course's copy; a failed copy is ignored, as
// the course and its image row are stored all the same.
void CopyCourseMap(int courseId, const QString &pickedFile)
{
    const QString target = TdbModule::CourseMapCopyPath(courseId, pickedFile);
    if (target.isEmpty() || !QFileInfo(pickedFile).isFile())
        return;
    QDir().mkpath(CoursesFolder());
    // When the picked file is already the copy, removing the target would delete the source.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(pickedFile).absoluteFilePath())
        return;
    // QFile::copy does not overwrite an existing file, so the old copy is removed first.
    QFile::remove(target);
    QFile::copy(pickedFile, target);
}
} // namespace

// The length and date are checked before the transaction, so bad input throws before any insert.
// Returns the new id as text, or an empty string after a report.
QString TdbModule::SaveNewCourse(const QString &name, const QString &desc, const QString &length, int lengthScaleId,
                                 const QString &date, const QString &mapFile)
{
    QString newId;
    try {
        const double len = NumberForBinding(length, "course length");
        const QString isoDate = IsoFromProgramDate(date);
        Transaction([&] {
            RunSQL(QStringLiteral("insert into course (CRS_NAME, CRS_DESC, CRS_LENGTH, CRS_LENGTH_TYPE, CRS_DATE) "
                                  "values (?, ?, ?, ?, ?)"),
                   {name, desc, len, lengthScaleId, isoDate});
            // Read straight after the course insert, before the image insert can change the last
            // id.
            newId = QString::number(LastInsertId());
            if (!mapFile.isEmpty())
                RunSQL(QStringLiteral("insert into course_image (ci_crs_id, ci_filename) values (?, ?)"),
                       {newId.toInt(), mapFile});
        });
        // The map is copied only after the transaction has committed, so a rolled-back save copies
        // nothing.
        if (!mapFile.isEmpty())
            CopyCourseMap(newId.toInt(), mapFile);
        return newId;
    } catch (const std::exception &e) {
        ReportException(DATABASE_UNIT, "SaveNewCourse", e);
        return QString();
    }
}
