#pragma once
// The printed monthly expense statistics "지출항목 월별 통계": one line per
// budgeted account, grouped by account group with subtotals. Made once at
// start; the expense statistics window hands it its rows before each preview.
#include <QObject>

#include "report/ReportData.h"
#include "report/ReportLayout.h"
#include "report/ReportRenderer.h"

class AppContext;
class QWidget;

class TfrmPrintOutMonthly : public QObject {
    Q_OBJECT
public:
    explicit TfrmPrintOutMonthly(AppContext& ctx, QObject* parent = nullptr);

    const ReportLayout& layout() const { return m_layout; }
    // The pages for these rows (MonthlyStats::expensePrintData).
    ReportRenderer renderer(const ReportData& rows) const;
    // Shows the preview fitted to the page; printing is done from there.
    void preview(const ReportData& rows, QWidget* parent);

private:
    void buildLayout();

    AppContext& m_ctx;
    ReportLayout m_layout;
};
