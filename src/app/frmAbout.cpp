/*
 * Lays out the About window in the constructor and then fills it in Form_Load with the
 * application's name, its version and the licence text. The captions given during layout are
 * placeholders that Form_Load overwrites. A licence file that cannot be read leaves the text box
 * empty but does not keep the window from opening.
 */
#include "app/frmAbout.h"

#include "app/ProgramInfo.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "platform/runtime/Error.h"
#include "platform/sys/TextFile.h"
#include "platform/ui/ButtonRoles.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

QString ReadLicenceText(const QString& path)
{
    sys::TextFileReader in(path);
    QString text;
    // The break goes before each line, the first included: lines A and B give CR LF A CR LF B, so
    // the shown text starts with an empty line. A file without lines gives an empty string.
    while (!in.atEnd())
        text += QStringLiteral("\r\n") + in.lineInput();
    return text;
}

frmAbout::frmAbout(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmAbout"));
    // The main window alone keeps the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("About MyApp"));
    resize(520, 400);

    auto* layout = new QVBoxLayout(this);
    lblTitle = new QLabel(QStringLiteral("Application Title"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    // The title is scaled from the label's own font, so it follows the user's settings: 10 points
    // become 14.
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    lblTitle->setFont(bold);
    lblVersion = new QLabel(QStringLiteral("Version"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    // Makes a sunken horizontal rule owned by the window; the name becomes its object name.
    auto line = [this](const char* name) {
        auto* l = new QFrame(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFrameShape(QFrame::HLine);
        l->setFrameShadow(QFrame::Sunken);
        return l;
    };
    txtText = new QPlainTextEdit(this);
    txtText->setObjectName(QStringLiteral("txtText"));
    txtText->setReadOnly(true);
    txtText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtText->setBackgroundRole(QPalette::Button);
    QPalette pal = txtText->palette();
    // A text edit paints its background with the Base colour, so the button colour is copied there
    // to make the read-only text blend with the window.
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    txtText->setPalette(pal);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));

    layout->addWidget(lblTitle);
    layout->addWidget(lblVersion);
    layout->addWidget(line("Line1"));
    // The stretch factor of 1 gives the extra height to the licence text when the window grows.
    layout->addWidget(txtText, 1);
    layout->addWidget(line("Line2"));
    layout->addWidget(cmdOK, 0, Qt::AlignRight);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    // OK is both the default and the cancel button.
    new ui::ButtonRoles(this, cmdOK, cmdOK);

    // Has to come last, as it writes into the labels and the text box made above.
    Form_Load();
}

void frmAbout::Form_Load()
{
    const QString title = QCoreApplication::applicationName();
    setWindowTitle(QStringLiteral("About ") + title);
    lblVersion->setText(VersionText());
    lblTitle->setText(title);
    txtText->clear();
    QString text;
    // Errors are dealt with here, so a failed read does not end the constructor. The text is
    // collected in a local variable and reaches the window only after a complete read.
    const bool read = ReportErrorsWith(
        [](int number, const QString& description) {
            // Without the licence file the window shows an empty text.
            if (number != runtime::Error::FileNotFound)
                ShowErrorMessage(number, description);
        },
        [&] { text = ReadLicenceText(ProgramFolder() + QLatin1Char('/') + QString::fromLatin1(kLicenceFileName)); });
    if (!read)
        return;
    // ReadLicenceText joins lines with CR LF; the text box gets single line feeds, so that each
    // pair counts as one break.
    txtText->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void frmAbout::cmdOK_Click()
{
    // The constructor does not ask for deletion on close, so closing by itself only hides the
    // window.
    close();
}

} // namespace quorvel
