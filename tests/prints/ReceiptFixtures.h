#pragma once
// Rows the donation receipt tests build their churches from.
#include <QString>

#include "TestSupport.h"

namespace ReceiptFixtures {

inline const QString kChurch = QStringLiteral("CH001");

// A single code row of a church (pastor 2, category 4, name 5, address 7).
inline void codeRow(int codeId, const QString& value, const QString& church = kChurch)
{
    TestDatabase::instance().exec(
        QStringLiteral("insert into CodeList (CodeID, CodeSValue, churchcode) values (:id, :v, :c)"),
        {{":id", codeId}, {":v", value}, {":c", church}});
}

// A member with a family code and an address.
inline void person(int perNum, const QString& name, const QString& family, const QString& address = {},
                   const QString& church = kChurch)
{
    Fixture::member(church, perNum, name, family);
    TestDatabase::instance().exec(
        QStringLiteral("update Person set ADDRESS = :a where churchcode = :c and per_num = :n"),
        {{":a", address}, {":c", church}, {":n", perNum}});
}

}  // namespace ReceiptFixtures
