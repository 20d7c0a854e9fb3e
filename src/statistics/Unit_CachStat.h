#pragma once
// The window "예산관리(수입지부)": the income budget of the fiscal period
// against the offerings received, with four total boxes and a workbook export.
#include <QWidget>

#include "statistics/BudgetVsIncome.h"

class AppContext;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TFrmCashStat : public QWidget {
    Q_OBJECT
public:
    explicit TFrmCashStat(AppContext& ctx, QWidget* owner = nullptr);

    // Fills the grid and the total boxes for the dates (inclusive) against the
    // budget of the current fiscal period.
    void BuildBudgetVsIncome(const QDate& start, const QDate& end);

    void FormShow();
    void suiButton5Click();  // 검색
    void BitBtn2Click();     // Excel 화일저장

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    void resetGrid();

    AppContext& m_ctx;
    QString m_term;  // the fiscal period text read when last shown

    QLabel* Panel1 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QLabel* Label3 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QPushButton* suiButton5 = nullptr;
    QTableWidget* XStringGrid1 = nullptr;
    QLineEdit* CurrencyEdit1 = nullptr;
    QLineEdit* CurrencyEdit2 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLineEdit* CurrencyEdit3 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn8 = nullptr;
};
