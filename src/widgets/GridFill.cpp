/*
 * Fills QTableWidget grids from rows of texts or typed values, with each cell aligned, shaded and
 * locked by a Columns rule set, and exact amounts kept under kAmountRole beside their rounded
 * texts. setRow is where every cell is made, and the other fillers and the block feed all go
 * through it. setHeadedBlocks shows the first rows and leaves a BlockFeed child on the grid, which
 * pulls later blocks from a RowSource as the view scrolls down. setHeadedRows deletes any such
 * feed first, so at most one list feeds a grid at a time.
 */
#include "widgets/GridFill.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>

#include "base/Formats.h"
#include "widgets/Kit.h"

namespace Grid {

namespace {

// A column listed in both centred and right is centred, because centred is checked first; with
// neither and leftOthers false, the item keeps its default alignment.
void setAlignment(QTableWidgetItem* item, int column, const Columns& columns)
{
    if (columns.centred.contains(column)) item->setTextAlignment(Qt::AlignCenter);
    else if (columns.right.contains(column)) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    else if (columns.leftOthers) item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// Adds the blocks of a long list to its grid as the view nears the last row.
// A child of the grid, so it goes with the grid or with the next list.
class BlockFeed : public QObject {
    Q_OBJECT
public:
    BlockFeed(QTableWidget* grid, RowSource more, QStringList lastRow, Columns columns)
        : QObject(grid), m_grid(grid), m_more(std::move(more)), m_lastRow(std::move(lastRow)), m_columns(std::move(columns))
    {
        // Fires within one page of the bottom: with maximum 500 and pageStep 100, any value from
        // 400 on asks for a block.
        connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
            const QScrollBar* bar = m_grid->verticalScrollBar();
            if (value >= bar->maximum() - bar->pageStep()) addBlock();
        });
    }

private:
    void addBlock()
    {
        // m_more is cleared once the last block arrives, so scrolling after that adds nothing.
        if (!m_more) return;
        const RowBlock block = m_more();
        std::vector<QStringList> rows = block.rows;
        // The closing row follows only the final block, and clearing m_more marks the feed as
        // done.
        if (block.last) {
            rows.push_back(m_lastRow);
            m_more = nullptr;
        }
        const int first = m_grid->rowCount();
        m_grid->setRowCount(first + static_cast<int>(rows.size()));
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            setRow(m_grid, first + r, rows[static_cast<size_t>(r)], m_columns);
        // Exact amounts are matched to the new rows by index from first; a block may carry fewer
        // entries than rows, or none.
        for (int r = 0; r < static_cast<int>(block.exact.size()); ++r)
            setExactAmounts(m_grid, first + r, block.exact[static_cast<size_t>(r)]);
        // deleteLater rather than delete, because this runs inside the feed's own scroll-bar slot.
        if (!m_more) deleteLater();
    }

    QTableWidget* m_grid;
    RowSource m_more;
    QStringList m_lastRow;
    Columns m_columns;
};

// Looks only at direct children, so a BlockFeed of some nested widget is never taken for this
// grid's.
BlockFeed* feedOf(const QTableWidget* grid) { return grid->findChild<BlockFeed*>(QString(), Qt::FindDirectChildrenOnly); }

}  // namespace

Columns lockedColumns(const QList<int>& centred, const QList<int>& right)
{
    Columns columns;
    columns.centred = centred;
    columns.right = right;
    columns.leftOthers = true;
    columns.locked = true;
    return columns;
}

QString cellText(const QVariant& value, bool dollarMode)
{
    switch (value.typeId()) {
    case QMetaType::Double: return Formats::gridAmount(value.toDouble(), dollarMode);
    case QMetaType::QDate: return Formats::shortDate(value.toDate());
    default: return value.toString();
    }
}

