#pragma once
// Shared test fixtures: a private database per test program, a context that
// records message boxes instead of showing them, a platform that records
// instead of launching programs, and small helpers to drive windows.
#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QPrinter>
#include <QQueue>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "data/AppContext.h"
#include "data/DataModule.h"

class QWidget;

// What a modify or delete shows when its row was changed or removed elsewhere.
inline const QString kChangedElsewhereMessage =
    QStringLiteral("다른 곳에서 이미 변경되었거나 삭제된 자료입니다. 목록을 다시 불러옵니다.");

struct RecordedMessage {
    MsgIcon icon;
    QString text;
    MsgButtons buttons;
    QString title;
};

// Records every message box and answers Yes/No questions from a script
// (default answer: Yes).
class RecordingMessages : public Messages {
public:
    MsgResult show(MsgIcon icon, const QString& text, MsgButtons buttons, const QString& title) override;
    QList<RecordedMessage> shown;
    QQueue<bool> answers;  // next Yes/No answers
    bool defaultAnswer = true;

    QStringList texts() const;
    QString last() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); }
};

// Records the files opened and answers save dialogs with a prepared path.
class RecordingPlatform : public Platform {
public:
    bool openWithDefaultHandler(const QString& pathOrUrl) override
    {
        opened << pathOrUrl;
        return true;
    }
    QString askSaveFileName(QWidget*, const QString&, const QString& suggested, const QString& filter) override
    {
        saveDialogs << suggested + u'|' + filter;
        return nextSavePath;
    }
    QString desktopDir() const override { return desktop; }
    // A direct print goes to a PDF file: printFile when set, else a new file in printDir.
    std::unique_ptr<QPrinter> defaultPrinter() override
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        const QString path =
            printFile.isEmpty() ? printDir + QStringLiteral("/print%1.pdf").arg(printed.size() + 1) : printFile;
        printer->setOutputFileName(path);
        printed << path;
        return printer;
    }
    std::optional<QString> readOdbcServer(const QString&) const override { return odbcServer; }
    bool writeOdbcServer(const QString&, const QString& server) override
    {
        if (!odbcWritable) return false;
        odbcServer = server;
        return true;
    }
    QString exportRoot() const override { return exportFolder; }
    QStringList opened;
    QStringList saveDialogs;
    QString nextSavePath;
    QStringList printed;  // the files direct prints went to
    QString printFile;
    QString printDir;
    QString desktop;
    std::optional<QString> odbcServer;
    bool odbcWritable = true;
    QString exportFolder;  // the private export folder (a temporary folder in tests)
};

// Isolated runs (QUORINEL_TEST_ISOLATED=1, `scripts/test --isolated`): every
// client connects as its church's own account through the church's schema of
// views (scripts/church-account), as an installation set up that way does.
// Fixtures and checks still use root on the tables themselves.
bool isolatedRun();

// A script of this source tree's scripts/ folder.
QString scriptPath(const QString& name);

// One database for the whole test program, made from db/schema.sql on the
// private test server (socket in QUORINEL_TEST_DB_SOCKET).
class TestDatabase {
public:
    static TestDatabase& instance();
    Config config() const;          // root on the tables
    // The church's own account on its schema of views, made on first use.
    Config churchAccount(const QString& church);
    // Makes every church account made so far again (same names and passwords),
    // e.g. so that its views read through indexes added since.
    void remakeChurchAccounts();
    // What a client of this church connects with: config() in a plain run,
    // churchAccount() in an isolated run.
    Config clientConfig(const QString& church);
    const QString& name() const { return m_name; }
    void truncateAll();             // empties every table
    void exec(const QString& sql, const QVariantMap& params = {});  // fails the test on error
    QVariant scalar(const QString& sql, const QVariantMap& params = {});
    QSqlDatabase adminConnection();

private:
    TestDatabase();
    ~TestDatabase();
    void dropChurchAccounts();
    Config runChurchAccount(const QString& church);
    QString m_socket;
    QString m_name;
    QTemporaryDir m_passwords;
    QMap<QString, Config> m_churchConfigs;  // by church code in lower case
    QMap<QString, QString> m_churchCodes;   // the codes as given, by the same key
};

// The connection a worker process (a second computer) of this church uses on
// the test database `database`: root on the tables, or in an isolated run the
// church account its parent made (handed down through the environment).
Config workerConfig(const QString& database, const QString& church);

// A context on the test database with recording messages and platform,
// a settings file in a temporary folder and a fixed clock.
struct TestContext {
    explicit TestContext(const QString& churchCode = QStringLiteral("CH001"), int level = 1,
                         const QString& userId = QStringLiteral("1001"));
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<AppContext> ctx;
    RecordingMessages* messages = nullptr;
    RecordingPlatform* platform = nullptr;
    QDateTime fixedNow = QDateTime(QDate(2024, 5, 12), QTime(10, 30, 0));

    AppContext& operator*() { return *ctx; }
    AppContext* operator->() { return ctx.get(); }
    TDM& dm() { return ctx->dm(); }
};

// The start of most tests: every table emptied, then church's user logged in at level.
std::unique_ptr<TestContext> emptyTablesAndLogin(const QString& church, int level = 1);

