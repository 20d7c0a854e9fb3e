#pragma once
// Settings page "지출계정[목]설정": the expense accounts, listed as read or
// grouped under their group names.
#include <vector>

#include "admin/SetEnvPage.h"
#include "expense/AccountChart.h"

class ExpenseAccountsPage : public AccountChartPage {
public:
    ExpenseAccountsPage(AppContext& ctx, QDialog& dialog, QWidget* parent);

    void reset() override;
    void load() override;
    // Rows grouped under their group names (a click on the heading of 그룹명).
    void setAccountGrouping(bool grouped);
    bool accountGrouping() const { return m_grouped; }

private:
    void BitBtn1Click();  // 등록
    void BitBtn2Click();  // 수정
    void BitBtn3Click();  // 삭제
    void renderAccounts();
    const AccountChart::Account* selectedAccount() const;

    QTableWidget* DBAdvStringGrid1 = nullptr;
    std::vector<AccountChart::Account> m_accounts;
    std::vector<int> m_rowAccount;  // grid row -> account index, -1 on a group heading
    bool m_grouped = false;
};
