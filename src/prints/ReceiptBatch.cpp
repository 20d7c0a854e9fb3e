/*
 * Turns a year's offering sums into donation receipts and writes them. plan reads per-kind,
 * per-month sums for the ticked members or for all givers, and receiptsFrom groups members into
 * one receipt per family or per member. writeReceipts renders each receipt into its own PDF and
 * into a combined PDF, and writeRegister writes a workbook of the written receipts. Each file goes
 * through QSaveFile inside CheckedFile, so a short write or failed commit leaves nothing in the
 * target's place.
 */
#include "prints/ReceiptBatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "base/Formats.h"
#include "base/common.h"
#include "prints/UnitPrintDetailReport.h"
#include "report/ReportRenderer.h"

using namespace DonationReceipt;

namespace ReceiptBatch {

namespace {

// Receipts are grouped by family code as the database compares them: letter
// case and blanks around them do not count.
QString familyKey(const FamilyMember& m, bool byFamily)
{
    // The prefixes keep a family code apart from a member number; folding the case makes "ab" and
    // "AB" both key "Fab", while a member with no code and number 17 keys "M17".
    if (byFamily && !m.familyCode.isEmpty()) return QStringLiteral("F") + m.familyCode.toCaseFolded();
    return QStringLiteral("M") + m.member.perNum;
}

// Rounded half away from zero to 2 places: 0.004 counts as zero, -0.005 becomes -0.01 and does
// not.
bool zeroAsPrinted(double total) { return Formats::roundHalfAway(total, 2) == 0; }

QString describe(const Receipt& r) { return r.member.perNum + u' ' + r.member.name; }

void preparePdfWriter(QPdfWriter& writer, const ReportLayout& layout)
{
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), layout.orientation, QMarginsF()));
    writer.setTitle(layout.documentName);
    writer.setCreator(QStringLiteral("QuorinelContri"));
}

// A file written beside its place and moved there only when whole. The PDF
// writer does not look at what a write returns, and a full disk may show only
// there (a write cut short without an error): this device remembers it.
class CheckedFile : public QIODevice {
public:
    explicit CheckedFile(const QString& path) : m_file(path)
    {
        // The device opens only when the save file did; otherwise isOpen() stays false.
        // Unbuffered, so every write goes straight to writeData.
        if (m_file.open(QIODevice::WriteOnly)) open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    // True when every byte went out and the file now stands in its place.
    bool commit()
    {
        // Closed before the check so that nothing is left pending.
        close();
        if (m_short) {
            m_file.cancelWriting();
            return false;
        }
        // QSaveFile's commit moves the finished temporary file into the target's place.
        return m_file.commit();
    }
    void discard() { m_file.cancelWriting(); }
    QString failure() const
    {
        // With no file error, the failure is taken to be a write that came up short.
        return m_file.error() != QFileDevice::NoError ? m_file.errorString()
                                                      : QStringLiteral("파일을 끝까지 쓰지 못했습니다(디스크 공간 부족).");
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        // After one short write every later write fails, and a partial count also marks the file
        // short.
        const qint64 written = m_short ? -1 : m_file.write(data, len);
        if (written != len) m_short = true;
        return written;
    }

private:
    QSaveFile m_file;
    bool m_short = false;
};

// A PDF of receipt pages: the single receipt's file and the combined one.
// It is kept only when it holds a page and was written whole.
class PdfFile {
public:
    PdfFile(const QString& path, const ReportLayout& layout) : m_file(path)
    {
        // Without an open file no writer is made and the painter stays inactive, so opened() is
        // false.
        if (!m_file.isOpen()) return;
        m_writer = std::make_unique<QPdfWriter>(&m_file);
        preparePdfWriter(*m_writer, layout);
        m_painter.begin(m_writer.get());
    }
    bool opened() const { return m_painter.isActive(); }
    QString failure() const { return m_file.failure(); }
    void add(const ReportRenderer& page)
    {
        // A new page comes before each page but the first.
        if (m_pages++ > 0) m_writer->newPage();
        page.paintPage(m_painter, 0);
    }
    // True when the file now stands complete in its place.
    bool finish()
    {
        // An inactive painter counts as painted; with no pages the file is discarded regardless.
        const bool painted = !m_painter.isActive() || m_painter.end();
        // The writer goes before the file is committed or discarded.
        m_writer.reset();
        if (m_pages > 0 && painted) return m_file.commit();
        m_file.discard();
        return false;
    }

private:
    CheckedFile m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    int m_pages = 0;
};

// An amount of the register: the exact value, shown as the receipts show it.
QVariant amountCell(double value, bool dollarMode)
{
    // sheetAmount pairs the exact value with the text the receipts print.
    return sheetAmount(value, Formats::gridAmount(value, dollarMode));
}

}  // namespace

QString receiptFileName(int year, const QString& perNum, const QString& name)
{
    return QString::number(year) + u'_' + safeFileNamePart(perNum) + u'_' + safeFileNamePart(name) +
           QStringLiteral(".pdf");
}

