/*
 * A chart widget with a type selector that draws the same ChartData as columns, stacked columns,
 * horizontal bars, lines, areas or a pie. Each setter that affects the drawing stores its option
 * and calls rebuild. rebuild throws away every series, axis and caption and builds the current
 * type anew, so options can be set in any order. Value captions on lines are free scene items that
 * remember their point and series. They are placed again whenever the plot area changes, and again
 * by renderTo when drawing to a painter.
 */
#include "widgets/ChartPanel.h"

#include <algorithm>
#include <iterator>

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QStackedBarSeries>
#include <QStandardItemModel>
#include <QValueAxis>
#include <QVBoxLayout>

#include "base/Formats.h"

namespace {

struct TypeName {
    DiagramType type;
    const char* text;
};
// The order of this table is the order of the selector's entries, and indexOf relies on it.
const TypeName kTypes[] = {{DiagramType::Column, "막대"},       {DiagramType::StackedColumn, "누적 막대"},
                           {DiagramType::Line, "선"},           {DiagramType::Area, "영역"},
                           {DiagramType::Bar, "가로 막대"},     {DiagramType::Pie, "원"}};

int indexOf(DiagramType type)
{
    for (int i = 0; i < int(std::size(kTypes)); ++i)
        if (kTypes[i].type == type) return i;
    // An unknown type falls back to the first entry, Column.
    return 0;
}

// The diamond drawn at every point of a line.
QImage diamondMarker(const QColor& color, int size)
{
    // A premultiplied transparent image, so only the diamond itself covers the line.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color.darker(140), 1));
    p.setBrush(color.lighter(120));
    const double h = size / 2.0;
    // The corners are inset by half a pixel so the 1-pixel outline stays inside the image.
    p.drawPolygon(QPolygonF({QPointF(h, 0.5), QPointF(size - 0.5, h), QPointF(h, size - 0.5), QPointF(0.5, h)}));
    return image;
}

// The colours of the chart theme's first series, so that a series keeps its
// colour in a pie and in columns.
QColor seriesColour(int series)
{
    static const QColor colours[] = {QColor(0x209fdf), QColor(0x99ca53), QColor(0xf6a625), QColor(0x6d5fd5),
                                     QColor(0xbf593e)};
    // The colours repeat every five series: series 5 gets the same colour as series 0.
    return colours[series % int(std::size(colours))];
}

// Room above the highest value (and below the lowest) for markers and captions.
void setValueRange(QValueAxis* axis, double low, double high)
{
    // A flat range gets a width of 1. For example, all values at 0 give 0..1.12 before nice
    // numbers are applied.
    if (high <= low) high = low + 1;
    const double room = (high - low) * 0.12;
    // For example, 0..100 becomes 0..112, and -20..80 becomes -32..92. The lower end moves only
    // when it is negative, so an axis starting at 0 stays at 0.
    axis->setRange(low < 0 ? low - room : low, high + room);
    axis->applyNiceNumbers();
}

}  // namespace

QString chartAmount(double value) { return Formats::formatFloat(QStringLiteral("#,##0"), value); }

ChartPanel::ChartPanel(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto* bar = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("그래프 형태"), this);
    m_selector = new QComboBox(this);
    m_selector->setObjectName(QStringLiteral("DiagramTypeSelector"));
    // Each entry stores its DiagramType as an int, which the handler below reads back.
    for (const TypeName& t : kTypes) m_selector->addItem(QString::fromUtf8(t.text), int(t.type));
    bar->addStretch(1);
    bar->addWidget(label);
    bar->addWidget(m_selector);
    layout->addLayout(bar);

    m_chart = new QChart;
    m_chart->legend()->setVisible(true);
    m_chart->legend()->setAlignment(Qt::AlignRight);
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    m_view = new QChartView(m_chart, this);
    m_view->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(m_view, 1);

    connect(m_selector, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The index is -1 when the selector has no current item; nothing is rebuilt then.
        if (i < 0) return;
        m_type = DiagramType(m_selector->itemData(i).toInt());
        rebuild();
    });
    connect(m_chart, &QChart::plotAreaChanged, this, [this] { placeCaptions(); });
}

