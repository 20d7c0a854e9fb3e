#pragma once
// An offering list in a window's string grid: its count and sum from the
// database, its rows shown block by block as the grid scrolls, and the whole
// list, read behind a progress dialog, for the prints and the workbook.
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "queries/SortedQueries.h"
#include "widgets/GridFill.h"

class AppContext;
class QTableWidget;
class QWidget;

class OfferingListGrid {
public:
    // `emptyColumns`: the columns of the grid without rows.
    OfferingListGrid(AppContext& ctx, QTableWidget* grid, int emptyColumns);

    // Reads the totals and the first block of `list` and shows them; the rest
    // follows as the grid scrolls.
    void show(SortedQueries::OfferingList list);
    void clear();

    const SortedQueries::ListTotals& totals() const { return m_totals; }
    // Every row of the list: those shown and the rest, read in blocks behind a
    // progress dialog. None when the user stopped the reading.
    std::optional<std::vector<SortedQueries::Offering>> allRows(QWidget* parent);
    // The workbook of the grid under `title`: the grid as shown when it holds
    // every row, else every row of the list written the same way.
    void exportList(QWidget* parent, const QString& title);

private:
    Grid::RowBlock nextBlock();

    AppContext& m_ctx;
    QTableWidget* m_grid;
    Grid::Columns m_columns;
    int m_emptyColumns;
    SortedQueries::ListTotals m_totals;
    std::unique_ptr<SortedQueries::OfferingBlocks> m_blocks;
    std::vector<SortedQueries::Offering> m_rows;  // read so far
    std::size_t m_shown = 0;                      // of them in the grid
    BlockSizes m_sizes;
};
