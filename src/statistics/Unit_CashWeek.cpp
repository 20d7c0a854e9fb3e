/*
 * Dialog charting the offering total of each week between two dates. Both pickers start at today.
 * OK reads the weekly totals for the picker range and replaces the chart data. The print button
 * previews the chart with the panel caption as its title.
 */
#include "statistics/Unit_CashWeek.h"

#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/AppContext.h"
#include "statistics/PeriodGraphs.h"
#include "widgets/ChartPanel.h"
#include "widgets/ChartPrint.h"
#include "widgets/Kit.h"
#include "widgets/PeriodBar.h"

TCashWeek::TCashWeek(AppContext& ctx, QWidget* owner) : QDialog(owner), m_ctx(ctx)
{
    setObjectName(QStringLiteral("CashWeek"));
    setWindowTitle(QStringLiteral("CashWeek"));
    setFont(QFont(QStringLiteral("맑은 고딕"), 9));
    setFixedSize(827, 407);
    buildUi();
    DateTimePicker1->setDate(m_ctx.today());
    DateTimePicker2->setDate(m_ctx.today());
}

void TCashWeek::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    Panel19 = Kit::lightPanel(this, "Panel19", "설정 기간 헌금 통계");
    layout->addWidget(Panel19);

    auto* grid = new QFrame(this);
    grid->setObjectName(QStringLiteral("cxGrid3"));
    grid->setFrameShape(QFrame::StyledPanel);
    auto* gridLayout = new QVBoxLayout(grid);
    gridLayout->setContentsMargins(2, 2, 2, 2);
    // The chart starts as a line diagram with category title "주차"; the user may switch its type
    // later.
    cxGridDBChartView5 = new ChartPanel(grid);
    cxGridDBChartView5->setObjectName(QStringLiteral("cxGridDBChartView5"));
    cxGridDBChartView5->setTitle(QStringLiteral("주차별 합계 현황"));
    cxGridDBChartView5->setCategoryTitle(QStringLiteral("주차"));
    cxGridDBChartView5->setLineStyle(5, true);
    cxGridDBChartView5->setDiagramType(DiagramType::Line);
    gridLayout->addWidget(cxGridDBChartView5);
    layout->addWidget(grid, 1);

    auto* row = new QHBoxLayout;
    // period is local; only the widgets it creates are kept, through the pointers copied below.
    PeriodBar period(this, row);
    period.nameLabels("Label1", "Label2");
    DateTimePicker1 = period.from;
    Label1 = period.fromLabel;
    DateTimePicker2 = period.to;
    Label2 = period.toLabel;
    OKBtn = Kit::button(this, "OKBtn", "확 인", Kit::kToolbarButton, true);
    OKBtn->setDefault(true);
    BitBtn2 = Kit::button(this, "BitBtn2", "그래프 출력", Kit::kToolbarButton);
    BitBtn1 = Kit::button(this, "BitBtn1", "닫 기", Kit::kToolbarButton);
    // The buttons join the same row as the pickers, after them.
    Kit::fillButtonRow(row, {OKBtn, BitBtn2, BitBtn1});
    layout->addLayout(row);

    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
}

void TCashWeek::OKBtnClick()
{
    m_ctx.guarded([this] {
        const auto rows = PeriodGraphs::readWeeklyTotals(m_ctx.dm(), DateTimePicker1->date(), DateTimePicker2->date());
        // The chart data is replaced as a whole on each click, so nothing from an earlier range
        // remains.
        cxGridDBChartView5->setData(PeriodGraphs::weeklyChart(rows));
    });
    // Focus returns to the first picker whether or not the read succeeded.
    DateTimePicker1->setFocus();
}

void TCashWeek::BitBtn2Click()
{
    // Panel19's caption becomes the preview title.
    previewCharts(this, Panel19->text(), {cxGridDBChartView5});
}
