/*
 * Decodes and encodes JPEG through libjpeg. installHandler replaces exit-on-error with a longjmp
 * back to decodeRaw or encodeRaw, which destroy their library object and return false with the
 * message. decodeJpeg then converts CMYK, reads the EXIF orientation from the saved APP1 marker,
 * turns the picture upright and returns 24-bit pixels. encodeJpeg writes 24-bit rows into a buffer
 * the library allocates and copies it into a QByteArray.
 */
#include "samples/sections/photos/jpegcodec.h"

#include <jerror.h>
#include <jpeglib.h>
#include <QTransform>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace samples {

namespace {

// libjpeg's own handler calls exit(); ours jumps back to the caller of the library
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    // Set by onMessage; decodeRaw turns it into failure even though the library finished.
    bool damaged;  // a warning that the data is corrupt or ends early
};

void onError(j_common_ptr info)
{
    auto* e = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, e->message);
    // Jumps to the setjmp in decodeRaw or encodeRaw; control never returns into the library.
    std::longjmp(e->jump, 1);
}

void onMessage(j_common_ptr info, int level)
{
    auto* e = reinterpret_cast<ErrorManager*>(info->err);
    // level -1 is a warning about the data; a picture that ends early is filled
    // with grey by the library, which we do not store. Stray bytes between two
    // segments are not damage: many cameras and editors write them, and the
    // picture itself decodes whole.
    if (level < 0 && info->err->msg_code == JWRN_EXTRANEOUS_DATA) return;
    if (level < 0 && !e->damaged) {
        // Only the first warning's text is kept, so the reported error names the earliest damage.
        e->damaged = true;
        (*info->err->format_message)(info, e->message);
    }
}

void installHandler(ErrorManager& e, jpeg_error_mgr** target)
{
    *target = jpeg_std_error(&e.pub);
    e.pub.error_exit = onError;
    e.pub.emit_message = onMessage;
    // Cleared on each install so that a message from an earlier call is never reported.
    e.message[0] = '\0';
    e.damaged = false;
}

struct RawDecode {
    QImage image;
    QByteArray exif;
    bool cmyk = false;
    bool adobe = false;
};

