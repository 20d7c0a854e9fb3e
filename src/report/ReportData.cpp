/*
 * Holds report rows as value lists, one value per column. A lower-cased name index, built once by
 * the constructor, lets lookups by name ignore letter case.
 */
#include "report/ReportData.h"

ReportData::ReportData(const QStringList& columns) : m_columns(columns)
{
    // QHash::insert replaces the earlier entry, so when two column names differ only in case, the
    // later column wins.
    for (int i = 0; i < m_columns.size(); ++i) m_index.insert(m_columns[i].toLower(), i);
}

void ReportData::addRow(const QVariantList& values)
{
    // Longer lists are cut to the column count and shorter ones padded with null values, so every
    // row holds exactly one value per column.
    QVariantList row = values.mid(0, m_columns.size());
    while (row.size() < m_columns.size()) row << QVariant();
    m_rows.push_back(std::move(row));
}

void ReportData::addRow(const QVariantMap& values)
{
    QVariantList row(m_columns.size());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (const int c = columnIndex(it.key()); c >= 0)
            row[c] = it.value();
    m_rows.push_back(std::move(row));
}

int ReportData::columnIndex(const QString& name) const { return m_index.value(name.toLower(), -1); }

QVariant ReportData::value(int row, int column) const
{
    // A row or column out of range, including the -1 of an unknown column name, gives a null
    // QVariant.
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns.size()) return {};
    return m_rows[row][column];
}

QVariant ReportData::value(int row, const QString& column) const
{
    return value(row, columnIndex(column));
}
