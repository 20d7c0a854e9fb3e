#pragma once
// Voucher numbers of expense rows: "YYYY-MM-DD-nnnnn", counted per church and
// record date. The table keeps (churchcode, transactid) unique, so two clients
// that compute the same number at once cannot both store it; the loser takes
// the next number and tries again.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class TDM;

namespace Voucher {

// "2004-08-12-00001": the record date, "-", the sequence with at least five digits.
QString number(const QDate& recordDate, int sequence);
// The sequence of a stored number (characters 12 to 16); empty when they are not digits.
std::optional<int> sequenceOf(const QString& transactId);

}  // namespace Voucher

// Sequence of the church's highest voucher number (text order) of the record
// date; 0 when the day has none. Throws DbError, or std::runtime_error when the
// highest number has no readable sequence.
int LastVoucherSeq(TDM& dm, const QDate& recordDate);
// The next voucher number of the record date.
QString NextVoucherNo(TDM& dm, const QDate& recordDate);

// Runs insert with the next voucher number; when another client stored that
// number first, takes the next one and runs insert again. Returns the number
// stored. Other database errors are thrown as they come.
struct VoucherInsertResult {
    QString voucher;
    int retries = 0;  // numbers lost to other clients
};
VoucherInsertResult insertWithNextVoucher(TDM& dm, const QDate& recordDate,
                                          const std::function<void(const QString& voucher)>& insert);
