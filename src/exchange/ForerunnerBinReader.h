#pragma once
// The Forerunner 201 binary logbook (".bin"), read run by run.
//
// Layout (little-endian): a 64-byte header; the run count (signed 32-bit);
// then the run blocks, each but the first preceded by 3 bytes. A run block:
// the lap count L (signed 32-bit), L lap records of 52 bytes, the notes (bytes
// up to a NUL), 6 bytes, the track point count P (signed 16-bit) and P track
// point records of 40 bytes. A lap record: start (seconds since 1970 UTC),
// duration (hundredths), 2 bytes, begin latitude and longitude (24-bit angles,
// each followed by a byte), 9 bytes, 2 bytes, end latitude and longitude, 9
// bytes, distance (metres, IEEE single), calories (signed 32-bit). A track
// point: 3 bytes, latitude and longitude (32-bit angles), altitude (IEEE
// double), 1 byte, time (seconds since 1970 UTC), 16 bytes.
//
// Every read is bounded by the bytes that are there and no count is trusted:
// a file that ends early, or a count that cannot fit in what is left, throws
// TBinFormatError at the run where it happens. Runs read before stay valid.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <stdexcept>
#include <vector>

class TBinFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TLap {
    QDateTime start;            // UTC
    std::int32_t hundredths = 0;
    float beginLatitude = 0, beginLongitude = 0;
    float endLatitude = 0, endLongitude = 0;
    float distance = 0;         // metres
    std::int32_t calories = 0;
};

struct TTrackPoint {
    float latitude = 0, longitude = 0;
    double altitude = 0;        // rounded to 3 decimals
    QDateTime time;             // UTC
};

struct TRun {
    QDateTime start;            // its first lap's start (UTC); invalid without laps
    std::vector<TLap> laps;
    QString notes;              // at most kMaxNotes characters
    std::vector<TTrackPoint> trackPoints;
};

class TForerunnerBinReader {
public:
    static constexpr int kHeaderSize = 64;
    static constexpr int kLapSize = 52;
    static constexpr int kTrackPointSize = 40;
    static constexpr int kMaxNotes = 1000;

    // Reads the header and the run count; throws TBinFormatError when even
    // they are not there.
    explicit TForerunnerBinReader(QByteArray data);

    // The announced number of runs; below 1 the file holds nothing to import.
    std::int32_t RunCount() const { return m_runCount; }
    // Reads the next run; false when all announced runs have been read.
    bool NextRun(TRun &run);
    int RunsRead() const { return m_runsRead; }

private:
    const unsigned char *Take(qsizetype size, const char *what);
    std::int32_t Int32(const char *what);
    std::int16_t Int16(const char *what);
    std::uint32_t UInt24(const char *what);
    float Single(const char *what);
    double Double(const char *what);
    void Skip(qsizetype size, const char *what);
    qsizetype Left() const { return m_data.size() - m_pos; }

    QByteArray m_data;
    qsizetype m_pos = 0;
    std::int32_t m_runCount = 0;
    int m_runsRead = 0;
};

// The lap's duration as text: minutes and seconds ("15:00"), from an hour on
// hours, minutes and seconds ("01:30:50"); hundredths dropped. Whole-second
// integer arithmetic, so 6100 hundredths give "01:01". Throws
// TBinFormatError for a negative duration.
QString ConvertToLapTime(std::int32_t hundredths);
// A position angle (a fraction of the circle scaled to 2^24) in degrees,
// above -180 up to 180.
float ConvertToDegrees(std::int32_t value);
