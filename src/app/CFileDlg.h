#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace quorvel {

// What the open or save dialog is asked for.
struct FileDialogRequest {
    QWidget* owner = nullptr;
    bool save = false;
    QString title;
    QString initDir;
    QString fileName;    // the proposed name, possibly with its folder
    QStringList filters; // in Qt's form: "Description (*.a *.b)"
    int filterIndex = 0; // 0 is the first filter
};

// Shows the platform's file dialog. The program uses QFileDialog; tests put a scripted one in place.
class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // The full path the user chose, or std::nullopt when the user cancelled.
    virtual std::optional<QString> choose(const FileDialogRequest& request) = 0;
};

// Puts a file dialog service in place (nullptr: the platform's) and returns the previous one.
FileDialogService* setFileDialogService(FileDialogService* service);

// The open and save dialog every window asks for a file through: the caller sets the properties,
// calls OpenFile or SaveFile and reads the chosen folder and name back. The save dialog checks the
// typed name, appends the default extension and asks before overwriting.
class CFileDlg {
public:
    void setAutoAppendExt(bool value) { m_autoAppendExt = value; }
    void sethWnd(QWidget* owner) { m_owner = owner; }
    // A value that contains "." is ignored.
    void setDefExt(const QString& value);
    void setDlgTitle(const QString& value) { m_title = value; }
    void setFileName(const QString& value) { m_fileName = value; }
    // Entries of description "!" pattern, joined by "|": "Database Files(*.mdb)!*.mdb".
    void setFilter(const QString& value);
    void setFilterIndex(quint8 value) { m_filterIndex = value; }
    void setVerify(bool value) { m_verify = value; }
    void setInitDir(const QString& value) { m_initDir = value; }

    QString Extension() const { return m_extension; }
    QString FileName() const { return m_fileName; }
    // The chosen folder, ending with "/".
    QString Path() const { return m_path; }
    QString PathFile() const;
    // The filters as the dialog shows them.
    QStringList filters() const { return m_filters; }

    bool OpenFile();
    bool SaveFile();

    // Splits text at the delimiter into parts and returns their number: an empty text gives one
    // empty part, a trailing delimiter a last, empty part.
    static int ParseString(const QString& text, const QString& delimiter, QStringList& parts);
    // False for a name with a character no file name may hold, or a ".". Mode 1 takes a full path.
    static bool CheckFileName(QString name, int mode);

private:
    bool ShowDialog(bool save);

    QWidget* m_owner = nullptr;
    QString m_title;
    QString m_extension;
    QString m_path;
    QStringList m_filters;
    QString m_fileName;
    quint8 m_filterIndex = 0;
    bool m_verify = false;
    bool m_autoAppendExt = false;
    QString m_defExt;
    QString m_initDir;
};

} // namespace quorvel
