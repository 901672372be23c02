// The banded report's rendering and its three outputs.

#include "BandReport.h"

#include "SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

namespace {
// Text is measured at a fixed fine resolution, so that a band is as high in
// the preview as on paper.
constexpr int kMeasureDpi = 600;

// Text is measured on this 8 by 8 image rather than on the screen or printer, so metrics do not
// depend on the output device. Qt takes resolution as dots per metre: 600 / 0.0254 + 0.5 truncates
// to 23622.
const QImage &MeasureDevice()
{
    static const QImage image = [] {
        QImage i(8, 8, QImage::Format_ARGB32);
        i.setDotsPerMeterX(int(kMeasureDpi / 0.0254 + 0.5));
        i.setDotsPerMeterY(int(kMeasureDpi / 0.0254 + 0.5));
        return i;
    }();
    return image;
}

// Every element uses the one report family; only size, bold and underline come from the element.
// The same font drives both measuring in BandHeight and drawing in drawBand.
QFont ElementFont(const TReportElement &e)
{
    QFont f(ReportFontFamily());
    f.setPointSizeF(e.pointSize);
    f.setBold(e.bold);
    f.setUnderline(e.underline);
    return f;
}

} // namespace

QString ReportFontFamily() { return QStringLiteral("DejaVu Sans"); }

// ---------------------------------------------------------------- bands

TReportElement &TReportBand::add(TReportElement element)
{
    // The returned reference points into the vector, so it stays valid only until the next add or
    // label call on this band. Callers set extra fields on it before adding anything else.
    elements.push_back(std::move(element));
    return elements.back();
}

TReportElement &TReportBand::label(const QString &name, const QRectF &rect, const QString &text, double pointSize,
                                   bool bold, Qt::Alignment alignment)
{
    TReportElement e;
    e.name = name;
    e.rect = rect;
    e.text = text;
    e.pointSize = pointSize;
    e.bold = bold;
    e.alignment = alignment;
    return add(std::move(e));
}

