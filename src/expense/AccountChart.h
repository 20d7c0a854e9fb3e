#pragma once
// The expense account chart: groups (항, CodeList CodeID 200) and accounts
// (목, InOutAccount). A church sees its own rows and, when asked, the shared
// rows whose churchcode is 'common'; shared rows are never changed here.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class TDM;

namespace AccountChart {

inline const char* const kCommon = "common";

struct Group {
    QString code;        // CodeCharged
    QString name;        // CodeFValue
    QString memo;        // CodeSValue (empty when null)
    QString churchcode;
    bool isCommon() const { return churchcode == QLatin1String(kCommon); }
};

struct Account {
    QString alias;
    QString groupName;
    QString name;
    QVariant inouttype;  // kept as stored: null or any number
    QVariant acct;
    QVariant reftype;
    QString churchcode;
    bool isCommon() const { return churchcode == QLatin1String(kCommon); }
};

// Choices of the account dialog, in stored-value order (value = position).
const QStringList& inOutChoices();   // 입급 / 출금 / 없음
const QStringList& acctChoices();    // 처리 안함 ... 수익 발생
const QStringList& refChoices();     // 없음 / 거래처 / 사원 / 신용카드 / 어음

// Texts of the chart grid. A value outside the table shows as stored;
// a null value shows as empty text.
QString inOutText(const QVariant& value);
QString acctText(const QVariant& value);
QString refText(const QVariant& value);

// Grid rows for the account chart: 코드, 그룹명, 항목명, 입출금구분, 채권채무처리, 관련항목.
QStringList accountHeader();
QStringList accountCells(const Account& a);
QStringList groupHeader();
QStringList groupCells(const Group& g);

// One item of the dialog's group pick: code, one blank, name.
QString groupPickItem(const Group& g);
// The code and the name part of a pick item: its first and second blank-separated word.
QString pickCode(const QString& item);
QString pickName(const QString& item);
// The account code: the group code followed by the user's code, as typed.
inline QString accountCode(const QString& groupCode, const QString& userCode) { return groupCode + userCode; }

// Lists ordered by code. withCommon adds the shared rows.
std::vector<Group> loadGroups(TDM& dm, bool withCommon);
std::vector<Account> loadAccounts(TDM& dm, bool withCommon);

// Groups.
void addGroup(TDM& dm, const QString& code, const QString& name, const QString& memo);
// Which rows a change of this code would touch.
enum class Owner { Church, CommonOnly, None };
Owner groupOwner(TDM& dm, const QString& code);
int updateGroup(TDM& dm, const QString& code, const QString& name, const QString& memo);
int deleteGroup(TDM& dm, const QString& code, const QString& name);

// Accounts.
// True when the code is taken among the church's or the shared rows.
bool accountCodeTaken(TDM& dm, const QString& alias);
Owner accountOwner(TDM& dm, const QString& alias);
void addAccount(TDM& dm, const Account& a);
int updateAccount(TDM& dm, const QString& alias, const QString& name, const QVariant& inouttype,
                  const QVariant& acct, const QVariant& reftype);
int deleteAccount(TDM& dm, const QString& alias);

// The pick dialog's searches (see TFrmSelectAccount).
std::vector<Account> accountsByName(TDM& dm, const QString& text, bool withCommon);
std::vector<Account> accountsByCode(TDM& dm, const QString& text);

}  // namespace AccountChart
