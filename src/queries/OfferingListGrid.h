#pragma once
// An offering list in a window's string grid: its count and sum from the
// database, its rows shown block by block as the grid scrolls, the end of the
// list at once on Ctrl+End or the scroll bar taken to the bottom, and the
// whole list, read behind a progress dialog, for the prints and the workbook.
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "data/Keyset.h"
#include "queries/SortedQueries.h"
#include "widgets/GridFill.h"

class AppContext;
class QObject;
class QTableWidget;
class QWidget;

class OfferingListGrid {
public:
    // `emptyColumns`: the columns of the grid without rows.
    OfferingListGrid(AppContext& ctx, QTableWidget* grid, int emptyColumns);
    ~OfferingListGrid();

    // Reads the totals and the first block of `list` and shows them; the rest
    // follows as the grid scrolls.
    void show(SortedQueries::OfferingList list);
    void clear();

    const SortedQueries::ListTotals& totals() const { return m_totals; }
    // Every row of the list: those read and the rest, read behind a progress
    // dialog. None when the user stopped the reading.
    std::optional<std::vector<SortedQueries::Offering>> allRows(QWidget* parent);
    // The workbook of the grid under `title`: the grid as shown when it holds
    // every row, else every row of the list written the same way.
    void exportList(QWidget* parent, const QString& title);
    // The grid gets a row for every row of the list and shows its last rows,
    // read back from the end; the rows between are read as they come into view.
    void jumpToEnd();

private:
    void viewMoved();
    void showNextBlock();
    void fillInView();
    void fillRow(int row, const SortedQueries::Offering& offering);
    void closeWhenComplete();

    AppContext& m_ctx;
    QTableWidget* m_grid;
    Grid::Columns m_columns;
    int m_emptyColumns;
    SortedQueries::ListTotals m_totals;
    // Every row of the list has its place; those read are kept here.
    TwoEndedRows<SortedQueries::Offering> m_rows;
    bool m_listed = false;             // a list is shown
    std::size_t m_shown = 0;           // rows from the start in the grid, before a jump
    bool m_jumped = false;             // the grid has a row for every row of the list
    bool m_closed = false;             // the empty last row is shown
    bool m_reading = false;            // a read of the list is under way
    bool m_readingRest = false;        // ... of its rest, for a print or a workbook
    BlockSizes m_showSizes;            // of the blocks shown from the start
    std::unique_ptr<QObject> m_watch;  // the grid's scroll bar and keys
};
