/*
 * Builds one parameterised statement that reads, for a list of sample ids, each sample's name,
 * type, locality and per-analysis element values. It binds the ids as one array literal and the
 * element names as :e0, :e1, ..., then turns the returned rows back into samples and analyses in
 * the list's order. valuesSql and valuesParams must be given the same element count, because
 * column vN and parameter eN pair by index N.
 */
#include "diagrams/values_sql.h"

#include "db/connection.h"
#include "db/dataset.h"

#include <algorithm>

namespace diagrams {

QString valuesSql(int elementCount)
{
    QString columns, joins;
    for (int i = 0; i < elementCount; ++i) {
        // Element i gets the column vi; the left join keeps an analysis that lacks the element,
        // and its vi comes back null.
        columns += QStringLiteral(",v%1.ertek as v%1").arg(i);
        joins += QStringLiteral(" left join met_elem v%1 on v%1.alkmet_id=a.alkmet_id and v%1.elem_kod=(select elem_kod from elemt where elem_nev=:e%1)")
                     .arg(i);
    }
    // the list's ids travel as one array literal and are joined like a table, so
    // 100 000 listed samples are still one statement; each element is a join of its
    // own (an analysis holds an element once), so nothing is grouped or sorted on
    // the server: the rows carry the list position n and are put in order here
    return QStringLiteral("select l.n,s.sample_id,s.sample_name,s.mint_jel,mj.mint_jelnev,coalesce(loc.loc_name,'') as loc_name,"
                          "coalesce(a.alkmet_id,0) as alkmet_id") +
           columns +
           QStringLiteral(" from unnest(cast(:ids as integer[])) with ordinality as l(sample_id,n)"
                          " join samplet s on s.sample_id=l.sample_id"
                          " join mint_jel mj on mj.mint_kod=s.mint_jel"
                          " left join localityt loc on loc.locality_id=s.locality_id_ref"
                          " left join alk_met a on a.sample_id=s.sample_id") +
           joins;
}

db::Params valuesParams(const std::vector<int>& sampleIds, const QStringList& elements)
{
    // The ids become a brace-delimited, comma-separated literal such as {12,7,40}; an empty list
    // gives {}, which unnests to no rows.
    QString ids = QStringLiteral("{");
    // Eight characters per id is only a reservation, and longer ids still fit because the string
    // grows.
    ids.reserve(int(sampleIds.size()) * 8 + 2);
    for (size_t i = 0; i < sampleIds.size(); ++i) {
        if (i) ids += QLatin1Char(',');
        ids += QString::number(sampleIds[i]);
    }
    ids += QLatin1Char('}');
    db::Params p{{QStringLiteral("ids"), ids}};
    for (int i = 0; i < elements.size(); ++i) p.emplace_back(QStringLiteral("e%1").arg(i), elements[i]);
    return p;
}

ChemValues chemValues(const db::Dataset& rows, const QStringList& elements)
{
    ChemValues out;
    out.elements = elements;
    // The element columns are found by position from v0 onwards, so the statement must keep v0,
    // v1, ... adjacent and in the order of elements.
    const int first = rows.columnIndex(QStringLiteral("v0"));
    const int cId = rows.columnIndex(QStringLiteral("sample_id"));
    const int cName = rows.columnIndex(QStringLiteral("sample_name"));
    const int cType = rows.columnIndex(QStringLiteral("mint_jel"));
    const int cTypeName = rows.columnIndex(QStringLiteral("mint_jelnev"));
    const int cLoc = rows.columnIndex(QStringLiteral("loc_name"));
    const int cAlk = rows.columnIndex(QStringLiteral("alkmet_id"));
    const int cN = rows.columnIndex(QStringLiteral("n"));
    // the rows in the list's order, a sample's analyses by their key
    std::vector<std::pair<qint64, int>> order;
    order.reserve(size_t(rows.rowCount()));
    for (int r = 0; r < rows.rowCount(); ++r)
        order.emplace_back(rows.text(r, cN).toLongLong() * (qint64(1) << 32) + rows.text(r, cAlk).toLongLong(), r);
    std::sort(order.begin(), order.end());
    out.analyses.reserve(order.size());
    int lastId = 0;
    for (const auto& [key, r] : order) {
        const int id = rows.text(r, cId).toInt();
        // Consecutive sorted rows with the same sample id share one sample entry, and a change of
        // id starts the next one; each analysis refers to the latest entry.
        if (out.samples.empty() || id != lastId) {
            out.samples.push_back({id, rows.text(r, cName), rows.text(r, cType).toInt(), rows.text(r, cTypeName), rows.text(r, cLoc)});
            lastId = id;
        }
        AnalysisRow a;
        a.sample = int(out.samples.size()) - 1;
        a.alkmetId = rows.text(r, cAlk).toInt();
        // Every value starts as kMissing, and a null column or text that does not parse as a
        // number leaves its slot missing.
        a.values.resize(size_t(elements.size()), kMissing);
        for (int i = 0; i < elements.size(); ++i) {
            if (rows.isNull(r, first + i)) continue;
            bool ok = false;
            const double v = rows.text(r, first + i).toDouble(&ok);
            if (ok) a.values[size_t(i)] = v;
        }
        out.analyses.push_back(std::move(a));
    }
    return out;
}

ChemValues readValues(db::Connection& session, const std::vector<int>& sampleIds, const QStringList& elements)
{
    return chemValues(session.open(valuesSql(int(elements.size())), valuesParams(sampleIds, elements)), elements);
}

}  // namespace diagrams
