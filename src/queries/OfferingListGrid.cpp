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
    m_shown = 0;
    m_totals = {};
    Grid::setHeadedRows(m_grid, {}, m_columns, kLeastWidth, m_emptyColumns);
}

void OfferingListGrid::show(SortedQueries::OfferingList list)
{
    clear();
    m_totals = SortedQueries::listTotals(m_ctx.dm(), list);
    m_blocks = std::make_unique<SortedQueries::OfferingBlocks>(m_ctx.dm(), list);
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
    const std::size_t size = static_cast<std::size_t>(m_sizes.next());
    // Rows a print or a workbook read already come first.
    if (m_rows.size() - m_shown < size && !m_blocks->finished()) {
        const std::vector<Offering> rows = m_blocks->next(static_cast<int>(size - (m_rows.size() - m_shown)));
        m_rows.insert(m_rows.end(), rows.begin(), rows.end());
    }
    const std::size_t end = std::min(m_rows.size(), m_shown + size);
    const bool dollar = m_ctx.session.DollarMode;
    block.rows.reserve(end - m_shown);
    block.exact.reserve(end - m_shown);
    for (std::size_t i = m_shown; i < end; ++i) {
        block.rows.push_back(SortedQueries::entryCells(m_rows[i], dollar));
        block.exact.push_back({{kAmountColumn, m_rows[i].cash}});
    }
    m_shown = end;
    block.last = m_blocks->finished() && m_shown == m_rows.size();
    return block;
}

std::optional<std::vector<Offering>> OfferingListGrid::allRows(QWidget* parent)
{
    if (!m_blocks || m_blocks->finished()) return m_rows;
    // The rest is kept with the rows read so far: the grid shows them from
    // there when it scrolls on.
    StepProgress progress(parent, QStringLiteral("헌금 목록을 읽는 중입니다."), m_totals.count);
    m_blocks->readRestAtOnce();
    while (!m_blocks->finished()) {
        const std::vector<Offering> rows = m_blocks->next(kWholeListBlock);
        m_rows.insert(m_rows.end(), rows.begin(), rows.end());
        if (!progress.step(static_cast<int>(m_rows.size()))) return std::nullopt;
    }
    progress.finish();
    return m_rows;
}

void OfferingListGrid::exportList(QWidget* parent, const QString& title)
{
    const AmountColumns amounts{kAmountColumn};
    if (!m_blocks || (m_blocks->finished() && m_shown == m_rows.size())) {  // the grid holds every row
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
