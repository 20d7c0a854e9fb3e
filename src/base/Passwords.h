#pragma once
// Password storage. This client writes Argon2id hash strings; rows written by
// the membership program may still hold the password as plain text, which the
// login keeps accepting. Passwords are never logged or shown.
#include <QString>

namespace Passwords {
QString hash(const QString& password);                       // "$argon2id$..."
bool verify(const QString& stored, const QString& typed);    // hash or legacy plain text
bool isHash(const QString& stored);
}
