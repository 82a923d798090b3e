/*
 * Asks for a file to open or save and splits the answer into path, name and extension. ShowDialog
 * turns the fields set beforehand into a request for the current FileDialogService, which is the
 * Qt dialog unless setFileDialogService put another in its place. It then checks a name to be
 * saved, may add the default extension and may ask before overwriting, going back to the dialog
 * when a name is refused.
 */
#include "app/CFileDlg.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/KeepSelection.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTreeView>

namespace quorvel {

namespace {

class QtFileDialogService : public FileDialogService {
public:
    std::optional<QString> choose(const FileDialogRequest& request) override
    {
        QFileDialog dialog(request.owner, request.title, request.initDir);
        // The views adjusted below are widgets of Qt's own dialog; a native one would not have
        // them.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // The overwrite question is asked by CFileDlg itself.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!request.filters.isEmpty()) {
            dialog.setNameFilters(request.filters);
            // An index outside the list falls back to the first filter.
            dialog.selectNameFilter(request.filters.value(request.filterIndex, request.filters.first()));
        }
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
        // The detail view's Size, Type and Date columns get room for their contents; the name takes
        // the rest.
        dialog.setViewMode(QFileDialog::Detail);
        for (const char* name : {"treeView", "listView"})
            if (auto* view = dialog.findChild<QAbstractItemView*>(QString::fromLatin1(name)))
                ui::keepTheSelectedItem(view);
        if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
            QHeaderView* header = view->header();
            header->setStretchLastSection(false);
            header->setSectionResizeMode(0, QHeaderView::Stretch);
            for (int column = 1; column < header->count(); ++column)
                header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().first();
    }
};

QtFileDialogService& platformService()
{
    static QtFileDialogService service;
    return service;
}

// Returns a reference to the pointer itself, so that setFileDialogService can assign through it.
FileDialogService*& currentService()
{
    static FileDialogService* service = &platformService();
    return service;
}

const QString kIllegalNameChars = QStringLiteral("?/,<>{*:|");

bool hasIllegalChar(const QString& name)
{
    for (QChar c : name)
        if (kIllegalNameChars.contains(c))
            return true;
    return false;
}

} // namespace

FileDialogService* setFileDialogService(FileDialogService* service)
{
    // Null brings the Qt dialog back. The previous service is returned so the caller can restore
    // it; the pointer is only stored and never deleted here, so a service must outlive its use.
    FileDialogService* previous = currentService();
    currentService() = service ? service : &platformService();
    return previous;
}

void CFileDlg::setDefExt(const QString& value)
{
    // A value with a dot is ignored and the former one stays: "txt" is taken, ".txt" is not.
    if (!value.contains(QLatin1Char('.')))
        m_defExt = value;
}

void CFileDlg::setFilter(const QString& value)
{
    m_filters.clear();
    QStringList entries;
    // Entries are separated by "|" and description and masks by "!": "Text (*.txt)!*.txt;*.log"
    // becomes "Text (*.txt *.log)".
    ParseString(value, QStringLiteral("|"), entries);
    for (const QString& entry : entries) {
        QStringList pieces;
        // The first entry without exactly two pieces ends the reading, and the filters before it
        // stay. The empty piece after a closing "|" ends it the same way.
        if (ParseString(entry, QStringLiteral("!"), pieces) != 2)
            break;
        QString description = pieces[0].trimmed();
        const QString pattern = pieces[1].trimmed();
        // Qt reads the masks from the parentheses at the end of a filter's text; the description's
        // own parenthesised masks are replaced by the pattern's.
        static const QRegularExpression trailingMasks(QStringLiteral("\\s*\\([^()]*\\)$"));
        description.remove(trailingMasks);
        QStringList masks = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& m : masks)
            m = m.trimmed();
        m_filters << description + QStringLiteral(" (") + masks.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
}

