// The image list: every index the program shows has its own picture, readable
// at 16 pixels on a light and on a dark palette, and disabled pictures greyed.

#include "ImageList.h"
#include "Records.h"

#include <QPainter>
#include <QtTest>

namespace {

// Luminance 0..255 of an opaque colour.
int Lum(QRgb c) { return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000; }

// The picture drawn over a plain background, as a view shows it.
QImage Over(const QImage &picture, QColor background)
{
    // An opaque RGB32 canvas filled first means drawImage blends the picture's alpha onto the
    // background, so every pixel read back is opaque, as Lum requires.
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(background);
    QPainter p(&out);
    p.drawImage(0, 0, picture);
    return out;
}

// Pixels that stand out from the background by a clear step of lightness or colour.
int Visible(const QImage &shown, QColor background)
{
    // rgb() drops the background's alpha, so the comparison works on the three colour channels
    // alone.
    const QRgb bg = background.rgb();
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb c = shown.pixel(x, y);
            // Colour distance is the sum of the three absolute channel differences, 0..765; pure
            // red on white gives 0 + 255 + 255 = 510.
            const int colour = qAbs(qRed(c) - qRed(bg)) + qAbs(qGreen(c) - qGreen(bg)) + qAbs(qBlue(c) - qBlue(bg));
            // Either test alone counts a pixel; on kDark (Lum 42) any pixel of luminance 102 or
            // more counts, even if it is grey.
            if (qAbs(Lum(c) - Lum(bg)) >= 60 || colour >= 180)
                ++count;
        }
    return count;
}

// The base and window shades of each palette lie close together, so each picture is checked on two
// nearby backgrounds per palette.
const QColor kLight(0xff, 0xff, 0xff);
const QColor kLightWindow(0xef, 0xef, 0xef);
const QColor kDark(0x2a, 0x2a, 0x2a);
const QColor kDarkWindow(0x35, 0x35, 0x35);

} // namespace

// Each private slot is run as one test; a slot ending in _data supplies the rows that the slot of
// the same name reads with QFETCH.
class TestImages : public QObject {
    Q_OBJECT
private slots:
    void everyShownIndexHasAPicture_data();
    void everyShownIndexHasAPicture();
    void readableOnLightAndDark_data();
    void readableOnLightAndDark();
    void treeImagesAreTellApart();
    void disabledPicturesAreGreyed();
    void unknownIndexHasNoPicture();
};

void TestImages::everyShownIndexHasAPicture_data()
{
    // Each row names the index it checks, so a failure shows which picture is missing.
    QTest::addColumn<int>("index");
    // The tree's node images, the event classes and every command image.
    for (int index : std::initializer_list<int>{
             IMG_ROOT, IMG_ACTIVITY_SUMMARY, IMG_WEEK, IMG_DATE_RANGE, IMG_GROUP, IMG_NEW_EVENT, IMG_COURSE_MAP, IMG_GEAR,
             IMG_GRAPHS, IMG_PLANNED_EVENT, IMG_RUN, IMG_BIKE, IMG_SWIM, IMG_MULTISPORT, IMG_OTHER, IMG_RACE, IMG_DELETE,
             IMG_DELETE_DISABLED, IMG_NEW_EVENT_DISABLED, IMG_PLANNED_EVENT_DISABLED, IMG_LOG_PLANNED,
             IMG_LOG_PLANNED_DISABLED, IMG_COURSE_MAP_DISABLED, IMG_RACE_WEBSITE, IMG_RACE_WEBSITE_DISABLED, IMG_IMPORT,
             IMG_IMPORT_DISABLED, IMG_EXPORT, IMG_EXPORT_DISABLED, IMG_MODIFY_EVENT, IMG_MODIFY_EVENT_DISABLED,
             IMG_SUMMARY_REPORT, IMG_SUMMARY_REPORT_DISABLED, IMG_DETAILED_REPORT, IMG_DETAILED_REPORT_DISABLED, 5, 15,
             17, 19, 36, 42, 50})
        QTest::addRow("%d", index) << index;
}

void TestImages::everyShownIndexHasAPicture()
{
    QFETCH(int, index);
    // Membership matters because MainImageIndexes also builds the rows of readableOnLightAndDark,
    // so an index missing from it would skip the readability check.
    QVERIFY(MainImageIndexes().contains(index));
    QVERIFY2(!MainImagePath(index).isEmpty(), "no picture");
    const QIcon icon = MainImage(index);
    QVERIFY(!icon.isNull());
    // pixmap may return a smaller size than asked for, so an exact 16 by 16 result is required.
    QCOMPARE(icon.pixmap(16, 16).size(), QSize(16, 16));
}

