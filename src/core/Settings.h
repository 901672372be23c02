#pragma once
// Preferences live in QSettings (organisation "Brellcot Works", application
// "Halvora") under the group "Settings"; its subgroups carry the names of the
// original registry subkeys and the value names are kept.

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

// Opens the settings group, or one of its subgroups ("Main", "NewEvent" ...).
std::unique_ptr<QSettings> OpenSettingsKey(const QString &subkey = QString());

// Reads a whole number; when the value is missing writes the default back and
// returns it. A stored value that is not a whole number gives the default.
int ReadIntOrWrite(QSettings &s, const QString &name, int defaultValue);
bool ReadBoolOrWrite(QSettings &s, const QString &name, bool defaultValue);
QString ReadStringOrWrite(QSettings &s, const QString &name, const QString &defaultValue);

// Reads a whole number that may be missing; false when missing, not a number
// or beyond the range of int.
bool ReadInt(const QSettings &s, const QString &name, int &value);

// Writes what was set through s to its file now. False only when the file
// was not written; *failure then says why. A file with lines Qt cannot read
// is written anew from what it could read (those lines are lost), and that
// write counts as done.
bool WriteSettings(QSettings &s, QString *failure = nullptr);

// Whether the file behind s could take a write now: it is a file that opens
// for writing, or it is missing and its folder is or can be made. A change
// that leaves nothing to write tells through this whether it would have
// been kept.
bool SettingsFileWritable(const QSettings &s, QString *failure = nullptr);

// Encodes a user-typed text into one key segment ('%', '/' and '\' percent-
// encoded); never empty.
QString EncodeKeySegment(const QString &text);
QString DecodeKeySegment(const QString &segment);