// Unnamed elements never match, so rows added with an empty name cannot be looked up. With
// duplicate names the first one added wins.
TReportElement *TReportBand::find(const QString &name)
{
    for (auto &e : elements)
        if (!e.name.isEmpty() && e.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

// Only the first element of that name is checked. If its kind differs, the result is nullptr even
// when a later element of the same name has the wanted kind.
TReportElement *TReportBand::find(const QString &name, TReportElement::Kind kind)
{
    TReportElement *e = find(name);
    return e && e->kind == kind ? e : nullptr;
}

// The non-const find changes nothing, so casting away const here only avoids writing the loop
// twice.
const TReportElement *TReportBand::find(const QString &name) const
{
    return const_cast<TReportBand *>(this)->find(name);
}

QString TReportBand::text(const QString &name) const
{
    const TReportElement *e = find(name);
    return e ? e->text : QString();
}

// A name that matches nothing is ignored without any sign.
void TReportBand::setText(const QString &name, const QString &text)
{
    if (TReportElement *e = find(name))
        e->text = text;
}

// ---------------------------------------------------------------- report

TBandReport::TBandReport() = default;
TBandReport::~TBandReport() = default;

// The four fixed bands are searched before the sub-detail bands. Letter case is ignored, and the
// first band whose name matches is returned.
TReportBand *TBandReport::band(const QString &name)
{
    for (TReportBand *b : {&titleBand, &columnHeader, &detail, &pageFooter})
        if (b->name.compare(name, Qt::CaseInsensitive) == 0)
            return b;
    for (auto &b : subDetails)
        if (b.name.compare(name, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

// The paper is always Letter. Portrait at 254 units to the inch gives 11 × 254 = 2794 units;
// landscape swaps in the 8.5-inch side.
double TBandReport::PageLength() const
{
    const QSizeF inches = QPageSize(QPageSize::Letter).size(QPageSize::Inch);
    return (orientation == QPageLayout::Landscape ? inches.width() : inches.height()) * unitsPerInch;
}

double TBandReport::PageWidth() const
{
    const QSizeF inches = QPageSize(QPageSize::Letter).size(QPageSize::Inch);
    return (orientation == QPageLayout::Landscape ? inches.height() : inches.width()) * unitsPerInch;
}

double TBandReport::BandHeight(const TReportBand &band) const
{
    double height = band.height;
    for (const auto &e : band.elements) {
        if (e.kind != TReportElement::Memo || !e.stretch || !e.visible || e.text.isEmpty())
            continue;
        const QFontMetricsF fm(ElementFont(e), &MeasureDevice());
        // The memo's width is converted from report units to pixels at the measuring resolution,
        // so the text wraps at the same points as on paper.
        const double widthPx = e.rect.width() * kMeasureDpi / unitsPerInch;
        const QRectF needed = fm.boundingRect(QRectF(0, 0, widthPx, 1e6), int(e.alignment) | Qt::TextWordWrap, e.text);
        const double neededUnits = needed.height() * unitsPerInch / kMeasureDpi + unitsPerInch * 0.02;
        height = std::max(height, band.height + neededUnits - e.rect.height());
    }
    return height;
}

void TBandReport::ApplyPageLayout(QPrinter &printer) const
{
    // Full page and zero printer margins leave the report's own margins as the only offset from
    // the paper's edge.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), orientation, QMarginsF(0, 0, 0, 0)));
    printer.setDocName(title);
}

void TBandReport::drawBand(QPainter &painter, const TReportBand &band, double top, double height) const
{
    // Only frames and stretching memos take up the extra height; every other element keeps its
    // designed rectangle.
    const double grow = height - band.height;
    std::vector<const TReportElement *> order;
    for (const auto &e : band.elements)
        if (e.visible)
            order.push_back(&e);
    // A stable sort keeps elements with equal z in the order they were added, so later additions
    // draw in front.
    std::stable_sort(order.begin(), order.end(), [](const auto *a, const auto *b) { return a->z < b->z; });

    for (const TReportElement *e : order) {
        QRectF r = e->rect.translated(leftMargin, top);
        if (e->kind == TReportElement::Frame || (e->kind == TReportElement::Memo && e->stretch))
            r.setHeight(r.height() + grow);
        const QRectF dev(toDevX(r.left()), toDevY(r.top()), toDevX(r.width()), toDevY(r.height()));
        // Saving and restoring the painter around each element keeps one element's pen, brush and
        // font from leaking into the next.
        painter.save();
        switch (e->kind) {
        case TReportElement::Shape:
        case TReportElement::Frame: {
            if (e->penWidth > 0)
                painter.setPen(QPen(Qt::black, toDevX(e->penWidth)));
            else
                painter.setPen(Qt::NoPen);
            painter.setBrush(e->brush.alpha() == 0 ? QBrush(Qt::NoBrush) : QBrush(e->brush));
            painter.drawRect(dev);
            if (e->kind == TReportElement::Frame && !e->text.isEmpty()) {
                const QFont f = ElementFont(*e);
                painter.setFont(f);
                const QFontMetricsF fm(f, painter.device());
                // The caption is centred on the frame's top edge, 0.08 inch in from its left. The
                // white fill blanks the frame line behind the text.
                const QRectF caption(dev.left() + toDevX(unitsPerInch * 0.08), dev.top() - fm.height() / 2,
                                     fm.horizontalAdvance(e->text) + fm.averageCharWidth(), fm.height());
                painter.fillRect(caption, Qt::white);
                painter.setPen(Qt::black);
                painter.drawText(caption, Qt::AlignCenter, e->text);
            }
            break;
        }
        case TReportElement::Line:
            // Rules are drawn at least half a unit thick, even with a pen width of 0.
            painter.setPen(QPen(Qt::black, toDevX(std::max(e->penWidth, 0.5))));
            painter.drawLine(dev.topLeft(), dev.topRight());
            break;
        default: {
            QString text = e->text;
            if (e->kind == TReportElement::PageNumber)
                text += QString::number(m_page);
            else if (e->kind == TReportElement::PrintDate)
                text += printTime.toString(QStringLiteral("MM/dd/yyyy h:mm AP"));
            const QFont f = ElementFont(*e);
            painter.setFont(f);
            painter.setPen(Qt::black);
            if (e->kind == TReportElement::Memo) {
                painter.drawText(dev, int(e->alignment) | Qt::TextWordWrap, text);
            } else {
                const QFontMetricsF fm(f, painter.device());
                // A label stays on one line; text that does not fit is cut with an ellipsis,
                // whereas a memo wraps instead.
                painter.drawText(dev, int(e->alignment) | Qt::TextSingleLine,
                                 fm.elidedText(text, Qt::ElideRight, dev.width()));
            }
            break;
        }
        }
        painter.restore();
    }
}

void TBandReport::finishPage(QPainter &painter)
{
    // The footer is placed from the bottom of the paper, not at the print position, so it sits at
    // the same place on every page.
    if (pageFooter.enabled) {
        const double h = BandHeight(pageFooter);
        drawBand(painter, pageFooter, PageLength() - bottomMargin - h, h);
    }
}

void TBandReport::pageBreak(QPainter &painter)
{
    // The footer must be drawn before newPage so that it lands on the page being closed.
    finishPage(painter);
    m_device->newPage();
    ++m_page;
    m_y = topMargin;
    m_newPageRequested = false;
    // The column header repeats at the top of every new page, and the print position starts below
    // it.
    if (columnHeader.enabled) {
        const double h = BandHeight(columnHeader);
        drawBand(painter, columnHeader, m_y, h);
        m_y += h;
    }
}

void TBandReport::renderBand(QPainter &painter, const TReportBand &band)
{
    if (!band.enabled)
        return;
    const double h = BandHeight(band);
    // A band with no height takes no space and never causes a page break.
    if (h <= 0)
        return;
    // The usable bottom leaves room for the footer, which is drawn last by finishPage.
    const double bottom = PageLength() - bottomMargin - (pageFooter.enabled ? BandHeight(pageFooter) : 0);
    const double headerBottom = topMargin + (columnHeader.enabled ? BandHeight(columnHeader) : 0);
    // A band that does not fit goes to the next page, unless the page is still
    // empty (a band taller than a page then prints cut at the footer).
    if (m_newPageRequested || (m_y + h > bottom && m_y > headerBottom + 0.5))
        pageBreak(painter);
    drawBand(painter, band, m_y, h);
    m_y += h;
}

void TBandReport::Render(QPagedPaintDevice *device)
{
    m_device = device;
    QPainter painter(device);
    // Both scales convert report units to device pixels, so the same layout fits the preview, the
    // printer and the 600 dpi PDF.
    m_scaleX = device->logicalDpiX() / unitsPerInch;
    m_scaleY = device->logicalDpiY() / unitsPerInch;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    m_page = 1;
    m_y = topMargin;
    m_newPageRequested = false;
    // beforePrint runs before any band on each pass, so a row supply that resets its position (as
    // rptDetailsBeforePrint does) starts from the first row on every pass.
    if (beforePrint)
        beforePrint();
    if (titleBand.enabled)
        renderBand(painter, titleBand);
    if (columnHeader.enabled)
        renderBand(painter, columnHeader);
    if (needData) {
        // Each row prints the detail band and then every sub-detail band in order; renderBand
        // skips the disabled ones.
        while (needData()) {
            renderBand(painter, detail);
            for (const auto &sub : subDetails)
                renderBand(painter, sub);
        }
    }
    finishPage(painter);
    painter.end();
    // The last page number is the page count, kept for whoever reads PageCount after the pass.
    m_pageCount = m_page;
    m_device = nullptr;
}

bool TBandReport::ExportPdf(const QString &fileName, QString *error)
{
    // Never onto the data file, its journal, the settings or the log; an old
    // file is replaced only by a complete new one.
    TSaveFile file(fileName);
    // The file's refusal is preferred over its error string when it has one, so the caller gets
    // that reason rather than a general write error.
    const auto failed = [&file, error] {
        if (error)
            *error = file.refusal().isEmpty() ? file.errorString() : file.refusal();
        return false;
    };
    if (!file.open())
        return failed();
    {
        // The writer lives in its own scope, so it is destroyed, and its output flushed to the
        // device, before commit replaces the target file.
        QPdfWriter writer(&file.device());
        writer.setResolution(600);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Halvora"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), orientation, QMarginsF(0, 0, 0, 0)));
        Render(&writer);
    }
    if (!file.commit())
        return failed();
    return true;
}

