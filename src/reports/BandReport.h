#pragma once
// A small banded report: a title band on the first page, a column header on
// every page, a detail band (and its sub-detail bands) once per row that the
// row supply hands out, and a page footer at the bottom of every page. The
// same rendering code serves the preview, the printer and PDF files; the
// dialogs that show a report (ReportViewer) live with the other dialogs.
//
// Positions and sizes are in the report's unit (unitsPerInch of them to an
// inch); element positions are relative to the band's top left corner, which
// sits at the left margin. Fonts are in points.

#include <QColor>
#include <QDateTime>
#include <QPageLayout>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

struct TReportElement {
    enum Kind {
        Label,        // one line of text, elided when it does not fit
        Memo,         // wrapped text; with stretch the band grows to show it whole
        Shape,        // a rectangle (pen and brush)
        Line,         // a horizontal rule along the top of the rectangle
        Frame,        // a rectangle with a caption set into its top edge; grows with the band
        PageNumber,   // text + the page number
        PrintDate,    // text + the render date and time
    };
    QString name;
    Kind kind = Label;
    QRectF rect;
    QString text;
    double pointSize = 9;
    bool bold = false;
    bool underline = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool visible = true;
    bool stretch = false;   // memos only
    // Shapes, lines and frames.
    double penWidth = 1;     // in the report's unit; 0 = no outline
    QColor brush = Qt::transparent;
    int z = 0;               // higher is drawn later (in front)
};

class TReportBand {
public:
    explicit TReportBand(const QString &name = QString(), double height = 0) : name(name), height(height) {}
    QString name;
    double height = 0;
    bool enabled = true;
    std::vector<TReportElement> elements;

    TReportElement &add(TReportElement element);
    TReportElement &label(const QString &name, const QRectF &rect, const QString &text = QString(),
                          double pointSize = 9, bool bold = false, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    // The element of that name (letter case ignored) and, when given, that kind;
    // nullptr when there is none.
    TReportElement *find(const QString &name);
    TReportElement *find(const QString &name, TReportElement::Kind kind);
    const TReportElement *find(const QString &name) const;
    // The text of a named element; empty when there is none.
    QString text(const QString &name) const;
    void setText(const QString &name, const QString &text);
};

class TBandReport {
public:
    TBandReport();
    virtual ~TBandReport();
    TBandReport(const TBandReport &) = delete;
    TBandReport &operator=(const TBandReport &) = delete;

    // ---- layout
    QString title;   // the document's title (preview caption, PDF title)
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double unitsPerInch = 254;   // tenths of a millimetre
    double leftMargin = 0, topMargin = 0, rightMargin = 0, bottomMargin = 0;
    TReportBand titleBand{QStringLiteral("title")};
    TReportBand columnHeader{QStringLiteral("header")};
    TReportBand detail{QStringLiteral("detail")};
    std::vector<TReportBand> subDetails;
    TReportBand pageFooter{QStringLiteral("footer")};
    // The time the page footers show; set by the caller (the clock is passed in).
    QDateTime printTime;

    TReportBand *band(const QString &name);

    // ---- events
    // Runs at the start of every rendering pass (a preview renders more than once).
    std::function<void()> beforePrint;
    // Asked once per row before the detail band prints; answers whether a row
    // follows (false ends the rows). Without it the detail band does not print.
    std::function<bool()> needData;

    // ---- state while rendering, for the row supply
    double PageLength() const;      // the paper's height in the report's unit
    double PageWidth() const;
    double CurrentY() const { return m_y; }   // the print position from the top of the paper
    int PageNumber() const { return m_page; }
    int PageCount() const { return m_pageCount; }   // pages of the last finished pass
    // Starts a new page before the next band prints.
    void NewPage() { m_newPageRequested = true; }
    // A band's height as it will print (memos stretched by their text).
    double BandHeight(const TReportBand &band) const;

    // ---- output
    // Renders every page onto the device (whose page layout is set first).
    void Render(QPagedPaintDevice *device);
    // Writes a PDF file: first to a temporary file in the same folder, then
    // renamed over the target, so a failed write leaves any old file intact.
    // False with a message when the file could not be written, or when it is
    // one of the program's own files (the data file, the settings...).
    bool ExportPdf(const QString &fileName, QString *error = nullptr);
    // Sets the printer's page size, orientation and margins to the report's.
    void ApplyPageLayout(QPrinter &printer) const;

private:
    void renderBand(QPainter &painter, const TReportBand &band);
    void drawBand(QPainter &painter, const TReportBand &band, double top, double height) const;
    void pageBreak(QPainter &painter);
    void finishPage(QPainter &painter);
    double toDevX(double x) const { return x * m_scaleX; }
    double toDevY(double y) const { return y * m_scaleY; }

    QPagedPaintDevice *m_device = nullptr;
    double m_scaleX = 1, m_scaleY = 1;
    double m_y = 0;
    int m_page = 0;
    int m_pageCount = 0;
    bool m_newPageRequested = false;
};

// Report layouts are built in code; the program folder's fonts are not
// needed: this family exists on every desktop the program runs on.
QString ReportFontFamily();
