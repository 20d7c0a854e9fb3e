#include "admin/UnitSetUser.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "widgets/GridFill.h"
#include "widgets/Kit.h"
#include "data/AppContext.h"
#include "data/DataModule.h"
#include "data/RowChange.h"
#include "base/common.h"
#include "widgets/Palette.h"

namespace {
constexpr int kPersonColumn = 2;

QLabel* hint(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: %1; font-size: 8pt;").arg(Palette::fieldHint));
    l->setWordWrap(true);
    return l;
}
}  // namespace

TFrmSetUser::TFrmSetUser(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmSetUser"));
    setWindowTitle(QStringLiteral("사용자 권한 관리"));
    setFixedSize(720, 470);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(Kit::titleBand(this, "Panel1", "사용자 관리 및 권한 관리"));

    auto* body = new QHBoxLayout;
    body->setContentsMargins(12, 6, 12, 0);
    auto* left = new QVBoxLayout;
    auto* form = new QGridLayout;
    form->setVerticalSpacing(4);
    Edit1 = Kit::edit(this, "Edit1");
    Edit2 = Kit::passwordEdit(this, "Edit2");
    Edit3 = Kit::edit(this, "Edit3");
    form->addWidget(new QLabel(QStringLiteral("사용자아이디:"), this), 0, 0);
    form->addWidget(Edit1, 0, 1);
    form->addWidget(hint(this, QStringLiteral("영문과숫자의 조합으로 일관성을 가지고 부여하시기 바랍니다.")), 1, 1);
    form->addWidget(new QLabel(QStringLiteral("비밀번호:"), this), 2, 0);
    form->addWidget(Edit2, 2, 1);
    form->addWidget(new QLabel(QStringLiteral("담당자이름:"), this), 3, 0);
    form->addWidget(Edit3, 3, 1);
    form->addWidget(hint(this, QStringLiteral("실사용자 이름을 입력하십시요 사용로그를 확인할 수 있습니다.")), 4, 1);
    left->addLayout(form);

    DBAGUserList = new QTableWidget(this);
    DBAGUserList->setObjectName(QStringLiteral("DBAGUserList"));
    Grid::setup(DBAGUserList, {QString(), QStringLiteral("사용자 아이디"), QStringLiteral("아이디 담당자")});
    DBAGUserList->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBAGUserList->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed);
    DBAGUserList->setColumnWidth(0, 36);
    DBAGUserList->setColumnWidth(1, 130);
    DBAGUserList->horizontalHeader()->setStretchLastSection(true);
    left->addWidget(DBAGUserList, 1);
    body->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    auto* label7 = Kit::label(this, "Label7",
                                  QStringLiteral("재정입력아이디는 반드시 아래 체크리스트를 모두선택하셔야 합니다."));
    label7->setWordWrap(true);
    label7->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::warningText));
    right->addWidget(label7);
    auto* finance = new QGroupBox(QStringLiteral("재정정보"), this);
    finance->setObjectName(QStringLiteral("GroupBox2"));
    auto* fv = new QVBoxLayout(finance);
    CheckBox1 = Kit::checkBox(finance, "CheckBox1", "생성(Create)|수정(Update)|삭제(Delete)");
    CheckBox2 = Kit::checkBox(finance, "CheckBox2", "조회(Read)");
    fv->addWidget(CheckBox1);
    fv->addWidget(CheckBox2);
    right->addWidget(finance);
    GroupBox3 = new QGroupBox(QStringLiteral("부가기능"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    auto* ev = new QVBoxLayout(GroupBox3);
    CheckBox3 = Kit::checkBox(GroupBox3, "CheckBox3", "데이터 Export 가능");
    CheckBox4 = Kit::checkBox(GroupBox3, "CheckBox4", "문자메시지 발송 가능");
    ev->addWidget(CheckBox3);
    ev->addWidget(CheckBox4);
    right->addWidget(GroupBox3);
    GroupBox3->hide();
    auto* all = Kit::button(this, "BitBtn1", "모두선택");
    auto* none = Kit::button(this, "BitBtn4", "모두해제");
    auto* pick = new QHBoxLayout;
    pick->addWidget(all);
    pick->addWidget(none);
    right->addLayout(pick);
    right->addStretch(1);
    body->addLayout(right, 2);
    layout->addLayout(body, 1);

    auto* reset = Kit::button(this, "dxButton5", "초기화");
    auto* add = Kit::button(this, "dxButton3", "추가");
    auto* modify = Kit::button(this, "dxButton4", "수정");
    auto* remove = Kit::button(this, "dxButton2", "삭제");
    auto* close = Kit::button(this, "dxButton1", "닫기");
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 6, 12, 0);
    buttons->addStretch(1);
    for (QPushButton* b : {reset, add, modify, remove, close}) buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(DBAGUserList, &QTableWidget::cellClicked, this, [this](int row) { DBAGUserListCellClick(row); });
    connect(DBAGUserList, &QTableWidget::cellChanged, this, &TFrmSetUser::personEdited);
    connect(DBAGUserList, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (previous != row) postPersonEdits();
    });
    connect(CheckBox1, &QCheckBox::clicked, this, &TFrmSetUser::CheckBox1Click);
    connect(all, &QPushButton::clicked, this, &TFrmSetUser::BitBtn1Click);
    connect(none, &QPushButton::clicked, this, &TFrmSetUser::BitBtn4Click);
    connect(reset, &QPushButton::clicked, this, &TFrmSetUser::dxButton5Click);
    connect(add, &QPushButton::clicked, this, &TFrmSetUser::dxButton3Click);
    connect(modify, &QPushButton::clicked, this, &TFrmSetUser::dxButton4Click);
    connect(remove, &QPushButton::clicked, this, &TFrmSetUser::dxButton2Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmSetUser::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    m_bEditValue = false;
    LoadUserList();
}

