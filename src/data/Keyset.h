#pragma once
// Keyset pages: a long list read in blocks, each block the rows that follow
// the last row of the one before in the list's order. Every block is one
// statement read to its end; with an index in the list's order the database
// reads just the block instead of sorting the whole list again.
#include <QString>
#include <QVariant>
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
