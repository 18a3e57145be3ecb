/*
 * Builds the SQL text for elements, isotopes and method-element pairs, plus two text helpers. Keys
 * given as text are spliced in through db::sqlKey. The update, insert and pair statements take
 * :par parameters that the caller binds.
 */
#include "reference/chemistry/chemsql.h"

#include "controls/keplet_layout.h"
#include "db/sqltext.h"

namespace reference::chem {

// The marked formula is trimmed first, then kepletPlain strips its markup.
QString plainName(const QString& marked) { return controls::kepletPlain(marked.trimmed()); }

QStringList parseCodes(const QString& answer)
{
    QStringList codes;
    for (const QString& part : answer.split(QLatin1Char(';'))) {
        const QString code = part.trimmed();
        // Only trimmed parts that isPlainInteger accepts are kept, so an answer like "12; 7" gives
        // 12 and 7, and other parts are dropped.
        if (db::isPlainInteger(code)) codes << code;
    }
    return codes;
}

QString elemLoadSql(const QString& methodId, bool all, const QString& kind)
{
    QString sql = QStringLiteral(" select * from elemt");
    // The join limits the list to the method's elements only when a method is given and all is
    // false; otherwise every element is listed.
    if (!methodId.trimmed().isEmpty() && !all)
        sql += QStringLiteral(" join met_elem_megfelel em on em.elem_kod=elemt.elem_kod and em.met_id=") + db::sqlKey(methodId);
    // Only the kinds E and O filter on oxidos; any other kind lists both.
    if (kind == QLatin1String("E") || kind == QLatin1String("O")) sql += QStringLiteral(" where elemt.oxidos='") + kind + QLatin1Char('\'');
    return sql + QStringLiteral(" order by elemt.oxidos,(elemt.rendszam)");
}

QString elemSelectSql(const QString& key) { return QStringLiteral("select * from elemt where elem_kod=") + db::sqlKey(key); }

QString elemRereadSql(const QString& key)
{
    return QStringLiteral("select elem_nev,elem_inev from elemt where elem_kod=") + db::sqlKey(key);
}

QString elemUpdateSql(const QString& key)
{
    return QStringLiteral("update elemt set elem_inev=:par,rendszam=:par2,oxidos=:par3,elem_nev=:par4 where elem_kod=") + db::sqlKey(key);
}

QString elemInsertSql() { return QStringLiteral("insert into elemt (elem_inev,oxidos,rendszam,elem_nev) values (:par1,:par2,:par3,:par4)"); }

QString elemDeleteSql(const QString& key) { return QStringLiteral("delete from elemt where elem_kod=") + db::sqlKey(key); }

QString isotopeLoadSql(bool stable, bool radiogenic)
{
    QString sql = QStringLiteral(" select * from isotopt where 1=1");
    // With both flags false both conditions apply and no row can match; with both true the list is
    // unfiltered.
    if (!stable) sql += QStringLiteral(" and radiogen=true");
    if (!radiogenic) sql += QStringLiteral(" and radiogen=false");
    return sql + QStringLiteral(" order by is_nev");
}

QString isotopeSelectSql(const QString& key) { return QStringLiteral("select * from isotopt where is_kod=") + db::sqlKey(key); }

QString isotopeUpdateSql(const QString& key)
{
    return QStringLiteral("update isotopt set is_inev=:par,radiogen=:par2,is_nev=:par3 where is_kod=") + db::sqlKey(key);
}

QString isotopeInsertSql() { return QStringLiteral("insert into isotopt (is_inev,radiogen,is_nev) values (:par1,:par2,:par3)"); }

QString isotopeDeleteSql(const QString& key) { return QStringLiteral("delete from isotopt where is_kod=") + db::sqlKey(key); }

QString methodsSql() { return QStringLiteral("select metod_id,metod_name from metodt order by upper(metod_name)"); }

QString methodElementsSql()
{
    return QStringLiteral("select meg.elem_kod,elem_inev from met_elem_megfelel meg  join elemt e on e.elem_kod=meg.elem_kod where meg.met_id=:par order by e.oxidos,upper(e.elem_nev) ");
}

QString methodElementInsertSql() { return QStringLiteral("insert into met_elem_megfelel (met_id,elem_kod) values (:par1,:par2)"); }

QString methodElementDeleteSql() { return QStringLiteral("delete from met_elem_megfelel where met_id=:par1 and elem_kod=:par2"); }

}  // namespace reference::chem
