/*
 * Reads one sheet of an .xlsx package row by row for the TableSource interface. The constructor
 * opens the zip, and load picks the sheet and resolves its part through the workbook's relations.
 * load also reads the shared strings and the styles into memory and leaves the sheet part open as
 * the device of xml_. Each next call pulls one row element off that stream and places its cells by
 * their column letters. cellText turns each cell to text (shared string lookup, booleans, dates
 * chosen by style), and the row is padded to the widest row so far. Once error_ is set, next
 * returns false.
 */
#include "exchange/import/xlsxreader.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace exchange {
namespace {

// Messages are translated in the "Import" context.
QString tr(const char* s) { return QCoreApplication::translate("Import", s); }

// A whole (small) part of the package, such as the workbook's list of sheets.
QByteArray readPart(QuaZip& zip, const QString& name)
{
    // A missing or unopenable part yields empty data, so the XML loops of the callers simply find
    // no elements.
    if (!zip.setCurrentFile(name)) return {};
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool isDateFormat(int id, const QString& code)
{
    // The built-in number format ids 14-22 and 45-47 are date and time formats in SpreadsheetML
    // and need no format code.
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47)) return true;
    if (code.isEmpty()) return false;
    QString plain = code;
    // Drops quoted literals, bracketed sections and backslash-escaped characters, so letters
    // inside them do not count. For example, 0.00"days" becomes 0.00, and [Red]0 becomes 0.
    plain.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\[[^\\]]*\\]|\\\\.")));
    // A d, y or h marks a date or time. An m can mean month or minute, so it counts only when an s
    // follows it somewhere: "mm:ss" matches, "0.0m" does not.
    return plain.contains(QRegularExpression(QStringLiteral("[dDyY]|[mM].*[sS]|[hH]")));
}

QString serialDate(double serial)
{
    // day 0 is 1899-12-30 once the workbook's phantom 29 February 1900 is allowed for
    const QDate base(1899, 12, 30);
    // floor drops the time of day, and a negative serial counts back from the base: 1.5 gives the
    // day after the base, -0.5 the day before.
    const QDate d = base.addDays(qint64(std::floor(serial)));
    return d.toString(Qt::ISODate);
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    return -1;
}

}  // namespace

