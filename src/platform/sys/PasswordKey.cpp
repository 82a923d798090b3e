/*
 * Turns a password into a salted key that is slow to compute, and checks passwords against the
 * stored text. Storing draws a new salt, derives the key and joins four fields with "$"; checking
 * splits the text, derives again with its salt and iteration count, and compares. Because the text
 * carries its own count, texts made with another KeyIterations still match.
 */
#include "platform/sys/PasswordKey.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

#include <optional>

namespace quorvel::sys {

namespace {

constexpr int KeyIterations = 20000;
constexpr int SaltBytes = 16;
const QString KeyPrefix = QStringLiteral("pbkdf2");

} // namespace

QByteArray DeriveKey(const QString& password, const QByteArray& salt, int iterations)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password.toUtf8());
    mac.addData(salt);
    // PBKDF2 appends the block number to the salt, four bytes with the highest first; this is
    // block 1.
    mac.addData(QByteArray::fromHex("00000001"));
    QByteArray u = mac.result();
    QByteArray key = u;
    // The first round is done above, so 3 iterations run this loop twice and the key is the XOR of
    // three digests.
    for (int i = 1; i < iterations; ++i) {
        // Clears the message but keeps the password as the key.
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (qsizetype b = 0; b < key.size(); ++b)
            key[b] = char(key[b] ^ u[b]);
    }
    return key;
}

QByteArray NewSalt()
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return salt;
}

bool SameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QString PasswordKeyText(const QString& password)
{
    const QByteArray salt = NewSalt();
    // Base64 never contains "$", so the text splits back into exactly these four fields.
    return QStringList{KeyPrefix, QString::number(KeyIterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(DeriveKey(password, salt, KeyIterations).toBase64())}
        .join(QLatin1Char('$'));
}

namespace {

struct KeyParts {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

std::optional<KeyParts> keyParts(const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != KeyPrefix)
        return std::nullopt;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // The upper bound limits how long a stored text can keep the derivation running.
    if (!ok || iterations < 1 || iterations > 10'000'000)
        return std::nullopt;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // DeriveKey gives 32 bytes, so a key of another length could never match.
    if (!salt || !key || key.decoded.size() != 32)
        return std::nullopt;
    return KeyParts{iterations, salt.decoded, key.decoded};
}

} // namespace

bool IsPasswordKeyText(const QString& stored)
{
    return keyParts(stored).has_value();
}

bool PasswordMatchesKeyText(const QString& password, const QString& stored)
{
    const std::optional<KeyParts> parts = keyParts(stored);
    return parts && SameBytes(DeriveKey(password, parts->salt, parts->iterations), parts->key);
}

} // namespace quorvel::sys
