#pragma once
// Settings page "지출계정[항](그룹)설정": the expense account groups, the
// budget items of the expense budget.
#include <vector>

#include "admin/SetEnvPage.h"
#include "expense/AccountChart.h"

class AccountGroupsPage : public AccountChartPage {
public:
    AccountGroupsPage(AppContext& ctx, QDialog& dialog, QWidget* parent);

    void load() override;

private:
    void BitBtn5Click();  // 등록
    void BitBtn6Click();  // 수정
    void BitBtn7Click();  // 삭제
    const AccountChart::Group* selectedGroup() const;

    QTableWidget* DBAdvStringGrid2 = nullptr;
    std::vector<AccountChart::Group> m_groups;
};
