/*
 * Builds the windows' common controls. Each function creates one widget, or a small group, under
 * parent, names it from name, and applies the shared sizes, focus rules and style sheets coloured
 * from Palette. The grid helpers all go through makeReadOnly, so every read-only grid takes its
 * look from one GridLook. topPanel and addButtonRow build layouts that the caller then fills or
 * places.
 */
#include "widgets/Kit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

#include "widgets/CurrencyEdit.h"

namespace Kit {

QPushButton* button(QWidget* parent, QAnyStringView name, QAnyStringView text, QSize least, bool autoDefault)
{
    auto* b = new QPushButton(text.toString(), parent);
    b->setObjectName(name.toString());
    // Only turns auto-default off; with autoDefault true the button keeps the setting Qt gives it.
    if (!autoDefault) b->setAutoDefault(false);
    // A zero width or height in least, as in kPlainButton, sets no minimum in that direction.
    b->setMinimumSize(least);
    return b;
}

QLabel* label(QWidget* parent, QAnyStringView name, QAnyStringView text, Qt::Alignment alignment)
{
    auto* l = new QLabel(text.toString(), parent);
    l->setObjectName(name.toString());
    // An empty alignment leaves the label's own alignment.
    if (alignment) l->setAlignment(alignment);
    return l;
}

QLineEdit* edit(QWidget* parent, QAnyStringView name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name.toString());
    return e;
}

QLineEdit* passwordEdit(QWidget* parent, QAnyStringView name)
{
    QLineEdit* e = edit(parent, name);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

QToolButton* toolButton(QWidget* parent, QAnyStringView name, QAnyStringView text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name.toString());
    b->setText(text.toString());
    return b;
}

QCheckBox* checkBox(QWidget* parent, QAnyStringView name, QAnyStringView text, bool checked)
{
    auto* box = new QCheckBox(text.toString(), parent);
    box->setObjectName(name.toString());
    box->setChecked(checked);
    return box;
}

RadioBox radioBox(QWidget* parent, const QString& name, const QString& title, const QStringList& items, int checked)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto* group = new QButtonGroup(box);
    auto* row = new QHBoxLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], box);
        radio->setObjectName(name + QStringLiteral("Item%1").arg(i));
        // Button ids are the item indices, so the group's checkedId() is the index of the chosen
        // item.
        group->addButton(radio, i);
        row->addWidget(radio);
    }
    group->button(checked)->setChecked(true);
    return {box, group};
}

QComboBox* combo(QWidget* parent, QAnyStringView name, const QStringList& items)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name.toString());
    box->addItems(items);
    return box;
}

QDateEdit* datePicker(QWidget* parent, QAnyStringView name, QDate date, int leastWidth)
{
    // A null date uses QDateEdit's own starting date rather than an invalid one.
    auto* p = date.isValid() ? new QDateEdit(date, parent) : new QDateEdit(parent);
    p->setObjectName(name.toString());
    p->setCalendarPopup(true);
    p->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // A leastWidth of zero or less keeps the picker's natural width.
    if (leastWidth > 0) p->setMinimumWidth(leastWidth);
    return p;
}

QLineEdit* totalBox(QWidget* parent, QAnyStringView name, int leastWidth, Qt::Alignment alignment)
{
    QLineEdit* e = edit(parent, name);
    // The box is read-only but can still take focus, unlike amountTotalBox below.
    e->setReadOnly(true);
    e->setAlignment(alignment);
    e->setMinimumWidth(leastWidth);
    return e;
}

CurrencyEdit* amountTotalBox(QWidget* parent, QAnyStringView name, int leastWidth)
{
    auto* box = new CurrencyEdit(parent);
    box->setObjectName(name.toString());
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setMinimumWidth(leastWidth);
    return box;
}

QPushButton* titleBand(QWidget* parent, QAnyStringView name, QAnyStringView text)
{
    auto* b = new QPushButton(text.toString(), parent);
    b->setObjectName(name.toString());
    // Flat, with no focus and never auto-default, so the band looks like a caption and Enter never
    // presses it.
    b->setAutoDefault(false);
    b->setFlat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(34);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold; "
                                    "font-size: 11pt; border: none; text-align: left; padding-left: 12px; }")
                         .arg(Palette::band));
    return b;
}

