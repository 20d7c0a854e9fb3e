#pragma once
// The church's login rows (CodeList CodeID 1). Passwords are stored as
// Argon2id hash strings and never read back for display.
#include <QString>
#include <vector>

class TDM;

namespace UserAccounts {

struct User {
    int recId = 0;
    QString id;      // CodeFValue
    QString person;  // CodeUserName
    int level = 0;   // CodeLevel
};

// 1 (may change data) when both rights are given, else 4 (view only).
inline int levelFor(bool createUpdateDelete, bool read) { return createUpdateDelete && read ? 1 : 4; }

std::vector<User> loadUsers(TDM& dm);
// An ID is refused when any church uses it already, or when it holds no digit.
bool idInUse(TDM& dm, const QString& id);
bool idTooPlain(const QString& id);
// Whether the church's user with this ID is its only one with full rights:
// taking the rights away or deleting the user would lock the church out.
bool isLastFullRightsUser(TDM& dm, const QString& id);

void addUser(TDM& dm, const QString& id, const QString& password, const QString& person, int level);
// An empty password keeps the stored one. Returns the rows changed.
int updateUser(TDM& dm, const QString& id, const QString& password, const QString& person, int level);
int deleteUser(TDM& dm, int recId);
int setPerson(TDM& dm, int recId, const QString& person);
// Sets the password of the church's user with this ID; returns the rows changed.
int changePassword(TDM& dm, const QString& id, const QString& newPassword);

}  // namespace UserAccounts
