/*
 * Builds the fixed 270-pixel left column of the period query windows as a vertical layout, opening
 * with the period box whose two pickers share its width around a "~" label. Each add method
 * appends one more box or button to that layout, so controls stack in the order the window calls
 * them. placeBeside then sets the finished column beside the results in a new horizontal layout on
 * the window.
 */
#include "widgets/SearchConditionPane.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "widgets/Kit.h"
#include "widgets/RadioGroup.h"

SearchConditionPane::SearchConditionPane(QWidget* window, const QDate& today)
{
    pane = new QWidget(window);
    pane->setFixedWidth(270);
    layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* period = new QGroupBox(QStringLiteral("검색기간"), pane);
    auto* p = new QHBoxLayout(period);
    DateTimePicker1 = Kit::datePicker(period, "DateTimePicker1", today, 0);
    DateTimePicker2 = Kit::datePicker(period, "DateTimePicker2", today, 0);
    p->addWidget(DateTimePicker1, 1);
    p->addWidget(Kit::label(period, "", "~"));
    p->addWidget(DateTimePicker2, 1);
    layout->addWidget(period);
}

// The delegating constructor has already built the pickers, so the references hand out live
// widgets.
SearchConditionPane::SearchConditionPane(QWidget* window, const QDate& today, QDateEdit*& from, QDateEdit*& to)
    : SearchConditionPane(window, today)
{
    from = DateTimePicker1;
    to = DateTimePicker2;
}

void SearchConditionPane::placeBeside(QWidget* window, QWidget* conditionPane, QWidget* results, QSize size)
{
    // The window must not have a layout yet, since Qt does not replace a layout a widget already
    // has.
    auto* layout = new QHBoxLayout(window);
    layout->addWidget(conditionPane);
    layout->addWidget(results, 1);
    window->resize(size);
}

QComboBox* SearchConditionPane::makeFieldCombo(QWidget* parent)
{
    return Kit::combo(parent, "ComboBox6", {QStringLiteral("이름"), QStringLiteral("헌금종류")});
}

SearchConditionPane::FieldRow SearchConditionPane::addFieldRow(QAnyStringView caption, Qt::Alignment captionAlignment,
                                                               MemberList memberList)
{
    auto* condition = new QGroupBox(pane);
    auto* g = new QGridLayout(condition);
    FieldRow row;
    // The boxes reach over the button's column when it is there.
    const int span = memberList == MemberList::Shown ? 2 : 1;
    row.field = makeFieldCombo(condition);
    g->addWidget(Kit::label(condition, "", caption, captionAlignment), 0, 0);
    g->addWidget(row.field, 0, 1, 1, span);

    row.nameLabel = Kit::label(condition, "", "검 색 명", captionAlignment);
    row.name = Kit::edit(condition, "Edit5");
    g->addWidget(row.nameLabel, 1, 0);
    g->addWidget(row.name, 1, 1);
    if (memberList == MemberList::Shown) {
        row.memberList = Kit::toolButton(condition, "SpeedButton1", "...");
        row.memberList->setToolTip(QStringLiteral("검색된 성도 목록"));
        g->addWidget(row.memberList, 1, 2);
    }

    // The kind label and list go into the same row 1 cells as the name label and box, so the two
    // overlap in one place and the window keeps one of them hidden.
    row.kindLabel = Kit::label(condition, "", "헌금종류선택", captionAlignment);
    row.kind = Kit::combo(condition, "ComboBox7");
    g->addWidget(row.kindLabel, 1, 0);
    g->addWidget(row.kind, 1, 1, 1, span);
    // Only the column of the boxes stretches, so the captions and the "..." button keep their
    // natural width.
    g->setColumnStretch(1, 1);
    layout->addWidget(condition);
    return row;
}

RadioGroup* SearchConditionPane::addOrderChoice()
{
    auto* order = new RadioGroup(QStringLiteral("정렬방식"), {QStringLiteral("헌금종류"), QStringLiteral("금액")}, 2, pane);
    order->setObjectName(QStringLiteral("RadioGroup1"));
    // The first item is chosen through setItemIndex, so the window gets no clicked signal while
    // the pane is being built.
    order->setItemIndex(0);
    layout->addWidget(order);
    return order;
}

QPushButton* SearchConditionPane::addSearchButton()
{
    QPushButton* button = Kit::button(pane, "BitBtn1", "조  회", {0, 32}, true);
    button->setDefault(true);
    layout->addWidget(button);
    return button;
}
