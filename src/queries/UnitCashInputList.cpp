/*
 * The "입력순 자료조회" dialog: date pickers on the left, and on the right a grid of every offering of
 * the period in the order of entry, with its total and count. A search hands the list built by
 * SortedQueries::inputOrder to the OfferingListGrid, which reads and shows it and reports the
 * totals that the two edits then show. Preview searches again before it fills the plain report
 * form with every row, while print takes the rows of the last search as they stand. Export goes
 * through the grid with a title made from the pickers' dates.
 */
#include "queries/UnitCashInputList.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "data/AppContext.h"
#include "data/DataModule.h"
#include "widgets/ExcelExport.h"
#include "base/Formats.h"
#include "queries/Print_SearchCash.h"
#include "queries/DirectPrint.h"
#include "widgets/SearchConditionPane.h"
#include "widgets/GridFill.h"
#include "widgets/Kit.h"

TfrmCashInputList::TfrmCashInputList(AppContext& ctx, QWidget* owner) : QDialog(owner), m_ctx(ctx), m_owner(owner)
{
    setObjectName(QStringLiteral("frmCashInputList"));
    setWindowTitle(QStringLiteral("입력순 자료조회"));
    buildUi();
    // The grid helper is made only after buildUi, because AdvStringGrid1 exists once
    // buildResultPane has run; both this helper and Kit::resultGrid are given 5 columns.
    m_list = std::make_unique<OfferingListGrid>(ctx, AdvStringGrid1, 5);
}

void TfrmCashInputList::buildUi()
{
    // The condition pane is built in its own statement because C++ leaves the evaluation order of
    // function arguments unspecified; this way it is always built before the result pane.
    QWidget* conditions = buildConditionPane();
    SearchConditionPane::placeBeside(this, conditions, buildResultPane(), {860, 580});
}

QWidget* TfrmCashInputList::buildConditionPane()
{
    // DateTimePicker1 and DateTimePicker2 are handed to the pane here. No other line of this file
    // assigns them, and runSearch and the report lines read them.
    SearchConditionPane built(this, m_ctx.today(), DateTimePicker1, DateTimePicker2);
    QWidget* pane = built.pane;
    QVBoxLayout* v = built.layout;

    BitBtn1 = built.addSearchButton();

    Memo1 = new QPlainTextEdit(pane);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // With no scroll bars and a fixed height of 200, any text taller than the box cannot be
    // scrolled into view.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setFixedHeight(200);
    Memo1->setPlainText(QStringLiteral("헌금을 입력한 순으로 리스트롤 보\n여줍니다.\n입력한 순으로 출력하기 때문에 헌\n"
                                       "금별 정렬이나 금액 정렬은 없습니\n다.\n특별한 정렬이 필요한 경우 다른 기\n"
                                       "능을 사용하시기 바랍니다.\n\n입력순은 날짜순서가 아닙니다. 이\n"
                                       "전 일자로 헌금을 추가하였다고해서 \n헌금일자로 정렬되지 않습니다."));
    v->addWidget(Memo1);
    v->addStretch(1);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    return pane;
}

QWidget* TfrmCashInputList::buildResultPane()
{
    auto* pane = new QWidget(this);
    auto* v = new QVBoxLayout(pane);
    v->setContentsMargins(0, 0, 0, 0);

    v->addWidget(Kit::gridTitle(pane, "GridTitle", "검 색 결 과"));

    AdvStringGrid1 = Kit::resultGrid(pane, "AdvStringGrid1", 5);
    v->addWidget(AdvStringGrid1, 1);

    auto* totals = new QHBoxLayout;
    Edit1 = Kit::totalBox(pane, "Edit1", 130);
    Edit2 = Kit::totalBox(pane, "Edit2", 70);
    totals->addWidget(new QLabel(QStringLiteral("총 헌금 누계"), pane));
    totals->addWidget(Edit1, 2);
    totals->addWidget(new QLabel(QStringLiteral("원"), pane));
    totals->addSpacing(16);
    totals->addWidget(new QLabel(QStringLiteral("총 헌금 건수"), pane));
    totals->addWidget(Edit2, 1);
    totals->addWidget(new QLabel(QStringLiteral("건"), pane));
    v->addLayout(totals);

    BitBtn5 = Kit::button(pane, "BitBtn5", "출력미리보기", Kit::kListButton);
    BitBtn4 = Kit::button(pane, "BitBtn4", "검색결과출력", Kit::kListButton);
    BitBtn2 = Kit::button(pane, "BitBtn2", "Excel 화일저장", Kit::kListButton);
    BitBtn3 = Kit::button(pane, "BitBtn3", "닫   기", Kit::kListButton);
    Kit::addButtonRow(v, {BitBtn5, BitBtn4, BitBtn2, BitBtn3}, {});

    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    // Closing goes straight to QDialog::close, without passing through m_ctx.guarded.
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::close);
    return pane;
}

