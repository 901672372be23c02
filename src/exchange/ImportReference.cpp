#include "ImportReference.h"

#include "DataModule.h"
#include "Lookups.h"

#include <stdexcept>

namespace {
[[noreturn]] void Fail(const QString &message) { throw std::runtime_error(message.toStdString()); }
QString ProgramDate(const QDate &day) { return day.toString(QStringLiteral("MM/dd/yyyy")); }
} // namespace

int ImportEventTypeID(const QString &name, const TImportDefaults &defaults, int &eventClass)
{
    const int id = GetEventTypeID(name.trimmed());
    if (id > 0 && !name.trimmed().isEmpty()) {
        eventClass = GetEventTypeClass(id);
        return id;
    }
    eventClass = defaults.eventClass;
    return defaults.eventTypeId;
}

int ImportCourseID(const QString &name, const QString &lengthText, int lengthScaleId, const QDate &today,
                   const TImportDefaults &defaults)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return defaults.courseId;
    const int id = GetCourseID(trimmed);
    if (id > 0)
        return id;
    const QString newId = RequiredDbModule().SaveNewCourse(trimmed, QString(), lengthText, lengthScaleId,
                                                           ProgramDate(today), QString());
    gblGetCourseInfo();
    return newId.toInt();
}

QString ImportShoes(const QString &name, int scaleId, const QDate &today)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("-1");
    if (GetGearID(trimmed.toUpper()) >= 1)
        return trimmed;
    RequiredDbModule().SaveNewGear(trimmed, GearTypeIdNamed(QStringLiteral("Shoes")), ProgramDate(today),
                                   QStringLiteral("0"), scaleId, true);
    gblGetGearInfo();
    return GetGearID(trimmed.toUpper()) >= 1 ? trimmed : QStringLiteral("-1");
}

int ImportEventTypeCreate(const QString &name, const QString &description, int eventClass)
{
    const QString trimmed = name.trimmed();
    int id = GetEventTypeID(trimmed);
    if (id > 0)
        return id;
    RequiredDbModule().SaveNewEventType(trimmed, description, eventClass);
    gblGetEventTypes();
    id = GetEventTypeID(trimmed);
    if (id < 1)
        Fail(QStringLiteral("The event type \"%1\" could not be created.").arg(trimmed));
    return id;
}

int GearTypeIdNamed(const QString &name)
{
    TStringArray types;
    RequiredDbModule().GetGearTypes(types);
    const size_t rows = types.size() >= 2 ? types[0].size() : 0;
    for (size_t row = 0; row < rows; ++row)
        if (types[1][row].compare(name, Qt::CaseInsensitive) == 0)
            return types[0][row].toInt();
    return 0;
}
