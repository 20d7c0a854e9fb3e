/*
 * Wraps libsodium for the update list: it reads hex public keys and served signatures, checks
 * Ed25519 detached signatures and hashes with SHA-256. For the publishing side, SigningKey
 * generates, loads, writes and uses a key. Calls that need libsodium go through sodiumReady first.
 * A SigningKey keeps only its 32 private bytes; derive builds the secret and public key from them,
 * and every way of getting a key ends in derive before sign or publicKey can be used.
 */
#include "updater/UpdateSignature.h"

#include <QCryptographicHash>
#include <QList>

#include <sodium.h>

namespace UpdateSignature {

namespace {

bool sodiumReady()
{
    // A function-local static runs sodium_init once per process, safely across threads. A failure
    // is remembered and never retried.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool isHex(const QByteArray& text)
{
    // Empty text counts as hex, so every caller checks the length first.
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

}  // namespace

QByteArray publicKeyFromHex(const QString& hex)
{
    const QByteArray text = hex.trimmed().toLatin1();
    // The text must be exactly 64 hex digits, which give 32 bytes. The isHex check matters because
    // QByteArray::fromHex skips invalid characters instead of failing.
    if (text.size() != 2 * crypto_sign_PUBLICKEYBYTES || !isHex(text)) return {};
    return QByteArray::fromHex(text);
}

QByteArray decodeSignature(const QByteArray& served)
{
    // The raw form is tested before trimming, because raw signature bytes may start or end with
    // bytes that trimmed() would take for blanks.
    if (served.size() == crypto_sign_BYTES) return served;
    const QByteArray text = served.trimmed();
    if (text.size() == 2 * crypto_sign_BYTES && isHex(text)) return QByteArray::fromHex(text);
    return {};
}

bool verify(const QByteArray& publicKey, const QByteArray& data, const QByteArray& signature)
{
    // The size checks keep libsodium from reading past the ends of short buffers.
    if (!sodiumReady() || publicKey.size() != crypto_sign_PUBLICKEYBYTES || signature.size() != crypto_sign_BYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(data.constData()),
                                       static_cast<unsigned long long>(data.size()),
                                       reinterpret_cast<const unsigned char*>(publicKey.constData()))
           == 0;
}

QByteArray sha256(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

std::optional<SigningKey> SigningKey::generate()
{
    if (!sodiumReady()) return std::nullopt;  // no random source: never a predictable key
    SigningKey key;
    // The private bytes come from libsodium's random source, which is usable only because
    // sodiumReady succeeded.
    randombytes_buf(key.m_privateKey.data(), key.m_privateKey.size());
    key.derive();
    return key;
}

std::optional<SigningKey> SigningKey::fromKeyFile(const QByteArray& text)
{
    for (const QByteArray& raw : text.split('\n')) {
        QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        // Only the first line that is neither blank nor a comment is considered. If it is not 64
        // hex digits, the search ends with nothing, and later lines are never read.
        if (line.size() != 64 || !isHex(line)) break;
        if (!sodiumReady()) return std::nullopt;
        SigningKey key;
        QByteArray keyBytes = QByteArray::fromHex(line);
        std::copy(keyBytes.begin(), keyBytes.end(), key.m_privateKey.begin());
        // The temporary copies of the key are wiped as soon as the array holds the bytes.
        sodium_memzero(keyBytes.data(), static_cast<size_t>(keyBytes.size()));
        sodium_memzero(line.data(), static_cast<size_t>(line.size()));
        key.derive();
        return key;
    }
    return std::nullopt;
}

// A copy holds its own arrays, and each copy wipes them in its destructor.
SigningKey::SigningKey(const SigningKey& other) = default;
SigningKey& SigningKey::operator=(const SigningKey& other) = default;

SigningKey::~SigningKey()
{
    sodium_memzero(m_privateKey.data(), m_privateKey.size());
    sodium_memzero(m_secret.data(), m_secret.size());
}

// Derives the 64-byte secret key and the 32-byte public key from the 32 private bytes.
void SigningKey::derive() { crypto_sign_seed_keypair(m_public.data(), m_secret.data(), m_privateKey.data()); }

QByteArray SigningKey::keyFileText() const
{
    const QByteArray keyBytes(reinterpret_cast<const char*>(m_privateKey.data()),
                              static_cast<qsizetype>(m_privateKey.size()));
    // Reading this text with fromKeyFile gives the same key back: the comment line is skipped and
    // the next line holds 64 hex digits.
    return "# Quorinel update signing key (Ed25519 private key). Keep it secret; never publish it.\n" +
           keyBytes.toHex() + "\n";
}

QByteArray SigningKey::publicKey() const
{
    return QByteArray(reinterpret_cast<const char*>(m_public.data()), static_cast<qsizetype>(m_public.size()));
}

QByteArray SigningKey::sign(const QByteArray& data) const
{
    // The signature length is fixed at crypto_sign_BYTES, so libsodium's length output is not
    // needed (nullptr).
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(data.constData()),
                         static_cast<unsigned long long>(data.size()), m_secret.data());
    return signature;
}

}  // namespace UpdateSignature
