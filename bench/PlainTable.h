#pragma once

// The first sheet of an .xlsx read into a plain table of numbers and texts with the libraries the
// workbook layer itself reads with (zlib for the package, QXmlStreamReader for the parts), and
// nothing between them: no styles, no workbook model, no per-attribute copies. The shared strings
// and the sheet are parsed as they inflate, a piece of the program's size at a time, as the layer
// reads them. This is the bare reader the layer's own reader is measured against.
#include <QByteArray>
#include <QFile>
#include <QStringView>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include <zlib.h>

namespace quorvel::bench {

class PlainTable {
public:
    struct Value {
        double number = 0;
        int string = -1; // index into strings, -1 for a number
    };
    std::vector<std::string> strings;
    std::vector<std::vector<Value>> rows;

    // Reads the workbook's first sheet.
    void read(const std::string& path)
    {
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot open " + path);
        m_zip = file.readAll();
        const std::string sheet = firstSheetPart();
        readSharedStrings();
        readSheet(sheet);
    }

    // The text of a cell (0-based), empty for a number or a cell outside the table.
    std::string_view text(size_t row, size_t col) const
    {
        const Value* v = at(row, col);
        return v && v->string >= 0 ? std::string_view(strings[size_t(v->string)]) : std::string_view();
    }
    // The number of a cell, 0 for a text or a cell outside the table.
    double number(size_t row, size_t col) const
    {
        const Value* v = at(row, col);
        return v && v->string < 0 ? v->number : 0;
    }

private:
    static std::uint32_t le(const char* p, int bytes)
    {
        std::uint32_t v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = v << 8 | std::uint8_t(p[i]);
        return v;
    }

