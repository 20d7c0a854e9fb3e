/*
 * Edits the stored fiscal period and copies an earlier period's income or expense budget lines
 * into the current period. reset reads the period code and the earlier budget terms into the edit
 * and the two combo boxes. BitBtn12Click saves the period text through SaveCodeValue. carryOver
 * copies the chosen earlier term into MaskEdit1 and keeps it in sPrevPeriod. It then checks the
 * current period with fiscalBounds and, after a yes/no question, replaces the current period's
 * lines with the earlier ones. Both line edits switch between an input mask and plain text, and
 * periodText reads either form.
 */
#include "admin/FiscalPeriodPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/FiscalPeriod.h"
#include "data/AppContext.h"
#include "data/DataModule.h"
#include "data/FiscalSettings.h"
#include "widgets/Kit.h"
#include "widgets/Palette.h"

using namespace FiscalSettings;

namespace {

// In a Qt input mask, 9 is a required digit and ";_" makes '_' the blank character. A filled
// period therefore reads like "2024/01 ~ 2024/12".
const char* const kPeriodMask = "9999/99 ~ 9999/99;_";
const char* const kChooseEarlier = "이전 회기기간을 선택하시기 바랍니다.";

}  // namespace

FiscalPeriodPage::FiscalPeriodPage(AppContext& ctx, QDialog& dialog, QWidget* parent)
    : SetEnvPage(ctx, dialog, parent)
{
    QVBoxLayout* v = column();
    QLabel* welcome = Kit::label(this, "lbWelcome", "회기년도를 설정하십시요.\n회기년도는 해당 년도를 입력하시면 됩니다.");
    welcome->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(Palette::guideText));
    v->addWidget(welcome);

    auto* periodBox = new QGroupBox(this);
    auto* pg = new QGridLayout(periodBox);
    Edit5 = Kit::edit(periodBox, "Edit5");
    Edit5->setMinimumWidth(170);
    QPushButton* save = Kit::button(periodBox, "BitBtn12", "설정저장", {90, Kit::kDialogButton.height()});
    pg->addWidget(Kit::label(periodBox, "Label4", "회기년도 기간설정"), 0, 0);
    pg->addWidget(Edit5, 0, 1);
    pg->addWidget(save, 0, 2);
    pg->setColumnStretch(3, 1);
    v->addWidget(periodBox);

    auto* pastBox = new QGroupBox(this);
    auto* hg = new QGridLayout(pastBox);
    MaskEdit1 = Kit::edit(pastBox, "MaskEdit1");
    // Read-only because only carryOver fills it, from the chosen combo text.
    MaskEdit1->setReadOnly(true);
    MaskEdit1->setMinimumWidth(170);
    ComboBox1 = new QComboBox(pastBox);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Both combos are editable, so a term can be typed as well as picked. carryOver reads
    // currentText either way.
    ComboBox1->setEditable(true);
    ComboBox2 = new QComboBox(pastBox);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(true);
    QPushButton* income = Kit::button(pastBox, "BitBtn15", "[헌금]과거 이력을 현 회기기간 적용");
    QPushButton* expense = Kit::button(pastBox, "BitBtn18", "[지출]과거 이력을 현 회기기간 적용");
    hg->addWidget(Kit::label(pastBox, "Label5", "과거 이력 불러오기"), 0, 0);
    hg->addWidget(MaskEdit1, 0, 1);
    hg->addWidget(ComboBox1, 1, 1);
    hg->addWidget(income, 1, 2);
    hg->addWidget(ComboBox2, 2, 1);
    hg->addWidget(expense, 2, 2);
    hg->setColumnStretch(1, 1);
    v->addWidget(pastBox);
    v->addStretch(1);
    Kit::addButtonRow(v, {closeButton(QStringLiteral("BitBtn13"))}, {});

    // These masks hold until reset, which keeps them only when no period is stored.
    setPeriodMask(Edit5, true);
    setPeriodMask(MaskEdit1, true);
    connect(save, &QPushButton::clicked, this, [this] { BitBtn12Click(); });
    connect(income, &QPushButton::clicked, this, [this] { carryOver(ComboBox1, kIncomeBudget); });
    connect(expense, &QPushButton::clicked, this, [this] { carryOver(ComboBox2, kExpenseBudget); });
}

