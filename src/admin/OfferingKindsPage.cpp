#include "admin/OfferingKindsPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/AppContext.h"
#include "widgets/GridFill.h"
#include "widgets/Kit.h"

using namespace FiscalSettings;

OfferingKindsPage::OfferingKindsPage(AppContext& ctx, QDialog& dialog, QWidget* parent)
    : SetEnvPage(ctx, dialog, parent)
{
    QVBoxLayout* v = column();
    v->addWidget(note(QStringLiteral("Label3"), QStringLiteral("헌금 목록을 설정하십시요\n- 별도관리는 개인 집계에는 "
                                                               "포함되고 결산 관련 통계에서는 제외됩니다.")));

    auto* h = new QHBoxLayout;
    auto* inputs = new QVBoxLayout;
    Edit1 = Kit::edit(this, "Edit1");
    Edit1->setPlaceholderText(QStringLiteral("헌금명"));
    CheckBox3 = Kit::checkBox(this, "CheckBox3", "별도관리(통계에서 제외)");
    auto* add = Kit::button(this, "BitBtn11", "등록");
    auto* del = Kit::button(this, "BitBtn10", "삭제");
    inputs->addWidget(Edit1);
    inputs->addWidget(CheckBox3);
    auto* addDelete = new QHBoxLayout;
    addDelete->addWidget(add);
    addDelete->addWidget(del);
    inputs->addLayout(addDelete);
    inputs->addStretch(1);
    h->addLayout(inputs, 1);

    DBGrid8 = new QTableWidget(this);
    DBGrid8->setObjectName(QStringLiteral("DBGrid8"));
    Grid::setup(DBGrid8, {QStringLiteral("헌금 목록")});
    DBGrid8->setColumnWidth(0, 185);
    DBGrid8->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGrid8->setFixedWidth(185 + 2 * DBGrid8->frameWidth() + 18);
    h->addWidget(DBGrid8);
    v->addLayout(h, 1);
    Kit::addButtonRow(v, {closeButton(QStringLiteral("BitBtn9"))}, {});

    connect(add, &QPushButton::clicked, this, [this] { BitBtn11Click(); });
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { BitBtn11Click(); });
    connect(del, &QPushButton::clicked, this, [this] { BitBtn10Click(); });
    connect(DBGrid8, &QTableWidget::cellClicked, this, [this](int row) { DBGrid8CellClick(row); });
}

void OfferingKindsPage::reset()
{
    Edit1->clear();
    CheckBox3->setChecked(false);
}

void OfferingKindsPage::load()
{
    m_kinds.clear();
    m_ctx.guarded([&] { m_kinds = loadKinds(m_ctx.dm(), kOfferingKindCode); });
    DBGrid8->clearContents();
    DBGrid8->setRowCount(static_cast<int>(m_kinds.size()));
    for (int r = 0; r < static_cast<int>(m_kinds.size()); ++r)
        Grid::setRow(DBGrid8, r, {m_kinds[r].name}, Grid::lockedColumns({0}));
}

void OfferingKindsPage::BitBtn11Click()
{
    const bool ok = m_ctx.guarded([this] { addKind(m_ctx.dm(), Edit1->text(), CheckBox3->isChecked()); });
    if (!ok) return;
    Edit1->clear();
    CheckBox3->setChecked(false);
    load();
}

void OfferingKindsPage::DBGrid8CellClick(int row)
{
    if (row < 0 || row >= static_cast<int>(m_kinds.size())) return;
    Edit1->setText(m_kinds[row].name);
    CheckBox3->setChecked(m_kinds[row].separate());
}

void OfferingKindsPage::BitBtn10Click()
{
    const int row = DBGrid8->currentRow();
    if (row < 0 || row >= static_cast<int>(m_kinds.size())) return;
    if (!m_ctx.messages().askYesNo(MsgIcon::Information, QStringLiteral("정말 해당 항목을 삭제하시겠습니까?"))) {
        m_ctx.messages().plain(QStringLiteral("삭제가 취소되었습니다."), QStringLiteral("삭제 취소"));
        return;
    }
    if (m_ctx.guarded([&] { deleteKind(m_ctx.dm(), m_kinds[row].recId); })) load();
}
