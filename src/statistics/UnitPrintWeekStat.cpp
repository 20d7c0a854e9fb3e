/*
 * Builds and fills the settlement report. The layout is made once, with a tall title band holding
 * the period, approval, summary and income-by-kind boxes, above a detail list of expenses. fill
 * succeeds only after setCarryOver has given a readable amount. It then reads the period's income
 * and expenses, computes the figures, writes the named labels and returns the expense rows.
 * prepareReport and FillSettlementReport both go through fill and then hand the rows to a renderer
 * or a preview. Labels are found by object name, so a name changed in buildLayout must change in
 * fill and showFigures too.
 */
#include "statistics/UnitPrintWeekStat.h"

#include "base/Formats.h"
#include "data/AppContext.h"

namespace {

// Mask for amounts written as text into title and summary labels; the detail amount field gets its
// own mask on each fill.
const QString kLabelMask = QStringLiteral("###,###.00");

// Column edges of the expense list (mm): 항 | 목 | 금액 | 적요.
constexpr double kGroupRight = 47, kNameRight = 96, kAmountRight = 130, kPageWidth = 190;
// Texts keep this distance from the rules of their cells.
constexpr double kPad = 1;

// Label names per income slot, for example slot 3 gives "KindName3" and "KindAmount3";
// buildTitleBand creates these names and showFigures looks them up, so both must agree.
QString kindName(int slot) { return QStringLiteral("KindName%1").arg(slot); }
QString kindAmount(int slot) { return QStringLiteral("KindAmount%1").arg(slot); }

// Vertical rules between the columns of the expense list.
void columnRules(ReportBand& band)
{
    // Only the three inner edges get rules; the bands using this set their frame to draw the outer
    // ones.
    for (double x : {kGroupRight, kNameRight, kAmountRight}) band.line({x, 0}, {x, band.height});
}

// The expense list under the field names of the detail band.
ReportData expenseListData(const std::vector<SettlementExpense>& expenses)
{
    // These field names must match those bound to the detail band in buildLayout.
    ReportData data({QStringLiteral("GroupNAME"), QStringLiteral("NAME"), QStringLiteral("Amount"),
                     QStringLiteral("refMemo")});
    for (const SettlementExpense& e : expenses)
        data.addRow(QVariantList{e.group, e.name, e.amount ? QVariant(*e.amount) : QVariant(), e.memo});
    return data;
}

// Keeps the order of expenses and counts a missing amount as 0, so the totals handed to
// computeSettlement match the rows shown.
std::vector<double> amountsOf(const std::vector<SettlementExpense>& expenses)
{
    std::vector<double> amounts;
    amounts.reserve(expenses.size());
    for (const SettlementExpense& e : expenses) amounts.push_back(e.amount.value_or(0));
    return amounts;
}

}  // namespace

TFrmWeekStat::TFrmWeekStat(AppContext& ctx, QObject* parent)
    : ReportForm(ReportServices::of(ctx), QStringLiteral("FrmWeekStat"), parent), m_ctx(ctx)
{
    buildLayout();
}

