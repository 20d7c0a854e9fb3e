#pragma once
// Keyset pages: a long list read in blocks, each block the rows that follow
// the last row of the one before in the list's order. Every block is one
// statement read to its end; with an index in the list's order the database
// reads just the block instead of sorting the whole list again.
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class TDM;

// A column of the order: its SQL expression, its direction and its place in
// the select list. The last column of an order must be unique and not null
// (the row key), so that no two rows share a place.
struct KeyColumn {
    QString sql;
    bool descending = false;
    int field = 0;
};

// Where a block ended: the last row's value of each key column.
struct KeysetCursor {
    QVariantList values;
    std::vector<bool> nulls;  // the value was SQL null
};

// " order by a desc, b, ..." for the key columns.
QString keysetOrder(const std::vector<KeyColumn>& keys);
// " and (...)": the rows after `after` in that order, as the database orders
// them (nulls first ascending, last descending). Binds :ks0, :ks1, ... (or
// `prefix`0, ...) into params.
QString keysetAfter(const std::vector<KeyColumn>& keys, const KeysetCursor& after, QVariantMap* params,
                    const QString& prefix = QStringLiteral(":ks"));
// The same order read from its end: every column's direction turned round.
std::vector<KeyColumn> keysetReversed(std::vector<KeyColumn> keys);
// The cursor at the current row of a query.
KeysetCursor keysetCursorAt(const QSqlQuery& query, const std::vector<KeyColumn>& keys);

// The sizes of the blocks of a list read as its view scrolls: a first screen,
// then each block twice the one before, up to `growth` times the first. A
// statement costs about the same for 200 rows as for a few thousand, so a
// full scroll takes far fewer of them.
inline constexpr int kFirstBlockRows = 200;
inline constexpr int kBlockGrowth = 16;
// A list read from either end grows further: a view scrolled through a year
// then sends a few dozen statements instead of hundreds, and the largest
// block still arrives in a fraction of a second.
inline constexpr int kEndsBlockGrowth = 64;
class BlockSizes {
public:
    explicit BlockSizes(int first = kFirstBlockRows, int growth = kBlockGrowth) : m_next(first), m_most(first * growth) {}
    // The size of the next block (and makes the one after it larger).
    int next()
    {
        const int size = m_next;
        m_next = std::min(m_next * 2, m_most);
        return size;
    }

private:
    int m_next;
    int m_most;
};

// A list statement read in its order from either end. `from` is
// " from TABLE ALIAS%1 where ...", %1 taking the index hint; the restriction
// of the list follows the where. `index`, when the database has it, reads the
// rows in the list's order without sorting; a list ordered by the row key
// alone (`rowKeyOrder`) is read in order through the table's own key.
struct KeysetList {
    QString columns;  // "select a, b, ..."
    QString from;
    QVariantMap params;
    std::vector<KeyColumn> keys;
    QString table;
    QString index;
    QString groupBy;  // " group by ...", for lists of groups whose keys are the grouped columns
    bool rowKeyOrder = false;
};

// The statements of a keyset list.
class KeysetReader {
public:
    KeysetReader(TDM& dm, KeysetList list);
    // Whether a block costs what its rows cost: an index reads the order (the
    // statements then name it) instead of the database sorting the whole list.
    bool blocksServed() const { return m_served; }
    const std::vector<KeyColumn>& keys() const { return m_list.keys; }
    // The rows after `after` and before `before` (either may be absent), at most
    // `limit` of them (0: every one). Backwards: from the end, in reverse order.
    QString sql(bool backwards, const std::optional<KeysetCursor>& after, const std::optional<KeysetCursor>& before,
                int limit, QVariantMap* params) const;
    QSqlQuery select(bool backwards, const std::optional<KeysetCursor>& after,
                     const std::optional<KeysetCursor>& before, int limit);

private:
    TDM& m_dm;
    KeysetList m_list;
    QString m_hint;
    bool m_served = false;
};

// Reads a list forwards in parts of any size. Where an index serves the order
// each part is a statement of its own; elsewhere every part after a first
// screen comes from one statement for the rest of the list, which the database
// sorts once and the client holds (its rows arrive at once and are turned into
// rows as they are asked for): the whole list then costs one pass over the table.
class KeysetForward {
public:
    using RowSink = std::function<void(const QSqlQuery&)>;
    KeysetForward(TDM& dm, KeysetList list) : m_dm(dm), m_reader(dm, std::move(list)) {}
    // Hands at most `limit` next rows to `sink`; returns how many. Fewer: the list ended.
    int read(int limit, const RowSink& sink);
    bool finished() const { return m_finished; }
    bool blocksServed() const { return m_reader.blocksServed(); }
    // Where the rows read so far end (none before the first).
    const std::optional<KeysetCursor>& last() const { return m_after; }
    // Statements sent from now on end before this row (a result already held
    // may still run past it).
    void setBefore(std::optional<KeysetCursor> before) { m_before = std::move(before); }
    // What is left is read for a print or a workbook, all of it: one statement
    // for the rest, also where an index would serve blocks (in the index's
    // order the server does not sort, and one statement costs less than many).
    void readRestAtOnce() { m_restAtOnce = true; }

private:
    TDM& m_dm;
    KeysetReader m_reader;
    std::optional<KeysetCursor> m_after, m_before;
    std::optional<QSqlQuery> m_held;  // the rest of the list, sent once
    int m_heldConnection = 0;
    int m_parts = 0;
    bool m_restAtOnce = false;
    bool m_finished = false;
};