QString combinedFileName(int year) { return QString::number(year) + QStringLiteral("_전체.pdf"); }
QString registerFileName(int year) { return QString::number(year) + QStringLiteral("_발급대장.xlsx"); }
QString defaultFolderName(int year) { return QStringLiteral("기부금영수증_") + QString::number(year); }

std::vector<Receipt> receiptsFrom(const std::vector<KindMonthSum>& sums, const std::vector<FamilyMember>& members,
                                  const Options& options)
{
    std::unordered_map<int, std::vector<KindMonthSum>> sumsByGiver;
    for (const KindMonthSum& s : sums) sumsByGiver[s.perNum].push_back(s);

    // Groups in the order of their lowest member number.
    std::vector<Receipt> groups;
    std::map<QString, size_t> groupOfKey;
    std::vector<std::vector<KindMonthSum>> groupSums;
    std::vector<const FamilyMember*> ordered;
    for (const FamilyMember& m : members) ordered.push_back(&m);
    // Sorted by numeric member number, so "9" comes before "10"; ties keep their input order, and
    // a number that does not parse counts as 0.
    std::stable_sort(ordered.begin(), ordered.end(), [](const FamilyMember* a, const FamilyMember* b) {
        return a->member.perNum.toLongLong() < b->member.perNum.toLongLong();
    });
    for (const FamilyMember* m : ordered) {
        // emplace keeps the first index for a key, so the lowest-numbered member gives the receipt
        // its member, number and file name.
        const auto [at, added] = groupOfKey.emplace(familyKey(*m, options.byFamily), groups.size());
        if (added) {
            groups.push_back({m->member, {}, {}, receiptNumber(options.year, m->member.perNum),
                              receiptFileName(options.year, m->member.perNum, m->member.name)});
            groupSums.emplace_back();
        }
        // Every member of the group is listed as a giver, found sums or not.
        groups[at->second].givers << m->member.perNum;
        const auto own = sumsByGiver.find(m->member.perNum.toInt());
        if (own != sumsByGiver.end())
            groupSums[at->second].insert(groupSums[at->second].end(), own->second.begin(), own->second.end());
    }
    std::vector<Receipt> receipts;
    for (size_t i = 0; i < groups.size(); ++i) {
        // The totals are summed over the sums of every member in the group.
        groups[i].totals = sumByMonth(groupSums[i]);
        // Skipped groups do not shift other receipt numbers, which come from member numbers.
        if (options.skipEmpty && zeroAsPrinted(groups[i].totals.total)) continue;
        receipts.push_back(std::move(groups[i]));
    }
    return receipts;
}

std::vector<Receipt> plan(TDM& dm, const Options& options) { return *plan(dm, options, {}); }

std::optional<std::vector<Receipt>> plan(TDM& dm, const Options& options, const RangeProgress& progress)
{
    const bool ticked = options.givers == Givers::Ticked;
    std::optional<std::vector<KindMonthSum>> read =
        ticked ? std::optional(yearSums(dm, options.year, options.ticked)) : yearSumsOfAll(dm, options.year, progress);
    if (!read) return std::nullopt;
    const std::vector<KindMonthSum>& sums = *read;
    // Ticked members get their receipt even without offerings (unless empty ones are skipped).
    QList<int> numbers = ticked ? memberNumbers(options.ticked) : QList<int>();
    if (!ticked)
        for (const KindMonthSum& s : sums)
            if (numbers.isEmpty() || numbers.back() != s.perNum) numbers << s.perNum;  // sums come by member
    return receiptsFrom(sums, membersOf(dm, numbers), options);
}

ReceiptFields fieldsOf(const Receipt& receipt, const Options& options)
{
    // Starts from the church fields of the options; the offering and resident numbers are cleared
    // for every receipt.
    ReceiptFields f = options.church;
    f.memberNumber = receipt.member.perNum;
    f.name = receipt.member.name;
    f.letterName = receipt.member.name;
    f.address = receipt.member.address;
    f.offeringNumber.clear();
    f.residentNumber.clear();
    f.year = QString::number(options.year);
    f.total = totalText(receipt.totals, f.dollarMode);
    f.serialNumber = receipt.number;
    f.contents = contentLines(receipt.totals, f.year);
    return f;
}