    // The bytes an entry of the package inflates to, handed to `sink` a piece at a time; false when
    // the package has no entry of that name.
    bool inflateEntry(const std::string& name, const std::function<void(const char*, size_t)>& sink) const
    {
        const char* data = m_zip.constData();
        const qsizetype size = m_zip.size();
        qsizetype end = size - 22;
        while (end >= 0 && le(data + end, 4) != 0x06054b50)
            --end;
        if (end < 0)
            throw std::runtime_error("no zip package");
        qsizetype at = qsizetype(le(data + end + 16, 4));
        for (std::uint32_t i = 0, n = le(data + end + 10, 2); i < n; ++i) {
            const char* h = data + at;
            const std::uint32_t nameLength = le(h + 28, 2);
            if (std::string_view(h + 46, nameLength) == name) {
                const char* local = data + le(h + 42, 4);
                const char* packed = local + 30 + le(local + 26, 2) + le(local + 28, 2);
                const std::uint32_t inflated = le(h + 24, 4);
                if (le(h + 10, 2) == 0) {
                    sink(packed, inflated);
                    return true;
                }
                z_stream z{};
                inflateInit2(&z, -MAX_WBITS);
                z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed));
                z.avail_in = le(h + 20, 4);
                std::string piece(std::min<size_t>(size_t(inflated) + 1, kPiece), '\0');
                int result = Z_OK;
                while (result == Z_OK) {
                    z.next_out = reinterpret_cast<Bytef*>(piece.data());
                    z.avail_out = uInt(piece.size());
                    result = inflate(&z, Z_NO_FLUSH);
                    if (z.avail_out < piece.size())
                        sink(piece.data(), piece.size() - z.avail_out);
                }
                inflateEnd(&z);
                if (result != Z_STREAM_END)
                    throw std::runtime_error("a damaged zip entry");
                return true;
            }
            at += 46 + nameLength + le(h + 30, 2) + le(h + 32, 2);
        }
        return false;
    }

    // An entry of the package, inflated whole; empty when the package has none of that name.
    QByteArray entry(const std::string& name) const
    {
        QByteArray out;
        inflateEntry(name, [&](const char* bytes, size_t size) { out.append(bytes, qsizetype(size)); });
        return out;
    }

    // Parses an entry as it inflates: `handle` takes each token the reader gives.
    template <class Handle>
    void parseEntry(const std::string& name, Handle handle) const
    {
        QXmlStreamReader r;
        const auto drain = [&] {
            while (!r.atEnd())
                handle(r, r.readNext());
        };
        inflateEntry(name, [&](const char* bytes, size_t size) {
            r.addData(QByteArray(bytes, qsizetype(size)));
            drain();
        });
    }

    // The part of the workbook's first sheet, through the workbook's relationships.
    std::string firstSheetPart() const
    {
        QString id;
        QXmlStreamReader book(entry("xl/workbook.xml"));
        while (id.isEmpty() && !book.atEnd())
            if (book.readNext() == QXmlStreamReader::StartElement && book.name() == u"sheet")
                for (const QXmlStreamAttribute& a : book.attributes())
                    if (a.qualifiedName().endsWith(u":id"))
                        id = a.value().toString();
        QXmlStreamReader rels(entry("xl/_rels/workbook.xml.rels"));
        while (!rels.atEnd()) {
            if (rels.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes attributes = rels.attributes();
            if (attributes.value(QLatin1StringView("Id")) != id)
                continue;
            const QString target = attributes.value(QLatin1StringView("Target")).toString();
            return target.startsWith(u'/') ? target.mid(1).toStdString() : "xl/" + target.toStdString();
        }
        throw std::runtime_error("no first sheet");
    }

    void readSharedStrings()
    {
        QString text;
        bool inText = false;
        parseEntry("xl/sharedStrings.xml", [&](QXmlStreamReader& r, QXmlStreamReader::TokenType token) {
            switch (token) {
            case QXmlStreamReader::StartElement:
                if (r.name() == u"si")
                    text.clear();
                inText = r.name() == u"t";
                break;
            case QXmlStreamReader::Characters:
                if (inText)
                    text += r.text();
                break;
            case QXmlStreamReader::EndElement:
                if (r.name() == u"si")
                    strings.push_back(text.toStdString());
                inText = false;
                break;
            default: break;
            }
        });
    }

    void readSheet(const std::string& part)
    {
        const size_t shared = strings.size();
        size_t row = 0, col = 0;
        QString value;
        bool inValue = false;
        parseEntry(part, [&](QXmlStreamReader& r, QXmlStreamReader::TokenType token) {
            switch (token) {
            case QXmlStreamReader::StartElement: {
                const QStringView name = r.name();
                if (name == u"c") {
                    const QXmlStreamAttributes attributes = r.attributes();
                    const QStringView reference = attributes.value(QLatin1StringView("r"));
                    col = 0;
                    qsizetype i = 0;
                    for (; i < reference.size() && reference[i] >= u'A'; ++i)
                        col = col * 26 + size_t(reference[i].unicode() - u'A' + 1);
                    row = reference.mid(i).toULongLong();
                    m_type = attributes.value(QLatin1StringView("t")).toString();
                    value.clear();
                } else
                    inValue = name == u"v" || name == u"t";
                break;
            }
            case QXmlStreamReader::Characters:
                if (inValue)
                    value += r.text();
                break;
            case QXmlStreamReader::EndElement:
                if (r.name() == u"c" && !value.isEmpty() && row > 0 && col > 0) {
                    Value& cell = at(row - 1, col - 1);
                    if (m_type == u"s") {
                        const size_t index = size_t(value.toULongLong());
                        cell.string = index < shared ? int(index) : -1;
                    } else if (m_type == u"str" || m_type == u"inlineStr") {
                        strings.push_back(value.toStdString());
                        cell.string = int(strings.size() - 1);
                    } else
                        cell.number = value.toDouble();
                }
                inValue = false;
                break;
            default: break;
            }
        });
    }

    const Value* at(size_t row, size_t col) const
    {
        return row < rows.size() && col < rows[row].size() ? &rows[row][col] : nullptr;
    }
    Value& at(size_t row, size_t col)
    {
        if (row >= rows.size())
            rows.resize(row + 1);
        std::vector<Value>& r = rows[row];
        if (col >= r.size())
            r.resize(col + 1);
        return r[col];
    }

    // The piece the workbook layer inflates and parses at a time.
    static constexpr size_t kPiece = 256 * 1024;

    QByteArray m_zip;
    QString m_type;
};

} // namespace quorvel::bench
