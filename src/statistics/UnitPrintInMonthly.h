#pragma once
// The printed monthly income statistics "헌금항목 월별 통계": made once at start;
// the income statistics window hands it its rows before each preview. Also the
// band builders both monthly prints share (A4 landscape, approval box, month
// columns, page footer).
#include <QObject>
#include <vector>

#include "report/ReportData.h"
#include "report/ReportLayout.h"
#include "report/ReportRenderer.h"

class AppContext;
class QWidget;

namespace MonthlyPrint {

// One printed column: left edge and width in mm.
struct Column {
    double left = 0;
    double width = 0;
};

// Label columns of the given widths, then twelve months, 합계, the budget
// column, 비율(%) and 차액, laid side by side from the left edge.
std::vector<Column> columns(const std::vector<double>& labelWidths);

// A framed cell with its text, field or sum kept off the frame. The bands of
// the tables are not framed themselves: their cells are.
ReportElement& textCell(ReportBand& band, const QRectF& mm, const QString& text);
ReportElement& fieldCell(ReportBand& band, const QRectF& mm, const QString& column, const QString& mask);
ReportElement& sumCell(ReportBand& band, const QRectF& mm, const QString& column, const QString& mask);

// Page, title band with the approval box at boxLeft, framed page footer.
void setUpPage(ReportLayout& layout, const QString& title, double boxLeft);
// The header cells after the label columns: "1월".."12월", "합계", budget, "비율(%)", "차액".
void addFigureHeaders(ReportBand& band, const std::vector<Column>& cols, size_t firstFigure,
                      const QString& budgetCaption);

// Field or sum cells of the figure columns: Mon1..Mon12, total, budget,
// ratio, difference. Sums cover the band's own group (or the whole report).
void addFigureFields(ReportBand& band, const std::vector<Column>& cols, size_t firstFigure,
                     const QString& budgetColumn, double monthPt, double totalPt);
void addFigureSums(ReportBand& band, const std::vector<Column>& cols, size_t firstFigure,
                   const QString& budgetColumn, const QString& ratioColumn, double pt, bool bold);

inline const char* const kAmountMask = "###,###";
inline const char* const kRatioMask = "###,###.##";

}  // namespace MonthlyPrint

class TfrmPrintInMonthly : public QObject {
    Q_OBJECT
public:
    explicit TfrmPrintInMonthly(AppContext& ctx, QObject* parent = nullptr);

    const ReportLayout& layout() const { return m_layout; }
    // The pages for these rows (MonthlyStats::incomePrintData).
    ReportRenderer renderer(const ReportData& rows) const;
    // Shows the preview fitted to the page; printing is done from there.
    void preview(const ReportData& rows, QWidget* parent);

private:
    void buildLayout();

    AppContext& m_ctx;
    ReportLayout m_layout;
};
