#pragma once
// The expense window "재정-지출": books money paid out (and other movements)
// against the account chart, one INOUT_ row per booking, and lists the day's
// rows or a period's rows.
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "expense/ExpenseRows.h"

class AppContext;
class CurrencyEdit;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class TFrmOutDaySum;

class TFrmCash_Out : public QWidget {
    Q_OBJECT
public:
    explicit TFrmCash_Out(AppContext& ctx, QWidget* parent = nullptr);
    ~TFrmCash_Out() override;

    // Routines of the window, public for the windows that build on it.
    int LastVoucherSeq();
    QString NextVoucherNo();
    void ResetEntry();
    void LoadAccountRows();

    int selectedRowKey() const { return m_selectedPk; }
    QDate recordDate() const;
    // Numbers lost to other clients by the last save (a clash moves on to the next number).
    int lastSaveRetries() const { return m_lastRetries; }

    // Handlers (also driven by tests through the buttons).
    void AccountSearch();
    void BitBtn3Click();     // 저장
    void BitBtn7Click();     // 수 정
    void BitBtn2Click();     // 삭제
    void BitBtn1Click();     // 새로시작
    void RadioGroup1Click(int index);
    void suiButton5Click();  // period
    void DayListClick(int row);
    void OpenDaySheet();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class DayView { RecordDate, Sorted, Period };

    void buildUi();
    QWidget* buildEntry();
    QWidget* buildAccountRows();
    QWidget* buildDayList();
    void FormShow();
    void searchAccount();  // the account search itself; throws on database errors
    void fillDepartments();
    void applyAmountFormats();
    void recordDateChanged();
    void InsertExpense();
    ExpenseInput entryValues() const;
    void setRecordDate(const QDate& date);
    void reloadDayList();
    void showDayRows(const std::vector<ExpenseRow>& rows, bool cursorToLast);
    void showAccountRows(const std::vector<ExpenseRow>& rows);
    void showDayTotal();
    std::optional<AccountKind> kindOfAccount(const QString& code);  // none when the chart has no such code
    // The kind of the entry's account; the hidden label shows it as its stored number.
    void setAccountKind(std::optional<AccountKind> kind);
    void exportGrid(QTableWidget* grid, const QString& name);

    AppContext& m_ctx;
    int m_selectedPk = 0;
    int m_lastRetries = 0;
    bool m_keepRecordDate = false;
    bool m_shown = false;
    DayView m_view = DayView::RecordDate;
    DaySort m_sort = DaySort::Database;
    std::optional<AccountKind> m_accountKind;  // none until an account is picked
    std::vector<ExpenseRow> m_dayRows;
    QPointer<TFrmOutDaySum> m_ownDaySheet;  // only when no main window opens it

    // Entry
    QLineEdit* suiEdit1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QComboBox* suiPart = nullptr;
    QLineEdit* suiEdit3 = nullptr;
    QPushButton* suiButton1 = nullptr;
    QLineEdit* editfirst = nullptr;
    QLineEdit* editsecond = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    CurrencyEdit* CEdit1 = nullptr;
    CurrencyEdit* CEdit2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    QCheckBox* CheckBox7 = nullptr;
    QCheckBox* CheckBox8 = nullptr;
    QCheckBox* CheckBox9 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;  // in/out kind of the account, hidden
    QLabel* Label7 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    // Account rows
    QTableWidget* DBAdvStringGrid2 = nullptr;
    // Day list
    QDateEdit* DateTimePicker3 = nullptr;
    QDateEdit* DateTimePicker4 = nullptr;
    QPushButton* suiButton5 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QButtonGroup* m_sortButtons = nullptr;
    QTableWidget* DBAdvStringGrid1 = nullptr;
    CurrencyEdit* Edit3 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* suiButton2 = nullptr;
    QPushButton* suiButton3 = nullptr;
    QPushButton* btnOutDaySum = nullptr;
    QPushButton* BitBtn6 = nullptr;
};
