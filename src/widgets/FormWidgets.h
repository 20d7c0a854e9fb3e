#pragma once
// Small builders for the buttons, labels and date pickers of the statistics
// and chart windows, so that they look alike.
class QDateEdit;
class QLabel;
class QPushButton;
class QWidget;

namespace FormWidgets {
// A button that never acts as the window's default button.
QPushButton* makeButton(QWidget* parent, const char* name, const char* caption);
QLabel* makeLabel(QWidget* parent, const char* name, const char* caption);
// A date picker with a calendar, showing "yyyy-MM-dd".
QDateEdit* makePicker(QWidget* parent, const char* name);
}  // namespace FormWidgets
