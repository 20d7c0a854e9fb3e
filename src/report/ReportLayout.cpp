/*
 * Turns a layout's data into Qt objects and measurements. It maps the font families that layouts
 * name onto the installed Nanum fonts and builds QFonts from them. It also gives elements
 * chainable setters, and gives bands helpers that append a new element and return it so the
 * setters can be chained on. Page geometry is derived step by step from A4 in millimetres:
 * paperSize applies the orientation, printableArea removes the margins, and columnWidth splits
 * that width. band() and element() are how the rest of the program looks bands and elements up.
 */
#include "report/ReportLayout.h"

#include <QHash>
#include <QPageSize>

namespace {

const QString kGothic = QStringLiteral("NanumGothic");
const QString kGothicMono = QStringLiteral("NanumGothicCoding");
const QString kMyeongjo = QStringLiteral("NanumMyeongjo");

}  // namespace

QString reportFontFamily(const QString& family)
{
    // Windows Korean fonts named by the layouts, and the Nanum family printed in their place.
    static const QHash<QString, QString> substitutes = {
        {QStringLiteral("맑은 고딕"), kGothic},   {QStringLiteral("malgun gothic"), kGothic},
        {QStringLiteral("굴림"), kGothic},        {QStringLiteral("gulim"), kGothic},
        {QStringLiteral("돋움"), kGothic},        {QStringLiteral("dotum"), kGothic},
        {QStringLiteral("나눔고딕"), kGothic},
        {QStringLiteral("굴림체"), kGothicMono},  {QStringLiteral("gulimche"), kGothicMono},
        {QStringLiteral("돋움체"), kGothicMono},  {QStringLiteral("dotumche"), kGothicMono},
        {QStringLiteral("바탕"), kMyeongjo},      {QStringLiteral("batang"), kMyeongjo},
        {QStringLiteral("바탕체"), kMyeongjo},    {QStringLiteral("궁서"), kMyeongjo},
        {QStringLiteral("궁서체"), kMyeongjo},    {QStringLiteral("gungsuh"), kMyeongjo},
        {QStringLiteral("hy신명조"), kMyeongjo},  {QStringLiteral("나눔명조"), kMyeongjo},
    };
    // The key is trimmed and lower-cased, so " Malgun Gothic " finds the "malgun gothic" entry. A
    // family with no entry comes back exactly as given, untrimmed.
    return substitutes.value(family.trimmed().toLower(), family);
}

QFont toQFont(const ReportFont& wanted)
{
    // Starts from a default QFont, so every property not set below keeps Qt's default.
    QFont font;
    // NanumGothic last, so that Hangul never falls back to a font without it.
    font.setFamilies({reportFontFamily(wanted.family), kGothic});
    // The size is used as given, with no lower bound.
    font.setPointSizeF(wanted.pointSize);
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    font.setUnderline(wanted.underline);
    return font;
}

// ---- ReportElement ----

ReportElement& ReportElement::withFont(const QString& family, double pointSize, bool isBold)
{
    font.family = family;
    font.pointSize = pointSize;
    font.bold = isBold;
    return *this;
}

ReportElement& ReportElement::bold(bool on) { font.bold = on; return *this; }
ReportElement& ReportElement::underlined(bool on) { font.underline = on; return *this; }

