/*
 * Window comparing the income budget of the fiscal period with the income received. Each
 * non-spontaneous show reads the period text and clears the grid. If fiscal bounds are found, it
 * sets the pickers to them and builds; otherwise it warns. Search rebuilds for the picker dates.
 * BuildBudgetVsIncome reads income for the dates and the budget for m_term, then combines them
 * with BudgetVsIncome::build. It writes one grid row per result row plus a bold totals row and
 * fills the total boxes. m_term changes only in FormShow, so a search uses the period read at the
 * last show.
 */
#include "statistics/Unit_CachStat.h"

#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/AppContext.h"
#include "data/DataModule.h"
#include "widgets/ExcelExport.h"
#include "base/FiscalPeriod.h"
#include "base/Formats.h"
#include "widgets/GridFill.h"
#include "widgets/Kit.h"

namespace {

// Design widths in pixels, one per grid column; the array length is tied to
// BudgetVsIncome::kColumns.
const int kDesignWidths[BudgetVsIncome::kColumns] = {64, 120, 81, 101, 109};

}  // namespace

TFrmCashStat::TFrmCashStat(AppContext& ctx, QWidget* owner) : QWidget(owner, Qt::Window), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmCashStat"));
    setWindowTitle(QStringLiteral("예산관리(수입지부)"));
    setFont(QFont(QStringLiteral("맑은 고딕"), 9));
    resize(560, 520);
    buildUi();
    // The pickers show today until FormShow replaces them with the fiscal bounds.
    DateTimePicker1->setDate(m_ctx.today());
    DateTimePicker2->setDate(m_ctx.today());
}

