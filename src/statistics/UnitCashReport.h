#pragma once
// The cash book window "현금출납장": the period pickers, the grid of the cash
// book, its workbook export and the settlement report.
#include <QAbstractTableModel>
#include <array>
#include <optional>
#include <QPointer>
#include <QWidget>

#include "statistics/CashBook.h"
#include "statistics/UnitPrintWeekStat.h"

class AppContext;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;

// The grid's rows as display texts; column 0 looks like a fixed column.
class CashBookModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setRows(std::vector<QStringList> rows);
    // The book's rows formatted in the session's currency.
    void setBook(const CashBook& book, bool dollarMode);
    void clear() { setRows({}); }
    const std::vector<QStringList>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<QStringList> m_rows;
    // Per row the exact 입금액, 출금액 and 잔액 behind their texts (Grid::kAmountRole).
    std::vector<std::array<std::optional<double>, 3>> m_amounts;
};

class TFrmCashReport : public QWidget {
    Q_OBJECT
public:
    // The settlement report is the long-lived one the main window (`owner`)
    // holds; a window made without one gets its own.
    explicit TFrmCashReport(AppContext& ctx, QWidget* owner = nullptr, TFrmWeekStat* report = nullptr);

    // Computes the cash book for the dates in the pickers into the grid.
    void BuildCashBook();

    void suiButton5Click();  // 검색
    void suiButton2Click();  // 새로고침
    void suiButton4Click();  // 엑셀변환
    void BitBtn6Click();     // 재정결산보고

    CashBookModel* model() const { return m_model; }
    TFrmWeekStat* report() const { return m_report; }
    // Sizes each column to its widest text (header included).
    void fitColumns();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    QWidget* buildTopPanel();
    QWidget* buildBottomPanel();

    AppContext& m_ctx;
    QPointer<TFrmWeekStat> m_report;
    CashBookModel* m_model = nullptr;
    bool m_shown = false;

    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QPushButton* suiButton5 = nullptr;
    QLabel* Label5 = nullptr;
    QTableView* AdvStringGrid1 = nullptr;
    QPushButton* suiButton1 = nullptr;
    QPushButton* suiButton2 = nullptr;
    QPushButton* suiButton4 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    QPushButton* suiButton3 = nullptr;
};