void TFrmWeekStat::buildLayout()
{
    setUpPage(QStringLiteral("재정결산보고"), QPageLayout::Portrait);
    buildTitleBand();
    ReportLayout& l = m_layout;

    l.columnHeader.height = 7;
    l.columnHeader.frame = kAllEdges;
    l.columnHeader.label({0, 0, kGroupRight, 7}, QStringLiteral("항")).bold().alignCentre().alignMiddle();
    l.columnHeader.label({kGroupRight, 0, kNameRight - kGroupRight, 7}, QStringLiteral("목"))
        .bold().alignCentre().alignMiddle();
    // The amount header and the amount field below are both 2 mm narrower than their column, so
    // right-aligned text keeps clear of the rule at kAmountRight.
    l.columnHeader.label({kNameRight, 0, kAmountRight - kNameRight - 2, 7}, QStringLiteral("금   액"))
        .bold().alignRight().alignMiddle();
    l.columnHeader.label({kAmountRight, 0, kPageWidth - kAmountRight, 7}, QStringLiteral("적   요"))
        .bold().alignCentre().alignMiddle();
    columnRules(l.columnHeader);

    l.detail.height = 6;
    l.detail.frame = kAllEdges;
    // Each field is inset by kPad on both sides, so the group field runs from 1 to 46 inside its 0
    // to 47 column.
    l.detail.field({kPad, 0, kGroupRight - 2 * kPad, 6}, QStringLiteral("GroupNAME"))
        .withFont("맑은 고딕", 9).alignCentre().alignMiddle();
    l.detail.field({kGroupRight + kPad, 0, kNameRight - kGroupRight - 2 * kPad, 6}, QStringLiteral("NAME"))
        .withFont("맑은 고딕", 9).alignCentre().alignMiddle();
    l.detail.field({kNameRight, 0, kAmountRight - kNameRight - 2, 6}, QStringLiteral("Amount"), QStringLiteral("###,###"))
        .withFont("맑은 고딕", 9).alignRight().alignMiddle().named(QStringLiteral("QRDBText3"));
    l.detail.field({kAmountRight + 2, 0, kPageWidth - kAmountRight - 3, 6}, QStringLiteral("refMemo"))
        .withFont("맑은 고딕", 9).alignLeft().alignMiddle();
    columnRules(l.detail);

    l.summary.height = 7;
    l.summary.frame = kAllEdges;
    l.summary.label({40, 0, 50, 7}, QStringLiteral("지출금액 계 : ")).bold().alignRight().alignMiddle();
    // These three labels start empty: fill writes the currency signs into QRLabel67 and QRLabel8,
    // and showFigures writes the expense total into QRLabel61.
    l.summary.label({90, 0, 6, 7}, {}).alignCentre().alignMiddle().named(QStringLiteral("QRLabel67"));
    l.summary.label({96, 0, kAmountRight - 96 - 2, 7}, {}).alignRight().alignMiddle().named(QStringLiteral("QRLabel61"));
    l.summary.label({kAmountRight, 0, 8, 7}, QStringLiteral("원")).alignLeft().alignMiddle().named(QStringLiteral("QRLabel8"));
}

