#pragma once
// The expense statistics window "지출 그룹별 항목 통계": money movements per
// account within the period, labelled with the account's group, with the
// account budgets of the fiscal period; a double click lists an account's
// vouchers of the whole fiscal period.
#include "statistics/UnitInStats.h"

class TfrmOutStats : public MonthlyStatsWindow {
    Q_OBJECT
public:
    explicit TfrmOutStats(AppContext& ctx, QWidget* owner = nullptr);

    void BuildMonthlyExpenseStats();
    ReportData PrepareMonthlyExpensePrint();
    // The drill-down of a double click on row `row` (counted from 0, the first data row).
    void AdvStringGrid1DblClick(int row);

protected:
    QStringList startHeader() const override;
    QStringList monthlyHeader() const override;
    int firstRightColumn() const override { return 3; }
    std::vector<MonthlyRow> monthlyRows(const QDate& start, const QDate& end) override;
    std::vector<MonthlyRow> sumRows(const QDate& start, const QDate& end) override;
    void preview(const QDate& start, const QDate& end) override;

private:
    QLabel* Label5 = nullptr;
};
