#pragma once
// Settings page "예산설정": the income budget per offering kind. An edited
// amount is written to its kind when the cursor leaves the row; "회기년도
// 이력으로 저장" also keeps the whole budget under the fiscal period.
#include <QSet>
#include <vector>

#include "admin/SetEnvPage.h"
#include "data/FiscalSettings.h"

class IncomeBudgetPage : public SetEnvPage {
public:
    IncomeBudgetPage(AppContext& ctx, QDialog& dialog, QWidget* parent);

    void reset() override;
    void load() override;
    // Edits not yet written are offered for writing.
    void closing() override;
    // An amount was edited since the window was shown.
    bool edited() const { return m_bEditValue; }

private:
    void BitBtn17Click();  // 회기년도 이력으로 저장
    void budgetCellChanged(int row, int column);
    void postBudgetRow(int row);
    void renderBudgetRow(int row);
    bool askToPostPendingBudget();

    QTableWidget* RxDBGrid1 = nullptr;
    std::vector<FiscalSettings::Kind> m_budgetKinds;
    QSet<int> m_pendingRows;  // rows edited but not yet written
    bool m_rendering = false;
    bool m_bEditValue = false;
};
