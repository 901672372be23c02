#pragma once
// Saved date searches in the settings, per user: one group per search under
// "Settings/UserSearches_<user>", named by the search's caption encoded into
// one key segment, with the values "StartDate", "EndDate" (program date texts
// "MM/dd/yyyy"), "SearchType" and "OrderBy".

#include <QDate>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QSettings;

// A search as it is stored.
struct TStoredSearch {
    QString caption;
    QDate start;
    QDate end;
    int kind = 0;
    int order = 0;
};

// The caption of a search by its kind: the day, "start - end", "Before day",
// "After day"; empty for any other kind.
QString SavedSearchCaption(int kind, const QDate &start, const QDate &end);

// One object opens the user's group once and writes the settings file once,
// at Commit or when it goes: saving any number of searches through it costs
// one write. Only Commit tells whether the file was written; a change the
// file did not take is undone there, so no later write of the settings
// stores what the user was told was not stored.
class TSavedSearchSettings {
public:
    explicit TSavedSearchSettings(int userId);
    ~TSavedSearchSettings();
    TSavedSearchSettings(const TSavedSearchSettings &) = delete;
    TSavedSearchSettings &operator=(const TSavedSearchSettings &) = delete;

    // The user's group holds at least one search.
    bool Exists() const;
    bool Contains(const QString &caption) const;
    // Writes one search, creating its group when missing; a search stored
    // with these very values is left as it is. An empty caption is refused
    // (false): a search group always has a name.
    bool Save(const QString &caption, int kind, const QDate &start, const QDate &end, int order);
    void Remove(const QString &caption);
    // Moves a search's values to a new caption. Refused (false, nothing
    // changed) when the new caption is empty or another search holds it; the
    // same caption changes nothing and succeeds.
    bool Move(const QString &from, const QString &to);
    // Every search of the user in the settings' order; a missing "OrderBy"
    // takes the search's position. Reading stops at the first search whose
    // dates cannot be read; *unreadable then names it.
    std::vector<TStoredSearch> ReadAll(QString *unreadable = nullptr) const;
    // Writes the changes made through this object to the settings file now.
    // False when the file did not take them (see WriteSettings), which
    // undoes them; *failure then says why. Without a change nothing is
    // written, but a search to remove or move that the settings do not hold
    // (they could not be read) fails when the file could not be written.
    bool Commit(QString *failure = nullptr);

private:
    // Keeps what a search's group holds before its first change through
    // this object (nothing: no group), for Commit to put back.
    void Remember(const QString &key);
    void Undo();

    std::unique_ptr<QSettings> m_settings;
    std::map<QString, std::optional<std::vector<std::pair<QString, QVariant>>>> m_before;
    // A search to remove or move was not in the settings.
    bool m_notHeld = false;
};
