#pragma once
// The church's login rows (CodeList CodeID 1), shared with the membership
// program. A password is written in the form the row's owner reads: an
// Argon2id hash on rows this client made ("재정추가"), the text as typed on rows
// the membership program made (its login compares the text), unless the
// installation hashes every password. Every password write is read back: a
// column that cannot hold what was written leaves the old password in place.
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

class TDM;

namespace UserAccounts {

struct User {
    int recId = 0;
    QString id;      // CodeFValue
    QString person;  // CodeUserName
    int level = 0;   // CodeLevel
};

// The login row of a user ID: the first by row key when the ID is given more
// than once (the membership program does not keep IDs unique).
struct Login {
    QString storedPassword;  // CodeSValue
    QString church;          // churchcode
    int level = 0;           // CodeLevel
};
std::optional<Login> findLogin(TDM& dm, const QString& userId);

// 1 (may change data) when both rights are given, else 4 (view only).
inline int levelFor(bool createUpdateDelete, bool read) { return createUpdateDelete && read ? 1 : 4; }

std::vector<User> loadUsers(TDM& dm);
// An ID is refused when any church uses it already, or when it holds no digit.
bool idInUse(TDM& dm, const QString& id);
bool idTooPlain(const QString& id);
// Whether the church's user with this ID is its only one with full rights:
// taking the rights away or deleting the user would lock the church out.
bool isLastFullRightsUser(TDM& dm, const QString& id);

// Origin marker of user rows this client creates.
inline constexpr const char* kFinanceOrigin = "재정추가";

// What is stored for a password on a row with this origin marker.
QString storedPassword(const QString& origin, const QString& password, bool hashAll);

void addUser(TDM& dm, const QString& id, const QString& password, const QString& person, int level, bool hashAll);
// An empty password keeps the stored one. Returns the rows changed.
int updateUser(TDM& dm, const QString& id, const QString& password, const QString& person, int level, bool hashAll);
int deleteUser(TDM& dm, int recId);
int setPerson(TDM& dm, int recId, const QString& person);
// Sets the password of the church's user with this ID; returns the rows changed.
int changePassword(TDM& dm, const QString& id, const QString& newPassword, bool hashAll);

// Thrown when the stored password differs from what was written (a column too
// narrow for it); the transaction is rolled back, the old password stays.
class PasswordNotStored : public std::runtime_error {
public:
    PasswordNotStored();
};

}  // namespace UserAccounts
