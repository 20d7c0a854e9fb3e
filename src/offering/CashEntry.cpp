// Offering entry pane and day list pane of the main window.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>

#include "core/AppContext.h"
#include "core/Cash.h"
#include "core/DataModule.h"

void TCash_Input::buildEntryPane(QFrame* pane)
{
    auto* kinds = new QComboBox(pane);
    kinds->setObjectName(QStringLiteral("ComboBox1"));
    pane->layout()->addWidget(kinds);
    static_cast<QBoxLayout*>(pane->layout())->addStretch(1);
}

void TCash_Input::buildDayListPane(QFrame* pane)
{
    static_cast<QBoxLayout*>(pane->layout())->addStretch(1);
}

void TCash_Input::applySessionToEntryPane() {}

void TCash_Input::LoadKinds(bool widenList)
{
    auto* kinds = findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    if (!kinds) return;
    const QStringList list = m_ctx.dm().QueryCodeList(14);
    kinds->clear();
    kinds->addItems(list);
    (void)widenList;
}

void TCash_Input::RefreshDayList() {}

bool TCash_Input::isEntryPaneVisible() const { return m_centrePane && m_centrePane->isVisible(); }
