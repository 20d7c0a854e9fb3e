#include "expense/UnitInoutAccountEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/AppContext.h"
#include "data/DataModule.h"
#include "base/Session.h"
#include "base/common.h"
#include "expense/ChartRowEdit.h"
#include "widgets/DialogFrame.h"
#include "widgets/Kit.h"
#include "widgets/Palette.h"

namespace {

const char* const kFillAll = "모든 항목을 입력하십시요.";

}  // namespace

TFrmInoutAccountEdit::TFrmInoutAccountEdit(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmInoutAccountEdit"));
    setWindowTitle(QStringLiteral("지출계정[목] 등록"));
    setModal(true);
    setFixedSize(470, 390);

    DialogFrame frame(this, "지출계정[목]");
    SpeedButton1 = frame.titleBand;
    auto* help = Kit::label(this, "Label8",
                            "- 그룹명을 선택하여 그룹코드 확인\n- 그룹코드 + 원하는 코드 입력\n"
                            "- 지출 입력시 계정코드로 관리 됨");
    help->setStyleSheet(QStringLiteral("color: %1; padding: 6px 14px 0px 14px;").arg(Palette::guideText));
    frame.layout->addWidget(help);

    QWidget* page = frame.addPage("계정 추가/수정", 4);
    PageControl1 = frame.pages;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setVerticalSpacing(8);
    ComboBox1 = new QComboBox(page);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    EditAlias = Kit::edit(page, "EditAlias");
    EditAlias->setReadOnly(true);
    EditAlias->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }").arg(Palette::aliasBox));
    EditAlias1 = Kit::edit(page, "EditAlias1");
    lbUserCode = Kit::label(page, "Label6", "사용자코드입력");
    EditName = Kit::edit(page, "EditName");
    ComboBox2 = Kit::combo(page, "ComboBox2", AccountChart::inOutChoices());
    ComboBox3 = Kit::combo(page, "ComboBox3", AccountChart::acctChoices());
    ComboBox4 = Kit::combo(page, "ComboBox4", AccountChart::refChoices());

    grid->addWidget(new QLabel(QStringLiteral("그룹[항]선택"), page), 0, 0);
    grid->addWidget(ComboBox1, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("[목] 코드"), page), 1, 0);
    grid->addWidget(EditAlias, 1, 1);
    grid->addWidget(EditAlias1, 1, 2);
    grid->addWidget(lbUserCode, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("[목] 명칭"), page), 2, 0);
    grid->addWidget(EditName, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("명칭 입력"), page), 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("입출금구분"), page), 3, 0);
    grid->addWidget(ComboBox2, 3, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("계정처리"), page), 4, 0);
    grid->addWidget(ComboBox3, 4, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("관련항목"), page), 5, 0);
    grid->addWidget(ComboBox4, 5, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(6, 1);

    frame.addButtons();
    BitBtn1 = frame.addButton;
    BitBtn3 = frame.modifyButton;
    BitBtn2 = frame.closeButton;

    // Enter walks through the inputs and ends on "추가".
    m_enterChain = {EditAlias, ComboBox1, EditAlias1, EditName, ComboBox2, ComboBox3, ComboBox4};
    for (QWidget* w : m_enterChain) w->installEventFilter(this);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFrmInoutAccountEdit::groupPicked);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmInoutAccountEdit::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFrmInoutAccountEdit::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    EditAlias1->setMaxLength(10);
    ComboBox2->setCurrentIndex(1);
    ComboBox3->setCurrentIndex(5);
    ComboBox4->setCurrentIndex(0);
    BitBtn3->setEnabled(false);
}

void TFrmInoutAccountEdit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_groupsFilled) fillGroups();
}

bool TFrmInoutAccountEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            int i = static_cast<int>(m_enterChain.indexOf(static_cast<QWidget*>(watched)));
            // Skip inputs that cannot take the focus (hidden or disabled).
            for (++i; i < m_enterChain.size(); ++i)
                if (m_enterChain[i]->isVisible() && m_enterChain[i]->isEnabled()) break;
            if (i < m_enterChain.size()) m_enterChain[i]->setFocus();
            else BitBtn1->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmInoutAccountEdit::fillGroups()
{
    m_filling = true;
    const QString keep = ComboBox1->currentText();
    ComboBox1->clear();
    m_ctx.guarded([&] {
        for (const AccountChart::Group& g : AccountChart::loadGroups(m_ctx.dm(), m_ctx.session.IncludeCommonAccounts))
            ComboBox1->addItem(AccountChart::groupPickItem(g));
    });
    ComboBox1->setCurrentIndex(keep.isEmpty() ? -1 : ComboBox1->findText(keep));
    m_groupsFilled = true;
    m_filling = false;
}