void ChartPanel::setTitle(const QString& title)
{
    m_chart->setTitle(title);
    // The title font is made bold at 11 points each time, whatever the chart theme set.
    QFont f = m_chart->titleFont();
    f.setBold(true);
    f.setPointSize(11);
    m_chart->setTitleFont(f);
}

void ChartPanel::setCategoryTitle(const QString& title)
{
    m_categoryTitle = title;
    rebuild();
}

void ChartPanel::setLineStyle(int width, bool captionValues)
{
    m_lineWidth = width;
    m_captionValues = captionValues;
    rebuild();
}

void ChartPanel::setLegendAlignment(Qt::Alignment alignment) { m_chart->legend()->setAlignment(alignment); }

void ChartPanel::setPieValueAndPercent(bool on)
{
    m_pieValueAndPercent = on;
    rebuild();
}

void ChartPanel::setPieSlicePerSeries(bool on)
{
    m_pieSlicePerSeries = on;
    rebuild();
}

void ChartPanel::setTypeEnabled(DiagramType type, bool enabled)
{
    // The lookup goes through the selector's model, and does nothing if that model is not a
    // QStandardItemModel. A disabled entry cannot be picked in the list, but setDiagramType can
    // still select it.
    auto* model = qobject_cast<QStandardItemModel*>(m_selector->model());
    if (QStandardItem* item = model ? model->item(indexOf(type)) : nullptr) item->setEnabled(enabled);
}

void ChartPanel::setDiagramType(DiagramType type)
{
    m_type = type;
    // Blocking the selector's signals keeps its handler from running a second rebuild.
    const QSignalBlocker block(m_selector);
    m_selector->setCurrentIndex(indexOf(type));
    rebuild();
}

void ChartPanel::setData(const ChartData& data)
{
    m_data = data;
    rebuild();
}

QStringList ChartPanel::captionTexts() const
{
    QStringList texts;
    for (const QGraphicsSimpleTextItem* item : m_captions) texts << item->text();
    return texts;
}

void ChartPanel::rebuild()
{
    // Captions are separate scene items that removeAllSeries does not touch, so they are deleted
    // here first.
    qDeleteAll(m_captions);
    m_captions.clear();
    m_chart->removeAllSeries();
    for (QAbstractAxis* axis : m_chart->axes()) {
        m_chart->removeAxis(axis);
        // removeAxis gives the axis back to the caller, so it must be deleted here.
        delete axis;
    }
    // With no data the chart stays empty, without series or axes.
    if (m_data.isEmpty()) return;
    switch (m_type) {
    case DiagramType::Column:
    case DiagramType::StackedColumn:
    case DiagramType::Bar:
        addBarSeries();
        break;
    case DiagramType::Line:
    case DiagramType::Area:
        addXySeries();
        break;
    case DiagramType::Pie:
        addPie();
        break;
    }
}

