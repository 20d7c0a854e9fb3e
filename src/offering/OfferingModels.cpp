/*
 * Provides the table models for the day list and a member's history, plus helpers for totals,
 * finding a saved row and chart data. DayListModel fills its rows in one of three ways: a whole
 * vector (setRows), a block reader pulled through fetchMore, or a DayListSource read through
 * m_list. For rows not read yet, data() returns nothing and queues one loadWanted call for the
 * range the view asked for. Equal name and kind texts are shared through m_texts. Both models show
 * three columns, and only the amount column depends on the dollar mode.
 */
#include "offering/OfferingModels.h"

#include <QColor>
#include <QMetaObject>
#include <algorithm>
#include <iterator>
#include <cmath>

#include "base/Formats.h"
#include "model/SheetTable.h"

DayListModel::DayListModel(QObject* parent) : QAbstractTableModel(parent)
{
    // These callbacks let m_list report its own inserts, removals and changes as model signals. A
    // change covers columns 0 to 2. Rows the list reads in later get their texts shared through
    // setArrival.
    RowEndsSignals s;
    s.beginInsert = [this](int first, int last) { beginInsertRows({}, first, last); };
    s.endInsert = [this] { endInsertRows(); };
    s.beginRemove = [this](int first, int last) { beginRemoveRows({}, first, last); };
    s.endRemove = [this] { endRemoveRows(); };
    s.changed = [this](int first, int last) { emit dataChanged(index(first, 0), index(last, 2)); };
    m_list.setSignals(std::move(s));
    m_list.setArrival([this](std::vector<OfferingRow>& rows) { shareTexts(rows); });
}

void DayListModel::setRows(std::vector<OfferingRow> rows)
{
    beginResetModel();
    // The totals are computed before the rows are moved into the list.
    m_totals = totalsOf(rows);
    m_list.setWhole(std::move(rows));
    m_reader = nullptr;
    m_last.reset();
    endResetModel();
}

void DayListModel::setBlockReader(DayListReader reader, int blockSize, DayTotals totals)
{
    beginResetModel();
    m_list.clear();
    m_texts.clear();
    m_totals = totals;
    m_reader = std::move(reader);
    // Resetting m_last makes the reader start from the beginning. fetchMore runs after
    // endResetModel, so the first block arrives as a row insert.
    m_last.reset();
    m_blockSizes = BlockSizes(blockSize);
    endResetModel();
    fetchMore();
}

void DayListModel::setSource(std::unique_ptr<DayListSource> source, DayTotals totals)
{
    beginResetModel();
    m_texts.clear();
    m_reader = nullptr;
    m_totals = totals;
    m_list.setSource(std::move(source), totals.count, kDayListBlockRows);
    endResetModel();
    m_list.readNext();
}

void DayListModel::shareTexts(std::vector<OfferingRow>& rows)
{
    // A year holds a few thousand distinct names and a dozen kinds in a
    // million rows: equal texts share one string instead of a copy per row.
    for (OfferingRow& r : rows) {
        // m_texts.insert returns the stored string, and copying it shares that string's data.
        r.name = *m_texts.insert(r.name);
        r.contriName = *m_texts.insert(r.contriName);
    }
}

void DayListModel::needRows(int first, int last) { m_list.need(first, last); }

bool DayListModel::readNext()
{
    // With a reader set, this always returns true, even after the last block.
    if (m_reader) {
        fetchMore();
        return true;
    }
    return m_list.readNext();
}

void DayListModel::loadWanted()
{
    // One paint's requests become a single need() call, and -1 means nothing was asked for.
    m_loadPosted = false;
    const int first = m_wantFirst, last = m_wantLast;
    m_wantFirst = m_wantLast = -1;
    if (first < 0) return;
    needRows(first, last);
}

bool DayListModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && m_reader; }

void DayListModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent)) return;
    const int size = m_blockSizes.next();
    DayListBlock block = m_reader(m_last, size);
    // A short block is the last one; an empty block also ends a failed read.
    if (static_cast<int>(block.rows.size()) < size) m_reader = nullptr;
    if (block.rows.empty()) return;
    m_last = block.last;
    shareTexts(block.rows);
    // The new rows are appended to m_list.head() between begin and end insert.
    std::vector<OfferingRow>& rows = m_list.head();
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(block.rows.size()) - 1);
    rows.insert(rows.end(), std::make_move_iterator(block.rows.begin()), std::make_move_iterator(block.rows.end()));
    endInsertRows();
}

