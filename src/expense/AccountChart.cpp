/*
 * Reads and writes the expense account chart through TDM with bound statements: group rows in
 * CodeList and account rows in InOutAccount. List reads can add the shared 'common' rows. Every
 * insert, update and delete binds the current church's code, so shared rows are only ever read.
 * ownerOf classifies a code by which of these rows hold it. The text helpers turn stored numbers
 * into grid texts by their position in fixed tables.
 */
#include "expense/AccountChart.h"

#include <QSqlQuery>

#include "data/DataModule.h"
#include "base/common.h"

namespace AccountChart {

namespace {

// ExtractWordN splits a pick item at blanks only.
const QSet<QChar> kBlank = {u' '};

// Churches whose rows a list shows.
QString churchFilter(bool withCommon)
{
    // Every caller binds :churchcode. With withCommon, rows of the shared code are admitted as
    // well.
    return withCommon ? QStringLiteral("(churchcode = :churchcode or churchcode = 'common')")
                      : QStringLiteral("churchcode = :churchcode");
}

// Maps a stored number to its text by position; for example, acct 2 gives the third entry of its
// table. A number outside the table, or a value that is not a number, shows as stored; null shows
// as empty text.
QString codeText(const QVariant& value, const QStringList& texts)
{
    if (value.isNull()) return {};
    bool ok = false;
    const int v = value.toInt(&ok);
    if (ok && v >= 0 && v < texts.size()) return texts[v];
    return value.toString();
}

// Columns are read in readAccounts' select order. The three code columns stay QVariant so that a
// null or an out-of-table number reaches the grid texts unchanged.
Account accountFrom(const QSqlQuery& q)
{
    Account a;
    a.alias = q.value(0).toString();
    a.groupName = q.value(1).toString();
    a.name = q.value(2).toString();
    a.inouttype = q.value(3);
    a.acct = q.value(4);
    a.reftype = q.value(5);
    a.churchcode = q.value(6).toString();
    return a;
}

// where is a condition on InOutAccount whose placeholders params binds; the rows come back ordered
// by Alias.
std::vector<Account> readAccounts(TDM& dm, const QString& where, const SqlParams& params)
{
    QSqlQuery q = dm.select(QStringLiteral("select Alias, GroupName, Name, inouttype, Acct, Reftype, churchcode "
                                           "from InOutAccount where ") +
                                where + QStringLiteral(" order by Alias"),
                            params);
    std::vector<Account> out;
    while (q.next()) out.push_back(accountFrom(q));
    return out;
}

// sql selects churchcode for the code among the church's and the shared rows. The first row that
// is not shared returns Church at once. Only shared rows give CommonOnly, and no rows give None.
// For example, the rows 'common' and then the church's code give CommonOnly after the first row
// and Church on the second.
Owner ownerOf(TDM& dm, const QString& sql, const QString& code)
{
    QSqlQuery q = dm.select(sql, {{":churchcode", dm.churchCode()}, {":code", code}});
    Owner owner = Owner::None;
    while (q.next()) {
        if (q.value(0).toString() == QLatin1String(kCommon)) owner = Owner::CommonOnly;
        else return Owner::Church;
    }
    return owner;
}

}  // namespace

const QStringList& inOutChoices()
{
    static const QStringList list = {QStringLiteral("입급"), QStringLiteral("출금"), QStringLiteral("없음")};
    return list;
}

const QStringList& acctChoices()
{
    static const QStringList list = {QStringLiteral("처리 안함"), QStringLiteral("채권 증가"), QStringLiteral("채권 감소"),
                                     QStringLiteral("채무 증가"), QStringLiteral("채무 감소"), QStringLiteral("비용 발생"),
                                     QStringLiteral("수익 발생")};
    return list;
}

const QStringList& refChoices()
{
    static const QStringList list = {QStringLiteral("없음"), QStringLiteral("거래처"), QStringLiteral("사원"),
                                     QStringLiteral("신용카드"), QStringLiteral("어음")};
    return list;
}

// Has its own table, separate from inOutChoices; a stored value indexes either one by position.
QString inOutText(const QVariant& value)
{
    static const QStringList texts = {QStringLiteral("수입"), QStringLiteral("지출"), QStringLiteral("없음")};
    return codeText(value, texts);
}

QString acctText(const QVariant& value)
{
    static const QStringList texts = {QStringLiteral("없음"),     QStringLiteral("채권증가"), QStringLiteral("채권감소"),
                                      QStringLiteral("채무증가"), QStringLiteral("채무감소"), QStringLiteral("비용발생"),
                                      QStringLiteral("수익발생")};
    return codeText(value, texts);
}

// Uses the dialog's choices, so the grid and the dialog show the same texts for a reference type.
QString refText(const QVariant& value) { return codeText(value, refChoices()); }

QStringList accountHeader()
{
    return {QStringLiteral("코드"),       QStringLiteral("그룹명"),       QStringLiteral("항목명"),
            QStringLiteral("입출금구분"), QStringLiteral("채권채무처리"), QStringLiteral("관련항목")};
}

QStringList accountCells(const Account& a)
{
    return {a.alias, a.groupName, a.name, inOutText(a.inouttype), acctText(a.acct), refText(a.reftype)};
}

QStringList groupHeader() { return {QStringLiteral("코드"), QStringLiteral("그룹명"), QStringLiteral("기타설명")}; }

QStringList groupCells(const Group& g) { return {g.code, g.name, g.memo}; }

// The blank lets pickCode and pickName split the item again; for example, "10 Rent" gives "10" and
// "Rent".
QString groupPickItem(const Group& g) { return g.code + u' ' + g.name; }
QString pickCode(const QString& item) { return ExtractWordN(1, item, kBlank); }
QString pickName(const QString& item) { return ExtractWordN(2, item, kBlank); }

// Reads the group rows of the visible churches, ordered by code. A null memo reads as empty text
// through toString.
std::vector<Group> loadGroups(TDM& dm, bool withCommon)
{
    QSqlQuery q = dm.select(QStringLiteral("select CodeCharged, CodeFValue, CodeSValue, churchcode from CodeList "
                                           "where CodeID = 200 and ") +
                                churchFilter(withCommon) + QStringLiteral(" order by CodeCharged"),
                            {{":churchcode", dm.churchCode()}});
    std::vector<Group> out;
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return out;
}

std::vector<Account> loadAccounts(TDM& dm, bool withCommon)
{
    return readAccounts(dm, churchFilter(withCommon), {{":churchcode", dm.churchCode()}});
}

// Inserts with the current church's code; nothing here checks whether the code is taken.
void addGroup(TDM& dm, const QString& code, const QString& name, const QString& memo)
{
    dm.exec(QStringLiteral("insert into CodeList (CodeID, CodeCharged, CodeFValue, CodeSValue, churchcode) "
                           "values (200, :code, :name, :memo, :churchcode)"),
            {{":code", code}, {":name", name}, {":memo", memo}, {":churchcode", dm.churchCode()}});
}

// Looks at the church's own and the shared group rows of this code. A code held only by shared
// rows reports CommonOnly, and updateGroup and deleteGroup would not touch those rows.
Owner groupOwner(TDM& dm, const QString& code)
{
    return ownerOf(dm,
                   QStringLiteral("select churchcode from CodeList where CodeID = 200 and CodeCharged = :code and "
                                  "(churchcode = :churchcode or churchcode = 'common')"),
                   code);
}

// Returns the affected count, which is 0 when the church has no such group (for example, one held
// only by shared rows). That count fits changeRows.
int updateGroup(TDM& dm, const QString& code, const QString& name, const QString& memo)
{
    return dm.exec(QStringLiteral("update CodeList set CodeFValue = :name, CodeSValue = :memo "
                                  "where churchcode = :churchcode and CodeID = 200 and CodeCharged = :code"),
                   {{":name", name}, {":memo", memo}, {":churchcode", dm.churchCode()}, {":code", code}});
}

// Matches the name as well as the code, so a row renamed since it was listed stays and 0 comes
// back.
int deleteGroup(TDM& dm, const QString& code, const QString& name)
{
    return dm.exec(QStringLiteral("delete from CodeList where churchcode = :churchcode and CodeID = 200 "
                                  "and CodeCharged = :code and CodeFValue = :name"),
                   {{":churchcode", dm.churchCode()}, {":code", code}, {":name", name}});
}

// Any owner counts, so a code used only by shared rows is taken as well.
bool accountCodeTaken(TDM& dm, const QString& alias) { return accountOwner(dm, alias) != Owner::None; }

Owner accountOwner(TDM& dm, const QString& alias)
{
    return ownerOf(dm,
                   QStringLiteral("select churchcode from InOutAccount where Alias = :code and "
                                  "(churchcode = :churchcode or churchcode = 'common')"),
                   alias);
}

// Binds the current church's code instead of a.churchcode, so an account copied from a shared row
// is inserted as the church's own.
void addAccount(TDM& dm, const Account& a)
{
    dm.exec(QStringLiteral("insert into InOutAccount (Alias, GroupName, Name, Acct, Reftype, inouttype, churchcode) "
                           "values (:alias, :group, :name, :acct, :reftype, :inouttype, :churchcode)"),
            {{":alias", a.alias},
             {":group", a.groupName},
             {":name", a.name},
             {":acct", a.acct},
             {":reftype", a.reftype},
             {":inouttype", a.inouttype},
             {":churchcode", dm.churchCode()}});
}

// The group name is not set here, so an account keeps its group. Only the current church's row
// with this Alias changes.
int updateAccount(TDM& dm, const QString& alias, const QString& name, const QVariant& inouttype,
                  const QVariant& acct, const QVariant& reftype)
{
    return dm.exec(QStringLiteral("update InOutAccount set Name = :name, Acct = :acct, Reftype = :reftype, "
                                  "inouttype = :inouttype where churchcode = :churchcode and Alias = :alias"),
                   {{":name", name},
                    {":acct", acct},
                    {":reftype", reftype},
                    {":inouttype", inouttype},
                    {":churchcode", dm.churchCode()},
                    {":alias", alias}});
}

int deleteAccount(TDM& dm, const QString& alias)
{
    return dm.exec(QStringLiteral("delete from InOutAccount where churchcode = :churchcode and Alias = :alias"),
                   {{":churchcode", dm.churchCode()}, {":alias", alias}});
}

std::vector<Account> accountsByName(TDM& dm, const QString& text, bool withCommon)
{
    // An empty text lists every visible account, also those without a name.
    if (text.isEmpty()) return loadAccounts(dm, withCommon);
    // The text is wrapped in % as it stands, so it matches anywhere in the name; for example,
    // "fee" finds "Bank fee".
    return readAccounts(dm, churchFilter(withCommon) + QStringLiteral(" and Name like :pattern"),
                        {{":churchcode", dm.churchCode()}, {":pattern", u'%' + text + u'%'}});
}

// Always includes the shared rows. An empty text lists every account by code; any other text
// matches anywhere in Alias.
std::vector<Account> accountsByCode(TDM& dm, const QString& text)
{
    if (text.isEmpty()) return loadAccounts(dm, true);
    return readAccounts(dm, churchFilter(true) + QStringLiteral(" and Alias like :pattern"),
                        {{":churchcode", dm.churchCode()}, {":pattern", u'%' + text + u'%'}});
}

}  // namespace AccountChart
