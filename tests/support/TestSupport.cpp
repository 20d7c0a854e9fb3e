#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "SqlFiles.h"
#include "base/Passwords.h"

MsgResult RecordingMessages::show(MsgIcon icon, const QString& text, MsgButtons buttons, const QString& title)
{
    shown.append({icon, text, buttons, title});
    if (buttons != MsgButtons::YesNo) return buttons == MsgButtons::Yes ? MsgResult::Yes : MsgResult::Ok;
    const bool yes = answers.isEmpty() ? defaultAnswer : answers.dequeue();
    return yes ? MsgResult::Yes : MsgResult::No;
}

QStringList RecordingMessages::texts() const
{
    QStringList out;
    for (const RecordedMessage& m : shown) out << m.text;
    return out;
}

namespace {

const char* const kAdminConnection = "test-admin";
// The church of most tests, and of a context before its login.
const char* const kUsualChurch = "CH001";

[[noreturn]] void die(const QString& why)
{
    qFatal("%s", qPrintable(why));
}

// Where a worker finds the account of a church: "schema user password".
QByteArray churchVariable(const QString& church) { return "QUORINEL_TEST_CHURCH_" + church.toUpper().toLatin1(); }

Config churchConfig(const QString& socket, const QStringList& schemaUserPassword)
{
    Config c;
    c.dbSocket = socket;
    c.dbName = schemaUserPassword.value(0);
    c.dbUser = schemaUserPassword.value(1);
    c.dbPassword = schemaUserPassword.value(2);
    return c;
}

// The value of "Key=value" in the lines the generator prints.
QString printedValue(const QString& printed, const QString& key)
{
    const QRegularExpression line(QStringLiteral("^") + key + QStringLiteral("=([A-Za-z0-9_]+)$"),
                                  QRegularExpression::MultilineOption);
    return line.match(printed).captured(1);
}

}  // namespace

QStringList sqlFileStatements(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) die(QStringLiteral("cannot read ") + f.fileName());
    QString text = QString::fromUtf8(f.readAll());
    text.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
    QStringList out;
    for (const QString& part : text.split(u';'))
        if (!part.trimmed().isEmpty()) out << part.trimmed();
    return out;
}

QString indexesFile()
{
    return QFileInfo(QStringLiteral(QUORINEL_SCHEMA_FILE)).absoluteDir().filePath(QStringLiteral("indexes.sql"));
}

bool isolatedRun() { return qEnvironmentVariable("QUORINEL_TEST_ISOLATED") == u"1"; }

QString scriptPath(const QString& name)
{
    return QDir::cleanPath(QFileInfo(QStringLiteral(QUORINEL_SCHEMA_FILE)).absoluteDir().filePath(QStringLiteral("../scripts/") + name));
}

TestDatabase& TestDatabase::instance()
{
    static TestDatabase db;
    return db;
}

TestDatabase::TestDatabase()
{
    m_socket = qEnvironmentVariable("QUORINEL_TEST_DB_SOCKET");
    if (m_socket.isEmpty())
        die(QStringLiteral("QUORINEL_TEST_DB_SOCKET is not set: run the tests through scripts/test"));
    m_name = QStringLiteral("t_%1_%2")
                 .arg(QCoreApplication::applicationName().replace(QRegularExpression(QStringLiteral("\\W")), QStringLiteral("_")))
                 .arg(QCoreApplication::applicationPid());
    QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QString::fromLatin1(kAdminConnection));
    admin.setUserName(QStringLiteral("root"));
    admin.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + m_socket);
    if (!admin.open()) die(QStringLiteral("cannot reach the test database server: ") + admin.lastError().text());
    QSqlQuery q(admin);
    if (!q.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_name)) ||
        !q.exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(m_name)) ||
        !q.exec(QStringLiteral("USE `%1`").arg(m_name)))
        die(q.lastError().text());
    for (const QString& statement : sqlFileStatements(QStringLiteral(QUORINEL_SCHEMA_FILE)))
        if (!q.exec(statement)) die(QStringLiteral("schema: ") + q.lastError().text());
    // Worker processes find the usual church's account ready, whenever they start.
    if (isolatedRun()) churchAccount(QString::fromLatin1(kUsualChurch));
}

