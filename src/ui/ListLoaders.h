#pragma once
// Fills combo boxes and list widgets from the lookup caches, and finds an
// entry's position in a filled combo box.
//
// Each item carries its object as a shared pointer in its Qt::UserRole data.
// The loaders that read a cache put the cache's own entry there, so the item
// keeps it alive across later refills; gblLoadGearTypes, gblLoadWxConditions
// and the event-class loaders make new objects that only the items hold.
// The loaders block the control's signals while they fill it, so no change
// handler runs for their work.

#include "GridRecords.h"
#include "Records.h"

#include <QComboBox>
#include <QListWidget>
#include <QMetaType>
#include <QVariant>

#include <memory>

class TdbModule;

Q_DECLARE_METATYPE(std::shared_ptr<TUserInfoStructure>)
Q_DECLARE_METATYPE(std::shared_ptr<TEventTypeStructure>)
Q_DECLARE_METATYPE(std::shared_ptr<TCourseInfoStructure>)
Q_DECLARE_METATYPE(std::shared_ptr<TRaceInfoStructure>)
Q_DECLARE_METATYPE(std::shared_ptr<TGearInfoStructure>)
Q_DECLARE_METATYPE(std::shared_ptr<TGearTypeStructure>)
Q_DECLARE_METATYPE(std::shared_ptr<TWeatherInfoStructure>)
Q_DECLARE_METATYPE(std::shared_ptr<TEventClassStructure>)
Q_DECLARE_METATYPE(std::shared_ptr<TTabOrderStructure>)
Q_DECLARE_METATYPE(std::shared_ptr<TDefaultTitleStructure>)

// ---- item objects

// The object of an item, or null when the item has none, holds another kind
// of object, or the index is out of range.
template <typename T> std::shared_ptr<T> ItemObject(const QComboBox *combo, int index)
{
    if (!combo || index < 0 || index >= combo->count())
        return nullptr;
    return combo->itemData(index).template value<std::shared_ptr<T>>();
}

template <typename T> std::shared_ptr<T> ItemObject(const QListWidgetItem *item)
{
    if (!item)
        return nullptr;
    return item->data(Qt::UserRole).template value<std::shared_ptr<T>>();
}

template <typename T> std::shared_ptr<T> ItemObject(const QListWidget *list, int row)
{
    if (!list || row < 0 || row >= list->count())
        return nullptr;
    return ItemObject<T>(list->item(row));
}

// The object of the selected item, or null.
template <typename T> std::shared_ptr<T> SelectedObject(const QComboBox *combo)
{
    return combo ? ItemObject<T>(combo, combo->currentIndex()) : nullptr;
}

// Adds or inserts an item that carries an object.
template <typename T> void AddItemObject(QComboBox *combo, const QString &text, std::shared_ptr<T> object)
{
    combo->addItem(text, QVariant::fromValue(std::move(object)));
}

template <typename T> void InsertItemObject(QComboBox *combo, int index, const QString &text, std::shared_ptr<T> object)
{
    combo->insertItem(index, text, QVariant::fromValue(std::move(object)));
}

template <typename T> QListWidgetItem *AddItemObject(QListWidget *list, const QString &text, std::shared_ptr<T> object)
{
    auto *item = new QListWidgetItem(text, list);
    item->setData(Qt::UserRole, QVariant::fromValue(std::move(object)));
    return item;
}

// ---- loaders

// Refills gblUsers from the database and lists every user; selects the
// current user, or nothing when that user is not among them.
void gblLoadAllUsers(QComboBox *combo);
// Courses, event types (never "Transition"), races and gear of the caches,
// leaving out the entries marked deleted; nothing is selected afterwards.
void gblLoadCourseInfo(QComboBox *combo);
void gblLoadEventTypes(QComboBox *combo);
void gblLoadRaceNames(QComboBox *combo);
void gblLoadGearInfo(QComboBox *combo);
// The four distance units, without objects; selects the main window's
// DefaultDistance item.
void gblLoadDistanceTypes(QComboBox *combo);
// "Run" ... "Other", each at the position of its class code.
void gblLoadEventClasses(QComboBox *combo);
void LoadEventClass(int classCode, const QString &name, QComboBox *combo);
// Selects the first item whose object has the class code; nothing changes
// when none has.
void gblSetEventClass(int classCode, QComboBox *combo);
// Gear types and weather conditions not deleted, read from the database (not
// the caches), each item with a new object of its own.
void gblLoadGearTypes(QListWidget *list);
void gblLoadWxConditions(QComboBox *combo);
void gblLoadWxConditions(QListWidget *list);

// ---- positions in a filled combo box (-1 when not found)
// By the identifier of the item objects; items without an object are skipped.
int GetUserIndex(const QComboBox *combo, int userId);
int GetEventTypeIndex(const QComboBox *combo, int eventTypeId);
int GetCourseNameIndex(const QComboBox *combo, int courseId);
int GetRaceNameIndex(const QComboBox *combo, int raceId);
int GetGearIndex(const QComboBox *combo, int gearId);
int GetGearTypeIndex(const QComboBox *combo, int gearTypeId);
int GetWeatherIndex(const QComboBox *combo, int conditionId);
// By the display name of the distance unit or heart-rate zone.
int GetDistanceIndex(const QComboBox *combo, int scaleId);
int GetHRZoneIndex(const QComboBox *combo, int zoneId);
