/*
 * Builds the approval list window on top of the offering search window: the constructor adds a
 * heading and an anonymity check box to the inherited layout, and the search, the two previews and
 * the workbook export are redefined. runSearch reads the period's offerings for the chosen kind
 * through readOfferings under a progress dialog that can stop it, keeps them in m_offerings, fills
 * the count, total and grid, and records which grid columns hold amounts. Each preview reruns the
 * search and stops if it was cancelled. The export may first rebuild the grid in the horizontal
 * form, then writes whatever the grid shows, with m_amountColumns as its amount columns.
 */
#include "prints/PrintCashSign.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "base/Formats.h"
#include "data/AppContext.h"
#include "data/DataModule.h"
#include "prints/PrintCashAd.h"
#include "prints/PrintSignLayouts.h"
#include "widgets/ExcelExport.h"
#include "widgets/GridFill.h"
#include "widgets/Kit.h"
#include "widgets/Palette.h"
#include "widgets/RadioGroup.h"
#include "widgets/StepProgress.h"

namespace {

QString headingStyle()
{
    return QStringLiteral("background: %1; color: white; font-size: 13pt; font-weight: bold; padding: 6px;")
        .arg(Palette::deepBand);
}

// Inserts `widget` into the box layout that holds `neighbour`, right after it (or before it).
void insertNextTo(QWidget* neighbour, QWidget* widget, bool after)
{
    // If the parent's layout is not a box layout, the widget keeps its parent but is placed
    // nowhere.
    auto* box = qobject_cast<QBoxLayout*>(neighbour->parentWidget()->layout());
    if (!box) return;
    // With the neighbour at index 2, "after" inserts at 3; "before" inserts at 2, which pushes the
    // neighbour to 3.
    box->insertWidget(box->indexOf(neighbour) + (after ? 1 : 0), widget);
}

// Moves `moved` just before `anchor` in the button row that holds both.
void placeBefore(QWidget* anchor, QWidget* moved)
{
    // findChildren searches every box layout below the parent, nested ones included; the first
    // that holds both widgets is used.
    const QList<QBoxLayout*> rows = anchor->parentWidget()->findChildren<QBoxLayout*>();
    for (QBoxLayout* row : rows)
        if (row->indexOf(anchor) >= 0 && row->indexOf(moved) >= 0) {
            row->removeWidget(moved);
            // The anchor's index is read after the removal, because removing a widget that stood
            // before it shifts it: anchor at 2 and moved at 0 gives anchor 1 after removal, so
            // moved goes to 1 and the anchor to 2.
            row->insertWidget(row->indexOf(anchor), moved);
            return;
        }
}

}  // namespace

TCashPrintForSign::TCashPrintForSign(AppContext& ctx, QWidget* owner) : TCashSearch(ctx, owner)
{
    setObjectName(QStringLiteral("CashPrintForSign"));
    setWindowTitle(QStringLiteral("결제용 헌금목록"));

    // Parented to the grid title's parent so that insertNextTo finds the same layout and puts the
    // heading just above the title.
    Panel3 = new QLabel(QStringLiteral("결제용 헌금목록"), GridTitle->parentWidget());
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setAlignment(Qt::AlignCenter);
    Panel3->setStyleSheet(headingStyle());
    insertNextTo(GridTitle, Panel3, false);

    // Its state is read only when the grid rows are built, in runSearch and buildHorizontalForm.
    CheckBox1 = Kit::checkBox(RadioGroup1->parentWidget(), "CheckBox1", "익명으로 출력");
    insertNextTo(RadioGroup1, CheckBox1, true);

    Memo1->setPlainText(QStringLiteral("헌금 종류를 선택하시면 해당 헌금에 대한 총 \n합계를 확인할 수 있습니다. 전체헌금은 각각\n"
                                       "의 헌금에 대한 합계를 보여줍니다."));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    BitBtn5->setText(QStringLiteral("미리보기1"));
    BitBtn4->setText(QStringLiteral("미리보기2"));
    BitBtn2->setText(QStringLiteral("Excel 화일저장"));
    placeBefore(BitBtn4, BitBtn5);  // "미리보기1" before "미리보기2"
    resize(860, 600);
}

BulletinLists::Request TCashPrintForSign::request() const
{
    BulletinLists::Request r;
    r.first = DateTimePicker1->date();
    r.last = DateTimePicker2->date();
    r.field = searchField();
    r.name = Edit5->text();
    r.kind = ComboBox7->currentText();
    // Item 1 orders by amount; any other index, including none, orders by kind.
    r.order = RadioGroup1->itemIndex() == 1 ? OfferingSearch::KindOrder::ByAmount : OfferingSearch::KindOrder::ByKind;
    return r;
}

