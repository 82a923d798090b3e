#include "schema/Workgroup.h"

#include "platform/sys/Settings.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSaveFile>

namespace quorvel {

namespace {

const QByteArray FileHeader = "Quorvel workgroup 1";
constexpr int Iterations = 20000;
constexpr int SaltBytes = 16;

// PBKDF2 with HMAC-SHA-256, one block: the key is as long as one digest.
QByteArray DeriveKey(const QString& password, const QByteArray& salt, int iterations)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password.toUtf8());
    mac.addData(salt);
    mac.addData(QByteArray::fromHex("00000001"));
    QByteArray u = mac.result();
    QByteArray key = u;
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (qsizetype b = 0; b < key.size(); ++b)
            key[b] = char(key[b] ^ u[b]);
    }
    return key;
}

// Compares without stopping at the first difference, so the time taken tells nothing.
bool SameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

bool Fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

WorkgroupAccount DefaultWorkgroupAccount()
{
    return {QStringLiteral("RvlbgVwtibat"), QStringLiteral("kimbet")};
}

WorkgroupAccount ConfiguredWorkgroupAccount()
{
    const WorkgroupAccount defaults = DefaultWorkgroupAccount();
    const QString section = QStringLiteral("Workgroup");
    return {sys::GetSetting(section, QStringLiteral("User"), defaults.user),
            sys::GetSetting(section, QStringLiteral("Password"), defaults.password)};
}

QString WorkgroupFileName()
{
    return QStringLiteral("QuorvelSystem.mdw");
}

bool CreateWorkgroupFile(const QString& path, const WorkgroupAccount& account, QString* error)
{
    if (QFile::exists(path))
        return Fail(error, QStringLiteral("The file %1 exists already.").arg(path));
    if (account.user.isEmpty() || account.user.contains(QLatin1Char('\t')) || account.user.contains(QLatin1Char('\n')))
        return Fail(error, QStringLiteral("The user name is empty or holds a tab or line break."));

    QByteArray salt(SaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray key = DeriveKey(account.password, salt, Iterations);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Fail(error, file.errorString());
    file.write(FileHeader + '\n');
    file.write(account.user.toUtf8() + '\t' + QByteArray::number(Iterations) + '\t' + salt.toBase64() + '\t' +
               key.toBase64() + '\n');
    if (!file.commit())
        return Fail(error, file.errorString());
    return true;
}

WorkgroupLogon VerifyWorkgroupLogon(const QString& path, const QString& user, const QString& password)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return WorkgroupLogon::FileUnusable;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.first().trimmed() != FileHeader)
        return WorkgroupLogon::FileUnusable;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> parts = lines[i].trimmed().split('\t');
        if (parts.size() != 4) {
            if (lines[i].trimmed().isEmpty())
                continue;
            return WorkgroupLogon::FileUnusable;
        }
        if (QString::fromUtf8(parts[0]).compare(user, Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        const int iterations = parts[1].toInt(&ok);
        if (!ok || iterations < 1)
            return WorkgroupLogon::FileUnusable;
        const QByteArray key = DeriveKey(password, QByteArray::fromBase64(parts[2]), iterations);
        return SameBytes(key, QByteArray::fromBase64(parts[3])) ? WorkgroupLogon::Accepted : WorkgroupLogon::Refused;
    }
    return WorkgroupLogon::Refused;
}

} // namespace quorvel
