#pragma once
// Keyset pages: a long list read in blocks, each block the rows that follow
// the last row of the one before in the list's order. Every block is one
// statement read to its end; with an index in the list's order the database
// reads just the block instead of sorting the whole list again.
#include <QString>
#include <QVariant>
#include <algorithm>
#include <vector>

class QSqlQuery;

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
// them (nulls first ascending, last descending). Binds :ks0, :ks1, ... into params.
QString keysetAfter(const std::vector<KeyColumn>& keys, const KeysetCursor& after, QVariantMap* params);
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