Outcome writeReceipts(const std::vector<Receipt>& receipts, const Options& options, const ReportLayout& layout,
                      const QString& folder, const std::atomic_bool& cancel, const Progress& progress)
{
    Outcome out;
    const QDir dir(folder);
    // An empty folder name is refused before mkpath; mkpath also succeeds when the folder exists.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        out.error = QStringLiteral("폴더를 만들 수 없습니다: ") + folder;
        return out;
    }
    // The combined file is opened first; if it cannot be, no receipt is written.
    PdfFile combined(dir.filePath(combinedFileName(options.year)), layout);
    if (!combined.opened()) {
        out.error = QStringLiteral("폴더에 쓸 수 없습니다: ") + folder + QStringLiteral(" (") + combined.failure() + u')';
        return out;
    }
    for (const Receipt& r : receipts) {
        // Checked before each receipt; receipts already written stay on disk.
        if (cancel) {
            out.cancelled = true;
            break;
        }
        // Called with the count so far and the receipt about to be written, and once at the end
        // with nullptr.
        if (progress) progress(out.written, &r);
        // A fresh copy per receipt, so no field carries over from the one before.
        ReportLayout filled = layout;
        fillReceiptLayout(filled, fieldsOf(r, options));
        const ReportRenderer page(std::move(filled), ReportData());
        PdfFile single(dir.filePath(r.fileName), layout);
        if (single.opened()) single.add(page);
        // A file that did not open has no page, so finish() fails and the batch stops here.
        if (!single.finish()) {
            out.error = describe(r) + QStringLiteral("의 영수증을 쓰지 못했습니다: ") + single.failure();
            break;
        }
        // Added to the combined file only after the single file stood complete, so both hold the
        // same receipts.
        combined.add(page);
        ++out.written;
    }
    if (progress) progress(out.written, nullptr);
    // Finished even after a stop or an error, keeping the pages already added; with no pages it is
    // discarded and no error is set.
    out.combinedWritten = combined.finish();
    if (out.written > 0 && !out.combinedWritten && out.error.isEmpty())
        out.error = combinedFileName(options.year) + QStringLiteral("을(를) 쓰지 못했습니다: ") + combined.failure();
    return out;
}

QString registerTitle(int year) { return QString::number(year) + QStringLiteral("년 기부금 영수증 발급대장"); }

Register registerOf(const std::vector<Receipt>& written)
{
    // The map gives the kind names sorted and once each; the register's kind columns follow that
    // order.
    std::map<QString, bool> kindSet;
    for (const Receipt& r : written)
        for (const auto& [kind, sum] : r.totals.kinds) kindSet[kind] = true;
    Register out;
    for (const auto& [kind, unused] : kindSet) out.kinds << kind;
    for (const Receipt& r : written) {
        RegisterRow row{r.number, r.member.perNum, r.member.name, r.member.address, r.totals.total, {}, r.fileName};
        for (const QString& kind : std::as_const(out.kinds)) {
            const auto sum = r.totals.kinds.find(kind);
            // A kind the receipt lacks stays empty, and its cell is left blank.
            row.kinds.push_back(sum == r.totals.kinds.end() ? std::nullopt : std::optional<double>(sum->second));
        }
        out.rows.push_back(std::move(row));
    }
    return out;
}

SheetTable registerTable(const Register& book, bool dollarMode)
{
    SheetTable t;
    t.header = {QStringLiteral("영수증번호"), QStringLiteral("교인번호"), QStringLiteral("성명"), QStringLiteral("주소"),
                QStringLiteral("합계")};
    t.amounts << 4;
    for (const QString& kind : book.kinds) {
        // Each kind column's index is recorded before its heading is added: with two kinds the
        // amount columns are 4, 5 and 6, and the file name is column 7.
        t.amounts << static_cast<int>(t.header.size());
        t.header << (kind.isEmpty() ? QStringLiteral("(종류 없음)") : kind);
    }
    t.header << QStringLiteral("파일명");
    for (const RegisterRow& r : book.rows) {
        QVariantList row{r.number, r.perNum, r.name, r.address, amountCell(r.total, dollarMode)};
        for (const std::optional<double>& sum : r.kinds)
            row << (sum ? amountCell(*sum, dollarMode) : QVariant(QString()));
        row << r.fileName;
        t.rows.push_back(std::move(row));
    }
    return t;
}

void writeRegister(const QString& path, int year, const std::vector<Receipt>& written, bool dollarMode)
{
    // The workbook library writes to a path: a temporary file beside the
    // register, then moved into place whole.
    QTemporaryFile draft(QFileInfo(path).absolutePath() + QStringLiteral("/.register-XXXXXX.xlsx"));
    if (!draft.open()) throw std::runtime_error(("발급대장을 쓸 수 없습니다: " + draft.errorString()).toStdString());
    // Closed so that the workbook library can write to it by path.
    draft.close();
    writeTitledWorkbook(draft.fileName(), registerTitle(year), registerTable(registerOf(written), dollarMode));
    QFile book(draft.fileName());
    CheckedFile target(path);
    // The finished workbook is copied through CheckedFile, so a failed copy leaves any earlier
    // register in place and throws.
    if (!book.open(QIODevice::ReadOnly) || !target.isOpen() || target.write(book.readAll()) < 0 || !target.commit())
        throw std::runtime_error(("발급대장을 쓸 수 없습니다: " + target.failure()).toStdString());
}

}  // namespace ReceiptBatch
