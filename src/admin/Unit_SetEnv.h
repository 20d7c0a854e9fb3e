#pragma once
// The environment settings window ("재정환경설정"): fiscal period and budget
// carry-over, offering kinds, the income budget per kind, and the expense
// account chart (groups and accounts).
#include <QDialog>
#include <QSet>
#include <vector>

#include "data/FiscalSettings.h"
#include "expense/AccountChart.h"

class AppContext;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

class TfrmSetEnv : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetEnv(AppContext& ctx, QWidget* parent = nullptr);

    enum Tab { FiscalTab = 0, KindsTab = 1, BudgetTab = 2, GroupsTab = 3, AccountsTab = 4 };
    // The tab shown first: 3 or 4 as asked, otherwise the first tab.
    void selectTab(int tab);

    // Tab 0: fiscal period and carry-over.
    void BitBtn12Click();  // 설정저장
    void BitBtn15Click();  // [헌금] carry-over
    void BitBtn18Click();  // [지출] carry-over
    // Tab 1: offering kinds.
    void LoadKindList(int codeId);
    void BitBtn11Click();  // 등록
    void BitBtn10Click();  // 삭제
    void DBGrid8CellClick(int row);
    // Tab 2: income budget.
    void LoadBudgetGrid();
    void BitBtn17Click();  // 회기년도 이력으로 저장
    // Tab 3: groups.
    void LoadGroupList();
    void BitBtn5Click();   // 등록
    void BitBtn6Click();   // 수정
    void BitBtn7Click();   // 삭제
    void BitBtn16Click();  // Excel저장
    // Tab 4: accounts.
    void LoadAccountList();
    void BitBtn1Click();   // 등록
    void BitBtn2Click();   // 수정
    void BitBtn3Click();   // 삭제
    void BitBtn4Click();   // Excel저장
    void setAccountGrouping(bool grouped);
    bool accountGrouping() const { return m_grouped; }

    QString sPrevPeriod;        // the earlier period of the last carry-over
    bool m_bEditValue = false;  // the budget grid was edited

    // Set by the last Excel저장 (empty when cancelled): for the caller and tests.
    QString lastExportPath() const { return m_lastExport; }

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildFiscalTab(QWidget* page);
    void buildKindsTab(QWidget* page);
    void buildBudgetTab(QWidget* page);
    void buildGroupsTab(QWidget* page);
    void buildAccountsTab(QWidget* page);
    QPushButton* closeButton(QWidget* page, const QString& name);

    void FormShow();
    void loadTab(int index);
    void carryOver(QComboBox* source, int budgetCodeId);
    QString periodText(QLineEdit* edit) const;
    void setPeriodMask(QLineEdit* edit, bool masked);

    // Income budget grid: edits are written to the kind when the cursor leaves the row.
    void budgetCellChanged(int row, int column);
    void postBudgetRow(int row);
    void renderBudgetRow(int row);
    bool askToPostPendingBudget();

    // The include-common-accounts boxes of tabs 3 and 4 stay in step with the setting.
    void includeCommonClicked(bool checked);
    void renderAccounts();
    const AccountChart::Group* selectedGroup() const;
    const AccountChart::Account* selectedAccount() const;

    AppContext& m_ctx;
    QTabWidget* PageControl1 = nullptr;
    // tab 0
    QLabel* lbWelcome = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* MaskEdit1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QPushButton* BitBtn12 = nullptr;
    QPushButton* BitBtn15 = nullptr;
    QPushButton* BitBtn18 = nullptr;
    // tab 1
    QLineEdit* Edit1 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QTableWidget* DBGrid8 = nullptr;
    std::vector<FiscalSettings::Kind> m_kinds;
    // tab 2
    QTableWidget* RxDBGrid1 = nullptr;
    std::vector<FiscalSettings::Kind> m_budgetKinds;
    QSet<int> m_pendingRows;  // rows edited but not yet written
    bool m_rendering = false;
    // tab 3
    QTableWidget* DBAdvStringGrid2 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    std::vector<AccountChart::Group> m_groups;
    // tab 4
    QTableWidget* DBAdvStringGrid1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    std::vector<AccountChart::Account> m_accounts;
    std::vector<int> m_rowAccount;  // grid row -> account index, -1 on a group heading
    bool m_grouped = false;

    QString m_lastExport;
};
