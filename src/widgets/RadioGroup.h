#pragma once
// "RadioGroup": a titled box of radio buttons in columns, read by item index.
#include <QGroupBox>

class QAbstractButton;
class QButtonGroup;

// The item index is -1 when none is chosen. clicked() is emitted only for a
// user's choice.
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
