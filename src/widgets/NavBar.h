#pragma once
// Navigation bar: titled groups of clickable items, all groups open, in a
// scrollable column. Items are QActions so that menus and the bar share
// enabled state and handlers.
#include <QWidget>

class QAction;
class QVBoxLayout;

class NavBar : public QWidget {
    Q_OBJECT
public:
    explicit NavBar(QWidget* parent = nullptr);
    void addGroup(const QString& caption);
    // Adds an item to the last group; returns its button's action.
    QAction* addItem(const QString& caption);
    QAction* item(const QString& caption) const;
    QWidget* buttonFor(const QAction* action) const;

private:
    QVBoxLayout* m_column = nullptr;
    QWidget* m_groupBody = nullptr;
    QList<QAction*> m_items;
};
