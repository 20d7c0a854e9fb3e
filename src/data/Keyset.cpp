/*
 * Builds keyset-paged list statements and reads them forwards. keysetOrder and keysetAfter turn
 * the key columns into an order clause and a "rows after this cursor" condition, keysetCursorAt
 * takes a cursor from a result row, and keysetReversed turns the order round so the same condition
 * also bounds rows from the other side. KeysetReader puts a list's parts, index hint, bounds and
 * limit into one statement. KeysetForward sends either one statement per block, or one unlimited
 * statement whose held result feeds later reads.
 */
#include "data/Keyset.h"

#include <QSqlQuery>
#include <QStringList>

#include "data/DataModule.h"

QString keysetOrder(const std::vector<KeyColumn>& keys)
{
    QStringList parts;
    for (const KeyColumn& k : keys) parts << (k.descending ? k.sql + QStringLiteral(" desc") : k.sql);
    return QStringLiteral(" order by ") + parts.join(QStringLiteral(", "));
}

// Example with keys a ascending, id ascending: id gives "id > :ks1", then a wraps it into "(a >
// :ks0 or (a = :ks0 and id > :ks1))".
QString keysetAfter(const std::vector<KeyColumn>& keys, const KeysetCursor& after, QVariantMap* params,
                    const QString& prefix)
{
    // Built from the last column to the first: a row follows the cursor when it
    // follows in column i, or equals it there and follows in the columns after i.
    QString tail;
    for (std::size_t i = keys.size(); i-- > 0;) {
        const KeyColumn& k = keys[i];
        const QString value = prefix + QString::number(i);
        const bool isNull = after.nulls[i];
        if (!isNull) params->insert(value, after.values[i]);
        const QString equal = isNull ? k.sql + QStringLiteral(" is null") : k.sql + QStringLiteral(" = ") + value;
        QString follows;
        if (k.descending)
            follows = isNull ? QString()  // nulls come last: nothing follows in this column
                             : QStringLiteral("(%1 < %2 or %1 is null)").arg(k.sql, value);
        else
            follows = isNull ? k.sql + QStringLiteral(" is not null") : k.sql + QStringLiteral(" > ") + value;
        // A descending column whose cursor value is null has no following rows in that column, so
        // it only narrows the tail, or yields "false" when it is the last column.
        if (tail.isEmpty())
            tail = follows.isEmpty() ? QStringLiteral("false") : follows;
        else if (follows.isEmpty())
            tail = QStringLiteral("(%1 and %2)").arg(equal, tail);
        else
            tail = QStringLiteral("(%1 or (%2 and %3))").arg(follows, equal, tail);
    }
    return QStringLiteral(" and ") + tail;
}

// Values and null flags are read by each key's field position, so `field` must match the select
// list.
KeysetCursor keysetCursorAt(const QSqlQuery& query, const std::vector<KeyColumn>& keys)
{
    KeysetCursor cursor;
    for (const KeyColumn& k : keys) {
        cursor.values << query.value(k.field);
        cursor.nulls.push_back(query.isNull(k.field));
    }
    return cursor;
}

std::vector<KeyColumn> keysetReversed(std::vector<KeyColumn> keys)
{
    for (KeyColumn& k : keys) k.descending = !k.descending;
    return keys;
}

KeysetReader::KeysetReader(TDM& dm, KeysetList list) : m_dm(dm), m_list(std::move(list))
{
    // `m_served` is true when the list is in row-key order or a non-empty hint came back.
    if (!m_list.index.isEmpty()) m_hint = m_dm.indexHint(m_list.table, m_list.index);
    m_served = m_list.rowKeyOrder || !m_hint.isEmpty();
}

QString KeysetReader::sql(bool backwards, const std::optional<KeysetCursor>& after,
                          const std::optional<KeysetCursor>& before, int limit, QVariantMap* params) const
{
    *params = m_list.params;
    const std::vector<KeyColumn> reversed = keysetReversed(m_list.keys);
    QString where;
    if (after) where += keysetAfter(m_list.keys, *after, params, QStringLiteral(":ka"));
    // Rows after `before` in the reversed order are the rows before it in the list's order.
    if (before) where += keysetAfter(reversed, *before, params, QStringLiteral(":kb"));
    return m_list.columns + m_list.from.arg(m_hint) + where + m_list.groupBy +
           keysetOrder(backwards ? reversed : m_list.keys) +
           (limit > 0 ? QStringLiteral(" limit %1").arg(limit) : QString());
}

QSqlQuery KeysetReader::select(bool backwards, const std::optional<KeysetCursor>& after,
                               const std::optional<KeysetCursor>& before, int limit)
{
    QVariantMap params;
    const QString text = sql(backwards, after, before, limit, &params);
    return m_dm.select(text, params);
}

int KeysetForward::read(int limit, const RowSink& sink)
{
    if (m_finished || limit <= 0) return 0;
    // A held result belongs to the connection it came from.
    if (m_held && (!m_dm.isOpen() || m_dm.connectionSerial() != m_heldConnection)) m_held.reset();
    // Example where blocks are not served: a first read of 200 sends a statement limited to 200,
    // and any later read holds one unlimited statement for the rest. `m_parts` is counted after
    // this test, so the first call sees 0.
    const bool onePass = m_restAtOnce || (!m_reader.blocksServed() && (m_parts > 0 || limit > kFirstBlockRows));
    ++m_parts;
    // A held result dropped on reconnect is sent again from `m_after`, which always marks the end
    // of the last full part.
    if (onePass && !m_held) {
        m_held = m_reader.select(false, m_after, m_before, 0);
        m_heldConnection = m_dm.connectionSerial();
    }
    std::optional<QSqlQuery> block;
    if (!onePass) block = m_reader.select(false, m_after, m_before, limit);
    QSqlQuery& q = onePass ? *m_held : *block;
    int rows = 0;
    while (rows < limit && q.next()) {
        sink(q);
        ++rows;
    }
    // A full part stands on its last row, where the next one starts.
    if (rows == limit) m_after = keysetCursorAt(q, m_reader.keys());
    // A short part means the list ended; later calls return 0 at once.
    if (rows < limit) {
        m_finished = true;
        m_held.reset();
    }
    return rows;
}
