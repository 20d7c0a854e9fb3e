#include "admin/UnitChangeCashPass.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "admin/UserAccounts.h"
#include "data/AppContext.h"
#include "data/DataModule.h"
#include "base/common.h"
#include "widgets/Kit.h"
#include "widgets/Palette.h"
#include "base/QuietLog.h"

namespace {

const char* const kNoPassword = "비밀번호가 입력되지 않았습니다.";
const char* const kWrongPassword = "비밀번호가 틀립니다.";

QLabel* whiteLabel(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return l;
}

}  // namespace

TFrmChangeCashPass::TFrmChangeCashPass(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmChangeCashPass"));
    setWindowTitle(QStringLiteral("비밀번호 변경"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setModal(true);
    setFixedSize(340, 250);
    setStyleSheet(QStringLiteral("TFrmChangeCashPass { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                 "stop:0 %1, stop:1 %2); }")
                      .arg(Palette::gradientTop, Palette::gradientBottom));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 14, 22, 16);
    auto* title = new QLabel(QStringLiteral("비밀번호 변경"), this);
    title->setObjectName(QStringLiteral("Label4"));
    title->setStyleSheet(QStringLiteral("color: white; font-size: 14pt; font-weight: bold; background: transparent;"));
    layout->addWidget(title);
    layout->addSpacing(8);

    auto* form = new QGridLayout;
    form->setVerticalSpacing(8);
    Edit1 = Kit::passwordEdit(this, "Edit1");
    Edit2 = Kit::passwordEdit(this, "Edit2");
    Edit3 = Kit::passwordEdit(this, "Edit3");
    for (QLineEdit* e : {Edit1, Edit2, Edit3}) e->setMinimumHeight(24);
    form->addWidget(whiteLabel(this, QStringLiteral("이전 비밀번호")), 0, 0);
    form->addWidget(Edit1, 0, 1);
    form->addWidget(whiteLabel(this, QStringLiteral("새 비밀번호")), 1, 0);
    form->addWidget(Edit2, 1, 1);
    form->addWidget(whiteLabel(this, QStringLiteral("비밀번호 확인")), 2, 0);
    form->addWidget(Edit3, 2, 1);
    layout->addLayout(form);
    layout->addStretch(1);

    oxButton1 = new QPushButton(QStringLiteral("비밀번호 변경"), this);
    oxButton1->setObjectName(QStringLiteral("oxButton1"));
    oxButton1->setDefault(true);
    oxButton2 = new QPushButton(QStringLiteral("닫   기"), this);
    oxButton2->setObjectName(QStringLiteral("oxButton2"));
    oxButton2->setAutoDefault(false);
    for (QPushButton* b : {oxButton1, oxButton2}) b->setMinimumSize(100, 28);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(oxButton1);
    buttons->addWidget(oxButton2);
    layout->addLayout(buttons);

    connect(oxButton1, &QPushButton::clicked, this, &TFrmChangeCashPass::oxButton1Click);
    connect(oxButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmChangeCashPass::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    clearFields();
    QTimer::singleShot(0, Edit1, [this] { Edit1->setFocus(); });
}

void TFrmChangeCashPass::clearFields()
{
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
}

void TFrmChangeCashPass::oxButton1Click()
{
    changePassword();
    accept();  // every press closes the dialog; the user opens it again after a refusal
}

bool TFrmChangeCashPass::changePassword()
{
    Session& session = m_ctx.session;
    if (Edit1->text().isEmpty()) {
        m_ctx.messages().error(QString::fromUtf8(kNoPassword));
        return false;
    }
    if (Edit1->text() != session.CurPassword) {
        m_ctx.messages().error(QString::fromUtf8(kWrongPassword));
        return false;
    }
    if (Edit2->text() != Edit3->text()) {
        m_ctx.messages().error(QString::fromUtf8(kWrongPassword));
        return false;
    }
    // An empty password would lock the user out: the login requires one.
    const QString newPassword = TrimCtl(Edit2->text());
    if (newPassword.isEmpty()) {
        m_ctx.messages().error(QString::fromUtf8(kNoPassword));
        return false;
    }
    int changed = 0;
    QString reason;
    try {
        changed = UserAccounts::changePassword(m_ctx.dm(), TrimCtl(session.CurUserID), newPassword,
                                               m_ctx.config.hashAllPasswords);
    } catch (const UserAccounts::PasswordNotStored& e) {
        reason = QString::fromUtf8(e.what());
    } catch (const std::exception&) {
        changed = 0;  // the warning below does not say why
        noteQuietFailure("the cash password was not changed");
    }
    clearFields();
    if (changed < 1) {
        // A failed statement, or no user row any more: the password is unchanged.
        QString text = QStringLiteral("수정하는 과정에서 문제가 발생했습니다.");
        if (!reason.isEmpty()) text += u'\n' + reason;
        m_ctx.messages().warning(text);
        return false;
    }
    session.CurPassword = newPassword;
    m_ctx.messages().information(QStringLiteral("비밀번호가 성공적으로 변경되었습니다."));
    return true;
}
