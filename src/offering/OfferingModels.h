#pragma once
// Table models of the entry pane: the day list (three columns of the saved
// offerings) and the member's history (day, kind, sum), plus the figures of
// the history's stacked bar chart.
#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

#include "offering/OfferingStore.h"

class DayListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setRows(std::vector<OfferingRow> rows);
    const std::vector<OfferingRow>& rows() const { return m_rows; }
    void setDollarMode(bool dollarMode);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Display role: the headings; Qt::UserRole: the field names.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<OfferingRow> m_rows;
    bool m_dollar = false;
};

class HistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setRows(std::vector<HistoryRow> rows);
    const std::vector<HistoryRow>& rows() const { return m_rows; }
    void setDollarMode(bool dollarMode);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<HistoryRow> m_rows;
    bool m_dollar = false;
};

struct DayTotals {
    double sum = 0;
    int count = 0;
};
DayTotals totalsOf(const std::vector<OfferingRow>& rows);

// Index of the first row with this member, an amount equal to cash and a kind
// that begins with kind; -1 when none.
int findSavedOffering(const std::vector<OfferingRow>& rows, int perNum, const QString& kind, double cash);

// The history as a stacked bar chart: one category per kind (ascending), one
// stacked set per day (oldest first), values[set][category].
struct HistoryChartData {
    QStringList kinds;
    QStringList days;
    std::vector<std::vector<double>> values;
    double maxStack = 0;  // the highest bar
};
HistoryChartData historyChartData(const std::vector<HistoryRow>& rows);