QString CFileDlg::PathFile() const
{
    QString path = m_path;
    // ShowDialog leaves the slash on m_path, so one is added only where it is missing; an empty
    // path gives "/" and the name.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + m_fileName;
}

bool CFileDlg::OpenFile()
{
    return ShowDialog(false);
}

bool CFileDlg::SaveFile()
{
    return ShowDialog(true);
}

bool CFileDlg::ShowDialog(bool save)
{
    FileDialogRequest request;
    request.owner = m_owner;
    request.save = save;
    request.title = m_title;
    request.initDir = m_initDir;
    request.fileName = m_fileName.trimmed();
    request.filters = m_filters;
    // The index counts from 1 and the request's from 0: 3 becomes 2, while 0 and 1 both mean the
    // first filter.
    request.filterIndex = m_filterIndex == 0 ? 0 : m_filterIndex - 1;

    for (;;) {
        const std::optional<QString> chosen = currentService()->choose(request);
        if (!chosen || chosen->isEmpty())
            return false;
        const QString full = *chosen;
        // "/data/a.txt" has its last slash at 5, which gives the path "/data/" and the name
        // "a.txt". Without a slash the index is -1, so the path is empty and the whole text is the
        // name.
        const int slash = full.lastIndexOf(QLatin1Char('/'));
        const QString name = full.mid(slash + 1);
        if (save && hasIllegalChar(name)) {
            ui::MsgBox(QStringLiteral("Invalid filename, please check for illegal characters"), ui::vbExclamation);
            continue;
        }
        m_path = full.left(slash + 1);
        m_fileName = name;
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        m_extension = dot < 0 ? QString() : name.mid(dot + 1);

        // Both "list" and "list." become "list.txt" with the default "txt"; the dot is added only
        // when the name has none.
        if (m_extension.isEmpty() && m_autoAppendExt && !m_defExt.isEmpty()) {
            m_extension = m_defExt.toLower();
            m_fileName += (m_fileName.contains(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + m_extension;
        }

        // Tested after the extension is added, so the question concerns the file that will really
        // be written.
        const QFileInfo target(m_path + m_fileName);
        if (m_verify && save && target.exists() && target.isFile()) {
            const int answer =
                ui::MsgBox(QStringLiteral("The file '") + m_fileName + QStringLiteral("' already exists.") +
                               QStringLiteral("\r\n\r\n") + QStringLiteral("Do you want to overwrite it?"),
                           ui::vbYesNoCancel | ui::vbQuestion);
            if (answer == ui::vbYes) {
                // A read-only file may be replaced after this answer.
                QFile::setPermissions(target.filePath(),
                                      QFile::permissions(target.filePath()) | QFile::WriteOwner | QFile::WriteUser);
                return true;
            }
            if (answer == ui::vbNo) {
                // No reopens the dialog with the refused name filled in, extension included.
                request.fileName = m_path + m_fileName;
                continue;
            }
            // Any other answer gives up the choice, and the parts set above are cleared with it.
            m_path.clear();
            m_fileName.clear();
            m_extension.clear();
            return false;
        }
        return true;
    }
}

int CFileDlg::ParseString(const QString& text, const QString& delimiter, QStringList& parts)
{
    parts = text.split(delimiter, Qt::KeepEmptyParts);
    return static_cast<int>(parts.size());
}

bool CFileDlg::CheckFileName(QString name, int mode)
{
    // Mode 1 accepts a full path: the text is cut at the first null character and the folder
    // dropped, so "/data/list" is checked as "list". In other modes the slash makes it fail.
    if (mode == 1) {
        const int nul = name.indexOf(QChar(0));
        if (nul >= 0)
            name.truncate(nul);
        name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    }
    // A dot fails in every mode, so the name has to come without its extension; mode 0 refuses a
    // backslash too.
    if (hasIllegalChar(name) || name.contains(QLatin1Char('.')))
        return false;
    return !(mode == 0 && name.contains(QLatin1Char('\\')));
}

} // namespace quorvel
