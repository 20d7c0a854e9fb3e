#include "offering/EntryWidgets.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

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

EmptyTextTableView::EmptyTextTableView(const QString& emptyText, QWidget* parent)
    : QTableView(parent), m_emptyText(emptyText)
{
}

void EmptyTextTableView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (model() && model()->rowCount() > 0) return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::PlaceholderText));
    p.drawText(viewport()->rect().adjusted(4, 8, -4, -4), Qt::AlignHCenter | Qt::AlignTop, m_emptyText);
}

namespace {

class EnterKeyFilter : public QObject {
public:
    EnterKeyFilter(QObject* parent, std::function<bool(Qt::KeyboardModifiers)> handler)
        : QObject(parent), m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return m_handler(key->modifiers());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(Qt::KeyboardModifiers)> m_handler;
};

}  // namespace

void onEnterKey(QWidget* widget, std::function<bool(Qt::KeyboardModifiers)> handler)
{
    widget->installEventFilter(new EnterKeyFilter(widget, std::move(handler)));
}

QVBoxLayout* setUpTitledPane(QFrame* pane, const QString& name, const QString& title, const QString& titleName)
{
    pane->setObjectName(name);
    pane->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* caption = new QLabel(title, pane);
    caption->setObjectName(titleName);
    caption->setAlignment(Qt::AlignCenter);
    caption->setStyleSheet(QStringLiteral(
        "background: #3a5f96; color: white; font-size: 13pt; font-weight: bold; padding: 4px;"));
    layout->addWidget(caption);
    return layout;
}
