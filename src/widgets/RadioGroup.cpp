/*
 * Implements the titled radio box. Each item becomes a button whose id in the button group is its
 * list index, placed at row i / columns and column i % columns, so with 2 columns item 3 sits at
 * row 1, column 1.
 */
#include "widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

RadioGroup::RadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(title, parent), m_group(new QButtonGroup(this))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        m_group->addButton(b, i);
        grid->addWidget(b, i / columns, i % columns);
    }
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
}

int RadioGroup::itemIndex() const { return m_group->checkedId(); }

void RadioGroup::setItemIndex(int index)
{
    // An exclusive button group does not let its checked button be unchecked, so exclusivity is
    // lifted for that one call and then restored; -1 is how the box ends with no choice.
    if (index < 0) {
        if (QAbstractButton* b = m_group->checkedButton()) {
            m_group->setExclusive(false);
            b->setChecked(false);
            m_group->setExclusive(true);
        }
        return;
    }
    if (QAbstractButton* b = m_group->button(index)) b->setChecked(true);
}

QAbstractButton* RadioGroup::button(int index) const { return m_group->button(index); }