TestDatabase::~TestDatabase()
{
    {
        QSqlDatabase admin = QSqlDatabase::database(QString::fromLatin1(kAdminConnection), false);
        if (admin.isOpen()) {
            dropChurchAccounts();
            QSqlQuery(admin).exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_name));
        }
    }
    QSqlDatabase::removeDatabase(QString::fromLatin1(kAdminConnection));
}

QSqlDatabase TestDatabase::adminConnection()
{
    QSqlDatabase admin = QSqlDatabase::database(QString::fromLatin1(kAdminConnection));
    if (!admin.isOpen() && !admin.open()) die(admin.lastError().text());
    QSqlQuery(admin).exec(QStringLiteral("USE `%1`").arg(m_name));
    return admin;
}

Config TestDatabase::config() const
{
    Config c;
    c.dbSocket = m_socket;
    c.dbName = m_name;
    c.dbUser = QStringLiteral("root");
    return c;
}

Config TestDatabase::clientConfig(const QString& church)
{
    return isolatedRun() ? churchAccount(church) : config();
}

Config TestDatabase::churchAccount(const QString& church)
{
    const QString key = church.toLower();
    if (m_churchConfigs.contains(key)) return m_churchConfigs.value(key);
    return runChurchAccount(church);
}

void TestDatabase::remakeChurchAccounts()
{
    for (const QString& church : m_churchCodes) runChurchAccount(church);
}

Config TestDatabase::runChurchAccount(const QString& church)
{
    const QString key = church.toLower();
    QProcess generator;
    generator.start(scriptPath(QStringLiteral("church-account")),
                    {QStringLiteral("--database"), m_name, QStringLiteral("--church"), church, QStringLiteral("--socket"),
                     m_socket, QStringLiteral("--password-file"), m_passwords.filePath(key)});
    if (!generator.waitForFinished(60000) || generator.exitCode() != 0)
        die(QStringLiteral("church-account: ") + QString::fromLocal8Bit(generator.readAllStandardError()));
    const QString printed = QString::fromUtf8(generator.readAllStandardOutput());
    QFile passwordFile(m_passwords.filePath(key));
    if (!passwordFile.open(QIODevice::ReadOnly)) die(QStringLiteral("church-account wrote no password"));
    const QStringList account = {printedValue(printed, QStringLiteral("Name")), printedValue(printed, QStringLiteral("User")),
                                 QString::fromUtf8(passwordFile.readLine()).trimmed()};
    if (account.contains(QString())) die(QStringLiteral("church-account printed no connection values: ") + printed);
    qputenv(churchVariable(church), account.join(u' ').toUtf8());
    const Config c = churchConfig(m_socket, account);
    m_churchConfigs.insert(key, c);
    m_churchCodes.insert(key, church);
    return c;
}

void TestDatabase::dropChurchAccounts()
{
    QSqlQuery q(adminConnection());
    for (const Config& c : std::as_const(m_churchConfigs)) {
        // The names were read back from the generator as letters, digits and '_'.
        q.exec(QStringLiteral("DROP USER IF EXISTS '%1'@'localhost'").arg(c.dbUser));
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(c.dbName));
    }
}

Config workerConfig(const QString& database, const QString& church)
{
    const QString socket = qEnvironmentVariable("QUORINEL_TEST_DB_SOCKET");
    if (isolatedRun()) {
        const QStringList account = qEnvironmentVariable(churchVariable(church).constData()).split(u' ');
        if (account.size() != 3) die(QStringLiteral("no church account handed down for ") + church);
        return churchConfig(socket, account);
    }
    Config c;
    c.dbSocket = socket;
    c.dbName = database;
    c.dbUser = QStringLiteral("root");
    return c;
}

void TestDatabase::exec(const QString& sql, const QVariantMap& params)
{
    QSqlQuery q(adminConnection());
    if (!q.prepare(sql)) die(QStringLiteral("prepare: ") + q.lastError().text() + u' ' + sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it) q.bindValue(it.key(), it.value());
    if (!q.exec()) die(QStringLiteral("exec: ") + q.lastError().text() + u' ' + sql);
}