void DayListModel::setDollarMode(bool dollarMode)
{
    m_dollar = dollarMode;
    if (rowCount() > 0) emit dataChanged(index(0, 2), index(rowCount() - 1, 2), {Qt::DisplayRole});
}

int DayListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_list.size(); }

int DayListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant DayListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const OfferingRow* row = rowAt(index.row());
    if (!row) {
        // Not read yet: the rows the view asks for are read once it has
        // painted, all in one go.
        m_wantFirst = m_wantFirst < 0 ? index.row() : std::min(m_wantFirst, index.row());
        // The wanted range grows to cover every missing row: asks for rows 50, 48 and 60 give 48
        // to 60 and one queued call.
        m_wantLast = std::max(m_wantLast, index.row());
        if (!m_loadPosted) {
            m_loadPosted = true;
            // The queued call runs after the current paint has finished.
            QMetaObject::invokeMethod(const_cast<DayListModel*>(this), [this] { const_cast<DayListModel*>(this)->loadWanted(); },
                                      Qt::QueuedConnection);
        }
        return {};
    }
    const OfferingRow& r = *row;
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0: return r.name;
        case 1: return r.contriName;
        case 2: return Formats::gridAmount(r.cash, m_dollar);
        }
    }
    if (role == Qt::EditRole) {
        switch (index.column()) {
        case 0: return r.name;
        case 1: return r.contriName;
        case 2: return r.cash;
        }
    }
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>((index.column() == 2 ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter);
    return {};
}

QVariant DayListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section > 2) return {};
    static const char* const headings[] = {"성  명", "헌금종류", "헌금액"};
    static const char* const fields[] = {"name", "CONTRINAME", "CASH"};
    if (role == Qt::DisplayRole) return QString::fromUtf8(headings[section]);
    // UserRole gives each column's field name.
    if (role == Qt::UserRole) return QString::fromLatin1(fields[section]);
    return {};
}

QVariantList dayListSheetRow(const OfferingRow& row, bool dollarMode)
{
    return {row.name, row.contriName, sheetAmount(row.cash, Formats::gridAmount(row.cash, dollarMode))};
}

void HistoryModel::setRows(std::vector<HistoryRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void HistoryModel::setDollarMode(bool dollarMode)
{
    m_dollar = dollarMode;
    if (!m_rows.empty()) emit dataChanged(index(0, 2), index(rowCount() - 1, 2), {Qt::DisplayRole});
}

int HistoryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int HistoryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant HistoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const HistoryRow& r = m_rows[index.row()];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0: return Formats::shortDate(r.day);
        case 1: return r.kind;
        case 2: return Formats::gridAmount(r.total, m_dollar);
        }
    }
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>((index.column() == 2 ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter);
    return {};
}

DayTotals totalsOf(const std::vector<OfferingRow>& rows)
{
    DayTotals t;
    for (const OfferingRow& r : rows) t.sum += r.cash;
    t.count = static_cast<int>(rows.size());
    return t;
}

int findSavedOffering(const std::vector<OfferingRow>& rows, int perNum, const QString& kind, double cash)
{
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const OfferingRow& r = rows[i];
        // The first row wins. The kind matches by prefix, and the amount must be exactly equal.
        if (r.perNum == perNum && r.contriName.startsWith(kind) && r.cash == cash) return i;
    }
    return -1;
}

HistoryChartData historyChartData(const std::vector<HistoryRow>& rows)
{
    HistoryChartData d;
    for (const HistoryRow& r : rows) {
        if (!d.kinds.contains(r.kind)) d.kinds << r.kind;
        const QString day = Formats::shortDate(r.day);
        if (!d.days.contains(day)) d.days << day;
    }
    // Kinds and days are sorted as text, and values[day][kind] adds up the totals.
    d.kinds.sort();
    d.days.sort();
    d.values.assign(d.days.size(), std::vector<double>(d.kinds.size(), 0.0));
    for (const HistoryRow& r : rows)
        d.values[d.days.indexOf(Formats::shortDate(r.day))][d.kinds.indexOf(r.kind)] += r.total;
    // maxStack is the largest sum over all days for any one kind, with negative values counted as
    // zero. For example, kind A with 10 and -5 gives 10, and kind B with 3 and 4 gives 7, so
    // maxStack is 10.
    for (int k = 0; k < d.kinds.size(); ++k) {
        double stack = 0;
        for (const auto& set : d.values) stack += std::max(0.0, set[k]);
        d.maxStack = std::max(d.maxStack, stack);
    }
    return d;
}
