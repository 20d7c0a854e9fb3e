#pragma once
// The older spelling of the widget kit, kept for the settings window until it
// moves onto widgets/Kit.h and widgets/GridFill.h.
#include <QTableWidget>

#include "widgets/GridFill.h"
#include "widgets/Kit.h"

namespace FormKit {

inline QPushButton* button(QWidget* parent, const QString& objectName, const QString& text, int minWidth = 72)
{
    return Kit::button(parent, objectName, text, {minWidth, Kit::kDialogButton.height()});
}
using Kit::addButtonRow;
using Kit::edit;
using Kit::label;
using Kit::titleBand;
inline void setupGrid(QTableWidget* grid, const QStringList& header) { Grid::setup(grid, header); }
inline void setRowTexts(QTableWidget* grid, int row, const QStringList& texts, const QList<int>& centred = {},
                        const QList<int>& rightAligned = {})
{
    Grid::setRow(grid, row, texts, Grid::lockedColumns(centred, rightAligned));
}

}  // namespace FormKit
