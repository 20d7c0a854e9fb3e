/*
 * Hashes passwords into Argon2id strings with libsodium at its interactive cost limits. It checks
 * a typed password either against such a string or, when the stored text lacks the Argon2id
 * prefix, by comparing bytes.
 */
#include "base/Passwords.h"

#include <sodium.h>
#include <stdexcept>

namespace {
void initSodium()
{
    // The static initialiser runs sodium_init once per process; a failed start is remembered, and
    // every later call throws again.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
}
}  // namespace

namespace Passwords {

bool isHash(const QString& stored) { return stored.startsWith(QLatin1String("$argon2id$")); }

QString hash(const QString& password)
{
    initSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    // The hash string is ASCII, so Latin-1 holds it unchanged.
    return QString::fromLatin1(out);
}

bool verify(const QString& stored, const QString& typed)
{
    if (isHash(stored)) {
        initSodium();
        const QByteArray s = stored.toLatin1();
        const QByteArray t = typed.toUtf8();
        return crypto_pwhash_str_verify(s.constData(), t.constData(), static_cast<unsigned long long>(t.size())) == 0;
    }
    // Legacy rows: exact, case-sensitive comparison, in constant time.
    const QByteArray a = stored.toUtf8(), b = typed.toUtf8();
    // Different lengths cannot match, and sodium_memcmp needs equal sizes.
    if (a.size() != b.size()) return false;
    initSodium();
    return sodium_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}

}  // namespace Passwords
