// quorinel_demodata: writes the SQL of a demo church (members, offering kinds,
// account chart, a year of offerings and bookings, budgets, pledges, users)
// to standard output, to be piped into the mariadb client after db/schema.sql.
//
// The output depends only on the options (and, without --year, on the current
// year): every random choice comes from one generator whose start value is an
// option, and the salts of the password hashes are derived from it as well.
#include "demodata_words.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using std::chrono::sys_days;
using Amount = long long;

// ---------------------------------------------------------------- random

std::uint64_t splitmix64(std::uint64_t& x)
{
    // Adds the fixed odd increment to the caller's state first and then mixes the new state.
    // Repeated calls on one variable therefore yield a stream, and the variable itself carries
    // that stream forward between calls.
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Folds each byte of the text into a 64-bit FNV-1a value. Church plans mix it into the start
// value, so that churches with different codes draw from unrelated streams even when they share
// one --variant.
std::uint64_t hashText(std::string_view s)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;  // FNV-1a
    for (unsigned char c : s)
        h = (h ^ c) * 0x100000001b3ULL;
    return h;
}

// xoshiro256**: fast, and the same sequence on every platform.
class Rng {
public:
    // Each of the four state words comes from a successive splitmix64 step of the start value.
    // Nearby start values such as 1 and 2 still give unrelated states.
    explicit Rng(std::uint64_t start)
    {
        for (auto& w : s_)
            w = splitmix64(start);
    }
    std::uint64_t next()
    {
        // The output is taken from s_[1] before the state moves on, so the first draw already
        // depends on the seeded words.
        const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
        // The shifted copy must be taken before s_[1] is overwritten two lines below; it is folded
        // into s_[2] only after the xor chain.
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }
    // Maps a 64-bit draw into [0, n) by keeping the high half of the 128-bit product, with no
    // division and no loop. For example, n = 10 and a draw of 2^63 give 5. A call with n = 0
    // returns 0.
    std::uint64_t below(std::uint64_t n) { return static_cast<std::uint64_t>((static_cast<unsigned __int128>(next()) * n) >> 64); }
    // Both ends are included: range(1, 12) returns 1 + below(12), so 1 to 12. The caller must pass
    // hi >= lo.
    long long range(long long lo, long long hi) { return lo + static_cast<long long>(below(static_cast<std::uint64_t>(hi - lo + 1))); }
    // Probability in per mille keeps the draws free of floating point.
    bool permille(int p) { return below(1000) < static_cast<std::uint64_t>(p); }
    // The array length comes from the type, so the index from below(N) always lies inside the
    // array.
    template <class T, std::size_t N>
    const T& pick(const T (&items)[N]) { return items[below(N)]; }

private:
    // Callers pass k = 7 and k = 45. Any k from 1 to 63 keeps both shifts below 64 bits.
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    // The whole generator state. Only the constructor seeds it and only next() changes it, so two
    // Rng objects built from equal start values give equal sequences.
    std::array<std::uint64_t, 4> s_{};
};

// Index into a table of weights.
template <class Weights>
std::size_t pickWeighted(Rng& rng, const Weights& weights)
{
    // Sums the weights, draws r in [0, total), then walks the table subtracting weights until r
    // falls inside one. With weights {35, 30, 15, 15, 5} and r = 70: 70 − 35 = 35, 35 − 30 = 5,
    // and 5 < 15 picks index 2. An entry of weight 0 is never chosen.
    long long total = 0;
    for (auto w : weights)
        total += w;
    long long r = static_cast<long long>(rng.below(static_cast<std::uint64_t>(total)));
    std::size_t i = 0;
    for (auto w : weights) {
        if (r < w)
            return i;
        r -= w;
        ++i;
    }
    // Reached only when no weight took the draw, which happens when all weights are zero. The last
    // index is then returned.
    return i - 1;
}

// Rounds half up to a multiple of unit for non-negative values: roundTo(123456, 1000) = (123456 +
// 500) / 1000 * 1000 = 123000.
Amount roundTo(Amount v, Amount unit) { return (v + unit / 2) / unit * unit; }
Amount clampAmount(Amount v, Amount lo, Amount hi) { return std::max(lo, std::min(hi, v)); }

// ---------------------------------------------------------------- dates

sys_days makeDay(int y, unsigned m, unsigned d)
{
    // Goes through the chrono calendar types, so callers must pass a real month and a day that
    // exists in it.
    return sys_days{std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d}};
}
std::chrono::year_month_day ymd(sys_days d) { return std::chrono::year_month_day{d}; }
int yearOf(sys_days d) { return static_cast<int>(ymd(d).year()); }
unsigned monthOf(sys_days d) { return static_cast<unsigned>(ymd(d).month()); }
unsigned dayOf(sys_days d) { return static_cast<unsigned>(ymd(d).day()); }
// c_encoding numbers the days from 0 (Sunday) to 6 (Saturday). The offering walk and the booking
// day weights test these values.
unsigned weekdayOf(sys_days d) { return std::chrono::weekday{d}.c_encoding(); }  // 0 = Sunday
unsigned daysInMonth(int y, unsigned m)
{
    // Uses the chrono "last" specifier, so February gets 29 days in leap years without any extra
    // arithmetic.
    return static_cast<unsigned>((std::chrono::year{y} / std::chrono::month{m} / std::chrono::last).day());
}
sys_days lastOfMonth(int y, unsigned m) { return makeDay(y, m, daysInMonth(y, m)); }

// Writes v in decimal behind as many '0' characters as the width still needs: 7 with width 2 gives
// "07" and 42 with width 6 gives "000042". A number wider than the width is written whole. The
// 24-byte buffer holds any long long.
void appendPadded(std::string& out, long long v, int width)
{
    char tmp[24];
    auto [end, ec] = std::to_chars(tmp, tmp + sizeof tmp, v);
    (void)ec;
    for (int pad = width - static_cast<int>(end - tmp); pad > 0; --pad)
        out += '0';
    out.append(tmp, end);
}

// Builds the YYYY-MM-DD form. It serves both as the SQL date literal and as the prefix of voucher
// numbers.
std::string dateText(sys_days d)
{
    std::string s;
    appendPadded(s, yearOf(d), 4);
    s += '-';
    appendPadded(s, monthOf(d), 2);
    s += '-';
    appendPadded(s, dayOf(d), 2);
    return s;
}

