#pragma once
// Small builders shared by the administration and account chart windows, so
// that their buttons, title bars and grids look alike.
#include <QString>
#include <QStringList>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace FormKit {

// A push button that never acts as the dialog's default button, so that
// Enter in an edit box stays with that box.
QPushButton* button(QWidget* parent, const QString& objectName, const QString& text, int minWidth = 72);
QLabel* label(QWidget* parent, const QString& objectName, const QString& text);
QLineEdit* edit(QWidget* parent, const QString& objectName);
// The dark title band at the top of a dialog (a flat button, as the title is clickable elsewhere).
QPushButton* titleBand(QWidget* parent, const QString& objectName, const QString& text);
// A right-aligned row of the given buttons under a dialog's body.
void addButtonRow(QBoxLayout* layout, const QList<QPushButton*>& buttons);
// A read-only grid with whole-row selection and the given headings.
void setupGrid(QTableWidget* grid, const QStringList& header);
// Fills one row of a grid with non-editable cells.
void setRowTexts(QTableWidget* grid, int row, const QStringList& texts, const QList<int>& centred = {},
                 const QList<int>& rightAligned = {});

}  // namespace FormKit