QLabel* gridTitle(QWidget* parent, QAnyStringView name, QAnyStringView text, int pointSize, int padding)
{
    QLabel* l = label(parent, name, text);
    l->setAlignment(Qt::AlignCenter);
    // With the default arguments the sheet sets font-size 11pt and padding 4px on the band colour.
    l->setStyleSheet(
        QStringLiteral("background: %1; color: white; font-size: %2pt; font-weight: bold; padding: %3px;")
            .arg(Palette::band)
            .arg(pointSize)
            .arg(padding));
    return l;
}

QLabel* lightPanel(QWidget* parent, QAnyStringView name, QAnyStringView text, int pointSize, int leastHeight)
{
    QLabel* l = label(parent, name, text, Qt::AlignCenter);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumHeight(leastHeight);
    l->setStyleSheet(QStringLiteral("font-weight: bold; font-size: %1pt; background: %2;").arg(pointSize).arg(Palette::lightPanel));
    return l;
}

QString gridStyle(QAnyStringView viewClass, QAnyStringView gridLine)
{
    // All four texts are filled in one arg call, so a substituted text that contains a % marker is
    // not substituted again. gridLine colours only the view's own lines; the header borders always
    // use Palette::gridLine.
    return QStringLiteral("%1 { gridline-color: %2; }"
                          "QHeaderView::section { background: %3; padding: 3px;"
                          " border: 1px solid %4; font-weight: bold; }")
        .arg(viewClass.toString(), gridLine.toString(), Palette::gridHeader, Palette::gridLine);
}

QLabel* heading(QWidget* parent, QAnyStringView name, QAnyStringView text)
{
    QLabel* l = label(parent, name, text);
    l->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 11pt;"));
    return l;
}

void makeReadOnly(QTableView* grid, const GridLook& look)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each flag acts only where it differs from Qt's own behaviour; the row height is always set.
    if (look.wholeRows) grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (look.oneRow) grid->setSelectionMode(QAbstractItemView::SingleSelection);
    if (!look.rowHeader) grid->verticalHeader()->hide();
    if (look.fixedRows) grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(look.rowHeight);
    if (!look.headerHighlight) grid->horizontalHeader()->setHighlightSections(false);
    if (look.alternatingRows) grid->setAlternatingRowColors(true);
    if (!look.wordWrap) grid->setWordWrap(false);
}

QTableWidget* readOnlyGrid(QWidget* parent, QAnyStringView name, int columns, const GridLook& look)
{
    // Starts with no rows; the row count is set when the grid is filled.
    auto* grid = new QTableWidget(0, columns, parent);
    grid->setObjectName(name.toString());
    makeReadOnly(grid, look);
    return grid;
}

QTableWidget* readOnlyGrid(QWidget* parent, QAnyStringView name, const QStringList& headings, const GridLook& look)
{
    // The column count comes from the number of headings.
    QTableWidget* grid = readOnlyGrid(parent, name, static_cast<int>(headings.size()), look);
    grid->setHorizontalHeaderLabels(headings);
    return grid;
}

QTableWidget* resultGrid(QWidget* parent, QAnyStringView name, int columns)
{
    // Only the header highlight differs from the GridLook defaults, so whole-row selection and
    // 22-pixel rows stay.
    return readOnlyGrid(parent, name, columns, {.headerHighlight = false});
}

TopPanel topPanel(QWidget* parent, QAnyStringView heading, QMargins margins)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("Panel1"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(margins);
    // Stays null when heading is empty, so the returned heading must be checked before use.
    QLabel* label = nullptr;
    if (!heading.isEmpty()) {
        // Qualified because the parameter named heading hides the function of the same name.
        label = Kit::heading(frame, "Label1", heading);
        row->addWidget(label);
    }
    return {frame, row, label};
}

void fillButtonRow(QBoxLayout* row, const QList<QPushButton*>& buttons)
{
    // The stretch goes before the buttons, so they sit at the right end whatever the row's width.
    row->addStretch(1);
    for (QPushButton* b : buttons) row->addWidget(b);
}

QHBoxLayout* addButtonRow(QBoxLayout* layout, const QList<QPushButton*>& buttons, QMargins margins)
{
    // Created without a parent; addLayout below gives its ownership to layout.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(margins);
    fillButtonRow(row, buttons);
    layout->addLayout(row);
    return row;
}

}  // namespace Kit
