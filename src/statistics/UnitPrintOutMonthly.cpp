/*
 * Lays out the landscape monthly expense statistics report once, at construction. It has a column
 * header, a group band keyed on BudgetGroup with a subtotal footer, one detail line per
 * BudgetName, and a grand-total summary. The first two columns hold the labels, and the shared
 * helpers fill the figure columns from index 2 on with headers, fields and sums.
 */
#include "statistics/UnitPrintOutMonthly.h"

#include "data/AppContext.h"
#include "statistics/UnitPrintInMonthly.h"

using namespace MonthlyPrint;

TfrmPrintOutMonthly::TfrmPrintOutMonthly(AppContext& ctx, QObject* parent)
    : ReportForm(ReportServices::of(ctx), QStringLiteral("frmPrintOutMonthly"), parent)
{
    buildLayout();
}

void TfrmPrintOutMonthly::buildLayout()
{
    setUpPage(QStringLiteral("지출항목 월별 통계"), QPageLayout::Landscape);
    addTitleAndFooter(m_layout, 186);
    // The table's right edge is taken from the last entry of cols, so it follows however many
    // figure columns this returns.
    const std::vector<Column> cols = columns({23.5, 30});
    const QString font = QStringLiteral("맑은 고딕");
    const QString budget = QStringLiteral("AmountMoney");
    auto labelRect = [&](size_t c, double height) { return QRectF(cols[c].left, 0, cols[c].width, height); };

    ReportBand& head = m_layout.columnHeader;
    head.height = 7;
    textCell(head, labelRect(0, head.height), QStringLiteral("지출항")).withFont(font, 10, true).alignCentre();
    textCell(head, labelRect(1, head.height), QStringLiteral("지출목")).withFont(font, 10, true).alignCentre();
    addFigureHeaders(head, cols, 2, QStringLiteral("예산|"));

    // Subtotals start again with each group: sums on the footer cover its own group.
    ReportGroup& group = m_layout.addGroup(QStringLiteral("BudgetGroup"), 7, 7);
    // The group header field spans the whole table, from 0 to the right edge of the last column.
    const double tableWidth = cols.back().left + cols.back().width;
    fieldCell(group.header, {0, 0, tableWidth, 7}, QStringLiteral("BudgetGroup"), {}).withFont(font, 11, true);
    // The caption covers both label columns, so the sums start under the first figure column.
    textCell(group.footer, {0, 0, cols[0].width + cols[1].width, 7}, QStringLiteral("소계 : ")).withFont(font, 10, true).alignCentre();
    // The footer and the summary call addFigureSums alike, except for the ratio field (GroupRatio
    // here, AllRatio below), the font size and the final flag.
    addFigureSums(group.footer, cols, 2, budget, QStringLiteral("GroupRatio"), 9, false);

    ReportBand& detail = m_layout.detail;
    detail.height = 6;
    // BudgetGroup is repeated in the first column on every detail line, below the group header
    // that already shows it.
    fieldCell(detail, labelRect(0, detail.height), QStringLiteral("BudgetGroup"), {}).withFont(font, 8).alignCentre();
    fieldCell(detail, labelRect(1, detail.height), QStringLiteral("BudgetName"), {}).withFont(font, 8).alignRight();
    addFigureFields(detail, cols, 2, budget, 8, 9);

    ReportBand& summary = m_layout.summary;
    summary.height = 7;
    textCell(summary, {0, 0, cols[0].width + cols[1].width, 7}, QStringLiteral("합계 : ")).withFont(font, 10, true).alignCentre();
    addFigureSums(summary, cols, 2, budget, QStringLiteral("AllRatio"), 10, true);
}

