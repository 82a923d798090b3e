// quorvel-admin: makes the files an installation needs, from the program's own declarations.
#include "app/SupDrawTemplate.h"
#include "platform/db/Error.h"
#include "platform/sys/NumericLocale.h"
#include "schema/Installation.h"
#include "schema/NewDatabase.h"
#include "schema/Workgroup.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <stdexcept>

using namespace quorvel;

namespace {

// Commands report failure by throwing. main() catches the exception, prints its text after the
// command's name and returns 1.
void Refuse(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

// No command overwrites an existing file.
void RefuseExisting(const QString& path)
{
    if (QFileInfo::exists(path))
        Refuse(QStringLiteral("%1 exists already; it is left as it is.").arg(path));
}

void NewDatabase(const QStringList& args)
{
    RefuseExisting(args[0]);
    CreateNewDatabase(args[0]);
}

void TemplateDatabase(const QStringList& args)
{
    RefuseExisting(args[0]);
    CreateTemplateDatabase(args[0]);
}

void Workgroup(const QStringList& args)
{
    QString error;
    if (!CreateWorkgroupFile(args[0], DefaultWorkgroupAccount(), &error))
        Refuse(error);
}

// Leaves the check for an existing file to its callers. Its signature lets it serve as the maker
// in a DataFile entry, which is how Install() passes it on.
void MakeFormTemplate(const QString& path)
{
    QString error;
    if (!WriteFormTemplate(path, &error))
        Refuse(error);
}

void FormTemplate(const QStringList& args)
{
    RefuseExisting(args[0]);
    MakeFormTemplate(args[0]);
}

void Install(const QStringList& args)
{
    const QString folder = args.isEmpty() ? DefaultDataFolder() : args[0];
    // The form template is added to the schema's files with its own maker, so one call handles
    // them all. The paths that call returns are printed as made.
    QList<DataFile> files = SchemaDataFiles();
    files.append({QString::fromLatin1(kFormTemplateName), MakeFormTemplate});
    for (const QString& path : InstallDataFolder(folder, files))
        std::printf("Made %s\n", qPrintable(path));
}

// Both argument limits are inclusive and don't count the command's name. main() checks them before
// calling run, so a command with minArgs 1 can read args[0] without checking.
struct Command {
    const char* name;
    const char* arguments;
    int minArgs, maxArgs;
    void (*run)(const QStringList& args);
    const char* help;
};

const Command Commands[] = {
    {"new-database", "PATH", 1, 1, NewDatabase, "a new database of the current schema"},
    {"template-database", "PATH", 1, 1, TemplateDatabase, "the template database the conversion copies"},
    {"workgroup", "PATH", 1, 1, Workgroup, "the workgroup file with the installation's account"},
    {"form-template", "PATH", 1, 1, FormTemplate, "the SPIR form template (SupDraw.xlt)"},
    {"install", "[FOLDER]", 0, 1, Install,
     "the missing files of the data folder (database, workgroup file, template database, form template), and "
     "the settings' database location when unset"},
};

// Returns 2 so that a wrong call can be told from a failed command, which gives 1.
int Usage()
{
    std::fprintf(stderr, "Usage:\n");
    for (const Command& c : Commands)
        std::fprintf(stderr, "  quorvel-admin %s %s\n      %s\n", c.name, c.arguments, c.help);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // On Unix the QCoreApplication constructor adopts the system's locale, so the numeric locale
    // has to be set after it.
    quorvel::sys::UseCNumericLocale();
    // Qt builds its default settings and data paths from this name, so it is set before a command
    // runs.
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return Usage();
    // Removes the command's name, leaving only its own arguments to be counted and passed on.
    const QString name = args.takeFirst();
    for (const Command& c : Commands) {
        if (name != QLatin1String(c.name))
            continue;
        if (args.size() < c.minArgs || args.size() > c.maxArgs)
            return Usage();
        // Handlers are tried in order, so a database error is caught first and reported by its
        // description(). Both handlers fall through to the return of 1.
        try {
            c.run(args);
            return 0;
        } catch (const db::Error& e) {
            std::fprintf(stderr, "quorvel-admin %s: %s\n", c.name, qPrintable(e.description()));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "quorvel-admin %s: %s\n", c.name, e.what());
        }
        return 1;
    }
    return Usage();
}