void ChartPanel::addBarSeries()
{
    QAbstractBarSeries* bars = nullptr;
    if (m_type == DiagramType::StackedColumn) bars = new QStackedBarSeries;
    else if (m_type == DiagramType::Bar) bars = new QHorizontalBarSeries;
    else bars = new QBarSeries;
    double low = 0, high = 0;
    for (int s = 0; s < m_data.series.size(); ++s) {
        auto* set = new QBarSet(m_data.series.at(s).name);
        for (int c = 0; c < m_data.categories.size(); ++c) set->append(m_data.valueOr0(s, c));
        bars->append(set);
    }
    // The value range: stacked columns add up per category.
    for (int c = 0; c < m_data.categories.size(); ++c) {
        // For stacked columns, a category's positive and negative values add up separately. For
        // example, 30, -10 and 20 give 50 and -10. Otherwise only the largest and smallest single
        // values count, here 30 and -10. Both start at 0, so zero is always inside the range.
        double pos = 0, neg = 0;
        for (int s = 0; s < m_data.series.size(); ++s) {
            const double v = m_data.valueOr0(s, c);
            if (m_type == DiagramType::StackedColumn) (v >= 0 ? pos : neg) += v;
            else pos = std::max(pos, v), neg = std::min(neg, v);
        }
        high = std::max(high, pos);
        low = std::min(low, neg);
    }
    m_chart->addSeries(bars);

    auto* categories = new QBarCategoryAxis;
    categories->append(m_data.categories);
    categories->setTitleText(m_categoryTitle);
    auto* values = new QValueAxis;
    setValueRange(values, low, high);
    values->setLabelFormat(QStringLiteral("%.0f"));
    const bool horizontal = m_type == DiagramType::Bar;
    // Horizontal bars swap the axes: categories on the left and values along the bottom.
    m_chart->addAxis(categories, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    m_chart->addAxis(values, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    bars->attachAxis(categories);
    bars->attachAxis(values);
}

void ChartPanel::addXySeries()
{
    auto* categories = new QBarCategoryAxis;
    categories->append(m_data.categories);
    categories->setTitleText(m_categoryTitle);
    auto* values = new QValueAxis;
    // The axes are added before the series so that attachAxis below can bind each series to them.
    m_chart->addAxis(categories, Qt::AlignBottom);
    m_chart->addAxis(values, Qt::AlignLeft);
    double low = 0, high = 0;
    const bool area = m_type == DiagramType::Area;
    for (int s = 0; s < m_data.series.size(); ++s) {
        auto* line = new QLineSeries;
        line->setName(m_data.series.at(s).name);
        // Lines show only the categories that have a value; an area is closed over all.
        for (int c = 0; c < m_data.categories.size(); ++c) {
            const auto& v = m_data.series.at(s).values.value(c);
            // A line skips a category without a value and joins its neighbours across the gap. An
            // area draws the missing value as 0.
            if (!v && !area) continue;
            const double y = v.value_or(0.0);
            // The x value is the category's index, which the category axis maps back to its name.
            line->append(c, y);
            high = std::max(high, y);
            low = std::min(low, y);
        }
        QAbstractSeries* added = line;
        if (area) {
            auto* fill = new QAreaSeries(line);
            fill->setName(line->name());
            fill->setOpacity(0.6);
            added = fill;
        }
        m_chart->addSeries(added);
        added->attachAxis(categories);
        added->attachAxis(values);
        if (!area) {
            QPen pen = line->pen();
            pen.setWidth(m_lineWidth);
            line->setPen(pen);
            // Markers grow with the line: width 2 gives 9 pixels, width 4 gives 12.
            const int size = std::max(9, m_lineWidth * 3);
            line->setMarkerSize(size);
            line->setLightMarker(diamondMarker(line->color(), size));
        }
    }
    // A category axis maps category c to the value c; keep every point inside it.
    categories->setRange(m_data.categories.first(), m_data.categories.last());
    setValueRange(values, low, high);
    values->setLabelFormat(QStringLiteral("%.0f"));

    if (m_captionValues && !area) {
        for (QAbstractSeries* series : m_chart->series()) {
            // The cast holds because only line series were added when the chart is not an area.
            auto* line = static_cast<QLineSeries*>(series);
            for (const QPointF& p : line->points()) {
                auto* caption = new QGraphicsSimpleTextItem(chartAmount(p.y()), m_chart);
                caption->setBrush(line->color().darker(150));
                caption->setData(0, p);
                // The point and its series are stored on the caption so placeCaptions can map it
                // again after every layout change.
                caption->setData(1, QVariant::fromValue(static_cast<void*>(line)));
                m_captions << caption;
            }
        }
        placeCaptions();
    }
}

void ChartPanel::addPie()
{
    auto* pie = new QPieSeries;
    double total = 0;
    auto addSlice = [&](const QString& name, double value) {
        // The pie shows no slice for a value of zero or less, and such a value does not count
        // toward the total either.
        if (value <= 0) return;  // a slice cannot be empty or negative
        pie->append(name, value);
        total += value;
    };
    // With a single series, a slice per series would give the same slices as one per category, so
    // the plain per-category form is used.
    const bool perSeries = m_pieSlicePerSeries && m_data.series.size() > 1;
    QList<QColor> seriesColours;  // per slice, when slices stand for series
    for (int c = 0; c < m_data.categories.size(); ++c) {
        double sum = 0;
        for (int s = 0; s < m_data.series.size(); ++s) {
            // A colour is recorded only when a slice is actually added, so seriesColours stays
            // aligned with the slice indexes.
            if (perSeries && m_data.valueOr0(s, c) > 0) {
                addSlice(m_data.categories.at(c) + u' ' + m_data.series.at(s).name, m_data.valueOr0(s, c));
                seriesColours << seriesColour(s);
            }
            // In per-category mode, negative values reduce the category's sum. For example, 10 and
            // -5 give a slice of 5.
            sum += m_data.valueOr0(s, c);
        }
        if (!perSeries) addSlice(m_data.categories.at(c), sum);
    }
    m_chart->addSeries(pie);
    const QList<QLegendMarker*> markers = m_chart->legend()->markers(pie);
    for (int i = 0; i < pie->slices().size(); ++i) {
        QPieSlice* slice = pie->slices().at(i);
        // Before relabelling, a slice's label is its category name, or the category followed by
        // the series name.
        const QString category = slice->label();
        slice->setLabel(m_pieValueAndPercent
                            ? chartAmount(slice->value()) + QStringLiteral(" | ") +
                                  Formats::percent31(slice->value() / total * 100.0).trimmed() + QLatin1Char('%')
                            : category + QLatin1Char(' ') + chartAmount(slice->value()));
        slice->setLabelVisible(true);
        if (i < seriesColours.size()) slice->setBrush(seriesColours.at(i));  // one colour per series
        // The legend keeps the plain name even when the slice label shows only numbers.
        if (i < markers.size()) markers.at(i)->setLabel(category);
    }
    // A slice is pulled out while the pointer is over it and put back when it leaves.
    connect(pie, &QPieSeries::hovered, this, [](QPieSlice* slice, bool state) { slice->setExploded(state); });
}

void ChartPanel::placeCaptions()
{
    // Above right of each point.
    for (QGraphicsSimpleTextItem* caption : m_captions) {
        auto* series = static_cast<QAbstractSeries*>(caption->data(1).value<void*>());
        // Maps the stored data point to the chart's coordinates using the caption's own series and
        // axes.
        const QPointF at = m_chart->mapToPosition(caption->data(0).toPointF(), series);
        // The caption is placed 6 pixels to the right of the point, with its bottom edge 4 pixels
        // above it.
        caption->setPos(at + QPointF(6, -caption->boundingRect().height() - 4));
    }
}

void ChartPanel::renderTo(QPainter& painter, const QRectF& target)
{
    // A never-shown view has not laid the chart out: size the chart itself and
    // render its scene, then give the view its own size back.
    const QRectF old = m_chart->geometry();
    m_chart->setGeometry(QRectF(QPointF(0, 0), target.size()));
    placeCaptions();
    m_chart->scene()->render(&painter, target, m_chart->geometry());
    // The old geometry is restored only for a visible view with a valid size; otherwise the chart
    // keeps the target's size.
    if (old.isValid() && m_view->isVisible()) m_chart->setGeometry(old);
    // Captions are placed again for whichever geometry the chart now has.
    placeCaptions();
}
