#pragma once
// The framed columns of the main window: the entry pane and the day list.
#include <QString>

class QFrame;
class QVBoxLayout;

// Makes pane one of the main window's framed columns under a title band
// (objectName titleName); returns the column's layout.
QVBoxLayout* setUpTitledPane(QFrame* pane, const QString& name, const QString& title, const QString& titleName);
