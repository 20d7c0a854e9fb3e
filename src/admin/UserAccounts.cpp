#include "admin/UserAccounts.h"

#include <QSqlQuery>

#include "core/DataModule.h"
#include "core/Passwords.h"
#include "core/common.h"

namespace UserAccounts {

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

bool idTooPlain(const QString& id) { return DigitCount(id) == 0; }

bool isLastFullRightsUser(TDM& dm, const QString& id)
{
    // Full rights are the levels below 2, as the login reads them.
    QSqlQuery q = dm.select(QStringLiteral("select coalesce(sum(CodeFValue = :id), 0), coalesce(sum(CodeFValue <> :id), 0) "
                                           "from CodeList where churchcode = :churchcode and CodeID = 1 and CodeLevel < 2"),
                            {{":id", id}, {":churchcode", dm.churchCode()}});
    return q.next() && q.value(0).toInt() > 0 && q.value(1).toInt() == 0;
}

void addUser(TDM& dm, const QString& id, const QString& password, const QString& person, int level)
{
    dm.exec(QStringLiteral("insert into CodeList (CodeID, CodeFValue, CodeSValue, CodeCharged, CodeUserName, "
                           "CodeLevel, churchcode) values (1, :id, :password, '재정추가', :person, :level, :churchcode)"),
            {{":id", id},
             {":password", Passwords::hash(password)},
             {":person", person},
             {":level", level},
             {":churchcode", dm.churchCode()}});
}

int updateUser(TDM& dm, const QString& id, const QString& password, const QString& person, int level)
{
    SqlParams params{{":person", person}, {":level", level}, {":churchcode", dm.churchCode()}, {":id", id}};
    QString set = QStringLiteral("CodeUserName = :person, CodeLevel = :level");
    if (!password.isEmpty()) {
        set += QStringLiteral(", CodeSValue = :password");
        params.insert(QStringLiteral(":password"), Passwords::hash(password));
    }
    return dm.exec(QStringLiteral("update CodeList set ") + set +
                       QStringLiteral(" where churchcode = :churchcode and CodeID = 1 and CodeFValue = :id"),
                   params);
}

int deleteUser(TDM& dm, int recId)
{
    return dm.exec(QStringLiteral("delete from CodeList where churchcode = :churchcode and CodeID = 1 and Rec_ID = :id"),
                   {{":churchcode", dm.churchCode()}, {":id", recId}});
}

int setPerson(TDM& dm, int recId, const QString& person)
{
    return dm.exec(QStringLiteral("update CodeList set CodeUserName = :person where churchcode = :churchcode "
                                  "and CodeID = 1 and Rec_ID = :id"),
                   {{":person", person}, {":churchcode", dm.churchCode()}, {":id", recId}});
}

int changePassword(TDM& dm, const QString& id, const QString& newPassword)
{
    return dm.exec(QStringLiteral("update CodeList set CodeSValue = :password where churchcode = :churchcode "
                                  "and CodeFValue = :id and CodeID = 1"),
                   {{":password", Passwords::hash(newPassword)}, {":churchcode", dm.churchCode()}, {":id", id}});
}

}  // namespace UserAccounts
