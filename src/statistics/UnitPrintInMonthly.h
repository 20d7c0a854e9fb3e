#pragma once
// The printed monthly income statistics "헌금항목 월별 통계": made once at start;
// the income statistics window hands it its rows before each preview. Also the
// band builders both monthly prints share (A4 landscape, approval box, month
// columns, page footer).
#include <vector>

#include "report/ReportForm.h"

class AppContext;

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

// The title band (the document name, the approval box at boxLeft) and the
// framed page footer.
void addTitleAndFooter(ReportLayout& layout, double boxLeft);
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

// Printed from the rows of MonthlyStats::incomePrintData.
class TfrmPrintInMonthly : public ReportForm {
    Q_OBJECT
public:
    explicit TfrmPrintInMonthly(AppContext& ctx, QObject* parent = nullptr);

private:
    void buildLayout();
};