void FiscalPeriodPage::reset()
{
    // Cleared so that previousPeriod reports nothing until the next carry-over.
    sPrevPeriod.clear();
    m_ctx.guarded([this] {
        const QString period = m_ctx.dm().ReadCodeValue(kFiscalPeriodCode);
        // A stored period is edited as plain text; without one the mask guides the typing.
        setPeriodMask(Edit5, period.isEmpty());
        setPeriodMask(MaskEdit1, period.isEmpty());
        Edit5->setText(period);
        MaskEdit1->clear();
        ComboBox1->clear();
        ComboBox1->addItems(budgetTerms(m_ctx.dm(), kIncomeBudget));
        // Index -1 leaves the editable combo's text empty, so carryOver warns until a term is
        // picked or typed.
        ComboBox1->setCurrentIndex(-1);
        ComboBox2->clear();
        ComboBox2->addItems(budgetTerms(m_ctx.dm(), kExpenseBudget));
        ComboBox2->setCurrentIndex(-1);
    });
}

void FiscalPeriodPage::setPeriodMask(QLineEdit* edit, bool masked)
{
    // An empty string removes the mask and lets the edit take free text.
    edit->setInputMask(masked ? QString::fromLatin1(kPeriodMask) : QString());
}

QString FiscalPeriodPage::periodText(QLineEdit* edit) const
{
    if (edit->inputMask().isEmpty()) return edit->text();
    // The masked text keeps its fixed positions: unfilled places read as blanks.
    QString text = edit->displayText();
    text.replace(u'_', u' ');
    return text;
}

void FiscalPeriodPage::BitBtn12Click()
{
    m_ctx.guarded([this] {
        // The returned flag only chooses between the "saved" and "changed" messages.
        const bool inserted = SaveCodeValue(m_ctx.dm(), kFiscalPeriodCode, periodText(Edit5));
        m_ctx.messages().information(inserted ? QStringLiteral("저장이 완료되었습니다.")
                                              : QStringLiteral("변경이 완료되었습니다."));
    });
}

void FiscalPeriodPage::carryOver(QComboBox* source, int budgetCodeId)
{
    // With no term chosen, nothing changes: MaskEdit1 and sPrevPeriod keep their earlier values.
    if (source->currentText().isEmpty()) {
        m_ctx.messages().warning(QString::fromUtf8(kChooseEarlier));
        return;
    }
    // Passing the text through MaskEdit1 fits it to that edit's mask before it is read back.
    // sPrevPeriod is set before the current period is checked, so it is kept even when the check
    // then refuses.
    MaskEdit1->setText(source->currentText());
    sPrevPeriod = periodText(MaskEdit1);
    const QString current = periodText(Edit5);
    // Lines are only ever written under a period that the readers can use.
    if (!fiscalBounds(current)) {
        m_ctx.messages().warning(QString::fromUtf8(kFiscalPeriodMissing));
        return;
    }
    m_ctx.guarded([&] {
        // An earlier period with no lines ends the carry-over silently, with no question and no
        // message.
        const std::vector<BudgetLine> lines = readBudgetLines(m_ctx.dm(), budgetCodeId, sPrevPeriod);
        if (lines.empty()) return;
        const bool income = budgetCodeId == kIncomeBudget;
        const QString question =
            income ? QStringLiteral("회기기간(%1)의 수입예산설정값이 존재합니다. 현재 회기로 덮어쓰기하시겠습니까?")
                   : QStringLiteral("회기기간(%1)의 지출예산설정값이 존재합니다. 현재 회기 설정값으로 "
                                    "덮어쓰기하시겠습니까?");
        // Answering no writes nothing. The question names the earlier period.
        if (!m_ctx.messages().askYesNo(MsgIcon::Warning, question.arg(sPrevPeriod))) return;
        // The earlier lines are written under the current period, replacing whatever that period
        // held for this budget code.
        replaceBudgetLines(m_ctx.dm(), budgetCodeId, current, lines);
        m_ctx.messages().information(income ? QStringLiteral("수입예산 불러오기가 완료되었습니다.")
                                            : QStringLiteral("지출예산 불러오기가 완료되었습니다."));
    });
}
