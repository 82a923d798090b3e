/*
 * Checks that the numbers in a zipped XML package are written with a decimal point, whatever the C
 * library's numeric locale. Each .xml and .rels part is streamed, and its attribute values and
 * element texts are matched against two number patterns. Counts and faults gather in one
 * PackageNumbers, where unreadable input is a fault too.
 */
#include "WorkbookNumbers.h"

#include "platform/xl/ZipPackage.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <clocale>
#include <gtest/gtest.h>

namespace quorvel::test {

namespace {

// The whole value must be a number: "1.5", ".5" and "2e-3" pass, "1,5" is counted and also
// reported, and "1,2,3" or "A1" matches neither pattern and is ignored.
void look(const QString& where, const QString& value, PackageNumbers& found)
{
    static const QRegularExpression point(QStringLiteral(R"(^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$)"));
    static const QRegularExpression comma(QStringLiteral(R"(^[-+]?\d*,\d+([eE][-+]?\d+)?$)"));
    if (point.match(value).hasMatch()) {
        ++found.numbers;
    } else if (comma.match(value).hasMatch()) {
        ++found.numbers;
        found.faulty.append(where + QLatin1Char('=') + value);
    }
}

void lookInParts(xl::ZipPackage& package, PackageNumbers& found)
{
    for (const std::string& name : package.names()) {
        const QString part = QString::fromStdString(name);
        if (!part.endsWith(QLatin1String(".xml")) && !part.endsWith(QLatin1String(".rels")))
            continue;
        QXmlStreamReader xml(QByteArray::fromStdString(package.read(name)));
        int textDepth = 0; // inside a cell's or shared text's <t>: what the user wrote
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                if (xml.name() == QLatin1String("t"))
                    ++textDepth;
                // Attributes are checked on a <t> as well; only its text is left out.
                for (const QXmlStreamAttribute& a : xml.attributes())
                    look(part + QLatin1Char(' ') + a.qualifiedName().toString(), a.value().toString(), found);
                break;
            case QXmlStreamReader::EndElement:
                if (xml.name() == QLatin1String("t"))
                    --textDepth;
                break;
            case QXmlStreamReader::Characters:
                if (textDepth == 0 && !xml.isWhitespace())
                    look(part + QStringLiteral(" text"), xml.text().toString(), found);
                break;
            default: break;
            }
        }
        // A parse error also ends the loop above, so numbers found before it stay counted.
        if (xml.hasError())
            found.faulty.append(part + QStringLiteral(": ") + xml.errorString());
    }
}

} // namespace

PackageNumbers NumbersInPackage(const QString& path)
{
    PackageNumbers found;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        found.faulty.append(path + QStringLiteral(" cannot be read"));
        return found;
    }
    try {
        xl::ZipPackage package(file.readAll());
        lookInParts(package, found);
    } catch (const xl::ZipPackage::ZipError& e) {
        found.faulty.append(path + QStringLiteral(" is no zip package: ") + QString::fromUtf8(e.what()));
    }
    return found;
}

// At least one number is required, since a package without any would otherwise pass with nothing
// checked.
void ExpectNumbersWithPoint(const QString& path)
{
    const PackageNumbers found = NumbersInPackage(path);
    EXPECT_GT(found.numbers, 0) << path.toStdString();
    EXPECT_TRUE(found.faulty.isEmpty()) << path.toStdString() << ":\n"
                                        << found.faulty.join(QLatin1Char('\n')).toStdString();
}

// With a null name setlocale only reports the current locale; the name is kept because a later
// call may overwrite the returned text.
ScopedCNumericLocale::ScopedCNumericLocale(const char* name) : m_previous(std::setlocale(LC_NUMERIC, nullptr))
{
    // When the locale is unknown, setlocale returns null and changes nothing, so restoring
    // afterwards does no harm.
    m_ok = std::setlocale(LC_NUMERIC, name) != nullptr;
}

ScopedCNumericLocale::~ScopedCNumericLocale()
{
    std::setlocale(LC_NUMERIC, m_previous.c_str());
}

} // namespace quorvel::test
