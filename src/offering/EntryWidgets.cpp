#include "offering/EntryWidgets.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "core/Formats.h"

CurrencyEdit::CurrencyEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!m_showing) readText(t);
    });
    setDollarMode(false);
}

void CurrencyEdit::setValue(double value)
{
    m_value = value;
    showValue();
}

void CurrencyEdit::clearValue()
{
    m_value.reset();
    showValue();
}

void CurrencyEdit::setDollarMode(bool dollarMode)
{
    m_dollar = dollarMode;
    // Won amounts are whole; dollars take up to two decimals.
    const QString pattern = dollarMode ? QStringLiteral("-?[0-9,]*(\\.[0-9]{0,2})?") : QStringLiteral("-?[0-9,]*");
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
    showValue();
}

void CurrencyEdit::readText(const QString& text)
{
    double v = 0;
    if (Formats::parseAmount(text, &v)) m_value = v;
    else m_value.reset();
}

void CurrencyEdit::showValue()
{
    QString text;
    if (m_value) {
        if (hasFocus()) text = QString::number(*m_value, 'f', m_dollar ? 2 : 0);
        else text = Formats::boxAmount(*m_value, m_dollar);
        // The plain form drops trailing zero cents so typing goes on naturally.
        if (hasFocus() && m_dollar && text.endsWith(QLatin1String(".00"))) text.chop(3);
    }
    m_showing = true;
    setText(text);
    m_showing = false;
}

void CurrencyEdit::focusInEvent(QFocusEvent* event)
{
    showValue();
    QLineEdit::focusInEvent(event);
    selectAll();
}

void CurrencyEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    showValue();
}

void CurrencyEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        const int index = event->key() - Qt::Key_1;
        if (index >= 0 && index <= 4) {
            if (onShortcut) onShortcut(index);
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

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
