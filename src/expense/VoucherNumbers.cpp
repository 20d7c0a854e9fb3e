#include "expense/VoucherNumbers.h"

#include <stdexcept>

#include "data/DataModule.h"
#include "base/Formats.h"

namespace {
// Enough for a burst of clients saving on the same day; a loop beyond that
// points to something else (e.g. a number taken that the read cannot see).
constexpr int kMaxVoucherAttempts = 200;
}  // namespace

namespace Voucher {

QString number(const QDate& recordDate, int sequence)
{
    return Formats::sqlDate(recordDate) + u'-' + QStringLiteral("%1").arg(sequence, 5, 10, QLatin1Char('0'));
}

std::optional<int> sequenceOf(const QString& transactId)
{
    const QString digits = transactId.mid(11, 5);
    if (digits.isEmpty()) return std::nullopt;
    for (QChar c : digits)
        if (c < u'0' || c > u'9') return std::nullopt;
    return digits.toInt();
}

}  // namespace Voucher

int LastVoucherSeq(TDM& dm, const QDate& recordDate)
{
    QSqlQuery query = dm.select(QStringLiteral("select TransactID from INOUT_ where churchcode = :churchcode "
                                               "and Transactdate = :transactdate order by TransactID desc limit 1"),
                                {{":churchcode", dm.churchCode()}, {":transactdate", Formats::sqlDate(recordDate)}});
    if (!query.next()) return 0;
    const QString last = query.value(0).toString();
    const std::optional<int> seq = Voucher::sequenceOf(last);
    if (!seq) throw std::runtime_error(
            QStringLiteral("전표번호 '%1'의 일련번호를 읽을 수 없습니다.").arg(last).toStdString());
    return *seq;
}

QString NextVoucherNo(TDM& dm, const QDate& recordDate)
{
    return Voucher::number(recordDate, LastVoucherSeq(dm, recordDate) + 1);
}

VoucherInsertResult insertWithNextVoucher(TDM& dm, const QDate& recordDate,
                                          const std::function<void(const QString& voucher)>& insert)
{
    // Reading the highest number and storing the next happen under one lock per
    // church and record date, so clients never compute the same number. On a
    // cluster the lock holds on one node only: the unique key decides there.
    dm.requireNumberingKey(QStringLiteral("INOUT_"), QStringLiteral("ux_inout_church_transact"),
                           {QStringLiteral("churchcode"), QStringLiteral("transactid")});
    NamedLock lock(dm, QStringLiteral("voucher\n%1\n%2").arg(dm.churchCode(), Formats::sqlDate(recordDate)));
    VoucherInsertResult result;
    for (int attempt = 1;; ++attempt) {
        result.voucher = NextVoucherNo(dm, recordDate);
        try {
            insert(result.voucher);
            return result;
        } catch (const DbError& e) {
            // Where the table has a unique key, a client that does not take the
            // lock (or on another node of a cluster) can still store the number
            // first: move on to the next one.
            if (!e.isNumberTaken() || attempt >= kMaxVoucherAttempts) throw;
            ++result.retries;
        }
    }
}
