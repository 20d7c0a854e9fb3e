#include "report/ReportRenderer.h"

#include "base/Formats.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRawFont>
#include <QTextLayout>

namespace {

// Millimetres to device units of the painter's device. The painter is never
// scaled: fonts keep their point size on every resolution.
class MmToDevice {
public:
    explicit MmToDevice(const QPaintDevice* device)
        : m_x(device->logicalDpiX() / 25.4), m_y(device->logicalDpiY() / 25.4)
    {
    }
    QPointF point(const QPointF& mm) const { return {mm.x() * m_x, mm.y() * m_y}; }
    QRectF rect(const QRectF& mm) const { return {point(mm.topLeft()), point(mm.bottomRight())}; }
    double length(double mm) const { return mm * m_x; }

private:
    double m_x, m_y;
};

QString valueText(const QVariant& value, const QString& mask)
{
    if (value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return Formats::shortDate(value.toDate());
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    default:
        break;
    }
    // Numbers that come as text (DECIMAL read with high precision) take the mask too.
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (isNumber && !mask.isEmpty()) return Formats::formatFloat(mask, number);
    return value.toString();
}

void drawEdges(QPainter& painter, const QRectF& r, Qt::Edges edges)
{
    if (edges & Qt::TopEdge) painter.drawLine(r.topLeft(), r.topRight());
    if (edges & Qt::BottomEdge) painter.drawLine(r.bottomLeft(), r.bottomRight());
    if (edges & Qt::LeftEdge) painter.drawLine(r.topLeft(), r.bottomLeft());
    if (edges & Qt::RightEdge) painter.drawLine(r.topRight(), r.bottomRight());
}

// Qt's PDF writer names each glyph after the lowest code point the font maps to
// it, and NanumGothic maps U+0001 to its space glyph: text copied out of the PDF
// would hold U+0001 for every blank. Space glyphs are therefore left out; the gap
// they leave still reads as a blank. Underlined blanks stay: they draw a line.
QGlyphRun withoutSpaces(const QGlyphRun& run)
{
    const QList<quint32> space = run.rawFont().glyphIndexesForString(QStringLiteral(" "));
    if (space.isEmpty() || run.underline()) return run;
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    QList<quint32> keptGlyphs;
    QList<QPointF> keptPositions;
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
        if (glyphs[i] == space.first()) continue;
        keptGlyphs << glyphs[i];
        keptPositions << positions[i];
    }
    QGlyphRun kept = run;
    kept.setGlyphIndexes(keptGlyphs);
    kept.setPositions(keptPositions);
    return kept;
}

// The smallest size a text is shrunk to before it is wrapped or cut.
constexpr double kMinimumPointSize = 6;
constexpr double kShrinkStep = 0.25;

QTextOption textOption(Qt::Alignment align, const QFont& font)
{
    QTextOption option(align & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::NoWrap);
    if (font.underline()) option.setFlags(QTextOption::IncludeTrailingSpaces);  // blanks to sign on
    return option;
}

// Lays `text` out in lines of `width` device units (no wrapping when width < 0);
// returns the total height.
double layOut(QTextLayout& layout, double width)
{
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        if (width >= 0) line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

double widestLine(const QTextLayout& layout)
{
    double widest = 0;
    for (int i = 0; i < layout.lineCount(); ++i) widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
    return widest;
}

// The lines a wrapped layout made, joined by line separators.
QString wrappedText(const QTextLayout& layout)
{
    QStringList lines;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        QString text = layout.text().mid(line.textStart(), line.textLength());
        while (text.endsWith(u' ') || text.endsWith(QChar::LineSeparator)) text.chop(1);
        lines << text;
    }
    return lines.join(QChar::LineSeparator);
}

// True when every line of a wrapped layout but the last ends at a blank or a
// line break: words, Hangul ones too, are never split.
bool breaksAtBlanks(const QTextLayout& layout)
{
    const QString& text = layout.text();
    for (int i = 0; i + 1 < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const qsizetype end = line.textStart() + line.textLength();
        const QChar last = text.at(end - 1);
        if (last != u' ' && last != QChar::LineSeparator && text.at(end) != u' ') return false;
    }
    return true;
}

