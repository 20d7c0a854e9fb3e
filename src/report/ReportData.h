#pragma once
// The rows a report prints: named columns and a list of rows of values, filled
// by the caller, from a query or by hand.
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <vector>

class ReportData {
public:
    ReportData() = default;
    explicit ReportData(const QStringList& columns);

    void addRow(const QVariantList& values);  // in column order; missing values are null
    void addRow(const QVariantMap& values);   // by column name; unknown names are ignored

    const QStringList& columns() const { return m_columns; }
    // Letter case is ignored, as in SQL. -1 when there is no such column.
    int columnIndex(const QString& name) const;
    int rowCount() const { return static_cast<int>(m_rows.size()); }

    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& column) const;

private:
    QStringList m_columns;
    QHash<QString, int> m_index;
    std::vector<QVariantList> m_rows;
};
