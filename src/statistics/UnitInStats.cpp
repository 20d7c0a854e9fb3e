/*
 * Builds the frame shared by the monthly statistics windows and the offering-kind window on top of
 * it. The constructor lays out a period bar with two search buttons, a read-only grid and a bottom
 * row of buttons. The first show the application makes (not one from the window system) centres
 * the window on its owner, sets both pickers to today and writes the start header over one empty
 * row without reading any data. Each search calls startSearch (header, blank grid, date check),
 * then the subclass's monthlyRows or sumRows inside m_ctx.guarded, then setRows and fitColumns.
 * TfrmInStats supplies the income headers and rows, and keeps its print data in m_queryStats for
 * the preview.
 */
#include "statistics/UnitInStats.h"

#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/AppContext.h"
#include "data/DataModule.h"
#include "widgets/ExcelExport.h"
#include "statistics/MonthlyStats.h"
#include "statistics/UnitPrintInMonthly.h"
#include "widgets/GridFill.h"
#include "widgets/Kit.h"
#include "widgets/PeriodBar.h"

namespace {


// The columns first .. end-1.
QList<int> columnsFrom(int first, int end)
{
    QList<int> out;
    // Half-open range, e.g. columnsFrom(1, 4) gives {1, 2, 3}; first >= end gives an empty list.
    for (int c = first; c < end; ++c) out << c;
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// MonthlyStatsWindow

MonthlyStatsWindow::MonthlyStatsWindow(AppContext& ctx, QWidget* owner, const QString& caption, int width)
    : QWidget(owner, Qt::Window), m_ctx(ctx)
{
    // Closing deletes the window, so 닫기 ends its life rather than hiding it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    setFont(QFont(QStringLiteral("맑은 고딕"), 9));
    resize(width, 459);
    buildUi();
}

void MonthlyStatsWindow::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    const Kit::TopPanel panel = Kit::topPanel(this, {}, {10, 6, 10, 6});
    QFrame* top = panel.frame;
    QHBoxLayout* row = panel.row;
    const PeriodBar period = PeriodBar::underHeading(top, row);
    DateTimePicker1 = period.from;
    DateTimePicker2 = period.to;
    suiButton5 = Kit::button(top, "suiButton5", "검색(월별)", Kit::kToolbarButton);
    BitBtn1 = Kit::button(top, "BitBtn1", "검색(합산)", Kit::kToolbarButton);
    row->addWidget(suiButton5);
    row->addWidget(BitBtn1);
    row->addStretch(1);
    layout->addWidget(top);

    AdvStringGrid1 = Kit::readOnlyGrid(this, "AdvStringGrid1", 0, Kit::kStatisticsGrid);
    // Users can drag the column widths; fitColumns resets them after each search.
    AdvStringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    AdvStringGrid1->setStyleSheet(Kit::gridStyle());
    layout->addWidget(AdvStringGrid1, 1);

    // Kept as a member so that subclasses can add to its layout: TfrmOutStats inserts its hint
    // label at index 0, relying on this QHBoxLayout.
    m_bottom = new QFrame(this);
    m_bottom->setObjectName(QStringLiteral("Panel2"));
    static_cast<QFrame*>(m_bottom)->setFrameShape(QFrame::StyledPanel);
    auto* buttons = new QHBoxLayout(m_bottom);
    buttons->setContentsMargins(10, 6, 10, 6);
    suiButton1 = Kit::button(m_bottom, "suiButton1", "미리보기", Kit::kToolbarButton);
    suiButton4 = Kit::button(m_bottom, "suiButton4", "엑셀저장", Kit::kToolbarButton);
    suiButton2 = Kit::button(m_bottom, "suiButton2", "새로고침", Kit::kToolbarButton);
    suiButton3 = Kit::button(m_bottom, "suiButton3", "닫기", Kit::kToolbarButton);
    Kit::fillButtonRow(buttons, {suiButton1, suiButton4, suiButton2, suiButton3});
    layout->addWidget(m_bottom);

    connect(suiButton5, &QPushButton::clicked, this, [this] { suiButton5Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(suiButton1, &QPushButton::clicked, this, [this] { suiButton1Click(); });
    connect(suiButton4, &QPushButton::clicked, this, [this] { suiButton4Click(); });
    // 새로고침 has no action of its own: a search reads the figures again.
    connect(suiButton3, &QPushButton::clicked, this, [this] { close(); });
}

void MonthlyStatsWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Together with m_shown, the setup runs once, on the first show the application makes.
    if (event->spontaneous() || m_shown) return;
    m_shown = true;
    if (QWidget* owner = parentWidget())
        move(owner->geometry().center() - rect().center());
    DateTimePicker1->setDate(m_ctx.today());
    DateTimePicker2->setDate(m_ctx.today());
    // Only the header and one empty row appear here; the return value is ignored and no rows are
    // read until a search button is pressed.
    startSearch(startHeader());
}

bool MonthlyStatsWindow::startSearch(const QStringList& header)
{
    // clear() also drops the header labels, so they are written again below; setRows({}) runs
    // before the date check, so a rejected search leaves a blank grid rather than old rows.
    AdvStringGrid1->clear();
    AdvStringGrid1->setColumnCount(header.size());
    AdvStringGrid1->setHorizontalHeaderLabels(header);
    setRows({});
    // Equal dates pass; only an end date before the start date is rejected.
    if (DateTimePicker2->date() < DateTimePicker1->date()) {
        m_ctx.messages().warning(QStringLiteral("검색 기간을 확인하시기 바랍니다."));
        return false;
    }
    return true;
}

void MonthlyStatsWindow::setRows(const std::vector<MonthlyRow>& rows)
{
    const int columns = AdvStringGrid1->columnCount();
    // One extra trailing row: for example, 5 rows give 6 grid rows, and the last has only empty
    // texts.
    AdvStringGrid1->setRowCount(static_cast<int>(rows.size()) + 1);
    Grid::Columns rules;
    // From firstRightColumn on, the cells are right-aligned and the rest left-aligned: with 1
    // (income) only column 0 is left-aligned, with 3 (expense) columns 0 to 2 are.
    rules.right = columnsFrom(firstRightColumn(), columns);
    rules.leftOthers = true;
    rules.firstColumnShade = Kit::kFixedColumnShade;
    for (int r = 0; r < AdvStringGrid1->rowCount(); ++r) {
        Formats::RowTexts cells;
        if (r < static_cast<int>(rows.size()))
            cells = MonthlyStats::monthlyCells(rows[static_cast<size_t>(r)], m_ctx.session.DollarMode);
        // Pads or cuts the texts to the header's column count, so every cell is written, the empty
        // last row included.
        cells.texts.resize(columns);
        Grid::setRow(AdvStringGrid1, r, cells.texts, rules);
        Grid::setExactAmounts(AdvStringGrid1, r, cells.amounts);
    }
}

void MonthlyStatsWindow::fitColumns()
{
    AdvStringGrid1->resizeColumnsToContents();
    for (int c = 0; c < AdvStringGrid1->columnCount(); ++c)
        AdvStringGrid1->setColumnWidth(c, AdvStringGrid1->columnWidth(c) + 8);
}

void MonthlyStatsWindow::suiButton5Click()
{
    if (!startSearch(monthlyHeader())) return;
    const QDate start = DateTimePicker1->date(), end = DateTimePicker2->date();
    // fitColumns runs after the guarded call and sizes whatever rows the grid holds by then.
    m_ctx.guarded([&] { setRows(monthlyRows(start, end)); });
    fitColumns();
}

void MonthlyStatsWindow::BitBtn1Click()
{
    // The sum search uses the same header that the first show writes.
    if (!startSearch(startHeader())) return;
    const QDate start = DateTimePicker1->date(), end = DateTimePicker2->date();
    m_ctx.guarded([&] { setRows(sumRows(start, end)); });
    fitColumns();
}

void MonthlyStatsWindow::suiButton1Click()
{
    // No startSearch here, so the preview makes no date check; TfrmInStats::preview also ignores
    // these dates and reads the pickers itself.
    const QDate start = DateTimePicker1->date(), end = DateTimePicker2->date();
    m_ctx.guarded([&] { preview(start, end); });
}

void MonthlyStatsWindow::suiButton4Click()
{
    // The figures from the first right-aligned column on; the ratios ("25%") stay text.
    AmountColumns figures;
    // For the income window this means every column but the kind name.
    for (int c = firstRightColumn(); c < AdvStringGrid1->columnCount(); ++c) figures << c;
    SaveGridToExcel(m_ctx, this, *AdvStringGrid1->model(), windowTitle(), figures);
}

// ---------------------------------------------------------------------------
// TfrmInStats

TfrmInStats::TfrmInStats(AppContext& ctx, QWidget* owner)
    : MonthlyStatsWindow(ctx, owner, QStringLiteral("헌금 항목 월별 통계"), 1184)
{
    setObjectName(QStringLiteral("frmInStats"));
}

QStringList TfrmInStats::startHeader() const { return MonthlyStats::incomeStartHeader(); }
QStringList TfrmInStats::monthlyHeader() const { return MonthlyStats::incomeMonthlyHeader(); }

// Same as pressing 검색(월별).
void TfrmInStats::BuildMonthlyIncomeStats() { suiButton5Click(); }

std::vector<MonthlyRow> TfrmInStats::monthlyRows(const QDate& start, const QDate& end)
{
    TDM& dm = m_ctx.dm();
    // The monthly rows join the period's income sums with the kind budgets; the sum rows need no
    // budgets.
    const std::vector<BudgetValue> kinds = MonthlyStats::readKindBudgets(dm);
    return MonthlyStats::incomeMonthlyRows(MonthlyStats::readIncomeSums(dm, start, end), kinds);
}

std::vector<MonthlyRow> TfrmInStats::sumRows(const QDate& start, const QDate& end)
{
    return MonthlyStats::incomeSumRows(MonthlyStats::readIncomeSums(m_ctx.dm(), start, end));
}

ReportData TfrmInStats::PrepareMonthlyIncomePrint()
{
    TDM& dm = m_ctx.dm();
    // Reads the pickers directly; the result is both kept in m_queryStats, which QueryStats
    // returns, and returned.
    m_queryStats = MonthlyStats::incomePrintData(MonthlyStats::readIncomeSums(dm, DateTimePicker1->date(),
                                                                              DateTimePicker2->date()),
                                                 MonthlyStats::readKindBudgets(dm),
                                                 MonthlyStats::monthUnit(m_ctx.session.DollarMode));
    return m_queryStats;
}

void TfrmInStats::preview(const QDate&, const QDate&)
{
    PrepareMonthlyIncomePrint();
    // longLivedReport looks first among the owner's direct children, then this window's, and only
    // then creates one parented here, so repeated previews without an owner reuse one report.
    longLivedReport<TfrmPrintInMonthly>()->preview(m_queryStats, this);
}
