#pragma once
// Texts a user may type or paste that break careless programs: quotes, SQL
// fragments, backslashes, LIKE wildcards, markup, other scripts, emoji, a very
// long text, blanks at the ends, line breaks. Every window that stores typed text
// must store each of them exactly (or trimmed where it trims); the texts the
// database cannot hold at all are listed apart.

#include <QString>
#include <vector>

namespace testing_support {

struct CorpusText {
    const char* what;
    QString text;
};

// texts every text column stores
const std::vector<CorpusText>& hostileCorpus();
// a text with a NUL character: no text column can hold it
QString textWithNul();
// a long text that does not compress well (typed prose, not one letter repeated)
QString longText(int length);

}  // namespace testing_support
