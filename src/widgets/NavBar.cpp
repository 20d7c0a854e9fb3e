/*
 * Lays out a navigation column inside a frameless scroll area. addGroup appends a checkable header
 * and a body widget, and addItem puts an action's tool button into the most recent body, so at
 * least one addGroup must come before addItem. item and buttonFor look up actions and buttons
 * afterwards.
 */
#include "widgets/NavBar.h"

#include <QAction>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include "widgets/Palette.h"

NavBar::NavBar(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget(scroll);
    inner->setObjectName(QStringLiteral("NavBarBody"));
    // The #NavBarBody selector paints only this widget, not the buttons inside it.
    inner->setStyleSheet(QStringLiteral("#NavBarBody { background: %1; }").arg(Palette::lightPanel));
    m_column = new QVBoxLayout(inner);
    m_column->setContentsMargins(4, 4, 4, 4);
    m_column->setSpacing(2);
    // The trailing stretch keeps the groups packed at the top, and addGroup inserts before it.
    m_column->addStretch(1);
    scroll->setWidget(inner);
    outer->addWidget(scroll);
}

void NavBar::addGroup(const QString& caption)
{
    auto* header = new QToolButton(this);
    header->setText(caption);
    header->setCheckable(true);
    header->setChecked(true);
    header->setToolButtonStyle(Qt::ToolButtonTextOnly);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header->setStyleSheet(QStringLiteral(
        "QToolButton { background: %1; color: white; font-weight: bold; padding: 3px; border: none;"
        " text-align: left; }")
            .arg(Palette::band));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(6, 1, 2, 3);
    layout->setSpacing(1);
    // Unchecking a header hides its body and folds the group away; checking it again shows the
    // body.
    connect(header, &QToolButton::toggled, body, &QWidget::setVisible);
    // An empty column holds only the stretch (count 1), so the first group goes in at 0 and 1, and
    // the next at 2 and 3.
    const int at = m_column->count() - 1;  // before the stretch
    m_column->insertWidget(at, header);
    m_column->insertWidget(at + 1, body);
    m_groupBody = body;
}

QAction* NavBar::addItem(const QString& caption)
{
    auto* action = new QAction(caption, this);
    auto* button = new QToolButton(m_groupBody);
    // The button takes its text, enabled state and click from action, so disabling the action also
    // greys the button.
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 1px 6px; color: %1; }"
                                         "QToolButton:disabled { color: %2; }")
                              .arg(Palette::navigationText, Palette::navigationDisabled));
    m_groupBody->layout()->addWidget(button);
    m_items << action;
    return action;
}

QAction* NavBar::item(const QString& caption) const
{
    // Returns the first item added with this exact caption, or null when none matches.
    for (QAction* a : m_items)
        if (a->text() == caption) return a;
    return nullptr;
}

QWidget* NavBar::buttonFor(const QAction* action) const
{
    // Searches every tool button below the bar, group headers included, and returns the first one
    // showing action.
    for (QToolButton* b : findChildren<QToolButton*>())
        if (b->defaultAction() == action) return b;
    return nullptr;
}
