#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

std::unique_ptr<QSettings> OpenSettingsKey(const QString &subkey)
{
    auto s = std::make_unique<QSettings>(QStringLiteral("Brellcot Works"), QStringLiteral("Halvora"));
    s->beginGroup(subkey.isEmpty() ? QStringLiteral("Settings") : QStringLiteral("Settings/") + subkey);
    return s;
}

bool ReadInt(const QSettings &s, const QString &name, int &value)
{
    if (!s.contains(name))
        return false;
    bool ok = false;
    // Qt converts to int through a 64-bit number and keeps its low 32 bits
    // (2147483648 would read as -2147483648, 4294967316 as 20): the number is
    // taken whole and refused when int cannot hold it.
    const qlonglong v = s.value(name).toLongLong(&ok);
    if (ok && (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()))
        return false;
    if (!ok) {
        // Booleans stored as "true"/"false" by older writes read as 1/0.
        const QString text = s.value(name).toString().toLower();
        if (text == QLatin1String("true")) { value = 1; return true; }
        if (text == QLatin1String("false")) { value = 0; return true; }
        return false;
    }
    value = int(v);
    return true;
}

namespace {
QString CannotBeWritten(const QSettings &s)
{
    return QStringLiteral("The settings file \"%1\" cannot be written.").arg(QDir::toNativeSeparators(s.fileName()));
}
} // namespace

bool WriteSettings(QSettings &s, QString *failure)
{
    s.sync();
    QSettings::Status status = s.status();
    if (status == QSettings::FormatError) {
        // A line Qt could not read sets this status, and the status keeps its
        // first error: a write that failed after it is not told apart. The
        // changes wait in Qt's copy of the file, which every settings object
        // on that file shares, until a write takes them; so a new object,
        // whose opening syncs again, finds nothing left to write exactly when
        // they reached the file.
        const QSettings again(s.fileName(), s.format());
        status = again.status();
    }
    if (status == QSettings::NoError)
        return true;
    if (failure)
        *failure = CannotBeWritten(s);
    return false;
}

bool SettingsFileWritable(const QSettings &s, QString *failure)
{
    const QFileInfo file(s.fileName());
    bool writable = false;
    if (file.exists()) {
        QFile f(file.absoluteFilePath());
        writable = file.isFile() && f.open(QIODevice::ReadWrite);
    } else {
        const QString folder = file.absolutePath();
        writable = QDir().mkpath(folder) && QFileInfo(folder).isWritable();
    }
    if (!writable && failure)
        *failure = CannotBeWritten(s);
    return writable;
}

int ReadIntOrWrite(QSettings &s, const QString &name, int defaultValue)
{
    int v = 0;
    if (ReadInt(s, name, v))
        return v;
    if (!s.contains(name))
        s.setValue(name, defaultValue);
    return defaultValue;
}

bool ReadBoolOrWrite(QSettings &s, const QString &name, bool defaultValue)
{
    return ReadIntOrWrite(s, name, defaultValue ? 1 : 0) != 0;
}

QString ReadStringOrWrite(QSettings &s, const QString &name, const QString &defaultValue)
{
    if (s.contains(name))
        return s.value(name).toString();
    s.setValue(name, defaultValue);
    return defaultValue;
}

QString EncodeKeySegment(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('/') || c == QLatin1Char('\\'))
            out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out.isEmpty() ? QStringLiteral("%00") : out;
}

QString DecodeKeySegment(const QString &segment)
{
    if (segment == QLatin1String("%00"))
        return QString();
    QString out;
    for (int i = 0; i < segment.size(); ++i) {
        if (segment[i] == QLatin1Char('%') && i + 2 < segment.size() + 0 && i + 2 <= segment.size() - 1) {
            bool ok = false;
            const int code = segment.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 2;
                continue;
            }
        }
        out += segment[i];
    }
    return out;
}
