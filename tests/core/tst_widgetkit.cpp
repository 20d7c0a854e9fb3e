// The widget kit: how the grid helper fills cells and the trees the period
// bar and the dialog frame build, which the windows' objectNames rely on.
#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#include "widgets/CurrencyEdit.h"
#include "widgets/DialogFrame.h"
#include "widgets/GridFill.h"
#include "widgets/PeriodBar.h"

namespace {

// These are the alignments Grid is expected to set for left and right columns, both centred
// vertically.
const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// This lists the direct child widgets in creation order as "objectName=text". The text part is
// empty for anything that is not a label, so one comparison checks names, order and captions.
QStringList childNames(const QWidget& parent)
{
    QStringList names;
    for (const QWidget* w : parent.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        names << w->objectName() + u'=' + (qobject_cast<const QLabel*>(w) ? qobject_cast<const QLabel*>(w)->text() : QString());
    return names;
}

}  // namespace

class TestWidgetKit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cellText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("dollar");
        QTest::addColumn<QString>("text");
        // A double is treated as an amount and grouped by thousands. In dollar mode 1234.5 keeps
        // its one decimal as "1,234.5" and is not padded to two.
        QTest::addRow("won amount") << QVariant(1234567.0) << false << "1,234,567";
        QTest::addRow("dollar amount") << QVariant(1234.5) << true << "1,234.5";
        QTest::addRow("date") << QVariant(QDate(2026, 3, 9)) << false << "2026-03-09";
        // An invalid QDate gives an empty cell, not a placeholder text.
        QTest::addRow("no date") << QVariant(QDate()) << false << "";
        // An int is shown without grouping: only double values are formatted as amounts.
        QTest::addRow("whole number is no amount") << QVariant(1234567) << false << "1234567";
        QTest::addRow("text") << QVariant(QStringLiteral("감사헌금")) << false << "감사헌금";
    }
    void cellText()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, dollar);
        QFETCH(QString, text);
        QCOMPARE(Grid::cellText(value, dollar), text);
    }

    // Alignment, shading and locking follow the rules; a row never spills
    // past the last column and can start further right.
    void setRowFollowsTheColumnRules()
    {
        QTableWidget grid(2, 4);
        Grid::Columns rules;
        // Column 3 is right-aligned, column 1 is centred and the first column is shaded; column 2
        // has no rule.
        rules.right = {3};
        rules.centred = {1};
        rules.firstColumnShade = QColor(1, 2, 3);
        // Five values go into four columns: "spill" is dropped, not carried into the next row.
        Grid::setRow(&grid, 0, {"a", "b", "c", "d", "spill"}, rules);
        QCOMPARE(grid.item(0, 0)->background().color(), QColor(1, 2, 3));
        QCOMPARE(grid.item(0, 1)->background().style(), Qt::NoBrush);
        QCOMPARE(Qt::Alignment(grid.item(0, 1)->textAlignment()), Qt::AlignCenter);
        QCOMPARE(Qt::Alignment(grid.item(0, 3)->textAlignment()), kRight);
        // A column without a rule gets no alignment data at all, so the grid's default applies,
        // and its cell stays editable.
        QVERIFY(!QVariant(grid.item(0, 2)->data(Qt::TextAlignmentRole)).isValid());  // no rule: the grid's own
        QVERIFY(grid.item(0, 2)->flags() & Qt::ItemIsEditable);

        // Starting at column 1, the values x, y and z land in columns 1 to 3, the fourth value is
        // dropped, and column 0 gets no item.
        Grid::setRow(&grid, 1, {"x", "y", "z", "spill"}, Grid::lockedColumns({}, {2}), 1);
        QVERIFY(!grid.item(1, 0));
        QCOMPARE(grid.item(1, 1)->text(), QStringLiteral("x"));
        QCOMPARE(Qt::Alignment(grid.item(1, 1)->textAlignment()), kLeft);
        QCOMPARE(Qt::Alignment(grid.item(1, 2)->textAlignment()), kRight);
        QCOMPARE(grid.item(1, 3)->text(), QStringLiteral("z"));
        // The locked cell keeps only selectable and enabled, so it cannot be edited.
        QCOMPARE(grid.item(1, 3)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }

    // The first row gives the headings and the number of columns; without
    // rows the grid keeps its empty columns.
    void headedRows()
    {
        QTableWidget grid(5, 7);
        Grid::Columns rules;
        rules.right = {2};
        // The first row gives the headings, which leaves three columns and two data rows out of
        // three rows passed. 90 acts as a minimum column width.
        Grid::setHeadedRows(&grid, {{"", "성명", "금액"}, {"", "김", "1,000"}, {"", "이", "20"}}, rules, 90, 2);
        QCOMPARE(grid.columnCount(), 3);
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.horizontalHeaderItem(1)->text(), QStringLiteral("성명"));
        // Data rows count from 0 once the heading row is taken out, so "이" is row 1.
        QCOMPARE(grid.item(1, 1)->text(), QStringLiteral("이"));
        QCOMPARE(Qt::Alignment(grid.item(0, 2)->textAlignment()), kRight);
        QVERIFY(grid.columnWidth(1) >= 90 && grid.columnWidth(2) >= 90);

        // With no rows the grid is left with 2 columns, not the 3 from the previous call, and with
        // blank headings and no rows.
        Grid::setHeadedRows(&grid, {}, rules, 90, 2);
        QCOMPARE(grid.columnCount(), 2);
        QCOMPARE(grid.rowCount(), 0);
        QCOMPARE(grid.horizontalHeaderItem(0)->text(), QString());
    }

    void periodBarOrderAndNames()
    {
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        PeriodBar bar(&window, row, PeriodBar::Caption::Shown);
        // The names follow the argument order: Label3 goes on 부터, Label4 on 까지 and Label2 on the
        // caption, as the list below shows.
        bar.nameLabels("Label3", "Label4", "Label2");
        QCOMPARE(childNames(window), (QStringList{"Label2=조회기간 :", "DateTimePicker1=", "Label3=부터",
                                                  "DateTimePicker2=", "Label4=까지"}));
        // Six layout items hold five widgets: the extra item is the gap before the second picker.
        QCOMPARE(row->count(), 6);  // the gap before the second picker
        QCOMPARE(bar.from->displayFormat(), QStringLiteral("yyyy-MM-dd"));
        QVERIFY(bar.to->calendarPopup());

        QWidget plain;
        auto* plainRow = new QHBoxLayout(&plain);
        // Without the caption the row ends with four layout items, two fewer than the captioned
        // row.
        PeriodBar noCaption(&plain, plainRow, PeriodBar::Caption::None, 0);
        QVERIFY(!noCaption.caption);
        QCOMPARE(plainRow->count(), 4);
    }

    void dialogFrameOrderAndNames()
    {
        QDialog dialog;
        DialogFrame frame(&dialog, "제목");
        QWidget* page = frame.addPage("추가");
        frame.addButtons();
        QCOMPARE(frame.titleBand->text(), QStringLiteral("제목"));
        QCOMPARE(page->objectName(), QStringLiteral("TabSheet1"));
        QCOMPARE(frame.pages->tabText(0), QStringLiteral("추가"));
        QStringList names;
        for (const QWidget* w : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            names << w->objectName();
        // Windows find these children by name, so both the names and their creation order must
        // hold.
        QCOMPARE(names, (QStringList{"SpeedButton1", "PageControl1", "BitBtn1", "BitBtn3", "BitBtn2"}));
        // With autoDefault off, none of the three buttons becomes the one Enter presses just
        // because it has focus.
        for (QPushButton* b : {frame.addButton, frame.modifyButton, frame.closeButton}) QVERIFY(!b->autoDefault());
        QCOMPARE(frame.closeButton->text(), QStringLiteral("닫기"));
    }

    // Every amount box holds at most 13 whole digits: a double keeps such an
    // amount to the cent, a longer one it would store changed. A longer amount
    // is refused whether typed, pasted or set as text, and the box says why.
    void amountBoxRefusesTooLongAmounts_data()
    {
        QTest::addColumn<bool>("dollar");
        QTest::addColumn<QString>("before");   // typed first, accepted
        QTest::addColumn<QString>("refused");  // then typed or pasted
        QTest::addColumn<QVariant>("value");   // what the box then holds (invalid: nothing)
        // Thirteen nines is the longest accepted amount: the 14th digit is refused and the value
        // stays.
        QTest::newRow("14th digit typed") << false << "9999999999999" << "9" << QVariant(9999999999999.0);
        // Group separators are not counted: "1,234,567,890,123" has 13 digits.
        QTest::newRow("grouped, 14th digit typed") << false << "1,234,567,890,123" << "4" << QVariant(1234567890123.0);
        // A pasted amount that is too long leaves an empty box, so the expected value is invalid.
        QTest::newRow("16 digits pasted") << false << "" << "9007199254740993" << QVariant();
        QTest::newRow("23 digits pasted") << false << "" << "12345678901234567890123" << QVariant();
        QTest::newRow("dollars, 14th digit typed") << true << "9999999999999" << "9" << QVariant(9999999999999.0);
        // In dollar mode only the 14 digits before the point count, and the cents do not let the
        // text through.
        QTest::newRow("dollars, 14 whole digits pasted") << true << "" << "12345678901234.5" << QVariant();
        // The minus sign is not a digit, so -9999999999999 is accepted and the next digit is
        // refused.
        QTest::newRow("negative") << false << "-9999999999999" << "9" << QVariant(-9999999999999.0);
    }
    void amountBoxRefusesTooLongAmounts()
    {
        QFETCH(bool, dollar);
        QFETCH(QString, before);
        QFETCH(QString, refused);
        QFETCH(QVariant, value);
        CurrencyEdit box;
        box.setDollarMode(dollar);
        // The box is shown and focused first so that the key clicks reach it as typing.
        box.show();
        box.setFocus();
        QTest::keyClicks(&box, before);
        QCOMPARE(box.text(), before);
        // Any earlier tooltip is hidden first, so the tooltip checked at the end can only come
        // from the refusal.
        QToolTip::hideText();
        // A single character is typed as a key; longer texts go through insert(), as a paste
        // would.
        if (refused.size() == 1) QTest::keyClicks(&box, refused);
        else box.insert(refused);
        QCOMPARE(box.text(), before);
        QCOMPARE(box.isEmpty(), !value.isValid());
        if (value.isValid()) QCOMPARE(box.value(), value.toDouble());
        QCOMPARE(QToolTip::text(), QStringLiteral("금액은 13자리(9,999,999,999,999)까지만 입력할 수 있습니다."));
    }
    void amountBoxTextSetAroundTheFilter()
    {
        CurrencyEdit box;
        // setText goes around the key filter but still refuses 14 digits, which leaves the box
        // empty.
        box.setText(QStringLiteral("12345678901234"));
        QVERIFY(box.isEmpty());
        box.setText(QStringLiteral("1234567890123"));
        QCOMPARE(box.value(), 1234567890123.0);
        box.setDollarMode(true);  // cents do not count
        // With the group separators removed this reads as 9999999999999.99: 13 whole digits, so it
        // is accepted.
        box.setText(QStringLiteral("9,999,999,999,999.99"));
        QCOMPARE(box.value(), 9999999999999.99);
    }
};

// QTEST_MAIN creates a QApplication, which the widgets and tooltips in these tests need.
QTEST_MAIN(TestWidgetKit)
#include "tst_widgetkit.moc"
