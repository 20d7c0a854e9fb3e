#pragma once
// The expense account dialog ("지출계정[목] 등록"): adds accounts under a group,
// or changes the name and kinds of one account of the church.
#include <QDialog>

#include "expense/AccountChart.h"

class AppContext;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class TFrmInoutAccountEdit : public QDialog {
    Q_OBJECT
public:
    explicit TFrmInoutAccountEdit(AppContext& ctx, QWidget* parent = nullptr);

    // Add mode: empty inputs, 출금 / 비용 발생 / 없음 preselected.
    void setAddMode();
    // Edit mode for one account: code and group fixed.
    void setEditMode(const AccountChart::Account& account);

    void BitBtn1Click();  // 추가
    void BitBtn3Click();  // 수정

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillGroups();
    void groupPicked(int index);

    AppContext& m_ctx;
    QPushButton* SpeedButton1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* EditAlias = nullptr;
    QLineEdit* EditAlias1 = nullptr;
    QLabel* lbUserCode = nullptr;
    QLineEdit* EditName = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QComboBox* ComboBox4 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QList<QWidget*> m_enterChain;
    bool m_groupsFilled = false;
    bool m_filling = false;
    bool m_editingCommon = false;
    AccountChart::Account m_editing;  // the account opened in edit mode
};
