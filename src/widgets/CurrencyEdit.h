#pragma once
// The amount box of every window that takes an amount. It takes digits only
// (and the decimal point in dollar mode), so a unit or a letter typed after
// the number can never turn the amount into 0. While focused it holds the
// plain number as typed; otherwise it shows the amount in the box format of
// the display mode (won or dollar). The value is kept exactly as typed, up to
// kMaxIntegerDigits whole digits: a longer amount (which a double would no
// longer hold to the cent) is refused as it is typed or pasted, and the box
// says why beside itself.
#include <QLineEdit>
#include <functional>
#include <optional>

class AmountValidator;

class CurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CurrencyEdit(QWidget* parent = nullptr);

    static constexpr int kMaxIntegerDigits = 13;
    static QString tooLargeMessage();
    // The whole digits of an amount text are within kMaxIntegerDigits.
    static bool withinBound(const QString& text);

    bool isEmpty() const { return !m_value.has_value(); }
    double value() const { return m_value.value_or(0); }
    void setValue(double value);
    void clearValue();
    void add(double increment) { setValue(value() + increment); }

    // Dollar mode: two decimals, "$" format; won mode: whole units, won sign.
    void setDollarMode(bool dollarMode);
    bool dollarMode() const { return m_dollar; }
    // Ctrl+1..5 ask for the shortcut with index 0..4.
    std::function<void(int index)> onShortcut;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showValue();
    void readText(const QString& text);
    void refuseTooLarge();
    AmountValidator* m_filter = nullptr;  // owned by the box
    std::optional<double> m_value;
    bool m_dollar = false;
    bool m_showing = false;  // our own setText: not a user edit
};
