#pragma once
// The period choice of the query windows laid out in a row:
// "[조회기간 :] <from> 부터 <to> 까지". The caller adds its buttons after it.
#include <QAnyStringView>

class QDateEdit;
class QHBoxLayout;
class QLabel;
class QWidget;

struct PeriodBar {
    enum class Caption { None, Shown };

    QLabel* heading = nullptr;
    QLabel* caption = nullptr;
    QDateEdit* from = nullptr;  // "DateTimePicker1" unless renamed
    QLabel* fromLabel = nullptr;
    QDateEdit* to = nullptr;    // "DateTimePicker2" unless renamed
    QLabel* toLabel = nullptr;

    // Makes the parts in parent and adds them to row, gap pixels before the
    // second picker (none when 0), each picker at least pickerWidth wide.
    PeriodBar(QWidget* parent, QHBoxLayout* row, Caption withCaption = Caption::None, int gap = 8,
              int pickerWidth = 110);
    // The row of a narrow pane: the pickers share the row's spare width and
    // have no least width of their own.
    static PeriodBar sharingWidth(QWidget* parent, QHBoxLayout* row);
    // The top bar of the statistics windows: the heading "■ 검색결과 -"
    // (Label1), then the period with its caption (Label2 .. Label4) and a gap
    // for the search buttons the caller adds.
    static PeriodBar underHeading(QWidget* parent, QHBoxLayout* row);
    void namePickers(QAnyStringView fromName, QAnyStringView toName);
    void nameLabels(QAnyStringView fromName, QAnyStringView toName, QAnyStringView captionName = {});
};
