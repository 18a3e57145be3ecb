#pragma once
// What "Browse" beside "DOI:" and "URL:" hands to the desktop's browser: a web
// address (http, https, ftp) as typed, a bare "www." host as an https address, and
// a DOI ("10.1234/abc", "doi:10.1234/abc") through the DOI resolver. Anything else
// (a path, a file: address, another scheme) is refused with a notice: the field
// must never start a program or open a local file.

#include <QString>
#include <QUrl>

namespace reference {

struct BrowseTarget {
    QUrl url;         // valid when the text can be opened
    QString refusal;  // the notice when it cannot
};

BrowseTarget browseTarget(const QString& typed);

// the notice when the desktop did not take the address
QString browserFailed(const QUrl& url);

}  // namespace reference
