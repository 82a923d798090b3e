#!/usr/bin/env python3
"""Writes the small workbook fixtures of the workbook layer's tests.

legacy.xls     a BIFF8 workbook with two sheets: texts, numbers, an integer and gaps
user.xlsx      a user's workbook: empty rows, blank-only cells, an error cell, rich and
               inline texts, a formula's cached value, a date and a second sheet
corrupt.xlsx   a workbook cut short
protected.xlsx an encrypted package, as a workbook saved with a password to open
fuzz/dimension-twice.xls
               legacy.xls with a second dimensions record in its first sheet before its third
               row (the legacy reader drops the cells read before it)
fuzz/dimensions-of-two-full-sheets.xls
               legacy.xls whose two sheets each declare every cell a sheet can hold (the legacy
               reader sets memory aside for each declared cell)
"""
import struct
import zipfile

ENDOFCHAIN, FREESECT, FATSECT, NOSTREAM = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD, 0xFFFFFFFF


def cfb(streams):
    """A compound file (version 3) holding the given streams, each of 4096 bytes or more."""
    sectors = []
    starts = []
    for name, data in streams:
        assert len(data) >= 4096
        padded = data + b"\0" * (-len(data) % 512)
        starts.append(1 + len(sectors))
        sectors.extend(padded[i:i + 512] for i in range(0, len(padded), 512))
    dir_sector = 1 + len(sectors)
    fat = [FATSECT]
    for (name, data), start in zip(streams, starts):
        count = (len(data) + 511) // 512
        fat.extend(start + i + 1 for i in range(count - 1))
        fat.append(ENDOFCHAIN)
    fat.append(ENDOFCHAIN)  # the directory
    fat += [FREESECT] * (128 - len(fat))

    def entry(name, kind, child=NOSTREAM, right=NOSTREAM, start=ENDOFCHAIN, size=0):
        raw = name.encode("utf-16-le") + b"\0\0" if name else b""
        return (raw.ljust(64, b"\0") + struct.pack("<HBB", len(raw), kind, 1)
                + struct.pack("<III", NOSTREAM, right, child) + b"\0" * 16 + b"\0" * 4
                + b"\0" * 16 + struct.pack("<III", start, size, 0))

    entries = [entry("Root Entry", 5, child=1)]
    for i, ((name, data), start) in enumerate(zip(streams, starts)):
        right = i + 2 if i + 1 < len(streams) else NOSTREAM
        entries.append(entry(name, 2, right=right, start=start, size=len(data)))
    while len(entries) % 4:
        entries.append(b"\0" * 64 + struct.pack("<HBB", 0, 0, 0) + struct.pack("<III", NOSTREAM, NOSTREAM, NOSTREAM)
                       + b"\0" * 48)
    directory = b"".join(entries)
    header = (bytes.fromhex("D0CF11E0A1B11AE1") + b"\0" * 16
              + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + b"\0" * 6
              + struct.pack("<IIIIIIIII", 0, 1, dir_sector, 0, 4096, ENDOFCHAIN, 0, ENDOFCHAIN, 0)
              + struct.pack("<I", 0) + struct.pack("<I", FREESECT) * 108)
    assert len(header) == 512
    fat_sector = struct.pack("<128I", *fat)
    return header + fat_sector + b"".join(sectors) + directory.ljust(512, b"\0")


def rec(kind, data=b""):
    return struct.pack("<HH", kind, len(data)) + data


def bof(kind):
    return rec(0x0809, struct.pack("<HHHHII", 0x0600, kind, 0x0DBB, 0x07CC, 0, 6))


