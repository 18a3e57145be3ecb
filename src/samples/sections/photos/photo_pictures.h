#pragma once
// The pictures of the listed photos, fetched by key when a photo is shown and kept
// decoded for the last few shown (going back and forth between photos reads each
// once). A photo's picture never changes under its key: editing a photo changes
// its texts only, so a kept picture stays true until the sample is read again.

#include <QImage>
#include <QString>
#include <list>
#include <utility>

namespace samples {

class PhotoPictures {
public:
    explicit PhotoPictures(int keep = 8) : keep_(keep) {}
    // the decoded picture of the photo; a null image for a photo without one or
    // with bytes that are no JPEG. A database failure throws db::DbError.
    QImage picture(const QString& kepId);
    void clear() { kept_.clear(); }
    // how many pictures were read from the server (for tests and benchmarks)
    int fetched() const { return fetched_; }

private:
    int keep_;
    int fetched_ = 0;
    std::list<std::pair<int, QImage>> kept_;  // most recent first
};

}  // namespace samples
