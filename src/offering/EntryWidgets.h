#pragma once
// Small controls of the offering entry pane: a titled choice of radio buttons
// with an item index, and the framed columns of the main window.
#include <QGroupBox>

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

// Makes pane one of the main window's framed columns under a title band
// (objectName titleName); returns the column's layout.
QVBoxLayout* setUpTitledPane(QFrame* pane, const QString& name, const QString& title, const QString& titleName);
