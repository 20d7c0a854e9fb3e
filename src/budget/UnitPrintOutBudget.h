#pragma once
// The printed expense budget comparison "예산현황(지출지부)": made once at start
// and given the rows of the budget window before each preview.
#include <QObject>

#include "report/ReportData.h"
#include "report/ReportLayout.h"
#include "report/ReportRenderer.h"

class AppContext;
class QWidget;

class TfrmPrintOutBudget : public QObject {
    Q_OBJECT
public:
    explicit TfrmPrintOutBudget(AppContext& ctx, QObject* parent = nullptr);

    const ReportLayout& layout() const { return m_layout; }

    // The pages for these rows (as OpenBudgetReportQuery returns them).
    ReportRenderer renderer(const ReportData& rows) const;
    // Shows the preview fitted to the page; printing is done from there.
    void preview(const ReportData& rows, QWidget* parent);

private:
    void buildLayout();
    void buildTitle();
    void buildColumns();

    AppContext& m_ctx;
    ReportLayout m_layout;
};
