#pragma once
// "기부금납입증명서 출력": one member's (or one family's) offerings of a calendar
// year summed by month, and the yearly donation receipt printed on one of the
// five receipt forms; "일괄 출력" writes every receipt of a year at once. The
// church data printed on the receipt is kept in the settings file when the
// window closes.
#include <QPointer>
#include <QWidget>

#include "prints/DonationReceipt.h"

class AppContext;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class TReceiptLayout;

class TFrmPrintDetail : public QWidget {
    Q_OBJECT
public:
    explicit TFrmPrintDetail(AppContext& ctx, QWidget* owner = nullptr);

    // The member address of the last successful search.
    const QString& txtAddress() const { return m_txtAddress; }
    // The receipt year in the year box.
    int year() const;
    // RadioGroup2: 0 = include the checked family members, 1 = only the member.
    int familyOption() const;
    // The window's boxes as a receipt form prints them.
    DonationReceipt::ReceiptFields receiptFields() const;

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11, *Edit12,
        *Edit13;
    QToolButton *SpeedButton3, *SpeedButton5;
    QWidget* UpDown1;
    QListWidget* RxCB;
    QGroupBox* RadioGroup2;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn5, *Button1;
    QPushButton* BitBtnCurrentForm;  // "현행서식미리보기": the statutory form of the current revision
    QPushButton* BitBtnBatch;        // "일괄 출력": every receipt of a year into a folder
    QLineEdit* EditResidentNumber;   // printed on the current form only; never kept
    QPlainTextEdit* Memo1;
    QLabel* Label12;
    QTableWidget* AdvStringGrid1;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    QWidget* buildMemberPanel();
    QWidget* buildChurchPanel();
    QWidget* buildTotalsPanel();
    void FormShow();
    void stepYear(int delta);

    void SpeedButton5Click();  // number search
    void SpeedButton3Click();  // name search
    void BitBtn1Click();       // "조  회"
    void BitBtn2Click();       // "Excel 저장"
    void Button1Click();       // "사용"
    void previewForm(int form);
    void previewLayout(int layout);
    void BitBtnBatchClick();

    // Reads the member's family and the year's offerings, then shows them;
    // nothing changes when a read fails.
    void takeMember(const DonationReceipt::Member& member);
    // The givers whose offerings count under the family option.
    QStringList givers() const;
    // The member numbers ticked in the family list.
    QStringList checkedMembers() const;
    void showTotals(const DonationReceipt::MonthlyTotals& totals);
    void setFamily(const QStringList& entries);

    AppContext& m_ctx;
    QButtonGroup* m_familyOption = nullptr;
    QString m_txtAddress;
    bool m_shown = false;
    // Certificate, official receipt, English letter, bilingual letter, current statutory form.
    QPointer<TReceiptLayout> m_forms[5];
    int m_layoutChoice = -1;  // the layout last previewed; none yet
    DonationReceipt::MonthlyTotals m_totals;
};
