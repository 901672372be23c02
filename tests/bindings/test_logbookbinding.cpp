// The binding of the Forerunner logbook: every getter reads its own element
// over a document that holds each element of the tree once.
#include "BindingRows.h"
#include "impForeRunner201.h"

#include <QtTest>

#include <functional>

using namespace impForeRunner201;

namespace {

// Every value its own, the three positions included, so that a getter that
// reads a neighbour (or another position) shows.
const QByteArray kEveryElement = QByteArray("<History xmlns=\"") + kForerunnerLogbookNamespace + "\" version=\"201\">"
    "<Run><Notes>run notes</Notes>"
    "<Lap><StartTime>2005-07-01T13:00:00Z</StartTime><Duration>PT330.5S</Duration>"
    "<BeginPosition><Latitude>1.5</Latitude><Longitude>2.5</Longitude><Altitude>3.5</Altitude></BeginPosition>"
    "<EndPosition><Latitude>4.5</Latitude><Longitude>5.5</Longitude><Altitude>6.5</Altitude></EndPosition>"
    "<Length>1000.004</Length><Calories>4294967295</Calories></Lap>"
    "<Track><Trackpoint><Position><Latitude>7.5</Latitude><Longitude>8.5</Longitude><Altitude>9.5</Altitude></Position>"
    "<Time>2005-07-01T13:00:01Z</Time></Trackpoint></Track>"
    "</Run></History>";

// The elements that the setters reach, with no value of their own.
const QByteArray kNoValues = QByteArray("<History xmlns=\"") + kForerunnerLogbookNamespace + "\">"
    "<Run><Lap><BeginPosition/><EndPosition/></Lap><Track><Trackpoint><Position/></Trackpoint></Track></Run></History>";

using Reader = std::function<QString(const TXMLHistory_t &)>;

// Twelve significant digits print 4294967295 and the version in full, without an exponent.
QString N(double v) { return QString::number(v, 'g', 12); }
// Joins the three coordinate texts with "|", so a getter that reads another position's element
// shows in one comparison.
QString Where(const TXMLPosition_t &p) { return p.Get_Latitude() + "|" + p.Get_Longitude() + "|" + p.Get_Altitude(); }
// The path helpers walk from the root each time they are called, so SetThenGet can reach the
// written element afresh and read what was really stored.
TXMLRun_t Run(const TXMLHistory_t &h) { return h.Get_Item(0); }
TXMLLap_t Lap(const TXMLHistory_t &h) { return Run(h).Get_Lap().Get_Item(0); }
TXMLTrackpoint_t Point(const TXMLHistory_t &h) { return Run(h).Get_Track().Get_Item(0); }
TXMLHistory_t Root(const TXMLHistory_t &h) { return h; }
TXMLPosition_t Begin(const TXMLHistory_t &h) { return Lap(h).Get_BeginPosition(); }
TXMLPosition_t End(const TXMLHistory_t &h) { return Lap(h).Get_EndPosition(); }
TXMLPosition_t PointPosition(const TXMLHistory_t &h) { return Point(h).Get_Position(); }

// Parses the bytes and binds the History root; the shared Outcome turns an EXmlBindingError into
// text.
TXMLHistory_t Bind(const QByteArray &xml)
{
    return GetHistory(TXmlDocument::parse(xml.constData(), std::size_t(xml.size()), "logbook.xml"));
}

// Fixes Bind as the binding, so each row needs only its reader and document.
QString Outcome(const Reader &read, const QByteArray &xml) { return bindingrows::Outcome(read, &Bind, xml); }

} // namespace

// Registers Reader so std::function values can fill QTest data columns.
Q_DECLARE_METATYPE(Reader)

