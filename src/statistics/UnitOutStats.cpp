/*
 * Fills the shared monthly frame with per-account expense figures and adds a drill-down. The
 * constructor puts a hint label at the front of the bottom button row and routes grid double
 * clicks to AdvStringGrid1DblClick. The monthly rows, sum rows and print data read the expense
 * sums for the picked period; the rows resolve accounts through dm.CodeMngList. The monthly and
 * print paths also read budgets for the value ReadCodeValue(20) returns, the same value that gives
 * the fiscal bounds for the drill-down.
 */
#include "statistics/UnitOutStats.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QLabel>
#include <QTableWidget>

#include "data/AppContext.h"
#include "data/DataModule.h"
#include "base/FiscalPeriod.h"
#include "expense/UnitOutList.h"
#include "statistics/MonthlyStats.h"
#include "statistics/UnitPrintOutMonthly.h"
#include "widgets/Kit.h"

TfrmOutStats::TfrmOutStats(AppContext& ctx, QWidget* owner)
    : MonthlyStatsWindow(ctx, owner, QStringLiteral("지출 그룹별 항목 통계"), 1194)
{
    setObjectName(QStringLiteral("frmOutStats"));
    Label5 = new QLabel(QStringLiteral("그룹을 더블클릭하면 그룹 내의 항목에 대한 지출리스트를 확인할 수 있습니다."), m_bottom);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setStyleSheet(Kit::noteStyle());
    // Index 0 puts the hint before the buttons; the cast relies on the base building that row as a
    // QHBoxLayout.
    static_cast<QBoxLayout*>(m_bottom->layout())->insertWidget(0, Label5);
    connect(AdvStringGrid1, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { AdvStringGrid1DblClick(row); });
}

QStringList TfrmOutStats::startHeader() const { return MonthlyStats::expenseStartHeader(); }
QStringList TfrmOutStats::monthlyHeader() const { return MonthlyStats::expenseMonthlyHeader(); }

void TfrmOutStats::BuildMonthlyExpenseStats() { suiButton5Click(); }

std::vector<MonthlyRow> TfrmOutStats::monthlyRows(const QDate& start, const QDate& end)
{
    TDM& dm = m_ctx.dm();
    const std::vector<ExpenseBudgetRow> budgets = MonthlyStats::readExpenseBudgets(dm, dm.ReadCodeValue(20));
    return MonthlyStats::expenseMonthlyRows(MonthlyStats::readExpenseSums(dm, start, end), dm.CodeMngList, budgets);
}

std::vector<MonthlyRow> TfrmOutStats::sumRows(const QDate& start, const QDate& end)
{
    TDM& dm = m_ctx.dm();
    return MonthlyStats::expenseSumRows(MonthlyStats::readExpenseSums(dm, start, end), dm.CodeMngList);
}

ReportData TfrmOutStats::PrepareMonthlyExpensePrint()
{
    TDM& dm = m_ctx.dm();
    m_queryStats = MonthlyStats::expensePrintData(MonthlyStats::readExpenseBudgets(dm, dm.ReadCodeValue(20)),
                                                  MonthlyStats::readExpenseSums(dm, DateTimePicker1->date(),
                                                                                DateTimePicker2->date()),
                                                  MonthlyStats::monthUnit(m_ctx.session.DollarMode));
    return m_queryStats;
}

void TfrmOutStats::preview(const QDate&, const QDate&)
{
    PrepareMonthlyExpensePrint();
    longLivedReport<TfrmPrintOutMonthly>()->preview(m_queryStats, this);
}

void TfrmOutStats::AdvStringGrid1DblClick(int row)
{
    // A missing item, as in the trailing empty row, yields empty text instead of a null
    // dereference.
    auto text = [&](int column) {
        const QTableWidgetItem* item = AdvStringGrid1->item(row, column);
        return item ? item->text() : QString();
    };
    // Columns 0 and 1 form the title, e.g. "■ 지출항목 - A|B"; column 2 is the alias the query filters
    // by.
    const QString title = QStringLiteral("■ 지출항목 - ") + text(0) + QLatin1Char('|') + text(1);
    const QString alias = text(2);
    m_ctx.guarded([&] {
        TDM& dm = m_ctx.dm();
        // The shared list is fetched and titled before the fiscal check, so it gets the title even
        // when the warning follows.
        TFrmOutList* list = TFrmOutList::shared(m_ctx, this);
        list->setTitle(title);
        const std::optional<FiscalBounds> fiscal = fiscalBounds(dm.ReadCodeValue(20));
        // Without fiscal bounds only the warning shows, and no list query is passed.
        if (!fiscal) {
            m_ctx.messages().warningYes(QString::fromUtf8(kFiscalPeriodMissing));
            return;
        }
        const QDate start = fiscal->start, end = fiscal->end;
        // Captures by value, so the query does not rely on this call's locals whenever showList
        // runs it.
        list->showList(title, [alias, start, end](TDM& db) {
            return MonthlyStats::readAccountBookings(db, alias, start, end);
        });
    });
}
