#include "queries/CashSortName.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "data/AppContext.h"
#include "data/DataModule.h"
#include "base/Formats.h"
#include "widgets/RadioGroup.h"
#include "queries/Print_SearchCash.h"
#include "data/SeparateKinds.h"

TCashByName::TCashByName(AppContext& ctx, QWidget* owner) : TCashSearch(ctx, owner)
{
    setObjectName(QStringLiteral("CashByName"));
    setWindowTitle(QStringLiteral("헌금종류별 개인별 총금액"));
    setOrderItems({QStringLiteral("성명"), QStringLiteral("금액")});
    BitBtn4->setText(QStringLiteral("결 과 출 력"));
}

bool TCashByName::runSearch()
{
    clearGrid();
    m_rows.clear();
    if (searchField() != OfferingSearch::Field::Kind) {
        m_ctx.messages().warning(QStringLiteral("검색조건을 헌금종류으로 설정하십시요."));
        return false;
    }
    if (!checkPeriod()) return false;
    const auto order = RadioGroup1->itemIndex() == 1 ? SortedQueries::GiverOrder::ByAmount
                                                     : SortedQueries::GiverOrder::ByName;
    m_rows = SortedQueries::readGiverTotals(
        m_ctx.dm(), SortedQueries::giverTotalsSql(m_ctx.dm().churchCode(), DateTimePicker1->date(),
                                                  DateTimePicker2->date(), ComboBox7->currentText(),
                                                  readSeparateKinds(m_ctx.dm()), order));
    const bool dollar = m_ctx.session.DollarMode;
    Edit2->setText(QString::number(m_rows.size()));
    m_iCashSumValue = SortedQueries::sumOf(m_rows);
    Edit1->setText(Formats::gridAmount(m_iCashSumValue, dollar));
    showGrid(SortedQueries::giverGrid(m_rows, dollar));
    return true;
}

void TCashByName::fillSearchList(TPrintSearchCash& report)
{
    report.setTitle(QStringLiteral("헌금종류별 개인별 총금액"));
    fillSearchLines(report);
    report.InitDialog();
    report.setColumnShown(SearchListColumn::Date, false);
    report.setColumnShown(SearchListColumn::Kind, false);
    report.setAmountColumn(QStringLiteral("TotalCash"));
    report.setRows(SortedQueries::giverReportRows(m_rows));
}
