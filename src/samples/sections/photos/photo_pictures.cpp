/*
 * Fetches a photo's picture by its key and keeps the decoded images of the most recently asked
 * keys in kept_, newest first, trimmed to keep_ entries; asking again for a kept key moves it to
 * the front instead of reading it again.
 */
#include "samples/sections/photos/photo_pictures.h"

#include "core/datam.h"
#include "db/sqltext.h"
#include "samples/sections/photos/jpegcodec.h"
#include "samples/sections/photos/photo_sql.h"

namespace samples {

QImage PhotoPictures::picture(const QString& kepId)
{
    const QString key = kepId.trimmed();
    // A blank key or one that is not a plain integer gives a null image without any query.
    if (key.isEmpty() || !db::isPlainInteger(key)) return {};
    const int id = key.toInt();
    for (auto it = kept_.begin(); it != kept_.end(); ++it)
        if (it->first == id) {
            kept_.splice(kept_.begin(), kept_, it);
            return kept_.front().second;
        }
    const db::Dataset d = core::dm().conn().openBinary(photoPictureSql(), {{QStringLiteral("id"), db::Value(id)}});
    ++fetched_;
    // a stored picture that cannot be decoded shows as none
    const QImage img = d.isEmpty() || d.isNull(0, QStringLiteral("kep")) ? QImage() : decodeJpeg(d.bytes(0, QStringLiteral("kep"))).image;
    // A missing or undecodable picture is kept as a null image too, so asking again does not read
    // it again.
    kept_.emplace_front(id, img);
    while (int(kept_.size()) > keep_) kept_.pop_back();
    return img;
}

}  // namespace samples
