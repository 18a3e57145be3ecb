#pragma once
// A reader for Windows INI text files: "[Section]" headers and "key=value" lines.
// Section and key names match without regard to letter case; values are taken as
// written apart from surrounding blanks. Lines starting with ';' or '#' are
// comments, and so is what follows a section header's ']'. The file may be UTF-8
// (with or without a byte-order mark), UTF-16 (either byte order) or Latin-1.

#include <QHash>
#include <QSet>
#include <QString>

namespace core {

// The text of an INI file's bytes: in the encoding its byte-order mark names, as
// UTF-16 when it holds NUL bytes, else as UTF-8 or, failing that, Latin-1.
QString decodeIniText(const QByteArray& bytes);

class IniFile {
public:
    // false when the file cannot be read
    bool load(const QString& path);
    void parse(const QString& text);

    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& fallback = {}) const;
    // an absent key, or a value that is not a whole number, gives the fallback
    int readInteger(const QString& section, const QString& key, int fallback = 0) const;

private:
    QHash<QString, QString> values_;  // "section\nkey" in lower case -> value
    QSet<QString> sections_;          // in lower case
};

}  // namespace core
