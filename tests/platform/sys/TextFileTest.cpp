/*
 * Checks Windows-1252 text files down to their exact bytes. The conversion functions are tested on
 * their own first; after that, what a writer produced is compared as raw bytes, and a reader is
 * fed raw bytes, so a mistake made alike by writer and reader cannot cancel out. The fixture's
 * tests work on one path in a temporary folder. Most writers live in an inner block, because
 * leaving it writes out what is still buffered; the file may be compared only after that. Failures
 * are checked by error number.
 */
#include "platform/sys/TextFile.h"
#include "platform/runtime/Error.h"
#include "platform/sys/FileSystem.h"
#include "support/ErrorNumber.h"
#include "support/ScopedLocale.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <fcntl.h>
#include <unistd.h>
#include <iconv.h>

using namespace quorvel;
using namespace quorvel::sys;
using quorvel::test::errorNumberOf;

namespace {

class TextFileTest : public test::TempFolderTest {
protected:
    // Only a name: no file exists here until a test writes one, which the first check of
    // ReadFailures counts on.
    QString path = temp.filePath(QStringLiteral("S123.asc.log"));

    // Opened without text translation, so CR LF arrives as it stands in the file. A file that
    // cannot be opened gives "<missing>", to tell it from an empty one.
    QByteArray contents()
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Replaces the whole file, so a loop can call it once per case. The bytes are flushed when the
    // local QFile goes, before a reader opens the path. A failed ASSERT leaves only this function,
    // not the calling test.
    void put(const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QStringList readLines()
    {
        TextFileReader reader(path);
        QStringList lines;
        // The end is asked for before each read, since reading past it is an error; an empty file
        // thus gives an empty list.
        while (!reader.atEnd())
            lines << reader.lineInput();
        return lines;
    }
};

} // namespace

TEST(Windows1252, AgreesWithIconvOnEveryDefinedByte)
{
    // The LE form writes no byte order mark, so the two bytes of one char16_t are room enough.
    // Reading them back as a char16_t supposes a little-endian machine.
    iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1252");
    ASSERT_NE(cd, iconv_t(-1));
    int checked = 0;
    for (int b = 1; b < 256; ++b) {
        char in = char(b);
        char16_t out = 0;
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(&out);
        size_t inLeft = 1, outLeft = 2;
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1))
            continue; // a byte the code page leaves undefined
        ++checked;
        const QByteArray byte(1, in);
        EXPECT_EQ(fromWindows1252(byte), QString(QChar(out))) << b;
        EXPECT_EQ(toWindows1252(QString(QChar(out))), byte) << b;
    }
    iconv_close(cd);
    // Of the 255 bytes tried, Windows-1252 leaves five undefined (81, 8D, 8F, 90 and 9D hex),
    // which makes 250. Without this check the loop could skip everything and still pass.
    EXPECT_GE(checked, 250);
    // A letter outside the code page is not replaced by a similar one, and the last of the three,
    // two UTF-16 units long, gives one "?" and not two.
    EXPECT_EQ(toWindows1252(QStringLiteral("a\u0101\u4e2d") + QString::fromUcs4(U"\U0001F600") + u'b'),
              QByteArray("a???b"));
}

TEST(Windows1252, EveryKindOfCharacterAtEveryPlaceOfALongText)
{
    // ASCII is narrowed in blocks of characters: a character outside it gives the same byte wherever
    // it stands, at a block's edge too, and a pair of surrogates split by that edge is still one "?".
    const struct {
        // The euro sign takes byte 80 hex, while U+0080, which has that very value, has no byte
        // and becomes "?": copying the low byte of a character would be wrong. Half a surrogate
        // pair gives "?" as well.
        QString character;
        QByteArray byte;
    } cases[] = {
        {QStringLiteral("x"), "x"},
        {QStringLiteral("\u00e9"), "\xe9"},
        {QStringLiteral("\u00a0"), "\xa0"},
        {QStringLiteral("\u20ac"), "\x80"},
        {QStringLiteral("\u0178"), "\x9f"},
        {QStringLiteral("\u0080"), "?"},
        {QStringLiteral("\u4e2d"), "?"},
        {QString::fromUcs4(U"\U0001F600"), "?"},
        {QString(QChar(0xD800)), "?"},
    };
    const QString ascii = QStringLiteral("0030;Impeller seal ring 12;Flowtec;FT-12;200 x 30 mm;EA;");
    for (const auto& c : cases) {
        for (qsizetype at = 0; at <= 40; ++at) {
            const QString text = ascii.left(at) + c.character + ascii.mid(at);
            EXPECT_EQ(toWindows1252(text), ascii.left(at).toLatin1() + c.byte + ascii.mid(at).toLatin1())
                << c.byte.toHex().constData() << " at " << at;
        }
    }
    // The first five characters are already in the target and the view starts after them, so the
    // result is whole only if the call adds to the array and keeps what it held.
    QByteArray appended("0030;");
    appendWindows1252(appended, QStringView(ascii).mid(5));
    EXPECT_EQ(appended, ascii.toLatin1());
}

