#pragma once
// The user window ("사용자 권한 관리"): the church's logins, their person in
// charge and their level. Stored passwords are never shown.
#include <QDialog>
#include <QSet>
#include <vector>

#include "admin/UserAccounts.h"

class AppContext;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TFrmSetUser : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSetUser(AppContext& ctx, QWidget* parent = nullptr);

    void LoadUserList();
    void DBAGUserListCellClick(int row);
    void CheckBox1Click();
    void BitBtn1Click();     // 모두선택
    void BitBtn4Click();     // 모두해제
    void dxButton5Click();   // 초기화
    void dxButton3Click();   // 추가
    void dxButton4Click();   // 수정
    void dxButton2Click();   // 삭제

    bool m_bEditValue = false;  // a grid cell was edited since the window was shown

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void personEdited(int row, int column);
    void postPersonEdits();
    int checkedLevel() const;
    // Warns and returns true when the user with this ID is the church's last
    // one with full rights (or the check itself failed).
    bool refuseLastFullRights(const QString& id);

    AppContext& m_ctx;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QTableWidget* DBAGUserList = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QGroupBox* GroupBox3 = nullptr;  // 부가기능 (hidden)
    std::vector<UserAccounts::User> m_users;
    int m_clickedRow = -1;
    QSet<int> m_editedRows;
    bool m_rendering = false;
};
