/*
 * Exercises the XML binding layer through a small two-class schema and through the logbook
 * binding. Data-driven rows pair a document with a std::function that reads or writes through the
 * handles. The runner slots parse each document, bind the Session root in kNs and run the
 * function, then compare its text, or the caught EXmlBindingError's message, with the row's
 * expectation. Other slots cover loading files from disk, entity handling, locale-independent
 * numbers, very deep nesting, and handles and lists that see later changes. Several slots switch
 * the Qt and C locales to German and restore them before checking.
 */
#include "XmlBinding.h"
#include "XsdValues.h"
#include "impForeRunner201.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <functional>
#include <string>

namespace {

// Namespace of the test schema; Wrap declares it as the default namespace, and each bind in this
// file asks for the Session root in it.
constexpr const char *kNs = "urn:test:laps";

// A small schema of our own, written the way the real bindings are.
class TLap : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TLap)
    QString Get_Notes() const { return textOf("Notes"); }
    // Integer, 64-bit, double and bool reads throw EXmlBindingError when the child is missing or
    // its text does not convert, while textOf gives empty text for a missing child, as the reading
    // rows check.
    std::int32_t Get_HeartRate() const { return intOf("HeartRate"); }
    std::int32_t Get_Calories() const { return intOf("Calories"); }
    std::int64_t Get_Big() const { return int64Of("Big"); }
    double Get_Distance() const { return doubleOf("Distance"); }
    bool Get_Flag() const { return boolOf("Flag"); }
    // Reads an attribute of this element rather than a child; a missing attribute reads as empty.
    QString Get_Start() const { return attributeText("Start"); }
    // Setters are const yet change the document the handle refers to; each creates the child or
    // attribute when it is missing, as the writing rows show.
    void Set_Notes(const QString &v) const { setTextOf("Notes", v); }
    void Set_HeartRate(std::int32_t v) const { setIntOf("HeartRate", v); }
    void Set_Distance(double v) const { setDoubleOf("Distance", v); }
    void Set_Flag(bool v) const { setBoolOf("Flag", v); }
    void Set_Start(const QString &v) const { setAttributeText("Start", v); }
};

class TSession : public TXmlElement {
public:
    HALVORA_XML_ELEMENT(TSession)
    TXmlList<TLap> Get_Lap() const { return listOf<TLap>("Lap"); }
    // Gives a handle even when no Single child exists; reads through it act on an absent element,
    // and a setter creates it.
    TLap Get_Single() const { return elementOf<TLap>("Single"); }
    QString Get_Notes() const { return textOf("Notes"); }
    // A list of plain text items, one per Date child, whose Add and Insert take strings.
    TXmlTextList Get_Date() const { return textListOf("Date"); }
};

// The name t.xml passed to parse starts every error message, which readingRules checks.
TSession Bind(const QByteArray &xml)
{
    // QByteArray::size is signed, hence the cast to the unsigned length that parse takes.
    const TXmlDocument doc = TXmlDocument::parse(xml.constData(), static_cast<std::size_t>(xml.size()), "t.xml");
    return TSession(doc.bindRoot("Session", kNs));
}

// Makes inner the content of a Session root whose default namespace is kNs, so unprefixed child
// tags land in the schema's namespace.
QByteArray Wrap(const QByteArray &inner)
{
    return QByteArray("<?xml version=\"1.0\"?>\n<Session xmlns=\"") + kNs + "\">" + inner + "</Session>";
}

} // namespace

using Reader = std::function<QString(const TSession &)>;
// Registering the std::function types lets them travel through QTest data columns, which hold
// values as QVariant.
Q_DECLARE_METATYPE(Reader)
using Writer = std::function<void(const TSession &)>;
Q_DECLARE_METATYPE(Writer)

