/*
 * Dialog for quickly registering a person or organisation with the next person number, a date set
 * to today, and name, 교구 and 구역 boxes. Enter steps from name to 교구 to 구역 to the save button, and
 * Enter on that button saves. Saving needs all three boxes non-blank after trimming, inserts
 * through PersonStore under the shown number, reloads the member cache and closes once stored. The
 * boxes are reset only when the dialog is built; each showing just focuses the name box.
 */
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
#include "widgets/EnterKey.h"
#include "widgets/Kit.h"
#include "offering/OfferingStore.h"
#include "widgets/Palette.h"

namespace {

const char* const kCaption = "임시성도 및 헌금기관 입력";

}  // namespace

TPersonInputTemp::TPersonInputTemp(AppContext& ctx, QWidget* owner) : QDialog(owner), m_ctx(ctx)
{
    setObjectName(QStringLiteral("PersonInputTemp"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Kit::gridTitle(this, "Panel1", kCaption, 12, 6));

    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    group->setToolTip(QStringLiteral("모든 사항을 입력하여야 합니다."));
    auto* form = new QFormLayout(group);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The number box is read-only and takes no focus, so the Enter chain skips it and only
    // FormShow or a save fills it.
    Edit4 = Kit::edit(group, "Edit4");
    Edit4->setReadOnly(true);
    Edit4->setFocusPolicy(Qt::NoFocus);
    Edit4->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::personNumberBox));
    DateTimePicker1 = Kit::datePicker(group, "DateTimePicker1", {}, 0);
    Edit1 = Kit::edit(group, "Edit1");
    Edit2 = Kit::edit(group, "Edit2");
    Edit3 = Kit::edit(group, "Edit3");
    form->addRow(QStringLiteral("기관(교인)번호"), Edit4);
    form->addRow(QStringLiteral("등 록 일 자"), DateTimePicker1);
    form->addRow(QStringLiteral("성         명"), Edit1);
    form->addRow(QStringLiteral("교         구"), Edit2);
    form->addRow(QStringLiteral("구         역"), Edit3);
    layout->addWidget(group);

    // Enter moves between the fields; only a focused button reacts to it
    // (the kit's buttons are no default buttons).
    BitBtn3 = Kit::button(this, "BitBtn3", "저장", Kit::kPlainButton);
    BitBtn3->setToolTip(QStringLiteral("입력을 저장합니다."));
    Button6 = Kit::button(this, "Button6", "닫기", Kit::kPlainButton);
    Kit::addButtonRow(layout, {BitBtn3, Button6}, {});

    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(Button6, &QPushButton::clicked, this, &QDialog::close);
    // moveTo builds an Enter handler that focuses the given widget and returns true.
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
    // Date and number are filled here only, so a dialog shown again keeps what its boxes hold.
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
    // If nextNumber fails inside guarded, the box stays cleared, and saving then draws a fresh
    // number.
    m_ctx.guarded([this] { Edit4->setText(QString::number(PersonStore(m_ctx.dm()).nextNumber())); });
}

void TPersonInputTemp::BitBtn3Click()
{
    const QString name = TrimCtl(Edit1->text());
    const QString kyogu = TrimCtl(Edit2->text());
    const QString guyuk = TrimCtl(Edit3->text());
    // Any of the three blank after trimming stops the save with a message, before anything is
    // written.
    if (name.isEmpty() || kyogu.isEmpty() || guyuk.isEmpty()) {
        m_ctx.messages().plain(QStringLiteral("누락된 항목이 있습니다."), QStringLiteral("추가 취소"));
        return;
    }
    bool stored = false;
    const bool ok = m_ctx.guarded([&] {
        PersonStore store(m_ctx.dm());
        bool numbered = false;
        // An empty or non-numeric box falls back to a fresh nextNumber.
        int number = Edit4->text().toInt(&numbered);
        if (!numbered) number = store.nextNumber();
        try {
            number = store.insertQuick({name, DateTimePicker1->date(), kyogu, guyuk}, number);
            stored = true;
            // The box shows the number insertQuick returns for the stored record.
            Edit4->setText(QString::number(number));
        } catch (const DbError&) {
            // The new name must be searchable at once, and the cache is
            // reloaded whether or not this insert went through.
            m_ctx.dm().LoadMemberCache(0);
            throw;
        }
        m_ctx.dm().LoadMemberCache(0);
    });
    // Closes only when guarded succeeds and the insert completed; after a failed insert the dialog
    // stays open with the input kept.
    if (ok && stored) close();
}
