// The year-end batch of donation receipts ("일괄 출력" of the receipt window):
// the files it writes, read back with pdftotext and the workbook reader, the
// same figures as the single receipt, cancelling and failures.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <csignal>
#include <random>
#include <sys/resource.h>

#include "ReceiptFixtures.h"
#include "TestSupport.h"
#include "WindowDriver.h"
#include "base/Formats.h"
#include "prints/ReceiptBatch.h"
#include "prints/ReceiptBatchDialog.h"
#include "prints/ReceiptCurrentForm.h"
#include "prints/UnitPrintDetail.h"

using namespace DonationReceipt;
using namespace ReceiptBatch;

namespace {

using ReceiptFixtures::codeRow;
using ReceiptFixtures::kChurch;
using ReceiptFixtures::person;
// A second church that reuses member number 3 and has member 3 give 888,888 in the same year; no
// receipt of the fixture church may show that amount.
const QString kOtherChurch = QStringLiteral("CH999");
// The year every batch here plans for; the gifts dated 2023-12-31 and 2025-01-01 test both edges
// of that year.
constexpr int kYear = 2024;
// An index into the dialog's layout list; batchFromTheWindow checks that the item at this index is
// the current form.
constexpr int kCurrentForm = 4;  // the window's layouts: certificate, official, English, bilingual, current form

// Strips every whitespace character, so text read back by pdftotext matches however the layout
// spaces or breaks it: "합계 163,000" and "합계163,000" compare equal.
QString squeezed(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }

// Records one offering in the given church (the fixture church by default). The giver name passed
// is the same for every gift, so the name on a receipt has to come from the member record.
void give(int perNum, const char* day, const QString& kind, double cash, int anonymous = 0,
          const QString& church = kChurch)
{
    // The day is passed as text, so an ISO date such as "2024-01-07" reaches the fixture as
    // written.
    Fixture::offering(church, perNum, QStringLiteral("giver"), QString::fromLatin1(day), kind, cash, anonymous);
}

// The four kinds of gift. The register's heading lists them in the order 감사헌금, 건축헌금, 십일조, 주일헌금,
// which is also the order of Expected::amounts.
const QString kSunday = QStringLiteral("주일헌금");
const QString kTithe = QStringLiteral("십일조");
const QString kBuilding = QStringLiteral("건축헌금");  // managed separately
const QString kThanks = QStringLiteral("감사헌금");

// A church with two families, a member on his own, an anonymous gift, a
// separately managed kind, a member with nothing in the year, one whose gifts
// cancel out, a name no file system takes as it stands, a giver who is no
// member, and a look-alike church with the same member numbers.
void fixtureChurch()
{
    // The code rows hold the same signer, category and church name that options() passes. The
    // dialog's church line is checked against the category and the name.
    codeRow(2, QStringLiteral("김목사"));
    codeRow(4, QStringLiteral("대한예수교장로회"));
    codeRow(5, QStringLiteral("사랑교회"));
    codeRow(7, QStringLiteral("서울시 중구 세종대로 1"));
    for (const QString& kind : {kSunday, kTithe, kThanks}) Fixture::kind(kChurch, kind);
    // The true flag marks the separately managed kind. Its 100,000 gift still has to appear on
    // member 3's receipt and in the register.
    Fixture::kind(kChurch, kBuilding, true);

    // Members 3 and 4 share family F1. By family, member 4's gifts fold into member 3's receipt:
    // tithe 50,000+30,000=80,000, Sunday 10,000+20,000=30,000, total 163,000+50,000=213,000.
    person(3, QStringLiteral("김가장"), QStringLiteral("F1"), QStringLiteral("서울시 종로구 1"));
    person(4, QStringLiteral("이아내"), QStringLiteral("F1"), QStringLiteral("서울시 종로구 1"));
    person(7, QStringLiteral("박독신"), {}, QStringLiteral("서울시 마포구 7"));
    // Members 12 and 13 share family F2. Member 13 has no gifts, so by member he is left out of
    // the default run, and by family he only joins 12's list of givers.
    person(12, QStringLiteral("최익명"), QStringLiteral("F2"));
    person(13, QStringLiteral("최자녀"), QStringLiteral("F2"));
    // This member gives only in 2023, so he has nothing in kYear.
    person(20, QStringLiteral("정없음"), {});
    // A space and a slash in the name. The file name keeps the space and turns the slash into an
    // underscore.
    person(25, QStringLiteral("홍 길동/Jr."), {});
    // This member's two gifts, +5,000 and −5,000, sum to zero in April.
    person(30, QStringLiteral("오정정"), {});
    // The look-alike member: same number and family code, other church.
    person(3, QStringLiteral("남의성도"), QStringLiteral("F1"), {}, kOtherChurch);

    // Member 3's year is 10,000+50,000+100,000+3,000=163,000. The two 9,999 gifts just outside the
    // year must not be counted.
    give(3, "2024-01-07", kSunday, 10000);
    give(3, "2024-01-14", kTithe, 50000);
    give(3, "2024-03-03", kBuilding, 100000);
    give(3, "2024-12-31", kThanks, 3000);
    give(3, "2025-01-01", kSunday, 9999);
    give(3, "2023-12-31", kSunday, 9999);
    give(4, "2024-02-04", kSunday, 20000);
    give(4, "2024-02-11", kTithe, 30000);
    // Two gifts of the same kind in the same month become one summed row (14,000, count 2).
    give(7, "2024-06-02", kSunday, 7000);
    give(7, "2024-06-09", kSunday, 7000);
    // The anonymous gift still counts on the member's own receipt: 15,000+5,000=20,000 in May.
    give(12, "2024-05-05", kThanks, 15000, 1);
    give(12, "2024-05-12", kSunday, 5000);
    give(20, "2023-07-01", kSunday, 1000);
    give(25, "2024-09-01", kTithe, 12345);
    give(30, "2024-04-01", kSunday, 5000);
    give(30, "2024-04-08", kSunday, -5000);
    // Number 99 has gifts but no member row. It shows up in the year's sums but gets no receipt.
    give(99, "2024-01-01", kSunday, 1000);
    give(3, "2024-01-07", kSunday, 888888, 0, kOtherChurch);
}

// One receipt as the fixture church should get it.
struct Expected {
    // number is the member number as text; file is the receipt's file name inside the output
    // folder.
    QString number, name, file;
    double total;
    // Empty strings stand for kinds the receipt has no gift of; the register leaves those cells
    // blank.
    QStringList amounts;  // the year's sum per kind, as the register shows them: 감사헌금, 건축헌금, 십일조, 주일헌금
};

// Receipts come in member-number order. By family there are four, since 4 folds into 3 and 13 into
// 12. Members 20, 30 and 99 are absent: no gift in the year, a zero sum skipped by skipEmpty, and
// no member row.
std::vector<Expected> expectedReceipts(bool byFamily)
{
    if (byFamily)
        return {{"3", "김가장", "2024_3_김가장.pdf", 213000, {"3,000", "100,000", "80,000", "30,000"}},
                {"7", "박독신", "2024_7_박독신.pdf", 14000, {"", "", "", "14,000"}},
                {"12", "최익명", "2024_12_최익명.pdf", 20000, {"15,000", "", "", "5,000"}},
                {"25", "홍 길동/Jr.", "2024_25_홍 길동_Jr.pdf", 12345, {"", "", "12,345", ""}}};
    // By member there are five: 3 and 4 each on their own, 13 skipped for having no gifts.
    return {{"3", "김가장", "2024_3_김가장.pdf", 163000, {"3,000", "100,000", "50,000", "10,000"}},
            {"4", "이아내", "2024_4_이아내.pdf", 50000, {"", "", "30,000", "20,000"}},
            {"7", "박독신", "2024_7_박독신.pdf", 14000, {"", "", "", "14,000"}},
            {"12", "최익명", "2024_12_최익명.pdf", 20000, {"15,000", "", "", "5,000"}},
            {"25", "홍 길동/Jr.", "2024_25_홍 길동_Jr.pdf", 12345, {"", "", "12,345", ""}}};
}

QStringList filesIn(const QString& folder)
{
    // Hidden, system and directory entries are included too, so a leftover temporary file or a
    // directory in the way shows up and fails the file-list comparisons.
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs |
                                                QDir::NoDotAndDotDot);
    // Sorted so the result compares directly with expectedFiles.
    files.sort();
    return files;
}

