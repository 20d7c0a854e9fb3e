#pragma once
// The budget entry dialog "예산추가": adds expense budget lines for accounts to
// the current fiscal period, or changes the amount and note of a line.
#include <QDialog>

class AppContext;
class CurrencyEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TFrmAddBudget : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAddBudget(AppContext& ctx, QWidget* parent = nullptr);

    // Add mode: pick an account, "수정" disabled.
    void setAddMode();
    // Edit mode for a line of the grid: code, group, name and amount text as shown there.
    void setEditMode(const QString& code, const QString& group, const QString& name, const QString& amountText);

    void ComboBox1Change();  // account picked
    void BitBtn1Click();     // 추가
    void BitBtn3Click();     // 수정

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    void fillAccounts();

    AppContext& m_ctx;
    bool m_filled = false;
    QPushButton* SpeedButton1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* Label6 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLineEdit* EditAlias = nullptr;
    QLineEdit* EditName0 = nullptr;
    QLineEdit* EditName = nullptr;
    CurrencyEdit* CurrencyEdit1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn2 = nullptr;
};
