#pragma once
// The monthly statistics windows: "헌금 항목 월별 통계" (offering kinds) here
// and "지출 그룹별 항목 통계" (accounts, UnitOutStats.h) built on the same frame:
// period pickers, a monthly and a sum search, the grid, its preview and its
// workbook export.
#include <QWidget>

#include "report/ReportData.h"
#include "statistics/MonthlyStats.h"

class AppContext;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;
class TfrmPrintInMonthly;

class MonthlyStatsWindow : public QWidget {
    Q_OBJECT
public:
    QTableWidget* grid() const { return AdvStringGrid1; }
    // The rows the last preview printed (the statistics query lent to the report).
    const ReportData& QueryStats() const { return m_queryStats; }

    void suiButton5Click();  // 검색(월별)
    void BitBtn1Click();     // 검색(합산)
    void suiButton1Click();  // 미리보기
    void suiButton4Click();  // 엑셀저장

protected:
    MonthlyStatsWindow(AppContext& ctx, QWidget* owner, const QString& caption, int width);

    // What each window fills in.
    virtual QStringList startHeader() const = 0;
    virtual QStringList monthlyHeader() const = 0;
    virtual int firstRightColumn() const = 0;
    virtual std::vector<MonthlyRow> monthlyRows(const QDate& start, const QDate& end) = 0;
    virtual std::vector<MonthlyRow> sumRows(const QDate& start, const QDate& end) = 0;
    virtual void preview(const QDate& start, const QDate& end) = 0;

    // Starts a search: writes the header and an empty grid; false (after the
    // warning) when the end date is before the start date.
    bool startSearch(const QStringList& header);
    // The data rows below the header, one empty row at the end; each amount
    // cell keeps its exact amount for the workbook.
    void setRows(const std::vector<MonthlyRow>& rows);
    void fitColumns();

    // The long-lived print layout the main window holds; a window without one makes its own.
    template <class Report>
    Report* longLivedReport()
    {
        QWidget* owner = parentWidget();
        if (auto* r = owner ? owner->findChild<Report*>(QString(), Qt::FindDirectChildrenOnly) : nullptr) return r;
        if (auto* own = findChild<Report*>(QString(), Qt::FindDirectChildrenOnly)) return own;
        return new Report(m_ctx, this);
    }

    void showEvent(QShowEvent* event) override;

    AppContext& m_ctx;
    ReportData m_queryStats;
    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QPushButton* suiButton5 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QTableWidget* AdvStringGrid1 = nullptr;
    QPushButton* suiButton1 = nullptr;
    QPushButton* suiButton4 = nullptr;
    QPushButton* suiButton2 = nullptr;
    QPushButton* suiButton3 = nullptr;
    QWidget* m_bottom = nullptr;  // the button row, for a hint label

private:
    void buildUi();
    bool m_shown = false;
};

class TfrmInStats : public MonthlyStatsWindow {
    Q_OBJECT
public:
    explicit TfrmInStats(AppContext& ctx, QWidget* owner = nullptr);

    void BuildMonthlyIncomeStats();
    ReportData PrepareMonthlyIncomePrint();

protected:
    QStringList startHeader() const override;
    QStringList monthlyHeader() const override;
    int firstRightColumn() const override { return 1; }
    std::vector<MonthlyRow> monthlyRows(const QDate& start, const QDate& end) override;
    std::vector<MonthlyRow> sumRows(const QDate& start, const QDate& end) override;
    void preview(const QDate& start, const QDate& end) override;
};
