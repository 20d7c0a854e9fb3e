/*
 * Generates a fresh Ed25519 key pair with OpenSSL when constructed and uses it to make detached
 * signatures over whole byte arrays. publicKeyHex gives the raw public key as hex text. isValid
 * tells whether key generation succeeded and should be checked before any other call.
 */
#pragma once
// An Ed25519 key pair made for one test, signing the way the update
// publisher does (detached signature of the whole file).
#include <QByteArray>
#include <QString>

#include <openssl/evp.h>

#include <memory>

class SigningKey {
public:
    SigningKey()
    {
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
            EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), &EVP_PKEY_CTX_free);
        EVP_PKEY* key = nullptr;
        // On any failure key_ stays null, which isValid reports; the constructor does not throw.
        if (ctx && EVP_PKEY_keygen_init(ctx.get()) == 1 && EVP_PKEY_keygen(ctx.get(), &key) == 1) key_.reset(key);
    }

    bool isValid() const { return key_ != nullptr; }

    QString publicKeyHex() const
    {
        QByteArray raw(32, '\0');
        size_t size = 32;
        // An Ed25519 public key is 32 bytes, so the fixed buffer fits it and gives 64 hex
        // characters.
        EVP_PKEY_get_raw_public_key(key_.get(), reinterpret_cast<unsigned char*>(raw.data()), &size);
        return QString::fromLatin1(raw.toHex());
    }

    QByteArray sign(const QByteArray& data) const
    {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        QByteArray signature(64, '\0');
        size_t size = 64;
        // Ed25519 takes no digest, so the digest argument is null and the whole array is signed in
        // one EVP_DigestSign call. Any failure returns an empty array instead of the 64-byte
        // signature.
        if (EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key_.get()) != 1
            || EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                              reinterpret_cast<const unsigned char*>(data.constData()),
                              static_cast<size_t>(data.size()))
                   != 1)
            return {};
        return signature;
    }

private:
    // The deleter frees the key together with the object, and the unique_ptr member lets the class
    // be moved but not copied.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_{nullptr, &EVP_PKEY_free};
};