QVariant TestDatabase::scalar(const QString& sql, const QVariantMap& params)
{
    QSqlQuery q(adminConnection());
    q.prepare(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it) q.bindValue(it.key(), it.value());
    if (!q.exec()) die(QStringLiteral("scalar: ") + q.lastError().text() + u' ' + sql);
    return q.next() ? q.value(0) : QVariant();
}

void TestDatabase::truncateAll()
{
    for (const char* table : {"CodeList", "Person", "PersonRecord", "CONTRIBUTION", "INOUT_", "InOutAccount",
                              "BudgetTable", "Log"})
        exec(QStringLiteral("TRUNCATE TABLE ") + QString::fromLatin1(table));
}

TestContext::TestContext(const QString& churchCode, int level, const QString& userId)
{
    dir = std::make_unique<QTemporaryDir>();
    auto recordingMessages = std::make_unique<RecordingMessages>();
    auto recordingPlatform = std::make_unique<RecordingPlatform>();
    messages = recordingMessages.get();
    platform = recordingPlatform.get();
    platform->desktop = dir->filePath(QStringLiteral("Desktop"));
    platform->exportFolder = dir->filePath(QStringLiteral("exports"));
    platform->printDir = dir->path();
    // Before a login the session has no church: an installation's account
    // still belongs to one, the tests' usual church.
    const Config connection =
        TestDatabase::instance().clientConfig(churchCode.isEmpty() ? QString::fromLatin1(kUsualChurch) : churchCode);
    ctx = std::make_unique<AppContext>(connection,
                                       Settings(dir->filePath(QStringLiteral("Quorinel.INI"))),
                                       std::move(recordingMessages), std::move(recordingPlatform));
    ctx->clock = [this] { return fixedNow; };
    // A test drives the main window itself: no updater, no login, no exit.
    ctx->startup = {false, false, false};
    ctx->session.CurChurchCode = churchCode;
    ctx->session.CurUserLevel = level;
    ctx->session.CurUserID = userId;
    try {
        ctx->dm().OpenConnection();
    } catch (const DbError& e) {
        die(QStringLiteral("cannot open the test database: ") + e.displayText());
    }
}

std::unique_ptr<TestContext> emptyTablesAndLogin(const QString& church, int level)
{
    TestDatabase::instance().truncateAll();
    return std::make_unique<TestContext>(church, level);
}

