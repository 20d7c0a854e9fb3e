#include "queries/OfferingListGrid.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableWidget>

#include "data/AppContext.h"
#include "widgets/ExcelExport.h"
#include "widgets/StepProgress.h"

using SortedQueries::Offering;

namespace {

// Marks a read of the list: the grid's own changes during it ask for no more rows.
class Reading {
public:
    explicit Reading(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~Reading() { m_flag = m_was; }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

constexpr int kLeastWidth = 110;
constexpr int kAmountColumn = 4;
// Blocks of the whole list for a print or a workbook.
constexpr int kWholeListBlock = 20000;

// Ctrl+End on the grid: the list's end, with its last row current.
class EndKeyWatch : public QObject {
public:
    EndKeyWatch(QObject* grid, std::function<void()> end) : m_end(std::move(end)) { grid->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_End && key->modifiers().testFlag(Qt::ControlModifier)) {
                m_end();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_end;
};

}  // namespace

OfferingListGrid::OfferingListGrid(AppContext& ctx, QTableWidget* grid, int emptyColumns)
    : m_ctx(ctx), m_grid(grid), m_emptyColumns(emptyColumns)
{
    // Amounts right-aligned; the first column looks like a fixed column.
    m_columns.right = {kAmountColumn};
    m_columns.firstColumnShade = QColor(0xe8, 0xe8, 0xe8);
    // After a jump the grid's rows follow the places of the list when rows
    // came or went after the totals were counted.
    RowEndsSignals s;
    s.beginInsert = [this](int first, int last) {
        if (m_jumped) m_grid->model()->insertRows(first, last - first + 1);
    };
    s.beginRemove = [this](int first, int last) {
        if (m_jumped) m_grid->model()->removeRows(first, last - first + 1);
    };
    // Rows read for the view are shown at once; the rest of a list read for a
    // print or a workbook when they come into view.
    s.changed = [this](int first, int last) {
        if (!m_jumped || m_readingRest) return;
        for (int r = first; r <= last; ++r)
            if (const Offering* row = m_rows.at(r)) fillRow(r, *row);
    };
    m_rows.setSignals(std::move(s));
    m_watch = std::make_unique<EndKeyWatch>(m_grid, [this] {
        jumpToEnd();
        if (m_grid->rowCount() > 0)
            m_grid->setCurrentCell(m_grid->rowCount() - 1, std::max(0, m_grid->currentColumn()));
        m_grid->scrollToBottom();
    });
    QScrollBar* bar = m_grid->verticalScrollBar();
    QObject::connect(bar, &QScrollBar::valueChanged, m_watch.get(), [this] { viewMoved(); });
    QObject::connect(bar, &QScrollBar::sliderReleased, m_watch.get(), [this] { viewMoved(); });
}

OfferingListGrid::~OfferingListGrid() = default;

void OfferingListGrid::clear()
{
    m_rows.clear();
    m_listed = false;
    m_shown = 0;
    m_jumped = false;
    m_closed = false;
    m_totals = {};
    Grid::setHeadedRows(m_grid, {}, m_columns, kLeastWidth, m_emptyColumns);
}

void OfferingListGrid::show(SortedQueries::OfferingList list)
{
    clear();
    m_totals = SortedQueries::listTotals(m_ctx.dm(), list);
    list = SortedQueries::withinRowKeys(std::move(list), m_totals);
    // Read while the user scrolls: a failed read is shown and ends the list where it is.
    m_rows.setSource(SortedQueries::listEnds(m_ctx.dm(), list,
                                             [this](const std::function<void()>& read) { m_ctx.guarded(read); }),
                     m_totals.count, kFirstBlockRows);
    m_showSizes = BlockSizes();
    {
        const Reading reading(m_reading);
        m_rows.readNext();
    }
    m_showSizes.next();
    if (m_rows.head().empty()) return;
    m_listed = true;
    std::vector<QStringList> rows{SortedQueries::entryHeads()};
    const bool dollar = m_ctx.session.DollarMode;
    for (const Offering& r : m_rows.head()) rows.push_back(SortedQueries::entryCells(r, dollar));
    Grid::setHeadedRows(m_grid, rows, m_columns, kLeastWidth, m_emptyColumns);
    m_shown = m_rows.head().size();
    for (std::size_t r = 0; r < m_shown; ++r)
        Grid::setExactAmounts(m_grid, static_cast<int>(r), {{kAmountColumn, m_rows.head()[r].cash}});
    closeWhenComplete();
}

void OfferingListGrid::fillRow(int row, const Offering& offering)
{
    Grid::setRow(m_grid, row, SortedQueries::entryCells(offering, m_ctx.session.DollarMode), m_columns);
    Grid::setExactAmounts(m_grid, row, {{kAmountColumn, offering.cash}});
}

// Once every row is read and shown, the empty last row closes the list.
void OfferingListGrid::closeWhenComplete()
{
    if (m_closed || !m_rows.complete()) return;
    if (!m_jumped && m_shown < m_rows.head().size()) return;
    m_closed = true;
    if (m_jumped) return;  // its row is there since the jump
    const int row = m_grid->rowCount();
    m_grid->setRowCount(row + 1);
    Grid::setRow(m_grid, row, QStringList(m_grid->columnCount(), QString()), m_columns);
}

// The next block from the start, from the rows a print or a workbook read
// already where it can.
void OfferingListGrid::showNextBlock()
{
    const std::size_t size = static_cast<std::size_t>(m_showSizes.next());
    if (m_rows.head().size() - m_shown < size) {
        const Reading reading(m_reading);
        m_rows.readNext();
    }
    const std::size_t end = std::min(m_rows.head().size(), m_shown + size);
    const int first = m_grid->rowCount();
    m_grid->setRowCount(first + static_cast<int>(end - m_shown));
    for (std::size_t i = m_shown; i < end; ++i) fillRow(first + static_cast<int>(i - m_shown), m_rows.head()[i]);
    m_shown = end;
    closeWhenComplete();
}

void OfferingListGrid::jumpToEnd()
{
    if (!m_listed || m_jumped || m_closed) return;
    if (m_rows.complete()) {  // read already (for a print): shown to its end
        while (!m_closed) showNextBlock();
        return;
    }
    m_jumped = true;
    // A place for every row of the list, and the empty last row.
    m_grid->setRowCount(m_rows.size() + 1);
    Grid::setRow(m_grid, m_rows.size(), QStringList(m_grid->columnCount(), QString()), m_columns);
    {
        const Reading reading(m_reading);
        m_rows.readEnd();
    }
    closeWhenComplete();
    m_grid->scrollToBottom();
    fillInView();
}

// The rows the view shows, read where they are not yet.
void OfferingListGrid::fillInView()
{
    const int count = m_rows.size();
    if (count == 0) return;
    const int top = std::max(0, m_grid->rowAt(0));
    int bottom = m_grid->rowAt(m_grid->viewport()->height() - 1);
    if (bottom < 0) bottom = count - 1;
    bottom = std::min(bottom, count - 1);
    {
        const Reading reading(m_reading);
        m_rows.need(top, bottom);
    }
    closeWhenComplete();
    for (int r = top; r <= std::min(bottom, m_rows.size() - 1); ++r)
        if (!m_grid->item(r, 1))
            if (const Offering* row = m_rows.at(r)) fillRow(r, *row);
}

void OfferingListGrid::viewMoved()
{
    if (!m_listed || m_reading) return;
    if (m_jumped) {
        fillInView();
        return;
    }
    if (m_closed) return;
    const QScrollBar* bar = m_grid->verticalScrollBar();
    // The scroll bar taken to the bottom asks for the end; on the way there
    // (the slider held) nothing is read.
    if (bar->value() == bar->maximum() && bar->maximum() > 0) {
        jumpToEnd();
        return;
    }
    if (bar->isSliderDown()) return;
    if (bar->value() >= bar->maximum() - bar->pageStep()) showNextBlock();
}

std::optional<std::vector<Offering>> OfferingListGrid::allRows(QWidget* parent)
{
    if (!m_rows.complete()) {
        // The rest is kept with the rows read so far: the grid shows them from
        // there when it scrolls on.
        StepProgress progress(parent, QStringLiteral("헌금 목록을 읽는 중입니다."), m_totals.count);
        const Reading reading(m_reading), quiet(m_readingRest);
        if (!m_rows.readRest(kWholeListBlock, [&](int read) { return progress.step(read); })) return std::nullopt;
        progress.finish();
    }
    return m_rows.head();
}

void OfferingListGrid::exportList(QWidget* parent, const QString& title)
{
    const AmountColumns amounts{kAmountColumn};
    if (!m_listed || (m_closed && !m_jumped)) {  // the grid holds every row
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
