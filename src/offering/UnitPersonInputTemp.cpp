#include "offering/UnitPersonInputTemp.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/AppContext.h"
#include "data/DataModule.h"
#include "base/common.h"
#include "offering/EntryWidgets.h"
#include "offering/OfferingStore.h"

namespace {

const char* const kCaption = "임시성도 및 헌금기관 입력";

QLineEdit* field(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

}  // namespace

TPersonInputTemp::TPersonInputTemp(AppContext& ctx, QWidget* owner) : QDialog(owner), m_ctx(ctx)
{
    setObjectName(QStringLiteral("PersonInputTemp"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QString::fromUtf8(kCaption), this);
    title->setObjectName(QStringLiteral("Panel1"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral(
        "background: #3a5f96; color: white; font-size: 12pt; font-weight: bold; padding: 6px;"));
    layout->addWidget(title);

    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    group->setToolTip(QStringLiteral("모든 사항을 입력하여야 합니다."));
    auto* form = new QFormLayout(group);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edit4 = field(group, "Edit4");
    Edit4->setReadOnly(true);
    Edit4->setFocusPolicy(Qt::NoFocus);
    Edit4->setStyleSheet(QStringLiteral("background: #ececec;"));
    DateTimePicker1 = new QDateEdit(group);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    Edit1 = field(group, "Edit1");
    Edit2 = field(group, "Edit2");
    Edit3 = field(group, "Edit3");
    form->addRow(QStringLiteral("기관(교인)번호"), Edit4);
    form->addRow(QStringLiteral("등 록 일 자"), DateTimePicker1);
    form->addRow(QStringLiteral("성         명"), Edit1);
    form->addRow(QStringLiteral("교         구"), Edit2);
    form->addRow(QStringLiteral("구         역"), Edit3);
    layout->addWidget(group);

    BitBtn3 = new QPushButton(QStringLiteral("저장"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setToolTip(QStringLiteral("입력을 저장합니다."));
    Button6 = new QPushButton(QStringLiteral("닫기"), this);
    Button6->setObjectName(QStringLiteral("Button6"));
    // Enter moves between the fields; only a focused button reacts to it.
    BitBtn3->setAutoDefault(false);
    Button6->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn3);
    buttons->addWidget(Button6);
    layout->addLayout(buttons);

    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(Button6, &QPushButton::clicked, this, &QDialog::close);
    auto moveTo = [](QWidget* next) {
        return [next](Qt::KeyboardModifiers) {
            next->setFocus();
            return true;
        };
    };
    onEnterKey(Edit1, moveTo(Edit2));
    onEnterKey(Edit2, moveTo(Edit3));
    onEnterKey(Edit3, moveTo(BitBtn3));
    onEnterKey(BitBtn3, [this](Qt::KeyboardModifiers) {
        BitBtn3->click();
        return true;
    });
    setFixedSize(360, 290);
    FormShow();
}

void TPersonInputTemp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Edit1->setFocus();
}

void TPersonInputTemp::FormShow()
{
    DateTimePicker1->setDate(m_ctx.today());
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit4->clear();
    m_ctx.guarded([this] { Edit4->setText(QString::number(PersonStore(m_ctx.dm()).nextNumber())); });
}

void TPersonInputTemp::BitBtn3Click()
{
    const QString name = TrimCtl(Edit1->text());
    const QString kyogu = TrimCtl(Edit2->text());
    const QString guyuk = TrimCtl(Edit3->text());
    if (name.isEmpty() || kyogu.isEmpty() || guyuk.isEmpty()) {
        m_ctx.messages().plain(QStringLiteral("누락된 항목이 있습니다."), QStringLiteral("추가 취소"));
        return;
    }
    bool stored = false;
    const bool ok = m_ctx.guarded([&] {
        PersonStore store(m_ctx.dm());
        bool numbered = false;
        int number = Edit4->text().toInt(&numbered);
        if (!numbered) number = store.nextNumber();
        try {
            number = store.insertQuick({name, DateTimePicker1->date(), kyogu, guyuk}, number);
            stored = true;
            Edit4->setText(QString::number(number));
        } catch (const DbError&) {
            // The new name must be searchable at once, and the cache is
            // reloaded whether or not this insert went through.
            m_ctx.dm().LoadMemberCache(0);
            throw;
        }
        m_ctx.dm().LoadMemberCache(0);
    });
    if (ok && stored) close();
}
