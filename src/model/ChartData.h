#pragma once
// What a chart shows, apart from how it is drawn: category labels along the
// axis and one or more named series with a value (or none) per category.
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

struct ChartSeriesData {
    QString name;
    QVector<std::optional<double>> values;  // one per category; empty = no point there
};

struct ChartData {
    QStringList categories;
    QVector<ChartSeriesData> series;

    bool isEmpty() const { return categories.isEmpty() || series.isEmpty(); }
    // The value of a series at a category, zero where it has none.
    double valueOr0(int series, int category) const
    {
        const auto& v = this->series.at(series).values;
        return category < v.size() && v.at(category) ? *v.at(category) : 0.0;
    }
};
