// The binding of the program's own event file: every getter reads its own
// element, typed values fail as the framework's do, and the file's edge cases.
#include "BindingRows.h"
#include "impOrvanta.h"

#include <QtTest>

#include <functional>

using namespace impOrvanta;

namespace {
// Parses the bytes and binds the HalvoraEvents root; a root that does not match fails with kind
// WrongRoot, as edgeCasesOfTheFile shows.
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

// The elements that the setters reach, with no value of their own.
const QByteArray kNoValues =
    "<HalvoraEvents><EventTypeInfo><EventType/></EventTypeInfo><CourseInfo><Course/></CourseInfo>"
    "<EventInfo><LapInfo><Lap/></LapInfo><WxInfo><WxEntry/></WxInfo><VitalInfo/><GearInfo><GearEntry/></GearInfo>"
    "</EventInfo></HalvoraEvents>";

using Reader = std::function<QString(const TXML_TCHalvoraEventsType &)>;

// The first event; these helpers walk from the root on every call, so SetThenGet reaches the
// written element afresh.
TXML_TCEventInfoType Event0(const TXML_TCHalvoraEventsType &r) { return r.Get_EventInfo().Get_Item(0); }
TXML_TCLapType Lap0(const TXML_TCHalvoraEventsType &r) { return Event0(r).Get_LapInfo().Get_Lap().Get_Item(0); }
TXML_TCVitalInfoType Vitals(const TXML_TCHalvoraEventsType &r) { return Event0(r).Get_VitalInfo(); }
// Twelve significant digits print the fixture's numbers, such as 14886.432, without rounding or an
// exponent.
QString N(double v) { return QString::number(v, 'g', 12); }
// Event types and courses are reached by index through Get_EventType and Get_Course rather than
// Get_Item.
TXML_TCEventType Type0(const TXML_TCHalvoraEventsType &r) { return r.Get_EventTypeInfo().Get_EventType(0); }
TXML_TCCourseType Course0(const TXML_TCHalvoraEventsType &r) { return r.Get_CourseInfo().Get_Course(0); }
TXML_TCLapInfoType LapInfo(const TXML_TCHalvoraEventsType &r) { return Event0(r).Get_LapInfo(); }
TXML_TCWxEntryType Wx0(const TXML_TCHalvoraEventsType &r) { return Event0(r).Get_WxInfo().Get_WxEntry(0); }
// Reaches the first GearEntry item, which exists only when GearInfo holds GearEntry children.
TXML_TCGearEntryType Gear0(const TXML_TCHalvoraEventsType &r) { return Event0(r).Get_GearInfo().Get_GearEntry(0); }

// The text of what a reader gives, or "error <kind>: <value>".
QString Outcome(const Reader &read, const QByteArray &xml) { return bindingrows::Outcome(read, &Bind, xml); }
} // namespace

Q_DECLARE_METATYPE(Reader)

