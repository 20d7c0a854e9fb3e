/*
 * Year dialog with two charts: amounts per offering kind stacked by month, and the monthly amount
 * of each kind as lines. The year is held in m_year and shown in a read-only box. The spin arrows
 * step it, and it goes back to the current year whenever the window is activated. OK reads both
 * data sets for m_year and replaces both charts and the caption, and the print button previews
 * both charts under that caption.
 */
#include "statistics/Unit_CashYear.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/AppContext.h"
#include "statistics/PeriodGraphs.h"
#include "widgets/ChartPanel.h"
#include "widgets/ChartPrint.h"
#include "widgets/Kit.h"

namespace {


// Puts the chart into a framed box and reparents it to the frame; buildUi creates the charts
// without a parent, so the frame becomes their Qt owner.
QFrame* chartFrame(QWidget* parent, const char* name, ChartPanel* chart)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(2, 2, 2, 2);
    chart->setParent(frame);
    layout->addWidget(chart);
    return frame;
}

}  // namespace

TCashYear::TCashYear(AppContext& ctx, QWidget* owner) : QDialog(owner), m_ctx(ctx)
{
    setObjectName(QStringLiteral("CashYear"));
    setWindowTitle(QStringLiteral("년간 헌금 통계"));
    setFont(QFont(QStringLiteral("맑은 고딕"), 9));
    setFixedSize(827, 719);
    buildUi();
    // The year is set after buildUi because showYear writes into YearBox and Panel19.
    m_year = m_ctx.today().year();
    showYear();
}

void TCashYear::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    auto* top = new QHBoxLayout;
    // The design caption is overwritten by showYear before the dialog is first shown.
    Panel19 = Kit::lightPanel(this, "Panel19", "2015년 헌금 통계");
    top->addWidget(Panel19, 1);

    YearBox = new QLineEdit(this);
    YearBox->setObjectName(QStringLiteral("YearBox"));
    YearBox->setReadOnly(true);
    YearBox->setAlignment(Qt::AlignCenter);
    YearBox->setFixedWidth(60);
    Label1 = new QLabel(QStringLiteral("년도"), this);
    Label1->setObjectName(QStringLiteral("Label1"));

    SpinButton1 = new QWidget(this);
    SpinButton1->setObjectName(QStringLiteral("SpinButton1"));
    auto* spin = new QVBoxLayout(SpinButton1);
    spin->setContentsMargins(0, 0, 0, 0);
    spin->setSpacing(0);
    SpinUp = new QToolButton(SpinButton1);
    SpinUp->setObjectName(QStringLiteral("SpinButton1Up"));
    SpinUp->setArrowType(Qt::UpArrow);
    SpinUp->setFixedSize(20, 13);
    SpinDown = new QToolButton(SpinButton1);
    SpinDown->setObjectName(QStringLiteral("SpinButton1Down"));
    SpinDown->setArrowType(Qt::DownArrow);
    SpinDown->setFixedSize(20, 13);
    spin->addWidget(SpinUp);
    spin->addWidget(SpinDown);

    OKBtn = Kit::button(this, "OKBtn", "확인", Kit::kToolbarButton, true);
    OKBtn->setDefault(true);
    BitBtn2 = Kit::button(this, "BitBtn2", "그래프 출력", Kit::kToolbarButton);
    top->addSpacing(8);
    top->addWidget(YearBox);
    top->addWidget(SpinButton1);
    top->addWidget(Label1);
    top->addSpacing(8);
    top->addWidget(OKBtn);
    top->addWidget(BitBtn2);
    layout->addLayout(top);

    cxGridDBChartView2 = new ChartPanel;
    cxGridDBChartView2->setObjectName(QStringLiteral("cxGridDBChartView2"));
    cxGridDBChartView2->setTitle(QStringLiteral("헌금종류별 금액 현황"));
    cxGridDBChartView2->setLegendAlignment(Qt::AlignBottom);  // twelve months fit below, not beside
    // With Line and Pie disabled, the user can switch this chart only among the remaining types.
    cxGridDBChartView2->setTypeEnabled(DiagramType::Line, false);
    cxGridDBChartView2->setTypeEnabled(DiagramType::Pie, false);
    cxGridDBChartView2->setDiagramType(DiagramType::StackedColumn);
    layout->addWidget(chartFrame(this, "cxGrid2", cxGridDBChartView2), 1);

    chvProducts = new ChartPanel;
    chvProducts->setObjectName(QStringLiteral("chvProducts"));
    chvProducts->setTitle(QStringLiteral("월별 헌금종류 금액 현황"));
    chvProducts->setCategoryTitle(QStringLiteral("월"));
    chvProducts->setLineStyle(5, false);
    chvProducts->setDiagramType(DiagramType::Line);
    layout->addWidget(chartFrame(this, "grMain", chvProducts), 1);

    auto* bottom = new QHBoxLayout;
    BitBtn1 = Kit::button(this, "BitBtn1", "닫기", Kit::kToolbarButton);
    bottom->addStretch(1);
    bottom->addWidget(BitBtn1);
    layout->addLayout(bottom);

    connect(SpinUp, &QToolButton::clicked, this, [this] { SpinButton1UpClick(); });
    connect(SpinDown, &QToolButton::clicked, this, [this] { SpinButton1DownClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
}

bool TCashYear::event(QEvent* event)
{
    // WindowActivate arrives every time the dialog becomes the active window, not just on first
    // show. So a year stepped with the arrows is lost if the user switches away and back before
    // pressing OK.
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QDialog::event(event);
}

void TCashYear::showYear()
{
    YearBox->setText(QString::number(m_year));
    Panel19->setText(QString::number(m_year) + QStringLiteral("년 ") + QStringLiteral("헌금 통계"));
}

void TCashYear::FormActivate()
{
    // The charts keep what they show; only the year goes back.
    m_year = m_ctx.today().year();
    // The caption is rewritten too, so after activation it names the current year even while the
    // charts still show the last year read by OK.
    showYear();
}

void TCashYear::stepYear(int delta)
{
    // The step starts from the box text, which always equals m_year because both are written
    // together; for example 2024 plus -1 gives 2023. The caption is left unchanged until OK or the
    // next activation.
    m_year = YearBox->text().toInt() + delta;
    YearBox->setText(QString::number(m_year));
}

void TCashYear::SpinButton1UpClick() { stepYear(1); }
void TCashYear::SpinButton1DownClick() { stepYear(-1); }

void TCashYear::OKBtnClick()
{
    // The year is copied first because the guarded lambda captures by reference.
    const int year = m_year;
    m_ctx.guarded([&] {
        const auto kinds = PeriodGraphs::readKindsByMonth(m_ctx.dm(), year);
        const auto months = PeriodGraphs::readMonthsByKind(m_ctx.dm(), year);
        // Each chart gets its own data set; a year without data replaces whatever the charts
        // showed before.
        cxGridDBChartView2->setData(PeriodGraphs::kindsByMonthChart(kinds));
        chvProducts->setData(PeriodGraphs::monthsByKindChart(months));
        // The caption is written last, after both charts have been given their data.
        Panel19->setText(QString::number(year) + QStringLiteral("년 ") + QStringLiteral("헌금 통계"));
    });
}

void TCashYear::BitBtn2Click()
{
    // Both charts go into one preview, titled with Panel19's caption.
    previewCharts(this, Panel19->text(), {cxGridDBChartView2, chvProducts});
}
