#include "queries/OfferingListGrid.h"

#include <QTableWidget>

#include "data/AppContext.h"
#include "widgets/ExcelExport.h"
#include "widgets/StepProgress.h"

using SortedQueries::Offering;

namespace {

constexpr int kLeastWidth = 110;
constexpr int kAmountColumn = 4;
// Blocks of the whole list for a print or a workbook.
constexpr int kWholeListBlock = 20000;

}  // namespace

OfferingListGrid::OfferingListGrid(AppContext& ctx, QTableWidget* grid, int emptyColumns)
    : m_ctx(ctx), m_grid(grid), m_emptyColumns(emptyColumns)
{
    // Amounts right-aligned; the first column looks like a fixed column.
    m_columns.right = {kAmountColumn};
    m_columns.firstColumnShade = QColor(0xe8, 0xe8, 0xe8);
}

void OfferingListGrid::clear()
{
    m_blocks.reset();
    m_rows.clear();
    m_totals = {};
    Grid::setHeadedRows(m_grid, {}, m_columns, kLeastWidth, m_emptyColumns);
}

void OfferingListGrid::show(SortedQueries::OfferingList list)
{
    clear();
    m_totals = SortedQueries::listTotals(m_ctx.dm(), list);
    m_blocks = std::make_unique<SortedQueries::OfferingBlocks>(m_ctx.dm(), std::move(list));
    m_sizes = BlockSizes();
    const Grid::RowBlock first = nextBlock();
    if (first.rows.empty()) return;
    std::vector<QStringList> rows{SortedQueries::entryHeads()};
    rows.insert(rows.end(), first.rows.begin(), first.rows.end());
    const QStringList emptyLastRow(rows.front().size(), QString());
    Grid::RowSource more;
    if (!first.last)
        more = [this] {
            // Read while the user scrolls: a failed read is shown and ends the list where it is.
            Grid::RowBlock block;
            m_ctx.guarded([&] { block = nextBlock(); });
            return block;
        };
    Grid::setHeadedBlocks(m_grid, rows, std::move(more), emptyLastRow, m_columns, kLeastWidth);
    for (int r = 0; r < static_cast<int>(first.exact.size()); ++r)
        Grid::setExactAmounts(m_grid, r, first.exact[static_cast<size_t>(r)]);
}

Grid::RowBlock OfferingListGrid::nextBlock()
{
    Grid::RowBlock block;
    if (!m_blocks) return block;
    const std::vector<Offering> rows = m_blocks->next(m_sizes.next());
    const bool dollar = m_ctx.session.DollarMode;
    block.rows.reserve(rows.size());
    block.exact.reserve(rows.size());
    for (const Offering& r : rows) {
        block.rows.push_back(SortedQueries::entryCells(r, dollar));
        block.exact.push_back({{kAmountColumn, r.cash}});
    }
    m_rows.insert(m_rows.end(), rows.begin(), rows.end());
    block.last = m_blocks->finished();
    return block;
}

std::optional<std::vector<Offering>> OfferingListGrid::allRows(QWidget* parent)
{
    if (!m_blocks || m_blocks->finished()) return m_rows;
    std::vector<Offering> all = m_rows;
    // The rest is read by a copy of the grid's reader, which stays where the
    // grid stopped for when it scrolls on.
    SortedQueries::OfferingBlocks rest = *m_blocks;
    StepProgress progress(parent, QStringLiteral("헌금 목록을 읽는 중입니다."), m_totals.count);
    while (!rest.finished()) {
        const std::vector<Offering> rows = rest.next(kWholeListBlock);
        all.insert(all.end(), rows.begin(), rows.end());
        if (!progress.step(static_cast<int>(all.size()))) return std::nullopt;
    }
    progress.finish();
    return all;
}

void OfferingListGrid::exportList(QWidget* parent, const QString& title)
{
    const AmountColumns amounts{kAmountColumn};
    if (!m_blocks || m_blocks->finished()) {  // the grid holds every row
        ExportGridToExcel(m_ctx, m_grid, title, amounts);
        return;
    }
    const std::optional<std::vector<Offering>> rows = allRows(parent);
    if (!rows) return;
    const std::vector<QStringList> cells = SortedQueries::entryGrid(*rows, m_ctx.session.DollarMode);
    SheetTable table;
    table.header = cells.front();
    table.amounts = amounts;
    table.rows.reserve(cells.size() - 1);
    for (size_t i = 1; i < cells.size(); ++i) {
        QVariantList row;
        for (const QString& text : cells[i]) row << text;
        // The data rows carry their exact amounts; the closing empty row has none.
        if (i - 1 < rows->size()) row[kAmountColumn] = sheetAmount((*rows)[i - 1].cash, cells[i][kAmountColumn]);
        table.rows.push_back(std::move(row));
    }
    ExportTableToExcel(m_ctx, title, table);
}
