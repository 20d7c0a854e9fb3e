#pragma once
// The settlement report layout "재정결산보고": made once at start and filled by
// the cash book window for the period in its pickers.
#include <QDate>
#include <QObject>
#include <optional>

#include "report/ReportLayout.h"
#include "report/ReportRenderer.h"
#include "statistics/Settlement.h"

class AppContext;
class QWidget;

class TFrmWeekStat : public QObject {
    Q_OBJECT
public:
    explicit TFrmWeekStat(AppContext& ctx, QObject* parent = nullptr);

    // The page layout (QuickRep1); its labels keep the last filled values.
    const ReportLayout& layout() const { return m_layout; }

    // The carried-over balance of the latest cash book, as the cash book shows
    // it, and its value. Before the first cash book the label reads "금액".
    const QString& carryOverText() const { return m_carryOverText; }
    void setCarryOver(const QString& text, double value);

    // Fills the labels and the expense list for the period. Without a cash book
    // computed since start the error is told and nothing is returned.
    std::optional<ReportRenderer> prepareReport(const QDate& start, const QDate& end);
    // Fills the report and shows its preview; printing is done from there.
    void FillSettlementReport(const QDate& start, const QDate& end, QWidget* previewParent);

    // Figures of the latest fill.
    const SettlementFigures& figures() const { return m_figures; }

private:
    void buildLayout();
    void buildTitleBand();
    void setText(const QString& element, const QString& text);
    void showFigures(const SettlementFigures& f);

    AppContext& m_ctx;
    ReportLayout m_layout;
    QString m_carryOverText = QStringLiteral("금액");  // the label's design text
    std::optional<double> m_carryOver;             // none until a cash book was computed
    SettlementFigures m_figures;
};
