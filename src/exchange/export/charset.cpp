#include "exchange/export/charset.h"

#include <iconv.h>
#include <cerrno>
#include <stdexcept>

namespace exchange {
namespace {

// the code point of the UTF-8 sequence at p and its length; a broken sequence
// counts as one byte (and gives -1)
int decodeUtf8(const unsigned char* p, size_t left, int* len)
{
    const unsigned char b = p[0];
    int n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2
                       : (b >> 4) == 0xE   ? 3
                       : (b >> 3) == 0x1E  ? 4
                                           : 0;
    if (n == 0 || size_t(n) > left) {
        *len = 1;
        return -1;
    }
    int cp = n == 1 ? b : n == 2 ? (b & 0x1F)
                      : n == 3   ? (b & 0x0F)
                                 : (b & 0x07);
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            *len = 1;
            return -1;
        }
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    *len = n;
    return cp;
}

}  // namespace

Charset8::Charset8(const char* encoding, Missing missing) : mode_(missing)
{
    iconv_t cd = iconv_open(encoding, "UTF-8");
    if (cd == iconv_t(-1)) throw std::runtime_error(std::string("The encoding ") + encoding + " is not available.");
    cd_ = cd;
}

Charset8::~Charset8() { iconv_close(iconv_t(cd_)); }

void Charset8::append(const char* utf8, qsizetype len, QByteArray& out)
{
    char* in = const_cast<char*>(utf8);
    size_t inLeft = size_t(len);
    while (inLeft > 0) {
        // one byte out per character in, at most
        const qsizetype start = out.size();
        out.resize(start + qsizetype(inLeft));
        char* o = out.data() + start;
        size_t outLeft = inLeft;
        const size_t r = iconv(iconv_t(cd_), &in, &inLeft, &o, &outLeft);
        out.resize(o - out.constData());
        if (r != size_t(-1)) break;
        if (errno == E2BIG) continue;
        // a character the encoding lacks (EILSEQ), or a broken sequence (EINVAL)
        int n = 1;
        const int cp = decodeUtf8(reinterpret_cast<const unsigned char*>(in), inLeft, &n);
        ++missing_;
        if (mode_ == Missing::CharRef && cp > 0) out += "&#" + QByteArray::number(cp) + ';';
        else out += '?';
        in += n;
        inLeft -= size_t(n);
        iconv(iconv_t(cd_), nullptr, nullptr, nullptr, nullptr);
    }
}

}  // namespace exchange
