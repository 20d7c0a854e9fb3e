/*
 * Builds LIKE patterns by putting a backslash before each backslash, % and _, then adding the
 * wildcards.
 */
#include "data/SqlLike.h"

QString likeLiteral(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // For example, "a_b" becomes "a\_b".
        if (c == u'\\' || c == u'%' || c == u'_') out += u'\\';
        out += c;
    }
    return out;
}

QString likePrefix(const QString& prefix) { return likeLiteral(prefix) + u'%'; }

QString likeContaining(const QString& text) { return u'%' + likeLiteral(text) + u'%'; }
