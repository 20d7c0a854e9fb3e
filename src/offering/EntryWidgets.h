#pragma once
// Small controls of the offering entry pane: a titled choice of radio buttons
// with an item index, a table that says when it is empty, and the Enter-key
// hook the entry fields use. The amount box is widgets/CurrencyEdit.h.
#include <QGroupBox>
#include <QTableView>
#include <functional>

class QButtonGroup;
class QFrame;
class QVBoxLayout;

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

// Makes pane one of the main window's framed columns under a title band
// (objectName titleName); returns the column's layout.
QVBoxLayout* setUpTitledPane(QFrame* pane, const QString& name, const QString& title, const QString& titleName);

// Calls handler for Return/Enter in widget; the key is consumed when the
// handler returns true (so a dialog's default button does not also fire).
void onEnterKey(QWidget* widget, std::function<bool(Qt::KeyboardModifiers)> handler);
