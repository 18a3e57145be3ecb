/*
 * Builds the hostile texts the storage tests feed through windows and the database, and a long
 * text for size tests. hostileCorpus builds its list once on first call, reusing longText for its
 * last entry. The other texts are literals, and textWithNul is kept outside the list.
 */
#include "support/corpus.h"

#include <QStringList>

namespace testing_support {

QString longText(int length)
{
    // words drawn by a fixed linear congruential sequence: varied enough that the
    // server's compression does not shrink it much, the same in every run
    static const QStringList words = {QStringLiteral("kőzet"), QStringLiteral("granite"), QStringLiteral("Ψ"),
                                      QStringLiteral("O'Neil"), QStringLiteral("50%"), QStringLiteral("a_b"),
                                      QStringLiteral("\\n"), QStringLiteral("石"), QStringLiteral("quartz"),
                                      QStringLiteral("\"x\""), QStringLiteral("ünnep"), QStringLiteral("δ18O")};
    QString out;
    // The reserve has 16 spare units because a pass can overshoot the length by one word, a letter
    // and a space before the truncate.
    out.reserve(length + 16);
    // A fixed seed makes the sequence, and so the text, identical in every run and for every
    // length that shares a prefix.
    quint32 seed = 12345;
    while (out.size() < length) {
        // Each pass advances the generator twice, once to pick a word and once to pick a letter.
        // The high bits after the shift are used because the low bits of this recurrence repeat
        // quickly.
        seed = seed * 1103515245u + 12345u;
        out += words[int((seed >> 16) % quint32(words.size()))];
        seed = seed * 1103515245u + 12345u;
        out += QChar(QLatin1Char('a' + char((seed >> 16) % 26)));
        out += QLatin1Char(' ');
    }
    // The result is cut to exactly length UTF-16 units, so it can end mid-word.
    out.truncate(length);
    return out;
}

const std::vector<CorpusText>& hostileCorpus()
{
    // This is a function-local static, so it is built once and the reference returned stays valid
    // for the whole test run.
    static const std::vector<CorpusText> corpus = {
        {"apostrophes", QStringLiteral("O'Brien's 'quoted' ''doubled''")},
        {"an injection", QStringLiteral("'; drop table samplet; --")},
        {"a closing quote and a comment", QStringLiteral("x') or ('1'='1' /* ")},
        {"backslashes", QStringLiteral("C:\\new\\table\\ and \\' and E'\\\\'")},
        {"LIKE wildcards", QStringLiteral("100% of a_b and %_%")},
        {"double quotes", QStringLiteral("the \"best\" \"\" sample")},
        {"markup", QStringLiteral("<script>alert('x')</script> &amp; <b>")},
        {"Hungarian", QStringLiteral("Árvíztűrő tükörfúrógép ŐŰ őű")},
        {"other scripts", QStringLiteral("Ψ δ18O 石英 кварц كوارتز קוורץ")},
        {"emoji", QStringLiteral("🪨 💎 👩‍🔬 🇭🇺")},
        {"dollar quoting and a placeholder", QStringLiteral("$$ $1 :par ? $tag$")},
        {"blanks at both ends", QStringLiteral("   padded   ")},
        {"an embedded line break", QStringLiteral("first line\nsecond line")},
        {"a tab", QStringLiteral("column\tcolumn")},
        {"a 10 000-character text", longText(10000)},
    };
    return corpus;
}

// A QChar(0) inside a QString is kept as an ordinary character rather than ending the string.
QString textWithNul() { return QStringLiteral("before") + QChar(0) + QStringLiteral("after"); }

}  // namespace testing_support
