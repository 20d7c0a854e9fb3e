#pragma once
// The settlement report layout "재정결산보고": made once at start and filled by
// the cash book window for the period in its pickers.
#include <optional>

#include "report/ReportForm.h"
#include "statistics/Settlement.h"

class AppContext;

// Its layout (QuickRep1) keeps the labels of the last fill.
class TFrmWeekStat : public ReportForm {
    Q_OBJECT
public:
    explicit TFrmWeekStat(AppContext& ctx, QObject* parent = nullptr);

    // The carried-over balance of the latest cash book as the cash book shows
    // it; the report counts the amount shown, so that its figures add up on
    // paper. Before the first cash book the label reads "금액".
    const QString& carryOverText() const { return m_carryOverText; }
    void setCarryOver(const QString& text);

    // Fills the labels and the expense list for the period. Without a cash book
    // computed since start the error is told and nothing is returned.
    std::optional<ReportRenderer> prepareReport(const QDate& start, const QDate& end);
    // Fills the report and shows its preview; printing is done from there.
    void FillSettlementReport(const QDate& start, const QDate& end, QWidget* previewParent);

    // Figures of the latest fill.
    const SettlementFigures& figures() const { return m_figures; }

private:
    // The expense list of the period, its labels filled; none without a cash book.
    std::optional<ReportData> fill(const QDate& start, const QDate& end);
    void buildLayout();
    void buildTitleBand();
    void setText(const QString& element, const QString& text);
    void showFigures(const SettlementFigures& f);

    AppContext& m_ctx;
    QString m_carryOverText = QStringLiteral("금액");  // the label's design text
    std::optional<double> m_carryOver;             // the label's amount; none while it shows none
    SettlementFigures m_figures;
};
