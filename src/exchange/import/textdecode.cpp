/*
 * Recognises the encoding of a text file from its first bytes and decodes the file piece by piece
 * into QString. guessEncoding tries a byte order mark through bomLength, then a UTF-8 check, then
 * counts bytes that only one of the two 8-bit tables uses for letters. StreamDecoder reads pieces
 * in the chosen encoding. The three Unicode encodings go through a QStringDecoder that keeps its
 * state between calls. The two 8-bit ones map each byte through a 256-entry table built from iconv
 * in the constructor. A byte or sequence that cannot be read sets a flag that nothing here clears.
 */
#include "exchange/import/textdecode.h"

#include <iconv.h>

#include <stdexcept>

namespace exchange {
namespace {

// The 8-bit table of an encoding, read once from iconv; bytes it does not map
// (there are a few in Windows-1250) become U+FFFD.
std::array<char16_t, 256> table8(const char* name)
{
    std::array<char16_t, 256> t{};
    // The target is UTF-16LE, so a byte that maps to one character yields exactly two output
    // bytes, low byte first, which is how the entry is assembled below.
    iconv_t cd = iconv_open("UTF-16LE", name);
    // The exception leaves the StreamDecoder constructor, so no decoder exists for an encoding
    // iconv does not know.
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("iconv lacks ") + name);
    for (int b = 0; b < 256; ++b) {
        char in = char(b);
        char out[4] = {};
        char* ip = &in;
        char* op = out;
        size_t il = 1, ol = sizeof out;
        // Resets the conversion state before each byte, so a failed or stateful byte cannot change
        // how the next one converts.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // ol starts at 4, so one UTF-16 unit leaves 2. For example, byte 0x41 gives 41 00 and the
        // entry 0x0041. A failure, or an output of 0 or 4 bytes, becomes U+FFFD.
        if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || ol != 2)
            t[b] = 0xFFFD;
        else
            t[b] = char16_t(uchar(out[0]) | (uchar(out[1]) << 8));
    }
    iconv_close(cd);
    return t;
}

// Valid UTF-8 up to the end of head (a sequence cut by the end of head counts as valid).
bool validUtf8(const QByteArray& head, bool* beyondAscii)
{
    const auto* p = reinterpret_cast<const uchar*>(head.constData());
    const qsizetype n = head.size();
    *beyondAscii = false;
    for (qsizetype i = 0; i < n;) {
        uchar c = p[i];
        // The number of continuation bytes the lead byte announces: 0xC3 gives 1, 0xE2 gives 2,
        // 0xF0 gives 3. A stray continuation byte (10xxxxxx) or 0xF8 and above gives -1.
        int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1
                              : (c & 0xF0) == 0xE0   ? 2
                              : (c & 0xF8) == 0xF0   ? 3
                                                     : -1;
        // 0xC0 and 0xC1 can only begin an overlong form of an ASCII character.
        if (more < 0 || c == 0xC0 || c == 0xC1) return false;
        if (more) *beyondAscii = true;
        for (int k = 1; k <= more; ++k) {
            // A lead byte whose continuation lies past the end of head, such as a lone final 0xC3,
            // ends the scan as valid, with beyondAscii already set.
            if (i + k >= n) return true;
            if ((p[i + k] & 0xC0) != 0x80) return false;
        }
        i += more + 1;
    }
    return true;
}

}  // namespace

// An enum value outside the listed cases gives an empty caption.
QString encodingCaption(TextEncoding e)
{
    switch (e) {
    case TextEncoding::Utf8: return QStringLiteral("UTF-8");
    case TextEncoding::Utf16LE: return QStringLiteral("UTF-16 LE");
    case TextEncoding::Utf16BE: return QStringLiteral("UTF-16 BE");
    case TextEncoding::Windows1250: return QStringLiteral("Windows-1250");
    case TextEncoding::Iso88592: return QStringLiteral("ISO-8859-2");
    }
    return {};
}

int bomLength(TextEncoding e, const QByteArray& head)
{
    switch (e) {
    case TextEncoding::Utf8: return head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    case TextEncoding::Utf16LE: return head.startsWith("\xFF\xFE") ? 2 : 0;
    case TextEncoding::Utf16BE: return head.startsWith("\xFE\xFF") ? 2 : 0;
    // The 8-bit encodings have no byte order mark.
    default: return 0;
    }
}

EncodingGuess guessEncoding(const QByteArray& head)
{
    for (TextEncoding e : {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE})
        if (int n = bomLength(e, head)) return {e, n, true};
    bool beyond = false;
    // Valid UTF-8 that is all ASCII is returned uncertain, because every other encoding here reads
    // those bytes the same way.
    if (validUtf8(head, &beyond)) return {TextEncoding::Utf8, 0, beyond};
    // Bytes where the two tables differ: 0x80-0x9F hold letters only in
    // Windows-1250; these hold letters in ISO-8859-2 but signs (© « ± ¶ ...) there.
    static const QByteArray isoLetters("\xA1\xA6\xA9\xAB\xAC\xAE\xB1\xB6\xB9\xBB\xBC\xBE");
    int win = 0, iso = 0;
    for (char c : head) {
        uchar b = uchar(c);
        if (b >= 0x80 && b <= 0x9F) ++win;
        else if (isoLetters.contains(c)) ++iso;
    }
    // Any byte in 0x80-0x9F decides for Windows-1250, however many ISO-only letters were counted.
    if (win > 0) return {TextEncoding::Windows1250, 0, true};
    if (iso > 0) return {TextEncoding::Iso88592, 0, true};
    // only letters both tables share (á é ő ű ...): either reads the same
    return {TextEncoding::Windows1250, 0, false};
}

StreamDecoder::StreamDecoder(TextEncoding e)
    : enc_(e)
{
    switch (e) {
    case TextEncoding::Utf8:
        // A QStringDecoder holds the bytes of a character cut at the end of one piece and
        // completes it with the next call.
        unicode_ = std::make_unique<QStringDecoder>(QStringConverter::Utf8, QStringConverter::Flag::Default);
        break;
    case TextEncoding::Utf16LE:
        unicode_ = std::make_unique<QStringDecoder>(QStringConverter::Utf16LE);
        break;
    case TextEncoding::Utf16BE:
        unicode_ = std::make_unique<QStringDecoder>(QStringConverter::Utf16BE);
        break;
    case TextEncoding::Windows1250: table_ = table8("CP1250"); break;
    case TextEncoding::Iso88592: table_ = table8("ISO-8859-2"); break;
    }
}

QString StreamDecoder::decode(const char* data, qsizetype len)
{
    if (unicode_) {
        QString s = unicode_->decode(QByteArrayView(data, len));
        // error_ is only ever set here, so hasError reports a bad sequence in any earlier piece,
        // not just the last one.
        if (unicode_->hasError()) error_ = true;
        return s;
    }
    // Each byte is a whole character in the 8-bit tables, so the output has exactly len units and
    // no state carries over between pieces.
    QString s(len, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(s.data());
    for (qsizetype i = 0; i < len; ++i) {
        char16_t c = table_[uchar(data[i])];
        // Bytes the table could not map were stored as U+FFFD, so they show as that character and
        // mark the decode as failed.
        if (c == 0xFFFD) error_ = true;
        out[i] = c;
    }
    return s;
}

}  // namespace exchange
