#pragma once
// The expense budget window "예산관리(지출지부)": the period's budget lines
// against what was spent, with the entry dialog, the expense list of a line,
// the workbook export and the printed comparison.
#include <QDialog>
#include <QPointer>

#include "budget/BudgetGrid.h"
#include "budget/UnitPrintOutBudget.h"

class AppContext;
class CurrencyEdit;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;
class TFrmAddBudget;

class TFrmSetBudget : public QDialog {
    Q_OBJECT
public:
    // The printed comparison is the long-lived one the main window (`owner`)
    // holds; a window made without one gets its own.
    explicit TFrmSetBudget(AppContext& ctx, QWidget* owner = nullptr, TfrmPrintOutBudget* report = nullptr);

    // Rebuilds the comparison for the pickers' dates.
    void BuildBudgetGrid();

    void suiButton5Click();                 // 검색
    void DBAdvStringGrid1DblClick(int row); // expense list of the line
    void BitBtn16Click();                   // Excel저장
    void suiButton1Click();                 // 미리보기
    void BitBtn5Click();                    // 등록
    void BitBtn6Click();                    // 수정
    void BitBtn7Click();                    // 삭제

    const BudgetGrid::Grid& grid() const { return m_grid; }
    TfrmPrintOutBudget* report() const { return m_report; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    QWidget* buildSearchRow();
    QWidget* buildTotalsRow();
    void showGrid();
    QString cell(int row, int column) const;
    // The selected budget line's row, or -1 (no selection, or the totals row).
    int selectedLine() const;
    void runDialog(TFrmAddBudget* dialog);

    AppContext& m_ctx;
    QPointer<TfrmPrintOutBudget> m_report;
    QString m_period;
    bool m_shown = false;
    BudgetGrid::Grid m_grid;

    QLabel* Panel18 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QPushButton* suiButton5 = nullptr;
    QTableWidget* DBAdvStringGrid1 = nullptr;
    QLabel* Label5 = nullptr;
    CurrencyEdit* cxCurrencyEdit1 = nullptr;
    CurrencyEdit* CurrencyEdit2 = nullptr;
    QLabel* StaticText1 = nullptr;
    CurrencyEdit* CurrencyEdit3 = nullptr;
    QPushButton* suiButton1 = nullptr;
    QPushButton* BitBtn16 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* BitBtn8 = nullptr;
};
