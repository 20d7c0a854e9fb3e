#pragma once
// Filling a grid from rows: one cell per value, aligned and shaded by the
// column rules, amounts and dates formatted one way for every grid.
#include <QColor>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class QTableWidget;

namespace Grid {

// The role of a cell's exact amount (a double) where its text rounds it (won
// amounts show whole units): a workbook writes this value, formatted so that
// it shows the cell's text, and its sums are the window's.
inline constexpr int kAmountRole = Qt::UserRole + 0x100;
// The exact amounts of one row's cells, by column.
using ExactAmounts = QHash<int, double>;
void setExactAmounts(QTableWidget* grid, int row, const ExactAmounts& amounts);

struct Columns {
    QList<int> right;           // right-aligned columns
    QList<int> centred;         // centred columns
    bool leftOthers = false;    // the other columns are left-aligned explicitly
    QColor firstColumnShade;    // the background of column 0 (none when invalid)
    bool locked = false;        // cells can be selected, never edited
    bool dollarMode = false;    // amounts in dollars
};

// Cells that can be selected but not edited, left-aligned unless named.
Columns lockedColumns(const QList<int>& centred = {}, const QList<int>& right = {});

// The text of a typed value: a double is an amount of the grid format (its
// exact value kept in kAmountRole by setTypedRow), a date "yyyy-MM-dd",
// anything else its own text.
QString cellText(const QVariant& value, bool dollarMode);

// Fills row from firstColumn on with one cell per text, up to the last column.
void setRow(QTableWidget* grid, int row, const QStringList& texts, const Columns& columns, int firstColumn = 0);
// The same from typed values.
void setTypedRow(QTableWidget* grid, int row, const QVariantList& values, const Columns& columns);
// Sets the number of rows to rows' and fills each.
void setRows(QTableWidget* grid, const std::vector<QStringList>& rows, const Columns& columns);
// rows' first row is the heading: it becomes the column headings and the
// number of columns, the rest the rows. Then the columns fit their texts, a
// narrow first column and the others at least leastWidth wide. Without rows
// the grid keeps emptyColumns columns without headings.
void setHeadedRows(QTableWidget* grid, const std::vector<QStringList>& rows, const Columns& columns, int leastWidth,
                   int emptyColumns);
// The next block of a long list, as grid rows; `last`: no rows follow it.
struct RowBlock {
    std::vector<QStringList> rows;
    std::vector<ExactAmounts> exact;  // per row where the texts round amounts; may be empty
    bool last = true;
};
using RowSource = std::function<RowBlock()>;
// A long list shown block by block: `rows` (heading first) like setHeadedRows,
// then one more block of `more` whenever the view is scrolled near its last
// row, and `lastRow` after the final block. Without `more` the list is whole
// at once. setHeadedRows (or a new call) ends the feeding of the old list.
void setHeadedBlocks(QTableWidget* grid, const std::vector<QStringList>& rows, RowSource more,
                     const QStringList& lastRow, const Columns& columns, int leastWidth);

// A read-only grid with whole-row selection and the given headings.
void setup(QTableWidget* grid, const QStringList& header);

}  // namespace Grid
