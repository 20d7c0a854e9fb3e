#pragma once
// The environment settings window ("재정환경설정"): one page per tab — fiscal
// period and budget carry-over, offering kinds, the income budget per kind,
// and the expense account chart (groups and accounts).
#include <QDialog>

class AccountGroupsPage;
class AppContext;
class ExpenseAccountsPage;
class FiscalPeriodPage;
class IncomeBudgetPage;
class OfferingKindsPage;
class QTabWidget;
class SetEnvPage;

class TfrmSetEnv : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetEnv(AppContext& ctx, QWidget* parent = nullptr);

    enum Tab { FiscalTab = 0, KindsTab = 1, BudgetTab = 2, GroupsTab = 3, AccountsTab = 4 };
    // The tab shown first: 3 or 4 as asked, otherwise the first tab.
    void selectTab(int tab);

    FiscalPeriodPage* fiscalPage() const { return m_fiscal; }
    IncomeBudgetPage* budgetPage() const { return m_budget; }
    ExpenseAccountsPage* accountsPage() const { return m_accounts; }
    // Set by the current page's last Excel저장 (empty when cancelled): for the caller and tests.
    QString lastExportPath() const;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    SetEnvPage* page(int index) const;
    void FormShow();
    // The include-common-accounts boxes of the two chart pages stay in step with the setting.
    void includeCommonClicked(bool checked);

    AppContext& m_ctx;
    QTabWidget* PageControl1 = nullptr;
    FiscalPeriodPage* m_fiscal = nullptr;
    OfferingKindsPage* m_kinds = nullptr;
    IncomeBudgetPage* m_budget = nullptr;
    AccountGroupsPage* m_groups = nullptr;
    ExpenseAccountsPage* m_accounts = nullptr;
};