bool TCashPrintForSign::runSearch()
{
    // Cleared first, so a refused or stopped search leaves an empty grid rather than the previous
    // result.
    showListGrid(AdvStringGrid1, {});
    // Reset here so that only a stopped read, set in readOfferings, counts as cancelled; the
    // warnings below leave it false.
    m_searchCancelled = false;
    if (searchField() != OfferingSearch::Field::Kind) {
        m_ctx.messages().warning(QStringLiteral("검색조건을 헌금종류으로 설정하십시요."));
        return false;
    }
    if (!checkPeriod()) return false;
    std::optional<std::vector<BulletinLists::Giver>> offerings = readOfferings();
    if (!offerings) return false;
    // Replaced only after a whole read; a failed read keeps the previous rows.
    m_offerings = std::move(*offerings);

    const bool dollar = m_ctx.session.DollarMode;
    Edit2->setText(QString::number(m_offerings.size()));
    m_iCashSumValue = BulletinLists::totalOf(m_offerings);
    Edit1->setText(Formats::gridAmount(m_iCashSumValue, dollar));
    // A single amount column in the list form; the export passes these columns on.
    m_amountColumns = {BulletinLists::kApprovalAmountColumn};
    showListGrid(AdvStringGrid1, BulletinLists::approvalGridRows(m_offerings, CheckBox1->isChecked(), dollar),
                 m_amountColumns);
    // The texts round the amounts (won shows whole units); a workbook writes
    // them exactly, so that its sums are the window's total.
    for (int r = 0; r < static_cast<int>(m_offerings.size()); ++r)
        Grid::setExactAmounts(AdvStringGrid1, r, {{BulletinLists::kApprovalAmountColumn, m_offerings[r].cash}});
    return true;
}

// A long period is read block by block under a progress dialog that can stop
// it; a stopped reading shows nothing.
std::optional<std::vector<BulletinLists::Giver>> TCashPrintForSign::readOfferings()
{
    StepProgress progress(this, QStringLiteral("헌금 목록을 읽는 중입니다."));
    auto offerings = BulletinLists::approvalOfferings(m_ctx.dm(), request(), readingSteps(progress));
    // approvalOfferings returns no value when the progress dialog was stopped.
    m_searchCancelled = !offerings;
    return offerings;
}

void TCashPrintForSign::preview(SignListLayout& layout)
{
    m_ctx.guarded([&] {
        // The search is rerun so the sheet follows the current controls; its result is ignored,
        // and only a cancelled read stops the print.
        runSearch();
        if (m_searchCancelled) return;
        layout.setPeriodLine(QStringLiteral("검색기간 : ") + Formats::shortDate(DateTimePicker1->date()) +
                             QStringLiteral(" ~ ") + Formats::shortDate(DateTimePicker2->date()));
        layout.setSearchLine(searchField() == OfferingSearch::Field::Kind
                                 ? QStringLiteral("헌금종류 : ") + ComboBox7->currentText()
                                 : QStringLiteral("성    명 : ") + Edit5->text());
        layout.setDollarMode(m_ctx.session.DollarMode);
        // The printed lists always show the recorded names.
        layout.preview(BulletinLists::approvalReportRows(m_offerings), this);
    });
}

void TCashPrintForSign::BitBtn5Click()
{
    // Both previews use the layout instance that OfferingSheetLayout::shared hands out for that
    // type, so its settings are set anew each time.
    preview(*OfferingSheetLayout::shared<TfrmPrintSign>(m_ctx, m_owner, this));
}

void TCashPrintForSign::BitBtn4Click()
{
    preview(*OfferingSheetLayout::shared<TfrmPrintSign2>(m_ctx, m_owner, this));
}

bool TCashPrintForSign::buildHorizontalForm()
{
    showListGrid(AdvStringGrid1, {});
    if (!checkPeriod()) return false;
    StepProgress progress(this, QStringLiteral("헌금 목록을 읽는 중입니다."));
    const auto kinds = BulletinLists::rowsPerKind(m_ctx.dm(), m_ctx.dm().QueryCodeList(14), DateTimePicker1->date(),
                                                  DateTimePicker2->date(), false, readingSteps(progress));
    if (!kinds) return false;
    // The dialog is finished before the grid is filled.
    progress.finish();
    const bool dollar = m_ctx.session.DollarMode;
    const std::vector<int> columns = BulletinLists::horizontalAmountColumns(*kinds);
    m_amountColumns.clear();
    for (int c : columns)
        if (c >= 0) m_amountColumns << c;
    showListGrid(AdvStringGrid1, BulletinLists::horizontalAmounts(*kinds, CheckBox1->isChecked(), dollar),
                 m_amountColumns);
    // As in the list: the exact amounts behind the rounded texts.
    for (std::size_t k = 0; k < kinds->size(); ++k) {
        const std::vector<BulletinLists::Giver>& rows = (*kinds)[k].rows;
        // Row r of kind k goes to grid row r in column columns[k], so kinds stand side by side and
        // row counts may differ per kind.
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            Grid::setExactAmounts(AdvStringGrid1, r, {{columns[k], rows[static_cast<std::size_t>(r)].cash}});
    }
    return true;
}

void TCashPrintForSign::BitBtn2Click()
{
    m_ctx.guarded([this] {
        // The export is skipped only when the horizontal form was chosen and could not be built;
        // with any other kind, or when the question is answered no, the grid is exported as it
        // stands.
        if (ComboBox7->currentText() == QString::fromUtf8(OfferingSearch::kAllOfferings) &&
            m_ctx.messages().askYesNo(MsgIcon::Warning,
                                      QStringLiteral("가로형태 내보내기가 가능합니다. 진행하시겠습니까?")) &&
            !buildHorizontalForm())
            return;
        ExportGridToExcel(m_ctx, AdvStringGrid1,
                          OfferingSearch::excelTitle(ComboBox7->currentText(), DateTimePicker1->date(),
                                                     DateTimePicker2->date()),
                          m_amountColumns);
    });
}