void TFrmInoutAccountEdit::groupPicked(int index)
{
    if (m_filling || index < 0) return;
    const QString item = ComboBox1->itemText(index);
    EditAlias->setText(AccountChart::pickCode(item));
    EditName->setText(AccountChart::pickName(item));
}

void TFrmInoutAccountEdit::setAddMode()
{
    m_editingCommon = false;
    fillGroups();
    m_filling = true;
    ComboBox1->setCurrentIndex(-1);
    m_filling = false;
    ComboBox1->setEnabled(true);
    EditAlias->clear();
    EditAlias1->clear();
    EditAlias1->show();
    lbUserCode->show();
    EditName->clear();
    ComboBox2->setCurrentIndex(1);
    ComboBox3->setCurrentIndex(5);
    ComboBox4->setCurrentIndex(0);
    BitBtn1->setEnabled(true);
    BitBtn3->setEnabled(false);
}

void TFrmInoutAccountEdit::setEditMode(const AccountChart::Account& account)
{
    m_editingCommon = account.isCommon();
    m_editing = account;
    fillGroups();
    m_filling = true;
    // Show the account's group: its item when the chart still has it, else the stored name.
    int index = -1;
    for (int i = 0; i < ComboBox1->count(); ++i) {
        const QString item = ComboBox1->itemText(i);
        if (AccountChart::pickName(item) == account.groupName && account.alias.startsWith(AccountChart::pickCode(item))) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        ComboBox1->insertItem(0, account.groupName);
        index = 0;
    }
    ComboBox1->setCurrentIndex(index);
    m_filling = false;
    ComboBox1->setEnabled(false);
    EditAlias->setText(account.alias);
    EditAlias1->clear();
    EditAlias1->hide();
    lbUserCode->hide();
    EditName->setText(account.name);
    auto position = [](const QVariant& v, QComboBox* box) {
        bool ok = false;
        const int i = v.toInt(&ok);
        box->setCurrentIndex(ok && i >= 0 && i < box->count() ? i : -1);
    };
    position(account.inouttype, ComboBox2);
    position(account.acct, ComboBox3);
    position(account.reftype, ComboBox4);
    BitBtn1->setEnabled(false);
    BitBtn3->setEnabled(true);
}

void TFrmInoutAccountEdit::BitBtn1Click()
{
    if (TrimCtl(ComboBox1->currentText()).isEmpty() || TrimCtl(EditAlias1->text()).isEmpty() ||
        TrimCtl(EditName->text()).isEmpty()) {
        m_ctx.messages().warning(QString::fromUtf8(kFillAll));
        return;
    }
    m_ctx.guarded([&] {
        AccountChart::Account a;
        a.alias = AccountChart::accountCode(EditAlias->text(), EditAlias1->text());
        if (AccountChart::accountCodeTaken(m_ctx.dm(), a.alias)) {
            m_ctx.messages().warning(QStringLiteral("해당 코드가 중복됩니다. 확인 바랍니다."));
            return;
        }
        a.groupName = AccountChart::pickName(ComboBox1->currentText());
        a.name = EditName->text();
        a.inouttype = ComboBox2->currentIndex();
        a.acct = ComboBox3->currentIndex();
        a.reftype = ComboBox4->currentIndex();
        AccountChart::addAccount(m_ctx.dm(), a);
        m_ctx.messages().information(QStringLiteral("정상적으로 추가되었습니다."));
    });
}

void TFrmInoutAccountEdit::BitBtn3Click()
{
    const QString alias = AccountChart::accountCode(EditAlias->text(), EditAlias1->text());
    // A stored value outside the choices stays as it is unless another is picked.
    auto value = [](QComboBox* box, const QVariant& stored) {
        return box->currentIndex() >= 0 ? QVariant(box->currentIndex()) : stored;
    };
    modifyChartRow(m_ctx, *this, m_editingCommon, [&] { return AccountChart::accountOwner(m_ctx.dm(), alias); }, [&] {
        return AccountChart::updateAccount(m_ctx.dm(), alias, EditName->text(), value(ComboBox2, m_editing.inouttype),
                                           value(ComboBox3, m_editing.acct), value(ComboBox4, m_editing.reftype));
    });
}
