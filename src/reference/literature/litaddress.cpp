#include "reference/literature/litaddress.h"

#include <QRegularExpression>

namespace reference {
namespace {

const QString resolver = QStringLiteral("https://doi.org/");

QString refused(const QString& typed)
{
    return QStringLiteral("'%1' cannot be opened: only web addresses (http, https, ftp) and DOIs (10.xxxx/...) are "
                          "opened in the browser.")
        .arg(typed);
}

// a DOI's own text ("10." registrant "/" suffix), without a "doi:" prefix
QString doiOf(const QString& text)
{
    // Example: "doi: 10.1000/xyz" loses its "doi: " and matches the shape, while "10.abc/x" fails
    // the digits rule and gives an empty string, which browseTarget reads as "not a DOI".
    static const QRegularExpression prefix(QStringLiteral("^doi:\\s*"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression shape(QStringLiteral("^10\\.[0-9]+(\\.[0-9]+)*/\\S+$"));
    QString t = text;
    t.remove(prefix);
    return shape.match(t).hasMatch() ? t : QString();
}

}  // namespace

BrowseTarget browseTarget(const QString& typed)
{
    const QString text = typed.trimmed();
    if (const QString doi = doiOf(text); !doi.isEmpty()) {
        // every character but the unreserved ones and '/' encoded, so that a '#' or
        // '?' inside a DOI stays part of it
        return {QUrl::fromEncoded(resolver.toLatin1() + QUrl::toPercentEncoding(doi, "/"), QUrl::StrictMode), {}};
    }
    QString address = text;
    if (address.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) address.prepend(QStringLiteral("https://"));
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp");
    if (url.isValid() && web && !url.host().isEmpty() && !address.contains(QRegularExpression(QStringLiteral("\\s"))))
        return {url, {}};
    return {{}, refused(text)};
}

QString browserFailed(const QUrl& url)
{
    return QStringLiteral("The browser could not be started for %1").arg(url.toString());
}

}  // namespace reference
