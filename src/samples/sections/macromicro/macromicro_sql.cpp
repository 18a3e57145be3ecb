/*
 * Builds the SQL texts and parameter values for a sample's macroscopic and microscopic description
 * rows and for their component rows. Two static ComponentKind records, one per component table,
 * carry the table, key column, sequence and listing query, and the component helpers splice these
 * into row, update, insert, key and delete texts, so one set of helpers serves both kinds. The
 * insert text opens a transaction that the key text commits before reading the sequence, so the
 * two must run in that order on one connection. textOrNull and idOrNull turn empty form input into
 * null parameters.
 */
#include "samples/sections/macromicro/macromicro_sql.h"

#include "db/sqltext.h"

namespace samples {

const ComponentKind& macrComponents()
{
    // Built once on the first call and returned by reference. The listing left-joins colour,
    // munsell and frequency so the list can show names, and a component whose reference ids are
    // null still appears.
    static const ComponentKind k{
        QStringLiteral("macr"), QStringLiteral("sample_macr_komp"), QStringLiteral("macr_komp_id"), QStringLiteral("samp_komp"),
        QStringLiteral("select macr_komp_id,component,sm.color_id, sm.munsell_id,size,sm.freq_id,description, c.color_name, "
                       "m.munsell_kod,f.freq_name  from sample_macr_komp sm   left join colort c on c.color_id=sm.color_id  left join "
                       "munsellt m on m.munsell_id=sm.munsell_id  left join freqt f on f.freq_id=sm.freq_id  where sm.sample_id=:par")};
    return k;
}

const ComponentKind& micrComponents()
{
    static const ComponentKind k{
        QStringLiteral("micr"), QStringLiteral("sample_micr_komp"), QStringLiteral("micr_komp_id"), QStringLiteral("samp_komp_micr"),
        QStringLiteral("select micr_komp_id,component,sm.color_id, sm.munsell_id,size,sm.freq_id,description, c.color_name, "
                       "m.munsell_kod,f.freq_name  from sample_micr_komp sm  left join colort c on c.color_id=sm.color_id  left join "
                       "munsellt m on m.munsell_id=sm.munsell_id  left join freqt f on f.freq_id=sm.freq_id  where sm.sample_id=:par")};
    return k;
}

// listSql already ends in its where clause, so the appended condition narrows it to one component,
// e.g. for macr "... where sm.sample_id=:par and sm.macr_komp_id=:key"; both :par and :key must be
// bound.
QString componentRowSql(const ComponentKind& k) { return k.listSql + QStringLiteral(" and sm.") + k.key + QStringLiteral("=:key"); }

QString componentUpdateSql(const ComponentKind& k)
{
    // Here :par binds the component's key, not the sample as in listSql.
    return QStringLiteral("update ") + k.table +
           QStringLiteral(" set component=:com,color_id=:col, munsell_id=:mun, size=:siz, freq_id=:fre, description=:des where ") + k.key +
           QStringLiteral("=:par ");
}

QString componentInsertSql(const ComponentKind& k)
{
    // The frequency parameter is named :freq here but :fre in the update text, so callers bind
    // different names for the two.
    return QStringLiteral("begin;insert into ") + k.table +
           QStringLiteral(" (sample_id,component,color_id,munsell_id,size,freq_id,description) values (:sam,:com,:col,:mun,:siz, :freq,:des)");
}

QString componentKeySql(const ComponentKind& k)
{
    // currval gives the value the sequence last produced in this session, the new component's key,
    // read as column sk; it therefore has to run on the connection that ran the insert.
    return QStringLiteral("commit; select currval('") + k.sequence + QStringLiteral("') as sk;");
}

QString componentDeleteSql(const ComponentKind& k)
{
    return QStringLiteral("delete from ") + k.table + QStringLiteral(" where ") + k.key + QStringLiteral("=:par");
}

// The union adds a (0, '') row; "order by 1" sorts by id, so it comes before any positive id.
QString frequencyListSql() { return QStringLiteral("select freq_id,freq_name from freqt union select 0, '' order by 1 "); }

QString orientationListSql() { return QStringLiteral("select ori_id,ori_name from orientation union select 0, '' order by 1 "); }

QString porosityListSql() { return QStringLiteral("select por_id,por_name from porosity union select 0, '' order by 1"); }

QString macroLoadSql()
{
    return QStringLiteral(
        "select ma.sample_id,ma.munsell_id,ma.ori_id,ma.color_id,ma.por_id,ma.surface,ma.bulk, mu.munsell_kod,c.color_name, o.ori_name, "
        "p.por_name  from macroscop_desc ma  left join munsellt mu on mu.munsell_id=ma.munsell_id  left join colort c on "
        "c.color_id=ma.color_id  left join orientation o on o.ori_id=ma.ori_id  left join porosity p on p.por_id=ma.por_id  where "
        "ma.sample_id=:par");
}

QString macroInsertSql()
{
    return QStringLiteral(
        "insert into macroscop_desc (sample_id,surface,bulk,color_id,munsell_id,ori_id,por_id) values (:par,:par2,:par3,:col,:mun,:ori,:por) ;");
}

QString macroUpdateSql()
{
    return QStringLiteral(
        "update macroscop_desc set surface=:sur, bulk=:bul, color_id=:col, munsell_id=:mun, ori_id=:ori, por_id=:por  where sample_id=:par");
}

QString microLoadSql() { return QStringLiteral("select * from microscop_desc where sample_id=:par"); }

QString microInsertSql()
{
    return QStringLiteral(
        "insert into microscop_desc (sample_id,homogen,matrix_com,npcom,surface_desc,bulk_desc) values (:sam,:hom,:mat,:np,:sur,:bul) ;");
}

QString microUpdateSql()
{
    return QStringLiteral(
        "update microscop_desc set homogen=:hom, matrix_com=:mat, npcom=:np, surface_desc=:sur, bulk_desc=:bul where sample_id=:sam");
}

// Only an empty text becomes null; a text of spaces is sent as it is.
db::Value textOrNull(const QString& text) { return text.isEmpty() ? db::Value() : db::Value(text); }

db::Value idOrNull(const QString& id)
{
    // A blank or whitespace-only id is null before any parsing.
    if (id.trimmed().isEmpty()) return {};
    const int key = db::sqlKey(id).toInt();
    // A key of 0, the lists' empty entry, is sent as null rather than as a reference, e.g. "0"
    // gives null and "12" gives 12.
    return key == 0 ? db::Value() : db::Value(key);
}

QString descriptionExistsSql(const QString& table)
{
    // The table name is spliced in unquoted, so it must be one of the two description tables.
    return QStringLiteral("select sample_id from ") + table + QStringLiteral(" where sample_id=:par");
}

}  // namespace samples