class TestXmlBinding : public QObject {
    Q_OBJECT

private slots:
    // Each row reads one value of a document and gives its text, or the
    // error's kind and a fragment of its message.
    void readingRules_data()
    {
        QTest::addColumn<QByteArray>("inner");
        QTest::addColumn<Reader>("read");
        // An expected value starting with "error: " means the read must throw, and the rest need
        // only appear in the message.
        QTest::addColumn<QString>("expected");

        // Copied into each row's lambda through [=]; gives the first Lap and throws when there is
        // none.
        auto lap0 = [](const TSession &s) { return s.Get_Lap().Get_Item(0); };
        QTest::newRow("missing text is empty") << Wrap("<Lap/>") << Reader([=](const TSession &s) { return lap0(s).Get_Notes(); }) << "";
        // HeartRate is absent, so the integer conversion sees a null value and throws rather than
        // giving 0.
        QTest::newRow("missing u8 fails as Null to Integer")
            << Wrap("<Lap/>") << Reader([=](const TSession &s) { return QString::number(lap0(s).Get_HeartRate()); })
            << "error: Could not convert variant of type (Null) into type (Integer)";
        QTest::newRow("missing double fails as Null to Double")
            << Wrap("<Lap/>") << Reader([=](const TSession &s) { return QString::number(lap0(s).Get_Distance()); })
            << "error: Could not convert variant of type (Null) into type (Double)";
        // The empty Notes reads as empty, but the empty Distance still fails to convert, so the
        // row's result is that error and the joined text is never built.
        QTest::newRow("empty tag reads empty")
            << Wrap("<Lap><Notes/><Distance/></Lap>")
            << Reader([=](const TSession &s) { return lap0(s).Get_Notes() + "|" + QString::number(lap0(s).Get_Distance()); })
            << "error: (Null) into type (Double)";
        QTest::newRow("empty text reads empty")
            << Wrap("<Lap><Notes></Notes></Lap>") << Reader([=](const TSession &s) { return lap0(s).Get_Notes(); }) << "";
        // Text mixed with a child element is refused rather than joined.
        QTest::newRow("nested element is not text")
            << Wrap("<Lap><Notes>a<b/>c</Notes></Lap>") << Reader([=](const TSession &s) { return lap0(s).Get_Notes(); })
            << "error: Element does not contain a single text node";
        QTest::newRow("CDATA is text")
            << Wrap("<Lap><Notes><![CDATA[a<b]]></Notes></Lap>") << Reader([=](const TSession &s) { return lap0(s).Get_Notes(); })
            << "a<b";
        // The root comes without Wrap, so its children use the p prefix; matching goes by
        // namespace, not by prefix.
        QTest::newRow("prefixed child in the namespace is found")
            << QByteArray("<p:Session xmlns:p=\"urn:test:laps\"><p:Lap><p:Notes>x</p:Notes></p:Lap></p:Session>")
            << Reader([=](const TSession &s) { return lap0(s).Get_Notes(); }) << "x";
        // Resetting the default namespace to none puts Notes outside kNs, so the Lap has no Notes
        // and the read gives empty text.
        QTest::newRow("same name in no namespace is not found")
            << Wrap("<Lap><Notes xmlns=\"\">x</Notes></Lap>") << Reader([=](const TSession &s) { return lap0(s).Get_Notes(); })
            << "";
        // The foreign e:Notes comes first but is passed over; the second, unprefixed Notes gives
        // y.
        QTest::newRow("same name in an extension namespace is not found")
            << Wrap("<Lap><e:Notes xmlns:e=\"urn:ext\">x</e:Notes><Notes>y</Notes></Lap>")
            << Reader([=](const TSession &s) { return lap0(s).Get_Notes(); }) << "y";
        // The Notes between the two laps is not an item: Count is 2 and item 1 is the second Lap,
        // giving 2|2.
        QTest::newRow("collection skips other tags")
            << Wrap("<Lap><Notes>1</Notes></Lap><Notes>n</Notes><Lap><Notes>2</Notes></Lap>")
            << Reader([](const TSession &s) {
                   const auto laps = s.Get_Lap();
                   return QString::number(laps.Count()) + "|" + laps.Get_Item(1).Get_Notes();
               })
            << "2|2";
        // Valid indexes run from 0 to Count - 1; index 2 of two laps throws, and the message
        // carries the index.
        QTest::newRow("index equal to Count fails")
            << Wrap("<Lap/><Lap/>") << Reader([](const TSession &s) { return s.Get_Lap().Get_Item(2).Get_Notes(); })
            << "error: List index out of bounds (2)";
        // With no Single, its Notes read empty and the Lap count is 0, so the joined text is just
        // 0.
        QTest::newRow("missing element's children are missing")
            << Wrap("") << Reader([](const TSession &s) { return s.Get_Single().Get_Notes() + QString::number(s.Get_Lap().Count()); })
            << "0";
        // Values a schema declares as narrow unsigned numbers are never wrapped.
        QTest::newRow("heart rate 300 reads 300")
            << Wrap("<Lap><HeartRate>300</HeartRate></Lap>")
            << Reader([=](const TSession &s) { return QString::number(lap0(s).Get_HeartRate()); }) << "300";
        // A negative value is kept as it stands, not turned into a large unsigned one.
        QTest::newRow("heart rate -3 reads -3")
            << Wrap("<Lap><HeartRate>-3</HeartRate></Lap>")
            << Reader([=](const TSession &s) { return QString::number(lap0(s).Get_HeartRate()); }) << "-3";
        QTest::newRow("calories -150 read -150")
            << Wrap("<Lap><Calories>-150</Calories></Lap>")
            << Reader([=](const TSession &s) { return QString::number(lap0(s).Get_Calories()); }) << "-150";
        // Spaces around the number are accepted, and 65536 comes back whole.
        QTest::newRow("calories 65535 and above")
            << Wrap("<Lap><Calories> 65536 </Calories></Lap>")
            << Reader([=](const TSession &s) { return QString::number(lap0(s).Get_Calories()); }) << "65536";
        // Big goes through int64Of, so 4294967296 (2^32) survives where a 32-bit read could not
        // hold it.
        QTest::newRow("32-bit unsigned range and beyond")
            << Wrap("<Lap><Big>4294967296</Big></Lap>")
            << Reader([=](const TSession &s) { return QString::number(lap0(s).Get_Big()); }) << "4294967296";
        QTest::newRow("negative 32-bit unsigned value")
            << Wrap("<Lap><Big>-1</Big></Lap>")
            << Reader([=](const TSession &s) { return QString::number(lap0(s).Get_Big()); }) << "-1";
        // The integer read accepts a fraction; 2.5 gives 2, the even neighbour, not 3.
        QTest::newRow("integer rounds a fraction to even")
            << Wrap("<Lap><Calories>2.5</Calories></Lap>")
            << Reader([=](const TSession &s) { return QString::number(lap0(s).Get_Calories()); }) << "2";
        // Only a dot separates decimals; 1,5 stays a String that cannot become a Double.
        QTest::newRow("comma is not a decimal separator")
            << Wrap("<Lap><Distance>1,5</Distance></Lap>")
            << Reader([=](const TSession &s) { return QString::number(lap0(s).Get_Distance()); })
            << "error: (String) into type (Double)";
        // 1,000 is refused rather than read as one thousand.
        QTest::newRow("group separator is refused")
            << Wrap("<Lap><Calories>1,000</Calories></Lap>")
            << Reader([=](const TSession &s) { return QString::number(lap0(s).Get_Calories()); })
            << "error: (String) into type (Integer)";
        QTest::newRow("xsd double with exponent")
            << Wrap("<Lap><Distance>1.5E3</Distance></Lap>")
            << Reader([=](const TSession &s) { return QString::number(lap0(s).Get_Distance()); }) << "1500";
        // The spelled infinity INF is refused as a Double.
        QTest::newRow("not a finite number")
            << Wrap("<Lap><Distance>INF</Distance></Lap>")
            << Reader([=](const TSession &s) { return QString::number(lap0(s).Get_Distance()); })
            << "error: (String) into type (Double)";
        // QString::number of a bool gives 1 for true.
        QTest::newRow("boolean words")
            << Wrap("<Lap><Flag>true</Flag></Lap>")
            << Reader([=](const TSession &s) { return QString::number(lap0(s).Get_Flag()); }) << "1";
        QTest::newRow("missing attribute is empty")
            << Wrap("<Lap/>") << Reader([=](const TSession &s) { return lap0(s).Get_Start(); }) << "";
        // The attribute text is returned verbatim, with no date parsing.
        QTest::newRow("attribute value")
            << Wrap("<Lap Start=\"2007-07-04T12:30:00Z\"/>") << Reader([=](const TSession &s) { return lap0(s).Get_Start(); })
            << "2007-07-04T12:30:00Z";
    }

