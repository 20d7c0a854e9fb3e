#pragma once
// Settings page "회기년도설정": the fiscal period and the carry-over of an
// earlier period's income or expense budget into the current one.
#include "admin/SetEnvPage.h"

class QComboBox;
class QLineEdit;

class FiscalPeriodPage : public SetEnvPage {
public:
    FiscalPeriodPage(AppContext& ctx, QDialog& dialog, QWidget* parent);

    void reset() override;
    // The earlier period of the last carry-over.
    const QString& previousPeriod() const { return sPrevPeriod; }

private:
    void BitBtn12Click();  // 설정저장
    void carryOver(QComboBox* source, int budgetCodeId);  // BitBtn15 [헌금], BitBtn18 [지출]
    QString periodText(QLineEdit* edit) const;
    static void setPeriodMask(QLineEdit* edit, bool masked);

    QString sPrevPeriod;
    QLineEdit* Edit5 = nullptr;      // the period
    QLineEdit* MaskEdit1 = nullptr;  // the earlier period chosen
    QComboBox* ComboBox1 = nullptr;  // earlier income periods
    QComboBox* ComboBox2 = nullptr;  // earlier expense periods
};
