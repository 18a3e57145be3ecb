/*
 * Answers HTTP requests on the loopback interface for the map tests. The constructor listens and
 * hands each accepted socket to serve, which gathers bytes on the socket until the blank line
 * ending the headers, then writes one reply and closes. A /search request is logged with its
 * decoded q value, user agent and time since start, and gets a JSON array with one place when q is
 * a known address, else an empty one; any other path gets 404 with an empty body.
 */
#include "stubgeocoder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

namespace maptest {

StubGeocoder::StubGeocoder(QHash<QString, QPointF> known) : known_(std::move(known))
{
    clock_.start();
    // No port is given, so the system picks a free one, which url reads back.
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = server_.nextPendingConnection()) {
            connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

QString StubGeocoder::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
}

void StubGeocoder::serve(QTcpSocket* s)
{
    // A header may come over several readyRead calls, so the bytes so far are kept in a socket
    // property.
    QByteArray head = s->property("head").toByteArray() + s->readAll();
    s->setProperty("head", head);
    if (!head.contains("\r\n\r\n")) return;
    const QList<QByteArray> lines = head.left(head.indexOf("\r\n\r\n")).split('\n');
    const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
    QByteArray agent;
    for (const QByteArray& l : lines)
        if (l.toLower().startsWith("user-agent:")) agent = l.mid(11).trimmed();
    const QUrl url(QString::fromUtf8(request.value(1)));

    QByteArray status = "404 Not Found", body;
    if (url.path() == QLatin1String("/search")) {
        const QString address = QUrlQuery(url).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
        // Logged before the lookup, so addresses that are not known are recorded too.
        searches_.push_back({address, agent, clock_.elapsed()});
        QJsonArray places;
        if (known_.contains(address)) {
            const QPointF p = known_.value(address);
            places.append(QJsonObject{{QStringLiteral("lat"), QString::number(p.x())},
                                      {QStringLiteral("lon"), QString::number(p.y())},
                                      {QStringLiteral("display_name"), address}});
        }
        status = "200 OK";
        body = QJsonDocument(places).toJson(QJsonDocument::Compact);
    }
    s->write("HTTP/1.1 " + status + "\r\nContent-Type: application/json; charset=utf-8\r\n" +
             "Access-Control-Allow-Origin: *\r\nConnection: close\r\nContent-Length: " +
             QByteArray::number(body.size()) + "\r\n\r\n" + body);
    s->disconnectFromHost();
}

}  // namespace maptest
