/*
 * Shows one editable budget amount per income kind and writes edits back either row by row or all
 * at once as the fiscal period's history. An edit in column 1 marks its row in m_pendingRows and
 * sets m_bEditValue. A pending row is written by postBudgetRow when the current cell moves to
 * another row, when load runs, or on closing if the user agrees. BitBtn17Click checks every cell
 * and saves them together under the stored period. m_rendering is raised while the code itself
 * sets cell text, so the cellChanged signal this causes is not taken for a user edit.
 */
#include "admin/IncomeBudgetPage.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/FiscalPeriod.h"
#include "data/AppContext.h"
#include "data/DataModule.h"
#include "widgets/GridFill.h"
#include "widgets/Kit.h"

using namespace FiscalSettings;

IncomeBudgetPage::IncomeBudgetPage(AppContext& ctx, QDialog& dialog, QWidget* parent)
    : SetEnvPage(ctx, dialog, parent)
{
    QVBoxLayout* v = column();
    v->addWidget(
        note(QStringLiteral("Label1"), QStringLiteral("예산을 설정하십시요\n예산 설정은 회기년도 내 예산으로 사용됩니다.")));
    RxDBGrid1 = new QTableWidget(this);
    RxDBGrid1->setObjectName(QStringLiteral("RxDBGrid1"));
    Grid::setup(RxDBGrid1, {QStringLiteral("헌금명"), QStringLiteral("예산금액")});
    // Single cells are selectable, and any key starts editing, so an amount can be typed straight
    // into the grid.
    RxDBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    RxDBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    RxDBGrid1->setColumnWidth(0, 220);
    RxDBGrid1->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(RxDBGrid1, 1);
    auto* save = Kit::button(this, "BitBtn17", "회기년도 이력으로 저장", {160, Kit::kDialogButton.height()});
    Kit::addButtonRow(v, {save, closeButton(QStringLiteral("BitBtn14"))}, {});

    connect(save, &QPushButton::clicked, this, [this] { BitBtn17Click(); });
    connect(RxDBGrid1, &QTableWidget::cellChanged, this, [this](int row, int column) { budgetCellChanged(row, column); });
    // Only leaving a row posts it. Moving between cells of the same row, or entering the first
    // cell (previousRow -1), does not.
    connect(RxDBGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (previousRow >= 0 && previousRow != row) postBudgetRow(previousRow);
    });
}

void IncomeBudgetPage::reset()
{
    // Pending rows are dropped here without being written.
    m_bEditValue = false;
    m_pendingRows.clear();
}

void IncomeBudgetPage::closing()
{
    // The question comes only when edits are pending. The pending rows are cleared whatever the
    // answer, so declined edits are lost.
    if (!m_pendingRows.isEmpty() && m_bEditValue) askToPostPendingBudget();
    m_pendingRows.clear();
}

void IncomeBudgetPage::load()
{
    // Edits still open are written first, as when the cursor leaves their row.
    for (int row : m_pendingRows.values()) postBudgetRow(row);
    // Each post already removes its row. The clear also drops anything left over before the rows
    // are rebuilt.
    m_pendingRows.clear();
    m_budgetKinds.clear();
    m_ctx.guarded([this] { m_budgetKinds = loadKinds(m_ctx.dm()); });
    // Held for the whole rebuild: setItem and setText both emit cellChanged, which must not mark
    // rows pending.
    m_rendering = true;
    RxDBGrid1->clearContents();
    RxDBGrid1->setRowCount(static_cast<int>(m_budgetKinds.size()));
    for (int r = 0; r < static_cast<int>(m_budgetKinds.size()); ++r) {
        auto* name = new QTableWidgetItem(m_budgetKinds[r].name);
        name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        name->setTextAlignment(Qt::AlignCenter);
        RxDBGrid1->setItem(r, 0, name);
        auto* amount = new QTableWidgetItem;
        // Only the amount column is editable; the kind name is selectable but fixed.
        amount->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        RxDBGrid1->setItem(r, 1, amount);
        renderBudgetRow(r);
    }
    m_rendering = false;
}

