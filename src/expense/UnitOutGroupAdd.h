#pragma once
// The expense group dialog ("지출계정[항]그룹설정"): adds groups, or edits the
// name and description of one group of the church.
#include <QDialog>

#include "expense/AccountChart.h"

class AppContext;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TFrmOutGroupAdd : public QDialog {
    Q_OBJECT
public:
    explicit TFrmOutGroupAdd(AppContext& ctx, QWidget* parent = nullptr);

    // Add mode: empty inputs, "수정" disabled.
    void setAddMode();
    // Edit mode for a group of the church: code fixed, "추가" disabled.
    void setEditMode(const AccountChart::Group& group);

    void BitBtn1Click();  // 추가
    void BitBtn3Click();  // 수정

private:
    AppContext& m_ctx;
    QPushButton* SpeedButton1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QLineEdit* EditAlias = nullptr;
    QLineEdit* EditName = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLineEdit* CurrencyEdit1 = nullptr;
    QLabel* lbAmount = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    bool m_editingCommon = false;
};