struct FittedText {
    QFont font;
    QString text;  // the lines to print, separated by QChar::LineSeparator
};

// The font and lines that keep a text inside its box: the layout's size when the
// text fits; else the largest smaller size (down to kMinimumPointSize) at which
// it fits on its lines, or wrapped at blanks where the box has room for more
// lines; at the smallest size the lines that fit, the last one cut with "…".
FittedText fitText(QString text, QFont font, const QRectF& box, bool wrap, const QPaintDevice* device)
{
    text.replace(u'\n', QChar::LineSeparator);
    const double slack = box.width() * 1e-4;
    const QTextOption option = textOption(Qt::AlignLeft, font);
    const double smallest = std::min(kMinimumPointSize, font.pointSizeF());
    for (double size = font.pointSizeF();; size = std::max(smallest, size - kShrinkStep)) {
        font.setPointSizeF(size);
        QTextLayout lines(text, font, device);
        lines.setTextOption(option);
        const double height = layOut(lines, -1);
        // One line may stand taller than its box; more must fit inside it.
        if (widestLine(lines) <= box.width() + slack && (lines.lineCount() == 1 || height <= box.height() + slack))
            return {font, text};
        const double lineHeight = QFontMetricsF(font, device).height();
        if (wrap || box.height() + slack >= 2 * lineHeight) {
            QTextLayout wrapped(text, font, device);
            QTextOption wrapping = option;
            wrapping.setWrapMode(QTextOption::WordWrap);
            wrapped.setTextOption(wrapping);
            if (layOut(wrapped, box.width()) <= box.height() + slack && widestLine(wrapped) <= box.width() + slack &&
                breaksAtBlanks(wrapped))
                return {font, wrappedText(wrapped)};
        }
        if (size <= smallest) break;
    }
    // Still too long at the smallest size: as many lines as the box holds, cut.
    const QFontMetricsF metrics(font, device);
    QTextLayout wrapped(text, font, device);
    QTextOption wrapping = option;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    wrapped.setTextOption(wrapping);
    layOut(wrapped, box.width());
    const int kept = std::clamp(int((box.height() + slack) / metrics.height()), 1, std::max(1, wrapped.lineCount()));
    QStringList lines = wrappedText(wrapped).split(QChar::LineSeparator);
    const bool cut = kept < lines.size();
    lines = lines.mid(0, kept);
    if (cut) lines.last() += QStringLiteral("…");
    lines.last() = metrics.elidedText(lines.last(), Qt::ElideRight, box.width());
    return {font, lines.join(QChar::LineSeparator)};
}

// Lays the text out in the device's own units, aligned within the rectangle,
// shrunk, wrapped or cut so that it stays inside it (fitText).
void drawTextBox(QPainter& painter, const QRectF& r, const QString& text, const QFont& wanted, Qt::Alignment align,
                 bool wrap)
{
    const FittedText fitted = fitText(text, wanted, r, wrap, painter.device());
    const QFont& font = fitted.font;
    QTextLayout layout(fitted.text, font, painter.device());
    layout.setTextOption(textOption(align, font));
    const double height = layOut(layout, r.width());
    double top = r.top();
    if (align & Qt::AlignVCenter) top += (r.height() - height) / 2;
    else if (align & Qt::AlignBottom) top += r.height() - height;
    const QPointF origin(r.left(), top);
    const QFontMetricsF metrics(font, painter.device());
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        for (QGlyphRun run : line.glyphRuns()) {
            // Qt underlines a run from the box's left edge, not under the text
            // when it is centred: the underline is drawn below instead.
            run.setUnderline(false);
            painter.drawGlyphRun(origin, withoutSpaces(run));
        }
        if (font.underline() && line.naturalTextWidth() > 0) {
            const QRectF text = line.naturalTextRect().translated(origin);
            const double y = origin.y() + line.y() + line.ascent() + metrics.underlinePos();
            painter.save();
            painter.setPen(QPen(painter.pen().color(), std::max(1.0, metrics.lineWidth())));
            painter.drawLine(QPointF(text.left(), y), QPointF(text.right(), y));
            painter.restore();
        }
    }
}

