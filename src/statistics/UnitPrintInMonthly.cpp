/*
 * Builds the band layout of the printed income statistics, together with the cell helpers that
 * both monthly prints use. columns lays the label columns, twelve month columns and four figure
 * columns out from left to right. The cell helpers frame each cell and inset its content by 0.8
 * mm. addFigureHeaders, addFigureFields and addFigureSums fill the figure columns of a header,
 * detail and summary band in the same order, so their indexes line up. TfrmPrintInMonthly builds
 * its layout once, in its constructor: the title with its approval box, one 30 mm kind column,
 * then the figure columns fed from fields such as Mon1..Mon12, Total, codelevel, ratio and Totsum.
 */
#include "statistics/UnitPrintInMonthly.h"

#include "data/AppContext.h"

namespace MonthlyPrint {

namespace {

const QString kFont = QStringLiteral("맑은 고딕");
const double kMonthWidth = 11.6;
const double kTotalWidth = 22.5;
const double kBudgetWidth = 22.5;
const double kRatioWidth = 14.6;
const double kDiffWidth = 23;

// Heights of the table bands.
const double kRowHeight = 6;

// Each cell starts at the band's top and takes the band's full height.
QRectF cellRect(const Column& c, double height) { return {c.left, 0, c.width, height}; }

// Text inside a framed cell keeps a little distance from the frame.
QRectF inner(const QRectF& r) { return r.adjusted(0.8, 0, -0.8, 0); }

}  // namespace

ReportElement& textCell(ReportBand& band, const QRectF& mm, const QString& text)
{
    // The frame is drawn first and the content goes inset within it, so each cell carries its own
    // frame.
    band.box(mm);
    return band.label(inner(mm), text).alignMiddle();
}

ReportElement& fieldCell(ReportBand& band, const QRectF& mm, const QString& column, const QString& mask)
{
    band.box(mm);
    return band.field(inner(mm), column, mask).alignMiddle();
}

ReportElement& sumCell(ReportBand& band, const QRectF& mm, const QString& column, const QString& mask)
{
    band.box(mm);
    return band.sum(inner(mm), column, mask).alignMiddle();
}

std::vector<Column> columns(const std::vector<double>& labelWidths)
{
    std::vector<Column> cols;
    // Each left edge is the sum of the widths before it.
    double x = 0;
    auto add = [&](double w) {
        cols.push_back({x, w});
        x += w;
    };
    for (double w : labelWidths) add(w);
    for (int m = 0; m < 12; ++m) add(kMonthWidth);
    for (double w : {kTotalWidth, kBudgetWidth, kRatioWidth, kDiffWidth}) add(w);
    return cols;
}

void addTitleAndFooter(ReportLayout& layout, double boxLeft)
{
    // 40 mm tall: the document name takes 0 to 8 mm and the approval box starts at 10 mm.
    layout.title.height = 40;
    addFormTitle(layout.title, {0, 0, layout.printableArea().width(), 8}, layout.documentName, 14);
    const ReportFont bold{.family = kFont, .pointSize = 10, .bold = true};
    addApprovalBox(layout.title, {.left = boxLeft,
                                  .top = 10,
                                  .letterWidth = 11,
                                  .signerWidth = 25.7,
                                  .captionHeight = 8.7,
                                  .signHeight = 19.3,
                                  .letterFont = bold,
                                  .captionFont = bold,
                                  .wrapLetters = true});
    ReportFont footerFont;
    footerFont.family = kFont;
    footerFont.bold = true;
    addStandardPageFooter(layout, footerFont);
    // The footer is framed on all edges, unlike the table bands, where only the cells are.
    layout.pageFooter.frame = kAllEdges;
}

void addFigureHeaders(ReportBand& band, const std::vector<Column>& cols, size_t firstFigure,
                      const QString& budgetCaption)
{
    QStringList captions;
    for (int m = 1; m <= 12; ++m) captions << QStringLiteral("%1월").arg(m);
    captions << QStringLiteral("합계") << budgetCaption << QStringLiteral("비율(%)") << QStringLiteral("차액");
    // Caption i goes to cols[firstFigure + i]; columns() always adds 16 figure columns after the
    // labels, so all 16 captions fit. Months are right-aligned, the other four centred.
    for (int i = 0; i < captions.size(); ++i) {
        ReportElement& e = textCell(band, cellRect(cols[firstFigure + i], band.height), captions[i]).withFont(kFont, 10, true);
        if (i < 12) e.alignRight(); else e.alignCentre();
    }
}

void addFigureFields(ReportBand& band, const std::vector<Column>& cols, size_t firstFigure,
                     const QString& budgetColumn, double monthPt, double totalPt)
{
    const QString amount = QString::fromLatin1(kAmountMask);
    for (int m = 0; m < 12; ++m)
        fieldCell(band, cellRect(cols[firstFigure + m], band.height), QStringLiteral("Mon%1").arg(m + 1), amount)
            .withFont(kFont, monthPt)
            .alignRight();
    // Index 2 is the ratio, which gets the two-decimal mask; the others use the whole-number
    // amount mask.
    const QStringList rest = {QStringLiteral("Total"), budgetColumn, QStringLiteral("ratio"), QStringLiteral("Totsum")};
    for (int i = 0; i < rest.size(); ++i)
        fieldCell(band, cellRect(cols[firstFigure + 12 + i], band.height), rest[i],
                  i == 2 ? QString::fromLatin1(kRatioMask) : amount)
            .withFont(kFont, totalPt)
            .alignRight();
}

void addFigureSums(ReportBand& band, const std::vector<Column>& cols, size_t firstFigure,
                   const QString& budgetColumn, const QString& ratioColumn, double pt, bool bold)
{
    const QString amount = QString::fromLatin1(kAmountMask);
    QStringList summed;
    for (int m = 1; m <= 12; ++m) summed << QStringLiteral("Mon%1").arg(m);
    summed << QStringLiteral("Total") << budgetColumn;
    // Sums 14 columns (12 months, Total, budget) at firstFigure + 0 to 13; the ratio and the
    // difference follow at +14 and +15.
    for (int i = 0; i < summed.size(); ++i)
        sumCell(band, cellRect(cols[firstFigure + i], band.height), summed[i], amount)
            .withFont(kFont, pt, bold)
            .alignRight();
    // The ratio of the sums is not a sum: every row carries it, the band shows the last row's.
    fieldCell(band, cellRect(cols[firstFigure + 14], band.height), ratioColumn, QString::fromLatin1(kRatioMask))
        .withFont(kFont, pt, bold)
        .alignRight();
    // The difference sum reads BudgetLessTotal, while the detail band's difference cell shows
    // Totsum.
    sumCell(band, cellRect(cols[firstFigure + 15], band.height), QStringLiteral("BudgetLessTotal"), amount)
        .withFont(kFont, pt, bold)
        .alignRight();
}

}  // namespace MonthlyPrint

