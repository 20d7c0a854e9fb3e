/*
 * Lays out the printed expenditure budget report: a portrait page with a title and approval box, a
 * silver column header, one group per BudgetGroup with a light-grey subtotal footer, detail rows,
 * and a silver grand-total summary. Horizontal positions come from a 96-dpi pixel design converted
 * to millimetres by px, and numberCells derives the four number cells of any band from those
 * edges. The constructor builds the whole layout once. printedRows passes the rows through
 * BudgetGrid::withReportTotals, and the footer and summary print the ratio and rest as fields, not
 * as sums.
 */
#include "budget/UnitPrintOutBudget.h"

#include "budget/BudgetGrid.h"
#include "data/AppContext.h"

namespace {

// Screen pixels of the design (96 per inch) to millimetres.
constexpr double px(double pixels) { return pixels * 25.4 / 96.0; }

const QColor kSilver(192, 192, 192);
const QColor kLightGrey(219, 219, 219);
// Display masks: amounts with thousands separators, ratios with up to two decimals.
const QString kAmountMask = QStringLiteral("###,###");
const QString kRatioMask = QStringLiteral("###,###.##");

// Left edges of the six columns and the right edge of the last one (mm).
const double kGroupX = px(9), kNameX = px(156), kBudgetX = px(283), kSpentX = px(392), kRatioX = px(501),
             kRestX = px(586), kRight = 190;
// Row height in millimetres, also the y of the rule under each detail row.
constexpr double kRowHeight = 6;

// The four number cells of a band: budget, spent, ratio, rest.
struct NumberCells {
    QRectF budget, spent, ratio, rest;
};
// Each cell runs from its column's left edge to 2 mm before the next edge; e.g. budget spans
// px(283) ≈ 74.9 mm to px(392) ≈ 103.7 mm, about 26.8 mm wide after the pad.
NumberCells numberCells(double top, double height)
{
    const double pad = 2;
    return {{kBudgetX, top, kSpentX - kBudgetX - pad, height},
            {kSpentX, top, kRatioX - kSpentX - pad, height},
            {kRatioX, top, kRestX - kRatioX - pad, height},
            {kRestX, top, kRight - kRestX - pad, height}};
}

}  // namespace

TfrmPrintOutBudget::TfrmPrintOutBudget(AppContext& ctx, QObject* parent)
    : ReportForm(ReportServices::of(ctx), QStringLiteral("frmPrintOutBudget"), parent)
{
    // The layout is built once here; nothing rebuilds it later.
    buildLayout();
}

void TfrmPrintOutBudget::buildLayout()
{
    setUpPage(QStringLiteral("예산현황(지출지부)"), QPageLayout::Portrait);
    buildTitle();
    buildColumns();
    // Page footer, silver: print date at the left, page number at the right.
    addPageFooter(m_layout, {},
                  {.height = 6, .top = 0.8, .inset = 1, .pageNumberWidth = kRight - px(626) - 1, .fill = kSilver});
}

void TfrmPrintOutBudget::buildTitle()
{
    ReportBand& t = m_layout.title;
    t.height = 34;
    // The title sits in a 120 mm wide box, with the approval box placed from 110 mm to its right.
    addFormTitle(t, {0, 10, 120, 12}, QStringLiteral("예산 현황(지출지부)"), 18).alignMiddle();
    addApprovalBox(t, {.left = 110,
                       .top = 2,
                       .letterWidth = 8,
                       .signerWidth = 24,
                       .captionHeight = 7,
                       .signHeight = 21,
                       .letterFont = {.bold = true},
                       .captionFont = {.pointSize = 9}});
}

