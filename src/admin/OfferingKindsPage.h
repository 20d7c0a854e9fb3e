#pragma once
// Settings page "헌금항목설정": the offering kinds, each kept apart from the
// statistics or not.
#include <vector>

#include "admin/SetEnvPage.h"
#include "data/FiscalSettings.h"

class QCheckBox;
class QLineEdit;

class OfferingKindsPage : public SetEnvPage {
public:
    OfferingKindsPage(AppContext& ctx, QDialog& dialog, QWidget* parent);

    void reset() override;
    void load() override;

private:
    void BitBtn11Click();  // 등록
    void BitBtn10Click();  // 삭제
    void DBGrid8CellClick(int row);

    QLineEdit* Edit1 = nullptr;      // the kind's name
    QCheckBox* CheckBox3 = nullptr;  // "별도관리(통계에서 제외)"
    QTableWidget* DBGrid8 = nullptr;
    std::vector<FiscalSettings::Kind> m_kinds;
};
