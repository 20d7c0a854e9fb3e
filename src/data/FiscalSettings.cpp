/*
 * Reads and writes a church's fiscal settings through the data module: single values of CodeList,
 * the kinds of a code list with their budget amounts held in CodeLevel, and budget lines in
 * BudgetTable keyed by church, CodeID and BudgetTerm. Every statement is limited to
 * dm.churchCode(). A term's budget lines are replaced as a whole: writeBudgetLines deletes the
 * term and inserts its lines again, and the public callers wrap it in dm.transaction so that a
 * failure rolls back both the delete and the inserts. saveIncomeBudget checks every cell before
 * the transaction starts, so one non-numeric cell means nothing is saved.
 */
#include "data/FiscalSettings.h"

#include <QSqlQuery>
#include <algorithm>
#include <stdexcept>

#include "data/DataModule.h"
#include "base/Formats.h"
#include "base/Settings.h"
#include "base/common.h"

namespace FiscalSettings {

namespace {

// Delete then insert, without a transaction of its own.
void writeBudgetLines(TDM& dm, int budgetCodeId, const QString& term, const std::vector<BudgetLine>& lines)
{
    // This relies on the caller's transaction. Without one, a failure after the delete would leave
    // the term with no lines.
    const QString church = dm.churchCode();
    dm.exec(QStringLiteral("delete from BudgetTable where churchcode = :churchcode and CodeID = :codeid "
                           "and BudgetTerm = :term"),
            {{":churchcode", church}, {":codeid", budgetCodeId}, {":term", term}});
    // One multi-row insert per block of lines instead of one statement per
    // line; the rows keep the lines' order, which is the order they are read in.
    constexpr std::size_t kLinesPerStatement = 500;
    const bool income = budgetCodeId == kIncomeBudget;
    // For example, 1200 lines run three inserts with 500, 500 and 200 rows. Placeholders are
    // numbered from 0 within each block (:name0 to :name499), so each statement gets a fresh
    // parameter map holding only its own rows plus :codeid, :term and :churchcode. An empty list
    // runs only the delete.
    for (std::size_t from = 0; from < lines.size(); from += kLinesPerStatement) {
        SqlParams params{{":codeid", budgetCodeId}, {":term", term}, {":churchcode", church}};
        QStringList rows;
        for (std::size_t i = from; i < std::min(lines.size(), from + kLinesPerStatement); ++i) {
            const BudgetLine& line = lines[i];
            const QString n = QString::number(i - from);
            params.insert(QStringLiteral(":name") + n, line.name);
            params.insert(QStringLiteral(":amount") + n, line.amount);
            // Income rows bind only the name and the amount, and their statement does not list the
            // alias, group and etc columns. All other budgets bind all five fields.
            if (income) {
                rows << QStringLiteral("(0, :name%1, :amount%1, :term, :churchcode)").arg(n);
                continue;
            }
            params.insert(QStringLiteral(":alias") + n, line.alias);
            params.insert(QStringLiteral(":group") + n, line.group);
            params.insert(QStringLiteral(":etc") + n, line.etc);
            rows << QStringLiteral("(:codeid, :alias%1, :group%1, :name%1, :amount%1, :etc%1, :term, :churchcode)").arg(n);
        }
        dm.exec((income ? QStringLiteral("insert into BudgetTable (CodeID, BudgetName, AmountMoney, BudgetTerm, churchcode) values ")
                        : QStringLiteral("insert into BudgetTable (CodeID, BudgetAlias, BudgetGroup, BudgetName, "
                                         "AmountMoney, etc, BudgetTerm, churchcode) values ")) +
                    rows.join(QStringLiteral(", ")),
                params);
    }
}

}  // namespace

bool SaveCodeValue(TDM& dm, int codeId, const QString& value)
{
    // Returns true when a row was inserted and false when existing rows were updated. The update
    // sets every row of the church that has this CodeID.
    const SqlParams key{{":churchcode", dm.churchCode()}, {":codeid", codeId}};
    const bool exists = dm.scalar(QStringLiteral("select count(*) from CodeList where churchcode = :churchcode "
                                                 "and CodeID = :codeid"),
                                  key)
                            .toInt() > 0;
    SqlParams params = key;
    params.insert(QStringLiteral(":value"), value);
    if (exists) {
        dm.exec(QStringLiteral("update CodeList set CodeSValue = :value where churchcode = :churchcode "
                               "and CodeID = :codeid"),
                params);
        return false;
    }
    dm.exec(QStringLiteral("insert into CodeList (CodeID, churchcode, CodeSValue) values (:codeid, :churchcode, :value)"),
            params);
    return true;
}

QStringList budgetTerms(TDM& dm, int budgetCodeId)
{
    // The statement has no order by, so terms come back in whatever order the server returns.
    return dm.column(QStringLiteral("select distinct BudgetTerm from BudgetTable where churchcode = :churchcode "
                                    "and CodeID = :codeid and BudgetTerm is not null"),
                     {{":churchcode", dm.churchCode()}, {":codeid", budgetCodeId}});
}

std::vector<BudgetLine> readBudgetLines(TDM& dm, int budgetCodeId, const QString& term)
{
    QSqlQuery q = dm.select(QStringLiteral("select BudgetAlias, BudgetGroup, BudgetName, AmountMoney, etc "
                                           "from BudgetTable where churchcode = :churchcode and CodeID = :codeid "
                                           "and BudgetTerm = :term"),
                            {{":churchcode", dm.churchCode()}, {":codeid", budgetCodeId}, {":term", term}});
    std::vector<BudgetLine> out;
    while (q.next()) out.push_back({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)});
    return out;
}

