#pragma once
// Authenticity of downloaded update files: Ed25519 detached signatures
// checked against the publisher's public key from the installation's
// configuration.
#include <QByteArray>
#include <QString>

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

}  // namespace UpdateSignature
