#pragma once
// The printed monthly expense statistics "지출항목 월별 통계": one line per
// budgeted account, grouped by account group with subtotals. Made once at
// start; the expense statistics window hands it its rows before each preview.
#include "report/ReportForm.h"

class AppContext;

// Printed from the rows of MonthlyStats::expensePrintData.
class TfrmPrintOutMonthly : public ReportForm {
    Q_OBJECT
public:
    explicit TfrmPrintOutMonthly(AppContext& ctx, QObject* parent = nullptr);

private:
    void buildLayout();
};
