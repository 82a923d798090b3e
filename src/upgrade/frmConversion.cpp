/*
 * Lets the user pick a target database and runs ConvertDatabase on it. Each side has a drive box,
 * a folder list and a file list: a change of drive or a double click on a folder goes through
 * setDirPath, which refills both lists of that side. The folder shown is kept on the folder list
 * itself, and the click handlers join it with the chosen file name to make the full path. Only the
 * choice in File2 decides what is converted; the old side is for display.
 */
#include "upgrade/frmConversion.h"
#include "upgrade/Conversion.h"

#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// Dynamic property of a folder list that holds its current folder. setDirPath writes it and
// dirPath reads it back.
const char* const kFolderProperty = "folder";

// The drive of a path: its root on this system.
QString DriveOf(const QString& path)
{
    // The match is by prefix and letter case: "C:/Data/a.mdb" gives "C:/" when that drive is
    // listed.
    for (const QFileInfo& drive : QDir::drives())
        if (path.startsWith(drive.absoluteFilePath()))
            return drive.absoluteFilePath();
    // Reached when no listed drive starts the path, as with an empty or relative one.
    return QDir::rootPath();
}

} // namespace

frmConversion::frmConversion(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmConversion"));
    setWindowTitle(QStringLiteral("Database Conversion"));
    fraOldDatabase = databaseFrame("fraOldDatabase", QStringLiteral("Old Database"), Drive1, Dir1, File1,
                                   txtFilename1, "1");
    fraNewDatabase = databaseFrame("fraNewDatabase", QStringLiteral("New Database"), Drive2, Dir2, File2,
                                   txtFilename2, "2");
    Text1 = ui::textBox(this, "Text1");
    Text1->setReadOnly(true);
    Text2 = ui::textBox(this, "Text2");
    Text2->hide();
    ProgressBar1 = ui::named<QProgressBar>(this, "ProgressBar1");
    ProgressBar1->hide();
    cmdConvert = ui::button(this, "cmdConvert", QStringLiteral("&Convert Now"));
    cmdClose = ui::button(this, "cmdClose", QStringLiteral("Close"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(fraOldDatabase, 0, 0);
    layout->addWidget(fraNewDatabase, 0, 1);
    layout->addWidget(ui::caption(this, QStringLiteral("Version:"), Text1), 1, 0);
    layout->addWidget(Text1, 2, 0);
    layout->addLayout(ui::controlRow({cmdConvert, cmdClose}), 2, 1, Qt::AlignRight);

    connect(File1, &QListWidget::itemClicked, this, &frmConversion::File1_Click);
    connect(File2, &QListWidget::itemClicked, this, &frmConversion::File2_Click);
    connect(cmdConvert, &QPushButton::clicked, this, &frmConversion::cmdConvert_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmConversion::cmdClose_Click);
    // Comes last, because it uses the lists and the button created above.
    Form_Load();
    resize(640, 360);
}

// Builds one side of the form and hands its controls back through the reference parameters, so the
// Drive, Dir, File and txtFilename members are set here. The suffix ends the object names: "1"
// gives "Drive1" and "Dir1".
QGroupBox* frmConversion::databaseFrame(const char* name, const QString& title, QComboBox*& drive, QListWidget*& dir,
                                        QListWidget*& file, ui::TextBox*& fileName, const char* suffix)
{
    auto* frame = ui::frame(this, name, title);
    drive = ui::named<QComboBox>(frame, QByteArray(QByteArray("Drive") + suffix).constData());
    // The drives go in before the signal below is connected. The first item added becomes the
    // current one, and its signal would otherwise reach setDirPath before the folder list exists.
    for (const QFileInfo& root : QDir::drives())
        drive->addItem(root.absoluteFilePath());
    dir = ui::named<QListWidget>(frame, QByteArray(QByteArray("Dir") + suffix).constData());
    file = ui::named<QListWidget>(frame, QByteArray(QByteArray("File") + suffix).constData());
    fileName = ui::textBox(frame, QByteArray(QByteArray("txtFilename") + suffix).constData());
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(drive);
    layout->addWidget(dir, 1);
    layout->addWidget(file, 1);
    layout->addWidget(fileName);
    // The folder list follows its drive; a folder opened by a double click becomes the list's folder.
    connect(drive, &QComboBox::currentTextChanged, this, [this, dir](const QString& root) { setDirPath(dir, root); });
    connect(dir, &QListWidget::itemDoubleClicked, this, [this, dir](QListWidgetItem* item) {
        // In "C:/Data/Old/" the item ".." gives "C:/Data/Old/..", which cleanPath shortens to
        // "C:/Data" before the slash is put back.
        setDirPath(dir, QDir::cleanPath(dirPath(dir) + item->text()) + QLatin1Char('/'));
    });
    return frame;
}

QString frmConversion::dirPath(const QListWidget* dir) const
{
    return dir->property(kFolderProperty).toString();
}

// Any list other than Dir1 counts as the new side, so both Dir members must be set before
// setDirPath runs.
QListWidget* frmConversion::filesOf(const QListWidget* dir) const
{
    return dir == Dir1 ? File1 : File2;
}

void frmConversion::setDirPath(QListWidget* dir, const QString& folder)
{
    // The stored folder ends with a slash, because the callers append a file or folder name to it
    // directly.
    const QString path = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    dir->setProperty(kFolderProperty, path);
    dir->clear();
    const QDir here(path);
    // A root has no parent to open, so it gets no ".." entry.
    if (!here.isRoot())
        dir->addItem(QStringLiteral(".."));
    dir->addItems(here.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    QListWidget* files = filesOf(dir);
    files->clear();
    files->addItems(here.entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void frmConversion::Form_Load()
{
    const QString path = cdata().strDbName;
    cmdConvert->setEnabled(false);
    const QString drive = DriveOf(path);
    // A change of drive fires setDirPath with the root of that drive, so the database's own folder
    // has to be set after both boxes, or the root would replace it.
    Drive1->setCurrentText(drive);
    Drive2->setCurrentText(drive);
    setDirPath(Dir1, GetFolderFromPath(path));
    setDirPath(Dir2, GetFolderFromPath(path));
    // Selecting the item in code emits no itemClicked, so File1_Click does not run here and its
    // text boxes wait for a real click.
    const QList<QListWidgetItem*> current = File1->findItems(GetFileNameFromPath(path), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!current.isEmpty())
        File1->setCurrentItem(current.first());
}

void frmConversion::File1_Click()
{
    if (!File1->currentItem())
        return;
    txtFilename1->setText(dirPath(Dir1) + File1->currentItem()->text());
    // The version comes from the session's open database, whichever file was clicked.
    if (cdata().dbCurrent)
        Text1->setText(cdata().dbCurrent->version());
}

void frmConversion::File2_Click()
{
    if (!File2->currentItem())
        return;
    txtFilename2->setText(dirPath(Dir2) + File2->currentItem()->text());
    cmdConvert->setEnabled(true);
}

void frmConversion::cmdConvert_Click()
{
    // The button stays enabled once a file was clicked, but opening another folder refills File2
    // and drops its current item, so the choice is checked again.
    if (!File2->currentItem())
        return;
    bool converted = false;
    // ConvertDatabase reports the errors of its copy; what it leaves (a log it cannot make) is told here.
    ReportErrors([&] { converted = ConvertDatabase(dirPath(Dir2) + File2->currentItem()->text()); });
    // The flag stays false when ConvertDatabase raises or returns false; the form then stays open
    // for another try.
    if (!converted)
        return;
    ui::MsgBox(QStringLiteral("Database has been successfully converted from ") +
                   (File1->currentItem() ? File1->currentItem()->text() : QString()) + QStringLiteral("\r\n to ") +
                   File2->currentItem()->text(),
               ui::vbInformation);
    ui::UnloadForm(this);
}

void frmConversion::cmdClose_Click()
{
    ui::UnloadForm(this);
}

} // namespace quorvel
