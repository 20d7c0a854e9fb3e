#pragma once
// The password change dialog ("비밀번호 변경") of the logged-in user.
#include <QDialog>

class AppContext;
class QLineEdit;
class QPushButton;

class TFrmChangeCashPass : public QDialog {
    Q_OBJECT
public:
    explicit TFrmChangeCashPass(AppContext& ctx, QWidget* parent = nullptr);

    // "비밀번호 변경": checks, changes, and closes the dialog whatever the outcome.
    void oxButton1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool changePassword();  // true when the password was changed
    void clearFields();

    AppContext& m_ctx;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QPushButton* oxButton1 = nullptr;
    QPushButton* oxButton2 = nullptr;
};
