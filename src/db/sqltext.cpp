#include "db/sqltext.h"

#include "db/error.h"

#include <QLocale>
#include <cmath>

namespace db {

QString quote(const QString& text)
{
    if (text.contains(QChar(0)))
        throw DbError(QStringLiteral("A text value holds a NUL character, which the database cannot store."),
                      QStringLiteral("22021"));
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('\'');
    for (QChar c : text) {
        if (c == QLatin1Char('\''))
            out += QLatin1Char('\'');
        out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

static QString numberText(double d)
{
    if (std::isnan(d))
        return QStringLiteral("'NaN'::float8");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("'Infinity'::float8") : QStringLiteral("'-Infinity'::float8");
    QString s = QLocale::c().toString(d, 'g', QLocale::FloatingPointShortest);
    return d < 0 ? QLatin1Char('(') + s + QLatin1Char(')') : s;
}

QString literal(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null:
        return QStringLiteral("null");
    case Value::Kind::Text:
        return quote(v.text());
    case Value::Kind::Integer:
        return v.integer() < 0 ? QStringLiteral("(%1)").arg(v.integer()) : QString::number(v.integer());
    case Value::Kind::Real:
        return numberText(v.real());
    case Value::Kind::Boolean:
        return v.boolean() ? QStringLiteral("true") : QStringLiteral("false");
    case Value::Kind::Bytes:
        return QStringLiteral("'\\x") + QString::fromLatin1(v.byteArray().toHex()) + QStringLiteral("'::bytea");
    }
    return QStringLiteral("null");
}

static bool identStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
static bool identPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
// what may continue a word on the server: a keyword or identifier also takes '$'
static bool wordPart(QChar c) { return identPart(c) || c == QLatin1Char('$'); }
// the server ends a "--" comment at either line break
static bool lineBreak(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

// Where the "--" comment that starts at i ends (the line break stays outside it).
static int commentEnd(const QString& sql, int i)
{
    const int n = int(sql.size());
    while (i < n && !lineBreak(sql[i])) ++i;
    return i;
}

// Where the "/* */" comment that starts at i ends; these comments nest.
static int blockCommentEnd(const QString& sql, int i)
{
    const int n = int(sql.size());
    int depth = 1, j = i + 2;
    while (j < n && depth > 0) {
        if (sql[j] == QLatin1Char('/') && j + 1 < n && sql[j + 1] == QLatin1Char('*')) {
            ++depth;
            j += 2;
        } else if (sql[j] == QLatin1Char('*') && j + 1 < n && sql[j + 1] == QLatin1Char('/')) {
            --depth;
            j += 2;
        } else ++j;
    }
    return j;
}

static QString bindInto(const QString& sql, const Params& params, std::vector<QByteArray>* binary)
{
    if (!sql.contains(QLatin1Char(':')))
        return sql;
    std::vector<QString> placed;  // names of the bytes parameters, by placeholder number - 1
    QString out;
    out.reserve(sql.size() + 16);
    const int n = int(sql.size());
    int wordStart = -1, wordEnd = -1;  // the last word read whole, [wordStart, wordEnd)
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == QLatin1Char('\'')) {
            // string literal; E'...' strings also know backslash escapes, but only a word that
            // is a lone E makes one: in like'...' or name'...' the e ends a word, while in $E'
            // the $ is no part of the word (a word cannot start with it) and E'...' escapes
            const bool escapes = wordEnd == i && i - wordStart == 1 && (sql[wordStart] == QLatin1Char('E') || sql[wordStart] == QLatin1Char('e'));
            int j = i + 1;
            while (j < n) {
                if (escapes && sql[j] == QLatin1Char('\\')) {
                    j += 2;
                    continue;
                }
                if (sql[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && sql[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            j = std::min(j + 1, n);
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('"')) {
            int j = sql.indexOf(QLatin1Char('"'), i + 1);
            j = j < 0 ? n : j + 1;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const int j = commentEnd(sql, i);
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const int j = blockCommentEnd(sql, i);
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('$') && (out.isEmpty() || !identPart(out.back()))) {
            // dollar quote $tag$...$tag$: the tag is empty or a word that does not start
            // with a digit and may hold digits after that ($x1$); a lone $1 is a
            // positional reference, left alone. What was written decides, as the server
            // reads it: after a bound literal (:p $$) a $$ opens a quote.
            int j = i + 1;
            if (j < n && identStart(sql[j]))
                while (j < n && identPart(sql[j])) ++j;
            if (j < n && sql[j] == QLatin1Char('$')) {
                const QString tag = sql.mid(i, j - i + 1);
                int end = sql.indexOf(tag, j + 1);
                end = end < 0 ? n : end + int(tag.size());
                out += QStringView(sql).mid(i, end - i);
                i = end;
            } else {
                out += c;
                ++i;
            }
        } else if (c == QLatin1Char(':')) {
            if (next == QLatin1Char(':')) {  // a cast
                out += QStringLiteral("::");
                i += 2;
                continue;
            }
            if (!identStart(next) || (i > 0 && sql[i - 1] == QLatin1Char(':'))) {
                out += c;
                ++i;
                continue;
            }
            int j = i + 1;
            while (j < n && identPart(sql[j])) ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            const Value* found = nullptr;
            for (const auto& p : params) {
                if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
                    found = &p.second;
                    break;
                }
            }
            if (!found)
                throw DbError(QStringLiteral("The statement's parameter :%1 has no value.").arg(name),
                              QStringLiteral("42P02"));
            // A literal that touches a word or a quoted text joins it: E'...' reads
            // backslashes as escapes, X'...' and B'...' are bit strings, x:b gives the
            // word xtrue, 'a':p or :p'a' one string holding both, and U&:p a string whose
            // backslashes are escapes. A blank keeps it apart.
            auto joins = [](QChar c) { return wordPart(c) || c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('&'); };
            if (i > 0 && joins(sql[i - 1])) out += QLatin1Char(' ');
            if (binary && found->kind() == Value::Kind::Bytes) {
                // one placeholder per name, however often the statement uses it
                size_t k = 0;
                while (k < placed.size() && placed[k].compare(name, Qt::CaseInsensitive) != 0) ++k;
                if (k == placed.size()) {
                    placed.push_back(name);
                    binary->push_back(found->byteArray());
                }
                out += QLatin1Char('$') + QString::number(k + 1);
            } else {
                out += literal(*found);
            }
            if (j < n && joins(sql[j])) out += QLatin1Char(' ');
            i = j;
        } else if (identPart(c)) {
            // a word as a whole: a $ inside it (x$$) continues it and opens no dollar quote
            int j = i + 1;
            while (j < n && wordPart(sql[j])) ++j;
            out += QStringView(sql).mid(i, j - i);
            wordStart = i;
            wordEnd = j;
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QString bindParams(const QString& sql, const Params& params) { return bindInto(sql, params, nullptr); }

QString bindParams(const QString& sql, const Params& params, std::vector<QByteArray>& binary)
{
    binary.clear();
    return bindInto(sql, params, &binary);
}

QString leadingKeyword(const QString& sql)
{
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c.isSpace() || c == QLatin1Char(';')) ++i;
        else if (c == QLatin1Char('-') && next == QLatin1Char('-')) i = commentEnd(sql, i);
        else if (c == QLatin1Char('/') && next == QLatin1Char('*')) i = blockCommentEnd(sql, i);
        else break;
    }
    int j = i;
    while (j < n && sql[j].isLetter()) ++j;
    if (j < n && wordPart(sql[j])) return {};  // an identifier such as commit_log, not a keyword
    return sql.mid(i, j - i).toLower();
}

bool isPlainInteger(const QString& text)
{
    if (text.isEmpty() || text.size() > 11)
        return false;
    bool ok = false;
    text.toInt(&ok, 10);
    if (!ok)
        return false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) continue;
        if (i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')) && text.size() > 1) continue;
        return false;
    }
    return true;
}

QString sqlKey(const QString& id)
{
    const QString t = id.trimmed();
    if (!isPlainInteger(t)) throw DbError(QStringLiteral("'%1' is not a valid integer value").arg(id), QStringLiteral("22P02"));
    return t;
}

QString keyOrNull(const QString& id)
{
    return id.trimmed().isEmpty() ? QStringLiteral("null") : sqlKey(id);
}

QString likeEscape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

}  // namespace db