ReportElement& ReportElement::alignLeft()
{
    // Only the horizontal bits are cleared, so a vertical alignment set by alignMiddle survives.
    // For example, AlignLeft|AlignVCenter becomes AlignRight|AlignVCenter after alignRight().
    alignment = (alignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    return *this;
}

ReportElement& ReportElement::alignCentre()
{
    alignment = (alignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignHCenter;
    return *this;
}

ReportElement& ReportElement::alignRight()
{
    alignment = (alignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignRight;
    return *this;
}

ReportElement& ReportElement::alignMiddle()
{
    // Replaces only the vertical bits, so the default AlignTop gives way to AlignVCenter and the
    // horizontal choice is kept.
    alignment = (alignment & ~Qt::AlignVertical_Mask) | Qt::AlignVCenter;
    return *this;
}

ReportElement& ReportElement::wrapped(bool on) { wordWrap = on; return *this; }
ReportElement& ReportElement::framed(Qt::Edges edges) { borders = edges; return *this; }
ReportElement& ReportElement::filled(const QColor& colour) { fill = colour; return *this; }
ReportElement& ReportElement::mask(const QString& m) { numberMask = m; return *this; }
// Takes a group level from 0, or kOwnScope or kWholeReport. Only Sum and Count read it.
ReportElement& ReportElement::over(int level) { scope = level; return *this; }
ReportElement& ReportElement::named(const QString& elementName) { name = elementName; return *this; }
ReportElement& ReportElement::shown(bool on) { visible = on; return *this; }

// ---- ReportBand ----

ReportElement& ReportBand::add(ReportElementKind kind, const QRectF& mm, const QString& text)
{
    // The new element starts from ReportElement's defaults: a label, kOwnScope, the default font,
    // black and visible.
    ReportElement& e = elements.emplace_back();
    e.kind = kind;
    e.rect = mm;
    e.text = text;
    return e;
}

ReportElement& ReportBand::label(const QRectF& mm, const QString& text)
{
    return add(ReportElementKind::Label, mm, text);
}

ReportElement& ReportBand::cell(const QRectF& mm, const QString& text)
{
    // framed() with no argument draws all four edges.
    return add(ReportElementKind::Label, mm, text).framed().alignMiddle();
}

ReportElement& ReportBand::field(const QRectF& mm, const QString& column, const QString& numberMask)
{
    // For a field, the column name is stored in text.
    return add(ReportElementKind::Field, mm, column).mask(numberMask);
}

ReportElement& ReportBand::sum(const QRectF& mm, const QString& column, const QString& numberMask)
{
    return add(ReportElementKind::Sum, mm, column).mask(numberMask);
}

ReportElement& ReportBand::count(const QRectF& mm)
{
    // A count reads no column, so its text stays empty.
    return add(ReportElementKind::Count, mm, {});
}

ReportElement& ReportBand::pageNumber(const QRectF& mm, const QString& leadingText)
{
    return add(ReportElementKind::PageNumber, mm, leadingText);
}

ReportElement& ReportBand::printDate(const QRectF& mm, const QString& leadingText)
{
    return add(ReportElementKind::PrintDate, mm, leadingText);
}

ReportElement& ReportBand::box(const QRectF& mm)
{
    return add(ReportElementKind::Frame, mm, {}).framed();
}

ReportElement& ReportBand::line(const QPointF& fromMm, const QPointF& toMm)
{
    // The rectangle is not normalised. Its top-left and bottom-right are exactly the two end
    // points, so a rising or leftward line keeps its direction when drawn corner to corner.
    return add(ReportElementKind::Line, QRectF(fromMm, toMm), {});
}

// ---- ReportLayout ----

ReportGroup& ReportLayout::addGroup(const QString& keyColumn, double headerHeight, double footerHeight)
{
    // Groups are appended, so the order of the calls sets the nesting: the first call is level 0,
    // the outermost.
    ReportGroup& g = groups.emplace_back();
    g.keyColumn = keyColumn;
    g.header.height = headerHeight;
    g.footer.height = footerHeight;
    return g;
}

QSizeF ReportLayout::paperSize() const
{
    // A4 is 210 × 297 mm; transposed for landscape it is 297 × 210.
    const QSizeF a4 = QPageSize::size(QPageSize::A4, QPageSize::Millimeter);
    return orientation == QPageLayout::Portrait ? a4 : a4.transposed();
}

QRectF ReportLayout::printableArea() const
{
    // With the default 10 mm margins in portrait, this gives a rectangle at (10, 10) of 190 × 277
    // mm.
    return QRectF(QPointF(0, 0), paperSize()).marginsRemoved(margins);
}

double ReportLayout::columnWidth() const
{
    // A column count below 1 counts as 1. For example, a width of 190 with 2 columns and a gap of
    // 10 gives (190 − 10) / 2 = 90 mm.
    const int n = std::max(1, columns);
    return (printableArea().width() - (n - 1) * columnGap) / n;
}

const ReportBand& ReportLayout::band(ReportBandRole role, int groupLevel) const
{
    switch (role) {
    case ReportBandRole::PageHeader: return pageHeader;
    case ReportBandRole::Title: return title;
    case ReportBandRole::ColumnHeader: return columnHeader;
    // For group roles, groupLevel must index an existing group. at() throws otherwise, and that
    // includes the default −1.
    case ReportBandRole::GroupHeader: return groups.at(groupLevel).header;
    case ReportBandRole::Detail: return detail;
    case ReportBandRole::GroupFooter: return groups.at(groupLevel).footer;
    case ReportBandRole::Summary: return summary;
    case ReportBandRole::PageFooter: return pageFooter;
    }
    // Reached only when role holds a value outside the enumeration.
    return detail;
}

ReportElement* ReportLayout::element(const QString& name)
{
    auto findIn = [&name](ReportBand& b) -> ReportElement* {
        for (ReportElement& e : b.elements)
            if (e.name == name) return &e;
        return nullptr;
    };
    // Searches the fixed bands in this order, then each group from the outermost, header before
    // footer. The first match wins, so a repeated name resolves to the earliest one.
    for (ReportBand* b : {&pageHeader, &title, &columnHeader, &detail, &summary, &pageFooter})
        if (ReportElement* e = findIn(*b)) return e;
    for (ReportGroup& g : groups) {
        if (ReportElement* e = findIn(g.header)) return e;
        if (ReportElement* e = findIn(g.footer)) return e;
    }
    return nullptr;
}
