#pragma once
// The account pick dialog ("지출계정선택") used by the expense entry.
#include <QDialog>
#include <optional>
#include <vector>

#include "data/AccountKind.h"

class AppContext;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

struct AccountRow {
    QString Alias;
    QString GroupName;
    QString Name;
    AccountKind inouttype = AccountKind::Income;
};

class TFrmSelectAccount : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSelectAccount(AppContext& ctx, QWidget* parent = nullptr);

    // Accounts whose name contains text: the church's rows, plus the shared
    // ones when common accounts are included. Returns the number of rows.
    int GetAccountbyName(const QString& text);
    // Accounts whose code contains text: the church's and the shared rows,
    // whatever the setting. Returns the number of rows.
    int GetAccountbyCode(const QString& text);

    const std::vector<AccountRow>& rows() const { return m_rows; }
    // The current row of the list (the first after a search, or the one clicked).
    std::optional<AccountRow> currentRow() const;
    void setCurrentRow(int row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showRows();
    AppContext& m_ctx;
    std::vector<AccountRow> m_rows;
    int m_current = -1;
    QLineEdit* Edit1 = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* suiButton1 = nullptr;
    QPushButton* suiButton2 = nullptr;
};