void setRow(QTableWidget* grid, int row, const QStringList& texts, const Columns& columns, int firstColumn)
{
    // Texts past the last column are dropped: with 5 columns, firstColumn 2 and 4 texts, count is
    // 3; a firstColumn at or past the column count makes no cells.
    const int count = std::min(static_cast<int>(texts.size()), grid->columnCount() - firstColumn);
    for (int i = 0; i < count; ++i) {
        const int c = firstColumn + i;
        auto* item = new QTableWidgetItem(texts[i]);
        // Without ItemIsEditable the cell can be chosen but never edited.
        if (columns.locked) item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        setAlignment(item, c, columns);
        if (c == 0 && columns.firstColumnShade.isValid()) item->setBackground(columns.firstColumnShade);
        grid->setItem(row, c, item);
    }
}

void setExactAmounts(QTableWidget* grid, int row, const ExactAmounts& amounts)
{
    for (auto it = amounts.cbegin(); it != amounts.cend(); ++it)
        if (QTableWidgetItem* item = grid->item(row, it.key())) item->setData(kAmountRole, it.value());
}

void setTypedRow(QTableWidget* grid, int row, const QVariantList& values, const Columns& columns)
{
    QStringList texts;
    texts.reserve(values.size());
    ExactAmounts exact;
    for (const QVariant& v : values) {
        // The key is the value's index, which is also its column because setRow starts at column 0
        // here.
        if (v.typeId() == QMetaType::Double) exact.insert(static_cast<int>(texts.size()), v.toDouble());
        texts << cellText(v, columns.dollarMode);
    }
    setRow(grid, row, texts, columns);
    setExactAmounts(grid, row, exact);
}

void setRows(QTableWidget* grid, const std::vector<QStringList>& rows, const Columns& columns)
{
    grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) setRow(grid, r, rows[static_cast<size_t>(r)], columns);
}

void setHeadedRows(QTableWidget* grid, const std::vector<QStringList>& rows, const Columns& columns, int leastWidth,
                   int emptyColumns)
{
    // Ends any old block feed before the rows change, so it cannot append blocks of a previous
    // list.
    delete feedOf(grid);
    grid->clearContents();
    grid->setRowCount(0);
    if (rows.empty()) {
        grid->setColumnCount(emptyColumns);
        grid->setHorizontalHeaderLabels(QStringList(emptyColumns, QString()));
        return;
    }
    const int columnCount = static_cast<int>(rows.front().size());
    grid->setColumnCount(columnCount);
    grid->setHorizontalHeaderLabels(rows.front());
    grid->setRowCount(static_cast<int>(rows.size()) - 1);
    for (int r = 1; r < static_cast<int>(rows.size()); ++r) setRow(grid, r - 1, rows[static_cast<size_t>(r)], columns);
    grid->resizeColumnsToContents();
    // Column 0 is held at 14 pixels. Each other column gets its fitted width plus 24, but never
    // less than leastWidth: a fitted width of 60 with leastWidth 80 gives 84, and 40 gives 80.
    grid->setColumnWidth(0, 14);
    for (int c = 1; c < columnCount; ++c) grid->setColumnWidth(c, std::max(grid->columnWidth(c) + 24, leastWidth));
}

void setHeadedBlocks(QTableWidget* grid, const std::vector<QStringList>& rows, RowSource more,
                     const QStringList& lastRow, const Columns& columns, int leastWidth)
{
    std::vector<QStringList> shown = rows;
    // With a feed, lastRow waits for the final block and is added by BlockFeed::addBlock instead.
    if (!more) shown.push_back(lastRow);
    setHeadedRows(grid, shown, columns, leastWidth, 0);
    if (more) new BlockFeed(grid, std::move(more), lastRow, columns);
}

void setup(QTableWidget* grid, const QStringList& header)
{
    grid->setColumnCount(static_cast<int>(header.size()));
    grid->setHorizontalHeaderLabels(header);
    Kit::makeReadOnly(grid, {.oneRow = true, .headerHighlight = false, .alternatingRows = true});
    // Interactive lets the user drag the column widths.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

}  // namespace Grid

#include "GridFill.moc"
