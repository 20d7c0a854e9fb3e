#pragma once
// The offering search window "헌금종류별 기간별 총금액": totals per offering kind
// within a period, for all kinds, one kind or one giver's name, with export,
// preview and print. The other query windows are built on it: they keep its
// controls and redefine the search, the grid and the prints.
#include <QDialog>
#include <optional>
#include <vector>

#include "data/MemberCache.h"
#include "queries/OfferingSearch.h"

class AppContext;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class RadioGroup;
class SearchListLayout;
class TPrintSearchCash;

class TCashSearch : public QDialog {
    Q_OBJECT
public:
    explicit TCashSearch(AppContext& ctx, QWidget* owner = nullptr);

    // Button actions (also called by tests).
    virtual void BitBtn1Click();       // "조  회"
    virtual void BitBtn5Click();       // "출력미리보기"
    virtual void BitBtn4Click();       // "검색결과출력"
    virtual void BitBtn2Click();       // "Excel 화일저장"
    virtual void SpeedButton1Click();  // name pick
    void ComboBox6Change();            // search field switched

    OfferingSearch::Field searchField() const;
    // The kind box text (search field "헌금종류") or the name box text ("이름").
    QString searchText() const;
    // The result of the last search in this window.
    const std::vector<OfferingSearch::KindTotal>& result() const { return m_result; }
    double m_iCashSumValue = 0;

protected:
    void showEvent(QShowEvent* event) override;

    // Runs the search; false when the period was refused.
    virtual bool runSearch();
    // Fills the plain search list with the last result and its lines.
    virtual void fillSearchList(TPrintSearchCash& report);
    // A member was chosen in the pick list (the name box already shows its name).
    virtual void memberPicked(const MemberRow& member);

    // Shows the grid: rows[0] holds the heads, the rest the cells.
    void showGrid(const std::vector<QStringList>& rows);
    void clearGrid();
    // The standard lines of the search list: "검색기간 : ..." and "검색어 : ...".
    void fillSearchLines(SearchListLayout& report) const;
    // Checks the period; warns when its first day lies after its last.
    bool checkPeriod();
    TPrintSearchCash& searchList();
    // Replaces the items of the order choice ("정렬방식"); the first is chosen.
    void setOrderItems(const QStringList& items);

    AppContext& m_ctx;
    QWidget* m_owner;

    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QComboBox* ComboBox6 = nullptr;
    QLabel* NameLabel = nullptr;
    QLineEdit* Edit5 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLabel* KindLabel = nullptr;
    QComboBox* ComboBox7 = nullptr;
    RadioGroup* RadioGroup1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* GridTitle = nullptr;
    QTableWidget* AdvStringGrid1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* UnitLabel = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;

private:
    void buildUi();
    QWidget* buildConditionPane();
    QWidget* buildResultPane();
    void fillKindBox();
    void pickMember();

    std::vector<OfferingSearch::KindTotal> m_result;
    TPrintSearchCash* m_searchList = nullptr;
};
