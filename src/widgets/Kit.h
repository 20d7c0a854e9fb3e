#pragma once
// The small builders every window makes its controls with, so that buttons,
// labels, date pickers, total boxes, title bands and button rows look and act
// alike. Names and texts are taken as UTF-8 literals or QStrings.
#include <QAnyStringView>
#include <QColor>
#include <QDate>
#include <QList>
#include <QMargins>
#include <QSize>
#include <QStringList>
#include "widgets/Palette.h"

class CurrencyEdit;
class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QDateEdit;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QToolButton;
class QWidget;

namespace Kit {

// Least sizes of the button families (0: no least size that way).
inline constexpr QSize kDialogButton{72, 26};    // dialogs of the account chart and administration
inline constexpr QSize kToolbarButton{96, 28};   // statistics and chart windows
inline constexpr QSize kListButton{96, 0};       // result panes of the query windows
inline constexpr QSize kTallButton{0, 28};       // receipt printing
inline constexpr QSize kLargeButton{110, 30};    // receipt list
inline constexpr QSize kRowButton{0, 26};        // buttons in a window's top bar
inline constexpr QSize kPaneButton{0, 30};       // the main window's panes
inline constexpr QSize kPlainButton{0, 0};       // no least size

// The grey of a grid's narrow first column.
inline const QColor kFixedColumnShade{236, 236, 236};
// The style of a hint under a grid ("그룹을 더블클릭하면 ...").
inline QString noteStyle() { return QStringLiteral("color: %1;").arg(Palette::noteText); }

// A push button. Unless autoDefault, it never acts as the dialog's default
// button, so that Enter in an edit box stays with that box.
QPushButton* button(QWidget* parent, QAnyStringView name, QAnyStringView text, QSize least = kDialogButton,
                    bool autoDefault = false);
// A label, aligned when alignment is given (a caption in front of its box).
QLabel* label(QWidget* parent, QAnyStringView name, QAnyStringView text, Qt::Alignment alignment = {});
QLineEdit* edit(QWidget* parent, QAnyStringView name);
// An edit that hides what is typed.
QLineEdit* passwordEdit(QWidget* parent, QAnyStringView name);
// A small tool button beside a box ("찾기", "...").
QToolButton* toolButton(QWidget* parent, QAnyStringView name, QAnyStringView text);
QCheckBox* checkBox(QWidget* parent, QAnyStringView name, QAnyStringView text, bool checked = false);
// A plain group box of radio buttons in one row, for the windows whose box is a
// QGroupBox rather than a RadioGroup: the box is named `name`, its buttons
// `name`Item0, Item1, ... and they sit in `group` by index; item `checked` is chosen.
struct RadioBox {
    QGroupBox* box;
    QButtonGroup* group;
};
RadioBox radioBox(QWidget* parent, const QString& name, const QString& title, const QStringList& items, int checked);
// A drop-down choice of the given items.
QComboBox* combo(QWidget* parent, QAnyStringView name, const QStringList& items = {});
// A date picker with a calendar, showing "yyyy-MM-dd"; a null date keeps the
// picker's own start date.
QDateEdit* datePicker(QWidget* parent, QAnyStringView name, QDate date = {}, int leastWidth = 110);
// A read-only box for a total.
QLineEdit* totalBox(QWidget* parent, QAnyStringView name, int leastWidth, Qt::Alignment alignment = Qt::AlignRight);
// A read-only amount box for a total that takes no focus.
CurrencyEdit* amountTotalBox(QWidget* parent, QAnyStringView name, int leastWidth = 120);

// The dark title band at the top of a dialog (a flat button, as the title is clickable elsewhere).
QPushButton* titleBand(QWidget* parent, QAnyStringView name, QAnyStringView text);
// The dark caption over a result grid or a pane.
QLabel* gridTitle(QWidget* parent, QAnyStringView name, QAnyStringView text, int pointSize = 11, int padding = 4);
// The light-blue framed caption over a statistics window.
QLabel* lightPanel(QWidget* parent, QAnyStringView name, QAnyStringView text, int pointSize = 11, int leastHeight = 30);
// The style of the statistics and budget grids: grid lines of `gridLine`, bold grey header sections.
QString gridStyle(QAnyStringView viewClass = u"QTableWidget", QAnyStringView gridLine = Palette::gridLine);
// The bold caption that opens a window's top bar ("■ 검색결과").
QLabel* heading(QWidget* parent, QAnyStringView name, QAnyStringView text);

// How a read-only grid selects and draws its rows. Each field left as it is
// keeps Qt's own behaviour, except the row height and choosing whole rows.
struct GridLook {
    int rowHeight = 22;            // pixels a row
    bool wholeRows = true;         // a click chooses the whole row
    bool oneRow = false;           // one row chosen at a time
    bool rowHeader = false;        // the row header at the left shows
    bool fixedRows = false;        // rows cannot be made taller by hand
    bool headerHighlight = true;   // the header marks the current cell's column
    bool alternatingRows = false;  // every other row shaded
    bool wordWrap = true;          // long cell texts wrap
};
// The figures grids of the statistics windows: one row at a time, rows of one
// line at a fixed height.
inline constexpr GridLook kStatisticsGrid{
    .rowHeight = 21, .oneRow = true, .fixedRows = true, .headerHighlight = false, .wordWrap = false};
// Makes grid read-only: cells can be chosen, never edited.
void makeReadOnly(QTableView* grid, const GridLook& look = {});
// A read-only grid, columns wide.
QTableWidget* readOnlyGrid(QWidget* parent, QAnyStringView name, int columns, const GridLook& look = {});
// A read-only grid with these column headings.
QTableWidget* readOnlyGrid(QWidget* parent, QAnyStringView name, const QStringList& headings,
                           const GridLook& look = {});
// The read-only result grid of the query windows, columns wide, rows chosen whole.
QTableWidget* resultGrid(QWidget* parent, QAnyStringView name, int columns);

// The framed bar across the top of a window ("Panel1"), opening with its bold
// heading (Label1) unless heading is empty. The caller fills the rest of row
// and adds frame to its layout.
struct TopPanel {
    QFrame* frame;
    QHBoxLayout* row;
    QLabel* heading;
};
TopPanel topPanel(QWidget* parent, QAnyStringView heading, QMargins margins = {8, 4, 8, 4});

// Puts the buttons at the right end of row.
void fillButtonRow(QBoxLayout* row, const QList<QPushButton*>& buttons);
// A row of the given buttons at the right end, under layout's other contents.
QHBoxLayout* addButtonRow(QBoxLayout* layout, const QList<QPushButton*>& buttons, QMargins margins = {10, 0, 10, 0});

}  // namespace Kit
