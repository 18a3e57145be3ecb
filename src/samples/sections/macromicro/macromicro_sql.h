#pragma once
// The statements of the macroscopic and microscopic descriptions and of their
// components. Parameters: :par / :sam the sample, the others as named.

#include "db/value.h"

#include <QString>

namespace samples {

// the two kinds of component, one table each
struct ComponentKind {
    QString kind;      // "macr" or "micr"
    QString table;     // sample_macr_komp
    QString key;       // macr_komp_id
    QString sequence;  // samp_komp
    QString listSql;   // the sample's components (:par)
};
const ComponentKind& macrComponents();
const ComponentKind& micrComponents();

// one component as the list shows it: :par the sample, :key the component
QString componentRowSql(const ComponentKind& k);
// :com :col :mun :siz :fre :des, and :par the component's key
QString componentUpdateSql(const ComponentKind& k);
// :sam :com :col :mun :siz :freq :des; opens the transaction that the key text commits
QString componentInsertSql(const ComponentKind& k);
// "commit; select currval('samp_komp') as sk;"
QString componentKeySql(const ComponentKind& k);
// :par the component's key
QString componentDeleteSql(const ComponentKind& k);
QString frequencyListSql();

QString orientationListSql();
QString porosityListSql();
// the sample's macroscopic description with the names of its references (:par)
QString macroLoadSql();
// :par :par2 (surface) :par3 (bulk) :col :mun :ori :por
QString macroInsertSql();
// :sur :bul :col :mun :ori :por :par
QString macroUpdateSql();

QString microLoadSql();
// :sam :hom :mat :np :sur :bul
QString microInsertSql();
QString microUpdateSql();

// the parameter of a text that is null when empty, and of a reference id that is
// null when empty or 0 (a list's "nothing chosen")
db::Value textOrNull(const QString& text);
db::Value idOrNull(const QString& id);

// whether the sample has a description row by now (:par), table macroscop_desc or microscop_desc
QString descriptionExistsSql(const QString& table);

}  // namespace samples
