#pragma once
// A chart with the diagram-type selector above it: the user switches between
// columns, stacked columns, lines, areas, bars and a pie over the same data.
#include <QWidget>

#include "model/ChartData.h"

class QChart;
class QChartView;
class QComboBox;
class QGraphicsSimpleTextItem;
class QPainter;

enum class DiagramType { Column, StackedColumn, Line, Area, Bar, Pie };

class ChartPanel : public QWidget {
    Q_OBJECT
public:
    explicit ChartPanel(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setCategoryTitle(const QString& title);
    // Lines are drawn this wide, with diamond markers; values are captioned
    // beside the points when `captionValues` is on.
    void setLineStyle(int width, bool captionValues);
    void setLegendAlignment(Qt::Alignment alignment);
    // Pie slices captioned "value | percentage" (the legend names the categories);
    // the slice under the mouse stands out.
    void setPieValueAndPercent(bool on);
    // With more than one series, a pie slice per category and series (legend
    // "category series") instead of one per category summing the series.
    void setPieSlicePerSeries(bool on);
    // Types the user may not pick for this chart.
    void setTypeEnabled(DiagramType type, bool enabled);
    void setDiagramType(DiagramType type);
    DiagramType diagramType() const { return m_type; }

    void setData(const ChartData& data);
    const ChartData& data() const { return m_data; }

    QChart* chart() const { return m_chart; }
    QChartView* view() const { return m_view; }
    QComboBox* selector() const { return m_selector; }
    // Value captions currently drawn (lines with captions on).
    QStringList captionTexts() const;

    // Draws the chart into `target` on `painter`, whether or not it was ever shown.
    void renderTo(QPainter& painter, const QRectF& target);

private:
    void rebuild();
    void addBarSeries();
    void addXySeries();
    void addPie();
    void placeCaptions();

    ChartData m_data;
    DiagramType m_type = DiagramType::Column;
    int m_lineWidth = 2;
    bool m_captionValues = false;
    bool m_pieValueAndPercent = false;
    bool m_pieSlicePerSeries = false;
    QString m_categoryTitle;
    QChart* m_chart = nullptr;
    QChartView* m_view = nullptr;
    QComboBox* m_selector = nullptr;
    QList<QGraphicsSimpleTextItem*> m_captions;
};

// Amount text of chart captions and axis labels.
QString chartAmount(double value);
