#include "data/Keyset.h"

#include <QSqlQuery>
#include <QStringList>

QString keysetOrder(const std::vector<KeyColumn>& keys)
{
    QStringList parts;
    for (const KeyColumn& k : keys) parts << (k.descending ? k.sql + QStringLiteral(" desc") : k.sql);
    return QStringLiteral(" order by ") + parts.join(QStringLiteral(", "));
}

QString keysetAfter(const std::vector<KeyColumn>& keys, const KeysetCursor& after, QVariantMap* params)
{
    // Built from the last column to the first: a row follows the cursor when it
    // follows in column i, or equals it there and follows in the columns after i.
    QString tail;
    for (std::size_t i = keys.size(); i-- > 0;) {
        const KeyColumn& k = keys[i];
        const QString value = QStringLiteral(":ks%1").arg(i);
        const bool isNull = after.nulls[i];
        if (!isNull) params->insert(value, after.values[i]);
        const QString equal = isNull ? k.sql + QStringLiteral(" is null") : k.sql + QStringLiteral(" = ") + value;
        QString follows;
        if (k.descending)
            follows = isNull ? QString()  // nulls come last: nothing follows in this column
                             : QStringLiteral("(%1 < %2 or %1 is null)").arg(k.sql, value);
        else
            follows = isNull ? k.sql + QStringLiteral(" is not null") : k.sql + QStringLiteral(" > ") + value;
        if (tail.isEmpty())
            tail = follows.isEmpty() ? QStringLiteral("false") : follows;
        else if (follows.isEmpty())
            tail = QStringLiteral("(%1 and %2)").arg(equal, tail);
        else
            tail = QStringLiteral("(%1 or (%2 and %3))").arg(follows, equal, tail);
    }
    return QStringLiteral(" and ") + tail;
}

KeysetCursor keysetCursorAt(const QSqlQuery& query, const std::vector<KeyColumn>& keys)
{
    KeysetCursor cursor;
    for (const KeyColumn& k : keys) {
        cursor.values << query.value(k.field);
        cursor.nulls.push_back(query.isNull(k.field));
    }
    return cursor;
}
