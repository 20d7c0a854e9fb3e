#pragma once
// LIKE patterns for a text the user typed or a code read from a row: the text's own
// backslash, % and _ are escaped with the server's default escape character (the
// backslash), so they match only themselves.
#include <QString>

// Matches the text itself (as the server compares text: case and trailing blanks alike).
QString likeLiteral(const QString& text);
// Matches every text that begins with `prefix`.
QString likePrefix(const QString& prefix);
// Matches every text that contains `text`.
QString likeContaining(const QString& text);
