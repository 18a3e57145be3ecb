/*
 * Writes input files for the import tests: writeFile stores raw bytes and returns the path, and
 * writeXlsx builds a small .xlsx zip through QuaZip. writeXlsx goes through the sheets in order.
 * For each sheet it adds a workbook entry and a relationship, and writes the worksheet part at
 * once. Plain cell texts from all sheets are gathered into one shared list. The workbook,
 * relationships, shared strings and styles are written once, after the loop. A failure to open the
 * file, the archive or an entry throws std::runtime_error.
 */
#include "importfiles.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QFile>
#include <stdexcept>

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Throws on an open failure or a short write, so a test never goes on with a partly written
    // file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) throw std::runtime_error("cannot write");
    return path;
}

namespace {

QString esc(QString s)
{
    // '&' is replaced first; done later, it would turn the "&" of "&lt;" into "&amp;lt;".
    return s.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;").replace('"', "&quot;");
}

QString column(int i)
{
    QString s;
    // Bijective base 26 from a 0-based index: 0 gives "A" and 25 gives "Z"; for 27, i becomes 28,
    // (27 % 26) gives 'B', i becomes 1, 0 gives 'A', so "AB".
    for (++i; i > 0; i = (i - 1) / 26) s.prepend(QChar('A' + (i - 1) % 26));
    return s;
}

void put(QuaZip& zip, const QString& name, const QString& text)
{
    QuaZipFile f(&zip);
    // The entry is closed before returning, so the next put can open another in the same archive.
    if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(name))) throw std::runtime_error("zip");
    f.write(text.toUtf8());
    f.close();
}

}  // namespace

void writeXlsx(const QString& path, const QList<SheetSpec>& sheets)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate)) throw std::runtime_error("cannot create the workbook");
    // Holds every plain cell text of every sheet in the order written; a cell's <v> is its index
    // here.
    QStringList shared;
    QString book = "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                   "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
    QString rels = "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (int s = 0; s < sheets.size(); ++s) {
        // the parts are numbered backwards, so only the relations find the right one
        const int part = int(sheets.size()) - s;
        // sheetId and rId count up from 1 in sheet order, while the part number counts down; of
        // three sheets, the first is rId1 and lives in sheet3.xml.
        book += QString("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"rId%2\"/>").arg(esc(sheets[s].name)).arg(s + 1);
        rels += QString("<Relationship Id=\"rId%1\" Type=\"x\" Target=\"worksheets/sheet%2.xml\"/>").arg(s + 1).arg(part);
        QString xml = "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
        for (int r = 0; r < sheets[s].rows.size(); ++r) {
            const QStringList& cells = sheets[s].rows[r];
            // An empty row writes no <row>, but r still advances, so later rows keep their
            // numbers; the test's fourth row stays r="4".
            if (cells.isEmpty()) continue;
            xml += QString("<row r=\"%1\">").arg(r + 1);
            for (int c = 0; c < cells.size(); ++c) {
                const QString& v = cells[c];
                const QString ref = column(c) + QString::number(r + 1);
                // An empty cell gets no <c>; the next cell carries its own ref, so its column is
                // kept.
                if (v.isEmpty()) continue;
                // '#' and '@' texts go in unescaped; '@' points at style 1, the date format in
                // styles.xml, and '^' writes a formula "A1" with a cached string result.
                if (v.startsWith('#'))
                    xml += QString("<c r=\"%1\"><v>%2</v></c>").arg(ref, v.mid(1));
                else if (v.startsWith('@'))
                    xml += QString("<c r=\"%1\" s=\"1\"><v>%2</v></c>").arg(ref, v.mid(1));
                else if (v.startsWith('~'))
                    xml += QString("<c r=\"%1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">%2</t></is></c>").arg(ref, esc(v.mid(1)));
                else if (v.startsWith('^'))
                    xml += QString("<c r=\"%1\" t=\"str\"><f>A1</f><v>%2</v></c>").arg(ref, esc(v.mid(1)));
                else {
                    // The index is taken before the append, so the first shared string is 0.
                    xml += QString("<c r=\"%1\" t=\"s\"><v>%2</v></c>").arg(ref).arg(shared.size());
                    shared << v;
                }
            }
            xml += "</row>";
        }
        xml += "</sheetData></worksheet>";
        put(zip, QString("xl/worksheets/sheet%1.xml").arg(part), xml);
    }
    // These parts need every sheet and every shared string, so they come after the loop.
    put(zip, "xl/workbook.xml", book + "</sheets></workbook>");
    put(zip, "xl/_rels/workbook.xml.rels", rels + "</Relationships>");
    QString sst = "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    for (const QString& s : shared) sst += "<si><t xml:space=\"preserve\">" + esc(s) + "</t></si>";
    put(zip, "xl/sharedStrings.xml", sst + "</sst>");
    // cellXfs index 1 carries the built-in numFmtId 14, which the '@' cells use through s="1".
    put(zip, "xl/styles.xml",
        "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>");
    zip.close();
}
