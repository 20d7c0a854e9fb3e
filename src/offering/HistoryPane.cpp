#include "offering/HistoryPane.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QStackedBarSeries>
#include <QValueAxis>

#include "base/Formats.h"
#include "data/AppContext.h"
#include "offering/OfferingModels.h"
#include "offering/OfferingStore.h"
#include "widgets/EmptyTextTableView.h"
#include "widgets/Kit.h"
#include "widgets/Palette.h"

namespace {

QLabel* sectionTitle(const QString& text, QWidget* parent)
{
    QLabel* l = Kit::label(parent, "", text);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold; padding: 3px;").arg(Palette::softBand));
    return l;
}

}  // namespace

HistoryPane::HistoryPane(AppContext& ctx, QWidget* pane, QBoxLayout* layout) : m_ctx(ctx)
{
    layout->addWidget(sectionTitle(QStringLiteral("개인별 헌금 내역"), pane));
    auto* row = new QHBoxLayout;
    HistoryGrid = new EmptyTextTableView(QStringLiteral("검색 결과가 존재하지 않습니다."), pane);
    HistoryGrid->setObjectName(QStringLiteral("HistoryGrid"));
    m_model = new HistoryModel(pane);
    HistoryGrid->setModel(m_model);
    HistoryGrid->horizontalHeader()->hide();
    Kit::makeReadOnly(HistoryGrid, {.rowHeight = 21});
    HistoryGrid->setFocusPolicy(Qt::NoFocus);
    HistoryGrid->setFixedWidth(250);
    HistoryGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HistoryGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);  // the columns below fit beside it

    auto* chart = new QChart;
    chart->setMargins(QMargins(0, 4, 4, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setLocalizeNumbers(true);  // axis amounts with grouping commas
    chart->setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));
    chart->setBackgroundRoundness(0);
    HistoryChart = new QChartView(chart, pane);
    HistoryChart->setObjectName(QStringLiteral("HistoryChart"));
    HistoryChart->setRenderHint(QPainter::Antialiasing);
    HistoryChart->setMinimumHeight(200);
    row->addWidget(HistoryGrid);
    row->addWidget(HistoryChart, 1);
    layout->addLayout(row, 1);
}

void HistoryPane::load(int perNum, int year)
{
    std::vector<HistoryRow> rows;
    if (!m_ctx.guarded([&] { rows = OfferingStore(m_ctx.dm()).memberHistory(perNum, year); })) return;
    m_model->setRows(rows);
    show(rows);
}

void HistoryPane::clear()
{
    m_model->setRows({});
    show({});
}

void HistoryPane::applyDisplayMode()
{
    m_model->setDollarMode(m_ctx.session.DollarMode);
    show(m_model->rows());
}

void HistoryPane::show(const std::vector<HistoryRow>& rows)
{
    HistoryGrid->setColumnWidth(0, 78);
    HistoryGrid->setColumnWidth(1, 64);
    HistoryGrid->setColumnWidth(2, 88);
    QChart* chart = HistoryChart->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    const HistoryChartData data = historyChartData(rows);
    if (data.kinds.isEmpty()) {
        chart->legend()->hide();
        return;
    }
    auto* series = new QStackedBarSeries;
    for (int d = 0; d < data.days.size(); ++d) {
        auto* set = new QBarSet(data.days[d]);
        for (double v : data.values[d]) *set << v;
        series->append(set);
    }
    series->setBarWidth(0.6);
    chart->addSeries(series);
    auto* kinds = new QBarCategoryAxis;
    kinds->append(data.kinds);
    kinds->setTitleText(QStringLiteral("종류"));
    chart->addAxis(kinds, Qt::AlignBottom);
    series->attachAxis(kinds);
    auto* values = new QValueAxis;
    values->setRange(0, data.maxStack > 0 ? data.maxStack * 1.1 : 1);
    values->applyNiceNumbers();
    values->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    QFont small = HistoryChart->window()->font();
    small.setPointSize(7);
    kinds->setLabelsFont(small);
    values->setLabelsFont(small);
    kinds->setTitleFont(small);
    // The days are listed in the table beside the chart; a bar names its day
    // when the pointer rests on it, which leaves the width to the kind names.
    chart->legend()->hide();
    QChartView* view = HistoryChart;
    AppContext* ctx = &m_ctx;
    QObject::connect(series, &QStackedBarSeries::hovered, view, [view, ctx, data](bool on, int kind, QBarSet* set) {
        const int day = data.days.indexOf(set->label());
        view->setToolTip(on && day >= 0 ? data.days[day] + u' ' + data.kinds[kind] + u' ' +
                                              Formats::gridAmount(data.values[day][kind], ctx->session.DollarMode)
                                        : QString());
    });
}