void TestImages::readableOnLightAndDark_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QColor>("background");
    // Rows are every listed index times the four backgrounds, named like "7 on dark window".
    for (int index : MainImageIndexes())
        for (const auto &[name, colour] : {std::pair{"light", kLight}, std::pair{"light window", kLightWindow},
                                          std::pair{"dark", kDark}, std::pair{"dark window", kDarkWindow}})
            QTest::addRow("%d on %s", index, name) << index << colour;
}

void TestImages::readableOnLightAndDark()
{
    QFETCH(int, index);
    QFETCH(QColor, background);
    const QImage picture = RenderMainImage(index, 16);
    QVERIFY(!picture.isNull());
    // A sixth of the 256 pixels must stand clearly apart from the background,
    // or the picture fades into the view at 16 pixels.
    const int visible = Visible(Over(picture, background), background);
    // The threshold is 40 of the 16 × 16 = 256 pixels.
    QVERIFY2(visible >= 40, qPrintable(QStringLiteral("only %1 pixels stand out").arg(visible)));
}

void TestImages::treeImagesAreTellApart()
{
    // The images one tree shows side by side are all different pictures.
    const int tree[] = {IMG_ROOT, IMG_ACTIVITY_SUMMARY, IMG_WEEK, IMG_DATE_RANGE, IMG_GROUP, IMG_NEW_EVENT,
                        IMG_COURSE_MAP, IMG_GEAR, IMG_GRAPHS, IMG_RUN, IMG_BIKE, IMG_SWIM, IMG_MULTISPORT,
                        IMG_OTHER, IMG_RACE};
    // Paths are checked first, then the rendered pixels, so two indexes sharing a file fail with
    // that file's path as the message.
    QSet<QString> paths;
    for (int index : tree) {
        const QString path = MainImagePath(index);
        QVERIFY2(!paths.contains(path), qPrintable(path));
        paths.insert(path);
    }
    // The a < b test checks each unordered pair once and skips self-comparison; the 15 tree
    // indexes give 105 pairs.
    for (int a : tree)
        for (int b : tree)
            if (a < b)
                QVERIFY2(RenderMainImage(a, 16) != RenderMainImage(b, 16), qPrintable(QStringLiteral("%1 = %2").arg(a).arg(b)));
}

void TestImages::disabledPicturesAreGreyed()
{
    const std::pair<int, int> pairs[] = {
        {IMG_DELETE_DISABLED, IMG_DELETE},           {IMG_NEW_EVENT_DISABLED, IMG_NEW_EVENT},
        {IMG_PLANNED_EVENT_DISABLED, IMG_PLANNED_EVENT}, {IMG_LOG_PLANNED_DISABLED, IMG_LOG_PLANNED},
        {IMG_COURSE_MAP_DISABLED, IMG_COURSE_MAP},   {IMG_RACE_WEBSITE_DISABLED, IMG_RACE_WEBSITE},
        {IMG_IMPORT_DISABLED, IMG_IMPORT},           {IMG_EXPORT_DISABLED, IMG_EXPORT},
        {IMG_MODIFY_EVENT_DISABLED, IMG_MODIFY_EVENT}, {IMG_SUMMARY_REPORT_DISABLED, IMG_SUMMARY_REPORT},
        {IMG_DETAILED_REPORT_DISABLED, IMG_DETAILED_REPORT}};
    for (const auto &[disabled, enabled] : pairs) {
        // IsDisabledImage must tell the two indexes of each pair apart.
        QVERIFY(IsDisabledImage(disabled));
        QVERIFY(!IsDisabledImage(enabled));
        // Both indexes of a pair share one file, so the greying has to come from RenderMainImage
        // rather than from a separate picture.
        QCOMPARE(MainImagePath(disabled), MainImagePath(enabled));
        // Converting to ARGB32 gives pixel() a known format for the channel checks that follow.
        const QImage grey = RenderMainImage(disabled, 16).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(grey != RenderMainImage(enabled, 16));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb c = grey.pixel(x, y);
                // Each pixel must be grey: its channels may differ by at most 2.
                QVERIFY(qAbs(qRed(c) - qGreen(c)) <= 2 && qAbs(qGreen(c) - qBlue(c)) <= 2);
            }
    }
}

void TestImages::unknownIndexHasNoPicture()
{
    // Indexes outside the known set yield an empty path, a null image and a null icon, not a
    // fallback picture.
    QVERIFY(MainImagePath(-1).isEmpty());
    QVERIFY(RenderMainImage(999, 16).isNull());
    QVERIFY(MainImage(999).isNull());
}

// The moc output is included here because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestImages)
#include "test_images.moc"
