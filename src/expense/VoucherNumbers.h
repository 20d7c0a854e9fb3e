#pragma once
// Voucher numbers of expense rows: "YYYY-MM-DD-nnnnn", counted per church and
// record date. Numbers are computed and stored under a named lock of the
// server, so two clients saving at once get consecutive numbers even on tables
// without a unique key.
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

// Runs insert with the next voucher number, under the church's lock for the
// record date; when a unique key refuses the number (a client that does not
// lock stored it first), takes the next one and runs insert again. Returns the
// number stored. A lock held elsewhere for too long throws DbError::lockBusy();
// other database errors are thrown as they come.
struct VoucherInsertResult {
    QString voucher;
    int retries = 0;  // numbers lost to other clients
};
VoucherInsertResult insertWithNextVoucher(TDM& dm, const QDate& recordDate,
                                          const std::function<void(const QString& voucher)>& insert);
