#pragma once
// The login dialog: checks the user ID and password against the user rows,
// limits the attempts, remembers the user ID, fills the session.
#include <QDialog>

class AppContext;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordDlg(AppContext& ctx, QWidget* mainWindow = nullptr);

    void AdvGlassButton1Click();  // the login button
    void Label7Click();           // forced update
    void restoreRememberedLogin();
    int attempts() const { return m_attempts; }

    static const char* const kShortcutName;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createDesktopShortcut();
    void endProgram();
    bool tryLogin();

    AppContext& m_ctx;
    int m_attempts = 0;
    QLineEdit* UserID = nullptr;
    QLineEdit* Password = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* AdvGlassButton1 = nullptr;
    QLabel* Label7 = nullptr;
};