namespace Fixture {

namespace {
TestDatabase& db() { return TestDatabase::instance(); }
}

void user(const QString& church, const QString& id, const QString& password, int level, const QString& origin)
{
    db().exec(QStringLiteral("insert into CodeList (CodeID, CodeFValue, CodeSValue, CodeLevel, CodeUserName, "
                             "CodeCharged, churchcode) values (1, :id, :pw, :level, '담당자', :origin, :church)"),
              {{":id", id}, {":pw", password}, {":level", level}, {":origin", origin}, {":church", church}});
}

void kind(const QString& church, const QString& name, bool separate)
{
    db().exec(QStringLiteral("insert into CodeList (CodeID, CodeSValue, CodeCharged, churchcode) "
                             "values (14, :name, :charged, :church)"),
              {{":name", name}, {":charged", separate ? "-1" : "0"}, {":church", church}});
}

void kinds(const QString& church, std::initializer_list<Kind> list)
{
    for (const Kind& k : list) kind(church, QString::fromUtf8(k.name), k.separate);
}

void standardKinds(const QString& church)
{
    kinds(church, {{"주일헌금"}, {"감사헌금"}, {"건축헌금", true}, {"선교헌금"}});
}

void fiscalPeriod(const QString& church, const QString& text)
{
    db().exec(QStringLiteral("insert into CodeList (CodeID, CodeSValue, churchcode) values (20, :t, :church)"),
              {{":t", text}, {":church", church}});
}

void member(const QString& church, int perNum, const QString& name, const QString& family, const QString& state)
{
    db().exec(QStringLiteral("insert into Person (per_num, name, FAMILY_CODE, STATE, churchcode) "
                             "values (:n, :name, :family, :state, :church)"),
              {{":n", perNum}, {":name", name}, {":family", family}, {":state", state}, {":church", church}});
}

void offering(const QString& church, int perNum, const QString& name, const QString& day, const QString& kind,
              double cash, int anonymous)
{
    db().exec(QStringLiteral("insert into CONTRIBUTION (name, per_num, ContriDay, ContriName, Cash, anonymous, "
                             "churchcode) values (:name, :n, :day, :kind, :cash, :anon, :church)"),
              {{":name", name}, {":n", perNum}, {":day", day}, {":kind", kind}, {":cash", cash},
               {":anon", anonymous}, {":church", church}});
}

void interleavedOfferings(const QString& church, const QString& lookAlike, const QString& day,
                          const std::vector<LooseOffering>& rows)
{
    for (const LooseOffering& r : rows)
        for (const QString& c : {church, lookAlike})
            db().exec(QStringLiteral("insert into CONTRIBUTION (name, per_num, ContriDay, ContriName, Cash, anonymous,"
                                     " churchcode) values (:name, 1, :day, :kind, :cash, :anon, :church)"),
                      {{":name", r.name}, {":day", day}, {":kind", r.kind}, {":cash", r.cash},
                       {":anon", r.anonymous}, {":church", c}});
}

void account(const QString& church, const QString& alias, const QString& group, const QString& name, int inouttype)
{
    db().exec(QStringLiteral("insert into InOutAccount (Alias, GroupName, Name, inouttype, Acct, Reftype, "
                             "churchcode) values (:a, :g, :n, :t, 0, 0, :church)"),
              {{":a", alias}, {":g", group}, {":n", name}, {":t", inouttype}, {":church", church}});
}

void standardChart(const QString& church, const std::function<void()>& extra)
{
    account(church, QStringLiteral("1101"), QStringLiteral("관리비"), QStringLiteral("전기료"), 1);
    account(church, QStringLiteral("1102"), QStringLiteral("관리비"), QStringLiteral("수도료"), 1);
    account(church, QStringLiteral("2001"), QStringLiteral("잡수입"), QStringLiteral("이자수입"), 0);
    if (extra) extra();
    account(QStringLiteral("common"), QStringLiteral("9001"), QStringLiteral("선교"), QStringLiteral("선교비"), 1);
}

void group(const QString& church, const QString& code, const QString& name)
{
    db().exec(QStringLiteral("insert into CodeList (CodeID, CodeFValue, CodeCharged, CodeSValue, churchcode) "
                             "values (200, :name, :code, '', :church)"),
              {{":name", name}, {":code", code}, {":church", church}});
}

void movement(const QString& church, const QString& transactid, const QString& transactdate, const QString& inoutdate,
              const QString& account, double amount, const QString& memo)
{
    db().exec(QStringLiteral("insert into INOUT_ (transactid, transactdate, inoutdate, inoutaccountid, amount, "
                             "Refalias, Refname, RefMemo, churchcode) values (:id, :td, :id2, :acc, :amount, "
                             "'1001', '재정부', :memo, :church)"),
              {{":id", transactid}, {":td", transactdate}, {":id2", inoutdate}, {":acc", account},
               {":amount", amount}, {":memo", memo}, {":church", church}});
}

}  // namespace Fixture

ScopedIndex::ScopedIndex(const QString& table, const QString& name, const QString& columns, bool unique)
    : m_table(table), m_name(name)
{
    TestDatabase::instance().exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                                      .arg(unique ? QStringLiteral("UNIQUE ") : QString(), name, table, columns));
}

ScopedIndex::~ScopedIndex()
{
    TestDatabase::instance().exec(QStringLiteral("DROP INDEX %1 ON %2").arg(m_name, m_table));
}

namespace {

// The indexes of the test database's tables as "table.index" in lower case.
QSet<QString> indexNames()
{
    QSqlQuery q(TestDatabase::instance().adminConnection());
    if (!q.exec(QStringLiteral("select distinct lower(concat(table_name, '.', index_name)) "
                               "from information_schema.statistics where table_schema = database()")))
        die(QStringLiteral("index names: ") + q.lastError().text());
    QSet<QString> names;
    while (q.next()) names.insert(q.value(0).toString());
    return names;
}

}  // namespace

