#include "budget/UnitAddBudget.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "data/FiscalSettings.h"
#include "budget/BudgetStore.h"
#include "data/AppContext.h"
#include "data/DataModule.h"
#include "base/FiscalPeriod.h"
#include "base/Formats.h"
#include "data/RowChange.h"
#include "base/common.h"
#include "expense/AccountChart.h"
#include "widgets/CurrencyEdit.h"
#include "widgets/DialogFrame.h"
#include "widgets/Kit.h"

namespace {

const char* const kFillAll = "모든 항목을 입력하십시요.";

// The pick item of an account, and its parts kept beside it: code, name, group.
QString accountItem(const AccountChart::Account& a) { return a.alias + u'|' + a.name + u'|' + a.groupName; }

QString currentPeriod(TDM& dm) { return dm.ReadCodeValue(FiscalSettings::kFiscalPeriodCode); }

}  // namespace

TFrmAddBudget::TFrmAddBudget(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmAddBudget"));
    setWindowTitle(QStringLiteral("예산추가"));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(460, 380);
    buildUi();
    setAddMode();
}

void TFrmAddBudget::buildUi()
{
    DialogFrame frame(this, "예산(지출지부[목]) 추가");
    SpeedButton1 = frame.titleBand;
    TabSheet1 = frame.addPage("예산추가");
    PageControl1 = frame.pages;
    auto* form = new QFormLayout(TabSheet1);
    form->setContentsMargins(14, 12, 14, 12);
    form->setVerticalSpacing(8);

    ComboBox1 = new QComboBox(TabSheet1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox1->setMaxVisibleItems(20);
    // Present in the design but without items or role.
    Label6 = Kit::label(TabSheet1, "Label6", "예산[항]명칭");
    Label6->hide();
    ComboBox2 = new QComboBox(TabSheet1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->hide();
    EditAlias = Kit::edit(TabSheet1, "EditAlias");
    EditAlias->setReadOnly(true);
    EditName0 = Kit::edit(TabSheet1, "EditName0");
    EditName = Kit::edit(TabSheet1, "EditName");
    CurrencyEdit1 = new CurrencyEdit(TabSheet1);
    CurrencyEdit1->setObjectName(QStringLiteral("CurrencyEdit1"));
    Memo1 = new QPlainTextEdit(TabSheet1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setTabChangesFocus(true);

    form->addRow(QStringLiteral("예산[목]명칭"), ComboBox1);
    form->addRow(QStringLiteral("코드"), EditAlias);
    form->addRow(QStringLiteral("항명칭"), EditName0);
    form->addRow(QStringLiteral("목명칭"), EditName);
    form->addRow(QStringLiteral("예산금액"), CurrencyEdit1);
    form->addRow(QStringLiteral("기타"), Memo1);

    frame.addButtons();
    BitBtn1 = frame.addButton;
    BitBtn3 = frame.modifyButton;
    BitBtn2 = frame.closeButton;

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmAddBudget::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFrmAddBudget::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);
}

void TFrmAddBudget::setAddMode()
{
    SpeedButton1->setText(QStringLiteral("예산(지출지부[목]) 추가"));
    PageControl1->setTabText(0, QStringLiteral("예산추가"));
    ComboBox1->setEnabled(true);
    for (QLineEdit* e : {EditAlias, EditName0, EditName}) e->setEnabled(false);
    BitBtn1->setEnabled(true);
    BitBtn3->setEnabled(false);
}

void TFrmAddBudget::setEditMode(const QString& code, const QString& group, const QString& name,
                                const QString& amountText)
{
    SpeedButton1->setText(QStringLiteral("예산(지출지부) 수정"));
    PageControl1->setTabText(0, QStringLiteral("예산수정"));
    EditAlias->setText(code);
    EditName0->setText(group);
    EditName->setText(name);
    double amount = 0;
    if (Formats::parseAmount(amountText, &amount)) CurrencyEdit1->setValue(amount);
    else CurrencyEdit1->clearValue();
    // The line's stored note is shown, so that changing the amount keeps it.
    Memo1->clear();
    m_ctx.guarded([&] { Memo1->setPlainText(BudgetStore::lineNote(m_ctx.dm(), currentPeriod(m_ctx.dm()), code)); });
    ComboBox1->setEnabled(false);
    for (QLineEdit* e : {EditAlias, EditName0, EditName}) e->setEnabled(false);
    BitBtn1->setEnabled(false);
    BitBtn3->setEnabled(true);
}

void TFrmAddBudget::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous() || m_filled) return;
    m_filled = true;
    CurrencyEdit1->setDollarMode(m_ctx.session.DollarMode);
    m_ctx.guarded([this] { fillAccounts(); });
}

void TFrmAddBudget::fillAccounts()
{
    std::vector<AccountChart::Account> accounts =
        AccountChart::loadAccounts(m_ctx.dm(), m_ctx.session.IncludeCommonAccounts);
    std::sort(accounts.begin(), accounts.end(), [](const AccountChart::Account& a, const AccountChart::Account& b) {
        return accountItem(a).compare(accountItem(b), Qt::CaseInsensitive) < 0;
    });
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    for (const AccountChart::Account& a : accounts)
        ComboBox1->addItem(accountItem(a), QStringList{a.alias, a.name, a.groupName});
    ComboBox1->setCurrentIndex(-1);
}

void TFrmAddBudget::ComboBox1Change()
{
    const QStringList parts = ComboBox1->currentData().toStringList();
    if (parts.size() != 3) return;
    EditAlias->setText(parts[0]);
    EditName->setText(parts[1]);
    EditName0->setText(parts[2]);
}

void TFrmAddBudget::BitBtn1Click()
{
    if (m_ctx.refuseIfViewOnly()) return;
    if (TrimCtl(EditAlias->text()).isEmpty() || TrimCtl(EditName->text()).isEmpty() ||
        TrimCtl(CurrencyEdit1->text()).isEmpty()) {
        m_ctx.messages().warning(QString::fromUtf8(kFillAll));
        return;
    }
    m_ctx.guarded([this] {
        const QString term = currentPeriod(m_ctx.dm());
        if (term.isEmpty()) {
            m_ctx.messages().warningYes(QString::fromUtf8(kFiscalPeriodMissing));
            return;
        }
        BudgetStore::addLine(m_ctx.dm(), term,
                             {EditAlias->text(), EditName0->text(), EditName->text(), CurrencyEdit1->value(),
                              Memo1->toPlainText()});
        m_ctx.messages().warning(QStringLiteral("정상적으로 추가되었습니다."));
    });
}

void TFrmAddBudget::BitBtn3Click()
{
    if (m_ctx.refuseIfViewOnly()) return;
    // Lines removed elsewhere: back to the budget window, which reads its lines again.
    const bool changed = changeRows(
        m_ctx,
        [this] {
            return BudgetStore::updateLines(m_ctx.dm(), currentPeriod(m_ctx.dm()), EditAlias->text(),
                                            CurrencyEdit1->value(), Memo1->toPlainText());
        },
        [this] { reject(); });
    if (changed) m_ctx.messages().information(QStringLiteral("정상적으로 수정되었습니다."));
}
