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

bool TSavedSearchSettings::Commit(QString *failure)
{
    if (m_before.empty())
        return !m_notHeld || SettingsFileWritable(*m_settings, failure);
    if (!WriteSettings(*m_settings, failure)) {
        // Qt keeps what a failed write did not take and writes it with the
        // next write of the file that succeeds, whoever makes it.
        Undo();
        return false;
    }
    m_before.clear();
    m_notHeld = false;
    return true;
}

void TSavedSearchSettings::Remember(const QString &key)
{
    if (m_before.count(key))
        return;
    // The group's own keys, not the list of every search: a close that
    // rewrites thousands of searches looks at each one once.
    QSettings &s = *m_settings;
    std::optional<std::vector<std::pair<QString, QVariant>>> values;
    s.beginGroup(key);
    const QStringList names = s.childKeys();
    if (!names.isEmpty()) {
        values.emplace();
        for (const QString &name : names)
            values->emplace_back(name, s.value(name));
    }
    s.endGroup();
    m_before.emplace(key, std::move(values));
}

void TSavedSearchSettings::Undo()
{
    QSettings &s = *m_settings;
    for (const auto &[key, values] : m_before) {
        s.remove(key);
        if (!values)
            continue;
        s.beginGroup(key);
        for (const auto &[name, value] : *values)
            s.setValue(name, value);
        s.endGroup();
    }
    m_before.clear();
}

bool TSavedSearchSettings::Exists() const { return !m_settings->childGroups().isEmpty(); }

bool TSavedSearchSettings::Contains(const QString &caption) const
{
    return !caption.isEmpty() && m_settings->childGroups().contains(EncodeKeySegment(caption));
}

bool TSavedSearchSettings::Save(const QString &caption, int kind, const QDate &start, const QDate &end, int order)
{
    if (caption.isEmpty())
        return false;
    const QString key = EncodeKeySegment(caption);
    const std::pair<QString, QVariant> values[] = {
        {kStart, DateText(start)}, {kEnd, DateText(end)}, {kType, kind}, {kOrder, order}};
    QSettings &s = *m_settings;
    // Values read from the file are texts: compared as texts. What is stored
    // already is not written again, so that saving unchanged searches (as
    // every close does) writes nothing and cannot fail.
    s.beginGroup(key);
    bool stored = true;
    for (const auto &[name, value] : values)
        stored = stored && s.contains(name) && s.value(name).toString() == value.toString();
    s.endGroup();
    if (stored)
        return true;
    Remember(key);
    s.beginGroup(key);
    for (const auto &[name, value] : values)
        s.setValue(name, value);
    s.endGroup();
    return true;
}

void TSavedSearchSettings::Remove(const QString &caption)
{
    if (caption.isEmpty())
        return;
    if (!Contains(caption)) {
        m_notHeld = true;
        return;
    }
    const QString key = EncodeKeySegment(caption);
    Remember(key);
    m_settings->remove(key);
}

bool TSavedSearchSettings::Move(const QString &from, const QString &to)
{
    if (to.isEmpty())
        return false;
    if (from == to)
        return true;
    if (Contains(to))
        return false;
    if (!Contains(from)) {
        m_notHeld = true;
        return true;
    }
    QSettings *s = m_settings.get();
    const QString fromKey = EncodeKeySegment(from);
    const QString toKey = EncodeKeySegment(to);
    Remember(fromKey);
    Remember(toKey);
    s->beginGroup(fromKey);
    const QStringList names = s->childKeys();
    QVariantList values;
    for (const QString &name : names)
        values << s->value(name);
    s->endGroup();
    s->beginGroup(toKey);
    for (int i = 0; i < names.size(); ++i)
        s->setValue(names[i], values[i]);
    s->endGroup();
    s->remove(fromKey);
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