// Only the indexes this object made are dropped again: the ones a church
// account's views read through are there before (same names) and stay.
OptionalIndexes::OptionalIndexes(bool apply)
{
    if (!apply) return;
    static const QRegularExpression named(
        QStringLiteral("^(CREATE (?:UNIQUE )?INDEX|DROP INDEX) IF (?:NOT )?EXISTS (\\w+)\\s+ON (\\w+)"));
    const QSet<QString> before = indexNames();
    for (const QString& statement : sqlFileStatements(indexesFile())) {
        const auto m = named.match(statement.trimmed());
        const QString index = m.captured(2), table = m.captured(3);
        const bool existed = m.hasMatch() && before.contains((table + u'.' + index).toLower());
        // An index the file replaces could not be put back as it was.
        if (existed && m.captured(1) == u"DROP INDEX") die(QStringLiteral("db/indexes.sql would drop ") + index);
        TestDatabase::instance().exec(statement);
        if (m.hasMatch() && !existed && m.captured(1) != u"DROP INDEX")
            m_drops << QStringLiteral("DROP INDEX %1 ON %2").arg(index, table);
    }
    // The views of the church accounts follow the indexes when they are made.
    if (isolatedRun()) TestDatabase::instance().remakeChurchAccounts();
}

OptionalIndexes::~OptionalIndexes()
{
    if (m_drops.isEmpty()) return;
    for (const QString& drop : std::as_const(m_drops)) TestDatabase::instance().exec(drop);
    if (isolatedRun()) TestDatabase::instance().remakeChurchAccounts();
}

QStringList runConcurrentWorkers(const QStringList& args, int count)
{
    QTemporaryDir dir;
    const QString startFile = dir.filePath(QStringLiteral("go"));
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < count; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(QCoreApplication::applicationFilePath(), args + QStringList{startFile, QString::number(i)});
        if (!p->waitForStarted()) die(QStringLiteral("a worker did not start"));
        workers.push_back(std::move(p));
    }
    for (auto& p : workers) {
        while (!p->canReadLine())
            if (!p->waitForReadyRead(30000)) die(QStringLiteral("worker: ") + QString::fromLocal8Bit(p->readAllStandardError()));
        if (p->readLine().trimmed() != "ready") die(QStringLiteral("a worker did not get ready"));
    }
    QFile(startFile).open(QIODevice::WriteOnly);
    QStringList outputs;
    for (auto& p : workers) {
        if (!p->waitForFinished(180000) || p->exitCode() != 0)
            die(QStringLiteral("worker failed: ") + QString::fromLocal8Bit(p->readAllStandardError()));
        outputs << QString::fromLocal8Bit(p->readAllStandardOutput()).trimmed();
    }
    return outputs;
}

void workerReadyAndWait(const QString& startFile)
{
    QTextStream out(stdout);
    out << "ready\n";
    out.flush();
    while (!QFile::exists(startFile)) QThread::msleep(2);
}

void typeText(QWidget* widget, const QString& text)
{
    widget->setFocus();
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(widget, &event);
}

