#pragma once

#include <QString>

namespace quorvel {

// An account of the workgroup: the user the program logs on as, and its password.
struct WorkgroupAccount {
    QString user;
    QString password;
};

// The account that every installation's workgroup file holds; the program's settings for the
// workgroup logon take it as their default value.
WorkgroupAccount DefaultWorkgroupAccount();

// The account the program logs on with: the settings "Workgroup", "User" and "Workgroup", "Password",
// each defaulting to the account of DefaultWorkgroupAccount().
WorkgroupAccount ConfiguredWorkgroupAccount();

// The workgroup file's name in the database folder.
QString WorkgroupFileName();

// Writes a new workgroup file holding the one account, its password as a salted hash only.
// Refuses (false, with the reason in error) when a file exists at the path or cannot be written.
bool CreateWorkgroupFile(const QString& path, const WorkgroupAccount& account, QString* error = nullptr);

enum class WorkgroupLogon {
    Accepted,
    Refused,      // no such user, or another password
    FileUnusable, // missing, unreadable or not a workgroup file
};

// Checks a logon against the accounts of the workgroup file. User names compare without regard
// to case, passwords exactly.
WorkgroupLogon VerifyWorkgroupLogon(const QString& path, const QString& user, const QString& password);

} // namespace quorvel