// The library part of the decode: nothing in this frame has a destructor, so the
// jump back from onError leaves nothing behind but the decompressor it destroys.
bool decodeRaw(const QByteArray& data, int scaleDenom, qint64 maxPixels, RawDecode* out, ErrorManager* err)
{
    jpeg_decompress_struct info;
    installHandler(*err, &info.err);
    // setjmp returns nonzero only when onError jumped back. The object is then destroyed here and
    // the message is already in err.
    if (setjmp(err->jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()), static_cast<unsigned long>(data.size()));
    // APP1 markers are kept, up to 0xFFFF bytes, so that the EXIF orientation can be read after
    // the header.
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    // Checked from the header alone, before start_decompress allocates anything for the pixels.
    if (qint64(info.image_width) * qint64(info.image_height) > maxPixels) {
        std::snprintf(err->message, sizeof err->message, "picture too large (%ux%u)", info.image_width, info.image_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1 && m->data_length > 6 && std::memcmp(m->data, "Exif\0\0", 6) == 0) {
            out->exif = QByteArray(reinterpret_cast<const char*>(m->data), int(m->data_length));
            break;
        }
    out->cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    out->adobe = info.saw_Adobe_marker;
    // CMYK and YCCK are decoded to 4-channel CMYK, which fills the 4 bytes per pixel of RGBX8888.
    // Anything else is decoded to 3-byte RGB.
    info.out_color_space = out->cmyk ? JCS_CMYK : JCS_RGB;
    info.scale_num = 1;
    info.scale_denom = unsigned(scaleDenom);
    jpeg_start_decompress(&info);
    out->image = QImage(int(info.output_width), int(info.output_height), out->cmyk ? QImage::Format_RGBX8888 : QImage::Format_RGB888);
    if (out->image.isNull()) {
        std::snprintf(err->message, sizeof err->message, "out of memory");
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out->image.scanLine(int(info.output_scanline));
        // The library writes each scanline straight into the QImage row.
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // A warning about damaged data makes the whole decode fail, with the warning text as the
    // message.
    return !err->damaged;
}

// CMYK pixels (inverted as Adobe writes them, or plain) to 24 bits
QImage cmykToRgb(const QImage& cmyk, bool inverted)
{
    QImage rgb(cmyk.size(), QImage::Format_RGB888);
    for (int y = 0; y < cmyk.height(); ++y) {
        const uchar* s = cmyk.constScanLine(y);
        uchar* d = rgb.scanLine(y);
        for (int x = 0; x < cmyk.width(); ++x, s += 4, d += 3) {
            // Adobe files store the values inverted, so the raw byte is used as is; plain values
            // are inverted first. Each channel is (255 - ink) * (255 - black) / 255. For example,
            // plain C=0 and K=0 gives 255.
            const int k = inverted ? s[3] : 255 - s[3];
            for (int ch = 0; ch < 3; ++ch) d[ch] = uchar((inverted ? s[ch] : 255 - s[ch]) * k / 255);
        }
    }
    return rgb;
}

quint32 readInt(const uchar* p, int bytes, bool little)
{
    quint32 v = 0;
    // Assembles 2 or 4 bytes in the given byte order. For example, the bytes 2A 00 read
    // little-endian give 42.
    for (int i = 0; i < bytes; ++i) v |= quint32(p[little ? i : bytes - 1 - i]) << (8 * i);
    return v;
}

}  // namespace

int exifOrientation(const QByteArray& app1)
{
    // "Exif\0\0", then the TIFF header: byte order, 42, offset of the first IFD
    if (app1.size() < 6 + 8 || !app1.startsWith(QByteArray("Exif\0\0", 6))) return 1;
    const auto* tiff = reinterpret_cast<const uchar*>(app1.constData()) + 6;
    const qint64 size = app1.size() - 6;
    bool little;
    if (tiff[0] == 'I' && tiff[1] == 'I') little = true;
    else if (tiff[0] == 'M' && tiff[1] == 'M') little = false;
    else return 1;
    if (readInt(tiff + 2, 2, little) != 42) return 1;
    // The IFD offset counts from the start of the TIFF header, not from the APP1 payload.
    const qint64 ifd = readInt(tiff + 4, 4, little);
    if (ifd + 2 > size) return 1;
    const qint64 entries = readInt(tiff + ifd, 2, little);
    for (qint64 i = 0; i < entries; ++i) {
        const qint64 at = ifd + 2 + i * 12;
        // Every entry is 12 bytes: tag, type, count, then the value or its offset. An entry past
        // the end gives 1.
        if (at + 12 > size) return 1;
        // tag 0x0112, type SHORT, one value, held in the entry itself
        if (readInt(tiff + at, 2, little) != 0x0112) continue;
        // An orientation tag whose type is not SHORT counts as malformed and gives 1.
        if (readInt(tiff + at + 2, 2, little) != 3) return 1;
        const int value = int(readInt(tiff + at + 8, 2, little));
        return value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

QImage applyOrientation(const QImage& image, int orientation)
{
    // Positive degrees in QTransform::rotate. Cases 5 and 7 mirror horizontally before turning.
    auto rotated = [](const QImage& i, int degrees) { return i.transformed(QTransform().rotate(degrees)); };
    switch (orientation) {
    case 2: return image.mirrored(true, false);
    case 3: return image.mirrored(true, true);
    case 4: return image.mirrored(false, true);
    case 5: return rotated(image.mirrored(true, false), 270);
    case 6: return rotated(image, 90);
    case 7: return rotated(image.mirrored(true, false), 90);
    case 8: return rotated(image, 270);
    default: return image;
    }
}

DecodedJpeg decodeJpeg(const QByteArray& data, int scaleDenom, qint64 maxPixels)
{
    DecodedJpeg result;
    if (data.isEmpty()) {
        result.error = QStringLiteral("empty file");
        return result;
    }
    RawDecode raw;
    ErrorManager err;
    // Any denominator other than 2, 4 or 8 decodes at full size.
    const int denom = scaleDenom == 2 || scaleDenom == 4 || scaleDenom == 8 ? scaleDenom : 1;
    if (!decodeRaw(data, denom, maxPixels, &raw, &err)) {
        result.error = QString::fromLocal8Bit(err.message);
        return result;
    }
    QImage img = raw.cmyk ? cmykToRgb(raw.image, raw.adobe) : raw.image;
    result.orientation = raw.exif.isEmpty() ? 1 : exifOrientation(raw.exif);
    img = applyOrientation(img, result.orientation);
    // Ensures the 24-bit format the result promises, whatever format the turning step returned.
    if (img.format() != QImage::Format_RGB888) img = img.convertToFormat(QImage::Format_RGB888);
    result.image = img;
    return result;
}

namespace {

bool encodeRaw(const QImage& rgb, int quality, unsigned char** buffer, unsigned long* size, ErrorManager* err)
{
    jpeg_compress_struct info;
    installHandler(*err, &info.err);
    // On a library error the compressor is destroyed; the memory destination may already have
    // allocated the buffer, which the caller frees.
    if (setjmp(err->jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE forces baseline-compatible quantisation tables.
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The cast is needed only because libjpeg's row type is non-const.
        auto row = const_cast<JSAMPROW>(rgb.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

EncodedJpeg encodeJpeg(const QImage& image, int quality)
{
    EncodedJpeg result;
    if (image.isNull()) {
        result.error = QStringLiteral("no picture to encode");
        return result;
    }
    const QImage rgb = image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    ErrorManager err;
    const bool ok = encodeRaw(rgb, quality, &buffer, &size, &err);
    if (ok && buffer && size > 0) result.bytes = QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size));
    else result.error = err.message[0] ? QString::fromLocal8Bit(err.message) : QStringLiteral("the picture could not be encoded");
    // The memory destination allocates the buffer with malloc, so it is released with free on
    // success and failure alike.
    std::free(buffer);
    return result;
}

}  // namespace samples