void TFrmWeekStat::buildTitleBand()
{
    ReportBand& t = m_layout.title;
    // Tall enough for every block below; the last caption starts at 122 and ends at 129.
    t.height = 130;
    auto boldCell = [&t](const QRectF& r, const QString& text) -> ReportElement& {
        return t.cell(r, text).bold().alignCentre();
    };
    addFormTitle(t, {0, 0, kPageWidth, 8}, QStringLiteral("재정 결산 보고"), 14).alignMiddle();

    // Period and approval boxes.
    const double boxTop = 10.6, boxHeight = 27.8, titleHeight = 8.7;
    boldCell({0, boxTop, 9.7, boxHeight}, QStringLiteral("일\n자"));
    // Named "Search" because fill writes the period text here.
    boldCell({9.7, boxTop, 77.5 - 9.7, boxHeight}, {}).named(QStringLiteral("Search"));
    addApprovalBox(t, {.left = 77.5,
                       .top = boxTop,
                       .letterWidth = 9.7,
                       .signerWidth = 25.7,
                       .captionHeight = titleHeight,
                       .signHeight = boxHeight - titleHeight,
                       .letterFont = {.bold = true},
                       .captionFont = {.bold = true},
                       .letters = QStringLiteral("결\n재"),
                       .signers = {QStringLiteral("기장담당"), QStringLiteral("출납담당"), QStringLiteral("재정부장"),
                                   QStringLiteral("당 회 장")}});

    // Summary block.
    const char* captions[] = {"이 월 금 액  계", "수 입 금 액  계", "지 출 금 액  계", "마 감 잔 액  계"};
    const char* amounts[] = {"QRLabel16", "QRLabel63", "QRLabel64", "QRLabel65"};
    for (int i = 0; i < 4; ++i) {
        // Rows of 6.6 mm from 42.3, so the fourth ends at 42.3 + 4 × 6.6 = 68.7, just above the
        // income block at 72.
        const double y = 42.3 + i * 6.6;
        boldCell({0, y, 88, 6.6}, QString::fromUtf8(captions[i]));
        // The empty cell draws the box, and the label over it, 3 mm short on the right, carries
        // the amount.
        t.cell({88, y, kPageWidth - 88, 6.6});
        t.label({88, y, kPageWidth - 88 - 3, 6.6}, {}).alignRight().alignMiddle().named(QString::fromLatin1(amounts[i]));
    }
    // This runs during construction, so the label starts with the default text of m_carryOverText.
    m_layout.element(QStringLiteral("QRLabel16"))->text = m_carryOverText;

    // Income by kind: six rows of three name/amount pairs; the last cell of the
    // third pair is "그 외".
    const double incomeTop = 72, rowHeight = 6.9, captionWidth = 10, nameWidth = 29, amountWidth = 31;
    boldCell({0, incomeTop, captionWidth, 6 * rowHeight}, QStringLiteral("수입\n내역"));
    // The loop runs kSlots + 1 times, and the extra slot kSlots is the "그 외" cell. slot / 6 picks
    // the pair and slot % 6 the row, so slot 7 lands at x = 10 + 60 = 70 and y = 72 + 6.9 = 78.9.
    for (int slot = 0; slot <= SettlementFigures::kSlots; ++slot) {
        const double x = captionWidth + (slot / 6) * (nameWidth + amountWidth);
        const double y = incomeTop + (slot % 6) * rowHeight;
        t.cell({x, y, nameWidth, rowHeight});
        t.label({x + kPad, y, nameWidth - 2 * kPad, rowHeight}, {}).alignCentre().alignMiddle().named(kindName(slot));
        t.cell({x + nameWidth, y, amountWidth, rowHeight});
        t.label({x + nameWidth + kPad, y, amountWidth - kPad - 2, rowHeight}, {})
            .alignRight()
            .alignMiddle()
            .named(kindAmount(slot));
    }

    // 72 + 6 × 6.9 + 1.5 = 114.9, so this line ends at 121.5 with its rule, just above the caption
    // at 122.
    const double totalTop = incomeTop + 6 * rowHeight + 1.5;
    t.label({90, totalTop, 46, 6.6}, QStringLiteral("수 입 금 액  계 ")).bold().alignRight().alignMiddle();
    t.label({136, totalTop, 5, 6.6}, {}).alignCentre().alignMiddle().named(QStringLiteral("QRLabel68"));
    t.label({141, totalTop, 40, 6.6}, {}).alignRight().alignMiddle().named(QStringLiteral("QRLabel60"));
    t.label({182, totalTop, 8, 6.6}, QStringLiteral("원")).alignLeft().alignMiddle().named(QStringLiteral("QRLabel59"));
    t.line({136, totalTop + 6.6}, {kPageWidth, totalTop + 6.6});

    t.label({0, 122, 60, 7}, QStringLiteral("지 출 내 역")).withFont("맑은 고딕", 11, true).alignLeft().alignMiddle();
}

void TFrmWeekStat::setText(const QString& element, const QString& text)
{
    // An unknown name is ignored without notice.
    if (ReportElement* e = m_layout.element(element)) e->text = text;
}

void TFrmWeekStat::setCarryOver(const QString& text)
{
    m_carryOverText = text;
    setText(QStringLiteral("QRLabel16"), text);
    // If the text cannot be read as an amount, m_carryOver is left empty and fill then refuses
    // with an error.
    m_carryOver = carriedOverValue(text);
}

