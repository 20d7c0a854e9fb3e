#pragma once
// The pledge window "작정 헌금 관리 화면": the church's pledge list, the input
// of a member's pledge with what was given of the kind within its period, and
// the member's pledge against the church's pledges.
#include <QAbstractTableModel>
#include <QDialog>
#include <optional>
#include <vector>

#include "budget/Pledges.h"

class AppContext;
class CurrencyEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

// The pledge list as a data grid: shown columns name, termrecord, term, Ext;
// the header's UserRole gives the field names, EditRole the stored values.
class PledgeListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setRows(std::vector<Pledges::PledgeRow> rows);
    const std::vector<Pledges::PledgeRow>& rows() const { return m_rows; }
    void setDollarMode(bool dollarMode) { m_dollar = dollarMode; }
    int rowOfRecNo(int recNo) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<Pledges::PledgeRow> m_rows;
    bool m_dollar = false;
};

class TFrmDecisionContri : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDecisionContri(AppContext& ctx, QWidget* owner = nullptr);

    void ClearPledgeInputs();
    void FindMemberByName();
    void ShowPledgeStatistics();
    void OpenPledgeList();

    void SpeedButton1Click();         // look up by number
    void DBGrid1CellClick(int row);   // load the pledge
    void BitBtn16Click();             // Excel저장
    void BitBtn1Click();              // 처음부터
    void BitBtn6Click();              // 입력 및 수정
    void BitBtn7Click();              // 해당목록삭제

    bool isEditMode() const { return m_editRecNo.has_value(); }
    PledgeListModel* listModel() const { return m_model; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    QWidget* buildListPane();
    QWidget* buildInputPane();
    QWidget* buildInputTab();
    QWidget* buildStatisticsTab();
    void wireKeys();
    void FormShow();
    void PageControl1Change(int index);
    void setChangeButtonsEnabled(bool enabled);
    void takeMember(const QString& perNum, const QString& name);
    Pledges::PledgeInput currentInput(int personNo) const;
    int currentListRow() const;

    AppContext& m_ctx;
    PledgeListModel* m_model = nullptr;
    std::optional<int> m_editRecNo;  // the pledge picked from the list (edit mode)
    bool m_statisticsShown = false;

    QTableView* DBGrid1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* Button1 = nullptr;
    QComboBox* Edit3 = nullptr;
    QLineEdit* MaskEdit1 = nullptr;
    CurrencyEdit* CurrencyEdit1 = nullptr;
    CurrencyEdit* CurrencyEdit2 = nullptr;
    QLabel* Label8 = nullptr;
    CurrencyEdit* CurrencyEdit3 = nullptr;
    CurrencyEdit* CurrencyEdit4 = nullptr;
    CurrencyEdit* CurrencyEdit5 = nullptr;
    CurrencyEdit* CurrencyEdit6 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QPushButton* BitBtn16 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* BitBtn8 = nullptr;
};
