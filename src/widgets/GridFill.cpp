#include "widgets/GridFill.h"

#include <QHeaderView>
#include <QTableWidget>
#include <algorithm>

#include "base/Formats.h"

namespace Grid {

namespace {

void setAlignment(QTableWidgetItem* item, int column, const Columns& columns)
{
    if (columns.centred.contains(column)) item->setTextAlignment(Qt::AlignCenter);
    else if (columns.right.contains(column)) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    else if (columns.leftOthers) item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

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
    const int count = std::min(static_cast<int>(texts.size()), grid->columnCount() - firstColumn);
    for (int i = 0; i < count; ++i) {
        const int c = firstColumn + i;
        auto* item = new QTableWidgetItem(texts[i]);
        if (columns.locked) item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        setAlignment(item, c, columns);
        if (c == 0 && columns.firstColumnShade.isValid()) item->setBackground(columns.firstColumnShade);
        grid->setItem(row, c, item);
    }
}

void setTypedRow(QTableWidget* grid, int row, const QVariantList& values, const Columns& columns)
{
    QStringList texts;
    texts.reserve(values.size());
    for (const QVariant& v : values) texts << cellText(v, columns.dollarMode);
    setRow(grid, row, texts, columns);
}

void setRows(QTableWidget* grid, const std::vector<QStringList>& rows, const Columns& columns)
{
    grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) setRow(grid, r, rows[static_cast<size_t>(r)], columns);
}

void setHeadedRows(QTableWidget* grid, const std::vector<QStringList>& rows, const Columns& columns, int leastWidth,
                   int emptyColumns)
{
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
    grid->setColumnWidth(0, 14);
    for (int c = 1; c < columnCount; ++c) grid->setColumnWidth(c, std::max(grid->columnWidth(c) + 24, leastWidth));
}

void setup(QTableWidget* grid, const QStringList& header)
{
    grid->setColumnCount(static_cast<int>(header.size()));
    grid->setHorizontalHeaderLabels(header);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->setAlternatingRowColors(true);
}

}  // namespace Grid
