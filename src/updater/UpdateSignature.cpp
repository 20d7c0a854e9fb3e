#include "updater/UpdateSignature.h"

#include <openssl/evp.h>

#include <memory>

namespace UpdateSignature {

namespace {

bool isHex(const QByteArray& text)
{
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

}  // namespace

QByteArray publicKeyFromHex(const QString& hex)
{
    const QByteArray text = hex.trimmed().toLatin1();
    if (text.size() != 64 || !isHex(text)) return {};
    return QByteArray::fromHex(text);
}

QByteArray decodeSignature(const QByteArray& served)
{
    if (served.size() == 64) return served;
    const QByteArray text = served.trimmed();
    if (text.size() == 128 && isHex(text)) return QByteArray::fromHex(text);
    return {};
}

bool verify(const QByteArray& publicKey, const QByteArray& data, const QByteArray& signature)
{
    if (publicKey.size() != 32 || signature.size() != 64) return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(publicKey.constData()), 32),
        &EVP_PKEY_free);
    if (!key) return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            static_cast<size_t>(signature.size()),
                            reinterpret_cast<const unsigned char*>(data.constData()),
                            static_cast<size_t>(data.size()))
           == 1;
}

}  // namespace UpdateSignature