class TestLogbookBinding : public QObject {
    Q_OBJECT
private slots:
    // Each row reads one element of kEveryElement, whose values all differ, so a getter bound to a
    // neighbour's element fails its row.
    void everyGetterReadsItsOwnElement_data()
    {
        QTest::addColumn<Reader>("read");
        QTest::addColumn<QString>("expected");
        auto row = [](const char *name, Reader read, const char *expected) {
            QTest::newRow(name) << read << QString::fromUtf8(expected);
        };
        // Version is an attribute of the root, read as a number.
        row("History Version", [](auto &h) { return N(double(h.Get_Version())); }, "201");
        // One Run item, whose Notes also prove that Get_Item(0) reached it.
        row("History items", [](auto &h) { return N(h.Count()) + "|" + Run(h).Get_Notes(); }, "1|run notes");
        row("Run Lap", [](auto &h) { return N(Run(h).Get_Lap().Count()); }, "1");
        row("Run Track", [](auto &h) { return N(Run(h).Get_Track().Count()); }, "1");
        row("Lap StartTime", [](auto &h) { return Lap(h).Get_StartTime(); }, "2005-07-01T13:00:00Z");
        row("Lap Duration", [](auto &h) { return Lap(h).Get_Duration(); }, "PT330.5S");
        row("Lap BeginPosition", [](auto &h) { return Where(Lap(h).Get_BeginPosition()); }, "1.5|2.5|3.5");
        row("Lap EndPosition", [](auto &h) { return Where(Lap(h).Get_EndPosition()); }, "4.5|5.5|6.5");
        // Length reads as text, so the trailing digits come back as written.
        row("Lap Length", [](auto &h) { return Lap(h).Get_Length(); }, "1000.004");
        // The largest unsigned 32-bit value reads back unchanged.
        row("Lap Calories", [](auto &h) { return N(double(Lap(h).Get_Calories())); }, "4294967295");
        row("Trackpoint Position", [](auto &h) { return Where(Point(h).Get_Position()); }, "7.5|8.5|9.5");
        // The track point's time is one second after the lap's start, so reading the lap's value
        // here fails.
        row("Trackpoint Time", [](auto &h) { return Point(h).Get_Time(); }, "2005-07-01T13:00:01Z");
    }
    // Outcome binds the fixture afresh for each row, so no row sees another's reads.
    void everyGetterReadsItsOwnElement()
    {
        QFETCH(Reader, read);
        QFETCH(QString, expected);
        QCOMPARE(Outcome(read, kEveryElement), expected);
    }

    // Each setter writes its own element or attribute: the getter reads the new
    // value back, over a document that holds the value already and over one
    // where the element or attribute is missing and the setter makes it.
    void everySetterWritesItsOwnElement_data()
    {
        using bindingrows::SetThenGet;
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<Reader>("write");
        QTest::addColumn<QString>("expected");
        // Adds each case twice: over the full fixture and, named with ", missing", over kNoValues,
        // where the setter must make the element.
        auto row = [](const char *name, Reader write, const QString &expected) {
            QTest::newRow(name) << kEveryElement << write << expected;
            QTest::newRow(qPrintable(QStringLiteral("%1, missing").arg(QString::fromUtf8(name)))) << kNoValues << write
                                                                                            << expected;
        };
        // A text row writes its own name and expects it back, so each row writes a value found
        // nowhere else in the document.
        auto text = [&](const char *name, auto path, auto set, auto get) {
            row(name, SetThenGet(path, set, QString::fromUtf8(name), get), QString::fromUtf8(name));
        };
        // 4000000000 is above 2147483647, the signed 32-bit maximum, so it comes back whole only
        // if the value stays unsigned both ways.
        row("History Version", SetThenGet(Root, &TXMLHistory_t::Set_Version, std::uint32_t(4000000000u),
                                          &TXMLHistory_t::Get_Version), "4000000000");
        text("Run Notes", Run, &TXMLRun_t::Set_Notes, &TXMLRun_t::Get_Notes);
        text("Lap StartTime", Lap, &TXMLLap_t::Set_StartTime, &TXMLLap_t::Get_StartTime);
        text("Lap Duration", Lap, &TXMLLap_t::Set_Duration, &TXMLLap_t::Get_Duration);
        text("Lap Length", Lap, &TXMLLap_t::Set_Length, &TXMLLap_t::Get_Length);
        // 123456 differs from the fixture's 4294967295, so reading the old value fails the row.
        row("Lap Calories", SetThenGet(Lap, &TXMLLap_t::Set_Calories, std::uint32_t(123456), &TXMLLap_t::Get_Calories),
            "123456");
        // The three positions are one class: each is written where it is reached.
        text("BeginPosition Latitude", Begin, &TXMLPosition_t::Set_Latitude, &TXMLPosition_t::Get_Latitude);
        text("BeginPosition Longitude", Begin, &TXMLPosition_t::Set_Longitude, &TXMLPosition_t::Get_Longitude);
        text("BeginPosition Altitude", Begin, &TXMLPosition_t::Set_Altitude, &TXMLPosition_t::Get_Altitude);
        text("EndPosition Latitude", End, &TXMLPosition_t::Set_Latitude, &TXMLPosition_t::Get_Latitude);
        // Only Altitude is written on the track point's position; the same class's setters on the
        // lap's positions are covered above.
        text("Trackpoint Position Altitude", PointPosition, &TXMLPosition_t::Set_Altitude, &TXMLPosition_t::Get_Altitude);
        text("Trackpoint Time", Point, &TXMLTrackpoint_t::Set_Time, &TXMLTrackpoint_t::Get_Time);
    }
    // Each row parses its own copy of the document, so writes from one row do not reach the next.
    void everySetterWritesItsOwnElement()
    {
        QFETCH(QByteArray, xml);
        QFETCH(Reader, write);
        QFETCH(QString, expected);
        QCOMPARE(Outcome(write, xml), expected);
    }