void TFrmCashStat::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    Panel1 = Kit::lightPanel(this, "Panel1", "회기년도 예산관리(수입지부)", 12, 36);
    layout->addWidget(Panel1);

    auto* pickers = new QHBoxLayout;
    DateTimePicker1 = Kit::datePicker(this, "DateTimePicker1");
    Label3 = new QLabel(QStringLiteral("~"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    DateTimePicker2 = Kit::datePicker(this, "DateTimePicker2");
    suiButton5 = Kit::button(this, "suiButton5", "검색", Kit::kToolbarButton);
    pickers->addWidget(DateTimePicker1);
    pickers->addWidget(Label3);
    pickers->addWidget(DateTimePicker2);
    pickers->addSpacing(8);
    pickers->addWidget(suiButton5);
    pickers->addStretch(1);
    layout->addLayout(pickers);

    XStringGrid1 = Kit::readOnlyGrid(this, "XStringGrid1", BudgetVsIncome::kColumns, {.rowHeight = 21});
    XStringGrid1->setHorizontalHeaderLabels(BudgetVsIncome::header());
    // The last column stretches to fill the remaining width of the grid.
    XStringGrid1->horizontalHeader()->setStretchLastSection(true);
    XStringGrid1->setStyleSheet(Kit::gridStyle());
    for (int c = 0; c < BudgetVsIncome::kColumns; ++c) XStringGrid1->setColumnWidth(c, kDesignWidths[c]);
    layout->addWidget(XStringGrid1, 1);

    auto* totals = new QHBoxLayout;
    CurrencyEdit1 = Kit::totalBox(this, "CurrencyEdit1", 120, Qt::AlignRight | Qt::AlignVCenter);
    CurrencyEdit2 = Kit::totalBox(this, "CurrencyEdit2", 120, Qt::AlignRight | Qt::AlignVCenter);
    // The current text of this label is passed to BudgetVsIncome::totals on every build and then
    // replaced by the new percent label.
    StaticText1 = new QLabel(QStringLiteral("%"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StaticText1->setFrameShape(QFrame::StyledPanel);
    StaticText1->setMinimumWidth(70);
    CurrencyEdit3 = Kit::totalBox(this, "CurrencyEdit3", 120, Qt::AlignRight | Qt::AlignVCenter);
    totals->addStretch(1);
    for (QWidget* w : {static_cast<QWidget*>(CurrencyEdit1), static_cast<QWidget*>(CurrencyEdit2),
                       static_cast<QWidget*>(StaticText1), static_cast<QWidget*>(CurrencyEdit3)})
        totals->addWidget(w);
    layout->addLayout(totals);

    auto* buttons = new QHBoxLayout;
    BitBtn2 = Kit::button(this, "BitBtn2", "Excel 화일저장", Kit::kToolbarButton);
    BitBtn8 = Kit::button(this, "BitBtn8", "닫기", Kit::kToolbarButton);
    Kit::fillButtonRow(buttons, {BitBtn2, BitBtn8});
    layout->addLayout(buttons);

    connect(suiButton5, &QPushButton::clicked, this, [this] { suiButton5Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn8, &QPushButton::clicked, this, [this] { close(); });
}

void TFrmCashStat::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shows raised by the window system, such as restoring from a minimized state, skip FormShow,
    // so only a show started by the program reloads the data.
    if (!event->spontaneous()) FormShow();
}

void TFrmCashStat::FormShow()
{
    m_ctx.guarded([this] {
        m_term = m_ctx.dm().ReadCodeValue(20);
        Panel1->setText(QStringLiteral("회기년도(") + m_term + QStringLiteral(") 예산관리(수입지부)"));
        const std::optional<FiscalBounds> fiscal = fiscalBounds(m_term);
        // The grid is cleared before the fiscal check, so a missing period leaves it empty rather
        // than showing the previous figures.
        resetGrid();
        if (!fiscal) {
            m_ctx.messages().warningYes(QString::fromUtf8(kFiscalPeriodMissing));
            return;
        }
        DateTimePicker1->setDate(fiscal->start);
        DateTimePicker2->setDate(fiscal->end);
        BuildBudgetVsIncome(fiscal->start, fiscal->end);
    });
}

void TFrmCashStat::suiButton5Click()
{
    // The grid is reset outside the guarded call, so a build that fails part way starts from an
    // empty grid.
    resetGrid();
    m_ctx.guarded([this] { BuildBudgetVsIncome(DateTimePicker1->date(), DateTimePicker2->date()); });
}

void TFrmCashStat::resetGrid()
{
    XStringGrid1->clearContents();
    XStringGrid1->setRowCount(0);
    XStringGrid1->setHorizontalHeaderLabels(BudgetVsIncome::header());
}

void TFrmCashStat::BuildBudgetVsIncome(const QDate& start, const QDate& end)
{
    TDM& dm = m_ctx.dm();
    const auto income = BudgetVsIncome::readIncome(dm, start, end);
    const auto budget = BudgetVsIncome::readBudget(dm, m_term);
    const BudgetVsIncome::Result r = BudgetVsIncome::build(budget, income);
    const bool dollar = m_ctx.session.DollarMode;
    const BudgetVsIncome::Totals totals = BudgetVsIncome::totals(r, dollar, StaticText1->text());

    // One extra row holds the totals, at index rows - 1.
    const int rows = int(r.rows.size()) + 1;
    XStringGrid1->setRowCount(rows);
    Grid::Columns rules;
    // Every column except column 0 goes into rules.right.
    for (int c = 1; c < BudgetVsIncome::kColumns; ++c) rules.right << c;
    rules.leftOthers = true;
    for (int i = 0; i < int(r.rows.size()); ++i) {
        const Formats::RowTexts cells = BudgetVsIncome::rowCells(r.rows[size_t(i)], dollar);
        Grid::setRow(XStringGrid1, i, cells.texts, rules);
        Grid::setExactAmounts(XStringGrid1, i, cells.amounts);
    }
    Grid::setRow(XStringGrid1, rows - 1, BudgetVsIncome::totalCells(totals), rules);
    QFont bold = XStringGrid1->font();
    bold.setBold(true);
    // This assumes Grid::setRow has created an item in every column of the totals row.
    for (int c = 0; c < BudgetVsIncome::kColumns; ++c) XStringGrid1->item(rows - 1, c)->setFont(bold);

    CurrencyEdit1->setText(totals.budgetBox);
    CurrencyEdit2->setText(totals.incomeBox);
    CurrencyEdit3->setText(totals.differenceBox);
    StaticText1->setText(totals.percentLabel);
    // The budget notice comes after the grid and boxes are filled, so the window already shows
    // whatever could be built.
    if (r.budgetMissing)
        m_ctx.messages().plain(QStringLiteral("환경설정 >> 예산 설정>> 금년 회기 저장을 설정하시기 바랍니다."),
                               QStringLiteral("설정 확인"));
}

void TFrmCashStat::BitBtn2Click()
{
    SaveGridToExcel(m_ctx, this, *XStringGrid1->model(), QStringLiteral("예산관리(수입지부)"), {1, 2, 4});  // 예산, 현재수입, 차액
}
