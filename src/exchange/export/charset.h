#pragma once
// Text into an 8-bit Central European encoding through iconv. A character the
// encoding lacks is either written as "?" or, where the file is XML, as a numeric
// character reference (&#8364;) that readers turn back into the character; either
// way it is counted.

#include <QByteArray>
#include <QString>

namespace exchange {

class Charset8 {
public:
    enum class Missing { Question,
                         CharRef };
    // encoding: an iconv name ("CP1250", "ISO-8859-2"); throws std::runtime_error
    // when this system's iconv does not know it
    Charset8(const char* encoding, Missing missing);
    ~Charset8();
    Charset8(const Charset8&) = delete;
    Charset8& operator=(const Charset8&) = delete;

    // appends the UTF-8 text, encoded, to out
    void append(const char* utf8, qsizetype len, QByteArray& out);
    void append(const QByteArray& utf8, QByteArray& out) { append(utf8.constData(), utf8.size(), out); }
    // characters written as "?" or as a reference so far
    qint64 missing() const { return missing_; }

private:
    void* cd_;
    Missing mode_;
    qint64 missing_ = 0;
};

}  // namespace exchange