def xls(dimension_again_at=None, declared=None):
    texts = ["Code", "Description", "AB-1", "Ring, sealing", "Tweede blad"]
    sst = struct.pack("<II", len(texts), len(texts)) + b"".join(
        struct.pack("<HB", len(t), 0) + t.encode("latin-1") for t in texts)

    def sheet(cells, rows, cols):
        if declared:
            rows, cols = declared
        body = bof(0x0010) + rec(0x0200, struct.pack("<IIHHH", 0, rows, 0, cols, 0))
        last_row = None
        for r, c, v in cells:
            if r == dimension_again_at and r != last_row:
                body += rec(0x0200, struct.pack("<IIHHH", 0, rows, 0, cols, 0))
            last_row = r
            if isinstance(v, str):
                body += rec(0x00FD, struct.pack("<HHHI", r, c, 15, texts.index(v)))
            elif isinstance(v, int):
                body += rec(0x027E, struct.pack("<HHHI", r, c, 15, (v << 2) | 2))  # RK integer
            else:
                body += rec(0x0203, struct.pack("<HHHd", r, c, 15, v))
        return body + rec(0x000A)

    first = sheet([(0, 0, "Code"), (0, 1, "Description"), (2, 0, "AB-1"), (2, 1, "Ring, sealing"),
                   (2, 2, 12.5), (3, 2, 42)], 4, 3)
    second = sheet([(0, 0, "Tweede blad")], 1, 1)
    fonts = b"".join(rec(0x0031, struct.pack("<HHHHHBBBB", 200, 0, 0x7FFF, 400, 0, 0, 0, 0, 0)
                         + struct.pack("<BB", 5, 0) + "Arial".encode("latin-1")) for _ in range(5))
    xfs = b"".join(rec(0x00E0, struct.pack("<HHHBBBBIIH", 0, 0, 0xFFF5 if i < 15 else 1, 0x20, 0, 0, 0, 0, 0, 0x20C0))
                   for i in range(16))
    filler = rec(0x005C, b" " * 112) * 36  # keeps the stream out of the small-stream area

    def globals_(offsets):
        sheets = b""
        for name, off in zip(["Parts", "Other"], offsets):
            sheets += rec(0x0085, struct.pack("<IBBBB", off, 0, 0, len(name), 0) + name.encode("latin-1"))
        return bof(0x0005) + rec(0x0042, struct.pack("<H", 1252)) + filler + fonts + xfs + sheets + rec(0x00FC, sst) + rec(0x000A)

    g = globals_([0, 0])
    stream = globals_([len(g), len(g) + len(first)]) + first + second
    return cfb([("Workbook", stream)])


SHEET1 = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c></row>
<row r="2"/>
<row r="4"><c r="A4" t="s"><v>3</v></c><c r="B4" s="1"/><c r="C4" t="e"><v>#N/A</v></c><c r="D4" t="inlineStr"><is><t>inline &amp; text</t></is></c></row>
<row r="5"><c r="A5"><v>0042</v></c><c r="B5" t="str"><f>A5&amp;"x"</f><v>42x</v></c><c r="C5" s="2"><v>45322</v></c><c r="D5" t="b"><v>1</v></c><c r="E5" t="e"><v>#DIV/0!</v></c></row>
<row r="7"><c r="A7" t="s"><v>4</v></c></row>
</sheetData>
</worksheet>"""

SHEET2 = """<?xml version="1.0" encoding="UTF-8"?>
<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData><x:row><x:c t="inlineStr"><x:is><x:t>second</x:t></x:is></x:c></x:row></x:sheetData></x:worksheet>"""

STRINGS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="5" uniqueCount="5">
<si><t>Part No</t></si><si><t xml:space="preserve">Description </t></si><si><r><t>Rich </t></r><r><rPr><b/></rPr><t>text</t></r><rPh><t>ignored</t></rPh></si>
<si><t>   </t></si><si><t>last row</t></si></sst>"""

STYLES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>
<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>
<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>
<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>
<cellXfs count="3"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/><xf numFmtId="49" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/><xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs>
</styleSheet>"""

WORKBOOK = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Catalogue" sheetId="1" r:id="rId1"/><sheet name="Notes" sheetId="2" r:id="rId2"/></sheets></workbook>"""

WORKBOOK_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
</Relationships>"""

TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="xml" ContentType="application/xml"/></Types>"""


def xlsx(path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in [("[Content_Types].xml", TYPES), ("xl/workbook.xml", WORKBOOK),
                           ("xl/_rels/workbook.xml.rels", WORKBOOK_RELS), ("xl/styles.xml", STYLES),
                           ("xl/sharedStrings.xml", STRINGS), ("xl/worksheets/sheet1.xml", SHEET1),
                           ("xl/worksheets/sheet2.xml", SHEET2)]:
            info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
            z.writestr(info, text)


if __name__ == "__main__":
    open("legacy.xls", "wb").write(xls())
    open("fuzz/dimension-twice.xls", "wb").write(xls(dimension_again_at=2))
    open("fuzz/dimensions-of-two-full-sheets.xls", "wb").write(xls(declared=(65536, 256)))
    xlsx("user.xlsx")
    data = open("user.xlsx", "rb").read()
    open("corrupt.xlsx", "wb").write(data[: len(data) // 2])
    open("protected.xlsx", "wb").write(cfb([("EncryptionInfo", b"\x04\x00\x04\x00" + b"\0" * 4092),
                                            ("EncryptedPackage", b"\x55" * 4096)]))