QString decodeXmlEscapes(const QString& text)
{
    // A spreadsheet writes a character that XML text cannot carry (a control
    // character) as _xHHHH_, and the "_" of a typed "_xHHHH_" as _x005F_, so that
    // every such text reads back as typed.
    if (!text.contains(QLatin1String("_x"))) return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        // A seven-character _xHHHH_ pattern is needed, and the size check makes text[i + 6]
        // addressable.
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            int code = 0;
            // The loop stops at the first character that is not a hex digit. code is then -1, the
            // "_" is copied as plain text, and the scan moves on by one character, so "_x00G1_"
            // stays as written.
            for (qsizetype k = i + 2; k < i + 6 && code >= 0; ++k) {
                const int digit = hexDigit(text[k]);
                code = digit < 0 ? -1 : code * 16 + digit;
            }
            if (code >= 0) {
                out += QChar(char16_t(code));
                i += 7;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

int columnOfReference(QStringView ref)
{
    int col = 0, letters = 0;
    for (QChar c : ref) {
        if (c >= u'A' && c <= u'Z') {
            // Letters count in base 26 with no zero digit: "B" gives 2 and "AA" gives 27, less one
            // at the end. Only upper-case letters are read, and the digits stop the loop.
            col = col * 26 + (c.unicode() - u'A' + 1);
            ++letters;
        } else {
            break;
        }
    }
    return letters ? col - 1 : -1;
}

XlsxReader::XlsxReader(const QString& path, const QString& sheet)
    : zip_(std::make_unique<QuaZip>(path))
{
    // Fails for any file QuaZip cannot open as a zip archive.
    if (!zip_->open(QuaZip::mdUnzip)) {
        error_ = tr("The file is not an .xlsx workbook.");
        return;
    }
    if (!load(sheet)) {
        // load sets its own message for a sheet name that is not found; any other failure gets
        // this generic one.
        if (error_.isEmpty()) error_ = tr("The workbook cannot be read.");
    }
}

XlsxReader::~XlsxReader()
{
    // Closes the sheet entry. file_ is declared after zip_, so it is destroyed before the archive
    // it reads from.
    if (file_) file_->close();
}

bool XlsxReader::load(const QString& wanted)
{
    // sheets in the workbook's order, each with the relation that names its part
    QXmlStreamReader wb(readPart(*zip_, QStringLiteral("xl/workbook.xml")));
    QList<QPair<QString, QString>> sheets;
    while (!wb.atEnd()) {
        wb.readNext();
        // name() is the local name, and r:id is looked up by its namespace URI, so any prefix the
        // writer chose works.
        if (wb.isStartElement() && wb.name() == u"sheet")
            sheets.append({wb.attributes().value(QLatin1String("name")).toString(),
                           wb.attributes().value(QLatin1String("http://schemas.openxmlformats.org/officeDocument/2006/relationships"), QLatin1String("id")).toString()});
    }
    if (sheets.isEmpty()) return false;
    for (const auto& s : sheets) sheetNames_ << s.first;
    int index = 0;
    if (!wanted.isEmpty()) {
        // Names are compared exactly, with case.
        index = int(sheetNames_.indexOf(wanted));
        if (index < 0) {
            error_ = tr("The workbook has no sheet \"%1\".").arg(wanted);
            return false;
        }
    }
    sheet_ = sheetNames_[index];
    // The default target comes from the sheet's position, e.g. the third sheet gives
    // "worksheets/sheet3.xml". It is kept only when no relation carries the sheet's id.
    QString target = QStringLiteral("worksheets/sheet%1.xml").arg(index + 1);
    QXmlStreamReader rels(readPart(*zip_, QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd()) {
        rels.readNext();
        if (rels.isStartElement() && rels.name() == u"Relationship" && rels.attributes().value(QLatin1String("Id")) == sheets[index].second)
            target = rels.attributes().value(QLatin1String("Target")).toString();
    }
    // A leading "/" is relative to the package root. Anything else is relative to xl/, where
    // workbook.xml sits: "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
    if (target.startsWith(u'/')) target = target.mid(1);
    else target = QStringLiteral("xl/") + target;

    // Both reads make other entries current in the zip, so they come before the sheet part is made
    // current. file_ then stays the open entry for every later next call.
    if (!readShared()) return false;
    readStyles();
    if (!zip_->setCurrentFile(target)) return false;
    file_ = std::make_unique<QuaZipFile>(zip_.get());
    if (!file_->open(QIODevice::ReadOnly)) return false;
    // The uncompressed size is what progress divides the read position by.
    size_ = file_->usize();
    xml_.setDevice(file_.get());
    return true;
}

bool XlsxReader::readShared()
{
    if (!zip_->setCurrentFile(QStringLiteral("xl/sharedStrings.xml"))) return true;  // no text cells
    QuaZipFile f(zip_.get());
    if (!f.open(QIODevice::ReadOnly)) return false;
    QXmlStreamReader x(&f);
    QString current, run;
    // rPh holds phonetic readings with <t> elements of their own. phonetic keeps them out of the
    // text, and only <t> inside <si> is collected.
    bool inSi = false, inRun = false, phonetic = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == u"si") {
                inSi = true;
                current.clear();
            } else if (x.name() == u"rPh") {
                phonetic = true;
            } else if (x.name() == u"t" && inSi && !phonetic) {
                inRun = true;
                run.clear();
            }
        } else if (x.isEndElement()) {
            if (x.name() == u"si") {
                // A cell of type "s" holds an index that refers to the position of its <si>
                // element in this part.
                shared_ << current;
                inSi = false;
            } else if (x.name() == u"rPh") {
                phonetic = false;
            } else if (x.name() == u"t" && inRun) {
                // each run is escaped on its own
                current += decodeXmlEscapes(run);
                inRun = false;
            }
        } else if (x.isCharacters() && inRun) {
            // A run's text may arrive as several character events, so it is appended.
            run += x.text();
        }
    }
    // Malformed XML makes load fail, and the constructor then reports the workbook as unreadable.
    return !x.hasError();
}

void XlsxReader::readStyles()
{
    QXmlStreamReader x(readPart(*zip_, QStringLiteral("xl/styles.xml")));
    QHash<int, QString> codes;
    bool inXfs = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            // A custom format must be in codes before its xf is read. In this part, numFmts come
            // before cellXfs.
            if (x.name() == u"numFmt")
                codes.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(), x.attributes().value(QLatin1String("formatCode")).toString());
            else if (x.name() == u"cellXfs")
                inXfs = true;
            else if (x.name() == u"xf" && inXfs) {
                const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                dateStyle_.push_back(isDateFormat(id, codes.value(id)));
            }
        } else if (x.isEndElement() && x.name() == u"cellXfs") {
            inXfs = false;
        }
    }
}

