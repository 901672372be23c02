// The binding of the program's own event file: every getter reads its own
// element, typed values fail as the framework's do, and the file's edge cases.
#include "impOrvanta.h"

#include <QtTest>

#include <functional>

using namespace impOrvanta;

namespace {
TXML_TCHalvoraEventsType Bind(const QByteArray &xml)
{
    const TXmlDocument doc = TXmlDocument::parse(xml.constData(), std::size_t(xml.size()), "own.xml");
    return GetHalvoraEvents(doc);
}

// One event, one type and one course with a value of their own in every
// element, so that a getter reading a neighbour's element shows.
const QByteArray kEveryElement =
    "<HalvoraEvents>"
    "<EventTypeInfo><EventType><Name>Brick</Name><Desc>ride then run</Desc><Class>3</Class></EventType></EventTypeInfo>"
    "<CourseInfo><Course><Name>Lakeside</Name><Desc>flat</Desc><Length>8046,72</Length></Course></CourseInfo>"
    "<EventInfo><Title>Spring</Title><UserName>Pat</UserName><Type>1</Type><Date>39212</Date>"
    "<Distance>20116.8</Distance><StartTime>0,25</StartTime><Duration>01:23:45.60</Duration><Class>4</Class>"
    "<Course>Hill</Course><EventType>Tempo</EventType><Calories>987</Calories><Notes>windy</Notes>"
    "<LapInfo><LapCount>2</LapCount><Lap><LapID>7</LapID><Duration>00:55:00.00</Duration><Distance>14886.432</Distance>"
    "<Notes>bike leg</Notes><Calories>612.5</Calories><LapType>Ride</LapType></Lap><Lap><LapID>8</LapID></Lap></LapInfo>"
    "<WxInfo><WxEntry><Value>61</Value><Type>14</Type></WxEntry></WxInfo>"
    "<VitalInfo><HRRest>44</HRRest><HRChron>58</HRChron><HRZone>3</HRZone><HRMax>187</HRMax><HRScaleID>21</HRScaleID>"
    "<HRTime>00:31:10.00</HRTime><HRNotes>drifted</HRNotes><Weight>71.5</Weight><WeightUnit>kg</WeightUnit>"
    "<Sleep>6.75</Sleep><BodyFat>12.25</BodyFat></VitalInfo>"
    "<GearInfo><GearEntry><Name>Saddle</Name></GearEntry></GearInfo></EventInfo>"
    "</HalvoraEvents>";

using Reader = std::function<QString(const TXML_TCHalvoraEventsType &)>;

TXML_TCEventInfoType Event0(const TXML_TCHalvoraEventsType &r) { return r.Get_EventInfo().Get_Item(0); }
TXML_TCLapType Lap0(const TXML_TCHalvoraEventsType &r) { return Event0(r).Get_LapInfo().Get_Lap().Get_Item(0); }
TXML_TCVitalInfoType Vitals(const TXML_TCHalvoraEventsType &r) { return Event0(r).Get_VitalInfo(); }
QString N(double v) { return QString::number(v, 'g', 12); }

// The text of what a reader gives, or "error <kind>: <value>".
QString Outcome(const Reader &read, const QByteArray &xml)
{
    try {
        return read(Bind(xml));
    } catch (const EXmlBindingError &e) {
        return QStringLiteral("error %1: %2").arg(int(e.kind())).arg(e.value());
    }
}
} // namespace

Q_DECLARE_METATYPE(Reader)