QStringList expectedFiles(const std::vector<Expected>& receipts)
{
    // Every complete run writes the combined PDF and the register besides one PDF per receipt.
    QStringList files{combinedFileName(kYear), registerFileName(kYear)};
    for (const Expected& e : receipts) files << e.file;
    files.sort();
    return files;
}

// The pages of a PDF as pdftotext reads them.
QStringList pdfPages(const QString& pdf)
{
    // pdftotext ends every page with a form feed, so splitting on it yields one piece per page
    // plus a trailing remainder.
    QStringList pages = pdfText(pdf).split(u'\f');
    // Drops that whitespace-only remainder, so the size equals the page count.
    if (!pages.isEmpty() && squeezed(pages.last()).isEmpty()) pages.removeLast();
    return pages;
}

// While it stands, no file of this program may grow past `bytes`: writes
// fail as on a full disk (instead of the signal that would end the program).
class DiskFullAfter {
public:
    explicit DiskFullAfter(rlim_t bytes)
    {
        // Keeps the current limits so the destructor can put them back.
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which would end the process by default. Ignored,
        // the offending write fails with an error the program has to report instead.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered; the hard limit stays as it was, so the destructor's
        // restore is allowed.
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~DiskFullAfter()
    {
        // The limit goes back first, then the old handler. A write between the two steps cannot
        // then stop the process.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_old{};
    void (*m_handler)(int) = nullptr;
};

// The register's data rows (after the title and heading rows), as shown.
QList<QList<WorkbookCell>> registerRows(const QString& folder)
{
    // Each cell carries its shown text and whether it is stored as a number.
    QList<QList<WorkbookCell>> rows = readWorkbookCells(QDir(folder).filePath(registerFileName(kYear)));
    return rows.mid(3);  // "#SHEET", the title row, the heading row
}

}  // namespace

class TestReceiptBatch : public QObject {
    Q_OBJECT

    std::unique_ptr<TestContext> t;
    // Every output folder lives under this directory, which is removed when the test object goes
    // away.
    QTemporaryDir dir;
    int folders = 0;

    // Each call names a fresh, not yet created folder (out1, out2, …). Creating it is left to the
    // batch, which nothingToIssue relies on.
    QString newFolder() { return dir.filePath(QStringLiteral("out%1").arg(++folders)); }

