#pragma once
// A geocoder on 127.0.0.1 for the map tests: it answers "/search?...&q=ADDRESS"
// the way a Nominatim server does (a JSON array, empty when it does not know the
// address, with the header that lets a page of another origin read it) and
// everything else (tiles) with 404. It records what was asked, by whom and when.

#include <QElapsedTimer>
#include <QHash>
#include <QPointF>
#include <QString>
#include <QTcpServer>
#include <vector>

namespace maptest {

class StubGeocoder : public QObject {
public:
    struct Request {
        QString address;
        QByteArray userAgent;
        qint64 at;  // milliseconds since the stub started
    };

    // known: address -> (lat, lon)
    explicit StubGeocoder(QHash<QString, QPointF> known);
    QString url(const QString& path) const;
    const std::vector<Request>& searches() const { return searches_; }

private:
    void serve(class QTcpSocket* socket);

    QTcpServer server_;
    QHash<QString, QPointF> known_;
    std::vector<Request> searches_;
    QElapsedTimer clock_;
};

}  // namespace maptest