bool TfrmCashInputList::runSearch()
{
    // A first day after the last day warns and returns false, so preview stops before any reading.
    // Equal days pass and give a one-day period.
    if (DateTimePicker1->date() > DateTimePicker2->date()) {
        m_ctx.messages().warning(QStringLiteral("검색기간을 정확하게 입력하십시요"));
        return false;
    }
    // show reads the list into the grid. The totals read just below come from that same call, not
    // from the rows the grid displays.
    m_list->show(SortedQueries::inputOrder(m_ctx.dm().churchCode(), DateTimePicker1->date(), DateTimePicker2->date()));
    Edit2->setText(QString::number(m_list->totals().count));
    // The sum is also kept in the public m_iCashSumValue.
    m_iCashSumValue = m_list->totals().sum;
    // The shown amount follows the session's DollarMode, as the grid cells do.
    Edit1->setText(Formats::gridAmount(m_iCashSumValue, m_ctx.session.DollarMode));
    return true;
}

void TfrmCashInputList::BitBtn1Click()
{
    // The result of runSearch is dropped here: a failed date check has already shown its warning.
    m_ctx.guarded([this] { runSearch(); });
}

TPrintSearchCash& TfrmCashInputList::filledList(const std::vector<SortedQueries::Offering>& rows)
{
    // The form comes from SearchListLayout::shared, so it may be the same object another window
    // filled. That is why every call sets the title, lines, columns and rows again before
    // returning it.
    TPrintSearchCash& report = *SearchListLayout::shared<TPrintSearchCash>(m_ctx, m_owner, this);
    report.setTitle(QStringLiteral("헌금 목록"));
    report.setPeriodLine(QStringLiteral("검색기간 : ") + Formats::shortDate(DateTimePicker1->date()) +
                         QStringLiteral(" ~ ") + Formats::shortDate(DateTimePicker2->date()));
    report.setSearchLine(QStringLiteral("검색어 : 입력순서"));
    report.InitDialog();
    // The Name and Date columns are hidden; the amount column reads its values from "Cash".
    report.setColumnShown(SearchListColumn::Name, false);
    report.setColumnShown(SearchListColumn::Date, false);
    report.setAmountColumn(QStringLiteral("Cash"));
    report.setRows(SortedQueries::offeringReportRows(rows));
    return report;
}

TPrintSearchCash* TfrmCashInputList::listOfLastSearch()
{
    // allRows gives no value when the reading was stopped. Then nullptr is returned, and preview
    // and print do nothing.
    const std::optional<std::vector<SortedQueries::Offering>> rows = m_list->allRows(this);
    return rows ? &filledList(*rows) : nullptr;
}

void TfrmCashInputList::BitBtn5Click()
{
    m_ctx.guarded([this] {
        // Preview always searches first, so its rows match the current pickers. A rejected period
        // ends the action here.
        if (!runSearch()) return;
        if (TPrintSearchCash* report = listOfLastSearch()) report->preview(this);
    });
}

void TfrmCashInputList::BitBtn4Click()
{
    // The rows of the last search, without searching again.
    m_ctx.guarded([this] {
        // No new search is run. The period line still takes the pickers' current dates.
        if (TPrintSearchCash* report = listOfLastSearch()) printToDefaultPrinter(m_ctx, *report);
    });
}

void TfrmCashInputList::BitBtn2Click()
{
    m_ctx.guarded([this] {
        // The workbook title uses the pickers' current dates, not those of the last search.
        m_list->exportList(this, SortedQueries::inputListExcelTitle(DateTimePicker1->date(), DateTimePicker2->date()));
    });
}