    // skipEmpty defaults to true, which drops receipts whose year sums to nothing.
    Options options(bool byFamily, bool skipEmpty = true)
    {
        Options o;
        o.year = kYear;
        o.byFamily = byFamily;
        o.skipEmpty = skipEmpty;
        o.church.category = QStringLiteral("대한예수교장로회");
        o.church.churchName = QStringLiteral("사랑교회");
        o.church.taxId = QStringLiteral("123-82-00001");
        o.church.churchAddress = QStringLiteral("서울시 중구 세종대로 1");
        o.church.signer = QStringLiteral("김목사");
        // The issue date is passed as text with its uneven spacing, exactly as the receipt prints
        // it.
        o.church.issueDate = QStringLiteral("2025 년1 월10 일");
        return o;
    }
    // The layout every direct batch run renders with. It is built anew on each call from a fresh
    // report object.
    static ReportLayout currentForm() { return TFrmPrintDetailReport5().layout(); }

    // The whole batch as the window runs it, without the window: plan,
    // receipts, register.
    Outcome runBatch(const Options& o, const QString& folder, const std::function<void(int)>& onProgress = {},
                     std::vector<Receipt>* planned = nullptr)
    {
        // The plan holds every receipt the run will write, in member order; the callback's counts
        // refer to it.
        const std::vector<Receipt> receipts = plan(t->dm(), o);
        std::atomic_bool cancel{false};
        // The callback receives how many receipts are done so far. The receipt pointer is not used
        // here.
        const Outcome out = writeReceipts(receipts, o, currentForm(), folder, cancel, [&](int done, const Receipt*) {
            if (onProgress) onProgress(done);
            // Only a run with a progress callback sets the flag, once two are reported done.
            // cancelledRunLeavesOnlyCompleteFiles then expects three written.
            if (onProgress && done >= 2) cancel = true;
        });
        // The register is written only after at least one receipt. It lists exactly the first
        // out.written planned receipts, the ones on disk.
        if (out.written > 0)
            writeRegister(QDir(folder).filePath(registerFileName(kYear)), kYear,
                          {receipts.begin(), receipts.begin() + out.written}, false);
        // The caller gets the plan so a report can state the planned count.
        if (planned) *planned = receipts;
        return out;
    }

    TFrmPrintDetail* openWindow()
    {
        auto* w = new TFrmPrintDetail(**t);
        // close() then deletes the window, so tests keep it in a QPointer.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return w;
    }

private Q_SLOTS:
    void initTestCase()
    {
        WindowDriver::useProgramFonts();
        // Every PDF check compares Korean text, so the whole run stops here without a Korean font.
        QVERIFY(WindowDriver::koreanFontInstalled());
    }

    void init()
    {
        // Runs before every test: empty tables, a login to the fixture church and the fixture.
        // Members added by one test, as in cancelFromTheProgressDialog, do not reach the next.
        t = emptyTablesAndLogin(kChurch);
        fixtureChurch();
    }

    // ---- names and numbers ----

    void namesAndNumbers()
    {
        QCOMPARE(receiptFileName(2024, QStringLiteral("25"), QStringLiteral("홍 길동/Jr.")),
                 QStringLiteral("2024_25_홍 길동_Jr.pdf"));
        QCOMPARE(combinedFileName(2024), QStringLiteral("2024_전체.pdf"));
        QCOMPARE(registerFileName(2024), QStringLiteral("2024_발급대장.xlsx"));
        QCOMPARE(defaultFolderName(2023), QStringLiteral("기부금영수증_2023"));
        // The member number is trimmed and padded to six digits. A longer number stays whole
        // rather than being cut.
        QCOMPARE(receiptNumber(2024, QStringLiteral("123")), QStringLiteral("2024-000123"));
        QCOMPARE(receiptNumber(2024, QStringLiteral(" 7 ")), QStringLiteral("2024-000007"));
        QCOMPARE(receiptNumber(2024, QStringLiteral("1234567")), QStringLiteral("2024-1234567"));
    }

    // The figures do not depend on the order in which the sums arrive: a
    // single receipt and a batch read them with different statements.
    void sumsAreTheSameInAnyOrder()
    {
        std::vector<KindMonthSum> sums;
        const double cents[] = {0.1, 0.2, 0.3, 1234.56, 0.07, 99.99};
        for (int i = 0; i < 36; ++i)
            sums.push_back({i % 3 + 1, i % 12 + 1, (i / 12) % 2 ? kSunday : kTithe, cents[i % 6] * (i + 1), 1});
        const MonthlyTotals first = sumByMonth(sums);
        // A fixed seed, so any failing order repeats.
        std::mt19937 shuffle(7);
        for (int round = 0; round < 5; ++round) {
            std::shuffle(sums.begin(), sums.end(), shuffle);
            const MonthlyTotals again = sumByMonth(sums);
            // Exact == on doubles: the totals must match bit for bit, which only holds if
            // sumByMonth sets its own order of addition.
            QVERIFY(again.months == first.months);
            QVERIFY(again.kinds == first.kinds);
            QVERIFY(again.total == first.total);
            QCOMPARE(again.monthKinds, first.monthKinds);
        }
        // rowCount counts the input rows, 36, not the distinct month-kind pairs.
        QCOMPARE(first.rowCount, 36);
        // Month 1 gets rows from i=0 (tithe) and i=12 (Sunday), listed tithe first.
        QCOMPARE(first.monthKinds[0], (QStringList{kTithe, kSunday}));
    }

    // ---- the batch ----

