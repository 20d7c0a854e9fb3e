/*
 * Creates the common dialog widgets with fixed presets: named buttons that never act as the
 * default, labels, line edits, a flat coloured title band, and read-only grids that select one
 * whole row at a time. Each widget is parented to the given widget. The grid helpers pair up:
 * setupGrid fixes the columns and behaviour, then setRowTexts fills one row at a time with
 * aligned, non-editable items. addButtonRow puts buttons at the right of a box layout.
 */
#include "widgets/FormKit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace FormKit {

QPushButton* button(QWidget* parent, const QString& objectName, const QString& text, int minWidth)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    // With both default flags off, Enter in a field never presses this button.
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setMinimumWidth(minWidth);
    b->setMinimumHeight(26);
    return b;
}

QLabel* label(QWidget* parent, const QString& objectName, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(objectName);
    return l;
}

QLineEdit* edit(QWidget* parent, const QString& objectName)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(objectName);
    return e;
}

QPushButton* titleBand(QWidget* parent, const QString& objectName, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    b->setFlat(true);
    // The band is a heading, so it takes no keyboard focus.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(34);
    b->setStyleSheet(QStringLiteral("QPushButton { background: #3a5f96; color: white; font-weight: bold; "
                                    "font-size: 11pt; border: none; text-align: left; padding-left: 12px; }"));
    return b;
}

void setupGrid(QTableWidget* grid, const QStringList& header)
{
    // The header list fixes the column count that setRowTexts later respects.
    grid->setColumnCount(static_cast<int>(header.size()));
    grid->setHorizontalHeaderLabels(header);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Users cannot edit cells; grids are filled only through code.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->setAlternatingRowColors(true);
}

void setRowTexts(QTableWidget* grid, int row, const QStringList& texts, const QList<int>& centred,
                 const QList<int>& rightAligned)
{
    // Stops at the shorter of texts and columns: extra texts are dropped, and columns without a
    // text keep their old item.
    for (int c = 0; c < texts.size() && c < grid->columnCount(); ++c) {
        auto* item = new QTableWidgetItem(texts[c]);
        // Selectable and enabled, but not editable.
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        // A column listed in both lists is centred.
        if (centred.contains(c)) item->setTextAlignment(Qt::AlignCenter);
        else if (rightAligned.contains(c)) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        else item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The grid takes ownership of the item, replacing any item already in that cell.
        grid->setItem(row, c, item);
    }
}

void addButtonRow(QBoxLayout* layout, const QList<QPushButton*>& buttons)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 0, 10, 0);
    // The leading stretch pushes the buttons to the right edge.
    row->addStretch(1);
    for (QPushButton* b : buttons) row->addWidget(b);
    layout->addLayout(row);
}

}  // namespace FormKit