// Runs a read so that a failure is shown and the read ends with what it has.
using ReadGuard = std::function<void(const std::function<void()>&)>;

// A long list read as its view needs it, from either end.
template <class Row>
class RowEnds {
public:
    virtual ~RowEnds() = default;
    // The next at most `limit` rows after those read from the start; fewer
    // when the start has reached the rows read from the end.
    virtual std::vector<Row> forward(int limit) = 0;
    // The at most `limit` rows before those read from the end (and after those
    // read from the start), in the list's order.
    virtual std::vector<Row> backward(int limit) = 0;
    // What is left is read for a print or a workbook: one statement for all of it.
    virtual void readRestAtOnce() {}
};

// A keyset list from both ends: the rows from the start read on by one
// forward reader, those from the end in blocks read backwards from the end,
// each bounded by where the other side stands. `rowOf` makes a row of the
// current row of a query.
template <class Row>
class KeysetEnds : public RowEnds<Row> {
public:
    using RowOf = std::function<Row(const QSqlQuery&)>;
    KeysetEnds(TDM& dm, KeysetList list, RowOf rowOf, ReadGuard guard = {})
        : m_head(dm, list), m_tail(dm, std::move(list)), m_rowOf(std::move(rowOf)), m_guard(std::move(guard))
    {
    }

    std::vector<Row> forward(int limit) override
    {
        std::vector<Row> rows;
        guarded([&] { m_head.read(limit, [&](const QSqlQuery& q) { rows.push_back(m_rowOf(q)); }); });
        return rows;
    }

    std::vector<Row> backward(int limit) override
    {
        std::vector<Row> rows;
        guarded([&] {
            QSqlQuery q = m_tail.select(true, m_head.last(), m_tailStart, limit);
            while (q.next()) {
                rows.push_back(m_rowOf(q));
                // A short block meets the rows from the start: nothing is read after it.
                if (static_cast<int>(rows.size()) == limit) m_tailStart = keysetCursorAt(q, m_tail.keys());
            }
            m_head.setBefore(m_tailStart);
        });
        std::reverse(rows.begin(), rows.end());
        return rows;
    }

    void readRestAtOnce() override { m_head.readRestAtOnce(); }

private:
    void guarded(const std::function<void()>& read)
    {
        if (m_guard)
            m_guard(read);
        else
            read();
    }

    KeysetForward m_head;
    KeysetReader m_tail;
    std::optional<KeysetCursor> m_tailStart;
    RowOf m_rowOf;
    ReadGuard m_guard;
};

// What a view of a TwoEndedRows hears: rows coming and going (before and
// after the change, as a Qt model tells its views) and rows read in place.
struct RowEndsSignals {
    std::function<void(int first, int last)> beginInsert, beginRemove;
    std::function<void()> endInsert, endRemove;
    std::function<void(int first, int last)> changed;
};

// The rows of a long list of known length, every one a place of the view
// from the start, read where the view shows them: on from the rows read from
// the start, or back from the end (a jump to the end reads its last rows
// only). Rows carry their row key `recId`, where the rows from the start stop
// when they reach the rows read from the end.
template <class Row>
class TwoEndedRows {
public:
    using Arrival = std::function<void(std::vector<Row>&)>;
    void setSignals(RowEndsSignals s) { m_signals = std::move(s); }
    // Called on every block read, before it is placed (to share texts, say).
    void setArrival(Arrival arrival) { m_arrival = std::move(arrival); }

    // A whole list; no source.
    void setWhole(std::vector<Row> rows)
    {
        clear();
        m_head = std::move(rows);
    }
    // `count` places, none read yet; blocks grow from `firstBlock`.
    void setSource(std::unique_ptr<RowEnds<Row>> source, int count, int firstBlock)
    {
        clear();
        m_source = std::move(source);
        m_gap = std::max(0, count);
        m_sizes = BlockSizes(firstBlock, kEndsBlockGrowth);
    }
    void clear()
    {
        m_head.clear();
        m_head.shrink_to_fit();
        m_tail.clear();
        m_tail.shrink_to_fit();
        m_tailIds.clear();
        m_source.reset();
        m_gap = 0;
    }

