#pragma once
// The left condition pane shared by the period query windows: a fixed-width
// column that opens with the "검색기간" box and holds the search field choice,
// the order choice and the "조  회" button. Each window adds its own controls
// between and after them in the order it needs.
#include <QDate>

class QComboBox;
class QDateEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;
class RadioGroup;

struct SearchConditionPane {
    QWidget* pane = nullptr;
    QVBoxLayout* layout = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;

    // Creates the pane in `window` with the period box, both days set to `today`.
    SearchConditionPane(QWidget* window, const QDate& today);

    // The search field choice "이름" / "헌금종류" (ComboBox6), parented to `parent`.
    static QComboBox* makeFieldCombo(QWidget* parent);
    // Adds the order choice "정렬방식" (RadioGroup1), first item chosen.
    RadioGroup* addOrderChoice();
    // Adds the default button "조  회" (BitBtn1).
    QPushButton* addSearchButton();
};