void replaceBudgetLines(TDM& dm, int budgetCodeId, const QString& term, const std::vector<BudgetLine>& lines)
{
    // transaction rolls back when the body throws and may run it again on a conflict. Because the
    // body starts with the delete, every run begins from an empty term.
    dm.transaction([&] { writeBudgetLines(dm, budgetCodeId, term, lines); });
}

bool Kind::separate() const
{
    // A null CodeCharged means not separate. Otherwise the text goes through Settings::parseFlag,
    // and a value it cannot parse also counts as not separate.
    return !charged.isNull() && Settings::parseFlag(charged.toString()).value_or(false);
}

std::vector<Kind> loadKinds(TDM& dm, int codeId)
{
    QSqlQuery q = dm.select(QStringLiteral("select Rec_ID, codesvalue, codecharged, CodeLevel from CodeList "
                                           "where churchcode = :churchcode and CodeID = :codeid order by Rec_ID"),
                            {{":churchcode", dm.churchCode()}, {":codeid", codeId}});
    std::vector<Kind> out;
    while (q.next()) out.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2), q.value(3)});
    return out;
}

void addKind(TDM& dm, const QString& name, bool separate)
{
    // The flag is stored as Settings::flagText, the form that Kind::separate reads back through
    // parseFlag.
    dm.exec(QStringLiteral("insert into CodeList (CodeID, CodeSValue, CodeCharged, churchcode) "
                           "values (14, :name, :charged, :churchcode)"),
            {{":name", name}, {":charged", Settings::flagText(separate)}, {":churchcode", dm.churchCode()}});
}

void deleteKind(TDM& dm, int recId)
{
    // Rec_ID alone picks the row. The church and CodeID conditions keep a stray id from deleting
    // another church's row or a row of another list.
    dm.exec(QStringLiteral("delete from CodeList where churchcode = :churchcode and CodeID = 14 and Rec_ID = :id"),
            {{":churchcode", dm.churchCode()}, {":id", recId}});
}

void setKindBudget(TDM& dm, int recId, double amount)
{
    dm.exec(QStringLiteral("update CodeList set CodeLevel = :amount where churchcode = :churchcode "
                           "and CodeID = 14 and Rec_ID = :id"),
            {{":amount", amount}, {":churchcode", dm.churchCode()}, {":id", recId}});
}

QString kindBudgetText(const QVariant& level)
{
    if (level.isNull()) return {};
    const double v = level.toDouble();
    // For example, 1500000 prints as "1500000.000000", and stripping the trailing zeros and then
    // the dot leaves "1500000". That text goes to Formats::formatFloat with "###,###" only when
    // IsAllDigits accepts it. 12.5 is reduced to "12.5" instead.
    QString plain = QString::number(v, 'f', 6);
    while (plain.endsWith(u'0')) plain.chop(1);
    if (plain.endsWith(u'.')) plain.chop(1);
    return IsAllDigits(plain) ? Formats::formatFloat(QStringLiteral("###,###"), v) : plain;
}

std::optional<double> parseBudgetCell(const QString& text)
{
    QString t = text;
    t.remove(u',');
    t = t.trimmed();
    // Commas are removed first, so "1,500,000" parses as 1500000. An empty or blank cell counts as
    // 0 rather than as an error.
    if (t.isEmpty()) return 0.0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

QString notANumberMessage(const QString& kind, const QString& text)
{
    return QStringLiteral("'%1'의 예산금액 \"%2\"은(는) 숫자가 아닙니다.\n숫자로 고친 뒤 다시 저장하십시요.")
        .arg(kind, text);
}

QString checkBudgetCells(const std::vector<KindBudgetCell>& cells)
{
    // Stops at the first bad cell, so the message names only that one. An empty result means every
    // cell parses.
    for (const KindBudgetCell& c : cells)
        if (!parseBudgetCell(c.text)) return notANumberMessage(c.name, c.text);
    return {};
}

void saveIncomeBudget(TDM& dm, const QString& term, const std::vector<KindBudgetCell>& cells)
{
    const QString problem = checkBudgetCells(cells);
    // Thrown before the transaction opens, so nothing is written when any cell is bad.
    if (!problem.isEmpty()) throw std::invalid_argument(problem.toStdString());
    std::vector<BudgetLine> lines;
    // Every parse here has a value, because checkBudgetCells has just accepted each cell.
    for (const KindBudgetCell& c : cells) lines.push_back({{}, {}, c.name, *parseBudgetCell(c.text), {}});
    dm.transaction([&] {
        for (const KindBudgetCell& c : cells)
            if (c.edited) setKindBudget(dm, c.recId, *parseBudgetCell(c.text));
        writeBudgetLines(dm, kIncomeBudget, term, lines);
    });
}

}  // namespace FiscalSettings
