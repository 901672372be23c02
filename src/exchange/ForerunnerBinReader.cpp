/*
 * Reads the binary logbook: a header, a run count, then for each run its laps, notes ended by a
 * NUL, and track points. Integers are little-endian, and a double's low word comes first.
 * TForerunnerBinReader holds the whole file and a read position. Every field goes through Take,
 * which checks the bytes left and throws TBinFormatError naming what was being read. The
 * constructor reads past the header and takes the run count; NextRun is then called until it
 * returns false.
 */
#include "ForerunnerBinReader.h"

#include "Numbers.h"

#include <cmath>
#include <QTimeZone>

#include <cstring>

namespace {

// The message gives the bytes the read needed against the bytes left, so a cut-off file says where
// it ends.
std::string Short(const char *what, qsizetype needed, qsizetype left)
{
    return std::string("The logbook file ends inside ") + what + " (" + std::to_string(needed) + " bytes needed, "
           + std::to_string(left) + " left).";
}

// A device time (seconds since 1970, UTC) as the moment it names; the
// pipeline makes the local date and time of the chosen zone from it.
QDateTime ConvertToEventDate(std::int32_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
}

QString TwoDigits(long long value)
{
    // Pads to at least two digits: 5 gives "05", while 123 stays "123".
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

} // namespace

TForerunnerBinReader::TForerunnerBinReader(QByteArray data) : m_data(std::move(data))
{
    // A file shorter than the header plus four bytes throws here, before any run is read.
    Skip(kHeaderSize, "the header");
    m_runCount = Int32("the run count");
}

const unsigned char *TForerunnerBinReader::Take(qsizetype size, const char *what)
{
    // A negative size is refused too, so the position never moves backwards; the returned pointer
    // points into m_data and stays valid while m_data is unchanged.
    if (size < 0 || size > Left())
        throw TBinFormatError(Short(what, size, Left()));
    const auto *p = reinterpret_cast<const unsigned char *>(m_data.constData()) + m_pos;
    m_pos += size;
    return p;
}

void TForerunnerBinReader::Skip(qsizetype size, const char *what)
{
    Take(size, what);
}

std::int32_t TForerunnerBinReader::Int32(const char *what)
{
    const unsigned char *p = Take(4, what);
    // Bytes 01 00 00 00 give 1; the cast turns a set top bit into a negative value.
    const std::uint32_t v = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
                            | std::uint32_t(p[3]) << 24;
    return static_cast<std::int32_t>(v);
}

std::int16_t TForerunnerBinReader::Int16(const char *what)
{
    const unsigned char *p = Take(2, what);
    // Bytes FF FF give -1.
    return static_cast<std::int16_t>(std::uint16_t(p[0]) | std::uint16_t(p[1]) << 8);
}

std::uint32_t TForerunnerBinReader::UInt24(const char *what)
{
    const unsigned char *p = Take(3, what);
    // Unsigned, from 0 to 16777215; the top bit is not taken as a sign.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
}

float TForerunnerBinReader::Single(const char *what)
{
    // memcpy reinterprets the four bytes as a float without breaking aliasing rules.
    const std::uint32_t bits = static_cast<std::uint32_t>(Int32(what));
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

double TForerunnerBinReader::Double(const char *what)
{
    const std::uint32_t low = static_cast<std::uint32_t>(Int32(what));
    const std::uint32_t high = static_cast<std::uint32_t>(Int32(what));
    const std::uint64_t bits = std::uint64_t(high) << 32 | low;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

bool TForerunnerBinReader::NextRun(TRun &run)
{
    // A negative run count also ends the reading at once.
    if (m_runsRead >= m_runCount)
        return false;
    if (m_runsRead > 0)
        Skip(3, "the gap between two runs");

    const std::int32_t lapCount = Int32("a run's lap count");
    if (lapCount < 0)
        throw TBinFormatError("A run announces a negative number of laps (" + std::to_string(lapCount) + ").");
    // Checked in 64 bits before reserve, so a huge announced count neither overflows nor
    // allocates.
    if (qint64(lapCount) * kLapSize > Left())
        throw TBinFormatError("A run announces " + std::to_string(lapCount) + " laps, more than the file holds.");

    // The checks above throw before the caller's run is touched; later throws leave it partly
    // filled.
    run = TRun();
    run.laps.reserve(std::size_t(lapCount));
    for (std::int32_t i = 0; i < lapCount; ++i) {
        TLap lap;
        lap.start = ConvertToEventDate(Int32("a lap's start"));
        lap.hundredths = Int32("a lap's duration");
        Skip(2, "a lap record");
        lap.beginLatitude = ConvertToDegrees(std::int32_t(UInt24("a lap's position")));
        Skip(1, "a lap record");
        lap.beginLongitude = ConvertToDegrees(std::int32_t(UInt24("a lap's position")));
        Skip(9 + 2, "a lap record");
        lap.endLatitude = ConvertToDegrees(std::int32_t(UInt24("a lap's position")));
        Skip(1, "a lap record");
        lap.endLongitude = ConvertToDegrees(std::int32_t(UInt24("a lap's position")));
        Skip(9, "a lap record");
        lap.distance = Single("a lap's distance");
        lap.calories = Int32("a lap's calories");
        // With no laps, run.start stays a default, invalid QDateTime.
        if (i == 0)
            run.start = lap.start;
        run.laps.push_back(lap);
    }

    // Notes run to their NUL, however long; the first characters are kept, so
    // the rest of the file stays in step.
    const qsizetype notesStart = m_pos;
    const qsizetype nul = m_data.indexOf('\0', m_pos);
    if (nul < 0)
        throw TBinFormatError(Short("a run's notes", Left() + 1, Left()));
    m_pos = nul + 1;
    // At most kMaxNotes bytes are kept, read as Latin-1.
    run.notes = QString::fromLatin1(m_data.constData() + notesStart, std::min<qsizetype>(nul - notesStart, kMaxNotes));

    Skip(6, "the bytes after a run's notes");
    const std::int16_t pointCount = Int16("a run's track point count");
    if (pointCount < 0)
        throw TBinFormatError("A run announces a negative number of track points (" + std::to_string(pointCount)
                              + ").");
    if (qint64(pointCount) * kTrackPointSize > Left())
        throw TBinFormatError("A run announces " + std::to_string(pointCount)
                              + " track points, more than the file holds.");
    run.trackPoints.reserve(std::size_t(pointCount));
    for (int i = 0; i < pointCount; ++i) {
        TTrackPoint point;
        Skip(3, "a track point");
        point.latitude = ConvertToDegrees(Int32("a track point's position"));
        point.longitude = ConvertToDegrees(Int32("a track point's position"));
        const double altitude = Double("a track point's altitude");
        // A NaN or infinite altitude becomes 0.
        point.altitude = std::isfinite(altitude) ? RoundTiesEven(altitude, 3) : 0;
        Skip(1, "a track point");
        point.time = ConvertToEventDate(Int32("a track point's time"));
        Skip(16, "a track point");
        run.trackPoints.push_back(point);
    }
    ++m_runsRead;
    return true;
}

QString ConvertToLapTime(std::int32_t hundredths)
{
    if (hundredths < 0)
        throw TBinFormatError("A lap announces a negative duration (" + std::to_string(hundredths) + ").");
    // Hundredths are truncated to whole seconds: 12345 gives "02:03", and 360000 gives "01:00:00"
    // because 60 minutes switch to the hour form.
    const long long seconds = hundredths / 100;
    const long long minutes = seconds / 60;
    if (minutes < 60)
        return TwoDigits(minutes) + QLatin1Char(':') + TwoDigits(seconds % 60);
    return TwoDigits(minutes / 60) + QLatin1Char(':') + TwoDigits(minutes % 60) + QLatin1Char(':')
           + TwoDigits(seconds % 60);
}

float ConvertToDegrees(std::int32_t value)
{
    // The divisor is the single-precision value the device's program used.
    const std::int32_t r = value % (1 << 24);
    // For example, 10000000 gives about 214.58, which is over 180 and so becomes about -145.42.
    float degrees = float(r) / 46603.378f;
    if (degrees > 180.0f)
        degrees -= 360.0f;
    return degrees;
}
