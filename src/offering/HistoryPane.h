#pragma once
// The member's offerings of the year under the entry fields ("개인별 헌금
// 내역"): a table of the sums per day and kind beside the same sums as a
// stacked bar chart. Its widgets sit in the entry pane's column, so the
// history is a part of that pane rather than a frame of its own.
#include <vector>

class AppContext;
class EmptyTextTableView;
class HistoryModel;
class QBoxLayout;
class QChartView;
class QWidget;
struct HistoryRow;

class HistoryPane {
public:
    // Adds the title, the table and the chart to layout, a layout of pane.
    HistoryPane(AppContext& ctx, QWidget* pane, QBoxLayout* layout);

    // Reads and shows the member's offerings of the year; a failed read
    // keeps what is shown.
    void load(int perNum, int year);
    void clear();
    // Amounts in won or dollars as the session says.
    void applyDisplayMode();

private:
    void show(const std::vector<HistoryRow>& rows);

    AppContext& m_ctx;
    EmptyTextTableView* HistoryGrid = nullptr;
    QChartView* HistoryChart = nullptr;
    HistoryModel* m_model = nullptr;
};
