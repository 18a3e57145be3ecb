// The two figures of the photos, in one run:
//
//   bench_photo_bench DBNAME [RUNS]
//
// 1. Choosing a 12-megapixel JPEG until the picture to store is ready (read,
//    decode, turn upright, fit into 1024 x 768), against ImageMagick's
//    `convert in.jpg -resize 1024x768 -quality 75 out.jpg` on the same file:
//    the median of RUNS (default 5) each; the ratio must stay at most 0.5.
// 2. Opening a sample with 20 photos of about 300 KB in the editor, against the
//    same sample without photos: the bytes the session receives from the server
//    (the socket's own count) may grow by less than 10 KB.
//
// The server comes from PGHOST/PGPORT (TCP); the program's account logs in as the
// user admin. The two samples the run makes are deleted at its end. Exits 1 when
// a bound is broken.

#include "session.h"

#include "core/startup.h"
#include "db/sqltext.h"
#include "reference/forms_reference.h"
#include "samples/editor/samplem2_f.h"
#include "samples/forms_samples.h"
#include "samples/sections/photos/addpicture_f.h"
#include "samples/sections/photos/jpegcodec.h"
#include "samples/sections/photos/photo_sql.h"

#include <libpq-fe.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// a picture with the detail of a photograph: smooth shapes and sensor noise
QImage photoLike(int w, int h, int noise, quint32 seed)
{
    QImage img(w, h, QImage::Format_RGB888);
    QRandomGenerator gen(seed);
    for (int y = 0; y < h; ++y) {
        uchar* d = img.scanLine(y);
        for (int x = 0; x < w; ++x, d += 3) {
            const int n = noise ? int(gen.bounded(2 * noise + 1)) - noise : 0;
            d[0] = uchar(std::clamp(128 + int(100 * std::sin(x * 0.004) * std::cos(y * 0.003)) + n, 0, 255));
            d[1] = uchar(std::clamp(x * 200 / w + (y % 97) / 3 + n, 0, 255));
            d[2] = uchar(std::clamp(y * 180 / h + ((x / 40 + y / 40) % 2) * 40 + n, 0, 255));
        }
    }
    return img;
}

double medianMs(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// bytes the session's socket has received so far
long long received(core::Tdm& dm)
{
    tcp_info info{};
    socklen_t len = sizeof info;
    if (getsockopt(PQsocket(dm.conn().handle()), IPPROTO_TCP, TCP_INFO, &info, &len) != 0) return -1;
    return static_cast<long long>(info.tcpi_bytes_received);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Saxora"));
    const QStringList a = app.arguments();
    if (a.size() < 2) {
        std::fprintf(stderr, "usage: bench_photo_bench DBNAME [RUNS]\n");
        return 2;
    }
    const int runs = std::max(1, a.value(2, QStringLiteral("5")).toInt());
    bool ok = true;

    // ---- 1. choosing a 12-megapixel picture -------------------------------------
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.jpg"));
    const QString out = dir.filePath(QStringLiteral("out.jpg"));
    {
        QFile f(in);
        f.open(QIODevice::WriteOnly);
        f.write(samples::encodeJpeg(photoLike(4000, 3000, 12, 1), 92).bytes);
    }
    std::vector<double> ours, theirs;
    QSize size;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        const samples::PictureFile p = samples::readPictureFile(in);
        ours.push_back(t.nsecsElapsed() / 1e6);
        size = p.picture.size();
        t.restart();
        const int rc = QProcess::execute(QStringLiteral("convert"), {in, QStringLiteral("-resize"), QStringLiteral("1024x768"),
                                                                     QStringLiteral("-quality"), QStringLiteral("75"), out});
        theirs.push_back(t.nsecsElapsed() / 1e6);
        if (rc != 0) {
            std::fprintf(stderr, "convert failed (%d)\n", rc);
            return 1;
        }
    }
    const double ratio = medianMs(ours) / medianMs(theirs);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("choose 12 MP (%lld bytes) -> %dx%d: %.1f ms, convert -resize 1024x768 -quality 75: %.1f ms, ratio %.2f (bound 0.5)\n",
                static_cast<long long>(QFile(in).size()), size.width(), size.height(), medianMs(ours), medianMs(theirs), ratio);
    ok = ok && ratio <= 0.5;

    // ---- 2. opening a sample with 20 photos --------------------------------------
    core::Tdm* dm = bench::startAs(app, a[1], QStringLiteral("admin"));
    if (!dm) return 1;
    core::createCoreForms();
    reference::createForms();
    samples::createForms();
    auto newSample = [&](const QString& name) {
        return dm->conn()
            .open(QStringLiteral("insert into samplet (sample_name, mint_jel, letre_user) values (:n, 1, :u) returning sample_id"),
                  {{QStringLiteral("n"), name}, {QStringLiteral("u"), dm->current_user_id}})
            .text(0, QStringLiteral("sample_id"));
    };
    const QString bare = newSample(QStringLiteral("photo bench without photos"));
    const QString full = newSample(QStringLiteral("photo bench with photos"));
    long long stored = 0;
    for (int i = 0; i < 20; ++i) {
        // noise enough for about 300 KB at quality 75
        const QByteArray jpeg = samples::encodeJpeg(photoLike(1024, 768, 60, quint32(i + 2)), 75).bytes;
        stored += jpeg.size();
        dm->conn().exec(samples::photoInsertSql(),
                        samples::photoInsertParams({jpeg, full, QStringLiteral("bench"), QStringLiteral("photo %1").arg(i, 2, 10, QLatin1Char('0')), 1 + i % 6, {}}));
    }
    samples::Tsamplem2* editor = samples::sampleEditor();
    auto openBytes = [&](const QString& id) {
        editor->setSampleId(id);
        const long long before = received(*dm);
        editor->show();
        QApplication::processEvents();
        const long long bytes = received(*dm) - before;
        editor->hide();
        return bytes;
    };
    openBytes(bare);  // the first opening also reads the editor's lists
    const long long without = openBytes(bare);
    const long long with = openBytes(full);
    std::printf("open a sample: without photos %lld bytes, with 20 photos (%lld KB stored) %lld bytes, growth %lld bytes (bound 10240)\n",
                without, stored / 1024, with, with - without);
    ok = ok && without >= 0 && with - without < 10240;
    dm->conn().exec(QStringLiteral("delete from samplet where sample_id in (") + db::sqlKey(bare) + QStringLiteral(",") + db::sqlKey(full) + QStringLiteral(")"));
    samples::destroyForms();
    reference::destroyForms();
    return ok ? 0 : 1;
}