TEST_F(TextFileTest, PrintWritesWindows1252LinesWithCrLf)
{
    {
        TextFileWriter log(path);
        log.print(QStringLiteral("Import Advisor Spir,  2026/12/13,  09:30:15"));
        log.print(QStringLiteral("Café – 5 €"));
        log.print(QString());
        log.close();
    }
    EXPECT_EQ(contents(), QByteArray("Import Advisor Spir,  2026/12/13,  09:30:15\r\n"
                                     "Caf\xe9 \x96 5 \x80\r\n"
                                     "\r\n"));
}

TEST_F(TextFileTest, ALongFileIsWrittenWholeAcrossTheWriteBuffer)
{
    QByteArray expected;
    {
        TextFileWriter file(path);
        for (int i = 0; i < 5000; ++i) {
            file.text(QStringLiteral("0030;Caf\u00e9 ")).text(QString::number(i)).print(QStringLiteral(";\u20ac;"));
            expected += "0030;Caf\xe9 " + QByteArray::number(i) + ";\x80;\r\n";
        }
    } // closed without close(): what is buffered is written all the same
    // A line has 15 bytes besides its number: 75000 for 5000 lines, plus 18890 digits, gives
    // 93890, well above 65536. A shorter file would prove nothing about crossing a buffer of that
    // size.
    EXPECT_GT(expected.size(), 64 * 1024);
    EXPECT_EQ(contents(), expected);
}

TEST_F(TextFileTest, PrintItemsZonesAndNumbers)
{
    const test::ScopedLocale de({QStringLiteral(","), QStringLiteral("."), QStringLiteral("dd.MM.yyyy"),
                                 QStringLiteral("HH:mm:ss"), QStringLiteral("€")});
    {
        TextFileWriter log(path);
        // Zones are 14 columns wide. 22 characters are followed by 6 spaces and 19 by 9, both
        // reaching column 28. Text that ends exactly on a boundary, at 14, still moves on a full
        // zone, and an empty line starts with 14 spaces.
        log.text(QStringLiteral("Spir Description: Pump"))
            .zone()
            .text(QStringLiteral("Eqpt.Purch.Order: 4711"))
            .endLine();
        log.text(QStringLiteral("Spir Description: P")).zone().text(QStringLiteral("x")).endLine();
        log.text(QStringLiteral("12345678901234")).zone().text(QStringLiteral("x")).endLine();
        log.zone().text(QStringLiteral("x")).endLine();
        // A number is followed by a space and preceded by one in place of a plus sign; a minus
        // takes that place. The decimal comma comes from the locale set above.
        log.number(12).text(QStringLiteral(": Bolt")).endLine();
        log.number(-3).text(QStringLiteral("|")).number(2.5).endLine();
        // An empty QVariant prints the word Null, but the empty string on the next line adds
        // nothing, leaving just the 2 + 2 spaces.
        log.text(QStringLiteral("Supplier ")).value(QVariant()).endLine();
        log.text(QStringLiteral("Label"))
            .spaces(2)
            .value(QStringLiteral(""))
            .spaces(2)
            .text(QStringLiteral("-->"))
            .endLine();
        log.value(QVariant(7)).value(QStringLiteral("7")).endLine();
    }
    EXPECT_EQ(contents(), QByteArray("Spir Description: Pump"
                                     "      "
                                     "Eqpt.Purch.Order: 4711\r\n"
                                     "Spir Description: P"
                                     "         "
                                     "x\r\n"
                                     "12345678901234"
                                     "              "
                                     "x\r\n"
                                     "              "
                                     "x\r\n"
                                     " 12 : Bolt\r\n"
                                     "-3 | 2,5 \r\n"
                                     "Supplier Null\r\n"
                                     "Label    -->\r\n"
                                     " 7 7\r\n"));
}

