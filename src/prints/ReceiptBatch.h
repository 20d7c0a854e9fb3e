#pragma once
// The year-end batch of donation receipts: every giver's receipt of one year
// as its own PDF, all of them in one PDF for printing in one go, and the
// register workbook of what was issued.
//
// plan() reads the year's sums of all givers and their member rows in two
// statements on the calling thread (the connection's); writeReceipts() only
// paints and writes files and may run on a worker thread; writeRegister()
// lists what was written. The figures come from DonationReceipt::sumByMonth,
// the computation of the single receipt.
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

#include "model/SheetTable.h"
#include "prints/DonationReceipt.h"

class TDM;
struct ReportLayout;

namespace ReceiptBatch {

enum class Givers {
    OfTheYear,  // every member with offerings in the year
    Ticked,     // the members ticked in the receipt window's list
};

struct Options {
    int year = 0;
    Givers givers = Givers::OfTheYear;
    QStringList ticked;     // member numbers, for Givers::Ticked
    bool byFamily = false;  // one receipt per family code, as a single receipt sums a family
    bool skipEmpty = true;  // no receipt for a year's total of zero
    // Church data, issue date and amount mode as the receipt window holds them.
    DonationReceipt::ReceiptFields church;
};

struct Receipt {
    DonationReceipt::Member member;  // whose name and address the receipt prints
    QStringList givers;              // member numbers whose offerings it sums
    DonationReceipt::MonthlyTotals totals;
    QString number;                  // DonationReceipt::receiptNumber
    QString fileName;                // receiptFileName
};

// "2024_123_홍길동.pdf"
QString receiptFileName(int year, const QString& perNum, const QString& name);
QString combinedFileName(int year);   // "2024_전체.pdf"
QString registerFileName(int year);   // "2024_발급대장.xlsx"
QString defaultFolderName(int year);  // "기부금영수증_2024"

// The receipts for these sums and member rows: one per member, or one per
// family code (a member without one stands alone), named after its lowest
// member number and ordered by it. Givers without a member row get none.
std::vector<Receipt> receiptsFrom(const std::vector<DonationReceipt::KindMonthSum>& sums,
                                  const std::vector<DonationReceipt::FamilyMember>& members, const Options& options);
// Two statements: the year's sums of the givers, then their member rows.
std::vector<Receipt> plan(TDM& dm, const Options& options);
// The same with the sums of all givers read in parts under `progress`;
// nothing when it stopped the reading.
std::optional<std::vector<Receipt>> plan(TDM& dm, const Options& options,
                                         const DonationReceipt::RangeProgress& progress);

// What a receipt form prints for one receipt of the batch; no resident
// number and no offering number, which belong to a single receipt.
DonationReceipt::ReceiptFields fieldsOf(const Receipt& receipt, const Options& options);

struct Outcome {
    int written = 0;        // receipts written completely, from the first on
    bool cancelled = false;
    QString error;          // what stopped the run; empty when nothing failed
    bool combinedWritten = false;
};

// Called before each receipt with the number done so far and the receipt
// about to be written, and once more at the end (done == count, no receipt).
using Progress = std::function<void(int done, const Receipt* next)>;

// Writes one PDF per receipt and the combined PDF (one page per receipt
// written, in order) into `folder`, made when missing. Stops at the first
// failure, or after the current receipt once `cancel` is set. Every file is
// complete or absent: each is written beside its place and moved there when
// whole. Touches no database; safe on a worker thread.
Outcome writeReceipts(const std::vector<Receipt>& receipts, const Options& options, const ReportLayout& layout,
                      const QString& folder, const std::atomic_bool& cancel, const Progress& progress = {});

// A line of the register: a receipt with its total and its sum of each kind
// of the register (none where it has no offering of the kind).
struct RegisterRow {
    QString number, perNum, name, address;
    double total = 0;
    std::vector<std::optional<double>> kinds;
    QString fileName;
};
struct Register {
    QStringList kinds;  // every kind of the receipts, by name
    std::vector<RegisterRow> rows;
};
Register registerOf(const std::vector<Receipt>& written);
// The register as a workbook table: receipt number, member number, name,
// address, total, a column per kind and the file name; the amounts exact,
// shown as the receipts show them.
SheetTable registerTable(const Register& book, bool dollarMode);
QString registerTitle(int year);
// Writes the register of these receipts as a whole file. Throws
// std::runtime_error on failure.
void writeRegister(const QString& path, int year, const std::vector<Receipt>& written, bool dollarMode);

}  // namespace ReceiptBatch