    void batchWritesExactlyTheExpectedFiles_data()
    {
        QTest::addColumn<bool>("byFamily");
        QTest::newRow("one receipt per member") << false;
        QTest::newRow("one receipt per family") << true;
    }
    void batchWritesExactlyTheExpectedFiles()
    {
        QFETCH(bool, byFamily);
        const std::vector<Expected> expected = expectedReceipts(byFamily);
        const QString folder = newFolder();
        // No progress callback, so runBatch never cancels.
        const Outcome out = runBatch(options(byFamily), folder);
        QVERIFY2(out.error.isEmpty(), qPrintable(out.error));
        QCOMPARE(out.written, static_cast<int>(expected.size()));
        QVERIFY(!out.cancelled);
        QVERIFY(out.combinedWritten);
        // An exact list: no extra, temporary or partial file may remain.
        QCOMPARE(filesIn(folder), expectedFiles(expected));

        // The combined PDF: one page per receipt, in member order.
        const QStringList pages = pdfPages(QDir(folder).filePath(combinedFileName(kYear)));
        // One page per receipt, in the same member order as expectedReceipts.
        QCOMPARE(pages.size(), static_cast<int>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            const QString page = squeezed(pages[static_cast<int>(i)]);
            const Expected& e = expected[i];
            QVERIFY2(page.contains(squeezed(e.name)), qPrintable(e.name));
            QVERIFY2(page.contains(receiptNumber(kYear, e.number)), qPrintable(e.number));
            // The total must appear formatted as the grid shows it, e.g. 163000 as "163,000".
            QVERIFY2(page.contains(Formats::gridAmount(e.total, false)), qPrintable(e.name));
            // Each receipt's own file holds the same page.
            const QStringList own = pdfPages(QDir(folder).filePath(e.file));
            QCOMPARE(own.size(), 1);
            // The receipt's own file must render the same page as the combined PDF, compared
            // without whitespace.
            QCOMPARE(squeezed(own.first()), page);
        }

        // The register: every receipt with its totals as numbers.
        const QList<QList<WorkbookCell>> rows = registerRows(folder);
        QCOMPARE(rows.size(), static_cast<int>(expected.size()));
        const QList<QList<WorkbookCell>> all = readWorkbookCells(QDir(folder).filePath(registerFileName(kYear)));
        QStringList heading;
        // Row 2 is the heading, after the sheet marker and the title.
        for (const WorkbookCell& c : all.value(2)) heading << c.text;
        QCOMPARE(heading, (QStringList{"영수증번호", "교인번호", "성명", "주소", "합계", kThanks, kBuilding, kTithe,
                                       kSunday, "파일명"}));
        for (size_t i = 0; i < expected.size(); ++i) {
            const QList<WorkbookCell>& row = rows[static_cast<int>(i)];
            const Expected& e = expected[i];
            QCOMPARE(row.value(0).text, receiptNumber(kYear, e.number));
            QCOMPARE(row.value(1).text, e.number);
            QVERIFY(!row.value(1).number);  // member numbers stay text
            QCOMPARE(row.value(2).text, e.name);
            // Column 4 is the total, 5 to 8 the kinds in heading order, 9 the file name; column 3,
            // the address, is not checked.
            QCOMPARE(row.value(4).text, Formats::gridAmount(e.total, false));
            QVERIFY(row.value(4).number);
            for (int k = 0; k < 4; ++k) {
                QCOMPARE(row.value(5 + k).text, e.amounts[k]);
                // Blank kind cells are only checked for empty text; filled ones must be numbers as
                // well.
                if (!e.amounts[k].isEmpty()) QVERIFY(row.value(5 + k).number);
            }
            QCOMPARE(row.value(9).text, e.file);
        }
    }

    // The current form carries the gift table by month, with the kinds, under
    // code 41; separately managed kinds and anonymous gifts count.
    void currentFormPrintsTheMonths()
    {
        const QString folder = newFolder();
        QVERIFY(runBatch(options(false), folder).error.isEmpty());
        const QString first = squeezed(pdfText(QDir(folder).filePath(QStringLiteral("2024_3_김가장.pdf"))));
        // January merges member 3's tithe and Sunday into one row: 50,000+10,000=60,000.
        for (const char* text : {"일련번호", "2024-000003", "2024-01십일조,주일헌금60,000", "2024-03건축헌금100,000",
                                 "2024-12감사헌금3,000", "합계163,000", "금전", "종교단체", "123-82-00001",
                                 "위와같이기부금을기부받았음을증명합니다.", "대한예수교장로회사랑교회"})
            QVERIFY2(first.contains(squeezed(QString::fromUtf8(text))), text);
        // Member 3 gave nothing in February; member 4's February gifts belong on member 4's own
        // receipt in a run by member.
        QVERIFY(!first.contains(QStringLiteral("2024-02")));
        QVERIFY(!first.contains(QStringLiteral("888,888")));  // the other church's gift
        const QString anonymous = squeezed(pdfText(QDir(folder).filePath(QStringLiteral("2024_12_최익명.pdf"))));
        // The anonymous 15,000 and the named 5,000 share one May row: 20,000.
        QVERIFY(anonymous.contains(QStringLiteral("2024-05감사헌금,주일헌금20,000")));
    }

