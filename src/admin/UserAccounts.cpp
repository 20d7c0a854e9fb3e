/*
 * Reads and writes login rows in CodeList with CodeID 1, limited to dm.churchCode() except in
 * findLogin and idInUse. Every password goes through storedPassword, which hashes on rows marked
 * with kFinanceOrigin or when hashAll is set. Each write is read back by verifyStored, which
 * throws PasswordNotStored from inside dm.transaction. updateUser and changePassword lock all of
 * the church's rows with the ID before writing, so every such row gets the same password in one
 * transaction.
 */
#include "admin/UserAccounts.h"

#include <QSqlQuery>

#include "data/DataModule.h"
#include "base/Passwords.h"
#include "base/common.h"

namespace UserAccounts {

std::optional<Login> findLogin(TDM& dm, const QString& userId)
{
    // No church filter: the church is learned from the row found. With duplicate IDs, ordering by
    // Rec_ID picks the lowest key.
    QSqlQuery q = dm.select(QStringLiteral("select CodeSValue, churchcode, CodeLevel from CodeList "
                                           "where CodeFValue = :name and CodeID = 1 order by Rec_ID limit 1"),
                            {{":name", userId}});
    if (!q.next()) return std::nullopt;
    return Login{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt()};
}

std::vector<User> loadUsers(TDM& dm)
{
    QSqlQuery q = dm.select(QStringLiteral("select Rec_ID, CodeFValue, CodeUserName, CodeLevel from CodeList "
                                           "where churchcode = :churchcode and CodeID = 1 order by Rec_ID"),
                            {{":churchcode", dm.churchCode()}});
    std::vector<User> out;
    while (q.next()) out.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt()});
    return out;
}

bool idInUse(TDM& dm, const QString& id)
{
    // User IDs are unique over all churches: the one lookup that is not limited to the church.
    return dm.scalar(QStringLiteral("select count(*) from CodeList where CodeFValue = :id and CodeID = 1"), {{":id", id}})
               .toInt() > 0;
}

// For example "admin" is refused and "admin1" accepted.
bool idTooPlain(const QString& id) { return DigitCount(id) == 0; }

bool isLastFullRightsUser(TDM& dm, const QString& id)
{
    // Full rights are the levels below 2, as the login reads them.
    QSqlQuery q = dm.select(QStringLiteral("select coalesce(sum(CodeFValue = :id), 0), coalesce(sum(CodeFValue <> :id), 0) "
                                           "from CodeList where churchcode = :churchcode and CodeID = 1 and CodeLevel < 2"),
                            {{":id", id}, {":churchcode", dm.churchCode()}});
    // A failed query reads as false.
    return q.next() && q.value(0).toInt() > 0 && q.value(1).toInt() == 0;
}

QString storedPassword(const QString& origin, const QString& password, bool hashAll)
{
    // For example, a row marked "재정추가" is hashed even when hashAll is false, while a row with any
    // other marker keeps the typed text unless hashAll is set.
    return hashAll || origin == QString::fromUtf8(kFinanceOrigin) ? Passwords::hash(password) : password;
}

PasswordNotStored::PasswordNotStored()
    : std::runtime_error("비밀번호를 저장하지 못했습니다. 데이터베이스의 비밀번호 칸이 이 값을 담기에 좁습니다.\n"
                         "이전 비밀번호가 그대로 유지됩니다. 관리자에게 문의해 주십시오.")
{
}

