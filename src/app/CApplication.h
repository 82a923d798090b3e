#pragma once

#include <QString>
#include <memory>

namespace quorvel {

namespace db {
class Database;
class Workspace;
} // namespace db

// The session: the one open database with its workspace, its path and the current project.
class CApplication {
public:
    short startpage = 0;
    short stoppage = 0;
    short maxpage = 0;
    bool overviewTreeChanged = false;
    QString strDbName;
    std::shared_ptr<db::Database> dbCurrent;
    std::shared_ptr<db::Workspace> wspCurrent;
    QString strProject;
    QString strReportPath;
    QString strProjectCode;
};

// The session object, made on first use and kept for the whole run.
CApplication& cdata();

} // namespace quorvel
