#include "queries/CashSortPersonDay.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>

#include "data/AppContext.h"
#include "data/DataModule.h"
#include "widgets/RadioGroup.h"
#include "queries/Print_SearchCash.h"

TCashByPersonDay::TCashByPersonDay(AppContext& ctx, QWidget* owner)
    : PersonQueryWindow(ctx, owner, QStringLiteral("개인별 일자별 헌금액"), QStringLiteral("개인별 일자별 헌금 기록"),
                        {QStringLiteral("일자"), QStringLiteral("종류"), QStringLiteral("금액")},
                        QStringLiteral("검색기간을 설정한 뒤 검색필드를 \n성도로 설정하여 원하는 성도를 검\n"
                                       "색하시기 바랍니다.\n해당 성도에 대한 헌금 내역을 일자\n별로 확인할 수 있습니다."))
{
    setObjectName(QStringLiteral("CashByPersonDay"));
    RxCB = new QListWidget(RadioGroup2->parentWidget());
    RxCB->setObjectName(QStringLiteral("RxCB"));
    RxCB->setFixedHeight(96);
    auto* pane = qobject_cast<QBoxLayout*>(RadioGroup2->parentWidget()->layout());
    pane->insertWidget(pane->indexOf(RadioGroup2) + 1, RxCB);
    resize(960, 600);
}

void TCashByPersonDay::memberPicked(const MemberRow& member)
{
    PersonQueryWindow::memberPicked(member);
    RxCB->clear();
    TDM& dm = m_ctx.dm();
    const int number = member.perNum();
    for (const auto& m : SortedQueries::familyOf(dm, number, SortedQueries::familyCodeOf(dm, number))) {
        auto* entry = new QListWidgetItem(SortedQueries::familyEntryText(m), RxCB);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(Qt::Checked);
    }
}

std::vector<int> TCashByPersonDay::checkedMembers() const
{
    std::vector<int> numbers;
    for (int i = 0; i < RxCB->count(); ++i)
        if (RxCB->item(i)->checkState() == Qt::Checked)
            numbers.push_back(SortedQueries::familyEntryNumber(RxCB->item(i)->text()));
    return numbers;
}

bool TCashByPersonDay::runSearch()
{
    m_rows.clear();
    return PersonQueryWindow::runSearch();
}

void TCashByPersonDay::searchMember()
{
    std::vector<int> members;
    if (includeFamily()) members = checkedMembers();
    else if (m_member) members.push_back(*m_member);
    const auto order = static_cast<SortedQueries::PersonDayOrder>(std::max(0, RadioGroup1->itemIndex()));
    m_rows = SortedQueries::readOfferings(
        m_ctx.dm(), SortedQueries::memberOfferingsSql(m_ctx.dm().churchCode(), DateTimePicker1->date(),
                                                      DateTimePicker2->date(), members, order));
    showTotals(m_rows.size(), SortedQueries::sumOf(m_rows));
    showGrid(SortedQueries::personDayGrid(m_rows, m_ctx.session.DollarMode));
}

void TCashByPersonDay::fillSearchList(TPrintSearchCash& report)
{
    report.setTitle(QStringLiteral("개인별 일자별 헌금액"));
    fillSearchLines(report);
    report.InitDialog();
    report.setColumnShown(SearchListColumn::Name, false);
    report.setAmountColumn(QStringLiteral("Cash"));
    report.setRows(SortedQueries::offeringReportRows(m_rows));
}
