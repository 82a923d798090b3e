/*
 * Keeps program accounts in a small text file and checks logons against it. The file starts with a
 * header line; each account line after it has four fields parted by tabs: user name in UTF-8,
 * iteration count, salt and derived key, the last two in Base64. CreateWorkgroupFile derives the
 * key from the password and a new salt, and VerifyWorkgroupLogon repeats that with the stored salt
 * and count and compares the two keys.
 */
#include "schema/Workgroup.h"

#include "platform/sys/PasswordKey.h"
#include "platform/sys/Settings.h"

#include <QFile>
#include <QSaveFile>

namespace quorvel {

namespace {

// Compared whole on reading, so a changed text turns existing files into FileUnusable.
const QByteArray FileHeader = "Quorvel workgroup 1";
// Counts for new files only: a logon uses the count stored in the account's line.
constexpr int Iterations = 20000;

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
    // Tab and line break separate fields and accounts, so a name holding one would break the line
    // apart.
    if (account.user.isEmpty() || account.user.contains(QLatin1Char('\t')) || account.user.contains(QLatin1Char('\n')))
        return Fail(error, QStringLiteral("The user name is empty or holds a tab or line break."));

    const QByteArray salt = sys::NewSalt();
    const QByteArray key = sys::DeriveKey(account.password, salt, Iterations);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Fail(error, file.errorString());
    // The writes go unchecked because QSaveFile remembers a failed one and commit() then returns
    // false.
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
            // The closing line break yields an empty last element; blank lines are passed over.
            if (lines[i].trimmed().isEmpty())
                continue;
            return WorkgroupLogon::FileUnusable;
        }
        // The first line with the name decides; later ones are not read.
        if (QString::fromUtf8(parts[0]).compare(user, Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        const int iterations = parts[1].toInt(&ok);
        if (!ok || iterations < 1)
            return WorkgroupLogon::FileUnusable;
        const QByteArray key = sys::DeriveKey(password, QByteArray::fromBase64(parts[2]), iterations);
        return sys::SameBytes(key, QByteArray::fromBase64(parts[3])) ? WorkgroupLogon::Accepted : WorkgroupLogon::Refused;
    }
    return WorkgroupLogon::Refused;
}

} // namespace quorvel
