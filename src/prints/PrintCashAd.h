#pragma once
// The bulletin list window "주보용 헌금 목록": the names of everyone who gave
// within a period to one kind (or to every kind), each name once per kind,
// shown in a grid, printed in two layouts and exported to a workbook, also in
// a horizontal form with one column per kind.
#include <QDialog>
#include <vector>

#include "prints/BulletinLists.h"

class AppContext;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class RadioGroup;
class OfferingSheetLayout;
class StepProgress;

// Shows list rows in a string grid: rows[0] holds the heads; the cells of
// the columns in `rightAligned` are right-aligned; column 0 is the narrow fixed column.
void showListGrid(QTableWidget* grid, const std::vector<QStringList>& rows, const QList<int>& rightAligned = {});

// Progress of a long list read in blocks: the count read so far under the
// dialog's text; false once "취소" was clicked.
BulletinLists::ReadProgress readingSteps(StepProgress& progress);

class TCashPrintForAd : public QDialog {
    Q_OBJECT
public:
    explicit TCashPrintForAd(AppContext& ctx, QWidget* owner = nullptr);

    void BitBtn1Click();   // "조  회"
    void BitBtn5Click();   // "미리보기1"
    void BitBtn4Click();   // "미리보기2"
    void BitBtn2Click();   // "Excel 화일로 저장"
    void Edit5Enter();     // Enter in the name box: the list query for that name
    void ComboBox6Change();

    // The rows of the last list query.
    const std::vector<BulletinLists::Giver>& result() const { return m_result; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    QWidget* buildConditionPane();
    QWidget* buildResultPane();
    void fillKindBox();
    BulletinLists::Request request() const;
    bool checkPeriod();
    bool runListQuery();
    void search();
    void preview(OfferingSheetLayout& layout);
    bool buildHorizontalForm();

    AppContext& m_ctx;
    QWidget* m_owner;
    std::vector<BulletinLists::Giver> m_result;

    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QComboBox* ComboBox6 = nullptr;
    QLabel* NameLabel = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLabel* KindLabel = nullptr;
    QComboBox* ComboBox7 = nullptr;
    RadioGroup* RadioGroup1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QTableWidget* AdvStringGrid1 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
};