TEST_F(TextFileTest, AppendAndOpenFailures)
{
    put("first\r\n");
    {
        TextFileWriter log(path, TextFileWriter::Mode::Append);
        log.print(QStringLiteral("second"));
    }
    EXPECT_EQ(contents(), QByteArray("first\r\nsecond\r\n"));
    {
        // Without a mode the old contents are dropped.
        TextFileWriter log(path);
        log.print(QStringLiteral("new"));
    }
    EXPECT_EQ(contents(), QByteArray("new\r\n"));

    SetAttr(path, vbReadOnly);
    // The refusal must come before the file is emptied, hence the look at its contents afterwards.
    EXPECT_EQ(errorNumberOf([&] { TextFileWriter log(path); }), runtime::Error::PathFileAccessError);
    EXPECT_EQ(contents(), QByteArray("new\r\n"));
    EXPECT_EQ(errorNumberOf([&] { TextFileWriter log(temp.filePath(QStringLiteral("no/x.log"))); }),
              runtime::Error::PathNotFound);
    EXPECT_EQ(errorNumberOf([&] { TextFileWriter log(temp.path()); }), runtime::Error::PathFileAccessError);
}

TEST_F(TextFileTest, FullDiskIsErrorSixtyOne)
{
    if (!QFileInfo(QStringLiteral("/dev/full")).isWritable())
        GTEST_SKIP() << "no /dev/full";
    // The bytes reach the disk when the buffer is written out: at the latest on close. (A device is no
    // file to write by its name: the device is handed over open.)
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    // Both writers below use this one descriptor; the guard closes it when the test ends. It is
    // set up after the ASSERT, so a failed open is never closed.
    const auto closed = qScopeGuard([full] { ::close(full); });
    EXPECT_EQ(errorNumberOf([&] {
                  TextFileWriter file(full);
                  // 10000 lines of 26 bytes make 260000, so the error may already come out of
                  // print; the 7 bytes of the second writer test the short case.
                  for (int i = 0; i < 10000; ++i)
                      file.print(QStringLiteral("0030;a line of a record;"));
                  file.close();
              }),
              runtime::Error::DiskFull);
    EXPECT_EQ(errorNumberOf([&] {
                  TextFileWriter file(full);
                  file.print(QStringLiteral("short"));
                  file.close();
              }),
              runtime::Error::DiskFull);
}

TEST_F(TextFileTest, LineInputSplitsAtEveryLineEnd)
{
    const struct {
        QByteArray bytes;
        const char* lines; // joined by "|"
        // The joined text cannot tell no line from one empty line: "" and "\r\n" both join to "",
        // but count 0 and 1.
        int count;
    } cases[] = {
        {"", "", 0},
        {"a", "a", 1},
        {"a\r\n", "a", 1},
        {"a\r\nb\r\n", "a|b", 2},
        {"a\r\n\r\n", "a|", 2},
        {"a\rb\nc\r\nd", "a|b|c|d", 4},
        {"\r\n", "", 1},
        {"0010;Caf\xe9;\x80", "0010;Café;€", 1},
    };
    for (const auto& c : cases) {
        put(c.bytes);
        const QStringList lines = readLines();
        EXPECT_EQ(lines.size(), c.count) << c.lines;
        EXPECT_EQ(lines.join(u'|'), QString::fromUtf8(c.lines));
    }
}

TEST_F(TextFileTest, LineInputAcrossTheReadBuffer)
{
    // A CR LF that straddles the 64 KiB read chunk, and a long line that spans chunks.
    const QByteArray first(64 * 1024 - 1, 'a');
    const QByteArray second(150 * 1024, 'b');
    // The first line has 65535 bytes, so its CR is the last byte of one chunk and its LF the first
    // of the next. Taken as two line ends, they would give a fourth, empty line.
    put(first + "\r\n" + second + "\r\nend");
    const QStringList lines = readLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].size(), first.size());
    EXPECT_EQ(lines[1].size(), second.size());
    EXPECT_EQ(lines[2], QStringLiteral("end"));
}

TEST_F(TextFileTest, ReadFailures)
{
    EXPECT_EQ(errorNumberOf([&] { TextFileReader reader(path); }), runtime::Error::FileNotFound);
    put("only\r\n");
    TextFileReader reader(path);
    EXPECT_EQ(reader.lineInput(), QStringLiteral("only"));
    // The end is known as soon as the last line is read, its CR LF included, without a failed read
    // first.
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(errorNumberOf([&] { reader.lineInput(); }), runtime::Error::InputPastEndOfFile);
}
