#pragma once
// The encodings a text file of samples may come in, how one is recognised from the
// first bytes of the file, and a decoder that takes the file a piece at a time (a
// character split between two pieces is joined, as a line end split so is by the
// reader).

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <array>
#include <memory>

namespace exchange {

enum class TextEncoding { Utf8,
                          Utf16LE,
                          Utf16BE,
                          Windows1250,
                          Iso88592 };

// The caption the window shows and offers ("UTF-8", "Windows-1250", ...).
QString encodingCaption(TextEncoding e);

struct EncodingGuess {
    TextEncoding encoding = TextEncoding::Utf8;
    int bomLength = 0;     // bytes of a byte order mark the reader skips
    bool certain = false;  // a BOM or valid UTF-8 with letters beyond ASCII
};

// head: the first bytes of the file (a few kilobytes say enough). A BOM decides;
// text that is valid UTF-8 is UTF-8; otherwise bytes 0x80-0x9F, which ISO-8859-2
// leaves to control characters, say Windows-1250, and the letters the two 8-bit
// tables put on different bytes decide between them.
EncodingGuess guessEncoding(const QByteArray& head);

// The length of the byte order mark of e at the start of head (0 when none).
int bomLength(TextEncoding e, const QByteArray& head);

class StreamDecoder {
public:
    explicit StreamDecoder(TextEncoding e);
    // the text of the next piece; bytes of a character cut at the end wait for the next
    QString decode(const char* data, qsizetype len);
    // true when a byte sequence could not be read in the encoding
    bool hasError() const { return error_; }

private:
    TextEncoding enc_;
    std::unique_ptr<QStringDecoder> unicode_;
    std::array<char16_t, 256> table_{};
    bool error_ = false;
};

}  // namespace exchange