namespace {

// Prints the first sheet's title, then every row as tab-separated cells: "n" and
// the text a spreadsheet shows for a number cell (its display format applied,
// as Excel applies the codes the program writes), or "s" and the text.
const char* const kWorkbookReader = R"(
import sys, openpyxl
from decimal import Decimal, ROUND_HALF_UP

def section_text(value, section):
    section = section.replace('"', '')
    if section == '':
        return ''
    first = min((section.index(c) for c in '#0.,' if c in section), default=len(section))
    last = max((section.rindex(c) for c in '#0.,' if c in section), default=-1)
    prefix, pattern, suffix = section[:first], section[first:last + 1], section[last + 1:]
    whole, point, frac = pattern.partition('.')
    decimals, shown_decimals = len(frac), frac.count('0')
    q = Decimal(1).scaleb(-decimals)
    number = Decimal(repr(abs(value))).quantize(q, rounding=ROUND_HALF_UP)
    digits = format(number, 'f')
    int_part, _, frac_part = digits.partition('.')
    frac_part = frac_part.rstrip('0').ljust(shown_decimals, '0') if decimals else ''
    if int(int_part) == 0 and '0' not in whole:
        int_part = ''
    if ',' in whole and int_part:
        int_part = format(int(int_part), ',')
    return prefix + int_part + (point if point else '') + frac_part + suffix

def shown(value, code):
    if not code or code == 'General':
        return str(int(value)) if float(value).is_integer() else repr(value)
    sections = code.split(';')
    if value < 0 and len(sections) > 1:
        return section_text(value, sections[1])
    if value == 0 and len(sections) > 2:
        return section_text(value, sections[2])
    text = section_text(value, sections[0])
    return '-' + text if value < 0 else text

wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
print('#SHEET\t' + ws.title)
for row in ws.iter_rows():
    cells = []
    for c in row:
        if isinstance(c.value, (int, float)) and not isinstance(c.value, bool):
            cells.append('n' + shown(c.value, c.number_format))
        else:
            cells.append('s' + ('' if c.value is None else str(c.value)))
    print('\t'.join(cells))
)";

}  // namespace

QList<QList<WorkbookCell>> readWorkbookCells(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kWorkbookReader), path});
    p.waitForFinished(60000);
    QList<QList<WorkbookCell>> rows;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) {
        QList<WorkbookCell> row;
        if (line.startsWith(QStringLiteral("#SHEET\t"))) {
            row << WorkbookCell{QStringLiteral("#SHEET")} << WorkbookCell{line.mid(7)};
        } else {
            for (const QString& cell : line.split(u'\t')) row << WorkbookCell{cell.mid(1), cell.startsWith(u'n')};
        }
        rows << row;
    }
    if (p.exitCode() != 0) qWarning("%s", p.readAllStandardError().constData());
    return rows;
}

QList<QStringList> readWorkbook(const QString& path)
{
    QList<QStringList> rows;
    for (const QList<WorkbookCell>& row : readWorkbookCells(path)) {
        QStringList texts;
        for (const WorkbookCell& cell : row) texts << cell.text;
        rows << texts;
    }
    return rows;
}

QList<QStringList> readWorkbookValues(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, openpyxl\n"
                            "for row in openpyxl.load_workbook(sys.argv[1]).worksheets[0].iter_rows():\n"
                            "    print('\\t'.join(repr(c.value) for c in row))\n"),
             path});
    p.waitForFinished(60000);
    QList<QStringList> rows;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        rows << line.split(u'\t');
    return rows;
}

std::optional<double> WorkbookNumbers::number(int row, int column) const
{
    bool ok = false;
    const double value = values.value(row).value(column).toDouble(&ok);
    if (!ok) return std::nullopt;
    return value;
}

double WorkbookNumbers::sum(int row, int first, int last) const
{
    double total = 0;
    for (int c = first; c <= last; ++c) total += at(row, c);
    return total;
}

bool WorkbookNumbers::holds(std::initializer_list<Cell> cells) const
{
    bool all = true;
    for (const Cell& cell : cells) {
        const double stored = at(cell.row, cell.column);
        if (std::abs(stored - cell.value) <= 1e-9 * std::max(1.0, std::abs(cell.value))) continue;
        qWarning("row %d, column %d holds %s, not %.17g", cell.row, cell.column,
                 qPrintable(values.value(cell.row).value(cell.column)), cell.value);
        all = false;
    }
    return all;
}

WorkbookNumbers readWorkbookNumbers(const QString& path, int headerRows)
{
    return {readWorkbookValues(path).mid(headerRows)};
}

QList<double> workbookColumnNumbers(const QString& path, int column, int firstRow)
{
    const WorkbookNumbers sheet = readWorkbookNumbers(path, firstRow);
    QList<double> numbers;
    for (int row = 0; row < sheet.values.size(); ++row)
        if (const std::optional<double> value = sheet.number(row, column)) numbers << *value;
    return numbers;
}

QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
