#include "report/ReportData.h"

ReportData::ReportData(const QStringList& columns)
    : columns_(columns)
{
    for (int i = 0; i < columns_.size(); ++i)
        index_.insert(columns_[i].toLower(), i);
}

void ReportData::addRow(const QVariantList& values)
{
    QVariantList row = values.mid(0, columns_.size());
    while (row.size() < columns_.size())
        row << QVariant();
    rows_.push_back(std::move(row));
}

void ReportData::addRow(const QVariantMap& values)
{
    QVariantList row(columns_.size());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (const int c = columnIndex(it.key()); c >= 0)
            row[c] = it.value();
    rows_.push_back(std::move(row));
}

int ReportData::columnIndex(const QString& name) const
{
    return index_.value(name.toLower(), -1);
}

QVariant ReportData::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns_.size())
        return {};
    return rows_[row][column];
}

QVariant ReportData::value(int row, const QString& column) const
{
    return value(row, columnIndex(column));
}
