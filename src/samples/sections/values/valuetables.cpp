/*
 * Describes the three value tables once each, as lazily built statics, and derives their statement
 * orders from them. Each table lists its fields in page order as PageField entries and passes them
 * through placed. placed turns each entry into a ValueField that carries its position in the
 * insert and update column lists, and it throws std::logic_error on any mismatch between the page
 * and either list. insertOrder and updateOrder later sort the fields back by those positions. The
 * FA table is the only one whose two lists differ, so a value reaches its column by name, not by
 * where it sits on the page.
 */
#include "samples/sections/values/valuetables.h"

#include <algorithm>
#include <stdexcept>

namespace samples {
namespace {

// column is a Latin-1 literal; group, col and row place the field on the page, and placed adds its
// two statement positions.
struct PageField {
    const char* column;
    QString label;
    QString name;
    int group, col, row;
};

// the fields in page order, placed in the two statements' orders
std::vector<ValueField> placed(const std::vector<PageField>& page, const QStringList& insertOrder, const QStringList& updateOrder)
{
    std::vector<ValueField> out;
    for (const PageField& p : page) {
        const QString c = QString::fromLatin1(p.column);
        // indexOf gives -1 for a column the list does not contain; int() narrows Qt's size type.
        const int i = int(insertOrder.indexOf(c)), u = int(updateOrder.indexOf(c));
        // A page field missing from either list would be left out of that statement, so the table
        // fails to build instead.
        if (i < 0 || u < 0) throw std::logic_error("a value field missing from a statement order");
        out.push_back({c, p.label, p.name, i, u, p.group, p.col, p.row});
    }
    // With every page column found above and the page's columns distinct, equal sizes mean each
    // list holds exactly the page's columns. For example, a seventh name in the physical list
    // gives 6 != 7 and throws.
    if (out.size() != size_t(insertOrder.size()) || out.size() != size_t(updateOrder.size()))
        throw std::logic_error("a statement order lists a column the page does not have");
    return out;
}

// at points to a member, so this one function serves both insertAt and updateAt.
QStringList ordered(const std::vector<ValueField>& fields, int ValueField::*at)
{
    std::vector<const ValueField*> f;
    for (const ValueField& v : fields) f.push_back(&v);
    // The columns come out by ascending position. For FA, mga1mga9 (update 14) comes before
    // mgs1mgs9 (15) in the update order, and after it in the insert order, where the two positions
    // are swapped.
    std::sort(f.begin(), f.end(), [at](const ValueField* a, const ValueField* b) { return a->*at < b->*at; });
    QStringList out;
    for (const ValueField* v : f) out << v->column;
    return out;
}

// an ESR label: the caption with its colon on the page, without it in notices
PageField esr(const char* column, const char* caption, int col, int row)
{
    const QString c = QString::fromLatin1(caption);
    // Every ESR field goes into group 0. For example, esr("gain", "Gain", 0, 0) gives the label
    // "Gain:" and the name "Gain".
    return {column, c + QLatin1Char(':'), c, 0, col, row};
}

}  // namespace

QStringList ValueTable::insertOrder() const { return ordered(fields, &ValueField::insertAt); }
QStringList ValueTable::updateOrder() const { return ordered(fields, &ValueField::updateAt); }

// A linear search by column name. It returns nullptr for a name the table lacks and the first
// match if a name repeats.
const ValueField* ValueTable::field(const QString& column) const
{
    for (const ValueField& f : fields)
        if (f.column == column) return &f;
    return nullptr;
}

const ValueTable& physicalTable()
{
    // The function-local static is built on the first call only. If placed throws, the exception
    // reaches that caller and the next call tries again.
    static const ValueTable t = [] {
        ValueTable v;
        v.page = QStringLiteral("phisical");
        v.title = QStringLiteral(" Physical properties");
        v.section = QStringLiteral("physical");
        v.node = 32;
        v.linkType = 3;
        v.table = QStringLiteral("phisical_prop");
        v.keyColumn = QStringLiteral("phis_id");
        v.insertHead = QStringLiteral("insert into phisical_prop");
        // Insert and update share one list, so both statements name the columns in the same order.
        // No sequence is set, so this table's key is found by reading the row again.
        const QStringList order = {"density", "comp_stren", "bending", "abrasion", "water_abs", "modofel"};
        // All six fields sit in group 0, column 0, rows 0 to 5. The labels carry ^...^ markup for
        // superscripts, while the names write the digits plainly.
        v.fields = placed({{"density", "Density(g/cm^3^) :", "Density(g/cm3)", 0, 0, 0},
                           {"comp_stren", "Compressive strength(N/mm^2^) :", "Compressive strength(N/mm2)", 0, 0, 1},
                           {"bending", "Bending tension strength(N/mm^2^) :", "Bending tension strength(N/mm2)", 0, 0, 2},
                           {"abrasion", "Abrasion resistance(cm^3^/50cm ) :", "Abrasion resistance(cm3/50cm)", 0, 0, 3},
                           {"water_abs", " Water absorption(Vol.-%) :", "Water absorption(Vol.-%)", 0, 0, 4},
                           {"modofel", "Modulus of elasticity(kp/cm^2^) :", "Modulus of elasticity(kp/cm2)", 0, 0, 5}},
                          order, order);
        return v;
    }();
    return t;
}

const ValueTable& esrTable()
{
    static const ValueTable t = [] {
        ValueTable v;
        v.page = QStringLiteral("esr");
        v.title = QStringLiteral(" ESR");
        v.section = QStringLiteral("esr");
        v.node = 36;
        v.linkType = 9;
        v.table = QStringLiteral("esrt");
        v.keyColumn = QStringLiteral("esr_id");
        v.sequence = QStringLiteral("esr_gen_id");
        v.insertHead = QStringLiteral("begin;insert into esrt");
        const QStringList order = {"gain", "h", "dolom", "tot6", "spli", "integr", "spread", "w", "stdinten", "stdinteg", "stdw",
                                   "stdspli", "stdsprea", "intens", "integr2", "spli2", "w2", "spread2", "odour", "colour2", "stdcol"};
        // Eleven fields fill column 0 (rows 0 to 10) and ten fill column 1 (rows 0 to 9), giving
        // the 21 columns of order.
        v.fields = placed({esr("gain", "Gain", 0, 0), esr("h", "H", 0, 1), esr("dolom", "Dolom", 0, 2), esr("tot6", "TOT6", 0, 3),
                           esr("spli", "SPLI", 0, 4), esr("integr", "INTEGR", 0, 5), esr("spread", "SPREAD", 0, 6), esr("w", "W", 0, 7),
                           esr("stdinten", "STDINTEN", 0, 8), esr("stdinteg", "STDINTEG", 0, 9), esr("stdw", "STDW", 0, 10),
                           esr("stdspli", "STDSPLI", 1, 0), esr("stdsprea", "STDSPREA", 1, 1), esr("intens", "INTENS", 1, 2),
                           esr("integr2", "INTEGR2", 1, 3), esr("spli2", "SPLI2", 1, 4), esr("w2", "W2", 1, 5),
                           esr("spread2", "SPREAD2", 1, 6), esr("odour", "ODOUR", 1, 7), esr("colour2", "COLOUR2", 1, 8),
                           esr("stdcol", "STDCOL", 1, 9)},
                          order, order);
        return v;
    }();
    return t;
}

const ValueTable& faTable()
{
    static const ValueTable t = [] {
        ValueTable v;
        v.page = QStringLiteral("fa");
        v.title = QStringLiteral(" FA and QTA");
        v.section = QStringLiteral("fa");
        v.node = 37;
        v.linkType = 10;
        v.table = QStringLiteral("faqta");
        v.keyColumn = QStringLiteral("fa_id");
        v.sequence = QStringLiteral("fa_gen_id");
        v.insertHead = QStringLiteral("begin; insert into faqta");
        // One title for group 0 and one for group 1, matching the two blocks the fields below use.
        v.groups = {QStringLiteral(" Grain size specific data"), QStringLiteral(" Fractal dimension related data")};
        // the update and the insert list the two comparisons in opposite orders
        const QStringList update = {"n100", "mgs100", "mga100", "n99", "mgs99", "mga99", "mmgs100", "mmga100", "mmgs99", "mmga99", "smgs100",
                                    "smga100", "smgs99", "smga99", "mga1mga9", "mgs1mgs9", "aga", "roa", "dbox", "sdbox", "coefbox"};
        const QStringList insert = {"n100", "mgs100", "mga100", "n99", "mgs99", "mga99", "mmgs100", "mmga100", "mmgs99", "mmga99", "smgs100",
                                    "smga100", "smgs99", "smga99", "mgs1mgs9", "mga1mga9", "aga", "roa", "dbox", "sdbox", "coefbox"};
        // the labels: a caption, the grain share as a small index, the unit
        const QString b = QStringLiteral("\u02d8"), um = QStringLiteral(" (µm)"), um2 = QStringLiteral(" (µm^2^)");
        // share joins caption, grain share and unit with b before and after the share. For
        // example, share("N", "100%", {}) gives N, b, 100%, b.
        auto share = [&](const QString& caption, const QString& pct, const QString& unit) {
            return caption + b + pct + b + unit;
        };
        auto plain = [](const QString& caption, const QString& pct, const QString& unit) {
            // plain builds the notice name: a space before the share, and the unit's ^2^ turned
            // into ². For example, plain("MGA", "99%", " (µm^2^)") gives "MGA 99% (µm²)".
            return caption + QLatin1Char(' ') + pct + QString(unit).replace(QStringLiteral("^2^"), QStringLiteral("²"));
        };
        std::vector<PageField> page;
        const struct {
            const char* column100;
            const char* column99;
            QString caption, unit;
        } rows[] = {{"n100", "n99", "N", {}},
                    {"mgs100", "mgs99", "MGS", um},
                    {"mga100", "mga99", "MGA", um2},
                    {"mmgs100", "mmgs99", "Mean MGS", {}},
                    {"mmga100", "mmga99", "Mean MGA", {}},
                    {"smgs100", "smgs99", "Stand.Dev.MGS", {}},
                    {"smga100", "smga99", "Stand.Dev.MGA", {}}};
        int r = 0;
        // Each entry of rows yields two group 0 fields on the same row r: the 100% column at col 0
        // and the 99% column at col 1. The seven pairs therefore fill rows 0 to 6.
        for (const auto& row : rows) {
            page.push_back({row.column100, share(row.caption, "100%", row.unit), plain(row.caption, "100%", row.unit), 0, 0, r});
            page.push_back({row.column99, share(row.caption, "99%", row.unit), plain(row.caption, "99%", row.unit), 0, 1, r});
            ++r;
        }
        // After the loop r is 7, so the two comparison fields share row 7, with MGS in column 0
        // and MGA in column 1.
        page.push_back({"mgs1mgs9", share("MGS", "100%", {}) + " vs. " + share("MGS", "99%", {}), "MGS 100% vs. MGS 99%", 0, 0, r});
        page.push_back({"mga1mga9", share("MGA", "100%", {}) + " vs. " + share("MGA", "99%", {}), "MGA 100% vs. MGA 99%", 0, 1, r});
        // Group 1 holds the area fields in its column 0 and the box fields in its column 1.
        page.push_back({"aga", "AGA" + um2, "AGA (µm²)", 1, 0, 0});
        page.push_back({"roa", QStringLiteral("σA") + um2, QStringLiteral("σA (µm²)"), 1, 0, 1});
        page.push_back({"dbox", "Dbox:", "Dbox", 1, 1, 0});
        page.push_back({"sdbox", "SDbox:", "SDbox", 1, 1, 1});
        page.push_back({"coefbox", "Coeffbox:", "Coeffbox", 1, 1, 2});
        // placed checks these 21 fields against both lists. The lists differ only in where the two
        // comparison columns stand.
        v.fields = placed(page, insert, update);
        return v;
    }();
    return t;
}

}  // namespace samples
