#pragma once
// The day list of the main window ("금 일 헌 금 내 역"): the offerings of the
// entry date (or of a searched date range), their total and count, the sort
// choice, delete, export and close.
#include <QDate>
#include <QFrame>
#include <optional>
#include <vector>

class AppContext;
class DayListModel;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class RadioGroup;
struct OfferingRow;

// What the day list asks of the window around it.
class DayListHost {
public:
    virtual QDate entryDate() const = 0;                   // the day the list shows
    virtual void dayRowChosen(const OfferingRow& row) = 0;  // a click on a row
    virtual void closeRequested() = 0;                      // "닫 기"

protected:
    ~DayListHost() = default;
};

// The pane is the frame "PanelRight"; it reports to its host instead of
// through signals, so it needs no meta-object of its own.
class DayListPane : public QFrame {
public:
    DayListPane(AppContext& ctx, DayListHost& host, QWidget* parent);

    // The offerings of the host's entry date in the chosen order; ends any
    // row selection.
    void refresh();
    // The search range starts and ends today; captions of the display mode.
    void applySession();
    // Amounts in won or dollars as the session says.
    void applyDisplayMode();
    // Makes the just saved offering the current row (when it is listed).
    void moveTo(int perNum, const QString& kind, double cash);
    const std::vector<OfferingRow>& rows() const;

private:
    void build();
    void connectActions();
    void RangeSearch();   // "검색"
    void BitBtn2Click();  // "삭 제"
    void BitBtn4Click();  // "Excel"
    void DayListRowClicked(int row);
    void showDayList(std::vector<OfferingRow> rows);
    void showRangeList(const QDate& from, const QDate& to, int order);
    void showDayListTotals();
    void exportRangeList(const QString& title);

    AppContext& m_ctx;
    DayListHost& m_host;
    QLabel* Panel18 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QDateEdit* DateTimePicker3 = nullptr;
    QDateEdit* DateTimePicker4 = nullptr;
    QPushButton* suiButton5 = nullptr;
    RadioGroup* RadioGroup1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLineEdit* Edit3 = nullptr;  // total
    QLabel* m_totalUnit = nullptr;
    QLineEdit* Edit5 = nullptr;  // count
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    DayListModel* m_dayModel = nullptr;
    // The range the list shows, read in blocks; none while it lists one day.
    struct RangeList {
        QDate from, to;
        int order = -1;
    };
    std::optional<RangeList> m_rangeList;
};
