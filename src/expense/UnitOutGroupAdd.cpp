#include "expense/UnitOutGroupAdd.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/AppContext.h"
#include "data/DataModule.h"
#include "base/common.h"
#include "expense/ChartRowEdit.h"
#include "widgets/DialogFrame.h"
#include "widgets/Kit.h"

namespace {
const char* const kFillAll = "모든 항목을 입력하십시요.";
}  // namespace

TFrmOutGroupAdd::TFrmOutGroupAdd(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmOutGroupAdd"));
    setWindowTitle(QStringLiteral("지출계정[항]그룹설정"));
    setModal(true);
    setFixedSize(420, 330);

    DialogFrame frame(this, "지출계정[항] 추가");
    SpeedButton1 = frame.titleBand;
    TabSheet1 = frame.addPage("지출계정 추가");
    PageControl1 = frame.pages;
    auto* form = new QFormLayout(TabSheet1);
    form->setContentsMargins(14, 12, 14, 12);
    form->setVerticalSpacing(8);
    EditAlias = Kit::edit(TabSheet1, "EditAlias");
    EditName = Kit::edit(TabSheet1, "EditName");
    Memo1 = new QPlainTextEdit(TabSheet1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setTabChangesFocus(true);
    CurrencyEdit1 = Kit::edit(TabSheet1, "CurrencyEdit1");
    CurrencyEdit1->setAlignment(Qt::AlignRight);
    lbAmount = Kit::label(TabSheet1, "Label4", "예산액");
    form->addRow(QStringLiteral("코드"), EditAlias);
    form->addRow(QStringLiteral("그룹[항]명칭"), EditName);
    form->addRow(QStringLiteral("기타"), Memo1);
    form->addRow(lbAmount, CurrencyEdit1);

    frame.addButtons();
    BitBtn1 = frame.addButton;
    BitBtn3 = frame.modifyButton;
    BitBtn2 = frame.closeButton;

    connect(BitBtn1, &QPushButton::clicked, this, &TFrmOutGroupAdd::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFrmOutGroupAdd::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    setAddMode();
}

void TFrmOutGroupAdd::setAddMode()
{
    m_editingCommon = false;
    SpeedButton1->setText(QStringLiteral("지출계정[항] 추가"));
    PageControl1->setTabText(0, QStringLiteral("지출계정 추가"));
    EditAlias->clear();
    EditAlias->setEnabled(true);
    EditName->clear();
    Memo1->clear();
    BitBtn1->setEnabled(true);
    BitBtn3->setEnabled(false);
    lbAmount->hide();
    CurrencyEdit1->hide();
}

void TFrmOutGroupAdd::setEditMode(const AccountChart::Group& group)
{
    m_editingCommon = group.isCommon();
    SpeedButton1->setText(QStringLiteral("지출예산계정(지출그룹) 수정"));
    PageControl1->setTabText(0, QStringLiteral("예산 계정 수정"));
    EditAlias->setText(group.code);
    EditAlias->setEnabled(false);
    EditName->setText(group.name);
    Memo1->setPlainText(group.memo);
    BitBtn1->setEnabled(false);
    BitBtn3->setEnabled(true);
    lbAmount->hide();
    CurrencyEdit1->hide();
}

void TFrmOutGroupAdd::BitBtn1Click()
{
    if (TrimCtl(EditAlias->text()).isEmpty() || TrimCtl(EditName->text()).isEmpty()) {
        m_ctx.messages().warning(QString::fromUtf8(kFillAll));
        return;
    }
    const bool ok = m_ctx.guarded([&] {
        AccountChart::addGroup(m_ctx.dm(), EditAlias->text(), EditName->text(), Memo1->toPlainText());
    });
    if (ok) m_ctx.messages().information(QStringLiteral("정상적으로 추가되었습니다."));
}

void TFrmOutGroupAdd::BitBtn3Click()
{
    const QString code = EditAlias->text();
    modifyChartRow(
        m_ctx, *this, m_editingCommon, [&] { return AccountChart::groupOwner(m_ctx.dm(), code); },
        [&] { return AccountChart::updateGroup(m_ctx.dm(), code, EditName->text(), Memo1->toPlainText()); });
}