QPen linePen(const MmToDevice& mm, const QColor& colour, double widthMm)
{
    QPen pen(colour);
    pen.setWidthF(std::max(1.0, mm.length(widthMm)));
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

}  // namespace

ReportRenderer::ReportRenderer(ReportLayout layout, ReportData data)
    : m_layout(std::move(layout)), m_data(std::move(data))
{
    m_layout.columns = std::max(1, m_layout.columns);
    findGroups();
    paginate();
}

// ---- grouping ----

void ReportRenderer::findGroups()
{
    const int rows = m_data.rowCount();
    const int levels = static_cast<int>(m_layout.groups.size());
    // The outermost level whose key differs from the row before: a group of that
    // level and of every level inside it starts at this row.
    std::vector<int> changedLevel(rows, 0);
    for (int r = 1; r < rows; ++r) {
        int level = 0;
        while (level < levels && m_data.value(r, m_layout.groups[level].keyColumn) ==
                                     m_data.value(r - 1, m_layout.groups[level].keyColumn))
            ++level;
        changedLevel[r] = level;
    }
    m_groupFirst.assign(levels, std::vector<int>(rows));
    m_groupLast.assign(levels, std::vector<int>(rows));
    for (int level = 0; level < levels; ++level) {
        int first = 0;
        for (int r = 0; r <= rows; ++r) {
            if (r > 0 && (r == rows || changedLevel[r] <= level)) {
                for (int i = first; i < r; ++i) {
                    m_groupFirst[level][i] = first;
                    m_groupLast[level][i] = r - 1;
                }
                first = r;
            }
        }
    }
}

// ---- pagination ----

namespace {

class Paginator {
public:
    using Placement = ReportRenderer::Placement;

    explicit Paginator(const ReportLayout& layout)
        : m_layout(layout),
          m_area(layout.printableArea()),
          m_flowBottom(m_area.bottom() - std::max(0.0, layout.pageFooter.height))
    {
    }

    // Lays a band into the column flow; `reserve` is the height that must fit below it.
    void flow(ReportBandRole role, int level, int row, double reserve = 0)
    {
        const double h = m_layout.band(role, level).height;
        if (h <= 0) return;
        m_currentRow = row;
        if (m_pages.empty()) startPage();
        if (m_y + h + reserve > m_flowBottom + 1e-6 && m_y > m_columnTop + 1e-6) nextColumn();
        put(role, level, row, columnLeft(), m_layout.columnWidth());
    }

    std::vector<std::vector<Placement>> finish()
    {
        if (m_pages.empty()) startPage();
        closePage();
        return std::move(m_pages);
    }

private:
    double columnLeft() const { return m_area.left() + m_column * (m_layout.columnWidth() + m_layout.columnGap); }

    void put(ReportBandRole role, int level, int row, double x, double width)
    {
        const double h = m_layout.band(role, level).height;
        if (h <= 0) return;
        m_pages.back().push_back({role, level, row, QPointF(x, m_y), width});
        m_y += h;
        if (role != ReportBandRole::PageFooter) m_lastRow = row;
    }

    void startPage()
    {
        if (!m_pages.empty()) closePage();
        m_pages.emplace_back();
        m_y = m_area.top();
        put(ReportBandRole::PageHeader, -1, m_currentRow, m_area.left(), m_area.width());
        if (m_pages.size() == 1) put(ReportBandRole::Title, -1, m_currentRow, m_area.left(), m_area.width());
        m_flowTop = m_y;
        m_column = 0;
        startColumn();
    }

    void startColumn()
    {
        put(ReportBandRole::ColumnHeader, -1, m_currentRow, columnLeft(), m_layout.columnWidth());
        m_columnTop = m_y;
    }

    void nextColumn()
    {
        if (m_column + 1 >= m_layout.columns) {
            startPage();
            return;
        }
        ++m_column;
        m_y = m_flowTop;
        startColumn();
    }