void TfrmPrintOutBudget::buildColumns()
{
    ReportLayout& l = m_layout;
    // Column header, silver.
    l.columnHeader.height = 8;
    // One filled, framed box spans the full header width behind all six headings.
    l.columnHeader.box({0, 0, kRight, 8}).filled(kSilver).framed();
    const NumberCells head = numberCells(0, 8);
    // Returns the element so callers can chain alignRight onto it.
    auto heading = [&l](const QRectF& r, const char* text) -> ReportElement& {
        return l.columnHeader.label(r, QString::fromUtf8(text)).withFont("맑은 고딕", 10, true).alignMiddle();
    };
    heading({kGroupX, 0, kNameX - kGroupX, 8}, "지출항");
    heading({kNameX, 0, kBudgetX - kNameX, 8}, "지출목");
    heading(head.budget, "예산금액").alignRight();
    heading(head.spent, "현지출금액").alignRight();
    heading(head.ratio, "비율(%)").alignRight();
    heading(head.rest, "잔액").alignRight();

    // Group header: the group's name.
    ReportGroup& group = l.addGroup(QStringLiteral("BudgetGroup"), 7, 7);
    group.header.field({kGroupX, 1, 100, 6}, QStringLiteral("BudgetGroup")).withFont("맑은 고딕", 10, true).alignMiddle();

    // Detail.
    l.detail.height = kRowHeight;
    // A grey rule at the bottom edge of every detail row.
    l.detail.line({0, kRowHeight}, {kRight, kRowHeight}).color = QColor(170, 170, 170);
    auto text = [&l](const QRectF& r, const char* column) -> ReportElement& {
        return l.detail.field(r, QString::fromLatin1(column)).withFont("맑은 고딕", 9).alignMiddle();
    };
    text({kGroupX, 0, kNameX - kGroupX, kRowHeight}, "BudgetGroup").alignCentre();
    text({kNameX, 0, kBudgetX - kNameX, kRowHeight}, "BudgetName").alignCentre();
    const NumberCells row = numberCells(0, kRowHeight);
    text(row.budget, "AmountMoney").mask(kAmountMask).alignRight();
    text(row.spent, "Total").mask(kAmountMask).alignRight();
    text(row.ratio, "ratio").mask(kRatioMask).alignRight();
    text(row.rest, "Totsum").mask(kAmountMask).alignRight();

    // Group footer and summary: sums restart at each group.
    auto totals = [](ReportBand& band, const QColor& fill, const char* caption, const char* ratio, const char* rest,
                     int scope) {
        // scope selects what the sums cover: 0 in the group footer, so they restart at each group,
        // and kWholeReport in the summary. The ratio and rest are read as fields, because a ratio
        // of totals is not the sum of the row ratios.
        band.box({0, 0, kRight, band.height}).filled(fill);
        // The caption starts at px(198) ≈ 52.4 mm and ends where the budget column starts.
        band.label({px(198), 0, kBudgetX - px(198), band.height}, QString::fromUtf8(caption))
            .withFont("맑은 고딕", 9, true).alignMiddle();
        const NumberCells c = numberCells(0, band.height);
        band.sum(c.budget, QStringLiteral("AmountMoney"), kAmountMask).over(scope).withFont("맑은 고딕", 9, true).alignRight().alignMiddle();
        band.sum(c.spent, QStringLiteral("Total"), kAmountMask).over(scope).withFont("맑은 고딕", 9, true).alignRight().alignMiddle();
        band.field(c.ratio, QString::fromLatin1(ratio), kRatioMask).withFont("맑은 고딕", 9, true).alignRight().alignMiddle();
        band.field(c.rest, QString::fromLatin1(rest), kAmountMask).withFont("맑은 고딕", 9, true).alignRight().alignMiddle();
    };
    totals(group.footer, kLightGrey, "소계 : ", "GroupRatio", "GroupRest", 0);
    l.summary.height = 8;
    totals(l.summary, kSilver, "합계 : ", "AllRatio", "AllRest", kWholeReport);
}

// The rows to print are the given rows after BudgetGrid::withReportTotals.
ReportData TfrmPrintOutBudget::printedRows(const ReportData& rows) const { return BudgetGrid::withReportTotals(rows); }
