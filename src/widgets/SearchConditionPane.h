#pragma once
// The left condition pane shared by the period query windows: a fixed-width
// column that opens with the "검색기간" box and holds the search field choice,
// the order choice and the "조  회" button. Each window adds its own controls
// between and after them in the order it needs.
#include <QAnyStringView>
#include <QDate>
#include <QSize>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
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
    // The same, handing the two day pickers to the window.
    SearchConditionPane(QWidget* window, const QDate& today, QDateEdit*& from, QDateEdit*& to);

    // Lays out window: the condition pane at the left, the results beside it
    // taking the spare width; then gives the window its first size.
    static void placeBeside(QWidget* window, QWidget* conditionPane, QWidget* results, QSize size);

    // The search field choice "이름" / "헌금종류" (ComboBox6), parented to `parent`.
    static QComboBox* makeFieldCombo(QWidget* parent);

    // The box of the search field: the field choice (ComboBox6) after its
    // caption, and under it either the name box (Edit5, with the member list
    // button "..." SpeedButton1 when asked for) or the kind list (ComboBox7)
    // in the same place: the window shows one of them.
    struct FieldRow {
        QComboBox* field = nullptr;
        QLabel* nameLabel = nullptr;
        QLineEdit* name = nullptr;
        QToolButton* memberList = nullptr;
        QLabel* kindLabel = nullptr;
        QComboBox* kind = nullptr;
    };
    enum class MemberList { None, Shown };
    FieldRow addFieldRow(QAnyStringView caption, Qt::Alignment captionAlignment, MemberList memberList);
    // Adds the order choice "정렬방식" (RadioGroup1), first item chosen.
    RadioGroup* addOrderChoice();
    // Adds the default button "조  회" (BitBtn1).
    QPushButton* addSearchButton();
};
