// The search panel's pickers, show buttons and "add" buttons.

#include "samples/search/search_panel.h"

#include "controls/idfield.h"
#include "controls/keplet_combo.h"
#include "controls/keplet_lb.h"
#include "core/datam.h"
#include "db/error.h"
#include "db/sqltext.h"
#include "samples/editor/show_editor.h"
#include "samples/sections/identification/ident_sql.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace samples::search {
namespace {

// An id counts as picked only when, once trimmed, it is neither empty nor "0"; for example " 0 "
// and "" are both unpicked.
bool picked(const QString& id) { return !id.trimmed().isEmpty() && id.trimmed() != QLatin1String("0"); }

}  // namespace

// Hooks the IdField stored under key so that a pick click calls pick with the field's current id.
// Whatever comes back is stored, even an empty or "0" id, which clears the field's key. The name
// is looked up only for a picked id.
void Panel::pickInto(const QString& key, const std::function<QString(const QString&)>& pick,
                     const std::function<QString(const QString&)>& name)
{
    // The key must already have an IdField in ids_ from the row builders, because QHash::value
    // gives nullptr for a missing key.
    controls::IdField* f = ids_.value(key);
    connect(f, &controls::IdField::pickClicked, this, [f, pick, name] {
        const QString id = pick(f->id());
        f->setId(id);
        if (picked(id)) f->setName(name(id));
    });
}

// Wires every register field of the panel: the pick buttons, the ESR column's pick and clear, the
// custom locality and artefact pickers, and the show buttons.
void Panel::connectPickers()
{
    core::Tdm& dm = core::dm();
    using F = std::function<QString(const QString&)>;
    // Both person fields and the chemistry person share one picker pair, and the three lab fields
    // share another, so each register is opened the same way from every group.
    const F person = [&dm](const QString& id) { return dm.szemelytorzs(id); };
    const F personName = [&dm](const QString& id) { return dm.szemelynev(id); };
    const F lab = [&dm](const QString& id) { return dm.labortorzs(id); };
    const F labName = [&dm](const QString& id) { return dm.labornev(id); };
    for (const char* k : {"tnev", "sznev", "chem.name"}) pickInto(QLatin1String(k), person, personName);
    for (const char* k : {"tlab", "szlab", "chem.lab"}) pickInto(QLatin1String(k), lab, labName);
    pickInto(
        QStringLiteral("color"), [&dm](const QString& id) { return dm.colortorzs(id); }, [&dm](const QString& id) { return dm.colornev(id); });
    pickInto(
        QStringLiteral("bound"), [&dm](const QString& id) { return dm.boundtorzs(id); }, [&dm](const QString& id) { return dm.boundnev(id); });
    pickInto(
        QStringLiteral("fabric"), [&dm](const QString& id) { return dm.fabrictorzs(id); }, [&dm](const QString& id) { return dm.fabricnev(id); });
    pickInto(
        QStringLiteral("fabtype"), [&dm](const QString& id) { return dm.fabrictypetorzs(id); },
        [&dm](const QString& id) { return dm.fabtypenev(id); });
    for (const char* k : {"mac.mineral", "mic.mineral", "cl.mineral"})
        pickInto(
            QLatin1String(k), [&dm](const QString& id) { return dm.mineraltorzs(id); }, [&dm](const QString& id) { return dm.mineralnev(id); });
    // The conservation register is always opened with "0", whatever the field holds, so it never
    // starts from the current substance.
    pickInto(
        QStringLiteral("konz"), [&dm](const QString&) { return dm.konztorzs(QStringLiteral("0")); },
        [&dm](const QString& id) { return dm.konznev(id); });
    // The literature register is opened with "xx", and "xx" coming back gets an empty name;
    // addLine also refuses "xx" as a title.
    pickInto(
        QStringLiteral("lit"), [&dm](const QString&) { return dm.littorzs(QStringLiteral("xx")); },
        [&dm](const QString& id) { return id == QLatin1String("xx") ? QString() : dm.litnev(id); });
    pickInto(
        QStringLiteral("chem.method"), [&dm](const QString& id) { return dm.metodtorzs(id); }, [&dm](const QString& id) { return dm.metodnev(id); });
    controls::IdField* esr = ids_.value(QStringLiteral("esr.name"));
    // An ESR pick goes through setQuantity rather than setId, so the column is checked as
    // searchable and its display name read from enevek before it is kept.
    connect(esr, &controls::IdField::pickClicked, this, [this, &dm, esr] { setQuantity(Group::Esr, dm.enevektorzs(esr->id(), QStringLiteral("esr"))); });
    // Clearing the field also forgets esrColumn_, so a later "esr" add has no column to use.
    connect(esr, &controls::IdField::clearClicked, this, [this] { esrColumn_.clear(); });
    connect(ids_.value(QStringLiteral("loc")), &controls::IdField::pickClicked, this, &Panel::pickLocality);
    connect(ids_.value(QStringLiteral("art")), &controls::IdField::pickClicked, this, &Panel::pickArtefact);

    // The show buttons: person and lab records open only once their field has a resolved name,
    // while artefact and locality open on a picked id alone.
    const struct {
        const char* key;
        const char* window;
        bool needsName;
    } shows[] = {{"art", "Tartm", false}, {"loc", "Tlocalitym", false}, {"tnev", "Tszemelym", true}, {"sznev", "Tszemelym", true}, {"tlab", "Tlaborm", true}, {"szlab", "Tlaborm", true}, {"chem.lab", "Tlaborm", true}, {"chem.name", "Tszemelym", true}};
    for (const auto& s : shows) {
        // The texts are turned into QStrings here so that each lambda captures its own copies by
        // value.
        const QString key = QLatin1String(s.key), window = QLatin1String(s.window);
        const bool needsName = s.needsName;
        connect(ids_.value(key), &controls::IdField::showClicked, this, [this, key, window, needsName] { showRecord(key, window, needsName); });
    }
}

