#include "queries/CashSortContriName.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "data/AppContext.h"
#include "data/DataModule.h"
#include "base/Formats.h"
#include "widgets/RadioGroup.h"
#include "queries/Print_SearchCash.h"
#include "data/SeparateKinds.h"

TCashByContriName::TCashByContriName(AppContext& ctx, QWidget* owner)
    : TCashSearch(ctx, owner), m_list(ctx, AdvStringGrid1, 3)
{
    setObjectName(QStringLiteral("CashByContriName"));
    setWindowTitle(QStringLiteral("헌금종류별 금액(입력순)"));
    setOrderItems({QStringLiteral("일자"), QStringLiteral("헌금"), QStringLiteral("성명"), QStringLiteral("금액")});
    BitBtn5->setText(QStringLiteral("미리보기1"));
    BitBtn4->setText(QStringLiteral("미리보기2"));
    // "미리보기1" stands before "미리보기2".
    for (auto* row : BitBtn4->parentWidget()->findChildren<QBoxLayout*>())
        if (const int at = row->indexOf(BitBtn4); at >= 0 && row->indexOf(BitBtn5) > at) {
            row->removeWidget(BitBtn5);
            row->insertWidget(at, BitBtn5);
        }
    Memo1->setPlainText(QStringLiteral("헌금 종류를 선택하시면 해당 헌금\n의 기록을 확인할 수 있습니다\n"
                                       "검색된 헌금에 대한 기간동안의 기\n록 내역입니다."));
    resize(900, 560);
}

void TCashByContriName::showEvent(QShowEvent* event)
{
    TCashSearch::showEvent(event);
    ComboBox7->setCurrentIndex(0);  // "전체헌금"
}

bool TCashByContriName::runSearch()
{
    m_list.clear();
    if (!checkPeriod()) return false;
    const bool byName = searchField() == OfferingSearch::Field::Name;
    const QString kind = ComboBox7->currentText();
    const OfferingSearch::Condition restriction =
        byName ? OfferingSearch::nameCondition(Edit5->text())
               : OfferingSearch::kindCondition(kind, readSeparateKinds(m_ctx.dm()));
    using SortedQueries::ListScope;
    const ListScope scope = byName                                ? ListScope::OneGiver
                            : OfferingSearch::isAllOfferings(kind) ? ListScope::AllKinds
                                                                   : ListScope::OneKind;
    m_list.show(SortedQueries::kindOfferings(m_ctx.dm().churchCode(), DateTimePicker1->date(), DateTimePicker2->date(),
                                             restriction, scope,
                                             static_cast<SortedQueries::EntryOrder>(std::max(0, RadioGroup1->itemIndex()))));
    Edit2->setText(QString::number(m_list.totals().count));
    m_iCashSumValue = m_list.totals().sum;
    Edit1->setText(Formats::gridAmount(m_iCashSumValue, m_ctx.session.DollarMode));
    return true;
}

void TCashByContriName::previewGrouped(SearchListLayout& report)
{
    if (!runSearch()) return;
    const std::optional<std::vector<SortedQueries::Offering>> rows = m_list.allRows(this);
    if (!rows) return;
    report.setTitle(QStringLiteral("헌금종류별 금액(입력순)"));
    fillSearchLines(report);
    report.InitDialog();
    report.setAmountColumn(QStringLiteral("Cash"));
    report.setRows(SortedQueries::offeringReportRows(*rows));
    report.preview(this);
}

void TCashByContriName::BitBtn5Click()
{
    m_ctx.guarded([this] { previewGrouped(*SearchListLayout::shared<TPrintSearchCash2>(m_ctx, m_owner, this)); });
}

void TCashByContriName::BitBtn4Click()
{
    m_ctx.guarded([this] { previewGrouped(*SearchListLayout::shared<TPrintSearchCash3>(m_ctx, m_owner, this)); });
}

void TCashByContriName::BitBtn2Click()
{
    m_ctx.guarded([this] {
        m_list.exportList(this, OfferingSearch::excelTitle(searchText(), DateTimePicker1->date(), DateTimePicker2->date()));
    });
}
