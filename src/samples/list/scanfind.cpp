#include "samples/list/scanfind.h"

#include "core/extident.h"
#include "db/sqltext.h"

#include <QHash>
#include <QRegularExpression>

namespace samples {
namespace {

// received character -> the US key's character, for the keys whose meaning differs
const QHash<QChar, QChar>& table(KeyboardLayout layout)
{
    static const auto make = [](const char16_t* from, const char16_t* to) {
        QHash<QChar, QChar> t;
        for (; *from && *to; ++from, ++to) t.insert(QChar(*from), QChar(*to));
        return t;
    };
    // Hungarian: the digit row keeps 1-9, "ö ü ó" sit where "0 - =" are; y and z
    // swap; "-" is where "/" is; shifted digits give the punctuation below
    static const QHash<QChar, QChar> hu =
        make(u"öüóyzYZőúűéáÖÜÓŐÚŰÉÁ-_:?'\"+!/=()§",
             u"0-=zyZY[]\\;')_+{}|:\"/?><!@#$^&*(~");
    // German: the digits stay; y and z swap; "ß" is "-", "-" is "/", and the
    // shifted and accented keys as below
    static const QHash<QChar, QChar> de =
        make(u"yzYZß-_:;üÜ+*#'öÖäÄ\"§&/()=?°",
             u"zyZY-/?><[{]}\\|;:'\"@#^&*()_~");
    return layout == KeyboardLayout::Hungarian ? hu : de;
}

}  // namespace

QString throughLayout(const QString& received, KeyboardLayout layout)
{
    const QHash<QChar, QChar>& t = table(layout);
    QString out;
    out.reserve(received.size());
    for (QChar c : received) out += t.value(c, c);
    return out;
}

QStringList scanCandidates(const QString& received)
{
    QStringList out;
    const QString typed = received.trimmed();
    if (typed.isEmpty()) return out;
    for (const QString& c : {typed, throughLayout(typed, KeyboardLayout::Hungarian), throughLayout(typed, KeyboardLayout::German)})
        if (!out.contains(c)) out << c;
    return out;
}

QString scanLookupSql(const QString& candidate)
{
    static const QRegularExpression sampleCode(QStringLiteral("^S([0-9]{1,9})$"));
    const QRegularExpressionMatch m = sampleCode.match(core::identifierKey(candidate));
    if (m.hasMatch()) {
        // a sample without an identifier: its key; one with an identifier has no such label
        const QString key = m.captured(1);
        if (!db::isPlainInteger(key)) return {};
        return QStringLiteral("select sample_id,sample_name from samplet where sample_id=") + db::sqlKey(key);
    }
    // the identifier as the check stores it: "IGSN:" and DOI forms come back bare
    const core::ExternalId id = core::checkExternalId(candidate);
    if (!id.ok() || id.empty()) return {};
    return QStringLiteral("select sample_id,sample_name from samplet where ext_ident_key(ext_ident)=ext_ident_key(") +
           db::quote(id.stored) +
           QStringLiteral(") limit 1");
}

QString unknownCodeMessage(const QString& received)
{
    return QStringLiteral("No sample has the code \"%1\"!").arg(received.trimmed());
}

}  // namespace samples