void Panel::showRecord(const QString& key, const QString& windowClass, bool needsName)
{
    controls::IdField* f = ids_.value(key);
    // An unpicked field, or a nameless one where a name is needed, does nothing; database errors
    // are shown instead of leaving the slot.
    if (!picked(f->id()) || (needsName && f->name().isEmpty())) return;
    try {
        showRecordEditor(windowClass, f->id());
    } catch (const db::DbError& e) {
        core::dm().showError(e);
    }
}

// Picks a locality, then fills the continent, country and region texts from its details. A
// row-less result writes three empty strings, clearing any earlier locality's values.
void Panel::pickLocality()
{
    core::Tdm& dm = core::dm();
    controls::IdField* f = ids_.value(QStringLiteral("loc"));
    const QString id = dm.localityfa(f->id());
    if (!picked(id)) return;
    f->set(id, dm.localitynev(id));
    // the details with left joins: a locality without a country still gives its row,
    // and nothing of another locality is left behind when none comes back
    QStringList values(3);
    try {
        const db::Dataset d = dm.conn().open(localityDetailsSql(id));
        if (!d.isEmpty()) values = {d.text(0, QStringLiteral("kont_name")), d.text(0, QStringLiteral("orszag_nev")), d.text(0, QStringLiteral("region"))};
    } catch (const db::DbError& e) {
        dm.showError(e);
        return;
    }
    // The "kont", "orszag" and "region" texts must exist; the order of values follows the select
    // list above.
    texts_.value(QStringLiteral("kont"))->setText(values[0]);
    texts_.value(QStringLiteral("orszag"))->setText(values[1]);
    texts_.value(QStringLiteral("region"))->setText(values[2]);
}

