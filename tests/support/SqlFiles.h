#pragma once
// The database's SQL files of this source tree.
#include <QString>
#include <QStringList>

// The statements of a file of SQL (db/schema.sql, db/indexes.sql): comments
// removed, split at semicolons.
QStringList sqlFileStatements(const QString& path);
// This source tree's db/indexes.sql.
QString indexesFile();