void IncomeBudgetPage::renderBudgetRow(int row)
{
    // Restoring the earlier value lets load call this while keeping m_rendering raised until the
    // whole grid is built.
    const bool was = m_rendering;
    m_rendering = true;
    RxDBGrid1->item(row, 1)->setText(kindBudgetText(m_budgetKinds[row].level));
    m_rendering = was;
}

void IncomeBudgetPage::budgetCellChanged(int row, int column)
{
    // Changes the code makes itself, and any change outside the amount column, are ignored.
    if (m_rendering || column != 1) return;
    m_bEditValue = true;
    m_pendingRows.insert(row);
}

void IncomeBudgetPage::postBudgetRow(int row)
{
    // Rows that were never edited, and rows beyond the loaded kinds, are skipped. The row is
    // unmarked before writing, so a failed write is not retried on the next move.
    if (!m_pendingRows.contains(row) || row >= static_cast<int>(m_budgetKinds.size())) return;
    m_pendingRows.remove(row);
    Kind& kind = m_budgetKinds[row];
    // A cell that doesn't parse gets a warning naming the kind and its text, and the stored level
    // is left unchanged.
    const std::optional<double> amount = parseBudgetCell(RxDBGrid1->item(row, 1)->text());
    if (!amount) {
        m_ctx.messages().warning(notANumberMessage(kind.name, RxDBGrid1->item(row, 1)->text()));
    } else if (m_ctx.guarded([&] { setKindBudget(m_ctx.dm(), kind.recId, *amount); })) {
        // The level changes only when guarded reports success, so a failed write keeps the old
        // amount.
        kind.level = *amount;
    }
    // The row is always redrawn from the level. If "abc" is typed, the warning appears and the
    // cell reverts to the stored amount.
    renderBudgetRow(row);
}

bool IncomeBudgetPage::askToPostPendingBudget()
{
    // Answering no returns false and writes nothing. The caller then clears the pending rows.
    if (!m_ctx.messages().askYesNo(MsgIcon::Warning,
                                   QStringLiteral("수정된 정보가 적용되지 않았습니다. 데이터베이스에 적용하겠습니까?")))
        return false;
    // values() gives a copy, so postBudgetRow removing rows from m_pendingRows does not disturb
    // this loop.
    for (int row : m_pendingRows.values()) postBudgetRow(row);
    return true;
}

void IncomeBudgetPage::BitBtn17Click()
{
    m_ctx.guarded([this] {
        const QString term = m_ctx.dm().ReadCodeValue(kFiscalPeriodCode);
        // Without a usable stored period, nothing is saved and the pending marks stay.
        if (!fiscalBounds(term)) {
            m_ctx.messages().warning(QString::fromUtf8(kFiscalPeriodMissing));
            return;
        }
        // One cell per row in row order, each carrying the row's current text and whether it was
        // edited.
        std::vector<KindBudgetCell> cells;
        for (int r = 0; r < static_cast<int>(m_budgetKinds.size()); ++r)
            cells.push_back({m_budgetKinds[r].recId, m_budgetKinds[r].name, RxDBGrid1->item(r, 1)->text(),
                             m_pendingRows.contains(r)});
        // Any problem the check reports stops the whole save: no row is written and nothing is
        // unmarked.
        const QString problem = checkBudgetCells(cells);
        if (!problem.isEmpty()) {
            m_ctx.messages().warning(problem);
            return;
        }
        saveIncomeBudget(m_ctx.dm(), term, cells);
        for (int row : m_pendingRows.values()) {
            // cells was built in row order, so cells[row] is that row's cell. Only edited rows
            // take new levels, since the others still show their stored amounts.
            m_budgetKinds[row].level = *parseBudgetCell(cells[row].text);
            renderBudgetRow(row);
        }
        m_pendingRows.clear();
        m_ctx.messages().warning(QStringLiteral("정상적으로 수입예산이 저장되었습니다."));
    });
}