void TFrmSetUser::done(int result)
{
    if (m_bEditValue) postPersonEdits();
    QDialog::done(result);
}

void TFrmSetUser::LoadUserList()
{
    m_users.clear();
    m_editedRows.clear();
    m_clickedRow = -1;
    m_ctx.guarded([this] { m_users = UserAccounts::loadUsers(m_ctx.dm()); });
    m_rendering = true;
    DBAGUserList->clearContents();
    DBAGUserList->setRowCount(static_cast<int>(m_users.size()));
    for (int r = 0; r < static_cast<int>(m_users.size()); ++r) {
        const UserAccounts::User& u = m_users[r];
        Grid::setRow(DBAGUserList, r, {QString::number(u.recId), u.id, u.person}, Grid::lockedColumns({0}));
        // Only the person in charge is edited in the grid.
        QTableWidgetItem* person = DBAGUserList->item(r, kPersonColumn);
        person->setFlags(person->flags() | Qt::ItemIsEditable);
    }
    m_rendering = false;
}

void TFrmSetUser::personEdited(int row, int column)
{
    if (m_rendering || column != kPersonColumn) return;
    m_bEditValue = true;
    m_editedRows.insert(row);
}

void TFrmSetUser::postPersonEdits()
{
    const QSet<int> rows = m_editedRows;
    m_editedRows.clear();
    for (int row : rows) {
        if (row >= static_cast<int>(m_users.size())) continue;
        QString person = DBAGUserList->item(row, kPersonColumn)->text().left(50);
        if (m_ctx.guarded([&] { UserAccounts::setPerson(m_ctx.dm(), m_users[row].recId, person); }))
            m_users[row].person = person;
    }
}

void TFrmSetUser::DBAGUserListCellClick(int row)
{
    if (row < 0 || row >= static_cast<int>(m_users.size())) return;
    m_clickedRow = row;
    const UserAccounts::User& u = m_users[row];
    Edit1->setText(u.id);
    Edit1->setEnabled(false);
    Edit2->clear();  // a stored password is never shown; left empty, 수정 keeps it
    Edit2->setPlaceholderText(QStringLiteral("변경할 때만 입력"));
    Edit3->setText(u.person);
    CheckBox1->setChecked(u.level == 1);
    CheckBox2->setChecked(true);
    CheckBox1Click();
}

void TFrmSetUser::CheckBox1Click()
{
    if (CheckBox1->isChecked()) CheckBox2->setChecked(true);
    CheckBox2->setEnabled(!CheckBox1->isChecked());
}

