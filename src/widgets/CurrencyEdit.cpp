#include "widgets/CurrencyEdit.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QToolTip>
#include <functional>

#include "base/Formats.h"

// The box's pattern, and the bound on whole digits; tells the box of a refusal.
class AmountValidator : public QRegularExpressionValidator {
public:
    AmountValidator(QObject* parent, std::function<void()> tooLarge)
        : QRegularExpressionValidator(parent), m_tooLarge(std::move(tooLarge))
    {
    }
    State validate(QString& input, int& pos) const override
    {
        const State state = QRegularExpressionValidator::validate(input, pos);
        if (state == Invalid || CurrencyEdit::withinBound(input)) return state;
        m_tooLarge();
        return Invalid;
    }

private:
    std::function<void()> m_tooLarge;
};

QString CurrencyEdit::tooLargeMessage()
{
    return QStringLiteral("금액은 %1자리(%2)까지만 입력할 수 있습니다.")
        .arg(kMaxIntegerDigits)
        .arg(Formats::formatFloat(QStringLiteral("#,##0"), 9999999999999.0));
}

bool CurrencyEdit::withinBound(const QString& text)
{
    int digits = 0;
    for (QChar c : text) {
        if (c == u'.') break;
        if (c.isDigit()) ++digits;
    }
    return digits <= kMaxIntegerDigits;
}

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
    // One filter for the box's life: a mode switch changes its pattern.
    if (!m_filter) {
        m_filter = new AmountValidator(this, [this] { refuseTooLarge(); });
        setValidator(m_filter);
    }
    m_filter->setRegularExpression(QRegularExpression(pattern));
    showValue();
}

void CurrencyEdit::readText(const QString& text)
{
    double v = 0;
    // A text set around the filter that is too long holds no amount at all.
    if (!withinBound(text)) {
        m_value.reset();
        refuseTooLarge();
    } else if (Formats::parseAmount(text, &v)) {
        m_value = v;
    } else {
        m_value.reset();
    }
}

void CurrencyEdit::refuseTooLarge()
{
    QToolTip::showText(mapToGlobal(QPoint(0, height())), tooLargeMessage(), this);
}

void CurrencyEdit::showValue()
{
    QString text;
    if (m_value) {
        const int decimals = m_dollar ? 2 : 0;
        // Rounded as every shown amount is, so the plain and the formatted text agree.
        if (hasFocus()) text = QString::number(Formats::roundHalfAway(*m_value, decimals), 'f', decimals);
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
