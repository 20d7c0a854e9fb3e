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
#include "widgets/FormWidgets.h"

using FormWidgets::makePicker;

namespace {

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumSize(96, 28);
    return b;
}

}  // namespace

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

    Panel19 = new QLabel(QStringLiteral("설정 기간 헌금 통계"), this);
    Panel19->setObjectName(QStringLiteral("Panel19"));
    Panel19->setAlignment(Qt::AlignCenter);
    Panel19->setFrameShape(QFrame::StyledPanel);
    Panel19->setMinimumHeight(30);
    Panel19->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 11pt; background: #e8eef7;"));
    layout->addWidget(Panel19);

    auto* grid = new QFrame(this);
    grid->setObjectName(QStringLiteral("cxGrid3"));
    grid->setFrameShape(QFrame::StyledPanel);
    auto* gridLayout = new QVBoxLayout(grid);
    gridLayout->setContentsMargins(2, 2, 2, 2);
    cxGridDBChartView5 = new ChartPanel(grid);
    cxGridDBChartView5->setObjectName(QStringLiteral("cxGridDBChartView5"));
    cxGridDBChartView5->setTitle(QStringLiteral("주차별 합계 현황"));
    cxGridDBChartView5->setCategoryTitle(QStringLiteral("주차"));
    cxGridDBChartView5->setLineStyle(5, true);
    cxGridDBChartView5->setDiagramType(DiagramType::Line);
    gridLayout->addWidget(cxGridDBChartView5);
    layout->addWidget(grid, 1);

    auto* row = new QHBoxLayout;
    DateTimePicker1 = makePicker(this, "DateTimePicker1");
    Label1 = new QLabel(QStringLiteral("부터"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    DateTimePicker2 = makePicker(this, "DateTimePicker2");
    Label2 = new QLabel(QStringLiteral("까지"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    OKBtn = makeButton(this, "OKBtn", "확 인");
    OKBtn->setDefault(true);
    BitBtn2 = makeButton(this, "BitBtn2", "그래프 출력");
    BitBtn2->setAutoDefault(false);
    BitBtn1 = makeButton(this, "BitBtn1", "닫 기");
    BitBtn1->setAutoDefault(false);
    row->addWidget(DateTimePicker1);
    row->addWidget(Label1);
    row->addSpacing(8);
    row->addWidget(DateTimePicker2);
    row->addWidget(Label2);
    row->addStretch(1);
    row->addWidget(OKBtn);
    row->addWidget(BitBtn2);
    row->addWidget(BitBtn1);
    layout->addLayout(row);

    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
}

void TCashWeek::OKBtnClick()
{
    m_ctx.guarded([this] {
        const auto rows = PeriodGraphs::readWeeklyTotals(m_ctx.dm(), DateTimePicker1->date(), DateTimePicker2->date());
        cxGridDBChartView5->setData(PeriodGraphs::weeklyChart(rows));
    });
    DateTimePicker1->setFocus();
}

void TCashWeek::BitBtn2Click()
{
    previewCharts(this, Panel19->text(), {cxGridDBChartView5});
}
