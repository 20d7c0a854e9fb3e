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
#include <optional>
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