    int size() const { return static_cast<int>(m_head.size() + m_tail.size()) + m_gap; }
    // The rows read from the start (every row once the list is complete).
    const std::vector<Row>& head() const { return m_head; }
    std::vector<Row>& head() { return m_head; }
    bool complete() const { return !m_source; }
    // Whether rows were read from the end.
    bool endRead() const { return !m_tail.empty(); }
    // The row at a place; none where it is not read yet.
    const Row* at(int row) const
    {
        const int head = static_cast<int>(m_head.size());
        if (row < 0) return nullptr;
        if (row < head) return &m_head[static_cast<std::size_t>(row)];
        const int tailStart = head + m_gap;
        if (row < tailStart || row >= tailStart + static_cast<int>(m_tail.size())) return nullptr;
        return &m_tail[static_cast<std::size_t>(row - tailStart)];
    }

    // Reads the places first..last that are not read yet, from the nearer side.
    void need(int first, int last)
    {
        if (!m_source) return;
        const int head = static_cast<int>(m_head.size()), tailStart = head + m_gap;
        first = std::max(first, head);
        last = std::min(last, tailStart - 1);
        if (first > last) return;
        // At least a block each time, so that a view moving row by row does not
        // send a statement for each.
        if (last - head < tailStart - first)
            readForward(std::max(last - head + 1, m_sizes.next()));
        else
            readBackward(std::max(tailStart - first, m_sizes.next()));
    }
    // The next block after the rows read from the start; false when none is left.
    bool readNext()
    {
        if (!m_source) return false;
        readForward(m_sizes.next());
        return true;
    }
    // The last block, read back from the end.
    void readEnd()
    {
        if (m_source && m_tail.empty()) readBackward(m_sizes.next());
    }
    // Every row not read yet, in parts of `part` rows through one statement;
    // `step` is told the rows read and returns false to stop.
    bool readRest(int part, const std::function<bool(int)>& step)
    {
        if (!m_source) return true;
        m_source->readRestAtOnce();
        while (m_source) {
            readForward(part);
            if (!step(static_cast<int>(m_head.size() + m_tail.size()))) return false;
        }
        return true;
    }

private:
    // Makes the unread places between the two ends `gap` places, adding or
    // removing places at `at`: the count may differ from the rows read when
    // offerings were saved or deleted meanwhile.
    void resizeGap(int gap, int at)
    {
        if (gap > m_gap) {
            if (m_signals.beginInsert) m_signals.beginInsert(at, at + gap - m_gap - 1);
            m_gap = gap;
            if (m_signals.endInsert) m_signals.endInsert();
        } else if (gap < m_gap) {
            if (m_signals.beginRemove) m_signals.beginRemove(at, at + m_gap - gap - 1);
            m_gap = gap;
            if (m_signals.endRemove) m_signals.endRemove();
        }
    }
    void changed(int first, int count)
    {
        if (count > 0 && m_signals.changed) m_signals.changed(first, first + count - 1);
    }

    void readForward(int limit)
    {
        if (!m_source) return;
        std::vector<Row> rows = m_source->forward(limit);
        bool met = static_cast<int>(rows.size()) < limit;
        // A statement sent before the end was read runs on into the end's rows.
        if (!m_tailIds.empty()) {
            const auto stop =
                std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return m_tailIds.count(r.recId) > 0; });
            met = met || stop != rows.end();
            rows.erase(stop, rows.end());
        }
        if (m_arrival) m_arrival(rows);
        const int head = static_cast<int>(m_head.size()), count = static_cast<int>(rows.size());
        if (count > m_gap) resizeGap(count, head + m_gap);
        m_head.insert(m_head.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        m_gap -= count;
        changed(head, count);
        if (met) joinEnds();
    }

    void readBackward(int limit)
    {
        if (!m_source) return;
        std::vector<Row> rows = m_source->backward(limit);
        const bool met = static_cast<int>(rows.size()) < limit;
        if (m_arrival) m_arrival(rows);
        const int head = static_cast<int>(m_head.size()), count = static_cast<int>(rows.size());
        if (count > m_gap) resizeGap(count, head);
        for (const Row& r : rows) m_tailIds.insert(r.recId);
        m_tail.insert(m_tail.begin(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        m_gap -= count;
        changed(head + m_gap, count);
        if (met) joinEnds();
    }

    // The two ends have met: what lies between is no row, and the list is whole.
    void joinEnds()
    {
        resizeGap(0, static_cast<int>(m_head.size()));
        m_head.insert(m_head.end(), std::make_move_iterator(m_tail.begin()), std::make_move_iterator(m_tail.end()));
        m_tail.clear();
        m_tail.shrink_to_fit();
        m_tailIds.clear();
        m_source.reset();
    }

    std::vector<Row> m_head, m_tail;
    std::unordered_set<int> m_tailIds;
    std::unique_ptr<RowEnds<Row>> m_source;
    int m_gap = 0;
    BlockSizes m_sizes;
    RowEndsSignals m_signals;
    Arrival m_arrival;
};
