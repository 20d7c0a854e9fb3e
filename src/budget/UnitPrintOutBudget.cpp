#include "budget/UnitPrintOutBudget.h"

#include "budget/BudgetGrid.h"
#include "data/AppContext.h"
#include "report/ReportPreview.h"

namespace {

// Screen pixels of the design (96 per inch) to millimetres.
constexpr double px(double pixels) { return pixels * 25.4 / 96.0; }

const QColor kSilver(192, 192, 192);
const QColor kLightGrey(219, 219, 219);
const QString kAmountMask = QStringLiteral("###,###");
const QString kRatioMask = QStringLiteral("###,###.##");

// Left edges of the six columns and the right edge of the last one (mm).
const double kGroupX = px(9), kNameX = px(156), kBudgetX = px(283), kSpentX = px(392), kRatioX = px(501),
             kRestX = px(586), kRight = 190;
constexpr double kRowHeight = 6;

// The four number cells of a band: budget, spent, ratio, rest.
struct NumberCells {
    QRectF budget, spent, ratio, rest;
};
NumberCells numberCells(double top, double height)
{
    const double pad = 2;
    return {{kBudgetX, top, kSpentX - kBudgetX - pad, height},
            {kSpentX, top, kRatioX - kSpentX - pad, height},
            {kRatioX, top, kRestX - kRatioX - pad, height},
            {kRestX, top, kRight - kRestX - pad, height}};
}

}  // namespace

TfrmPrintOutBudget::TfrmPrintOutBudget(AppContext& ctx, QObject* parent) : QObject(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmPrintOutBudget"));
    buildLayout();
}

void TfrmPrintOutBudget::buildLayout()
{
    m_layout.documentName = QStringLiteral("예산현황(지출지부)");
    m_layout.orientation = QPageLayout::Portrait;
    m_layout.margins = {10, 10, 10, 10};
    m_layout.columns = 1;
    buildTitle();
    buildColumns();
    // Page footer, silver: print date at the left, page number at the right.
    ReportBand& footer = m_layout.pageFooter;
    footer.height = 6;
    footer.box({0, 0, kRight, 6}).filled(kSilver);
    footer.label({1, 0.8, 16, 4.5}, QStringLiteral("출력일자"));
    footer.printDate({17, 0.8, 40, 4.5});
    footer.pageNumber({px(626), 0.8, kRight - px(626) - 1, 4.5}).alignRight();
}

void TfrmPrintOutBudget::buildTitle()
{
    ReportBand& t = m_layout.title;
    t.height = 34;
    t.label({0, 10, 120, 12}, QStringLiteral("예산 현황(지출지부)")).withFont("맑은 고딕", 18, true).alignCentre().alignMiddle();

    // Approval box: "결/재" at its left, then three signature columns.
    const double left = 110, top = 2, height = 28, letterWidth = 8, cellWidth = 24, captionHeight = 7;
    t.cell({left, top, letterWidth, height}, QStringLiteral("결\n\n재")).bold().alignCentre();
    const char* captions[] = {"회       계", "재정부장", "당 회 장"};
    for (int i = 0; i < 3; ++i) {
        const double x = left + letterWidth + i * cellWidth;
        t.cell({x, top, cellWidth, captionHeight}, QString::fromUtf8(captions[i])).withFont("맑은 고딕", 9).alignCentre();
        t.cell({x, top + captionHeight, cellWidth, height - captionHeight});
    }
}

void TfrmPrintOutBudget::buildColumns()
{
    ReportLayout& l = m_layout;
    // Column header, silver.
    l.columnHeader.height = 8;
    l.columnHeader.box({0, 0, kRight, 8}).filled(kSilver).framed();
    const NumberCells head = numberCells(0, 8);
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
        band.box({0, 0, kRight, band.height}).filled(fill);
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

ReportRenderer TfrmPrintOutBudget::renderer(const ReportData& rows) const
{
    ReportLayout layout = m_layout;
    layout.printDate = m_ctx.today();
    return ReportRenderer(layout, BudgetGrid::withReportTotals(rows));
}

void TfrmPrintOutBudget::preview(const ReportData& rows, QWidget* parent)
{
    ReportPreview(renderer(rows), parent, &m_ctx.platform(), &m_ctx.messages()).exec();
}