class TestOwnBinding : public QObject {
    Q_OBJECT
private slots:
    void everyGetterReadsItsOwnElement_data()
    {
        QTest::addColumn<Reader>("read");
        QTest::addColumn<QString>("expected");
        auto row = [](const char *name, Reader read, const char *expected) {
            QTest::newRow(name) << read << QString::fromUtf8(expected);
        };
        row("EventType Name", [](auto &r) { return r.Get_EventTypeInfo().Get_EventType(0).Get_Name(); }, "Brick");
        row("EventType Desc", [](auto &r) { return r.Get_EventTypeInfo().Get_EventType(0).Get_Desc(); }, "ride then run");
        row("EventType Class", [](auto &r) { return N(r.Get_EventTypeInfo().Get_EventType(0).Get_Class()); }, "3");
        row("Course Name", [](auto &r) { return r.Get_CourseInfo().Get_Course(0).Get_Name(); }, "Lakeside");
        row("Course Desc", [](auto &r) { return r.Get_CourseInfo().Get_Course(0).Get_Desc(); }, "flat");
        row("Course Length", [](auto &r) { return N(r.Get_CourseInfo().Get_Course(0).Get_Length()); }, "8046.72");
        row("Title", [](auto &r) { return Event0(r).Get_Title(); }, "Spring");
        row("UserName", [](auto &r) { return Event0(r).Get_UserName(); }, "Pat");
        row("Type", [](auto &r) { return N(Event0(r).Get_Type()); }, "1");
        row("Date", [](auto &r) { return N(Event0(r).Get_Date()); }, "39212");
        row("Distance", [](auto &r) { return N(Event0(r).Get_Distance()); }, "20116.8");
        row("StartTime", [](auto &r) { return N(Event0(r).Get_StartTime()); }, "0.25");
        row("Duration", [](auto &r) { return Event0(r).Get_Duration(); }, "01:23:45.60");
        row("Class", [](auto &r) { return N(Event0(r).Get_Class()); }, "4");
        row("Course", [](auto &r) { return Event0(r).Get_Course(); }, "Hill");
        row("EventType", [](auto &r) { return Event0(r).Get_EventType(); }, "Tempo");
        row("Calories", [](auto &r) { return Event0(r).Get_Calories(); }, "987");
        row("Notes", [](auto &r) { return Event0(r).Get_Notes(); }, "windy");
        row("LapCount", [](auto &r) { return N(Event0(r).Get_LapInfo().Get_LapCount()); }, "2");
        row("Lap count of items", [](auto &r) { return N(Event0(r).Get_LapInfo().Get_Lap().Count()); }, "2");
        row("LapID", [](auto &r) { return N(Lap0(r).Get_LapID()); }, "7");
        row("Lap Duration", [](auto &r) { return Lap0(r).Get_Duration(); }, "00:55:00.00");
        row("Lap Distance", [](auto &r) { return N(Lap0(r).Get_Distance()); }, "14886.432");
        row("Lap Notes", [](auto &r) { return Lap0(r).Get_Notes(); }, "bike leg");
        row("Lap Calories", [](auto &r) { return Lap0(r).Get_Calories(); }, "612.5");
        row("LapType", [](auto &r) { return Lap0(r).Get_LapType(); }, "Ride");
        row("WxEntry Value", [](auto &r) { return Event0(r).Get_WxInfo().Get_WxEntry(0).Get_Value(); }, "61");
        row("WxEntry Type", [](auto &r) { return Event0(r).Get_WxInfo().Get_WxEntry(0).Get_Type(); }, "14");
        row("HRRest", [](auto &r) { return Vitals(r).Get_HRRest(); }, "44");
        row("HRChron", [](auto &r) { return Vitals(r).Get_HRChron(); }, "58");
        row("HRZone", [](auto &r) { return Vitals(r).Get_HRZone(); }, "3");
        row("HRMax", [](auto &r) { return Vitals(r).Get_HRMax(); }, "187");
        row("HRScaleID", [](auto &r) { return Vitals(r).Get_HRScaleID(); }, "21");
        row("HRTime", [](auto &r) { return Vitals(r).Get_HRTime(); }, "00:31:10.00");
        row("HRNotes", [](auto &r) { return Vitals(r).Get_HRNotes(); }, "drifted");
        row("Weight", [](auto &r) { return Vitals(r).Get_Weight(); }, "71.5");
        row("Sleep", [](auto &r) { return Vitals(r).Get_Sleep(); }, "6.75");
        row("BodyFat", [](auto &r) { return Vitals(r).Get_BodyFat(); }, "12.25");
        row("GearEntry Name", [](auto &r) { return Event0(r).Get_GearInfo().Get_GearEntry(0).Get_Name(); }, "Saddle");
    }
    void everyGetterReadsItsOwnElement()
    {
        QFETCH(Reader, read);
        QFETCH(QString, expected);
        QCOMPARE(Outcome(read, kEveryElement), expected);
    }