    void closePage()
    {
        m_y = m_flowBottom;
        put(ReportBandRole::PageFooter, -1, m_lastRow, m_area.left(), m_area.width());
    }

    const ReportLayout& m_layout;
    const QRectF m_area;
    const double m_flowBottom;
    std::vector<std::vector<Placement>> m_pages;
    int m_column = 0;
    int m_currentRow = -1;  // row of the band being laid
    int m_lastRow = -1;     // row of the last band laid on the page
    double m_y = 0, m_flowTop = 0, m_columnTop = 0;
};

}  // namespace

void ReportRenderer::paginate()
{
    const int rows = m_data.rowCount();
    const int levels = static_cast<int>(m_layout.groups.size());
    Paginator pages(m_layout);
    // The title shows the first row's values, the summary the last row's.
    for (int r = 0; r < rows; ++r) {
        int opened = levels;  // outermost level whose group starts at this row
        for (int level = 0; level < levels; ++level)
            if (m_groupFirst[level][r] == r) {
                opened = level;
                break;
            }
        if (r > 0)
            for (int level = levels - 1; level >= opened; --level)
                pages.flow(ReportBandRole::GroupFooter, level, r - 1);
        for (int level = opened; level < levels; ++level) {
            // Keep a group header together with the headers inside it and the first row.
            double below = m_layout.detail.height;
            for (int inner = level + 1; inner < levels; ++inner) below += m_layout.groups[inner].header.height;
            pages.flow(ReportBandRole::GroupHeader, level, r, below);
        }
        pages.flow(ReportBandRole::Detail, -1, r);
    }
    for (int level = levels - 1; level >= 0 && rows > 0; --level)
        pages.flow(ReportBandRole::GroupFooter, level, rows - 1);
    pages.flow(ReportBandRole::Summary, -1, rows - 1);
    m_pages = pages.finish();
}

// ---- values ----

std::pair<int, int> ReportRenderer::scopeRows(const ReportElement& e, const Placement& p) const
{
    const int rows = m_data.rowCount();
    if (rows == 0) return {0, -1};
    int level = e.scope;
    if (level == kOwnScope)
        level = (p.role == ReportBandRole::GroupHeader || p.role == ReportBandRole::GroupFooter) ? p.groupLevel
                                                                                                  : kWholeReport;
    if (level < 0 || level >= static_cast<int>(m_groupFirst.size()) || p.row < 0) return {0, rows - 1};
    return {m_groupFirst[level][p.row], m_groupLast[level][p.row]};
}

double ReportRenderer::sumOver(const QString& column, int first, int last) const
{
    const int c = m_data.columnIndex(column);
    double sum = 0;
    for (int r = first; r <= last && c >= 0; ++r) sum += m_data.value(r, c).toDouble();
    return sum;
}

QString ReportRenderer::elementText(const ReportElement& e, const Placement& p, int page) const
{
    switch (e.kind) {
    case ReportElementKind::Label:
        return e.text;
    case ReportElementKind::Field: return valueText(m_data.value(p.row, e.text), e.numberMask);
    case ReportElementKind::Sum: {
        const auto [first, last] = scopeRows(e, p);
        return valueText(sumOver(e.text, first, last), e.numberMask);
    }
    case ReportElementKind::Count: {
        const auto [first, last] = scopeRows(e, p);
        return valueText(last - first + 1, e.numberMask);
    }
    case ReportElementKind::PageNumber:
        return e.text + QString::number(page + 1);
    case ReportElementKind::PrintDate: return e.text + Formats::shortDate(m_layout.printDate);
    case ReportElementKind::Frame:
    case ReportElementKind::Line:
        break;
    }
    return {};
}

// ---- painting ----

QRectF ReportRenderer::textBox(const ReportElement& e, const Placement& p) const
{
    // A text never runs past the printable area, whatever its rectangle says.
    const QRectF area = m_layout.printableArea();
    QRectF box = e.rect.translated(p.topLeft);
    box.setLeft(std::max(box.left(), area.left()));
    box.setRight(std::min(box.right(), area.right()));
    return box;
}