void TFrmWeekStat::showFigures(const SettlementFigures& f)
{
    // Slots beyond the kinds present are blanked, so a shorter list leaves no names or amounts
    // from an earlier fill.
    for (int slot = 0; slot < SettlementFigures::kSlots; ++slot) {
        const bool used = slot < static_cast<int>(f.kinds.size());
        setText(kindName(slot), used ? f.kinds[static_cast<size_t>(slot)].name : QString());
        setText(kindAmount(slot),
                used ? Formats::formatFloat(kLabelMask, f.kinds[static_cast<size_t>(slot)].amount) : QString());
    }
    setText(kindName(SettlementFigures::kSlots), QStringLiteral("그 외"));
    setText(kindAmount(SettlementFigures::kSlots), Formats::formatFloat(kLabelMask, f.others));
    // The income and expense totals each appear twice, once in the summary block and once on their
    // own total line.
    setText(QStringLiteral("QRLabel63"), Formats::formatFloat(kLabelMask, f.income));
    setText(QStringLiteral("QRLabel60"), Formats::formatFloat(kLabelMask, f.income));
    setText(QStringLiteral("QRLabel64"), Formats::formatFloat(kLabelMask, f.expense));
    setText(QStringLiteral("QRLabel61"), Formats::formatFloat(kLabelMask, f.expense));
    setText(QStringLiteral("QRLabel65"), Formats::formatFloat(kLabelMask, f.closing()));
}

std::optional<ReportData> TFrmWeekStat::fill(const QDate& start, const QDate& end)
{
    // This check comes before any label is changed, so a refused fill leaves the labels of the
    // last fill in place.
    if (!m_carryOver) {
        m_ctx.messages().error(QStringLiteral("이월금 '%1'을(를) 숫자로 읽을 수 없습니다.\n"
                                              "현금출납장에서 먼저 검색하시기 바랍니다.")
                                   .arg(carryOverText()));
        return std::nullopt;
    }
    setText(QStringLiteral("Search"),
            QStringLiteral("기간: %1 ~ %2").arg(Formats::shortDate(start), Formats::shortDate(end)));
    // The session's dollar mode decides the currency signs on the labels and the number mask of
    // the detail amounts.
    const bool dollar = m_ctx.session.DollarMode;
    setText(QStringLiteral("QRLabel67"), dollar ? QStringLiteral("$") : QString());
    setText(QStringLiteral("QRLabel68"), dollar ? QStringLiteral("$") : QString());
    setText(QStringLiteral("QRLabel59"), dollar ? QString() : QStringLiteral("원"));
    setText(QStringLiteral("QRLabel8"), dollar ? QString() : QStringLiteral("원"));
    // This relies on buildLayout having named the detail amount field QRDBText3.
    m_layout.element(QStringLiteral("QRDBText3"))->numberMask = QString::fromLatin1(Formats::gridMaskFixed(dollar));

    // The expenses are read once and used both for the totals and for the listed rows, so the sums
    // on paper match the list.
    const std::vector<SettlementExpense> expenses = readSettlementExpenses(m_ctx.dm(), start, end);
    // The result is kept in m_figures, which figures() returns until the next fill.
    m_figures = computeSettlement(readSettlementIncome(m_ctx.dm(), start, end), amountsOf(expenses), *m_carryOver);
    showFigures(m_figures);
    return expenseListData(expenses);
}

std::optional<ReportRenderer> TFrmWeekStat::prepareReport(const QDate& start, const QDate& end)
{
    std::optional<ReportData> rows = fill(start, end);
    if (!rows) return std::nullopt;
    // renderer gets the rows, and the labels already hold this fill's values.
    return renderer(*rows);
}

void TFrmWeekStat::FillSettlementReport(const QDate& start, const QDate& end, QWidget* previewParent)
{
    // If fill refuses, no preview opens; the error has already been shown.
    if (std::optional<ReportData> rows = fill(start, end)) preview(*rows, previewParent);
}
