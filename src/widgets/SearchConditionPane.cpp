#include "widgets/SearchConditionPane.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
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

QComboBox* SearchConditionPane::makeFieldCombo(QWidget* parent)
{
    return Kit::combo(parent, "ComboBox6", {QStringLiteral("이름"), QStringLiteral("헌금종류")});
}

RadioGroup* SearchConditionPane::addOrderChoice()
{
    auto* order = new RadioGroup(QStringLiteral("정렬방식"), {QStringLiteral("헌금종류"), QStringLiteral("금액")}, 2, pane);
    order->setObjectName(QStringLiteral("RadioGroup1"));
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
