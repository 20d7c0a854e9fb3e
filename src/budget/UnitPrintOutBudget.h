#pragma once
// The printed expense budget comparison "예산현황(지출지부)": made once at start
// and given the rows of the budget window before each preview.
#include "report/ReportForm.h"

class AppContext;

// Printed from the rows as OpenBudgetReportQuery returns them.
class TfrmPrintOutBudget : public ReportForm {
    Q_OBJECT
public:
    explicit TfrmPrintOutBudget(AppContext& ctx, QObject* parent = nullptr);

protected:
    // Adds the group and report totals the footers print.
    ReportData printedRows(const ReportData& rows) const override;

private:
    void buildLayout();
    void buildTitle();
    void buildColumns();
};