// Inserts rows quickly in tests.
namespace Fixture {
// origin: the CodeCharged marker; "재정추가" marks rows this client made, any
// other value rows of the membership program.
void user(const QString& church, const QString& id, const QString& password, int level,
          const QString& origin = QStringLiteral("재정"));
void kind(const QString& church, const QString& name, bool separate = false);
// Offering kinds in this order, each kept apart from the sums when `separate`.
struct Kind {
    const char* name;
    bool separate = false;
};
void kinds(const QString& church, std::initializer_list<Kind> list);
// The kinds of the list windows' tests: 주일헌금, 감사헌금, 건축헌금 (kept apart), 선교헌금.
void standardKinds(const QString& church);
void fiscalPeriod(const QString& church, const QString& text);
void member(const QString& church, int perNum, const QString& name, const QString& family = {},
            const QString& state = QStringLiteral("교인"));
void offering(const QString& church, int perNum, const QString& name, const QString& day, const QString& kind,
              double cash, int anonymous = 0);
// An offering whose name, kind or amount may be SQL null (a null QVariant).
struct LooseOffering {
    QVariant name, kind, cash;
    int anonymous = 0;
};
// Each row on `day` for `church` and, right after it, for `lookAlike`, so that
// the two churches' rows lie interleaved in the table as on a shared server.
void interleavedOfferings(const QString& church, const QString& lookAlike, const QString& day,
                          const std::vector<LooseOffering>& rows);
void account(const QString& church, const QString& alias, const QString& group, const QString& name, int inouttype);
void group(const QString& church, const QString& code, const QString& name);
// The accounts of the cash book's tests: 1101 전기료 and 1102 수도료 (관리비, expenses),
// 2001 이자수입 (잡수입, income), and the common account 9001 선교비 (선교, expenses).
// `extra` come between the church's own and the common one.
void standardChart(const QString& church, const std::function<void()>& extra = {});
void movement(const QString& church, const QString& transactid, const QString& transactdate, const QString& inoutdate,
              const QString& account, double amount, const QString& memo = {});
}  // namespace Fixture

// Types Korean (or any) text into the focused widget as a committed input
// method string: QTest::keyClicks cannot type Hangul.
void typeText(QWidget* widget, const QString& text);

// Adds one of the optional keys or indexes for the length of a scope; the
// tables of the tests have none of them.
class ScopedIndex {
public:
    ScopedIndex(const QString& table, const QString& name, const QString& columns, bool unique = false);
    ~ScopedIndex();
private:
    QString m_table, m_name;
};

// The optional indexes of db/indexes.sql for the life of this object, so that
// the statements that name them run as on an installation that has them.
class OptionalIndexes {
public:
    explicit OptionalIndexes(bool apply = true);
    ~OptionalIndexes();
    OptionalIndexes(const OptionalIndexes&) = delete;
    OptionalIndexes& operator=(const OptionalIndexes&) = delete;

private:
    QStringList m_drops;
};

// Runs `count` copies of this test program as workers at the same moment:
// each gets `args` followed by a start-file path and its index (0, 1, ...),
// says "ready" on its standard output, and waits until the start file
// appears. Returns the workers' standard output; fails the test when one
// fails.
QStringList runConcurrentWorkers(const QStringList& args, int count);
// In a worker: reports ready and waits for the start file.
void workerReadyAndWait(const QString& startFile);

// A workbook cell read back: the text a spreadsheet shows (a number with its
// display format applied) and whether the cell holds a number.
struct WorkbookCell {
    QString text;
    bool number = false;
};
// Reads a workbook's first sheet with openpyxl: a first row "#SHEET" and the
// sheet's name, then its rows of cells.
QList<QList<WorkbookCell>> readWorkbookCells(const QString& path);
// The same rows as the texts shown.
QList<QStringList> readWorkbook(const QString& path);
// The values stored in the first sheet's cells (Python's repr: 12345.5, 1000,
// 'text', None), row by row; sheet row 1 first.
QList<QStringList> readWorkbookValues(const QString& path);
// The numbers stored in those cells below the first `headerRows` sheet rows
// (text and empty cells read 0), by row and column of the data.
struct WorkbookNumbers {
    QList<QStringList> values;
    // The number a cell holds; none for text and empty cells.
    std::optional<double> number(int row, int column) const;
    double at(int row, int column) const { return number(row, column).value_or(0); }
    // Columns first..last of a row added up, as a SUM in the sheet would.
    double sum(int row, int first, int last) const;
    struct Cell {
        int row, column;
        double value;
    };
    // Whether each cell holds its value (up to the last digits of a double);
    // warns of every cell that does not.
    bool holds(std::initializer_list<Cell> cells) const;
};
WorkbookNumbers readWorkbookNumbers(const QString& path, int headerRows);
// The numbers stored in one column (from 0) of the first sheet, from sheet
// row firstRow + 1 on; cells holding no number are left out.
QList<double> workbookColumnNumbers(const QString& path, int column, int firstRow = 0);
// Text of a PDF (pdftotext -layout).
QString pdfText(const QString& path);
