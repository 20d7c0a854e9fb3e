#pragma once
// Small controls of the offering entry pane: the amount box, a titled choice
// of radio buttons with an item index, a table that says when it is empty,
// and the Enter-key hook the entry fields use.
#include <QGroupBox>
#include <QLineEdit>
#include <QTableView>
#include <functional>
#include <optional>

class QButtonGroup;

// Amount box: while focused it holds the plain number as typed; otherwise it
// shows the amount in the box format of the display mode (won or dollar).
// Ctrl+1..5 add the amount shortcuts. The value is kept exactly as typed.
class CurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CurrencyEdit(QWidget* parent = nullptr);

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
    std::optional<double> m_value;
    bool m_dollar = false;
    bool m_showing = false;  // our own setText: not a user edit
};

// "RadioGroup": a titled box of radio buttons in columns, read by item index
// (-1 when none is chosen). clicked() is emitted only for a user's choice.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent = nullptr);
    int itemIndex() const;
    void setItemIndex(int index);  // no clicked() signal
    QAbstractButton* button(int index) const;

signals:
    void clicked(int index);

private:
    QButtonGroup* m_group;
};

// A table that paints a text in its empty viewport.
class EmptyTextTableView : public QTableView {
    Q_OBJECT
public:
    explicit EmptyTextTableView(const QString& emptyText, QWidget* parent = nullptr);
    const QString& emptyText() const { return m_emptyText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_emptyText;
};

// Calls handler for Return/Enter in widget; the key is consumed when the
// handler returns true (so a dialog's default button does not also fire).
void onEnterKey(QWidget* widget, std::function<bool(Qt::KeyboardModifiers)> handler);