    // Add appends after the parent's last child, Insert puts the item before
    // the item at the index. A setter makes a missing child after the last
    // child with the parent's prefix, and a missing attribute.
    void itemsAndMadeChildrenGoWhereTheRulesSay_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<Reader>("write");
        QTest::addColumn<QString>("expected");
        const QByteArray open = QByteArray("<History xmlns=\"") + kForerunnerLogbookNamespace + "\">";
        // Add appends after the only Run and Insert(0) goes before it, giving 0, 1, 2 and a count
        // of 3.
        QTest::newRow("runs") << open + "<Run><Notes>1</Notes></Run></History>"
                              << Reader([](auto &h) {
                                     h.Add().Set_Notes("2");
                                     h.Insert(0).Set_Notes("0");
                                     return N(h.Count()) + "|" + h.markup();
                                 })
                              << "3|" + QString::fromUtf8(open) + "<Run><Notes>0</Notes></Run><Run><Notes>1</Notes></Run>"
                                 "<Run><Notes>2</Notes></Run></History>";
        // Track is the Run's last child, so the added Lap lands after it rather than after the
        // last Lap.
        QTest::newRow("laps") << open + "<Run><Lap><Length>1</Length></Lap><Track/></Run></History>"
                              << Reader([](auto &h) {
                                     Run(h).Get_Lap().Add().Set_Length("2");
                                     Run(h).Get_Lap().Insert(0).Set_Length("0");
                                     return Run(h).markup();
                                 })
                              << "<Run><Lap><Length>0</Length></Lap><Lap><Length>1</Length></Lap><Track/>"
                                 "<Lap><Length>2</Length></Lap></Run>";
        // Insert(1) goes before the item that Add made, between the two times.
        QTest::newRow("trackpoints") << open + "<Run><Track><Trackpoint><Time>1</Time></Trackpoint></Track></Run></History>"
                                     << Reader([](auto &h) {
                                            Run(h).Get_Track().Add().Set_Time("2");
                                            Run(h).Get_Track().Insert(1).Set_Time("1.5");
                                            return Run(h).Get_Track().markup();
                                        })
                                     << "<Track><Trackpoint><Time>1</Time></Trackpoint><Trackpoint><Time>1.5</Time>"
                                        "</Trackpoint><Trackpoint><Time>2</Time></Trackpoint></Track>";
        // The Lap holds a Calories element in no namespace, which the setter does not take as its
        // own, so it makes f:Calories after it with the parent's prefix; the version attribute is
        // made on the root with no prefix.
        QTest::newRow("missing child and attribute made")
            << QByteArray("<f:History xmlns:f=\"") + kForerunnerLogbookNamespace + "\"><f:Run><f:Lap>"
                   "<f:Duration>d</f:Duration><Calories>no namespace</Calories></f:Lap></f:Run></f:History>"
            << Reader([](auto &h) {
                   Lap(h).Set_Calories(7);
                   h.Set_Version(201);
                   return h.markup();
               })
            << "<f:History xmlns:f=\"" + QString::fromUtf8(kForerunnerLogbookNamespace) + "\" version=\"201\"><f:Run>"
               "<f:Lap><f:Duration>d</f:Duration><Calories>no namespace</Calories><f:Calories>7</f:Calories></f:Lap>"
               "</f:Run></f:History>";
    }
    void itemsAndMadeChildrenGoWhereTheRulesSay()
    {
        QFETCH(QByteArray, xml);
        QFETCH(Reader, write);
        QFETCH(QString, expected);
        QCOMPARE(Outcome(write, xml), expected);
    }
};

// Runs without a GUI application, as only parsing and binding are tested.
QTEST_GUILESS_MAIN(TestLogbookBinding)
#include "test_logbookbinding.moc"