std::vector<ReportRenderer::PlacedText> ReportRenderer::placedTexts(int page) const
{
    std::vector<PlacedText> texts;
    for (const Placement& p : m_pages.at(page))
        for (const ReportElement& e : m_layout.band(p.role, p.groupLevel).elements) {
            if (!e.visible || e.kind == ReportElementKind::Line || e.kind == ReportElementKind::Frame) continue;
            if (QString text = elementText(e, p, page); !text.isEmpty()) texts.push_back({textBox(e, p), text});
        }
    return texts;
}

void ReportRenderer::paintBand(QPainter& painter, const Placement& p, int page) const
{
    const ReportBand& band = m_layout.band(p.role, p.groupLevel);
    const MmToDevice mm(painter.device());
    for (const ReportElement& e : band.elements) {
        if (!e.visible) continue;
        const QRectF r = mm.rect(e.rect.translated(p.topLeft));
        if (e.kind == ReportElementKind::Line) {
            painter.setPen(linePen(mm, e.color, e.lineWidth));
            painter.drawLine(r.topLeft(), r.bottomRight());
            continue;
        }
        if (e.fill.isValid()) painter.fillRect(r, e.fill);
        if (const QString text = elementText(e, p, page); !text.isEmpty()) {
            painter.setPen(e.color);
            drawTextBox(painter, mm.rect(textBox(e, p)), text, toQFont(e.font), e.alignment, e.wordWrap);
        }
        if (e.borders) {
            painter.setPen(linePen(mm, e.color, e.lineWidth));
            drawEdges(painter, r, e.borders);
        }
    }
    if (band.frame) {
        painter.setPen(linePen(mm, Qt::black, 0.2));
        drawEdges(painter, mm.rect(QRectF(p.topLeft, QSizeF(p.width, band.height))), band.frame);
    }
}

void ReportRenderer::paintPage(QPainter& painter, int page) const
{
    if (page < 0 || page >= pageCount()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const Placement& p : m_pages[page]) paintBand(painter, p, page);
    painter.restore();
}

bool ReportRenderer::paintPages(QPagedPaintDevice& device, int first, int last) const
{
    first = std::max(0, first);
    last = std::min(last, pageCount() - 1);
    QPainter painter;
    if (!painter.begin(&device)) return false;
    for (int page = first; page <= last; ++page) {
        if (page > first) device.newPage();
        paintPage(painter, page);
        if (m_progress) m_progress(page - first + 1, last - first + 1);
    }
    return painter.end();
}

QImage ReportRenderer::pageImage(int page, int dpi) const
{
    const QSizeF paper = m_layout.paperSize();
    QImage image(qRound(paper.width() * dpi / 25.4), qRound(paper.height() * dpi / 25.4), QImage::Format_RGB32);
    const int dotsPerMetre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page);
    return image;
}

bool ReportRenderer::exportPdf(const QString& path) const
{
    QPdfWriter writer(path);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), m_layout.orientation, QMarginsF()));
    writer.setTitle(m_layout.documentName);
    writer.setCreator(QStringLiteral("QuorinelContri"));
    return paintPages(writer, 0, pageCount() - 1);
}

void ReportRenderer::preparePrinter(QPrinter* printer) const
{
    printer->setFullPage(true);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(m_layout.orientation);
    printer->setPageMargins(QMarginsF(), QPageLayout::Millimeter);
    if (!m_layout.documentName.isEmpty()) printer->setDocName(m_layout.documentName);
}

bool ReportRenderer::print(QPrinter* printer) const
{
    preparePrinter(printer);
    return printPrepared(printer);
}

bool ReportRenderer::printPrepared(QPrinter* printer) const
{
    // fromPage/toPage count from 1 and are 0 when the user chose all pages.
    const int first = printer->fromPage() > 0 ? printer->fromPage() - 1 : 0;
    const int last = printer->toPage() > 0 ? printer->toPage() - 1 : pageCount() - 1;
    return paintPages(*printer, first, last);
}