using namespace MonthlyPrint;

TfrmPrintInMonthly::TfrmPrintInMonthly(AppContext& ctx, QObject* parent)
    : ReportForm(ReportServices::of(ctx), QStringLiteral("frmPrintInMonthly"), parent)
{
    buildLayout();
}

void TfrmPrintInMonthly::buildLayout()
{
    setUpPage(QStringLiteral("헌금항목 월별 통계"), QPageLayout::Landscape);
    // The approval box starts 188 mm from the left edge.
    addTitleAndFooter(m_layout, 188);
    // One 30 mm label column: 30 + 12 × 11.6 + 22.5 + 22.5 + 14.6 + 23 = 251.8 mm of table, so the
    // month columns start at 30 mm and 합계 starts at 169.2 mm.
    const std::vector<Column> cols = columns({30});
    const QString font = QStringLiteral("맑은 고딕");

    ReportBand& head = m_layout.columnHeader;
    head.height = 7;
    textCell(head, {cols[0].left, 0, cols[0].width, head.height}, QStringLiteral("헌금종류")).withFont(font, 10, true).alignCentre();
    addFigureHeaders(head, cols, 1, QStringLiteral("예산"));

    ReportBand& detail = m_layout.detail;
    detail.height = kRowHeight;
    // An empty mask, since the kind name is plain text.
    fieldCell(detail, {cols[0].left, 0, cols[0].width, detail.height}, QStringLiteral("contriname"), {})
        .withFont(font, 8)
        .alignCentre();
    // codelevel fills the budget column; the month and total figures print at 9 pt.
    addFigureFields(detail, cols, 1, QStringLiteral("codelevel"), 9, 9);

    ReportBand& summary = m_layout.summary;
    summary.height = 7;
    textCell(summary, {cols[0].left, 0, cols[0].width, summary.height}, QStringLiteral("합계 : ")).withFont(font, 10, true).alignCentre();
    // The summary band covers the whole report, so these are grand totals in bold 10 pt.
    addFigureSums(summary, cols, 1, QStringLiteral("codelevel"), QStringLiteral("AllRatio"), 10, true);
}

