/*
 * Builds the search pane of the query windows: a column 270 px wide that starts with the period
 * box. The window then adds the order choice and the search button, each appended to the same
 * vertical layout, so they stand in the order they are asked for. makeFieldCombo only creates the
 * field box and leaves its placement to the caller.
 */
#include "queries/SearchConditionPane.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "offering/EntryWidgets.h"

namespace {

QDateEdit* makeDateEdit(QWidget* parent, const char* name, const QDate& date)
{
    auto* d = new QDateEdit(date, parent);
    d->setObjectName(QString::fromLatin1(name));
    // Both pickers open a calendar, show year-month-day and start at the given day.
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

}  // namespace

SearchConditionPane::SearchConditionPane(QWidget* window, const QDate& today)
{
    pane = new QWidget(window);
    pane->setFixedWidth(270);
    layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* period = new QGroupBox(QStringLiteral("검색기간"), pane);
    auto* p = new QHBoxLayout(period);
    DateTimePicker1 = makeDateEdit(period, "DateTimePicker1", today);
    DateTimePicker2 = makeDateEdit(period, "DateTimePicker2", today);
    // Stretch 1 each, so the two dates share the width around the "~".
    p->addWidget(DateTimePicker1, 1);
    p->addWidget(new QLabel(QStringLiteral("~"), period));
    p->addWidget(DateTimePicker2, 1);
    layout->addWidget(period);
}

QComboBox* SearchConditionPane::makeFieldCombo(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("ComboBox6"));
    // Item 0 is the name field and item 1 the kind field, the order of OfferingSearch::Field.
    box->addItems({QStringLiteral("이름"), QStringLiteral("헌금종류")});
    return box;
}

RadioGroup* SearchConditionPane::addOrderChoice()
{
    auto* order = new RadioGroup(QStringLiteral("정렬방식"), {QStringLiteral("헌금종류"), QStringLiteral("금액")}, 2, pane);
    order->setObjectName(QStringLiteral("RadioGroup1"));
    // The first choice, by kind, starts selected; its index matches KindOrder::ByKind.
    order->setItemIndex(0);
    layout->addWidget(order);
    return order;
}

QPushButton* SearchConditionPane::addSearchButton()
{
    auto* button = new QPushButton(QStringLiteral("조  회"), pane);
    button->setObjectName(QStringLiteral("BitBtn1"));
    button->setDefault(true);
    button->setMinimumHeight(32);
    layout->addWidget(button);
    return button;
}
