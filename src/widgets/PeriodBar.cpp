/*
 * Builds the period row of a query window, a caption, two date pickers and their labels, in a
 * caller's horizontal layout and names its parts. The constructor creates the widgets in parent
 * and adds them to the row in the order they are shown. One factory lets the pickers share spare
 * width with no least width. The other puts a heading before the row and a gap after it, so the
 * buttons the caller adds next come after the period.
 */
#include "widgets/PeriodBar.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

#include "widgets/Kit.h"

PeriodBar::PeriodBar(QWidget* parent, QHBoxLayout* row, Caption withCaption, int gap, int pickerWidth)
{
    if (withCaption == Caption::Shown) caption = Kit::label(parent, "", "조회기간 :");
    from = Kit::datePicker(parent, "DateTimePicker1", {}, pickerWidth);
    fromLabel = Kit::label(parent, "", "부터");
    to = Kit::datePicker(parent, "DateTimePicker2", {}, pickerWidth);
    toLabel = Kit::label(parent, "", "까지");
    // The caption is created only for Caption::Shown, so this null test is also the check for
    // whether a caption was asked for.
    if (caption) row->addWidget(caption);
    row->addWidget(from);
    row->addWidget(fromLabel);
    if (gap > 0) row->addSpacing(gap);
    row->addWidget(to);
    row->addWidget(toLabel);
}

void PeriodBar::namePickers(QAnyStringView fromName, QAnyStringView toName)
{
    from->setObjectName(fromName.toString());
    to->setObjectName(toName.toString());
}

void PeriodBar::nameLabels(QAnyStringView fromName, QAnyStringView toName, QAnyStringView captionName)
{
    fromLabel->setObjectName(fromName.toString());
    toLabel->setObjectName(toName.toString());
    if (caption) caption->setObjectName(captionName.toString());
}

PeriodBar PeriodBar::sharingWidth(QWidget* parent, QHBoxLayout* row)
{
    // A gap of 0 adds no spacing between the pickers, and a width of 0 sets no least width, so the
    // stretch factors below decide their size.
    PeriodBar bar(parent, row, Caption::None, 0, 0);
    row->setStretchFactor(bar.from, 1);
    row->setStretchFactor(bar.to, 1);
    return bar;
}

PeriodBar PeriodBar::underHeading(QWidget* parent, QHBoxLayout* row)
{
    QLabel* heading = Kit::heading(parent, "Label1", "■ 검색결과 -");
    row->addWidget(heading);
    row->addSpacing(16);
    PeriodBar bar(parent, row, Caption::Shown);
    bar.heading = heading;
    bar.nameLabels("Label3", "Label4", "Label2");
    row->addSpacing(8);
    return bar;
}