// Works like pickLocality: picks an artefact, then fills the artefact's lab, country and city
// texts, emptying them when no detail row comes back.
void Panel::pickArtefact()
{
    core::Tdm& dm = core::dm();
    controls::IdField* f = ids_.value(QStringLiteral("art"));
    const QString id = dm.arttorzs(f->id());
    if (!picked(id)) return;
    f->set(id, dm.artnev(id));
    QStringList values(3);
    try {
        const db::Dataset d = dm.conn().open(artefactDetailsSql(id));
        if (!d.isEmpty()) values = {d.text(0, QStringLiteral("labor_nev")), d.text(0, QStringLiteral("orszag_nev")), d.text(0, QStringLiteral("varos_nev"))};
    } catch (const db::DbError& e) {
        dm.showError(e);
        return;
    }
    texts_.value(QStringLiteral("art.lab"))->setText(values[0]);
    texts_.value(QStringLiteral("art.orszag"))->setText(values[1]);
    texts_.value(QStringLiteral("art.varos"))->setText(values[2]);
}

// Keeps only the first code, so "12;15;" gives element 12, shown by its name as the box's single
// entry.
void Panel::setElement(const QString& pickedCodes)
{
    // one element: of "12;15;" the first; nothing picked keeps the previous one
    const QString code = firstCode(pickedCodes);
    // An empty or non-integer code returns early, leaving elementId_ and the box as they were.
    if (code.isEmpty() || !db::isPlainInteger(code)) return;
    elementId_ = code;
    elementBox_->clear();
    elementBox_->addItem(core::dm().eleminev(code));
}

// Accepts a column for the ESR or FA/QTA group and looks up its display name in enevek, using tab
// "esr" for Group::Esr and "fa" for any other group.
void Panel::setQuantity(Group g, const QString& column)
{
    const QString c = column.trimmed();
    // The column is trimmed and must pass searchableColumn for the group; otherwise nothing
    // changes.
    if (c.isEmpty() || !searchableColumn(g, c)) return;
    const QString tab = g == Group::Esr ? QStringLiteral("esr") : QStringLiteral("fa");
    QString name;
    try {
        const db::Dataset d = core::dm().conn().open(QStringLiteral("select megnev from enevek where tabnev=:par and tab=:tab"),
                                                     {{QStringLiteral("par"), c}, {QStringLiteral("tab"), tab}});
        // A column with no enevek row is still kept, but with an empty name.
        if (!d.isEmpty()) name = d.text(0, QStringLiteral("megnev"));
    } catch (const db::DbError& e) {
        core::dm().showError(e);
        return;
    }
    // The ESR column is kept in both esrColumn_ and the IdField (column as id), while the FA
    // column's name becomes the only entry of faName_.
    if (g == Group::Esr) {
        esrColumn_ = c;
        ids_.value(QStringLiteral("esr.name"))->set(c, name);
    } else {
        faColumn_ = c;
        faName_->clear();
        faName_->addItem(name);
    }
}

