#include "targets.h"

#include "db/error.h"
#include "db/sqltext.h"

#include <QStringList>

namespace fuzz {
namespace {

// The tokens the server reads in a statement text, as far as the shape of the
// statement goes: words, string literals (plain, E'' and U&'' kept apart, with
// their raw text), quoted identifiers, dollar-quoted texts and single other
// characters. Blanks and comments separate tokens and are dropped.
struct Token {
    char kind;  // w word, s '', e E'', p word'', u U&'', q "", d $$, c other
    QString text;
    bool operator==(const Token&) const = default;
};

bool wordPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// where the quote that opens at i ends (one past the closing quote)
int quotedEnd(const QString& s, int i, QChar q, bool escapes)
{
    const int n = int(s.size());
    int j = i + 1;
    while (j < n) {
        if (escapes && s[j] == QLatin1Char('\\')) {
            j += 2;
            continue;
        }
        if (s[j] == q) {
            if (j + 1 < n && s[j + 1] == q) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return n;
}

std::vector<Token> lex(const QString& s)
{
    std::vector<Token> out;
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n') && s[i] != QLatin1Char('\r')) ++i;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            int depth = 1;
            i += 2;
            while (i < n && depth > 0) {
                if (s[i] == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) depth += 1, i += 2;
                else if (s[i] == QLatin1Char('*') && i + 1 < n && s[i + 1] == QLatin1Char('/')) depth -= 1, i += 2;
                else ++i;
            }
        } else if (c == QLatin1Char('\'')) {
            const int j = quotedEnd(s, i, c, false);
            out.push_back({'s', s.mid(i, j - i)});
            i = j;
        } else if (c == QLatin1Char('"')) {
            const int j = quotedEnd(s, i, c, false);
            out.push_back({'q', s.mid(i, j - i)});
            i = j;
        } else if (c == QLatin1Char('$') && (next == QLatin1Char('$') || next.isLetter() || next == QLatin1Char('_'))) {
            int j = i + 1;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_'))) ++j;
            if (j < n && s[j] == QLatin1Char('$')) {
                const QString tag = s.mid(i, j - i + 1);
                const int end = s.indexOf(tag, j + 1);
                const int stop = end < 0 ? n : end + int(tag.size());
                out.push_back({'d', s.mid(i, stop - i)});
                i = stop;
            } else {
                out.push_back({'c', c});
                ++i;
            }
        } else if (wordPart(c)) {
            int j = i;
            while (j < n && wordPart(s[j])) ++j;
            const QString word = s.mid(i, j - i);
            if (j < n && s[j] == QLatin1Char('\'')) {
                // E'' knows backslash escapes; B'', X'', N'' and type 'text' are literals of their own
                const bool escapes = word.compare(QLatin1String("e"), Qt::CaseInsensitive) == 0;
                const int end = quotedEnd(s, j, s[j], escapes);
                out.push_back({escapes ? 'e' : 'p', s.mid(i, end - i)});
                i = end;
            } else if (j + 1 < n && s[j] == QLatin1Char('&') && s[j + 1] == QLatin1Char('\'') &&
                       word.compare(QLatin1String("u"), Qt::CaseInsensitive) == 0) {
                const int end = quotedEnd(s, j + 1, s[j + 1], false);
                out.push_back({'u', s.mid(i, end - i)});
                i = end;
            } else {
                out.push_back({'w', word});
                i = j;
            }
        } else {
            out.push_back({'c', c});
            ++i;
        }
    }
    return out;
}

// A text that the statement cannot hold: parameter k's stand-in.
QString marker(size_t k) { return QStringLiteral("'\x02%1\x02'").arg(k); }

}  // namespace

// The input: a statement text, then after a 0x1F byte the text a user typed.
// Whatever the statement and the text, the bound statement must read on the server
// as the same statement with each parameter one literal holding its value.
void sqlBinder(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = bytes.indexOf('\x1f');
    const QString sql = QString::fromUtf8(cut < 0 ? bytes : bytes.left(cut));
    const QString typed = cut < 0 ? QString() : QString::fromUtf8(bytes.mid(cut + 1));
    if (sql.contains(QChar(2))) return;

    // a literal of each kind, the typed text among them
    const db::Params values = {
        {QStringLiteral("a"), db::Value(typed)},
        {QStringLiteral("n"), db::Value(qint64(-typed.size() - 1))},
        {QStringLiteral("Nev"), db::Value(typed.size() % 2 ? -0.5 : 1e300)},
        {QStringLiteral("x_1"), db::Value()},
        {QStringLiteral("b"), db::Value(true)},
    };
    db::Params markers;
    for (size_t k = 0; k < values.size(); ++k) markers.push_back({values[k].first, db::Value(QStringLiteral("\x02%1\x02").arg(k))});

    QString withMarkers;
    try {
        withMarkers = db::bindParams(sql, markers);
    } catch (const db::DbError&) {
        // a name with no value; the real values must be refused the same way
        bool refused = false;
        try {
            db::bindParams(sql, values);
        } catch (const db::DbError&) {
            refused = true;
        }
        require(refused, "a statement bound with some values and not with others");
        return;
    }
    QString bound;
    try {
        bound = db::bindParams(sql, values);
    } catch (const db::DbError&) {
        require(typed.contains(QChar(0)), "a value refused that is not a NUL");
        return;
    }
    // the tokens with markers, each marker replaced by the tokens of its literal alone
    std::vector<Token> expected;
    for (const Token& t : lex(withMarkers)) {
        bool replaced = false;
        for (size_t k = 0; k < values.size() && !replaced; ++k) {
            if (t.kind == 's' && t.text == marker(k)) {
                for (const Token& v : lex(db::literal(values[k].second))) expected.push_back(v);
                replaced = true;
            }
        }
        if (!replaced) expected.push_back(t);
    }
    require(lex(bound) == expected, "a bound value changed the shape of the statement");

    // a quoted text reads back as the text, and a LIKE pattern matches it literally
    if (!typed.contains(QChar(0))) {
        const QString q = db::quote(typed);
        require(q.size() >= 2 && q.front() == QLatin1Char('\'') && q.back() == QLatin1Char('\''), "a literal without quotes");
        require(q.mid(1, q.size() - 2).replace(QLatin1String("''"), QLatin1String("'")) == typed, "a literal that reads back otherwise");
        require(lex(q).size() == 1, "a literal that is not one token");
    }
    const QString like = db::likeEscape(typed);
    QString unescaped;
    for (qsizetype i = 0; i < like.size(); ++i) {
        if (like[i] == QLatin1Char('\\')) {
            require(i + 1 < like.size(), "a pattern that ends in its escape character");
            ++i;
        } else {
            require(like[i] != QLatin1Char('%') && like[i] != QLatin1Char('_'), "a wildcard left in a pattern");
        }
        unescaped += like[i];
    }
    require(unescaped == typed, "a pattern that matches another text");

    // a key is digits, an optional sign before them, or refused
    try {
        const QString key = db::sqlKey(typed);
        bool ok = false;
        key.toInt(&ok);
        require(ok && !key.isEmpty() && key == key.trimmed(), "a key that is not a whole number");
        for (QChar c : key) require(c.unicode() < 128, "a key with other than ASCII");
    } catch (const db::DbError&) {
    }
}

}  // namespace fuzz