    // Typed values fail when missing, empty or no number, with the text that
    // could not be read; texts read "" when missing. Numbers take '.' or ','.
    void typedValuesFailAsTheFrameworksDo_data()
    {
        QTest::addColumn<QByteArray>("event");
        QTest::addColumn<Reader>("read");
        QTest::addColumn<QString>("expected");
        const QString conversion = QStringLiteral("error %1: ").arg(int(EXmlBindingError::Kind::Conversion));
        const Reader date = [](auto &r) { return N(Event0(r).Get_Date()); };
        const Reader lapCount = [](auto &r) { return N(Event0(r).Get_LapInfo().Get_LapCount()); };
        QTest::newRow("missing date") << QByteArray("<EventInfo/>") << date << conversion;
        QTest::newRow("empty date") << QByteArray("<EventInfo><Date> </Date></EventInfo>") << date << conversion;
        QTest::newRow("date no number") << QByteArray("<EventInfo><Date>soon</Date></EventInfo>") << date << conversion + "soon";
        QTest::newRow("date with comma") << QByteArray("<EventInfo><Date>39212,5</Date></EventInfo>") << date << "39212.5";
        QTest::newRow("hexadecimal distance")
            << QByteArray("<EventInfo><Distance>0x10</Distance></EventInfo>")
            << Reader([](auto &r) { return N(Event0(r).Get_Distance()); }) << conversion + "0x10";
        QTest::newRow("missing lap count") << QByteArray("<EventInfo><LapInfo/></EventInfo>") << lapCount << conversion;
        QTest::newRow("class no number") << QByteArray("<EventInfo><Class>run</Class></EventInfo>")
                                         << Reader([](auto &r) { return N(Event0(r).Get_Class()); }) << conversion + "run";
        QTest::newRow("missing calories are text")
            << QByteArray("<EventInfo/>") << Reader([](auto &r) { return Event0(r).Get_Calories(); }) << "";
        QTest::newRow("missing vital is text")
            << QByteArray("<EventInfo/>") << Reader([](auto &r) { return Vitals(r).Get_Weight(); }) << "";
        QTest::newRow("marked-up notes are no single text")
            << QByteArray("<EventInfo><Notes>before <b>bold</b> after</Notes></EventInfo>")
            << Reader([](auto &r) { return Event0(r).Get_Notes(); })
            << QStringLiteral("error %1: before bold after").arg(int(EXmlBindingError::Kind::NotSingleText));
    }
    void typedValuesFailAsTheFrameworksDo()
    {
        QFETCH(QByteArray, event);
        QFETCH(Reader, read);
        QFETCH(QString, expected);
        QCOMPARE(Outcome(read, "<HalvoraEvents>" + event + "</HalvoraEvents>"), expected);
    }

    // The file's own edge cases, one row each.
    void edgeCasesOfTheFile_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<Reader>("read");
        QTest::addColumn<QString>("expected");
        const QString wrongRoot = QStringLiteral("error %1: ").arg(int(EXmlBindingError::Kind::WrongRoot));
        const Reader types = [](auto &r) {
            const auto info = r.Get_EventTypeInfo();
            QStringList names;
            for (int i = 0; i < info.Count(); ++i)
                names << info.Get_EventType(i).Get_Name();
            return names.join(QLatin1Char('|'));
        };
        const Reader events = [](auto &r) { return N(r.Get_EventInfo().Count()); };
        QTest::newRow("root in a namespace") << QByteArray("<HalvoraEvents xmlns=\"urn:x\"/>") << events << wrongRoot;
        QTest::newRow("prefixed root in a namespace")
            << QByteArray("<h:HalvoraEvents xmlns:h=\"urn:x\"/>") << events << wrongRoot;
        QTest::newRow("root of another name") << QByteArray("<History/>") << events << wrongRoot;
        QTest::newRow("root without namespace")
            << QByteArray("<HalvoraEvents><EventInfo/><EventInfo/></HalvoraEvents>") << events << "2";
        QTest::newRow("no CourseInfo is an empty course list")
            << QByteArray("<HalvoraEvents><EventInfo/></HalvoraEvents>")
            << Reader([](auto &r) { return N(r.Get_CourseInfo().Count()); }) << "0";
        QTest::newRow("only EventType items count")
            << QByteArray("<HalvoraEvents><EventTypeInfo><EventType><Name>A</Name></EventType><!-- note -->"
                          "<Other><Name>X</Name></Other><EventType><Name>B</Name></EventType></EventTypeInfo></HalvoraEvents>")
            << types << "A|B";
        QTest::newRow("exported GearInfo has no GearEntry items")
            << QByteArray("<HalvoraEvents><EventInfo><GearInfo><Name>Saddle</Name><Name>Trainers</Name></GearInfo>"
                          "</EventInfo></HalvoraEvents>")
            << Reader([](auto &r) {
                   const auto gear = Event0(r).Get_GearInfo();
                   return N(gear.Count()) + QLatin1Char('|') + N(gear.children("Name").Count());
               })
            << "0|2";
    }
    void edgeCasesOfTheFile()
    {
        QFETCH(QByteArray, xml);
        QFETCH(Reader, read);
        QFETCH(QString, expected);
        QCOMPARE(Outcome(read, xml), expected);
    }
};

QTEST_GUILESS_MAIN(TestOwnBinding)
#include "test_ownbinding.moc"
