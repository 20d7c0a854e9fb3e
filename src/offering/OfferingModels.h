#pragma once
// Table models of the entry pane: the day list (three columns of the saved
// offerings) and the member's history (day, kind, sum), plus the figures of
// the history's stacked bar chart.
#include <QAbstractTableModel>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "data/Keyset.h"
#include "offering/OfferingStore.h"

// Rows per block of the grid: a first screen and the next ones as it scrolls,
// each twice the one before up to this many times the first.
inline constexpr int kDayListBlockRows = kFirstBlockRows;
inline constexpr int kDayListBlockGrowth = kBlockGrowth;

// Reads the block of at most `limit` rows after the cursor (from the start without one).
using DayListReader = std::function<DayListBlock(const std::optional<DayListCursor>& after, int limit)>;

// The day list: either every row at once (setRows), a long list read in
// blocks as the view scrolls (setBlockReader), or a long list of known length
// read from either end as the view shows its rows (setSource); the totals of
// a long list come from the database since the model holds only the rows read
// so far.
class DayListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DayListModel(QObject* parent = nullptr);
    void setRows(std::vector<OfferingRow> rows);
    // Resets to the first block of `reader`; the rest follows through fetchMore.
    void setBlockReader(DayListReader reader, int blockSize, DayTotals totals);
    // Every row of the totals' count is a row of the model from the start; the
    // rows the view shows are read where they are: on from the rows read from
    // the start, or back from the end (a jump to the end reads its last rows only).
    void setSource(std::unique_ptr<DayListSource> source, DayTotals totals);
    // Reads the rows first..last that are not read yet (from the nearer side).
    void needRows(int first, int last);
    // Reads the next block after the rows read from the start; false when none is left.
    bool readNext();
    // The rows read from the start (every row once the list is complete).
    const std::vector<OfferingRow>& rows() const { return m_list.head(); }
    // The row at a place of the view; none where it is not read yet.
    const OfferingRow* rowAt(int row) const { return m_list.at(row); }
    const DayTotals& totals() const { return m_totals; }
    bool complete() const { return !m_reader && m_list.complete(); }
    void setDollarMode(bool dollarMode);

    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Display role: the headings; Qt::UserRole: the field names.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void shareTexts(std::vector<OfferingRow>& rows);
    void loadWanted();

    // setSource: the rows read from either end; setRows and setBlockReader:
    // the rows read from the start only.
    TwoEndedRows<OfferingRow> m_list;
    QSet<QString> m_texts;  // the names and kinds of the rows read in blocks, each once
    DayTotals m_totals;
    DayListReader m_reader;  // empty once every row is read
    std::optional<DayListCursor> m_last;
    BlockSizes m_blockSizes;
    mutable int m_wantFirst = -1, m_wantLast = -1;
    mutable bool m_loadPosted = false;
    bool m_dollar = false;
};

// The export row of a day-list row: field values, the amount exact and as the grid shows it.
QVariantList dayListSheetRow(const OfferingRow& row, bool dollarMode);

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
