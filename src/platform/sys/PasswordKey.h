#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel::sys {

// PBKDF2 with HMAC-SHA-256, one block: the key is as long as one digest (32 bytes).
QByteArray DeriveKey(const QString& password, const QByteArray& salt, int iterations);

// A new random salt of 16 bytes.
QByteArray NewSalt();

// Compares without stopping at the first difference, so the time taken tells nothing.
bool SameBytes(const QByteArray& a, const QByteArray& b);

// A password as a text column keeps it: "pbkdf2$" + iterations + "$" + salt + "$" + key, salt and key
// in base64 (at most 90 characters).
QString PasswordKeyText(const QString& password);
// True for a text PasswordKeyText made.
bool IsPasswordKeyText(const QString& stored);
// True when the password gives the stored key; false for anything that is no key text.
bool PasswordMatchesKeyText(const QString& password, const QString& stored);

} // namespace quorvel::sys