void TFrmSetUser::BitBtn1Click()
{
    for (QCheckBox* b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4}) b->setChecked(true);
    CheckBox1Click();
}

void TFrmSetUser::BitBtn4Click()
{
    for (QCheckBox* b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4}) b->setChecked(false);
    CheckBox1Click();
}

void TFrmSetUser::dxButton5Click()
{
    m_clickedRow = -1;
    Edit1->setEnabled(true);
    Edit1->clear();
    Edit2->clear();
    Edit2->setPlaceholderText({});
    Edit3->clear();
    BitBtn4Click();
}

int TFrmSetUser::checkedLevel() const { return UserAccounts::levelFor(CheckBox1->isChecked(), CheckBox2->isChecked()); }

void TFrmSetUser::dxButton3Click()
{
    // Blanks around an ID would make it impossible to log in with.
    const QString id = TrimCtl(Edit1->text());
    if (id.isEmpty() || Edit2->text().isEmpty() || Edit3->text().isEmpty()) {
        m_ctx.messages().information(QStringLiteral("모두 채워야 등록이 가능합니다."));
        return;
    }
    const auto refuseId = [this] {
        m_ctx.messages().warning(QStringLiteral("사용자ID가 중복되거나 쉽게 노출될 수 있는 ID입니다.\n"
                                                "사용자ID를 다시 설정해주시기 바랍니다."));
    };
    bool added = false;
    m_ctx.guarded([&] {
        if (UserAccounts::idInUse(m_ctx.dm(), id) || UserAccounts::idTooPlain(id)) return refuseId();
        try {
            UserAccounts::addUser(m_ctx.dm(), id, Edit2->text(), Edit3->text(), checkedLevel(),
                                  m_ctx.config.hashAllPasswords);
        } catch (const DbError& e) {
            // A church account sees only its own users; the server refuses an
            // ID another church holds as a duplicate.
            if (!e.isDuplicateKey()) throw;
            return refuseId();
        }
        added = true;
    });
    if (!added) return;
    LoadUserList();
    dxButton5Click();
}

bool TFrmSetUser::refuseLastFullRights(const QString& id)
{
    bool last = false;
    if (!m_ctx.guarded([&] { last = UserAccounts::isLastFullRightsUser(m_ctx.dm(), id); })) return true;
    if (last)
        m_ctx.messages().warning(QStringLiteral("이 사용자는 교회의 마지막 전체권한 사용자입니다.\n"
                                                "권한을 해제하거나 삭제하면 아무도 자료를 입력하거나 수정할 수 없게 됩니다.\n"
                                                "다른 사용자에게 먼저 전체권한을 주시기 바랍니다."));
    return last;
}

void TFrmSetUser::dxButton4Click()
{
    // The user is the one whose ID the field holds, clicked in the list or typed.
    const QString id = Edit1->text();
    const int level = checkedLevel();
    if (level >= 2 && refuseLastFullRights(id)) return;
    if (changeRows(m_ctx, [&] { return UserAccounts::updateUser(m_ctx.dm(), id, Edit2->text(), Edit3->text(), level,
                                                                   m_ctx.config.hashAllPasswords); },
                   {}))
        m_ctx.messages().plain(QStringLiteral("사용자 수정이 정상적으로 완료되었습니다."));
    LoadUserList();
    Edit1->setEnabled(true);
}

void TFrmSetUser::dxButton2Click()
{
    const int row = m_clickedRow >= 0 ? m_clickedRow : DBAGUserList->currentRow();
    if (row < 0 || row >= static_cast<int>(m_users.size())) return;
    const UserAccounts::User user = m_users[row];
    if (refuseLastFullRights(user.id)) return;
    if (!m_ctx.messages().askYesNo(MsgIcon::Warning, QStringLiteral("사용자ID를 삭제합니다. 정말 삭제하시겠습니까?")))
        return;
    const auto reload = [this] {
        LoadUserList();
        dxButton5Click();
    };
    if (!changeRows(m_ctx, [&] { return UserAccounts::deleteUser(m_ctx.dm(), user.recId); }, reload)) return;
    m_ctx.messages().plain(QStringLiteral("사용자 삭제가 정상적으로 완료되었습니다."));
    reload();
}