// Reads the entry widgets behind one "add" button into a line for its group. Keys are split at the
// first dot: "mic.value" gives technique "mic" and part "value", and a key without a dot such as
// "esr" gives an empty part.
void Panel::addLine(const QString& which)
{
    Added a;
    const QString technique = which.section(QLatin1Char('.'), 0, 0);
    const QString part = which.section(QLatin1Char('.'), 1);
    // Any technique other than "mac" or "mic" maps to Cl; non-mineral keys replace target below.
    const Group mineralGroup = technique == QLatin1String("mac") ? Group::Macro : technique == QLatin1String("mic") ? Group::Micro
                                                                                                                    : Group::Cl;
    Group target = mineralGroup;
    if (which == QLatin1String("phis")) {
        target = Group::Physical;
        a = physicalLine(phisChoice_->currentText(), ranges_.value(which)->value());
    } else if (part == QLatin1String("contain") || part == QLatin1String("value") || part == QLatin1String("pvalue")) {
        // The mineral picker of the same technique, so "cl.pvalue" reads "cl.mineral".
        const controls::IdField* f = ids_.value(technique + QStringLiteral(".mineral"));
        const QString mineral = f->name();
        if (part == QLatin1String("contain")) {
            // Only "contain" checks for a blank mineral name here; "value" and "pvalue" pass the
            // name on as it is.
            if (!mineral.trimmed().isEmpty()) a.line = mineralContainLine(mineralGroup, mineral);
        } else if (part == QLatin1String("value")) {
            a = mineralValueLine(mineralGroup, mineral, ranges_.value(which)->value());
        } else {
            a = mineralPvalueLine(mineralGroup, mineral, ranges_.value(which)->value());
        }
        // The mineral's register key is kept on the line next to its name.
        if (a.line) keepKey(*a.line, QStringLiteral("mineral"), f->id());
    } else if (which == QLatin1String("iso")) {
        target = Group::Isotope;
        a = isotopeLine(isoChoice_->currentText(), ranges_.value(which)->value());
    } else if (which == QLatin1String("esr")) {
        target = Group::Esr;
        a = valueLine(Group::Esr, esrColumn_, ids_.value(QStringLiteral("esr.name"))->name(), ranges_.value(which)->value());
    } else if (which == QLatin1String("fa")) {
        target = Group::FaQta;
        // The FA/QTA name is the first entry of faName_, or empty when none has been set.
        a = valueLine(Group::FaQta, faColumn_, faName_->count() ? faName_->item(0)->text() : QString(), ranges_.value(which)->value());
    } else if (which == QLatin1String("konz") || which == QLatin1String("lit")) {
        target = which == QLatin1String("konz") ? Group::Conservation : Group::Literature;
        controls::IdField* f = ids_.value(which);
        // a substance or title from the register only
        if (picked(f->id()) && f->id() != QLatin1String("xx"))
            a.line = target == Group::Conservation ? conservationLine(f->name()) : literatureLine(f->name());
        // The register key is kept under "substance" or "title", depending on the group.
        if (a.line) keepKey(*a.line, target == Group::Conservation ? QStringLiteral("substance") : QStringLiteral("title"), f->id());
    } else if (which == QLatin1String("chem")) {
        target = Group::Chemistry;
        // Collects every chemistry entry widget; both dates are written as "yyyy.MM.dd".
        Chemistry c;
        c.method = ids_.value(QStringLiteral("chem.method"))->name();
        c.institute = ids_.value(QStringLiteral("chem.lab"))->name();
        c.extId = texts_.value(QStringLiteral("chem.ext"))->text();
        c.dateC1 = choices_.value(QStringLiteral("chem.date.c1"))->currentText();
        c.date1 = dates_.value(QStringLiteral("chem.date.d1"))->date().toString(QStringLiteral("yyyy.MM.dd"));
        c.dateAo = choices_.value(QStringLiteral("chem.date.ao"))->currentText();
        c.dateC2 = choices_.value(QStringLiteral("chem.date.c2"))->currentText();
        c.date2 = dates_.value(QStringLiteral("chem.date.d2"))->date().toString(QStringLiteral("yyyy.MM.dd"));
        c.name = ids_.value(QStringLiteral("chem.name"))->name();
        c.elementId = elementId_;
        c.elementFormula = elementBox_->count() ? elementBox_->item(0)->text() : QString();
        c.value = ranges_.value(which)->value();
        // A database error from chemistryLine is shown and nothing is added.
        try {
            a = chemistryLine(c);
        } catch (const db::DbError& e) {
            core::dm().showError(e);
            return;
        }
        // the element's key is part of the line itself; the others are kept to follow a rename
        if (a.line)
            for (const auto& [partName, key] : {std::pair{"method", "chem.method"}, std::pair{"institute", "chem.lab"}, std::pair{"person", "chem.name"}})
                keepKey(*a.line, QLatin1String(partName), ids_.value(QLatin1String(key))->id());
    }
    // A message, for example a refused value, is shown instead of adding, even when a line came
    // back too.
    if (!a.message.isEmpty()) {
        core::dm().uzenet(a.message);
        return;
    }
    // With neither a line nor a message nothing happens, as for "cl.contain" with a blank mineral
    // name.
    if (a.line) lists_[int(target)]->add(*a.line);
}

}  // namespace samples::search