    // Runs one row: binds the wrapped document, calls the reader and compares its text or the
    // caught error.
    void readingRules()
    {
        QFETCH(QByteArray, inner);
        QFETCH(Reader, read);
        QFETCH(QString, expected);
        QString got;
        try {
            // Binding sits inside the try, so parse and root errors also become error text.
            got = read(Bind(inner));
        } catch (const EXmlBindingError &e) {
            got = "error: " + e.message();
            // Each caught message must begin with the source name t.xml followed by a colon and
            // space.
            QVERIFY2(e.message().startsWith("t.xml: "), qPrintable(e.message()));
        }
        if (expected.startsWith("error: ")) {
            QVERIFY2(got.startsWith("error: "), qPrintable(got));
            // mid(7) drops the "error: " prefix, so for example "(Null) into type (Double)" need
            // only be a substring of the message.
            QVERIFY2(got.contains(expected.mid(7)), qPrintable(got));
        } else {
            QCOMPARE(got, expected);
        }
    }

    // Binding a file: malformed files and wrong roots are refused naming the
    // file; nothing outside the file is ever read.
    void binding_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("errorKind"); // -1: binds
        // Text the message must contain, besides starting with the file's path.
        QTest::addColumn<QString>("fragment");

        // Held as a QByteArray so that + with the string literals below builds each document.
        const QByteArray logbook = kForerunnerLogbookNamespace;
        // A bound history with no runs gives Count 0, which binding checks for every row that
        // binds.
        QTest::newRow("logbook") << ("<History xmlns=\"" + logbook + "\" version=\"1\"/>") << -1 << "";
        // A UTF-8 byte order mark before the declaration is accepted.
        QTest::newRow("byte order mark") << ("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><History xmlns=\"" + logbook + "\"/>") << -1 << "";
        // Whitespace and blank lines before the XML declaration still bind.
        QTest::newRow("blank lines before the declaration")
            << ("\n\n   <?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<History xmlns=\"" + logbook + "\"/>") << -1 << "";
        QTest::newRow("prefixed root") << ("<h:History xmlns:h=\"" + logbook + "\"/>") << -1 << "";
        // A History with no namespace is a WrongRoot, and the message names History.
        QTest::newRow("no namespace") << QByteArray("<History/>") << int(EXmlBindingError::Kind::WrongRoot) << "History";
        // A namespace other than the logbook's is refused, and the message names the expected
        // schema.
        QTest::newRow("other namespace")
            << QByteArray("<History xmlns=\"" HALVORA_DEVICE_MAKER_ADDRESS "/xmlschemas/TrainingCenterDatabase/v1\"/>")
            << int(EXmlBindingError::Kind::WrongRoot) << "ForerunnerLogbook";
        QTest::newRow("other root") << ("<Logbook xmlns=\"" + logbook + "\"/>") << int(EXmlBindingError::Kind::WrongRoot) << "History";
        QTest::newRow("malformed") << ("<History xmlns=\"" + logbook + "\">\n<Run>\n</History>")
                                   << int(EXmlBindingError::Kind::Parse) << "Line: 3\n</History>";
        // An empty file and bare text are parse errors whose message still names in.xml.
        QTest::newRow("empty file") << QByteArray() << int(EXmlBindingError::Kind::Parse) << "in.xml";
        QTest::newRow("text only") << QByteArray("hello") << int(EXmlBindingError::Kind::Parse) << "in.xml";
    }

    void binding()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, errorKind);
        QFETCH(QString, fragment);
        // The temporary directory and its file are removed when dir leaves scope.
        QTemporaryDir dir;
        const QString path = dir.filePath("in.xml");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // A failing row that loads anyway fails on the errorKind comparison, and a binding row
        // that throws fails when its kind is compared with -1.
        try {
            const TXmlDocument doc = TXmlDocument::load(path);
            const auto history = impForeRunner201::GetHistory(doc);
            QCOMPARE(errorKind, -1);
            QVERIFY(history.exists());
            QCOMPARE(history.Count(), 0);
        } catch (const EXmlBindingError &e) {
            QCOMPARE(int(e.kind()), errorKind);
            // Messages start with the path exactly as it was given to load.
            QVERIFY2(e.message().startsWith(path), qPrintable(e.message()));
            QVERIFY2(e.message().contains(fragment), qPrintable(e.message()));
        }
    }

    void missingFileNamesTheFile()
    {
        try {
            // No such folder exists, so load must throw a Load error before any parsing.
            TXmlDocument::load("/nonexistent/folder/x.xml");
            QFAIL("loaded a missing file");
        } catch (const EXmlBindingError &e) {
            QCOMPARE(e.kind(), EXmlBindingError::Kind::Load);
            QVERIFY(e.message().contains("/nonexistent/folder/x.xml"));
        }
    }

    // An internal entity is not expanded and an external one is never fetched.
    void entitiesAreNotExpanded()
    {
        QTemporaryDir dir;
        const QString secret = dir.filePath("secret.txt");
        QFile s(secret);
        QVERIFY(s.open(QIODevice::WriteOnly));
        s.write("SECRET");
        s.close();
        // The DOCTYPE declares an internal entity e and an external entity x that points at the
        // temporary file through a file URL; Notes references both.
        const QByteArray xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE Session [<!ENTITY e \"EXPANDED\"><!ENTITY x SYSTEM \"file://" +
                               secret.toUtf8() + "\">]>\n<Session xmlns=\"urn:test:laps\"><Notes>&e;&x;</Notes></Session>";
        const TXmlDocument doc = TXmlDocument::parse(xml.constData(), static_cast<std::size_t>(xml.size()), "e.xml");
        const QString notes = TSession(doc.bindRoot("Session", kNs)).Get_Notes();
        // Neither the internal replacement text nor the file's content may appear in the notes.
        QVERIFY(!notes.contains("EXPANDED"));
        QVERIFY(!notes.contains("SECRET"));
    }

    // Device numbers keep their meaning under a comma-decimal locale.
    void numbersIgnoreTheLocale()
    {
        const QLocale before;
        // In the German locale a dot groups thousands, so a locale-aware parse would not give 1000
        // here.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        double v = 0;
        const bool ok = xsd::parseDouble("1000.0000000", v);
        // Restored before the checks, because a failing QVERIFY returns from the slot and would
        // leave the German default for later tests.
        QLocale::setDefault(before);
        QVERIFY(ok);
        QCOMPARE(v, 1000.0);
    }

    // A document nested a million deep is parsed, read and released without
    // running out of stack: nothing recurses once per level. A text read of
    // marked-up content fails and hands over the text inside the markup.
    void deepDocumentsAreReadWithoutRecursion()
    {
        constexpr int kDepth = 1000000;
        QByteArray xml = "<Session xmlns=\"urn:test:laps\"><Notes>a";
        // Each level adds 3 bytes for <b> and 4 for </b>, 7 per level, plus room for the fixed
        // head and tail.
        xml.reserve(kDepth * 7 + 128);
        for (int i = 0; i < kDepth; ++i)
            xml += "<b>";
        // The texts a, z and c sit at three different depths.
        xml += "z";
        for (int i = 0; i < kDepth; ++i)
            xml += "</b>";
        xml += "c</Notes><Lap/><Lap/></Session>";
        {
            const TXmlDocument doc = TXmlDocument::parse(xml.constData(), static_cast<std::size_t>(xml.size()), "deep.xml");
            const TSession session(doc.bindRoot("Session", kNs));
            // descendantText gathers text at every depth in document order, giving azc.
            QCOMPARE(session.child("Notes").descendantText(), QString("azc"));
            try {
                session.Get_Notes();
                QFAIL("marked-up notes were read as one text");
            } catch (const EXmlBindingError &e) {
                QCOMPARE(e.kind(), EXmlBindingError::Kind::NotSingleText);
                // The error carries the gathered text azc as its value.
                QCOMPARE(e.value(), QString("azc"));
            }
            // children still finds both Laps after the deep Notes subtree.
            QCOMPARE(session.children("Lap").Count(), 2);
        }
    }

    // Each row changes a document through the setters, Add or Insert and
    // gives the session's markup afterwards.
    void writingRules_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<Writer>("write");
        QTest::addColumn<QByteArray>("expected");

        const QByteArray ns = kNs;
        // Expected markups start with the root tag as written, because serialising keeps it.
        const QByteArray open = "<Session xmlns=\"" + ns + "\">";
        auto lap0 = [](const TSession &s) { return s.Get_Lap().Get_Item(0); };
        // The old text and the b child both go; Notes holds only the new text.
        QTest::newRow("setter replaces the text")
            << Wrap("<Lap><Notes>old<b/></Notes></Lap>") << Writer([=](const TSession &s) { lap0(s).Set_Notes("new"); })
            << open + "<Lap><Notes>new</Notes></Lap></Session>";
        // The x:Notes in another namespace does not count as Notes, so a new Notes is appended
        // after it as the last child.
        QTest::newRow("missing child made after the last child")
            << Wrap("<Lap><Distance>1</Distance><x:Notes xmlns:x=\"urn:other\"/></Lap>")
            << Writer([=](const TSession &s) { lap0(s).Set_Notes("n"); })
            << open + "<Lap><Distance>1</Distance><x:Notes xmlns:x=\"urn:other\"/><Notes>n</Notes></Lap></Session>";
        // The created HeartRate reuses the s prefix rather than declaring a default namespace.
        QTest::newRow("made child takes the parent's prefix")
            << ("<s:Session xmlns:s=\"" + ns + "\"><s:Lap/></s:Session>")
            << Writer([=](const TSession &s) { lap0(s).Set_HeartRate(-3); })
            << "<s:Session xmlns:s=\"" + ns + "\"><s:Lap><s:HeartRate>-3</s:HeartRate></s:Lap></s:Session>";
        // Single is missing, so the setter first appends Single at the end of Session and then
        // creates Flag inside it; true is written as the word.
        QTest::newRow("missing parent made first")
            << Wrap("<Notes>a</Notes>") << Writer([](const TSession &s) { s.Get_Single().Set_Flag(true); })
            << open + "<Notes>a</Notes><Single><Flag>true</Flag></Single></Session>";
        // Under the German locale that writingRules sets, 1234.5 and 0.1 come out with a dot, no
        // grouping and no padding digits.
        QTest::newRow("numbers as the schema writes them")
            << Wrap("<Lap/>")
            << Writer([=](const TSession &s) {
                   lap0(s).Set_Distance(1234.5);
                   s.Get_Single().Set_Distance(0.1);
               })
            << open + "<Lap><Distance>1234.5</Distance></Lap><Single><Distance>0.1</Distance></Single></Session>";
        QTest::newRow("attribute replaced")
            << Wrap("<Lap Start=\"a\"/>") << Writer([=](const TSession &s) { lap0(s).Set_Start("b"); })
            << open + "<Lap Start=\"b\"/></Session>";
        // A new attribute is placed after the existing ones.
        QTest::newRow("missing attribute made")
            << Wrap("<Lap Other=\"a\"/>") << Writer([=](const TSession &s) { lap0(s).Set_Start("b"); })
            << open + "<Lap Other=\"a\" Start=\"b\"/></Session>";
        // Add puts the new Lap after the last child of Session, here after Notes, not right after
        // the last Lap.
        QTest::newRow("Add after the last child")
            << Wrap("<Lap>1</Lap><Notes>n</Notes>") << Writer([](const TSession &s) { s.Get_Lap().Add().Set_Notes("2"); })
            << open + "<Lap>1</Lap><Notes>n</Notes><Lap><Notes>2</Notes></Lap></Session>";
        // Insert(1) places the new Lap directly before the current item 1 and leaves the Notes
        // between items in place.
        QTest::newRow("Insert before the item at the index")
            << Wrap("<Lap>1</Lap><Notes>n</Notes><Lap>2</Lap>")
            << Writer([](const TSession &s) { s.Get_Lap().Insert(1).Set_Notes("new"); })
            << open + "<Lap>1</Lap><Notes>n</Notes><Lap><Notes>new</Notes></Lap><Lap>2</Lap></Session>";
        // Insert at Count acts like Add and creates an empty Lap.
        QTest::newRow("Insert at Count appends")
            << Wrap("<Lap>1</Lap><Notes>n</Notes>") << Writer([](const TSession &s) { s.Get_Lap().Insert(1); })
            << open + "<Lap>1</Lap><Notes>n</Notes><Lap/></Session>";
        // Insert accepts indexes 0 to Count; index 2 with one Lap throws.
        QTest::newRow("Insert beyond Count fails")
            << Wrap("<Lap>1</Lap>") << Writer([](const TSession &s) { s.Get_Lap().Insert(2); })
            << QByteArray("error: List index out of bounds (2)");
        // Each Get_Date call gives a fresh list over the current Date children: Add appends c,
        // then Insert(0) puts a before b.
        QTest::newRow("date list takes text")
            << Wrap("<Date>b</Date>")
            << Writer([](const TSession &s) {
                   s.Get_Date().Add("c");
                   s.Get_Date().Insert(0, "a");
               })
            << open + "<Date>a</Date><Date>b</Date><Date>c</Date></Session>";
    }

    // Runs one row under German Qt and C locales, serialises the session and compares its markup
    // or the caught error text.
    void writingRules()
    {
        QFETCH(QByteArray, document);
        QFETCH(Writer, write);
        QFETCH(QByteArray, expected);
        // Numbers are written the same whatever the user's locale.
        const QLocale before;
        // Copied into a std::string because the text setlocale returns may be overwritten by the
        // next setlocale call.
        const std::string cBefore = std::setlocale(LC_ALL, nullptr);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The C locale changes too, since C library number formatting follows it rather than
        // QLocale.
        std::setlocale(LC_ALL, "de_DE.UTF-8");
        const TXmlDocument doc = TXmlDocument::parse(document.constData(), std::size_t(document.size()), "t.xml");
        const TSession session(doc.bindRoot("Session", kNs));
        QString got;
        // The markup is taken inside the try, so a throwing write never reaches a comparison of
        // markup.
        try {
            write(session);
            got = session.markup();
        } catch (const EXmlBindingError &e) {
            got = "error: " + e.message();
        }
        // Both locales are restored before any check, so a failed comparison cannot leave them
        // changed.
        QLocale::setDefault(before);
        std::setlocale(LC_ALL, cBefore.c_str());
        // Error rows only check that the text after the prefix appears in the message.
        if (expected.startsWith("error: "))
            QVERIFY2(got.contains(QString::fromUtf8(expected.mid(7))), qPrintable(got));
        else
            QCOMPARE(got, QString::fromUtf8(expected));
    }

    // Lists see their items as they are at the call, and a stand-in sees the
    // element that a setter made through another handle.
    void readsSeeWhatWasWritten()
    {
        // The laps and dates lists, and the Single handle, are all taken before any change.
        const TSession session = Bind(Wrap("<Lap><Notes>a</Notes></Lap>"));
        const auto laps = session.Get_Lap();
        const auto dates = session.Get_Date();
        QCOMPARE(laps.Count(), 1);
        const TLap single = session.Get_Single();
        QVERIFY(!single.exists());
        // Add and then Insert(0) on the same list object: the original Lap moves from index 0 to
        // 1, and the added one ends at 2.
        laps.Add().Set_HeartRate(150);
        laps.Insert(0).Set_Notes("first");
        QCOMPARE(laps.Count(), 3);
        QCOMPARE(laps.Get_Item(0).Get_Notes(), QString("first"));
        QCOMPARE(laps.Get_Item(1).Get_Notes(), QString("a"));
        QCOMPARE(laps.Get_Item(2).Get_HeartRate(), 150);
        // Single is created through a new handle, and the older handle, taken while Single was
        // missing, now finds it.
        session.Get_Single().Set_Distance(2.5);
        QVERIFY(single.exists());
        QCOMPARE(single.Get_Distance(), 2.5);
        // dates was taken when there were no Date children; its Count follows the Add.
        dates.Add("2010-01-01");
        QCOMPARE(dates.Count(), 1);
        QCOMPARE(dates.Get_Item(0), QString("2010-01-01"));
    }

    // The logbook binding over a small file: runs, laps, calories and notes.
    void forerunnerLogbook()
    {
        // version and Calories hold 4294967295, the largest 32-bit unsigned value, and both are
        // read back as 64-bit integers.
        const QByteArray xml = QByteArray("<History xmlns=\"") + kForerunnerLogbookNamespace +
                               "\" version=\"4294967295\"><Run><Notes>easy</Notes>"
                               "<Lap><StartTime>2005-07-01T13:00:00Z</StartTime><Duration>PT330.5S</Duration>"
                               "<Length>1000.004</Length><Calories>4294967295</Calories>"
                               "<BeginPosition><Latitude>1</Latitude></BeginPosition></Lap>"
                               "<Track><Trackpoint><Time>t1</Time></Trackpoint><Trackpoint><Time>t2</Time></Trackpoint></Track>"
                               "<Track><Trackpoint/></Track></Run><Run/></History>";
        const TXmlDocument doc = TXmlDocument::parse(xml.constData(), static_cast<std::size_t>(xml.size()), "f.xml");
        const auto history = impForeRunner201::GetHistory(doc);
        QCOMPARE(history.Get_Version(), 4294967295LL);
        // The history's Count and Get_Item walk its Run children.
        QCOMPARE(history.Count(), 2);
        const auto run = history.Get_Item(0);
        QCOMPARE(run.Get_Notes(), QString("easy"));
        const auto laps = run.Get_Lap();
        QCOMPARE(laps.Count(), 1);
        QCOMPARE(laps.Get_Item(0).Get_Calories(), 4294967295LL);
        // Length and Latitude come back as the text in the file, not as numbers.
        QCOMPARE(laps.Get_Item(0).Get_Length(), QString("1000.004"));
        QCOMPARE(laps.Get_Item(0).Get_BeginPosition().Get_Latitude(), QString("1"));
        QCOMPARE(run.Get_Track().Count(), 2); // the first of two tracks
        // The second Track's only Trackpoint has no Time, so t2 can only come from the first
        // Track's second point.
        QCOMPARE(run.Get_Track().Get_Item(1).Get_Time(), QString("t2"));
        // The empty second Run has no laps.
        QCOMPARE(history.Get_Item(1).Get_Lap().Count(), 0);
    }
};

// Runs the tests with a QCoreApplication, without a GUI application object.
QTEST_GUILESS_MAIN(TestXmlBinding)
#include "test_xmlbinding.moc"
