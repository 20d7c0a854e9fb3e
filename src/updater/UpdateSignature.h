#pragma once
// Authenticity of the update list: an Ed25519 detached signature of the whole
// list, checked against the publisher's public key from the installation's
// configuration (Update/PublicKey). The publishing tool signs with the same
// code, so what it checks before publishing is what the updater checks.
#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace UpdateSignature {

// The 32 raw bytes of a public key given as 64 hex digits (blanks around it
// allowed); empty when the text is not such a key.
QByteArray publicKeyFromHex(const QString& hex);

// A signature as served: 64 raw bytes, or 128 hex digits as text. Empty when
// it is neither.
QByteArray decodeSignature(const QByteArray& served);

// True only when signature is a valid Ed25519 signature of data by publicKey
// (32 raw bytes).
bool verify(const QByteArray& publicKey, const QByteArray& data, const QByteArray& signature);

// SHA-256 of data, 32 raw bytes.
QByteArray sha256(const QByteArray& data);

// The publisher's secret key. It is kept as its 32 private bytes, from which
// libsodium derives the key pair, written as hex in the key file; the memory
// holding it is wiped when the key goes.
class SigningKey {
public:
    // Nothing when the system offers no random source.
    static std::optional<SigningKey> generate();
    // The key from a key file's text: 64 hex digits on a line of their own,
    // lines starting with "#" ignored. Nothing when there is no such line.
    static std::optional<SigningKey> fromKeyFile(const QByteArray& text);

    SigningKey(const SigningKey& other);
    SigningKey& operator=(const SigningKey& other);
    ~SigningKey();

    // The key file's text: a comment line and the private bytes in hex.
    QByteArray keyFileText() const;
    QByteArray publicKey() const;  // 32 raw bytes
    QByteArray sign(const QByteArray& data) const;  // 64 raw bytes

private:
    SigningKey() = default;
    void derive();

    std::array<unsigned char, 32> m_privateKey{};
    std::array<unsigned char, 64> m_secret{};
    std::array<unsigned char, 32> m_public{};
};

}  // namespace UpdateSignature
