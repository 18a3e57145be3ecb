#include "core/extident.h"

#include "db/sqltext.h"

#include <QRegularExpression>

namespace core {
namespace {

bool isBlank(QChar c) { return c.isSpace(); }

bool lettersAndDigits(const QString& s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!(c.unicode() < 128 && c.isLetterOrNumber())) return false;
    return true;
}

// the "IGSN:" or DOI form of a text and the IGSN it carries
struct IgsnForm {
    bool matched = false;
    QString bare;
};

IgsnForm igsnForm(const QString& t)
{
    static const QRegularExpression prefix(QStringLiteral("^IGSN\\s*:\\s*(.*)$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression doi(QStringLiteral("^(?:(?:https?://(?:dx\\.)?doi\\.org/)|(?:doi\\s*:\\s*))?10\\.\\d{4,9}/(.*)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (const QRegularExpression* re : {&prefix, &doi}) {
        const QRegularExpressionMatch m = re->match(t);
        if (m.hasMatch()) return {true, m.captured(1).trimmed()};
    }
    return {};
}

// No control character and no half of a character: judged per character, so that
// one beyond the first plane (an emoji, a rare ideograph) counts as the character
// it is, and the joiner inside an emoji sequence is allowed; other invisible format
// characters are not.
bool printable(const QString& t)
{
    for (qsizetype i = 0; i < t.size(); ++i) {
        char32_t c = t[i].unicode();
        if (t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(t[i], t[i + 1]);
            ++i;
        }
        const QChar::Category k = QChar::category(c);
        if (k == QChar::Other_Control || k == QChar::Other_Surrogate) return false;
        if (k == QChar::Other_Format && c != 0x200D) return false;
    }
    return true;
}

}  // namespace

QString identifierKey(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c)) out += c;
    return out.toUpper();
}

ExternalId checkExternalId(const QString& typed)
{
    ExternalId out;
    const QString t = typed.trimmed();
    if (t.isEmpty()) return out;
    if (!printable(t)) {
        out.message = QStringLiteral("The external ID may hold printable characters only!");
        return out;
    }
    const IgsnForm igsn = igsnForm(t);
    if (igsn.matched && !lettersAndDigits(igsn.bare)) {
        out.message = QStringLiteral("An IGSN holds letters and digits only!");
        return out;
    }
    const QString stored = igsn.matched ? igsn.bare : t;
    // the server counts characters, not the UTF-16 units of a character beyond the first plane
    if (stored.toUcs4().size() > externalIdMaxLength) {
        out.message = QStringLiteral("The external ID may be at most %1 characters long!").arg(externalIdMaxLength);
        return out;
    }
    static const QRegularExpression sampleCode(QStringLiteral("^S[0-9]+$"));
    if (sampleCode.match(identifierKey(stored)).hasMatch()) {
        out.message = QStringLiteral("An external ID of the form \"S\" and digits is kept for the labels of samples without one!");
        return out;
    }
    out.stored = stored;
    return out;
}

QString labelCode(const QString& externalId, const QString& sampleId)
{
    return externalId.isEmpty() ? QLatin1Char('S') + sampleId.trimmed() : externalId;
}

}  // namespace core

namespace core {

QString externalIdHolderSql(const QString& stored, const QString& sampleId)
{
    QString sql = QStringLiteral("select sample_id,sample_name from samplet where ext_ident_key(ext_ident)=ext_ident_key(") +
                  db::quote(stored) + QLatin1Char(')');
    if (!sampleId.trimmed().isEmpty()) sql += QStringLiteral(" and sample_id<>") + db::sqlKey(sampleId);
    return sql;
}

QString externalIdTakenMessage(const QString& stored, const QString& holderName)
{
    return QStringLiteral("The external ID \"%1\" is already given to the sample \"%2\"!").arg(stored, holderName);
}

}  // namespace core
