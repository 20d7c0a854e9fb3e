#include "queries/CashSortPersonContri.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "data/AppContext.h"
#include "data/DataModule.h"
#include "base/Formats.h"
#include "widgets/RadioGroup.h"
#include "widgets/EnterKey.h"
#include "queries/Print_SearchCash.h"

// ---- the shared person window ----

PersonQueryWindow::PersonQueryWindow(AppContext& ctx, QWidget* owner, const QString& caption, const QString& heading,
                                     const QStringList& orders, const QString& help)
    : TCashSearch(ctx, owner)
{
    setWindowTitle(caption);
    setOrderItems(orders);
    Memo1->setPlainText(help);
    // "조  회" is not the default button: Enter in the name box picks a member.
    BitBtn1->setDefault(false);
    BitBtn1->setAutoDefault(false);

    auto* pane = qobject_cast<QBoxLayout*>(RadioGroup1->parentWidget()->layout());
    HeadLabel = new QLabel(heading, RadioGroup1->parentWidget());
    HeadLabel->setObjectName(QStringLiteral("HeadLabel"));
    HeadLabel->setAlignment(Qt::AlignCenter);
    HeadLabel->setStyleSheet(QStringLiteral("font-size: 12pt; font-weight: bold; padding: 4px;"));
    pane->insertWidget(0, HeadLabel);

    RadioGroup2 = new RadioGroup(QString(), {QStringLiteral("가족기록포함"), QStringLiteral("가족기록제외")}, 2,
                                 RadioGroup1->parentWidget());
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    RadioGroup2->setItemIndex(1);
    pane->insertWidget(pane->indexOf(RadioGroup1), RadioGroup2);

    // Enter in the name box moves to the family option, then picks (this filter
    // runs before the one of the search window, which it replaces).
    onEnterKey(Edit5, [this](Qt::KeyboardModifiers) {
        if (QAbstractButton* chosen = RadioGroup2->button(std::max(0, RadioGroup2->itemIndex()))) chosen->setFocus();
        SpeedButton1Click();
        return true;
    });
}

bool PersonQueryWindow::includeFamily() const { return RadioGroup2->itemIndex() == 0; }

void PersonQueryWindow::showEvent(QShowEvent* event)
{
    TCashSearch::showEvent(event);
    ComboBox6->setCurrentIndex(static_cast<int>(OfferingSearch::Field::Name));
    ComboBox6Change();
}

void PersonQueryWindow::memberPicked(const MemberRow& member) { m_member = member.perNum(); }

bool PersonQueryWindow::runSearch()
{
    clearGrid();
    if (searchField() != OfferingSearch::Field::Name) {
        m_ctx.messages().warning(QStringLiteral("검색조건을 이름으로 설정하십시요."));
        return false;
    }
    if (!checkPeriod()) return false;
    searchMember();
    return true;
}

void PersonQueryWindow::showTotals(size_t count, double sum)
{
    Edit2->setText(QString::number(count));
    m_iCashSumValue = sum;
    Edit1->setText(Formats::gridAmount(sum, m_ctx.session.DollarMode));
}

// ---- totals per kind ----

TCashByPersonContri::TCashByPersonContri(AppContext& ctx, QWidget* owner)
    : PersonQueryWindow(ctx, owner, QStringLiteral("개인별 종류별 헌금합계 조회"), QStringLiteral("개인별 종류별 헌금 합계"),
                        {QStringLiteral("종류"), QStringLiteral("금액")},
                        QStringLiteral("검색필드를 성도로 설정한 후 검색\n을 원하는 성도의 이름을 입력합니\n다.\n"
                                       "해당 성도에 대한 각 헌금에 대한 합\n계를 보여줍니다."))
{
    setObjectName(QStringLiteral("CashByPersonContri"));
}

bool TCashByPersonContri::runSearch()
{
    m_rows.clear();
    return PersonQueryWindow::runSearch();
}

void TCashByPersonContri::searchMember()
{
    // The family is read at every search: every member of it counts.
    std::vector<int> members;
    if (m_member) {
        if (includeFamily()) {
            TDM& dm = m_ctx.dm();
            for (const auto& m : SortedQueries::familyOf(dm, *m_member, SortedQueries::familyCodeOf(dm, *m_member)))
                members.push_back(m.perNum);
        }
        if (std::find(members.begin(), members.end(), *m_member) == members.end()) members.push_back(*m_member);
    }
    const auto order = RadioGroup1->itemIndex() == 1 ? SortedQueries::PersonKindOrder::ByAmount
                                                     : SortedQueries::PersonKindOrder::ByKind;
    m_rows = SortedQueries::readKindTotals(
        m_ctx.dm(), SortedQueries::memberKindTotalsSql(m_ctx.dm().churchCode(), DateTimePicker1->date(),
                                                       DateTimePicker2->date(), members, order));
    showTotals(m_rows.size(), OfferingSearch::sumOf(m_rows));
    showGrid(SortedQueries::kindTotalGrid(m_rows, m_ctx.session.DollarMode));
}

void TCashByPersonContri::fillSearchList(TPrintSearchCash& report)
{
    report.setTitle(QStringLiteral("개인별 종류별 헌금 합계"));
    fillSearchLines(report);
    report.InitDialog();
    report.setColumnShown(SearchListColumn::Name, false);
    report.setColumnShown(SearchListColumn::Date, false);
    report.setAmountColumn(QStringLiteral("TotalCash"));
    report.setRows(SortedQueries::kindTotalReportRows(m_rows));
}
