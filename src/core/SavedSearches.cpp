#include "SavedSearches.h"

#include "Records.h"
#include "Settings.h"

namespace {
const QString kStart = QStringLiteral("StartDate");
const QString kEnd = QStringLiteral("EndDate");
const QString kType = QStringLiteral("SearchType");
const QString kOrder = QStringLiteral("OrderBy");

QString DateText(const QDate &d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }
QDate TextDate(const QString &t) { return QDate::fromString(t, QStringLiteral("MM/dd/yyyy")); }
} // namespace

QString SavedSearchCaption(int kind, const QDate &start, const QDate &end)
{
    switch (kind) {
    case SEARCH_SPECIFIED_DATE: return DateText(start);
    case SEARCH_BETWEEN_DATES: return DateText(start) + QStringLiteral(" - ") + DateText(end);
    case SEARCH_BEFORE_DATE: return QStringLiteral("Before ") + DateText(start);
    case SEARCH_AFTER_DATE: return QStringLiteral("After ") + DateText(start);
    default: return QString();
    }
}

TSavedSearchSettings::TSavedSearchSettings(int userId)
    : m_settings(OpenSettingsKey(QStringLiteral("UserSearches_") + QString::number(userId)))
{
}

// QSettings writes its file when it goes (and the file then holds every
// search), so a QSettings per search would write the whole file once per
// search.
TSavedSearchSettings::~TSavedSearchSettings() = default;

bool TSavedSearchSettings::Commit(QString *failure) { return WriteSettings(*m_settings, failure); }

bool TSavedSearchSettings::Exists() const { return !m_settings->childGroups().isEmpty(); }

bool TSavedSearchSettings::Contains(const QString &caption) const
{
    return !caption.isEmpty() && m_settings->childGroups().contains(EncodeKeySegment(caption));
}

bool TSavedSearchSettings::Save(const QString &caption, int kind, const QDate &start, const QDate &end, int order)
{
    if (caption.isEmpty())
        return false;
    QSettings &s = *m_settings;
    s.beginGroup(EncodeKeySegment(caption));
    s.setValue(kStart, DateText(start));
    s.setValue(kEnd, DateText(end));
    s.setValue(kType, kind);
    s.setValue(kOrder, order);
    s.endGroup();
    return true;
}

void TSavedSearchSettings::Remove(const QString &caption)
{
    if (caption.isEmpty())
        return;
    m_settings->remove(EncodeKeySegment(caption));
}

bool TSavedSearchSettings::Move(const QString &from, const QString &to)
{
    if (to.isEmpty())
        return false;
    if (from == to)
        return true;
    if (Contains(to))
        return false;
    QSettings *s = m_settings.get();
    const QString fromKey = EncodeKeySegment(from);
    if (!from.isEmpty() && s->childGroups().contains(fromKey)) {
        s->beginGroup(fromKey);
        const QStringList names = s->childKeys();
        QVariantList values;
        for (const QString &name : names)
            values << s->value(name);
        s->endGroup();
        s->beginGroup(EncodeKeySegment(to));
        for (int i = 0; i < names.size(); ++i)
            s->setValue(names[i], values[i]);
        s->endGroup();
        s->remove(fromKey);
    }
    return true;
}

std::vector<TStoredSearch> TSavedSearchSettings::ReadAll(QString *unreadable) const
{
    std::vector<TStoredSearch> out;
    QSettings *s = m_settings.get();
    const QStringList keys = s->childGroups();
    for (int i = 0; i < keys.size(); ++i) {
        s->beginGroup(keys[i]);
        TStoredSearch search;
        search.caption = DecodeKeySegment(keys[i]);
        search.start = TextDate(s->value(kStart).toString());
        search.end = TextDate(s->value(kEnd).toString());
        int v = 0;
        search.kind = ReadInt(*s, kType, v) ? v : SEARCH_ALL_DATES;
        search.order = ReadInt(*s, kOrder, v) ? v : i;
        s->endGroup();
        if (!search.start.isValid() || !search.end.isValid()) {
            if (unreadable)
                *unreadable = search.caption;
            break;
        }
        out.push_back(search);
    }
    return out;
}