namespace {

// origin comes from CodeCharged and decides whether the password is hashed.
struct PasswordRow {
    int recId = 0;
    QString origin;
};

// The church's user rows with this ID, locked until the transaction ends.
std::vector<PasswordRow> lockRows(TDM& dm, const QString& id)
{
    // "for update" locks only inside a transaction; both callers run within dm.transaction.
    QSqlQuery q = dm.select(QStringLiteral("select Rec_ID, CodeCharged from CodeList where churchcode = :churchcode "
                                           "and CodeID = 1 and CodeFValue = :id for update"),
                            {{":churchcode", dm.churchCode()}, {":id", id}});
    std::vector<PasswordRow> rows;
    while (q.next()) rows.push_back({q.value(0).toInt(), q.value(1).toString()});
    return rows;
}

void verifyStored(TDM& dm, int recId, const QString& written)
{
    const QVariant now = dm.scalar(QStringLiteral("select CodeSValue from CodeList where Rec_ID = :id "
                                                  "and churchcode = :churchcode"),
                                   {{":id", recId}, {":churchcode", dm.churchCode()}});
    // Any difference throws, for instance a value cut short by a narrow column.
    if (now.toString() != written) throw PasswordNotStored();
}

// Writes the password of one row and reads it back; throws when the column
// kept something else (the caller's transaction then restores the old value).
void writePassword(TDM& dm, const PasswordRow& row, const QString& password, bool hashAll)
{
    const QString stored = storedPassword(row.origin, password, hashAll);
    dm.exec(QStringLiteral("update CodeList set CodeSValue = :password where Rec_ID = :id and churchcode = :churchcode"),
            {{":password", stored}, {":id", row.recId}, {":churchcode", dm.churchCode()}});
    verifyStored(dm, row.recId, stored);
}

}  // namespace

void addUser(TDM& dm, const QString& id, const QString& password, const QString& person, int level, bool hashAll)
{
    // The new row carries kFinanceOrigin, so its password is hashed whatever hashAll says.
    const QString stored = storedPassword(QString::fromUtf8(kFinanceOrigin), password, hashAll);
    dm.transaction([&] {
        const QVariant recId = dm.insert(
            QStringLiteral("insert into CodeList (CodeID, CodeFValue, CodeSValue, CodeCharged, CodeUserName, "
                           "CodeLevel, churchcode) values (1, :id, :password, :origin, :person, :level, :churchcode)"),
            {{":id", id},
             {":password", stored},
             {":origin", QString::fromUtf8(kFinanceOrigin)},
             {":person", person},
             {":level", level},
             {":churchcode", dm.churchCode()}});
        // The check uses the key returned by the insert, and a throw ends the transaction's
        // lambda.
        verifyStored(dm, recId.toInt(), stored);
    });
}

int updateUser(TDM& dm, const QString& id, const QString& password, const QString& person, int level, bool hashAll)
{
    int changed = 0;
    dm.transaction([&] {
        changed = dm.exec(QStringLiteral("update CodeList set CodeUserName = :person, CodeLevel = :level "
                                         "where churchcode = :churchcode and CodeID = 1 and CodeFValue = :id"),
                          {{":person", person}, {":level", level}, {":churchcode", dm.churchCode()}, {":id", id}});
        // Returns from the lambda only: the name and level update still goes through the
        // transaction.
        if (password.isEmpty()) return;
        const std::vector<PasswordRow> rows = lockRows(dm, id);
        for (const PasswordRow& row : rows) writePassword(dm, row, password, hashAll);
        // The result also counts rows whose password was rewritten when the first update reported
        // fewer.
        changed = std::max(changed, static_cast<int>(rows.size()));
    });
    return changed;
}

int deleteUser(TDM& dm, int recId)
{
    // A Rec_ID of another church or of another CodeID deletes nothing and returns 0.
    return dm.exec(QStringLiteral("delete from CodeList where churchcode = :churchcode and CodeID = 1 and Rec_ID = :id"),
                   {{":churchcode", dm.churchCode()}, {":id", recId}});
}

int setPerson(TDM& dm, int recId, const QString& person)
{
    return dm.exec(QStringLiteral("update CodeList set CodeUserName = :person where churchcode = :churchcode "
                                  "and CodeID = 1 and Rec_ID = :id"),
                   {{":person", person}, {":churchcode", dm.churchCode()}, {":id", recId}});
}

// When the church has no row with this ID, nothing is written and 0 is returned without an
// exception.
int changePassword(TDM& dm, const QString& id, const QString& newPassword, bool hashAll)
{
    int changed = 0;
    dm.transaction([&] {
        const std::vector<PasswordRow> rows = lockRows(dm, id);
        for (const PasswordRow& row : rows) writePassword(dm, row, newPassword, hashAll);
        changed = static_cast<int>(rows.size());
    });
    return changed;
}

}  // namespace UserAccounts