    void emptyReceiptsOnlyWhenAsked()
    {
        const QString folder = newFolder();
        // skipEmpty is false here.
        QVERIFY(runBatch(options(false, false), folder).error.isEmpty());
        // The member whose gifts cancel out gets a receipt without an amount;
        // the member with nothing in the year gave nothing to list.
        QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("2024_30_오정정.pdf"))));
        QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("2024_20_정없음.pdf"))));
        // Six pages: the five of the default run plus member 30's zero receipt. Members 13 and 20,
        // with no row in the year, still get none.
        QCOMPARE(pdfPages(QDir(folder).filePath(combinedFileName(kYear))).size(), 6);
    }

    // A church's year is read in parts by member number: joined, the parts are
    // the sums of one statement over the same givers, in the same order,
    // whatever the number of parts; a stop after the first part reads nothing.
    void yearSumsInPartsEqualOneStatement()
    {
        // Renders each summed row as giver/month/kind=amount x count, so lists compare as text,
        // order included.
        auto listed = [](const std::vector<KindMonthSum>& sums) {
            QStringList out;
            for (const KindMonthSum& s : sums)
                out << QStringLiteral("%1/%2/%3=%4x%5").arg(s.perNum).arg(s.month).arg(s.kind).arg(s.cash).arg(s.count);
            return out;
        };
        // Includes 13 (no gifts), 20 (only 2023) and 99 (no member row).
        const QStringList givers{"3", "4", "7", "12", "13", "20", "25", "30", "99"};
        const QStringList expected = listed(yearSums(t->dm(), kYear, givers));
        // Twelve rows: four for member 3, two each for 4 and 12, and one each for 7, 25, 30 and
        // 99.
        QCOMPARE(expected.size(), 12);
        // From a single part up to more parts than there are givers.
        for (int ranges : {1, 2, 3, 7, 200}) {
            std::vector<int> seen;
            const auto parts = yearSumsOfAll(t->dm(), kYear, [&seen](int done, int count) {
                // Packs done and count into one int (done×1000+count) for the checks below.
                seen.push_back(done * 1000 + count);
                // Returning true lets the read go on to the next part.
                return true;
            }, ranges);
            QVERIFY(parts);
            QCOMPARE(listed(*parts), expected);
            QVERIFY(!seen.empty());
            // The last call has done equal to count.
            QCOMPARE(seen.back() / 1000, seen.back() % 1000);  // the last part reports the count
        }
        // A callback returning false on its first call stops the read, and the result is empty.
        QVERIFY(!yearSumsOfAll(t->dm(), kYear, [](int, int) { return false; }, 3));
    }

    void tickedMembersGetTheirReceipt()
    {
        Options o = options(false, false);
        o.givers = Givers::Ticked;
        // The spaces around 12 are trimmed. The receipts follow member order, not the order
        // ticked.
        o.ticked = {QStringLiteral("13"), QStringLiteral(" 12 ")};
        const std::vector<Receipt> receipts = plan(t->dm(), o);
        QCOMPARE(receipts.size(), size_t(2));
        QCOMPARE(receipts[0].member.name, QStringLiteral("최익명"));
        QCOMPARE(receipts[0].totals.total, 20000.0);
        QCOMPARE(receipts[1].member.name, QStringLiteral("최자녀"));
        // With skipEmpty off, a ticked member without gifts still gets a receipt, with empty
        // totals.
        QVERIFY(receipts[1].totals.empty());
        o.byFamily = true;
        const std::vector<Receipt> family = plan(t->dm(), o);
        QCOMPARE(family.size(), size_t(1));
        // By family, the two ticked members of F2 form one receipt that lists both as givers.
        QCOMPARE(family[0].givers, (QStringList{"12", "13"}));
    }

    void secondRunGivesTheSameNumbers()
    {
        const QString first = newFolder(), second = newFolder();
        QVERIFY(runBatch(options(true), first).error.isEmpty());
        QVERIFY(runBatch(options(true), second).error.isEmpty());
        QCOMPARE(filesIn(first), filesIn(second));
        auto texts = [](const QList<QList<WorkbookCell>>& rows) {
            QStringList out;
            for (const auto& row : rows)
                for (const WorkbookCell& c : row) out << c.text + (c.number ? "#" : "");
            return out;
        };
        QCOMPARE(texts(registerRows(first)), texts(registerRows(second)));
        QCOMPARE(pdfText(QDir(first).filePath(combinedFileName(kYear))),
                 pdfText(QDir(second).filePath(combinedFileName(kYear))));
        // Into the same folder again: the files are replaced, none added.
        QVERIFY(runBatch(options(true), first).error.isEmpty());
        QCOMPARE(filesIn(first), filesIn(second));
    }

    // "취소" stops after the receipt being written: the files there are whole
    // and the register and the combined PDF list exactly those receipts.
    void cancelledRunLeavesOnlyCompleteFiles()
    {
        const QString folder = newFolder();
        std::vector<Receipt> planned;
        // The empty progress lambda is what makes runBatch cancel once two are done.
        const Outcome out = runBatch(options(false), folder, [](int) {}, &planned);
        QVERIFY(out.cancelled);
        QVERIFY(out.error.isEmpty());
        QCOMPARE(out.written, 3);  // cancelled while the third was being written
        std::vector<Expected> expected = expectedReceipts(false);
        expected.resize(3);
        QCOMPARE(filesIn(folder), expectedFiles(expected));
        QCOMPARE(registerRows(folder).size(), 3);
        QCOMPARE(pdfPages(QDir(folder).filePath(combinedFileName(kYear))).size(), 3);
        for (const Expected& e : expected) QCOMPARE(pdfPages(QDir(folder).filePath(e.file)).size(), 1);
        // Five planned, no register error.
        const BatchReport report = batchReport(out, static_cast<int>(planned.size()), {}, folder);
        QVERIFY(!report.failed);
        QVERIFY2(report.text.contains(QStringLiteral("전체 5건 중 영수증 3건을 저장했습니다")), qPrintable(report.text));
    }

    void aFolderThatCannotBeMadeWritesNothing()
    {
        // A plain file where a directory is needed, so the folder below it cannot be made.
        const QString blocker = dir.filePath(QStringLiteral("a-file"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString folder = blocker + QStringLiteral("/receipts");
        const Outcome out = runBatch(options(false), folder);
        QCOMPARE(out.written, 0);
        QVERIFY(out.error.contains(QStringLiteral("폴더를 만들 수 없습니다")));
        // Five planned receipts, none saved.
        const BatchReport report = batchReport(out, 5, {}, folder);
        QVERIFY(report.failed);
        QVERIFY(report.text.contains(QStringLiteral("저장된 영수증은 없습니다.")));
        QVERIFY(!report.text.contains(QStringLiteral("저장했습니다")));
    }

    // A receipt that cannot be written stops the run with the member's name;
    // what was written before stays, listed in the register.
    void aFailedReceiptNamesTheMember()
    {
        const QString folder = newFolder();
        // A directory under the second receipt's file name makes that receipt's write fail.
        QVERIFY(QDir().mkpath(QDir(folder).filePath(QStringLiteral("2024_4_이아내.pdf"))));  // in the way
        const Outcome out = runBatch(options(false), folder);
        QCOMPARE(out.written, 1);
        QVERIFY2(out.error.startsWith(QStringLiteral("4 이아내의 영수증을 쓰지 못했습니다")), qPrintable(out.error));
        // The combined PDF is still written, holding only the receipt that got through.
        QVERIFY(out.combinedWritten);
        QCOMPARE(registerRows(folder).size(), 1);
        QCOMPARE(registerRows(folder).first().value(2).text, QStringLiteral("김가장"));
        QCOMPARE(pdfPages(QDir(folder).filePath(combinedFileName(kYear))).size(), 1);
        std::vector<Expected> before = expectedReceipts(false);
        before.resize(2);  // the first written, the second's name taken by a folder
        QCOMPARE(filesIn(folder), expectedFiles(before));
        const BatchReport report = batchReport(out, 5, {}, folder);
        QVERIFY(report.failed);
        QVERIFY(report.text.contains(QStringLiteral("4 이아내")));
        QVERIFY(report.text.contains(QStringLiteral("영수증 1건은 저장되어 있습니다(발급대장에 적혀 있습니다).")));
    }

    // The disk fills while the first receipt is written: the run stops with
    // that member's name and leaves no file, not even a partial one.
    void aFullDiskStopsAndLeavesNothing()
    {
        const QString folder = newFolder();
        // The folder exists beforehand, so the failure comes from writing, not from making it.
        QVERIFY(QDir().mkpath(folder));
        const Options o = options(false);
        // Planning and the layout come before the limit, so only writeReceipts runs under it.
        const std::vector<Receipt> receipts = plan(t->dm(), o);
        const ReportLayout layout = currentForm();
        Outcome out;
        {
            // 8 KiB per file. The run is expected to fail on the very first receipt, member 3.
            const DiskFullAfter full(8 * 1024);
            std::atomic_bool cancel{false};
            out = writeReceipts(receipts, o, layout, folder, cancel);
        }
        QCOMPARE(out.written, 0);
        QVERIFY(!out.combinedWritten);
        QVERIFY2(out.error.startsWith(QStringLiteral("3 김가장의 영수증을 쓰지 못했습니다: ")), qPrintable(out.error));
        // Nothing is left: the partial first receipt and any combined file are gone.
        QCOMPARE(filesIn(folder), QStringList());
        const BatchReport report = batchReport(out, 5, {}, folder);
        QVERIFY(report.failed);
        QVERIFY(report.text.contains(QStringLiteral("저장된 영수증은 없습니다.")));
    }

    void registerFailureIsNotReportedAsDone()
    {
        Outcome out;
        // Every receipt and the combined PDF count as written; only the register error passed in
        // should make the report a failure.
        out.written = 5;
        out.combinedWritten = true;
        const BatchReport report = batchReport(out, 5, QStringLiteral("발급대장을 쓰지 못했습니다: 디스크 꽉 참"), "/x");
        QVERIFY(report.failed);
        QVERIFY(report.text.contains(QStringLiteral("발급대장을 쓰지 못했습니다")));
        // The report must not send the reader to a register that was not written.
        QVERIFY(!report.text.contains(QStringLiteral("발급대장에 적혀")));
        QVERIFY(!report.text.contains(QStringLiteral("저장했습니다")));
    }

    // Won sums with a fraction: each receipt prints its total rounded, the
    // register holds the exact sums and shows them as the receipts do, so that
    // its sums are the receipts' totals (and a row's kinds add up to its total).
    void registerHoldsTheExactSums()
    {
        // Giver 1 has Sunday 12,345.5 in January and tithe 0.4 in February, 12,345.9 in all. Giver
        // 2 has Sunday 12,345.5.
        const std::vector<KindMonthSum> sums{{1, 1, kSunday, 12345.5, 1},
                                             {1, 2, kTithe, 0.4, 1},
                                             {2, 1, kSunday, 12345.5, 1}};
        const std::vector<FamilyMember> members{{{QStringLiteral("1"), QStringLiteral("김성도"), QString()}, QString()},
                                                {{QStringLiteral("2"), QStringLiteral("박성도"), QString()},
                                                 QString()}};
        const std::vector<Receipt> receipts = receiptsFrom(sums, members, options(false));
        QCOMPARE(receipts.size(), std::size_t(2));
        // 12,345.9 prints rounded as 12,346.
        QCOMPARE(fieldsOf(receipts[0], options(false)).total, QStringLiteral("12,346"));
        const Register book = registerOf(receipts);
        QCOMPARE(book.kinds, (QStringList{kTithe, kSunday}));
        // Per-kind sums in register order, tithe then Sunday.
        QCOMPARE(book.rows[0].kinds, (std::vector<std::optional<double>>{0.4, 12345.5}));
        // Giver 2 has no tithe, so that cell holds no value rather than zero.
        QCOMPARE(book.rows[1].kinds, (std::vector<std::optional<double>>{std::nullopt, 12345.5}));
        const QString path = dir.filePath(QStringLiteral("exact.xlsx"));
        writeRegister(path, kYear, receipts, false);
        const QList<QStringList> shown = readWorkbook(path);  // "#SHEET", the title, the headings, the receipts
        QCOMPARE(shown.value(2).mid(4, 3), (QStringList{"합계", kTithe, kSunday}));
        // The tithe cell of the first receipt row shows blank although it holds 0.4 (see column
        // 5's numbers below), and the Sunday 12,345.5 shows as 12,346.
        QCOMPARE(shown.value(3).mid(4, 3), (QStringList{"12,346", "", "12,346"}));
        QCOMPARE(shown.value(4).mid(4, 3), (QStringList{"12,346", "", "12,346"}));
        const QList<double> totals = workbookColumnNumbers(path, 4);
        // Exact totals: 12,345.9+12,345.5=24,691.4, where adding the shown 12,346+12,346 would
        // give 24,692.
        QCOMPARE(totals, (QList<double>{12345.9, 12345.5}));
        QCOMPARE(totals[0], receipts[0].totals.total);
        QCOMPARE(totals[0] + totals[1], receipts[0].totals.total + receipts[1].totals.total);
        // Only one number in the tithe column; giver 2's empty cell holds none.
        QCOMPARE(workbookColumnNumbers(path, 5), QList<double>{0.4});
        QCOMPARE(workbookColumnNumbers(path, 6), (QList<double>{12345.5, 12345.5}));
    }

    // ---- the same figures as the single receipt ----

    // Every receipt of the batch prints what the receipt window prints for
    // the same member (and, by family, for the same family).
    void batchAmountsEqualTheSingleReceipt_data()
    {
        QTest::addColumn<bool>("byFamily");
        QTest::newRow("members") << false;
        QTest::newRow("families") << true;
    }
    void batchAmountsEqualTheSingleReceipt()
    {
        QFETCH(bool, byFamily);
        const Options o = options(byFamily);
        const std::vector<Receipt> receipts = plan(t->dm(), o);
        QCOMPARE(receipts.size(), expectedReceipts(byFamily).size());
        QPointer<TFrmPrintDetail> w = openWindow();
        // Item0 is the family option, Item1 the per-member one.
        WindowDriver::child<QRadioButton>(w, byFamily ? "RadioGroup2Item0" : "RadioGroup2Item1")->click();
        for (const Receipt& r : receipts) {
            w->Edit4->setText(r.member.perNum);
            // Loads the member typed in Edit4 into the window's single receipt.
            w->SpeedButton5->click();
            const QHash<QString, QString> single = receiptTexts(w->receiptFields());
            const QHash<QString, QString> batch = receiptTexts(fieldsOf(r, o));
            QStringList compared;
            for (auto it = single.cbegin(); it != single.cend(); ++it) {
                const QString& key = it.key();
                // Only the amount, the serial number and the Content and Year fields are compared.
                if (key == "Amount" || key == "SerialNumber" || key.startsWith("Content") || key.startsWith("Year")) {
                    QVERIFY2(batch.value(key) == it.value(),
                             qPrintable(r.member.name + u' ' + key + u' ' + it.value() + " != " + batch.value(key)));
                    compared << key;
                }
            }
            // More than 60 compared keys shows that the month table's fields took part, not only a
            // few heading fields.
            QVERIFY(compared.size() > 60);
            // The window did produce an amount, so the comparison is not between two empty forms.
            QVERIFY(!single.value("Amount").isEmpty());
        }
        w->close();
    }

    // ---- the window ----

    void batchFromTheWindow()
    {
        QPointer<TFrmPrintDetail> w = openWindow();
        QVERIFY(w->BitBtnBatch->isEnabled());
        // The tax number typed in the window must appear on the dialog's church line.
        w->Edit12->setText(QStringLiteral("123-82-00001"));
        const QString folder = newFolder();
        QString progressLabel, cancelText;
        std::shared_ptr<bool> progressSeen;
        // The handler runs on the next modal dialog of that type. The returned flag is set once it
        // has run, which the checks after the click rely on.
        auto seen = WindowDriver::whenModal<ReceiptBatchDialog>([&](ReceiptBatchDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("기부금 영수증 일괄 출력"));
            QCOMPARE(d->BatchYear->value(), 2023);  // last year
            QCOMPARE(d->BatchLayout->count(), 5);
            QCOMPARE(d->BatchLayout->currentText(), QStringLiteral("기부금 납입 증명서"));
            QCOMPARE(d->BatchLayout->itemText(kCurrentForm), QStringLiteral("기부금 영수증(현행 서식)"));
            QVERIFY(d->BatchSkipEmpty->isChecked());
            QVERIFY(!d->BatchTicked->isEnabled());  // nothing ticked in the window
            QVERIFY(d->BatchFolder->text().endsWith(QStringLiteral("기부금영수증_2023")));
            d->BatchYear->setValue(kYear);
            // Changing the year rewrites the default folder name.
            QVERIFY(d->BatchFolder->text().endsWith(QStringLiteral("기부금영수증_2024")));
            QVERIFY(d->BatchChurch->text().contains(QStringLiteral("대한예수교장로회 사랑교회")));
            QVERIFY(d->BatchChurch->text().contains(QStringLiteral("고유번호 123-82-00001")));
            d->BatchLayout->setCurrentIndex(kCurrentForm);
            d->BatchFolder->setText(folder);
            WindowDriver::shot(d, QStringLiteral("receipt-batch-dialog"));
            // Registered before Start, since the progress dialog only opens after that click.
            progressSeen = WindowDriver::whenModal<QProgressDialog>([&](QProgressDialog* p) {
                progressLabel = p->labelText();
                for (auto* b : p->findChildren<QPushButton*>()) cancelText = b->text();
            });
            d->BatchStart->click();
        });
        w->BitBtnBatch->click();
        QVERIFY(*seen);
        QVERIFY(progressSeen && *progressSeen);
        // The label counts against the five planned receipts.
        QVERIFY2(progressLabel.contains(QStringLiteral(" / 5")), qPrintable(progressLabel));
        QCOMPARE(cancelText, QStringLiteral("취소"));
        // Exactly one message, the final Information, with no warning before it.
        QCOMPARE(t->messages->shown.size(), 1);
        QCOMPARE(t->messages->shown.first().icon, MsgIcon::Information);
        QVERIFY2(t->messages->last().startsWith(QStringLiteral("기부금 영수증 5건을 저장했습니다.")),
                 qPrintable(t->messages->last()));
        QCOMPARE(filesIn(folder), expectedFiles(expectedReceipts(false)));
        // Pictures of the combined PDF's pages.
        const QString shots = qEnvironmentVariable("QUORINEL_SHOT_DIR");
        if (!shots.isEmpty()) {
            QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("90"),
                               QDir(folder).filePath(combinedFileName(kYear)), shots + QStringLiteral("/batch-page")});
        }
        w->close();
    }

    void cancelFromTheProgressDialog()
    {
        // Enough givers that "취소" comes while receipts are still being written.
        for (int n = 100; n < 140; ++n) {
            person(n, QStringLiteral("성도%1").arg(n), {});
            give(n, "2024-08-15", kSunday, 1000 * n);
        }
        QPointer<TFrmPrintDetail> w = openWindow();
        const QString folder = newFolder();
        auto seen = WindowDriver::whenModal<ReceiptBatchDialog>([&](ReceiptBatchDialog* d) {
            d->BatchYear->setValue(kYear);
            d->BatchFolder->setText(folder);
            WindowDriver::whenModal<QProgressDialog>([](QProgressDialog* p) {
                // Waits, letting events run, until the first receipt is reported before pressing
                // the cancel button.
                QTRY_VERIFY(p->value() >= 1);  // the first receipt is written
                for (auto* b : p->findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("취소")) b->click();
            });
            d->BatchStart->click();
        });
        w->BitBtnBatch->click();
        QVERIFY(*seen);
        QVERIFY2(t->messages->last().startsWith(QStringLiteral("일괄 출력을 취소했습니다. 전체 45건 중")),
                 qPrintable(t->messages->last()));
        const int written = registerRows(folder).size();
        // At least the first receipt is saved, and fewer than all 45.
        QVERIFY(written >= 1 && written < 45);
        // Each saved receipt plus the combined PDF and the register.
        QCOMPARE(filesIn(folder).size(), written + 2);
        QCOMPARE(pdfPages(QDir(folder).filePath(combinedFileName(kYear))).size(), written);
        w->close();
    }

    // The members ticked in the window's family list, and the family option
    // as the window has it.
    void tickedMembersFromTheWindow()
    {
        QPointer<TFrmPrintDetail> w = openWindow();
        WindowDriver::child<QRadioButton>(w, "RadioGroup2Item0")->click();  // "가족기록포함"
        w->Edit4->setText(QStringLiteral("3"));
        w->SpeedButton5->click();
        // The family list shows member 3 and member 4.
        QCOMPARE(w->RxCB->count(), 2);
        w->RxCB->item(1)->setCheckState(Qt::Unchecked);  // 4 이아내
        const QString folder = newFolder();
        auto seen = WindowDriver::whenModal<ReceiptBatchDialog>([&](ReceiptBatchDialog* d) {
            QVERIFY(d->BatchTicked->isEnabled());
            // The dialog takes the family option from the window.
            QVERIFY(d->BatchFamily->isChecked());
            d->BatchYear->setValue(kYear);
            d->BatchTicked->setChecked(true);
            d->BatchFolder->setText(folder);
            d->BatchStart->click();
        });
        w->BitBtnBatch->click();
        QVERIFY(*seen);
        std::vector<Expected> own = expectedReceipts(false);
        own.resize(1);
        QCOMPARE(filesIn(folder), expectedFiles(own));
        // With only member 3 ticked, the total is his own 163,000, not the family's 213,000.
        QCOMPARE(registerRows(folder).first().value(4).text, QStringLiteral("163,000"));
        w->close();
    }

    void nothingToIssue()
    {
        QPointer<TFrmPrintDetail> w = openWindow();
        const QString folder = newFolder();
        auto seen = WindowDriver::whenModal<ReceiptBatchDialog>([&](ReceiptBatchDialog* d) {
            // No gift falls in 2019.
            d->BatchYear->setValue(2019);
            d->BatchFolder->setText(folder);
            d->BatchStart->click();
        });
        w->BitBtnBatch->click();
        QVERIFY(*seen);
        QCOMPARE(t->messages->texts(), QStringList{QStringLiteral("출력할 기부금 영수증이 없습니다.")});
        // With nothing to issue, the folder is not even created.
        QVERIFY(!QDir(folder).exists());
        w->close();
    }
};

// With widgets linked in, QTEST_MAIN creates the application object the windows and dialogs need.
QTEST_MAIN(TestReceiptBatch)
#include "tst_receiptbatch.moc"