// Easter Sunday (Gregorian computus).
sys_days easterSunday(int y)
{
    // The Gregorian Easter computation in integer arithmetic. Every division truncates, and the
    // later lines depend on that truncation.
    const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // h runs from 0 to 29, l from 0 to 6 and m is 0 or 1, so h + l − 7m + 114 lies between 107 and
    // 149. Dividing by 31 therefore always gives month 3 or 4, and the remainder plus one gives
    // the day.
    const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    return makeDay(y, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

// The n-th Sunday (1-based) of a month.
sys_days nthSunday(int y, unsigned m, int n)
{
    // Steps forward from the 1st to the first Sunday, then adds whole weeks. n = 3 in November
    // gives the first Sunday plus 14 days. Callers use only n = 1 and n = 3, which always stay
    // inside the month.
    sys_days d = makeDay(y, m, 1);
    while (weekdayOf(d) != 0)
        d += std::chrono::days{1};
    return d + std::chrono::days{7 * (n - 1)};
}

// The "YYYY/01 ~ YYYY/12" term label. The same text goes into the CodeList fiscal entry, the
// BudgetTable terms and the PersonRecord terms, so all of these must be built here to match.
std::string fiscalText(int y)
{
    std::string s;
    appendPadded(s, y, 4);
    s += "/01 ~ ";
    appendPadded(s, y, 4);
    s += "/12";
    return s;
}

// Inserts a comma before each digit that has a multiple of three digits after it. With 1234567
// (seven digits) commas go before positions 1 and 4, giving "₩1,234,567". A negative amount gets
// "-₩" in front.
std::string groupedWon(Amount v)
{
    std::string digits = std::to_string(v < 0 ? -v : v), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return std::string(v < 0 ? "-₩" : "₩") + out;
}

// ---------------------------------------------------------------- SQL output

// Buffered statement writer. Inserts go out as multi-row statements, a fixed
// number of statements per transaction.
class SqlOut {
public:
    // Reserves twice the flush threshold, so the buffer rarely has to grow between flushes.
    explicit SqlOut(std::FILE* f) : f_(f) { buf_.reserve(4u << 20); }
    // Inserter appends through this reference. Such appends do not check the size; the buffer is
    // flushed only by raw() and statementDone().
    std::string& buf() { return buf_; }
    void raw(std::string_view s)
    {
        buf_ += s;
        maybeFlush();
    }
    // Does nothing while a transaction is already open, so each INSERT statement can call it
    // safely.
    void openTransaction()
    {
        if (!open_) {
            buf_ += "START TRANSACTION;\n";
            open_ = true;
        }
    }
    // Counts finished statements. After the twentieth statement the transaction is closed, and the
    // next statement opens a new one.
    void statementDone()
    {
        if (++statementsInTxn_ >= kStatementsPerTransaction)
            commit();
        maybeFlush();
    }
    // Writes COMMIT only when a transaction is open. Calling it twice, or with nothing open, adds
    // nothing to the buffer.
    void commit()
    {
        if (open_)
            buf_ += "COMMIT;\n";
        open_ = false;
        statementsInTxn_ = 0;
    }
    // A short write throws, with the errno text in the message, so a broken pipe to the database
    // client stops the run with exit code 1 instead of producing half a load silently.
    void flush()
    {
        if (!buf_.empty() && std::fwrite(buf_.data(), 1, buf_.size(), f_) != buf_.size())
            throw std::runtime_error(std::string("write failed: ") + std::strerror(errno));
        buf_.clear();
    }
    // The order matters: the final COMMIT has to be in the buffer before it is written, and fflush
    // pushes stdio's own buffer out, so errors there are still caught.
    void finish()
    {
        commit();
        flush();
        if (std::fflush(f_) != 0)
            throw std::runtime_error(std::string("write failed: ") + std::strerror(errno));
    }

private:
    static constexpr int kStatementsPerTransaction = 20;
    void maybeFlush()
    {
        // Flushes once the buffer reaches 2 MiB. Statements are never cut by this check, because
        // it runs only after raw text or after a completed statement.
        if (buf_.size() >= (2u << 20))
            flush();
    }
    std::FILE* f_;
    std::string buf_;
    bool open_ = false;
    int statementsInTxn_ = 0;
};

// Wraps the value in single quotes and puts a backslash before quote, backslash, NUL, newline,
// carriage return and Ctrl-Z, the escapes MariaDB string literals read. All other bytes, Hangul in
// UTF-8 among them, pass unchanged.
void appendQuoted(std::string& out, std::string_view v)
{
    out += '\'';
    for (char c : v) {
        switch (c) {
        case '\'': out += "\\'"; break;
        case '\\': out += "\\\\"; break;
        case '\0': out += "\\0"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\x1a': out += "\\Z"; break;
        default: out += c;
        }
    }
    out += '\'';
}

// Rows of one table kept back instead of written, each with the day that
// orders it, so that several churches' rows can be written interleaved.
struct HeldRows {
    // Runs parallel to ends. Rows ended without a day, such as Person rows, get the epoch and
    // therefore 0, so they all fall into one group when interleaved.
    std::vector<int> days;          // days since 1970 (0 for rows without a day)
    // Cumulative end offsets: row i spans from ends[i − 1] (or 0) up to ends[i].
    std::vector<std::size_t> ends;  // where each row's "(...)" ends in `text`
    std::string text;

    std::size_t size() const { return ends.size(); }
    // Each held row is stored as "(...)" with no separator, so the slice between two offsets is
    // exactly one row, ready for Inserter::row.
    std::string_view row(std::size_t i) const
    {
        const std::size_t begin = i == 0 ? 0 : ends[i - 1];
        return std::string_view(text).substr(begin, ends[i] - begin);
    }
};

class Inserter {
public:
    // A statement is closed after this many rows, so a large table goes out as many INSERT
    // statements of up to 1000 rows each.
    static constexpr std::size_t kRowsPerStatement = 1000;

    // `hold`: keep the rows there instead of writing statements.
    Inserter(SqlOut& out, std::string_view table, std::string_view columns, HeldRows* hold = nullptr)
        : out_(out), hold_(hold), header_("INSERT INTO " + std::string(table) + " (" + std::string(columns) + ") VALUES\n")
    {
    }
    // The object keeps the state of a half-built row and a reference to the writer. A copy would
    // fork that state, so copying is disallowed.
    Inserter(const Inserter&) = delete;
    Inserter& operator=(const Inserter&) = delete;

    // Each value setter starts with field(), which opens the row on the first value and puts a
    // comma before every later one. Callers only chain values and then call end().
    Inserter& s(std::string_view v)
    {
        field();
        appendQuoted(target(), v);
        return *this;
    }
    Inserter& n(long long v)
    {
        field();
        char tmp[24];
        auto [end, ec] = std::to_chars(tmp, tmp + sizeof tmp, v);
        (void)ec;
        target().append(tmp, end);
        return *this;
    }
    Inserter& d(sys_days v)
    {
        field();
        target() += '\'';
        target() += dateText(v);
        target() += '\'';
        return *this;
    }
    Inserter& null()
    {
        field();
        target() += "NULL";
        return *this;
    }
    // Turns an empty string into SQL NULL. Optional columns such as phone, e-mail, job and baptism
    // day are stored this way.
    Inserter& textOrNull(std::string_view v) { return v.empty() ? null() : s(v); }
    // Ends a row; `day` orders it among other churches' rows when held.
    void end(sys_days day = sys_days{})
    {
        // In held mode this closes the row inside the held text. Otherwise it closes the row in
        // the output buffer, and the statement is ended once the row count reaches 1000.
        target() += ')';
        inRow_ = false;
        ++total_;
        if (hold_) {
            // Records where the row ends and its day number, so that writeInterleaved can slice
            // the row out and order it later. Held rows never count toward a statement.
            hold_->ends.push_back(hold_->text.size());
            hold_->days.push_back(static_cast<int>(day.time_since_epoch().count()));
            return;
        }
        if (++rowsInStatement_ == kRowsPerStatement)
            closeStatement();
    }
    // A row rendered earlier, "(...)" included.
    void row(std::string_view rendered)
    {
        // openRow has already written '(' (and a header or separator before it), so the first
        // character of the rendered row is skipped.
        openRow();
        out_.buf().append(rendered.substr(1));
        inRow_ = false;
        ++total_;
        if (++rowsInStatement_ == kRowsPerStatement)
            closeStatement();
    }
    // Closes a partly filled statement. It does not commit: writeInterleaved and generateChurch
    // commit afterwards. With no rows at all nothing is written.
    void finish()
    {
        if (rowsInStatement_ > 0)
            closeStatement();
    }
    std::size_t rows() const { return total_; }

private:
    // Values go into the held text in held mode and into the output buffer otherwise. Headers and
    // separators are written only to the output buffer.
    std::string& target() { return hold_ ? hold_->text : out_.buf(); }
    void openRow()
    {
        std::string& b = out_.buf();
        // The first row of a statement opens a transaction if none is open and writes the INSERT
        // header. Later rows are joined with ",\n".
        if (rowsInStatement_ == 0) {
            out_.openTransaction();
            b += header_;
        } else {
            b += ",\n";
        }
        b += '(';
        inRow_ = true;
        first_ = true;
    }
    void field()
    {
        // In held mode a row starts with a bare '(' and no header, because the statement around it
        // is written later by writeInterleaved.
        if (!inRow_) {
            if (hold_) {
                hold_->text += '(';
                inRow_ = true;
                first_ = true;
            } else {
                openRow();
            }
        }
        if (!first_)
            target() += ',';
        first_ = false;
    }
    void closeStatement()
    {
        // Resetting the row count makes the next row write a fresh header. statementDone then
        // counts the statement toward the 20-statement transaction and may flush.
        out_.buf() += ";\n";
        rowsInStatement_ = 0;
        out_.statementDone();
    }

    SqlOut& out_;
    HeldRows* hold_;
    std::string header_;
    std::size_t rowsInStatement_ = 0, total_ = 0;
    bool inRow_ = false, first_ = true;
};

// Writes the held rows of several churches as one server shared by them would
// have received them: day by day, and within a day the churches' rows mixed
// evenly (each church's rows keep their own order).
void writeInterleaved(SqlOut& out, std::string_view table, std::string_view columns, const std::vector<const HeldRows*>& churches)
{
    // Expects each church's rows already in day order. The offering walk produces them that way,
    // bookings are sorted by record day, and Person rows all carry day 0.
    Inserter ins(out, table, columns);
    // next holds each church's cursor into its rows. dayEnd marks where that church's run of the
    // current day stops.
    std::vector<std::size_t> next(churches.size(), 0), dayEnd(churches.size(), 0);
    for (;;) {
        // The smallest day among the churches' next rows. If it stays at the maximum, every church
        // is used up and the loop ends.
        int day = std::numeric_limits<int>::max();
        for (std::size_t c = 0; c < churches.size(); ++c)
            if (next[c] < churches[c]->size())
                day = std::min(day, churches[c]->days[next[c]]);
        if (day == std::numeric_limits<int>::max())
            break;
        // Remembers where each church's run of the day started. Progress through the day is
        // measured from there.
        std::vector<std::size_t> first(next);
        for (std::size_t c = 0; c < churches.size(); ++c) {
            dayEnd[c] = next[c];
            while (dayEnd[c] < churches[c]->size() && churches[c]->days[dayEnd[c]] == day)
                ++dayEnd[c];
        }
        // Next comes the church that is least far through its rows of the day.
        for (;;) {
            std::size_t pick = churches.size();
            double least = 2;
            for (std::size_t c = 0; c < churches.size(); ++c) {
                if (next[c] == dayEnd[c])
                    continue;
                // Adding 0.5 puts each row at the middle of its share of the day. With 4 rows in
                // church A and 2 in church B, A's rows sit at .125, .375, .625 and .875 and B's at
                // .25 and .75, so the order is A B A A B A. Ties go to the lower church index, and
                // the start value 2 is above any fraction.
                const double done = (static_cast<double>(next[c] - first[c]) + 0.5) / static_cast<double>(dayEnd[c] - first[c]);
                if (done < least) {
                    least = done;
                    pick = c;
                }
            }
            // No church has rows left for this day, so the outer loop moves on to the next day.
            if (pick == churches.size())
                break;
            ins.row(churches[pick]->row(next[pick]++));
        }
    }
    // Closes the last statement and its transaction, so the next table starts in a transaction of
    // its own.
    ins.finish();
    out.commit();
}

// ---------------------------------------------------------------- passwords

// Argon2id in the standard "$argon2id$v=19$m=..,t=..,p=1$salt$hash" form that
// crypto_pwhash_str_verify accepts. The salt is derived from the start value, the
// church and the user so that the output stays reproducible; it is still
// unique per user, which is all a salt has to be.
std::string hashPassword(std::string_view password, std::uint64_t start, std::string_view church, std::string_view user)
{
    // The salt input joins a fixed text, the start value, the church code and the user ID.
    // Changing any of them changes the salt, while equal options reproduce it.
    const std::string saltInput = "quorinel-demo-salt|" + std::to_string(start) + "|" + std::string(church) + "|" + std::string(user);
    unsigned char salt[crypto_pwhash_SALTBYTES];
    // libsodium's generic hash shrinks that text to exactly the salt length crypto_pwhash expects.
    crypto_generichash(salt, sizeof salt, reinterpret_cast<const unsigned char*>(saltInput.data()), saltInput.size(), nullptr, 0);

    const unsigned long long ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const std::size_t mem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    unsigned char key[32];
    // Calls crypto_pwhash with an explicit salt rather than crypto_pwhash_str, which would pick a
    // random salt and make the output differ from run to run. The call fails only when the memory
    // limit cannot be met.
    if (crypto_pwhash(key, sizeof key, password.data(), password.size(), salt, ops, mem, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("password hashing ran out of memory");

    auto b64 = [](const unsigned char* bin, std::size_t len) {
        // The encoded length includes a terminating NUL. The resize to strlen drops it, so the
        // string contains only base64 characters.
        std::string out(sodium_base64_ENCODED_LEN(len, sodium_base64_VARIANT_ORIGINAL_NO_PADDING), '\0');
        sodium_bin2base64(out.data(), out.size(), bin, len, sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
        out.resize(std::strlen(out.c_str()));
        return out;
    };
    // m= is given in KiB, so the byte limit is divided by 1024. t= is the operations limit and p=1
    // one lane, matching the parameters used for the hash above.
    std::string encoded = "$argon2id$v=19$m=" + std::to_string(mem / 1024) + ",t=" + std::to_string(ops) + ",p=1$"
        + b64(salt, sizeof salt) + "$" + b64(key, sizeof key);

    const std::string pw(password);
    // Verifying the string just built catches a wrong encoding while generating, rather than at
    // the first login.
    if (crypto_pwhash_str_verify(encoded.c_str(), pw.c_str(), pw.size()) != 0)
        throw std::runtime_error("the encoded password hash does not verify");
    return encoded;
}

// ---------------------------------------------------------------- fixed data

enum Kind {
    // The order must match kKinds row by row. kKindCount sizes every per-kind array: totals,
    // budgets and OfferingCount.
    kTithe, kSunday, kWeekly, kThanks, kMission, kBuilding, kRelief, kScholarship,
    kEaster, kMaekchu, kHarvest, kChristmas, kFeast, kKindCount
};

struct KindDef {
    std::string_view name;
    // Written as CodeCharged "-1" for separately managed kinds and "0" otherwise in the CodeList
    // rows of CodeID 14.
    bool separate;  // CodeCharged "-1": separately managed
};

// Indexed by Kind, so inserting a kind here means inserting it at the same place in the enum.
constexpr KindDef kKinds[kKindCount] = {
    {"십일조", false},       {"주일헌금", false},     {"주정헌금", false},   {"감사헌금", false},
    {"선교헌금", false},     {"건축헌금", true},      {"구제헌금", false},   {"장학헌금", false},
    {"부활절헌금", false},   {"맥추감사헌금", false}, {"추수감사헌금", false}, {"성탄헌금", false},
    {"절기헌금", false},
};

struct GroupDef {
    std::string_view code, name, note;
    // Common groups go out under the church code 'common', and only with the first church when
    // withCommon is set. All others are written under each church's own code.
    bool common;
};

// code is matched against the first two characters of an account alias, and groupOf takes the
// first group that matches.
constexpr GroupDef kGroups[] = {
    {"10", "예배비", "주일 및 절기 예배", false},
    {"11", "교육비", "교회학교와 교사 교육", false},
    {"12", "선교비", "국내외 선교와 후원", false},
    {"13", "구제비", "교인과 지역사회 구제", false},
    {"14", "인건비", "교역자와 직원", false},
    {"15", "관리비", "건물과 차량 관리", false},
    {"16", "사무비", "사무와 인쇄", false},
    {"17", "친교비", "식당과 행사", false},
    {"18", "건축비", "건축 적립과 상환", false},
    {"19", "기타수입", "헌금 외 수입", false},
    {"20", "자금이동", "예금 적립과 가지급", false},
    {"90", "상회비", "노회와 총회 상회비", true},
    {"91", "예비비", "예비비와 잡비", true},
    {"92", "이월차입", "전기 이월과 차입", true},
    {"93", "대체", "계좌 간 대체", true},
};

struct AccountDef {
    std::string_view alias, name;
    // inouttype 0 marks income that book() stores negative, and only inouttype 1 accounts get
    // budget lines. acct and reftype are written to InOutAccount unchanged.
    int inouttype, acct, reftype;
    Amount lo, hi;   // range of a random booking, before the church's scale
    int weight;      // share among random bookings; 0 = scheduled only
    std::string_view dept;
    // memoFor uses the leading non-empty entries, so an empty string ends the list.
    std::array<std::string_view, 3> memos;  // "%m" becomes the month
};

// Every alias here begins with one of the group codes above. Aliases beginning with '9' form the
// shared chart.
constexpr AccountDef kAccounts[] = {
    {"1001", "예배진행비", 1, 5, 0, 50000, 500000, 8, "예배부", {"주일예배 준비물", "%m월 예배 소모품", "수요예배 준비"}},
    {"1002", "성찬식비", 1, 5, 0, 150000, 300000, 0, "예배부", {"성찬식 준비", "성찬 떡과 포도주", ""}},
    {"1003", "강사사례비", 1, 5, 0, 200000, 1000000, 3, "예배부", {"부흥회 강사 사례", "특별예배 강사 사례", "세미나 강사 사례"}},
    {"1004", "꽃꽂이비", 1, 5, 0, 80000, 150000, 0, "예배부", {"주일 강단 꽃꽂이", "", ""}},
    {"1101", "교회학교운영비", 1, 5, 0, 50000, 500000, 10, "교육부", {"%m월 교회학교 간식", "공과 교재 구입", "교회학교 행사"}},
    {"1102", "교사교육비", 1, 5, 0, 100000, 600000, 3, "교육부", {"교사 세미나 등록비", "교사 교육 교재", ""}},
    {"1103", "수련회비", 1, 5, 0, 1500000, 3000000, 0, "교육부", {"여름 수련회", "청년부 수련회", ""}},
    {"1104", "장학금", 1, 5, 0, 1000000, 2000000, 0, "교육부", {"장학금 지급", "", ""}},
    {"1201", "국내선교비", 1, 5, 0, 100000, 1000000, 5, "선교부", {"농어촌교회 방문", "국내 선교 후원", "군선교 위문"}},
    {"1202", "해외선교비", 1, 5, 0, 500000, 3000000, 2, "선교부", {"단기선교 항공료", "해외선교 후원금", ""}},
    {"1203", "미자립교회지원", 1, 5, 0, 500000, 500000, 0, "선교부", {"%m월 미자립교회 지원", "", ""}},
    {"1204", "선교사후원", 1, 5, 0, 1500000, 1500000, 0, "선교부", {"%m월 선교사 후원", "", ""}},
    {"1301", "교인구제비", 1, 5, 0, 100000, 500000, 4, "봉사부", {"교인 구제", "병원비 지원", "생활비 지원"}},
    {"1302", "지역사회구제", 1, 5, 0, 100000, 1000000, 3, "봉사부", {"지역 경로잔치", "독거노인 반찬 나눔", "김장 나눔"}},
    {"1303", "경조비", 1, 5, 0, 100000, 300000, 6, "봉사부", {"교인 장례 조화", "결혼 축하 화환", "출산 축하"}},
    {"1401", "목회자사례비", 1, 5, 0, 4500000, 4500000, 0, "재정부", {"%m월 목회자 사례비", "", ""}},
    {"1402", "직원급여", 1, 5, 0, 2600000, 2600000, 0, "재정부", {"%m월 직원 급여", "", ""}},
    {"1403", "상여금", 1, 5, 0, 2000000, 2000000, 0, "재정부", {"명절 상여금", "", ""}},
    {"1404", "4대보험", 1, 5, 0, 620000, 620000, 0, "재정부", {"%m월 4대보험", "", ""}},
    {"1501", "전기료", 1, 5, 0, 400000, 500000, 0, "관리부", {"%m월 전기요금", "", ""}},
    {"1502", "수도료", 1, 5, 0, 90000, 200000, 0, "관리부", {"%m월 수도요금", "", ""}},
    {"1503", "가스난방비", 1, 5, 0, 80000, 150000, 0, "관리부", {"%m월 가스요금", "", ""}},
    {"1504", "통신비", 1, 5, 0, 132000, 132000, 0, "관리부", {"%m월 인터넷 및 전화요금", "", ""}},
    {"1505", "건물수선비", 1, 5, 1, 200000, 3000000, 3, "관리부", {"본당 보수", "냉난방기 수리", "배관 수리"}},
    {"1506", "차량유지비", 1, 5, 0, 50000, 400000, 6, "관리부", {"교회 차량 주유", "차량 정비", "차량 보험료"}},
    {"1601", "사무용품비", 1, 5, 0, 20000, 300000, 8, "관리부", {"사무용품 구입", "복사용지 구입", "프린터 토너"}},
    {"1602", "인쇄비", 1, 5, 0, 120000, 200000, 0, "관리부", {"주보 인쇄", "", ""}},
    {"1603", "우편발송비", 1, 5, 0, 10000, 100000, 3, "관리부", {"우편 발송", "택배 발송", ""}},
    {"1701", "식당운영비", 1, 5, 0, 300000, 800000, 0, "봉사부", {"주일 점심 식재료", "", ""}},
    {"1702", "행사비", 1, 5, 0, 300000, 2000000, 3, "봉사부", {"전교인 체육대회", "바자회 준비", "새가족 환영회"}},
    {"1801", "건축적립금", 1, 0, 0, 5000000, 5000000, 0, "재정부", {"%m월 건축 적립", "", ""}},
    {"1802", "대출이자상환", 1, 5, 0, 1200000, 1200000, 0, "재정부", {"%m월 대출 이자", "", ""}},
    {"1901", "이자수입", 0, 6, 0, 10000, 80000, 0, "재정부", {"%m월 예금 이자", "", ""}},
    {"1902", "기타수입", 0, 6, 0, 50000, 500000, 2, "재정부", {"바자회 수익", "도서 판매 수익", "기타 수입"}},
    {"1903", "시설사용료", 0, 6, 0, 100000, 500000, 1, "관리부", {"결혼식 장소 사용료", "교육관 대여료", ""}},
    {"2001", "정기예금적립", 2, 0, 0, 3000000, 3000000, 0, "재정부", {"%m월 정기예금 적립", "", ""}},
    {"2002", "가지급금", 2, 1, 2, 100000, 1000000, 1, "재정부", {"행사 가지급", "가지급금 정산", ""}},
    {"9001", "노회상회비", 1, 5, 0, 1000000, 1000000, 0, "재정부", {"%m월 노회 상회비", "", ""}},
    {"9002", "총회상회비", 1, 5, 0, 2000000, 2000000, 0, "재정부", {"총회 상회비", "", ""}},
    {"9101", "예비비", 1, 5, 0, 100000, 1000000, 1, "재정부", {"예비비 집행", "", ""}},
    {"9102", "잡비", 1, 5, 0, 10000, 100000, 4, "관리부", {"잡비", "소모품 구입", "다과 구입"}},
    {"9201", "전기이월금", 0, 0, 0, 20000000, 50000000, 0, "재정부", {"전기 이월금", "", ""}},
    {"9202", "차입금", 0, 3, 0, 10000000, 10000000, 0, "재정부", {"차입금", "", ""}},
    {"9301", "계좌이체", 2, 0, 0, 2000000, 5000000, 0, "재정부", {"%m월 운영계좌 이체", "", ""}},
};
constexpr std::size_t kAccountCount = std::size(kAccounts);

// Reads the first character, so the alias must not be empty. All aliases in kAccounts have four
// characters.
bool isCommonAlias(std::string_view alias) { return alias[0] == '9'; }

const GroupDef& groupOf(const AccountDef& a)
{
    // A linear search by two-character prefix. Every alias in kAccounts has a matching group, so
    // the throw is not reached with the shown tables.
    for (const auto& g : kGroups)
        if (a.alias.substr(0, 2) == g.code)
            return g;
    throw std::logic_error("account without group");
}

// A linear search, run once per booking by book(). An alias missing from kAccounts throws
// logic_error and ends the run with exit code 1.
std::size_t accountIndex(std::string_view alias)
{
    for (std::size_t i = 0; i < kAccountCount; ++i)
        if (kAccounts[i].alias == alias)
            return i;
    throw std::logic_error("unknown account " + std::string(alias));
}

// ---------------------------------------------------------------- options

struct Options {
    std::string church = "DEMO01";
    std::string name = "새빛중앙교회";
    std::string adminUser = "admin1", adminPassword = "admin1234";
    std::string viewerUser = "viewer1", viewerPassword = "viewer1234";
    bool large = false;
    // 0 means "not given". parseOptions replaces it with the current year after reading all flags.
    int year = 0;
    bool secondChurch = true;
    std::string secondCode = "OTHER02";
    std::string secondName = "한마음교회";
    bool withCommon = true;
    bool replace = true;
    // The raw --variant value. Every church's own start value is derived from it together with the
    // church code.
    std::uint64_t start = 1;
    // -1 keeps the size default. churchPlans takes members only when above 0, but offerings and
    // movements when 0 or more, so --offerings 0 explicitly asks for the natural count.
    long long members = -1, offerings = -1, movements = -1;  // -1: by size
    int otherChurches = 0;
    bool quiet = false;
};

const char* const kUsage =
    "usage: quorinel_demodata [options] | mariadb --no-defaults --socket=SOCK -uroot DB\n"
    "Writes the SQL of a demo church to standard output (apply db/schema.sql first).\n"
    "  --church CODE            church code (default DEMO01)\n"
    "  --name TEXT              church name (default 새빛중앙교회)\n"
    "  --admin-user ID          full-rights user (default admin1)\n"
    "  --admin-password PW      its password (default admin1234, or $QUORINEL_DEMO_ADMIN_PASSWORD)\n"
    "  --viewer-user ID         view-only user (default viewer1)\n"
    "  --viewer-password PW     its password (default viewer1234, or $QUORINEL_DEMO_VIEWER_PASSWORD)\n"
    "  --size small|large       about 300 members, or 30,000 members with 1,000,000 offerings\n"
    "                           and 100,000 bookings (default small)\n"
    "  --year YYYY              fiscal year (default: the current year)\n"
    "  --second-church CODE     code of the second, smaller church (default OTHER02); its users are\n"
    "                           <code>admin and <code>viewer with the same passwords\n"
    "  --second-name TEXT       its name (default 한마음교회)\n"
    "  --no-second-church       generate the first church only\n"
    "  --with-common / --no-common\n"
    "                           emit the shared ('common') account chart with the first church (default on)\n"
    "  --other-churches N       N more churches of the small size (codes SHARE01, SHARE02, ...; users\n"
    "                           share01admin, share01viewer, ...) whose members, offerings and bookings\n"
    "                           are written mixed with the other churches' rows day by day, as a shared\n"
    "                           server receives them\n"
    "  --with-others            the same as --other-churches 20\n"
    "  --no-replace             do not delete the generated churches' earlier rows first\n"
    "  --members N --offerings N --movements N\n"
    "                           override the size of the first church (--offerings 0: as the year brings)\n"
    "  --variant N              start value of the random generator (default 1);\n"
    "                           equal options give equal output\n"
    "  --quiet                  no summary on standard error\n";

// Allows 1 to 20 ASCII letters, digits, '_' or '-'. "common" is refused because that code marks
// the shared chart's rows, which a church's deletes would otherwise wipe.
bool validCode(std::string_view s)
{
    if (s.empty() || s.size() > 20 || s == "common")
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// The length counts bytes. Every byte must be above space and not DEL; bytes from 0x80 upward
// pass, so UTF-8 IDs are accepted.
bool validUser(std::string_view s)
{
    return !s.empty() && s.size() <= 50
        && std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) > ' ' && c != 0x7f; });
}

// from_chars has to consume the whole text, so "12x" fails, and it takes no leading '+'.
// Out-of-range values fail too. The resulting invalid_argument makes main exit with code 2.
long long parseNumber(std::string_view opt, std::string_view text, long long lo, long long hi)
{
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size() || v < lo || v > hi)
        throw std::invalid_argument(std::string(opt) + ": expected a number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return v;
}

Options parseOptions(int argc, char** argv)
{
    Options o;
    // The environment is read before the arguments, so a --admin-password or --viewer-password
    // flag still overrides it. An empty variable is ignored.
    if (const char* p = std::getenv("QUORINEL_DEMO_ADMIN_PASSWORD"); p && *p)
        o.adminPassword = p;
    if (const char* p = std::getenv("QUORINEL_DEMO_VIEWER_PASSWORD"); p && *p)
        o.viewerPassword = p;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Advances i past the value it returns, so the loop does not read the value as the next
        // option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(std::string(a) + " needs a value");
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            // Prints the usage to standard output and exits at once, before any validation or
            // output.
            std::exit(0);
        } else if (a == "--church") o.church = value();
        else if (a == "--name") o.name = value();
        else if (a == "--admin-user") o.adminUser = value();
        else if (a == "--admin-password") o.adminPassword = value();
        else if (a == "--viewer-user") o.viewerUser = value();
        else if (a == "--viewer-password") o.viewerPassword = value();
        else if (a == "--size") {
            const std::string v = value();
            if (v != "small" && v != "large")
                throw std::invalid_argument("--size: small or large");
            o.large = v == "large";
        } else if (a == "--year") o.year = static_cast<int>(parseNumber(a, value(), 1990, 2100));
        else if (a == "--second-church") { o.secondCode = value(); o.secondChurch = true; }
        else if (a == "--second-name") o.secondName = value();
        else if (a == "--no-second-church") o.secondChurch = false;
        else if (a == "--with-common") o.withCommon = true;
        else if (a == "--no-common") o.withCommon = false;
        else if (a == "--no-replace") o.replace = false;
        else if (a == "--variant") o.start = static_cast<std::uint64_t>(parseNumber(a, value(), 0, 9'000'000'000'000'000'000LL));
        else if (a == "--members") o.members = parseNumber(a, value(), 1, 1'000'000);
        else if (a == "--offerings") o.offerings = parseNumber(a, value(), 0, 100'000'000);
        else if (a == "--movements") o.movements = parseNumber(a, value(), 0, 10'000'000);
        else if (a == "--other-churches") o.otherChurches = static_cast<int>(parseNumber(a, value(), 0, 99));
        else if (a == "--with-others") o.otherChurches = 20;
        else if (a == "--quiet") o.quiet = true;
        else throw std::invalid_argument("unknown option " + std::string(a) + " (see --help)");
    }
    // Validation runs after all flags are read, so the checks see the final combination, whatever
    // the order of the flags.
    if (!validCode(o.church) || (o.secondChurch && !validCode(o.secondCode)))
        throw std::invalid_argument("church codes: 1 to 20 letters, digits, '_' or '-' (and not 'common')");
    if (o.secondChurch && o.secondCode == o.church)
        throw std::invalid_argument("the second church needs its own code");
    if (!validUser(o.adminUser) || !validUser(o.viewerUser) || o.adminUser == o.viewerUser)
        throw std::invalid_argument("user IDs: two different IDs of 1 to 50 visible characters");
    if (o.adminPassword.empty() || o.viewerPassword.empty())
        throw std::invalid_argument("passwords must not be empty");
    if (o.name.empty() || o.secondName.empty())
        throw std::invalid_argument("church names must not be empty");
    if (o.year == 0) {
        // Takes the day from the system clock, which is UTC, and uses its year.
        const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
        o.year = yearOf(today);
    }
    return o;
}

// ---------------------------------------------------------------- church model

struct ChurchPlan {
    std::string code, name, category;
    std::string adminUser, adminPassword, viewerUser, viewerPassword;
    // offerings 0 means "as many as the walk produces"; a positive value makes writeOfferings
    // resize to exactly that many rows.
    long long members = 300, offerings = 0, movements = 1200;  // offerings 0: as they come
    // Indexed by kyogu − 1 with kyogu from 1 to 12, so it must hold at least 12 areas, each with
    // at least 5 roads.
    std::span<const words::Area> areas;
    // Each name becomes one organisation person, appended after all members.
    std::array<std::string_view, 2> organisations;
    int year = 0;
    std::uint64_t start = 0;
    bool withCommon = false, replace = true;
};

enum Role { kHead, kSpouse, kChild, kParent, kOrganisation };

struct Person {
    // Set to index + 1 at creation, so it numbers people from 1 in the order they were added.
    int perNum = 0;
    std::string name;
    bool male = false;
    int age = 0;
    sys_days birthday{}, registered{};
    int family = 0;
    Role role = kHead;
    std::string office, faith, department, job, company, handPhone, email, baptism;
    bool lunar = false, kyoguLeader = false, guyukLeader = false;
    // giving habits
    int attend = 0;           // per mille of Sundays
    Amount weekly = 0;        // 주정헌금 each Sunday
    Amount tithe = 0;         // 십일조 per month
    bool weeklyTithe = false; // a quarter of it each Sunday instead
    Amount mission = 0;       // 선교헌금 on the second Sunday
    Amount building = 0;      // 건축헌금 per month (pledged)
    // writeOfferings resets and sums these, and writePledges reads them, so offerings must be
    // written before pledges.
    Amount paidBuilding = 0, paidMission = 0;  // filled while writing the offerings
};

struct Family {
    std::string code, address, post, homeTel;
    // kyogu runs from 1 to 12 and guyuk from 1 to a count that depends on the member total. area
    // equals kyogu − 1.
    int kyogu = 1, guyuk = 1, area = 0;
    // Indexes into Church::people. -1 means no such person; spouse is -1 for everyone living
    // without a partner.
    int head = -1, spouse = -1;
    sys_days registered{};
};

struct Pledge {
    // An index into Church::people, not a perNum.
    int person;
    Kind kind;
    // Twelve times the monthly amount, for both building and mission pledges.
    Amount total;
};

struct Movement {
    sys_days recorded, spent;
    std::size_t account;
    // Income accounts carry negative amounts, so adding the amounts per account gives signed
    // totals.
    Amount amount;  // signed as stored
    std::string_view dept;
    std::string memo;
};

struct Church {
    ChurchPlan plan;
    std::vector<Person> people;  // members, then organisations
    std::vector<Family> families;
    std::vector<Pledge> pledges;
    std::vector<Movement> movements;
    std::string pastor, adminPerson, viewerPerson;
    // round(sqrt(members / 300)), at least 1. Scheduled bookings are multiplied by it.
    Amount scale = 1;  // multiplier of booking amounts: bigger churches spend more
    // Summed from the rows actually written, extra rows included. It feeds the summary on standard
    // error.
    std::array<Amount, kKindCount> kindTotals{};
    long long offeringRows = 0;
};

// ---------------------------------------------------------------- people

std::string_view givenName(Rng& rng, bool male, int birthYear)
{
    // Birth year picks one of three name lists, so older members get names from a different list
    // than younger ones.
    if (birthYear < 1965)
        return male ? rng.pick(words::kMaleOld) : rng.pick(words::kFemaleOld);
    if (birthYear < 1990)
        return male ? rng.pick(words::kMaleMid) : rng.pick(words::kFemaleMid);
    return male ? rng.pick(words::kMaleYoung) : rng.pick(words::kFemaleYoung);
}

const words::Surname& surname(Rng& rng)
{
    // The weight table is built once on first use and reused for every surname draw.
    static const auto weights = [] {
        std::vector<int> w;
        for (const auto& s : words::kSurnames)
            w.push_back(s.weight);
        return w;
    }();
    return words::kSurnames[pickWeighted(rng, weights)];
}

std::string digits(Rng& rng, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += static_cast<char>('0' + rng.below(10));
    return s;
}

// Builds "010-" plus a first digit from 2 to 9 and three more digits, then "-" and four digits.
std::string mobile(Rng& rng) { return "010-" + std::to_string(rng.range(2, 9)) + digits(rng, 3) + "-" + digits(rng, 4); }

std::string officeFor(Rng& rng, const Person& p, bool married)
{
    if (p.age < 20)
        return "학생";
    if (p.age < 35 && !married)
        return "청년";
    // One draw serves all thresholds. A man aged 55 with r = 10 misses 장로 (r < 8) and becomes 안수집사
    // (r < 25); the same r at age 45 gives 안수집사 as well, and r = 80 gives 성도 at any age.
    const int r = static_cast<int>(rng.below(100));
    if (p.male) {
        if (p.age >= 50 && r < 8) return "장로";
        if (p.age >= 40 && r < 25) return "안수집사";
        if (r < 70) return "집사";
    } else {
        if (p.age >= 50 && r < 18) return "권사";
        if (r < 70) return "집사";
    }
    return "성도";
}

std::string departmentFor(Rng& rng, const Person& p)
{
    // Age bands alone decide the school departments. From 19 years on, the office decides, and a
    // tenth of adults go to the choir.
    if (p.age < 4) return "영아부";
    if (p.age < 7) return "유치부";
    if (p.age < 13) return "초등부";
    if (p.age < 16) return "중등부";
    if (p.age < 19) return "고등부";
    if (p.office == "학생" || p.office == "청년") return "청년부";
    if (rng.permille(100)) return "찬양대";
    return p.male ? "남선교회" : "여전도회";
}

std::string faithFor(Rng& rng, const Person& p)
{
    // Under 3 always infant baptism; under 14 it is 60% infant baptism and otherwise empty, which
    // is stored as NULL.
    if (p.age < 3) return "유아세례";
    if (p.age < 14) return rng.permille(600) ? "유아세례" : "";
    if (p.age < 20) return rng.permille(700) ? "입교" : "학습";
    const int r = static_cast<int>(rng.below(100));
    return r < 82 ? "세례" : r < 92 ? "학습" : "원입";
}

sys_days birthdayFor(Rng& rng, int fiscalYear, int age)
{
    // The birth year is the fiscal year minus the age, and the day is drawn within the month, so
    // the date always exists.
    const int y = fiscalYear - age;
    const unsigned m = static_cast<unsigned>(rng.range(1, 12));
    return makeDay(y, m, static_cast<unsigned>(rng.range(1, daysInMonth(y, m))));
}

sys_days randomDayBetween(Rng& rng, sys_days from, sys_days to)
{
    // Both ends are included. An empty or reversed range yields from instead of a draw.
    if (to <= from)
        return from;
    return from + std::chrono::days{rng.range(0, (to - from).count())};
}

// Giving habits of one member.
void setHabits(Rng& rng, Person& p)
{
    // The pastor attends every Sunday; the others attend on 55% to 95% of Sundays.
    p.attend = p.office == "목사" ? 1000 : static_cast<int>(rng.range(550, 950));
    if (p.age < 20)
        return;
    // 35% of members from 20 years on give a fixed weekly offering, chosen from the weighted
    // amounts.
    if (rng.permille(350)) {
        static constexpr Amount kWeekly[] = {10000, 20000, 30000, 50000, 100000};
        static constexpr int kWeights[] = {35, 30, 15, 15, 5};
        p.weekly = kWeekly[pickWeighted(rng, kWeights)];
    }
    if (p.age >= 25 && p.age <= 80 && rng.permille(550)) {
        static constexpr Amount kFrom[] = {50000, 150000, 300000, 500000, 800000};
        static constexpr Amount kTo[] = {150000, 300000, 500000, 800000, 1000000};
        static constexpr int kWeights[] = {20, 30, 28, 15, 7};
        const std::size_t b = pickWeighted(rng, kWeights);
        // Draws a band and then an amount in it, rounded to 1000 (70%) or 10000. In the
        // 150,000–300,000 band a draw of 234567 becomes 235000 or 230000.
        p.tithe = roundTo(rng.range(kFrom[b], kTo[b]), rng.permille(700) ? 1000 : 10000);
        p.weeklyTithe = rng.permille(200);
    }
    // 18% give a monthly mission offering of 10,000 to 100,000, in steps of 10,000.
    if (rng.permille(180))
        p.mission = rng.range(1, 10) * 10000;
}

void addFamilyMember(Church& c, Rng& rng, int famIdx, Role role, bool male, int age, std::string_view family)
{
    Person p;
    // Taken before the push, so perNum equals the new person's index + 1.
    p.perNum = static_cast<int>(c.people.size()) + 1;
    p.male = male;
    // Ages computed from the head's age may come out negative, so they are clamped to 0 before the
    // birthday is derived from them.
    p.age = std::max(0, age);
    p.birthday = birthdayFor(rng, c.plan.year, p.age);
    p.name = std::string(family) + std::string(givenName(rng, male, yearOf(p.birthday)));
    p.family = famIdx;
    p.role = role;
    c.people.push_back(std::move(p));
}

// One family of the given size: a single, a couple, a parent with children,
// or a couple with children and sometimes a grandparent.
void makeFamily(Church& c, Rng& rng, int famIdx, int size)
{
    // Index of the first person of this family. The head lands here and the spouse, if any, right
    // after.
    const std::size_t first = c.people.size();
    Family f;
    const auto& head = surname(rng);
    int headAge;
    bool headMale;
    // Single-person households are 22 to 88 years old and 40% male. Larger households have heads
    // from 34 to 72 when there are three or more people.
    if (size == 1) {
        headAge = static_cast<int>(rng.range(22, 88));
        headMale = rng.permille(400);
    } else {
        headAge = static_cast<int>(size >= 3 ? rng.range(34, 72) : rng.range(28, 86));
        headMale = rng.permille(880);
    }
    // 90% of households of three or more are couples, 65% of two-person households.
    const bool couple = size >= 2 && (size >= 3 ? rng.permille(900) : rng.permille(650));
    // Families 0 and 1 belong to the pastors: their heads are male and aged 56 and 39. makePeople
    // gives both families size 4.
    if (famIdx < 2 && size >= 2) {  // the pastors' families
        headAge = famIdx == 0 ? 56 : 39;
        headMale = true;
    }
    addFamilyMember(c, rng, famIdx, kHead, headMale, headAge, head.hangul);
    f.head = static_cast<int>(first);
    int left = size - 1;
    // Stays empty when the head is a woman living without a spouse; the children's surname is
    // drawn later in that case.
    std::string_view fatherSurname = headMale ? head.hangul : std::string_view{};
    if (couple && left > 0) {
        const std::string_view spouseSurname = surname(rng).hangul;
        // Spouse age is the head's age minus −2 to 5, so from two years older down to five years
        // younger.
        addFamilyMember(c, rng, famIdx, kSpouse, !headMale, headAge - static_cast<int>(rng.range(-2, 5)), spouseSurname);
        f.spouse = static_cast<int>(first + 1);
        if (!headMale)
            fatherSurname = spouseSurname;
        --left;
    }
    // A grandparent joins half the households of five or more whose head is at least 40, and only
    // when two places remain, so at least one child still follows.
    if (left >= 2 && headAge >= 40 && size >= 5 && rng.permille(500)) {
        const bool fatherSide = rng.permille(400);
        // On the father's side the grandparent is male and shares the head's surname. The age is
        // the head's plus 25 to 32, capped at 97.
        addFamilyMember(c, rng, famIdx, kParent, fatherSide, std::min(97, headAge + static_cast<int>(rng.range(25, 32))),
                        fatherSide ? head.hangul : surname(rng).hangul);
        --left;
    }
    // Children carry the father's family name; a single mother's children
    // their absent father's.
    const std::string_view childSurname = fatherSurname.empty() ? surname(rng).hangul : fatherSurname;
    for (int k = 0; k < left; ++k) {
        // Children are 25 to 42 years younger than the head, clamped at 0. A head aged 34 gets
        // children from 0 to 9.
        const int age = static_cast<int>(rng.range(std::max(0, headAge - 42), std::max(0, headAge - 25)));
        addFamilyMember(c, rng, famIdx, kChild, rng.permille(500), age, childSurname);
    }

    // Household data shared by the family.
    const int kyogus = 12;
    // Roughly six households per zone. With 300 members, 300/3/12/6 gives 1 and the minimum of 2
    // applies; with 30,000 members it gives 138.
    const int guyuks = std::max<int>(2, static_cast<int>(c.plan.members / 3 / kyogus / 6));
    f.kyogu = static_cast<int>(rng.range(1, kyogus));
    f.guyuk = static_cast<int>(rng.range(1, guyuks));
    f.area = f.kyogu - 1;
    const words::Area& area = c.plan.areas[static_cast<std::size_t>(f.area)];
    // The road index is drawn from 0 to 4, so each area needs at least five roads.
    f.address = std::string(area.city) + " " + std::string(area.roads[rng.below(5)]) + " " + std::to_string(rng.range(1, 480));
    if (rng.permille(600))
        f.address += " " + std::string(rng.pick(words::kApartments)) + "아파트 " + std::to_string(rng.range(101, 125)) + "동 "
            + std::to_string(rng.range(1, 25)) + "0" + std::to_string(rng.range(1, 6)) + "호";
    std::string post;
    // The postal code comes from the area's range and is padded to five digits.
    appendPadded(post, rng.range(area.postFrom, area.postTo), 5);
    f.post = post;
    if (rng.permille(650))
        f.homeTel = std::string(area.phoneArea) + "-" + std::to_string(rng.range(2, 9)) + digits(rng, 2 + static_cast<int>(rng.below(2)))
            + "-" + digits(rng, 4);
    // Family codes start at F100001 for family 0, so they keep the same width up to 899,999
    // families.
    f.code = "F" + std::to_string(100000 + famIdx + 1);
    // Registration falls between a fixed early day and the end of June of the fiscal year.
    f.registered = randomDayBetween(rng, makeDay(1988, 1, 1), makeDay(c.plan.year, 6, 30));
    c.families.push_back(std::move(f));
}

void fillMemberDetails(Church& c, Rng& rng)
{
    for (auto& p : c.people) {
        const Family& f = c.families[static_cast<std::size_t>(p.family)];
        // Spouses and grandparents count as married, and so do heads who have a spouse in the
        // household.
        const bool married = p.role == kSpouse || p.role == kParent || (p.role == kHead && f.spouse >= 0);
        // Only heads of the first two families become pastors, and only from 30 years on; both
        // pastors' fixed ages qualify.
        p.office = p.family < 2 && p.role == kHead && p.age >= 30 ? "목사" : officeFor(rng, p, married);
        p.department = p.office == "목사" ? "예배부" : departmentFor(rng, p);
        p.faith = faithFor(rng, p);
        // Baptism falls between about the 15th birthday and the end of the previous year; if that
        // span is empty, randomDayBetween returns its start.
        if (p.faith == "세례" && p.age >= 20)
            p.baptism = dateText(randomDayBetween(rng, p.birthday + std::chrono::days{365 * 15}, makeDay(c.plan.year - 1, 12, 31)));
        if (p.age >= 65)
            p.job = std::string(rng.pick(words::kJobsOld));
        else if (p.age >= 26)
            p.job = p.office == "목사" ? "목회자" : std::string(rng.pick(words::kJobsAdult));
        else if (p.age >= 19)
            p.job = rng.permille(700) ? "대학생" : "회사원";
        else if (p.age >= 7)
            p.job = "학생";
        // Only these jobs get an employer name.
        if (p.job == "회사원" || p.job == "의사" || p.job == "간호사" || p.job == "교사" || p.job == "연구원")
            p.company = std::string(rng.pick(words::kCompanies));
        if (p.age >= 12)
            p.handPhone = mobile(rng);
        if (p.age >= 18 && p.age <= 70 && rng.permille(550)) {
            // The first surname whose Hangul starts the name gives the Latin part, or "user" when
            // none matches. The perNum suffix keeps each address unique.
            std::string latin = "user";
            for (const auto& s : words::kSurnames)
                if (p.name.compare(0, s.hangul.size(), s.hangul) == 0) {
                    latin = s.latin;
                    break;
                }
            p.email = latin + std::to_string(p.perNum) + "@example.com";
        }
        p.lunar = p.age >= 50 && rng.permille(300);
        // Children born after the family registered are registered from birth, never before.
        p.registered = std::max(f.registered, p.birthday);
        // Habits are drawn last for each person, so the draws run in a fixed order and the output
        // stays reproducible.
        setHabits(rng, p);
    }
    // One district leader per district and one zone leader per zone: the
    // first head of a family found there.
    std::vector<bool> kyoguDone(13, false);
    std::vector<std::vector<bool>> guyukDone(13);
    // Heads are checked in family order. The first qualifying head in a district leads it, and
    // later heads lead zones not yet taken. No head is both, and pastors and heads under 30 are
    // skipped.
    for (const auto& f : c.families) {
        Person& head = c.people[static_cast<std::size_t>(f.head)];
        if (head.age < 30 || head.office == "목사")
            continue;
        auto& zones = guyukDone[static_cast<std::size_t>(f.kyogu)];
        if (zones.size() <= static_cast<std::size_t>(f.guyuk))
            zones.resize(static_cast<std::size_t>(f.guyuk) + 1, false);
        if (!kyoguDone[static_cast<std::size_t>(f.kyogu)]) {
            kyoguDone[static_cast<std::size_t>(f.kyogu)] = true;
            head.kyoguLeader = true;
        } else if (!zones[static_cast<std::size_t>(f.guyuk)]) {
            zones[static_cast<std::size_t>(f.guyuk)] = true;
            head.guyukLeader = true;
        }
    }
}

void makePledges(Church& c, Rng& rng)
{
    for (std::size_t i = 0; i < c.people.size(); ++i) {
        Person& p = c.people[i];
        // Organisations and members under 30 never pledge.
        if (p.role == kOrganisation || p.age < 30)
            continue;
        // 13% of household heads pledge a monthly building amount. OfferingWalk collects it once a
        // month, and the pledge total is twelve times the amount.
        if (p.role == kHead && rng.permille(130)) {
            static constexpr Amount kMonthly[] = {50000, 100000, 200000, 300000, 500000};
            static constexpr int kWeights[] = {30, 35, 20, 10, 5};
            p.building = kMonthly[pickWeighted(rng, kWeights)];
            c.pledges.push_back({static_cast<int>(i), kBuilding, p.building * 12});
        }
        // 30% of mission givers also pledge a year of their mission offering.
        if (p.mission > 0 && rng.permille(300))
            c.pledges.push_back({static_cast<int>(i), kMission, p.mission * 12});
    }
}

void addOrganisations(Church& c, Rng& rng)
{
    for (std::string_view orgName : c.plan.organisations) {
        Person o;
        o.perNum = static_cast<int>(c.people.size()) + 1;
        o.name = std::string(orgName);
        o.role = kOrganisation;
        // Organisations have no family. Code that reads families checks the role first:
        // writePeople, OfferingWalk and writeOfferings all do.
        o.family = -1;
        // Registration and birthday are the same day, somewhere in the three years before the
        // fiscal year.
        o.registered = o.birthday = randomDayBetween(rng, makeDay(c.plan.year - 3, 1, 1), makeDay(c.plan.year - 1, 12, 31));
        c.people.push_back(std::move(o));
    }
}

void makePeople(Church& c, Rng& rng)
{
    // The weights give families of one to six people, about three on average.
    static constexpr int kSizeWeights[] = {15, 25, 22, 28, 8, 2};  // families of 1..6: about 3 people each
    int famIdx = 0;
    while (static_cast<long long>(c.people.size()) < c.plan.members) {
        int size = static_cast<int>(pickWeighted(rng, kSizeWeights)) + 1;
        if (famIdx < 2)
            size = 4;
        // The last family is cut to fill the member count exactly: with 298 people placed and a
        // drawn size of 4, it gets 2.
        size = static_cast<int>(std::min<long long>(size, c.plan.members - static_cast<long long>(c.people.size())));
        makeFamily(c, rng, famIdx++, size);
    }
    // The order matters: details need the families, pledges need the habits, and organisations
    // come last so that members keep perNum 1 to N.
    fillMemberDetails(c, rng);
    makePledges(c, rng);
    addOrganisations(c, rng);

    // Person 0 is the head of family 0, normally the senior pastor. The member minimum of 1
    // guarantees the index exists.
    c.pastor = c.people[0].name;
    // The users' responsible persons: an elder or deaconess if there is one.
    for (const auto& p : c.people) {
        // The else-if keeps one person from serving both users. When no one has a matching office,
        // the pastor is used.
        if (c.adminPerson.empty() && (p.office == "장로" || p.office == "안수집사"))
            c.adminPerson = p.name;
        else if (c.viewerPerson.empty() && (p.office == "권사" || p.office == "집사"))
            c.viewerPerson = p.name;
    }
    if (c.adminPerson.empty())
        c.adminPerson = c.pastor;
    if (c.viewerPerson.empty())
        c.viewerPerson = c.pastor;
}

// ---------------------------------------------------------------- offerings

struct Offering {
    sys_days day;
    int person;
    Kind kind;
    Amount cash;
    bool anonymous;
    // Set only on weekly and thanks offerings by heads who have a spouse. The written name then
    // becomes "name,spouse".
    bool withSpouse;  // entered after a family search: "name,spouse"
};

struct Calendar {
    sys_days first, last, easter, palm, pentecost, maekchu, harvest, christmas, newYear;
    // Palm Sunday is a week before Easter and Pentecost 49 days after. Maekchu is the first Sunday
    // of July and harvest the third Sunday of November.
    explicit Calendar(int y)
        : first(makeDay(y, 1, 1)), last(makeDay(y, 12, 31)), easter(easterSunday(y)),
          palm(easter - std::chrono::days{7}), pentecost(easter + std::chrono::days{49}),
          maekchu(nthSunday(y, 7, 1)), harvest(nthSunday(y, 11, 3)), christmas(makeDay(y, 12, 25)), newYear(first)
    {
    }
};

Amount pickAmount(Rng& rng, std::span<const Amount> amounts, std::span<const int> weights)
{
    // The amount and weight arrays must be the same length, since the weighted index is used in
    // the amount array.
    return amounts[pickWeighted(rng, weights)];
}

Amount thanksAmount(Rng& rng)
{
    static constexpr Amount kAmounts[] = {10000, 20000, 30000, 50000, 100000, 200000, 300000, 500000, 1000000};
    // The last weight is 0, so 1,000,000 is never drawn directly. It can still arise from the 3‰
    // bonus, e.g. 500000 + 500000; 50000 becomes 550000.
    static constexpr int kWeights[] = {15, 15, 20, 25, 17, 5, 2, 1, 0};
    return pickAmount(rng, kAmounts, kWeights) + (rng.permille(3) ? 500000 : 0);
}

Amount festivalAmount(Rng& rng, Amount low)
{
    static constexpr Amount kSteps[] = {1, 2, 3, 5, 10, 20, 30};
    static constexpr int kWeights[] = {20, 20, 15, 20, 15, 7, 3};
    // The amount is low times a weighted step, kept between 10,000 and 1,000,000. With low 30000
    // and step 30 it gives 900000.
    return clampAmount(low * pickAmount(rng, kSteps, kWeights), 10000, 1000000);
}

// Walks the year day by day and reports every offering in the order a
// treasurer would enter them. The same start value gives the same walk.
class OfferingWalk {
public:
    // Only the start value decides the draws, so two walks over the same church report the same
    // offerings. countOfferings and writeOfferings rely on that. The month vectors start at 0 (no
    // month paid).
    OfferingWalk(const Church& c, std::uint64_t start) : c_(c), rng_(start), cal_(c.plan.year),
        titheMonth_(c.people.size(), 0), buildingMonth_(c.people.size(), 0)
    {
    }

    template <class Sink>
    void run(Sink&& sink)
    {
        // Sunday comes first, so a Christmas on a Sunday goes through festival(). holiday()
        // handles only weekday Christmas and New Year's Day, and other Wednesdays get the midweek
        // service.
        for (sys_days d = cal_.first; d <= cal_.last; d += std::chrono::days{1}) {
            const unsigned wd = weekdayOf(d);
            if (wd == 0)
                sunday(d, sink);
            else if (d == cal_.christmas || d == cal_.newYear)
                holiday(d, sink);
            else if (wd == 3)
                wednesday(d, sink);
        }
    }

private:
    template <class Sink>
    void emit(Sink& sink, sys_days d, int person, Kind k, Amount cash, int anonymousPermille = 0, bool withSpouse = false)
    {
        // The amount is clamped to 10,000–1,000,000. No anonymity draw is taken when the rate is
        // 0; the short circuit keeps the generator's sequence the same for such calls.
        sink(Offering{d, person, k, clampAmount(cash, 10000, 1000000), anonymousPermille > 0 && rng_.permille(anonymousPermille), withSpouse});
    }

    bool hasSpouse(const Person& p) const
    {
        // Only heads with a spouse qualify, and organisations never reach this test.
        return p.role == kHead && c_.families[static_cast<std::size_t>(p.family)].spouse >= 0;
    }

    template <class Sink>
    void sunday(sys_days d, Sink& sink)
    {
        // The first Sunday falls on days 1–7, so (day − 1) / 7 + 1 gives 2 exactly for the second
        // Sunday (days 8–14).
        const unsigned month = monthOf(d), week = (dayOf(d) - 1) / 7 + 1;
        for (std::size_t i = 0; i < c_.people.size(); ++i) {
            const Person& p = c_.people[i];
            // Organisations give whether or not any member attends and use no attendance draw.
            if (p.role == kOrganisation) {
                organisation(d, static_cast<int>(i), sink);
                continue;
            }
            // Children under 7 never give. Everyone else gives only on Sundays they attend.
            if (p.age < 7 || !rng_.permille(p.attend))
                continue;
            const int who = static_cast<int>(i);
            const bool adult = p.age >= 20;
            if (rng_.permille(500)) {
                static constexpr Amount kAmounts[] = {10000, 20000, 30000, 50000, 100000};
                static constexpr int kWeights[] = {60, 20, 10, 8, 2};
                emit(sink, d, who, kSunday, pickAmount(rng_, kAmounts, kWeights), 20);
            }
            if (p.weekly > 0)
                emit(sink, d, who, kWeekly, p.weekly, 0, hasSpouse(p) && rng_.permille(50));
            // A weekly tither gives a quarter each attended Sunday, rounded to 1000: 235000 / 4 =
            // 58750 becomes 59000. Others give the whole tithe on the first attended Sunday of
            // each month; a month with no attended Sunday has no tithe.
            if (p.tithe > 0) {
                if (p.weeklyTithe)
                    emit(sink, d, who, kTithe, roundTo(p.tithe / 4, 1000));
                else if (titheMonth_[i] != month) {
                    titheMonth_[i] = month;
                    emit(sink, d, who, kTithe, p.tithe);
                }
            }
            if (adult && rng_.permille(60))
                emit(sink, d, who, kThanks, thanksAmount(rng_), 20, hasSpouse(p) && rng_.permille(100));
            // Mission offerings are given only on the second Sunday, and only when the member
            // attends it.
            if (p.mission > 0 && week == 2)
                emit(sink, d, who, kMission, p.mission);
            // buildingMonth_ makes the pledged building gift happen once a month, like the monthly
            // tithe.
            if (p.building > 0 && buildingMonth_[i] != month) {
                buildingMonth_[i] = month;
                emit(sink, d, who, kBuilding, p.building);
            }
            // Rare one-off gifts: building 4‰, relief 1%, scholarship 3‰ of attended Sundays,
            // adults only.
            if (adult && rng_.permille(4))
                emit(sink, d, who, kBuilding, rng_.range(10, 100) * 10000);
            if (adult && rng_.permille(10))
                emit(sink, d, who, kRelief, rng_.range(1, 10) * 10000, 50);
            if (adult && rng_.permille(3))
                emit(sink, d, who, kScholarship, rng_.range(1, 20) * 10000);
            festival(d, p, who, sink);
        }
    }

    template <class Sink>
    void festival(sys_days d, const Person& p, int who, Sink& sink)
    {
        const bool adult = p.age >= 20;
        // The else-if chain allows at most one festival offering per person on a given day.
        if (d == cal_.easter && rng_.permille(adult ? 700 : 400))
            emit(sink, d, who, kEaster, festivalAmount(rng_, adult ? 20000 : 10000));
        else if (d == cal_.maekchu && adult && rng_.permille(600))
            emit(sink, d, who, kMaekchu, festivalAmount(rng_, 30000));
        else if (d == cal_.harvest && rng_.permille(adult ? 800 : 300))
            emit(sink, d, who, kHarvest, festivalAmount(rng_, adult ? 30000 : 10000));
        else if (d == cal_.christmas && rng_.permille(adult ? 600 : 300))
            emit(sink, d, who, kChristmas, festivalAmount(rng_, adult ? 20000 : 10000));
        else if ((d == cal_.palm || d == cal_.pentecost) && adult && rng_.permille(300))
            emit(sink, d, who, kFeast, festivalAmount(rng_, 10000));
    }

    template <class Sink>
    void organisation(sys_days d, int who, Sink& sink)
    {
        const unsigned month = monthOf(d), week = (dayOf(d) - 1) / 7 + 1;
        // The last Sunday of a month is one with no further Sunday in it: day + 7 goes past the
        // month's end.
        const bool lastSunday = dayOf(d) + 7 > daysInMonth(yearOf(d), month);
        if (week == 1)
            emit(sink, d, who, kMission, rng_.range(30, 100) * 10000);
        if (week == 1 && month == 2)
            emit(sink, d, who, kScholarship, rng_.range(20, 100) * 10000);
        if (week == 1 && month == 12)
            emit(sink, d, who, kRelief, rng_.range(10, 50) * 10000);
        // The quarterly thanks offering comes on the last Sundays of March, June, September and
        // December.
        if (lastSunday && month % 3 == 0)
            emit(sink, d, who, kThanks, rng_.range(10, 50) * 10000);
    }

    // Christmas or New Year's Day on a weekday: a special service.
    template <class Sink>
    void holiday(sys_days d, Sink& sink)
    {
        for (std::size_t i = 0; i < c_.people.size(); ++i) {
            const Person& p = c_.people[i];
            // Weekday holiday services draw 60% of the usual attendance: an attendance of 800
            // becomes 480 per mille.
            if (p.role == kOrganisation || p.age < 7 || !rng_.permille(p.attend * 6 / 10))
                continue;
            if (d == cal_.christmas && rng_.permille(p.age >= 20 ? 600 : 300))
                emit(sink, d, static_cast<int>(i), kChristmas, festivalAmount(rng_, p.age >= 20 ? 20000 : 10000));
            else if (d == cal_.newYear && p.age >= 20 && rng_.permille(400))
                emit(sink, d, static_cast<int>(i), kThanks, thanksAmount(rng_), 20);
        }
    }

    template <class Sink>
    void wednesday(sys_days d, Sink& sink)
    {
        for (std::size_t i = 0; i < c_.people.size(); ++i) {
            const Person& p = c_.people[i];
            // Midweek attendance is a quarter of the Sunday rate, and only a tenth of those
            // present give thanks.
            if (p.role == kOrganisation || p.age < 20 || !rng_.permille(p.attend / 4))
                continue;
            if (rng_.permille(100))
                emit(sink, d, static_cast<int>(i), kThanks, thanksAmount(rng_), 20);
        }
    }

    const Church& c_;
    Rng rng_;
    Calendar cal_;
    // Hold the month (1–12) of each person's last monthly tithe and building gift, 0 before the
    // first one.
    std::vector<unsigned> titheMonth_, buildingMonth_;
};

// XOR with a fixed constant gives the offering walk a stream separate from the generator that
// built the people. Both countOfferings and writeOfferings start from this same value.
std::uint64_t offeringStream(const ChurchPlan& plan) { return plan.start ^ 0x6f66666572696e67ULL; }

// ---------------------------------------------------------------- bookings

std::string memoFor(Rng& rng, const AccountDef& a, unsigned month)
{
    // Counts the leading non-empty memos and draws among them. Only the first "%m" is replaced:
    // "%m월 전기요금" in month 3 becomes "3월 전기요금".
    std::size_t n = 0;
    while (n < a.memos.size() && !a.memos[n].empty())
        ++n;
    std::string memo(a.memos[rng.below(n)]);
    if (auto pos = memo.find("%m"); pos != std::string::npos)
        memo.replace(pos, 2, std::to_string(month));
    return memo;
}

class Bookings {
public:
    // The generator is shared by reference, so every draw here moves the caller's generator as
    // well.
    Bookings(Church& c, Rng& rng) : c_(c), rng_(rng), cal_(c.plan.year) {}

    void run()
    {
        scheduled();
        // Random bookings fill whatever the scheduled ones leave of the target. If the scheduled
        // ones already exceed it, none are added.
        const long long randomCount = std::max<long long>(0, c_.plan.movements - static_cast<long long>(c_.movements.size()));
        randomBookings(randomCount);
        // A stable sort keeps bookings of the same record day in creation order. writeMovements
        // numbers the vouchers in that order.
        std::stable_sort(c_.movements.begin(), c_.movements.end(),
                         [](const Movement& a, const Movement& b) { return a.recorded < b.recorded; });
        // Cuts the list back to the requested count when scheduled bookings alone exceed it, e.g.
        // --movements 0 leaves no bookings at all.
        if (static_cast<long long>(c_.movements.size()) > c_.plan.movements && c_.plan.movements >= 0)
            c_.movements.resize(static_cast<std::size_t>(c_.plan.movements));
    }

private:
    void book(sys_days recorded, std::string_view alias, Amount value, int lagDays = -1)
    {
        const std::size_t idx = accountIndex(alias);
        const AccountDef& a = kAccounts[idx];
        // lagDays −1 means "draw the lag": 60% are spent on the record day, the rest 1 to 5 days
        // earlier. The spent day is never before 1 January of the fiscal year.
        const int lag = lagDays >= 0 ? lagDays : (rng_.permille(600) ? 0 : static_cast<int>(rng_.range(1, 5)));
        const sys_days spent = std::max(cal_.first, recorded - std::chrono::days{lag});
        std::string_view dept = a.dept;
        // Church school costs are spread over the school departments. A third of event and relief
        // costs go to the men's or women's society.
        if (a.alias == "1101") {
            static constexpr std::string_view kSchool[] = {"교육부", "청년부", "고등부", "중등부", "초등부", "유치부"};
            dept = rng_.pick(kSchool);
        } else if ((a.alias == "1702" || a.alias == "1302") && rng_.permille(300)) {
            dept = rng_.permille(500) ? "남선교회" : "여전도회";
        }
        // Income accounts are stored negative, everything else as entered.
        const Amount signedValue = a.inouttype == 0 ? -value : value;
        // The memo's month is taken from the spent day, not the record day.
        c_.movements.push_back({recorded, spent, idx, signedValue, dept, memoFor(rng_, a, monthOf(spent))});
    }

    // Multiplies by the church's scale and rounds to unit, by default 10,000.
    Amount scaled(Amount v, Amount unit = 10000) const { return roundTo(v * c_.scale, unit); }
    // Scheduled bookings grow with the church; the number of random ones
    // grows instead, so they keep the amounts of a small church.
    Amount scaledRange(const AccountDef& a, Amount unit, Amount scale)
    {
        // Draws within the account's range, scales it and rounds it, but never returns less than
        // one unit.
        return std::max<Amount>(unit, roundTo(rng_.range(a.lo, a.hi) * scale, unit));
    }
    Amount scaledRange(const AccountDef& a, Amount unit) { return scaledRange(a, unit, c_.scale); }

    void monthly(int y, unsigned m)
    {
        // Winter is November to March and summer July and August. Electricity costs 1.6 times as
        // much in both, through the ×16/10 step.
        const bool winter = m <= 3 || m >= 11, hot = m == 7 || m == 8;
        book(makeDay(y, m, 25), "1401", scaled(4500000), 0);
        book(makeDay(y, m, 25), "1402", scaled(2600000), 0);
        book(makeDay(y, m, 10), "1404", scaled(620000, 10), 0);
        book(makeDay(y, m, 20), "1501", roundTo(rng_.range(380000, 520000) * (winter || hot ? 16 : 10) / 10 * c_.scale, 10));
        if (m % 2 == 1)
            book(makeDay(y, m, 15), "1502", roundTo(rng_.range(90000, 200000) * c_.scale, 10));
        book(makeDay(y, m, 20), "1503", roundTo((winter ? rng_.range(600000, 1200000) : rng_.range(80000, 150000)) * c_.scale, 10));
        book(makeDay(y, m, 5), "1504", 132000 * c_.scale, 0);
        book(makeDay(y, m, 10), "1203", scaled(500000), 0);
        book(makeDay(y, m, 5), "1204", scaled(1500000), 0);
        book(makeDay(y, m, 28), "1801", scaled(5000000), 0);
        // The loan interest falls by 15,000 a month before scaling: 1,185,000 in January and
        // 1,020,000 in December.
        book(makeDay(y, m, 27), "1802", scaled(1200000 - 15000 * static_cast<Amount>(m), 10), 0);
        // Interest is an income account, so book() stores it negative on the last day of the
        // month.
        book(lastOfMonth(y, m), "1901", rng_.range(10000, 80000) * c_.scale, 0);
        book(makeDay(y, m, 26), "2001", scaled(3000000), 0);
        book(makeDay(y, m, 3), "9301", scaled(rng_.range(20, 50) * 100000), 0);
        // Presbytery dues are paid in the third month of each quarter.
        if (m % 3 == 0)
            book(makeDay(y, m, 15), "9001", scaled(1000000), 0);
    }

    void scheduled()
    {
        const int y = c_.plan.year;
        // The carry-over from the previous year is booked once, on 2 January, scaled like the
        // rest.
        book(makeDay(y, 1, 2), "9201", rng_.range(20000000, 50000000) * c_.scale, 0);
        for (unsigned m = 1; m <= 12; ++m)
            monthly(y, m);
        book(makeDay(y, 5, 15), "9002", scaled(2000000), 0);
        book(makeDay(y, 2, 5), "1403", scaled(2000000), 0);
        book(makeDay(y, 9, 10), "1403", scaled(2000000), 0);
        book(makeDay(y, 2, 25), "1104", scaledRange(kAccounts[accountIndex("1104")], 100000));
        book(makeDay(y, 8, 25), "1104", scaledRange(kAccounts[accountIndex("1104")], 100000));
        book(makeDay(y, 7, 28), "1103", scaledRange(kAccounts[accountIndex("1103")], 10000));
        book(makeDay(y, 8, 4), "1103", scaledRange(kAccounts[accountIndex("1103")], 10000));
        // Communion costs come on the first Sunday of each quarter.
        for (unsigned m : {1u, 4u, 7u, 10u})
            book(nthSunday(y, m, 1), "1002", scaledRange(kAccounts[accountIndex("1002")], 1000));
        // Every Sunday of the year gets flowers and the meal, and the bulletin is printed two days
        // earlier, on the Friday.
        for (sys_days d = nthSunday(y, 1, 1); d <= cal_.last; d += std::chrono::days{7}) {
            book(d, "1004", rng_.range(8, 15) * 10000, 0);
            book(d, "1701", scaledRange(kAccounts[accountIndex("1701")], 1000), 0);
            book(d - std::chrono::days{2}, "1602", scaledRange(kAccounts[accountIndex("1602")], 1000), 0);
        }
    }

    void randomBookings(long long count)
    {
        // Record days: Sundays most, weekdays less, Saturdays least.
        std::vector<sys_days> days;
        std::vector<int> dayWeights;
        for (sys_days d = cal_.first; d <= cal_.last; d += std::chrono::days{1}) {
            const unsigned wd = weekdayOf(d);
            days.push_back(d);
            dayWeights.push_back(wd == 0 ? 3 : wd == 6 ? 1 : 2);
        }
        std::vector<long long> cumulative;
        long long total = 0;
        // Cumulative weights let one draw pick a day by binary search instead of a walk through
        // the year.
        for (int w : dayWeights)
            cumulative.push_back(total += w);
        std::vector<int> accountWeights;
        for (const auto& a : kAccounts)
            accountWeights.push_back(a.weight);
        for (long long i = 0; i < count; ++i) {
            const long long r = static_cast<long long>(rng_.below(static_cast<std::uint64_t>(total)));
            // upper_bound finds the first cumulative weight above r. With cumulative {2, 4, 5}, r
            // = 4 picks index 2.
            const std::size_t di = static_cast<std::size_t>(std::upper_bound(cumulative.begin(), cumulative.end(), r) - cumulative.begin());
            // Accounts of weight 0 are booked only by the schedule and never drawn here.
            const AccountDef& a = kAccounts[pickWeighted(rng_, accountWeights)];
            // Scale 1 keeps random amounts at small-church levels, since a larger church gets more
            // bookings instead. Accounts reaching 1,000,000 round to 10,000, the others to 1,000.
            book(days[di], a.alias, scaledRange(a, a.hi >= 1000000 ? 10000 : 1000, 1));
        }
    }

    Church& c_;
    Rng& rng_;
    Calendar cal_;
};

// ---------------------------------------------------------------- writing

void writeDeletes(SqlOut& out, const Church& c)
{
    std::string code;
    appendQuoted(code, c.plan.code);
    // Deletes every table this program fills for the church code, so a re-run replaces the church
    // instead of doubling it.
    for (std::string_view table : {"CONTRIBUTION", "INOUT_", "PersonRecord", "BudgetTable", "InOutAccount", "Person", "CodeList"})
        out.raw("DELETE FROM " + std::string(table) + " WHERE churchcode = " + code + ";\n");
    // The shared chart is deleted only when it will be written again, so other runs' common rows
    // stay when --no-common is given.
    if (c.plan.withCommon)
        out.raw("DELETE FROM CodeList WHERE churchcode = 'common' AND CodeID = 200;\n"
                "DELETE FROM InOutAccount WHERE churchcode = 'common';\n");
}

const char* const kCodeListColumns = "CodeID, CodeFValue, CodeSValue, CodeCharged, CodeUserName, CodeLevel, churchcode";

Amount budgetFrom(Rng& rng, Amount actual, Amount fallback)
{
    const Amount base = actual > 0 ? actual : fallback;
    // Adds 0 to 12% to the actual amount, rounds to 100,000 and keeps at least 100,000. An actual
    // 4,321,000 raised by 5% gives 4,537,050, which becomes 4,500,000.
    return std::max<Amount>(100000, roundTo(base * rng.range(100, 112) / 100, 100000));
}

void writeCodeList(SqlOut& out, const Church& c, Rng& rng, const std::array<Amount, kKindCount>& kindBudget)
{
    Inserter ins(out, "CodeList", kCodeListColumns);
    const std::string& cc = c.plan.code;
    // A CodeList row that sets only the ID, the second value and the church.
    auto single = [&](int id, std::string_view value) {
        ins.n(id).null().s(value).null().null().null().s(cc).end();
    };
    const std::uint64_t saltStart = c.plan.start;
    // User rows: ID 1, user, password hash, section, responsible person, and level 1 for the admin
    // or 4 for the viewer. The user ID is part of the salt input, so the two hashes get different
    // salts.
    ins.n(1).s(c.plan.adminUser).s(hashPassword(c.plan.adminPassword, saltStart, cc, c.plan.adminUser))
        .s("재정").s(c.adminPerson).n(1).s(cc).end();
    ins.n(1).s(c.plan.viewerUser).s(hashPassword(c.plan.viewerPassword, saltStart, cc, c.plan.viewerUser))
        .s("재정").s(c.viewerPerson).n(4).s(cc).end();
    single(2, c.pastor);
    single(4, c.plan.category);
    single(5, c.plan.name);
    const words::Area& home = c.plan.areas[0];
    // The church address draws from the shared generator, so the order of the write calls in
    // generateChurch fixes the output.
    single(7, std::string(home.city) + " " + std::string(home.roads[0]) + " " + std::to_string(rng.range(10, 300)));
    for (std::string_view office : words::kOffices)
        single(8, office);
    for (std::string_view dept : words::kDepartments)
        single(10, dept);
    for (int k = 1; k <= 12; ++k)
        single(12, std::to_string(k) + "교구");
    // Each offering kind goes under ID 14, its separate flag in CodeCharged and its budget in
    // CodeLevel.
    for (int k = 0; k < kKindCount; ++k)
        ins.n(14).null().s(kKinds[k].name).s(kKinds[k].separate ? "-1" : "0").null().n(kindBudget[static_cast<std::size_t>(k)]).s(cc).end();
    single(20, fiscalText(c.plan.year));
    single(29, "1");
    // Account groups go under ID 200 with the group code in CodeCharged. Own groups are written
    // for each church, common ones under 'common'.
    for (const auto& g : kGroups)
        if (!g.common)
            ins.n(200).s(g.name).s(g.note).s(g.code).null().null().s(cc).end();
    if (c.plan.withCommon)
        for (const auto& g : kGroups)
            if (g.common)
                ins.n(200).s(g.name).s(g.note).s(g.code).null().null().s("common").end();
    ins.finish();
}

void writeAccounts(SqlOut& out, const Church& c)
{
    Inserter ins(out, "InOutAccount", "Alias, GroupName, Name, inouttype, Acct, Reftype, AmountTransfer, churchcode");
    for (const auto& a : kAccounts) {
        // Shared accounts are written under 'common' and only when the chart is wanted, matching
        // the common groups in CodeList.
        const bool common = isCommonAlias(a.alias);
        if (common && !c.plan.withCommon)
            continue;
        ins.s(a.alias).s(groupOf(a).name).s(a.name).n(a.inouttype).n(a.acct).n(a.reftype).n(0).s(common ? "common" : c.plan.code).end();
    }
    ins.finish();
}

// The order here must match the chain of value calls in writePeople, including the organisation
// row.
const char* const kPersonColumns =
    "RecID, per_num, name, KYOGU, GUYUK, HOME_TEL, HAND_PHONE, EMAIL, REGISTDAY, BIRTHDAY, SEX, SINGUB, "
    "JIKBUN, PART_CODE, JOB, OFFICE_NAME, ADDRESS, STATE, FAMILY_CODE, lunar_sun, wedding, post_num, "
    "relation, baptday, IsKyoguLeader, IsGuyukLeader, churchcode";
const char* const kOfferingColumns = "name, per_num, ContriDay, ContriName, Cash, anonymous, churchcode";
const char* const kMovementColumns =
    "transactid, transactdate, inoutdate, inoutaccountid, amount, busipartid, inchargeid, Reftype, Refid, "
    "Refalias, Refname, RefMemo, churchcode";

// The rows of the big tables, kept back while other churches are generated.
struct HeldTables {
    HeldRows people, offerings, movements;
};

void writePeople(SqlOut& out, const Church& c, HeldRows* hold)
{
    Inserter ins(out, "Person", kPersonColumns, hold);
    std::string recId;
    for (const auto& p : c.people) {
        // RecID is the church code plus the six-digit perNum, e.g. DEMO01-000042, so it stays
        // unique across churches.
        recId = c.plan.code + "-";
        appendPadded(recId, p.perNum, 6);
        ins.s(recId).n(p.perNum).s(p.name);
        if (p.role == kOrganisation) {
            // As the quick registration stores an organisation.
            ins.s("기관").s("기관").null().null().null().d(p.registered).d(p.birthday).null().null().null().null()
                .null().null().null().s("헌금기관").s(p.name).null().null().null().null().null().s("0").s("0").s(c.plan.code).end();
            continue;
        }
        const Family& f = c.families[static_cast<std::size_t>(p.family)];
        // Indexed by Role. The last entry is never used here, because organisations return
        // earlier.
        static constexpr std::string_view kRelation[] = {"본인", "배우자", "자녀", "부모", ""};
        const bool married = p.role == kSpouse || p.role == kParent || (p.role == kHead && f.spouse >= 0);
        ins.s(std::to_string(f.kyogu) + "교구").s(std::to_string(f.guyuk) + "구역").textOrNull(f.homeTel)
            .textOrNull(p.handPhone).textOrNull(p.email).d(p.registered).d(p.birthday).s(p.male ? "남" : "여")
            .textOrNull(p.faith).s(p.office).s(p.department).textOrNull(p.job).textOrNull(p.company).s(f.address)
            .s("교인").s(f.code).s(p.lunar ? "음력" : "양력").s(married ? "기혼" : "미혼").s(f.post)
            .s(kRelation[p.role]).textOrNull(p.baptism).s(p.kyoguLeader ? "-1" : "0").s(p.guyukLeader ? "-1" : "0")
            .s(c.plan.code).end();
    }
    ins.finish();
}

// Writes the year's offerings. When the church asks for a fixed number of
// rows, the walk drops or repeats rows at an even pace so that exactly that
// many come out, still in date order.
void writeOfferings(SqlOut& out, Church& c, long long natural, HeldRows* hold)
{
    // The row count is reset before writing; with a natural count of 0 nothing is walked.
    c.offeringRows = 0;
    if (natural == 0)
        return;
    const long long target = c.plan.offerings > 0 ? c.plan.offerings : natural;
    // Paid totals are rebuilt from the rows actually written, extra rows included.
    for (auto& p : c.people)
        p.paidBuilding = p.paidMission = 0;
    // Extra thanks amounts come from a separate generator. The walk's own draws therefore match
    // the dry run in countOfferings.
    Rng extra(offeringStream(c.plan) ^ 0x5a5a5a5a5a5a5a5aULL);
    Inserter ins(out, "CONTRIBUTION", kOfferingColumns, hold);
    std::string name;
    auto write = [&](const Offering& o) {
        Person& p = c.people[static_cast<std::size_t>(o.person)];
        name = p.name;
        if (o.withSpouse)
            name += "," + c.people[static_cast<std::size_t>(c.families[static_cast<std::size_t>(p.family)].spouse)].name;
        // In held mode the offering's day orders the row among other churches' rows.
        ins.s(name).n(p.perNum).d(o.day).s(kKinds[o.kind].name).n(o.cash).n(o.anonymous ? 1 : 0).s(c.plan.code).end(o.day);
        c.kindTotals[o.kind] += o.cash;
        if (o.kind == kBuilding)
            p.paidBuilding += o.cash;
        else if (o.kind == kMission)
            p.paidMission += o.cash;
    };
    long long index = 0;
    OfferingWalk(c, offeringStream(c.plan)).run([&](const Offering& o) {
        // upTo(i) = floor(i × target / natural), and each offering is written upTo(i + 1) −
        // upTo(i) times. With target 3 and natural 4 the copies are 0, 1, 1, 1, so the first
        // offering is dropped. With target 8 each offering gets one extra thanks row. The sum is
        // exactly target. The 128-bit product keeps i × target from overflowing.
        const auto upTo = [&](long long i) { return static_cast<long long>(static_cast<__int128>(i) * target / natural); };
        const long long copies = upTo(index + 1) - upTo(index);
        ++index;
        if (copies <= 0)
            return;
        write(o);
        for (long long k = 1; k < copies; ++k)  // more rows wanted than the year gives: extra thanks offerings
            write(Offering{o.day, o.person, kThanks, thanksAmount(extra), false, false});
    });
    ins.finish();
    // The real row count, extra rows included, for the summary.
    c.offeringRows = static_cast<long long>(ins.rows());
}

void writeMovements(SqlOut& out, const Church& c, HeldRows* hold)
{
    Inserter ins(out, "INOUT_", kMovementColumns, hold);
    // Voucher numbers restart at 1 on each new record day. Because bookings are sorted by record
    // day, each day gets one run: YYYY-MM-DD-00001, -00002, and so on.
    sys_days current{};
    int seq = 0;
    std::string voucher;
    for (const auto& m : c.movements) {
        if (m.recorded != current) {
            current = m.recorded;
            seq = 0;
        }
        if (++seq > 99999)
            throw std::runtime_error("more than 99999 bookings on one record date");
        voucher = dateText(m.recorded) + "-";
        appendPadded(voucher, seq, 5);
        // Every booking names the admin user as the person in charge, so that user ID must exist
        // in CodeList.
        ins.s(voucher).d(m.recorded).d(m.spent).s(kAccounts[m.account].alias).n(m.amount).n(0).n(0).n(0).n(0)
            .s(c.plan.adminUser).s(m.dept).s(m.memo).s(c.plan.code).end(m.recorded);
    }
    ins.finish();
}

void writeBudgets(SqlOut& out, const Church& c, Rng& rng, const std::array<Amount, kKindCount>& kindBudget)
{
    // Sums the signed amounts per account from the bookings already generated.
    std::array<Amount, kAccountCount> spent{};
    for (const auto& m : c.movements)
        spent[m.account] += m.amount;

    Inserter ins(out, "BudgetTable", "CodeID, BudgetAlias, BudgetGroup, BudgetName, AmountMoney, BudgetTerm, etc, churchcode");
    // The previous period's lines as well, so that the carry-over has a source.
    for (int y : {c.plan.year - 1, c.plan.year}) {
        const std::string term = fiscalText(y);
        const bool previous = y < c.plan.year;
        for (int k = 0; k < kKindCount; ++k) {
            const Amount amount = kindBudget[static_cast<std::size_t>(k)];
            ins.n(0).null().null().s(kKinds[k].name).n(previous ? roundTo(amount * 92 / 100, 100000) : amount).s(term).null().s(c.plan.code).end();
        }
        for (std::size_t i = 0; i < kAccountCount; ++i) {
            const AccountDef& a = kAccounts[i];
            // Only expense accounts get budget lines.
            if (a.inouttype != 1)
                continue;
            // Expense accounts without bookings, such as after a cut to a small --movements, fall
            // back to 1,000,000 times the scale.
            const Amount amount = budgetFrom(rng, spent[i], 1000000 * c.scale);
            ins.n(1).s(a.alias).s(groupOf(a).name).s(a.name).n(previous ? roundTo(amount * 95 / 100, 100000) : amount).s(term)
                .textOrNull(rng.permille(150) ? "전년 대비 조정" : "").s(c.plan.code).end();
        }
    }
    ins.finish();
}

void writePledges(SqlOut& out, const Church& c)
{
    Inserter ins(out, "PersonRecord", "PersonNo, recsection, TermRecord, Term, Ext, jikbunchurch, churchcode");
    const std::string term = fiscalText(c.plan.year);
    for (const auto& pl : c.pledges) {
        const Person& p = c.people[static_cast<std::size_t>(pl.person)];
        // The paid building amount also includes one-off building gifts, since writeOfferings adds
        // every building offering to the person.
        const Amount paid = pl.kind == kBuilding ? p.paidBuilding : p.paidMission;
        // TermRecord holds the kind name, Ext the pledged total as a plain number and jikbunchurch
        // the paid amount in grouped won.
        ins.n(p.perNum).n(10).s(kKinds[pl.kind].name).s(term).s(std::to_string(pl.total)).s(groupedWon(paid)).s(c.plan.code).end();
    }
    ins.finish();
}

struct Summary {
    std::string code;
    std::size_t people, families, pledges, movements;
    long long offerings;
    Amount offeringTotal;
};

struct OfferingCount {
    long long rows = 0;
    std::array<Amount, kKindCount> totals{};
};

// The year's offerings as they come, before any resizing to a fixed count.
OfferingCount countOfferings(const Church& c)
{
    OfferingCount n;
    // A dry run of the same walk, used for the kind budgets and as the natural count that
    // writeOfferings resizes from.
    OfferingWalk(c, offeringStream(c.plan)).run([&](const Offering& o) {
        ++n.rows;
        n.totals[o.kind] += o.cash;
    });
    return n;
}

// With `hold`, the members, offerings and bookings are kept there to be
// written later together with other churches' rows.
Summary generateChurch(SqlOut& out, const ChurchPlan& plan, HeldTables* hold)
{
    Church c;
    c.plan = plan;
    // 300 members give scale 1 and 30,000 give sqrt(100) = 10.
    c.scale = std::max<Amount>(1, std::llround(std::sqrt(static_cast<double>(plan.members) / 300.0)));
    // People, the church address and budgets all draw from this generator in turn.
    Rng rng(plan.start);
    makePeople(c, rng);
    // Bookings get their own stream, so changing the number of bookings leaves the people
    // unchanged.
    Rng bookingRng(plan.start ^ 0x626f6f6b696e6773ULL);
    Bookings(c, bookingRng).run();

    // The income budget of each kind follows what the year brings in.
    const OfferingCount natural = countOfferings(c);
    std::array<Amount, kKindCount> kindBudget{};
    for (std::size_t k = 0; k < kKindCount; ++k) {
        Amount expected = natural.totals[k];
        // With a fixed offering count the natural totals are scaled by target / natural rows, so
        // the budgets follow the amounts that will actually be written.
        if (c.plan.offerings > 0 && natural.rows > 0)
            expected = static_cast<Amount>(static_cast<__int128>(expected) * c.plan.offerings / natural.rows);
        kindBudget[k] = budgetFrom(rng, expected, 1000000);
    }

    // The deletes must come before the inserts. Offerings must come before pledges, because
    // pledges report the paid amounts that writing the offerings sums up.
    if (plan.replace)
        writeDeletes(out, c);
    writeCodeList(out, c, rng, kindBudget);
    writeAccounts(out, c);
    writePeople(out, c, hold ? &hold->people : nullptr);
    writeOfferings(out, c, natural.rows, hold ? &hold->offerings : nullptr);
    writeMovements(out, c, hold ? &hold->movements : nullptr);
    writeBudgets(out, c, rng, kindBudget);
    writePledges(out, c);
    // Closes the transaction of this church's last statements, so the next church starts in a
    // fresh one.
    out.commit();

    Amount total = 0;
    for (Amount t : c.kindTotals)
        total += t;
    return {c.plan.code, c.people.size(), c.families.size(), c.pledges.size(), c.movements.size(), c.offeringRows, total};
}

std::string lowerCase(std::string s)
{
    // Lowercases ASCII letters only; church codes hold nothing else.
    for (char& ch : s)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return s;
}

// The i-th of the other churches on the same server: demo size, its own
// members and habits.
ChurchPlan otherChurchPlan(const Options& o, const ChurchPlan& first, int i)
{
    static constexpr std::string_view kNames[] = {"소망교회", "은혜교회", "사랑의교회", "새생명교회", "순복음교회",
                                                  "온누리교회", "빛과소금교회", "기쁨의교회", "한빛교회", "임마누엘교회"};
    // Starts as a copy of the first plan, so the year, passwords, organisations and the replace
    // choice come from it.
    ChurchPlan plan = first;
    // Codes run SHARE01 to SHARE99, zero-padded below 10.
    plan.code = "SHARE" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    // Names cycle through the list, and later rounds get a number: church 11 is "소망교회 2".
    plan.name = std::string(kNames[static_cast<std::size_t>(i - 1) % std::size(kNames)]);
    if (i > static_cast<int>(std::size(kNames)))
        plan.name += " " + std::to_string((i - 1) / static_cast<int>(std::size(kNames)) + 1);
    plan.category = i % 2 ? "대한예수교장로회" : "기독교대한감리회";
    const std::string base = lowerCase(plan.code);
    plan.adminUser = base + "admin";
    plan.viewerUser = base + "viewer";
    plan.members = 300;
    plan.offerings = 0;
    plan.movements = 1200;
    plan.areas = i % 2 ? words::kAreasCapital : words::kAreasSouth;
    plan.withCommon = false;
    // The seed mixes the option's start value, the code's hash and a constant different from the
    // second church's.
    std::uint64_t mix = o.start ^ hashText(plan.code) ^ 0x3333333333333333ULL;
    plan.start = splitmix64(mix);
    return plan;
}

std::vector<ChurchPlan> churchPlans(const Options& o)
{
    std::vector<ChurchPlan> plans;
    ChurchPlan first;
    first.code = o.church;
    first.name = o.name;
    first.category = "대한예수교장로회";
    first.adminUser = o.adminUser;
    first.adminPassword = o.adminPassword;
    first.viewerUser = o.viewerUser;
    first.viewerPassword = o.viewerPassword;
    first.members = o.large ? 30000 : 300;
    first.offerings = o.large ? 1000000 : 0;
    first.movements = o.large ? 100000 : 1200;
    // members counts only when above 0; offerings and movements count from 0, as the -1 default
    // marks "not given".
    if (o.members > 0) first.members = o.members;
    if (o.offerings >= 0) first.offerings = o.offerings;
    if (o.movements >= 0) first.movements = o.movements;
    first.areas = words::kAreasCapital;
    first.organisations = {"여전도회연합회", "남선교회연합회"};
    first.year = o.year;
    // The first church's seed depends on the variant and its code, so renaming the church changes
    // all its data.
    std::uint64_t mix = o.start ^ hashText(o.church);
    first.start = splitmix64(mix);
    first.withCommon = o.withCommon;
    first.replace = o.replace;
    plans.push_back(first);

    if (o.secondChurch) {
        ChurchPlan second = first;
        second.code = o.secondCode;
        second.name = o.secondName;
        second.category = "기독교대한감리회";
        std::string base = lowerCase(o.secondCode);
        // A digit is added to a code without digits, so "OTHER" gives other2admin while "OTHER02"
        // gives other02admin.
        if (std::none_of(base.begin(), base.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            base += "2";
        second.adminUser = base + "admin";
        second.viewerUser = base + "viewer";
        second.members = 240;
        second.offerings = 0;
        second.movements = 900;
        second.areas = words::kAreasSouth;
        second.organisations = {"권사회", "청년연합회"};
        second.withCommon = false;
        std::uint64_t mix = o.start ^ hashText(o.secondCode) ^ 0x2222222222222222ULL;
        second.start = splitmix64(mix);
        // A direct check of the second church's users against the first church's, with its own
        // message.
        if (second.adminUser == first.adminUser || second.adminUser == first.viewerUser
            || second.viewerUser == first.adminUser || second.viewerUser == first.viewerUser)
            throw std::invalid_argument("the second church's user IDs clash with the first church's");
        plans.push_back(second);
    }
    for (int i = 1; i <= o.otherChurches; ++i)
        plans.push_back(otherChurchPlan(o, first, i));
    // Checks every pair of plans for equal codes or user IDs. --church SHARE01 together with
    // --other-churches 1, for example, is refused.
    for (std::size_t i = 1; i < plans.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (plans[i].code == plans[j].code || plans[i].adminUser == plans[j].adminUser
                || plans[i].adminUser == plans[j].viewerUser || plans[i].viewerUser == plans[j].adminUser
                || plans[i].viewerUser == plans[j].viewerUser)
                throw std::invalid_argument("church " + plans[i].code + " clashes with " + plans[j].code + " in its code or user IDs");
    return plans;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const Options opt = parseOptions(argc, argv);
        // libsodium must be initialised before the first password hash.
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium could not be initialised");
        const auto started = std::chrono::steady_clock::now();
        SqlOut out(stdout);
        // The SQL stream starts with a comment naming the year and variant, then sets the
        // connection to utf8mb4 so the Hangul text is read as UTF-8.
        out.raw("-- QuorinelContri demo data, fiscal year " + std::to_string(opt.year) + ", random start " + std::to_string(opt.start) + "\n"
                "SET NAMES utf8mb4;\n");
        std::vector<Summary> summaries;
        const std::vector<ChurchPlan> plans = churchPlans(opt);
        // With other churches, the big tables' rows of all churches are
        // written at the end, mixed day by day.
        std::vector<HeldTables> held(opt.otherChurches > 0 ? plans.size() : 0);
        for (std::size_t i = 0; i < plans.size(); ++i)
            summaries.push_back(generateChurch(out, plans[i], held.empty() ? nullptr : &held[i]));
        if (!held.empty()) {
            // Gathers one table's held rows from every church through a pointer to member.
            auto tables = [&](HeldRows HeldTables::*table) {
                std::vector<const HeldRows*> rows;
                for (const HeldTables& h : held)
                    rows.push_back(&(h.*table));
                return rows;
            };
            // Members come first, then offerings, then bookings; each table is written completely
            // before the next.
            writeInterleaved(out, "Person", kPersonColumns, tables(&HeldTables::people));
            writeInterleaved(out, "CONTRIBUTION", kOfferingColumns, tables(&HeldTables::offerings));
            writeInterleaved(out, "INOUT_", kMovementColumns, tables(&HeldTables::movements));
        }
        // Writes the final COMMIT and flushes everything before the summary is printed.
        out.finish();
        if (!opt.quiet) {
            // The summary goes to standard error, so standard output stays pure SQL for the
            // database client.
            const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            for (const auto& s : summaries)
                std::fprintf(stderr, "%s: %zu people in %zu families, %lld offerings (%lld won), %zu bookings, %zu pledges\n",
                             s.code.c_str(), s.people, s.families, s.offerings, s.offeringTotal, s.movements, s.pledges);
            std::fprintf(stderr, "generated in %.1f s\n", secs);
        }
        return 0;
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "quorinel_demodata: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorinel_demodata: %s\n", e.what());
        return 1;
    }
}