double XlsxReader::progress() const
{
    // With no open sheet or a zero size, progress reports the read as done.
    return size_ > 0 && file_ ? double(file_->pos()) / double(size_) : 1.0;
}

QString XlsxReader::cellText(const QString& type, const QString& style, const QString& value) const
{
    if (type == u"s") {
        bool ok = false;
        const int i = value.toInt(&ok);
        // An index that is not numeric or out of range gives an empty cell.
        return ok && i >= 0 && i < shared_.size() ? shared_[i] : QString();
    }
    // Only the value "1" reads as TRUE.
    if (type == u"b") return value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (type == u"str") return decodeXmlEscapes(value);  // a formula's text
    if (type.isEmpty() || type == u"n") {
        const int s = style.isEmpty() ? -1 : style.toInt();
        // A number is read as a date only when its style index is within dateStyle_ and marked. A
        // value that does not parse as a double falls through and is returned as stored.
        if (s >= 0 && size_t(s) < dateStyle_.size() && dateStyle_[s]) {
            bool ok = false;
            const double serial = value.toDouble(&ok);
            if (ok) return serialDate(serial);
        }
    }
    return value;  // numbers as stored, text of formulas, inline strings
}

bool XlsxReader::next(QStringList& cells, qint64& number)
{
    cells.clear();
    if (!error_.isEmpty() || !file_) return false;
    while (!xml_.atEnd()) {
        xml_.readNext();
        if (!xml_.isStartElement() || xml_.name() != u"row") continue;
        bool ok = false;
        // Rows without an r attribute continue from the previous row: after row 5 comes 6.
        number = xml_.attributes().value(QLatin1String("r")).toLongLong(&ok);
        if (!ok) number = lastRow_ + 1;
        lastRow_ = number;
        // the cells of the row, in their columns; missing cells are empty
        while (xml_.readNextStartElement()) {
            if (xml_.name() != u"c") {
                xml_.skipCurrentElement();
                continue;
            }
            const QString type = xml_.attributes().value(QLatin1String("t")).toString();
            const QString style = xml_.attributes().value(QLatin1String("s")).toString();
            int col = columnOfReference(xml_.attributes().value(QLatin1String("r")));
            // A cell without a usable reference goes to the next free column.
            if (col < 0) col = int(cells.size());
            QString value;
            while (xml_.readNextStartElement()) {
                if (xml_.name() == u"v") {
                    value = xml_.readElementText();
                } else if (xml_.name() == u"is") {
                    // an inline string: its text or its runs, each escaped on its own
                    while (xml_.readNextStartElement()) {
                        if (xml_.name() == u"t") value += decodeXmlEscapes(xml_.readElementText());
                        else if (xml_.name() == u"r") {
                            while (xml_.readNextStartElement()) {
                                if (xml_.name() == u"t") value += decodeXmlEscapes(xml_.readElementText());
                                else xml_.skipCurrentElement();
                            }
                        } else xml_.skipCurrentElement();
                    }
                } else {
                    // Other children, such as the formula <f>, are skipped; only the cached value
                    // in <v> is used.
                    xml_.skipCurrentElement();
                }
            }
            // 16383 is the last column index a sheet can have, and cells past it are dropped.
            if (col > 16383) continue;
            while (cells.size() < col) cells << QString();
            // Gaps are filled with empty cells: a cell in C after one in A adds an empty B. A cell
            // at a column already filled (out of order or repeated) is dropped.
            if (cells.size() == col) cells << cellText(type, style, value);
        }
        // A parse error ends the row early, and the code below turns it into error_.
        if (xml_.hasError()) break;
        // a sheet does not store the empty cells at the end of a row: every row is as
        // wide as the widest before it (the header's width from the header on)
        width_ = std::max(width_, int(cells.size()));
        while (cells.size() < width_) cells << QString();
        return true;
    }
    // Every failure sets error_, so later calls return false at once. A clean end of the sheet
    // returns false with error_ left empty.
    if (xml_.hasError() && xml_.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        error_ = tr("The sheet cannot be read: %1").arg(xml_.errorString());
    else if (xml_.hasError())
        error_ = tr("The sheet ends before its last row.");
    return false;
}

}  // namespace exchange
