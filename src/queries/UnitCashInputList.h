#pragma once
// "입력순 자료조회": every offering of a period in the order of entry (not of
// date), with its total and count, export, preview and print. A new window is
// made at every opening; several may be open at once.
#include <QDialog>
#include <memory>
#include <vector>

#include "queries/OfferingListGrid.h"

class AppContext;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TPrintSearchCash;

class TfrmCashInputList : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCashInputList(AppContext& ctx, QWidget* owner = nullptr);

    void BitBtn1Click();  // "조  회"
    void BitBtn5Click();  // "출력미리보기"
    void BitBtn4Click();  // "검색결과출력"
    void BitBtn2Click();  // "Excel 화일저장"

    double m_iCashSumValue = 0;

private:
    void buildUi();
    QWidget* buildConditionPane();
    QWidget* buildResultPane();
    bool runSearch();
    // The plain list filled with `rows`.
    TPrintSearchCash& filledList(const std::vector<SortedQueries::Offering>& rows);
    // The plain list of every row of the last search; none when the reading was stopped.
    TPrintSearchCash* listOfLastSearch();

    AppContext& m_ctx;
    QWidget* m_owner;
    std::unique_ptr<OfferingListGrid> m_list;

    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QTableWidget* AdvStringGrid1 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
};