class TestOwnBinding : public QObject {
    Q_OBJECT
private slots:
    // Every row binds kEveryElement and reads one element; all values differ, so a getter bound to
    // a neighbour's element fails its row.
    void everyGetterReadsItsOwnElement_data()
    {
        QTest::addColumn<Reader>("read");
        QTest::addColumn<QString>("expected");
        auto row = [](const char *name, Reader read, const char *expected) {
            QTest::newRow(name) << read << QString::fromUtf8(expected);
        };
        row("EventType Name", [](auto &r) { return r.Get_EventTypeInfo().Get_EventType(0).Get_Name(); }, "Brick");
        row("EventType Desc", [](auto &r) { return r.Get_EventTypeInfo().Get_EventType(0).Get_Desc(); }, "ride then run");
        // Class is numeric on the type as well as on the event, where it is 4.
        row("EventType Class", [](auto &r) { return N(r.Get_EventTypeInfo().Get_EventType(0).Get_Class()); }, "3");
        row("Course Name", [](auto &r) { return r.Get_CourseInfo().Get_Course(0).Get_Name(); }, "Lakeside");
        row("Course Desc", [](auto &r) { return r.Get_CourseInfo().Get_Course(0).Get_Desc(); }, "flat");
        // The fixture writes "8046,72", so this row shows that a comma is read as the decimal
        // separator.
        row("Course Length", [](auto &r) { return N(r.Get_CourseInfo().Get_Course(0).Get_Length()); }, "8046.72");
        row("Title", [](auto &r) { return Event0(r).Get_Title(); }, "Spring");
        row("UserName", [](auto &r) { return Event0(r).Get_UserName(); }, "Pat");
        row("Type", [](auto &r) { return N(Event0(r).Get_Type()); }, "1");
        row("Date", [](auto &r) { return N(Event0(r).Get_Date()); }, "39212");
        row("Distance", [](auto &r) { return N(Event0(r).Get_Distance()); }, "20116.8");
        // "0,25" in the fixture comes back as 0.25, the second comma-decimal case.
        row("StartTime", [](auto &r) { return N(Event0(r).Get_StartTime()); }, "0.25");
        // Durations stay text, with the hundredths as written.
        row("Duration", [](auto &r) { return Event0(r).Get_Duration(); }, "01:23:45.60");
        row("Class", [](auto &r) { return N(Event0(r).Get_Class()); }, "4");
        row("Course", [](auto &r) { return Event0(r).Get_Course(); }, "Hill");
        row("EventType", [](auto &r) { return Event0(r).Get_EventType(); }, "Tempo");
        // The event's Calories is text, so "987" comes back without conversion.
        row("Calories", [](auto &r) { return Event0(r).Get_Calories(); }, "987");
        row("Notes", [](auto &r) { return Event0(r).Get_Notes(); }, "windy");
        // LapCount reads its own element; the next row counts Lap items, which the binding keeps
        // apart from it, as the laps row of the item test shows.
        row("LapCount", [](auto &r) { return N(Event0(r).Get_LapInfo().Get_LapCount()); }, "2");
        row("Lap count of items", [](auto &r) { return N(Event0(r).Get_LapInfo().Get_Lap().Count()); }, "2");
        row("LapID", [](auto &r) { return N(Lap0(r).Get_LapID()); }, "7");
        row("Lap Duration", [](auto &r) { return Lap0(r).Get_Duration(); }, "00:55:00.00");
        row("Lap Distance", [](auto &r) { return N(Lap0(r).Get_Distance()); }, "14886.432");
        row("Lap Notes", [](auto &r) { return Lap0(r).Get_Notes(); }, "bike leg");
        // Lap calories stay text, so "612.5" comes back as written.
        row("Lap Calories", [](auto &r) { return Lap0(r).Get_Calories(); }, "612.5");
        row("LapType", [](auto &r) { return Lap0(r).Get_LapType(); }, "Ride");
        // Both weather fields are text though they hold digits.
        row("WxEntry Value", [](auto &r) { return Event0(r).Get_WxInfo().Get_WxEntry(0).Get_Value(); }, "61");
        row("WxEntry Type", [](auto &r) { return Event0(r).Get_WxInfo().Get_WxEntry(0).Get_Type(); }, "14");
        // The vital values are all read as text, Weight and BodyFat included.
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
    // Outcome binds the fixture anew for each row.
    void everyGetterReadsItsOwnElement()
    {
        QFETCH(Reader, read);
        QFETCH(QString, expected);
        QCOMPARE(Outcome(read, kEveryElement), expected);
    }

    // Each setter writes its own element: the getter reads the new value back,
    // over a document that holds the value already and over one where the
    // element is missing and the setter makes it. Numbers are written with '.'.
    void everySetterWritesItsOwnElement_data()
    {
        using bindingrows::SetThenGet;
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<Reader>("write");
        QTest::addColumn<QString>("expected");
        // Each case becomes two rows: one over the full fixture and one, named with ", missing",
        // over kNoValues, where the setter must make the element.
        auto row = [](const char *name, Reader write, const QString &expected) {
            QTest::newRow(name) << kEveryElement << write << expected;
            QTest::newRow(qPrintable(QStringLiteral("%1, missing").arg(QString::fromUtf8(name)))) << kNoValues << write
                                                                                            << expected;
        };
        // A text value is the row's name; numbers differ from the fixture's.
        auto text = [&](const char *name, auto path, auto set, auto get) {
            row(name, SetThenGet(path, set, QString::fromUtf8(name), get), QString::fromUtf8(name));
        };
        // For a numeric row the expected text is Str of the same value, and the overload follows
        // the value's type, so the integers are spelled as std::int32_t to reach
        // Str(std::int32_t).
        auto value = [&](const char *name, auto path, auto set, auto v, auto get) {
            row(name, SetThenGet(path, set, v, get), bindingrows::Str(v));
        };
        using ET = TXML_TCEventType;
        text("EventType Name", Type0, &ET::Set_Name, &ET::Get_Name);
        text("EventType Desc", Type0, &ET::Set_Desc, &ET::Get_Desc);
        // 5 differs from the fixture's 3, so a setter that wrote nothing fails the full-fixture
        // row.
        value("EventType Class", Type0, &ET::Set_Class, std::int32_t(5), &ET::Get_Class);
        using CT = TXML_TCCourseType;
        text("Course Name", Course0, &CT::Set_Name, &CT::Get_Name);
        text("Course Desc", Course0, &CT::Set_Desc, &CT::Get_Desc);
        // 1609.344 reads back unchanged at twelve significant digits.
        value("Course Length", Course0, &CT::Set_Length, 1609.344, &CT::Get_Length);
        using EI = TXML_TCEventInfoType;
        text("Title", Event0, &EI::Set_Title, &EI::Get_Title);
        text("UserName", Event0, &EI::Set_UserName, &EI::Get_UserName);
        value("Type", Event0, &EI::Set_Type, std::int32_t(2), &EI::Get_Type);
        // 40000.0 is expected as "40000", as Str drops a zero fraction.
        value("Date", Event0, &EI::Set_Date, 40000.0, &EI::Get_Date);
        value("Distance", Event0, &EI::Set_Distance, 42195.5, &EI::Get_Distance);
        // 0.375 replaces the fixture's comma-written 0,25.
        value("StartTime", Event0, &EI::Set_StartTime, 0.375, &EI::Get_StartTime);
        text("Duration", Event0, &EI::Set_Duration, &EI::Get_Duration);
        value("Class", Event0, &EI::Set_Class, std::int32_t(6), &EI::Get_Class);
        text("Course", Event0, &EI::Set_Course, &EI::Get_Course);
        text("EventType", Event0, &EI::Set_EventType, &EI::Get_EventType);
        // Calories on the event is set as text, as its getter reads it.
        text("Calories", Event0, &EI::Set_Calories, &EI::Get_Calories);
        text("Notes", Event0, &EI::Set_Notes, &EI::Get_Notes);
        // LapCount sits on LapInfo, so its path is LapInfo rather than Event0; 9 differs from the
        // fixture's 2.
        value("LapCount", LapInfo, &TXML_TCLapInfoType::Set_LapCount, std::int32_t(9), &TXML_TCLapInfoType::Get_LapCount);
        using LT = TXML_TCLapType;
        // 70 differs from the fixture's LapID of 7, so a setter that wrote nothing fails.
        value("LapID", Lap0, &LT::Set_LapID, std::int32_t(70), &LT::Get_LapID);
        text("Lap Duration", Lap0, &LT::Set_Duration, &LT::Get_Duration);
        value("Lap Distance", Lap0, &LT::Set_Distance, 400.25, &LT::Get_Distance);
        text("Lap Notes", Lap0, &LT::Set_Notes, &LT::Get_Notes);
        text("Lap Calories", Lap0, &LT::Set_Calories, &LT::Get_Calories);
        text("LapType", Lap0, &LT::Set_LapType, &LT::Get_LapType);
        text("WxEntry Value", Wx0, &TXML_TCWxEntryType::Set_Value, &TXML_TCWxEntryType::Get_Value);
        text("WxEntry Type", Wx0, &TXML_TCWxEntryType::Set_Type, &TXML_TCWxEntryType::Get_Type);
        using VI = TXML_TCVitalInfoType;
        text("HRRest", Vitals, &VI::Set_HRRest, &VI::Get_HRRest);
        text("HRChron", Vitals, &VI::Set_HRChron, &VI::Get_HRChron);
        text("HRZone", Vitals, &VI::Set_HRZone, &VI::Get_HRZone);
        text("HRMax", Vitals, &VI::Set_HRMax, &VI::Get_HRMax);
        text("HRScaleID", Vitals, &VI::Set_HRScaleID, &VI::Get_HRScaleID);
        text("HRTime", Vitals, &VI::Set_HRTime, &VI::Get_HRTime);
        text("HRNotes", Vitals, &VI::Set_HRNotes, &VI::Get_HRNotes);
        // Weight is set as text, as its getter reads it.
        text("Weight", Vitals, &VI::Set_Weight, &VI::Get_Weight);
        text("Sleep", Vitals, &VI::Set_Sleep, &VI::Get_Sleep);
        text("BodyFat", Vitals, &VI::Set_BodyFat, &VI::Get_BodyFat);
        text("GearEntry Name", Gear0, &TXML_TCGearEntryType::Set_Name, &TXML_TCGearEntryType::Get_Name);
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
    // the item at the index, each with its own item tag. A setter makes a
    // missing child after the last child.
    void itemsAndMadeChildrenGoWhereTheRulesSay_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<Reader>("write");
        QTest::addColumn<QString>("expected");
        // Add puts the new EventType after Other, the parent's last child, and Insert(0) before
        // the first EventType; Count gives 3 because Other is no item, and the comment is absent
        // from the expected markup.
        QTest::newRow("event types") << QByteArray("<HalvoraEvents><EventTypeInfo><EventType><Name>B</Name></EventType>"
                                                   "<!-- note --><Other/></EventTypeInfo></HalvoraEvents>")
                                     << Reader([](auto &r) {
                                            r.Get_EventTypeInfo().Add().Set_Name("C");
                                            r.Get_EventTypeInfo().Insert(0).Set_Name("A");
                                            return N(r.Get_EventTypeInfo().Count()) + "|" + r.Get_EventTypeInfo().markup();
                                        })
                                     << "3|<EventTypeInfo><EventType><Name>A</Name></EventType><EventType><Name>B</Name>"
                                        "</EventType><Other/><EventType><Name>C</Name></EventType></EventTypeInfo>";
        // Add into an empty CourseInfo makes the first Course, and Set_Length writes 1.5 with a
        // '.'.
        QTest::newRow("courses") << QByteArray("<HalvoraEvents><CourseInfo/></HalvoraEvents>")
                                 << Reader([](auto &r) {
                                        r.Get_CourseInfo().Add().Set_Length(1.5);
                                        return r.Get_CourseInfo().markup();
                                    })
                                 << "<CourseInfo><Course><Length>1.5</Length></Course></CourseInfo>";
        // The root's last child is CourseInfo, so the added event lands after it, while Insert(0)
        // goes before the first EventInfo.
        QTest::newRow("events") << QByteArray("<HalvoraEvents><EventInfo><Title>1</Title></EventInfo><CourseInfo/>"
                                              "</HalvoraEvents>")
                                << Reader([](auto &r) {
                                       r.Get_EventInfo().Add().Set_Title("2");
                                       r.Get_EventInfo().Insert(0).Set_Title("0");
                                       return r.markup();
                                   })
                                << "<HalvoraEvents><EventInfo><Title>0</Title></EventInfo><EventInfo><Title>1</Title>"
                                   "</EventInfo><CourseInfo/><EventInfo><Title>2</Title></EventInfo></HalvoraEvents>";
        // Insert(0) goes before the only Lap and Add after LapCount, the last child; LapCount
        // stays 1 with three laps, so adding items does not update it.
        QTest::newRow("laps") << QByteArray("<HalvoraEvents><EventInfo><LapInfo><Lap><LapID>2</LapID></Lap>"
                                            "<LapCount>1</LapCount></LapInfo></EventInfo></HalvoraEvents>")
                              << Reader([](auto &r) {
                                     Event0(r).Get_LapInfo().Get_Lap().Insert(0).Set_LapID(1);
                                     Event0(r).Get_LapInfo().Get_Lap().Add().Set_LapID(3);
                                     return Event0(r).Get_LapInfo().markup();
                                 })
                              << "<LapInfo><Lap><LapID>1</LapID></Lap><Lap><LapID>2</LapID></Lap><LapCount>1</LapCount>"
                                 "<Lap><LapID>3</LapID></Lap></LapInfo>";
        // An empty WxInfo takes its first WxEntry from Add.
        QTest::newRow("weather") << QByteArray("<HalvoraEvents><EventInfo><WxInfo/></EventInfo></HalvoraEvents>")
                                 << Reader([](auto &r) {
                                        Event0(r).Get_WxInfo().Add().Set_Type("14");
                                        return Event0(r).Get_WxInfo().markup();
                                    })
                                 << "<WxInfo><WxEntry><Type>14</Type></WxEntry></WxInfo>";
        // The gear that the export writes straight into "GearInfo" is no item.
        QTest::newRow("gear") << QByteArray("<HalvoraEvents><EventInfo><GearInfo><Name>Saddle</Name></GearInfo>"
                                            "</EventInfo></HalvoraEvents>")
                              << Reader([](auto &r) {
                                     // Add makes a GearEntry after the Name that sits straight in
                                     // GearInfo, and Count gives 1 because that Name is no item.
                                     Event0(r).Get_GearInfo().Add().Set_Name("Shoes");
                                     return N(Event0(r).Get_GearInfo().Count()) + "|" + Event0(r).Get_GearInfo().markup();
                                 })
                              << "1|<GearInfo><Name>Saddle</Name><GearEntry><Name>Shoes</Name></GearEntry></GearInfo>";
        // Set_Notes rewrites the existing Notes in place, while the missing Distance is made after
        // Notes, the last child, with 5.5 written using '.'.
        QTest::newRow("missing child made last")
            << QByteArray("<HalvoraEvents><EventInfo><Title>t</Title><Notes>n</Notes></EventInfo></HalvoraEvents>")
            << Reader([](auto &r) {
                   Event0(r).Set_Distance(5.5);
                   Event0(r).Set_Notes("m");
                   return Event0(r).markup();
               })
            << "<EventInfo><Title>t</Title><Notes>m</Notes><Distance>5.5</Distance></EventInfo>";
    }
    void itemsAndMadeChildrenGoWhereTheRulesSay()
    {
        QFETCH(QByteArray, xml);
        QFETCH(Reader, write);
        QFETCH(QString, expected);
        QCOMPARE(Outcome(write, xml), expected);
    }

    // Typed values fail when missing, empty or no number, with the text that
    // could not be read; texts read "" when missing. Numbers take '.' or ','.
    void typedValuesFailAsTheFrameworksDo_data()
    {
        QTest::addColumn<QByteArray>("event");
        QTest::addColumn<Reader>("read");
        QTest::addColumn<QString>("expected");
        // The expected text of a conversion failure: the kind's number, then the text that could
        // not be read; a missing or blank element leaves nothing after ": ".
        const QString conversion = QStringLiteral("error %1: ").arg(int(EXmlBindingError::Kind::Conversion));
        const Reader date = [](auto &r) { return N(Event0(r).Get_Date()); };
        const Reader lapCount = [](auto &r) { return N(Event0(r).Get_LapInfo().Get_LapCount()); };
        // A missing Date fails with an empty value rather than reading as zero.
        QTest::newRow("missing date") << QByteArray("<EventInfo/>") << date << conversion;
        // A blank Date fails too, and the reported value is empty rather than the space.
        QTest::newRow("empty date") << QByteArray("<EventInfo><Date> </Date></EventInfo>") << date << conversion;
        QTest::newRow("date no number") << QByteArray("<EventInfo><Date>soon</Date></EventInfo>") << date << conversion + "soon";
        // A comma decimal reads, and prints with '.' through N.
        QTest::newRow("date with comma") << QByteArray("<EventInfo><Date>39212,5</Date></EventInfo>") << date << "39212.5";
        // Hexadecimal is not taken as a number, and the failure carries "0x10".
        QTest::newRow("hexadecimal distance")
            << QByteArray("<EventInfo><Distance>0x10</Distance></EventInfo>")
            << Reader([](auto &r) { return N(Event0(r).Get_Distance()); }) << conversion + "0x10";
        // LapInfo is there but LapCount is not, and that still fails as a conversion.
        QTest::newRow("missing lap count") << QByteArray("<EventInfo><LapInfo/></EventInfo>") << lapCount << conversion;
        // An integer field fails the same way, carrying the word it could not read.
        QTest::newRow("class no number") << QByteArray("<EventInfo><Class>run</Class></EventInfo>")
                                         << Reader([](auto &r) { return N(Event0(r).Get_Class()); }) << conversion + "run";
        // Calories is text, so a missing one reads as "" with no error.
        QTest::newRow("missing calories are text")
            << QByteArray("<EventInfo/>") << Reader([](auto &r) { return Event0(r).Get_Calories(); }) << "";
        // Even with no VitalInfo element at all, a vital value reads "".
        QTest::newRow("missing vital is text")
            << QByteArray("<EventInfo/>") << Reader([](auto &r) { return Vitals(r).Get_Weight(); }) << "";
        // Notes with a child element is no single text: the kind is NotSingleText and the value
        // joins the text pieces into "before bold after".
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
        // Each row gives only the event part; the root is wrapped around it here.
        QCOMPARE(Outcome(read, "<HalvoraEvents>" + event + "</HalvoraEvents>"), expected);
    }

    // The file's own edge cases, one row each.
    void edgeCasesOfTheFile_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<Reader>("read");
        QTest::addColumn<QString>("expected");
        // Wrong-root failures expect an empty value after the kind.
        const QString wrongRoot = QStringLiteral("error %1: ").arg(int(EXmlBindingError::Kind::WrongRoot));
        // Collects every EventType's name joined by "|", so a sibling that was wrongly counted
        // shows in the result.
        const Reader types = [](auto &r) {
            const auto info = r.Get_EventTypeInfo();
            QStringList names;
            for (int i = 0; i < info.Count(); ++i)
                names << info.Get_EventType(i).Get_Name();
            return names.join(QLatin1Char('|'));
        };
        const Reader events = [](auto &r) { return N(r.Get_EventInfo().Count()); };
        // A default namespace makes the root wrong even though its local name matches.
        QTest::newRow("root in a namespace") << QByteArray("<HalvoraEvents xmlns=\"urn:x\"/>") << events << wrongRoot;
        QTest::newRow("prefixed root in a namespace")
            << QByteArray("<h:HalvoraEvents xmlns:h=\"urn:x\"/>") << events << wrongRoot;
        QTest::newRow("root of another name") << QByteArray("<History/>") << events << wrongRoot;
        // The root in no namespace binds and both EventInfo items count.
        QTest::newRow("root without namespace")
            << QByteArray("<HalvoraEvents><EventInfo/><EventInfo/></HalvoraEvents>") << events << "2";
        // A missing CourseInfo reads as an empty list, not an error.
        QTest::newRow("no CourseInfo is an empty course list")
            << QByteArray("<HalvoraEvents><EventInfo/></HalvoraEvents>")
            << Reader([](auto &r) { return N(r.Get_CourseInfo().Count()); }) << "0";
        // The comment and the Other element between the two EventType items are skipped, giving
        // "A|B".
        QTest::newRow("only EventType items count")
            << QByteArray("<HalvoraEvents><EventTypeInfo><EventType><Name>A</Name></EventType><!-- note -->"
                          "<Other><Name>X</Name></Other><EventType><Name>B</Name></EventType></EventTypeInfo></HalvoraEvents>")
            << types << "A|B";
        // Names written straight into GearInfo are no GearEntry items, so Count is 0 while
        // children("Name") still finds both.
        QTest::newRow("exported GearInfo has no GearEntry items")
            << QByteArray("<HalvoraEvents><EventInfo><GearInfo><Name>Saddle</Name><Name>Trainers</Name></GearInfo>"
                          "</EventInfo></HalvoraEvents>")
            << Reader([](auto &r) {
                   const auto gear = Event0(r).Get_GearInfo();
                   return N(gear.Count()) + QLatin1Char('|') + N(gear.children("Name").Count());
               })
            << "0|2";
    }
    // The document is bound as given, with no root wrapped around it, since the root itself is
    // under test.
    void edgeCasesOfTheFile()
    {
        QFETCH(QByteArray, xml);
        QFETCH(Reader, read);
        QFETCH(QString, expected);
        QCOMPARE(Outcome(read, xml), expected);
    }
};

// Runs without a GUI application, as only parsing and binding are tested.
QTEST_GUILESS_MAIN(TestOwnBinding)
#include "test_ownbinding.moc"
