// The rows of the hostile-text suite for the registers with editors of their own:
// localities, artefacts, geological units, geological time, metamorphic grades and
// literature.

#include "hostile.h"

#include "core/forms.h"
#include "core/look/gradbtn.h"
#include "db/sqltext.h"
#include "reference/artefacts/artmod.h"
#include "reference/geology/geo_un_mod.h"
#include "reference/geology/kormod.h"
#include "reference/geology/mgradetorzs.h"
#include "reference/literature/litmod.h"
#include "reference/places/localitymod.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace hostile {
namespace {

HostileWindow locality()
{
    HostileWindow w;
    w.name = QStringLiteral("Tlocalitym");
    w.writes = {QStringLiteral("localityt")};
    // The template holds two placeholders: the column and the record's key. Each field calls
    // arg(column, "%1"), which fills both in one pass, so the second one becomes a fresh "%1" for
    // the key. For example, arg("loc_name", "%1") gives "select loc_name from localityt where
    // locality_id=%1".
    const QString back = QStringLiteral("select %1 from localityt where locality_id=%2");
    // a new locality's name is stored trimmed, an existing one's as typed
    w.fields = {{"Name", back.arg(QStringLiteral("loc_name"), QStringLiteral("%1"))},
                {"Geological unit", back.arg(QStringLiteral("region"), QStringLiteral("%1"))},
                {"Description", back.arg(QStringLiteral("description"), QStringLiteral("%1"))},
                {"Geodat", back.arg(QStringLiteral("geodat"), QStringLiteral("%1"))}};
    w.arrange = [](HostileFixture& h) {
        // The continent is the smallest key in kontinentt and the creator is the admin's id. The
        // statement returns the new locality_id, which becomes the record every entry edits.
        return h.scalar(QStringLiteral("insert into localityt (loc_name, region, kont_kod, letre_user, letre_dat) values "
                                       "('Bakony', 'Unit', (select min(kont_kod) from kontinentt), %1, now()) "
                                       "returning locality_id")
                            .arg(adminId(h)));
    };
    // f indexes w.fields, so it runs from 0 to 3 here.
    w.enter = [](HostileFixture& h, const QString& id, int f, const QString& text) {
        auto* e = core::Forms::get<reference::Tlocalitym>(QStringLiteral("Tlocalitym"));
        e->setId(id);
        inWindow<reference::Tlocalitym>(h, e, [&](reference::Tlocalitym* e) {
            // This order must match the order of w.fields above, because the same f picks the
            // widget here and the read-back query there. Reordering only one of the two lists
            // would read back a different column than the one typed into.
            QWidget* fields[] = {e->name(), e->region(), e->description(), e->geodat()};
            type(fields[f], text);
            // The text is typed before OK is pressed, so the save sees the hostile text.
            h.press(e->okButton());
        });
        // The key returned is the arranged one, unchanged, because the editor saves into that
        // existing row rather than creating one.
        return id;
    };
    return w;
}

HostileWindow artefact()
{
    HostileWindow w;
    w.name = QStringLiteral("Tartm");
    w.writes = {QStringLiteral("artefactt")};
    const QString back = QStringLiteral("select %1 from artefactt where art_id=%2");
    // Same pattern as the locality: each label is paired with a query that reads its column for
    // the key.
    w.fields = {{"Name", back.arg(QStringLiteral("art_name"), QStringLiteral("%1"))},
                {"Material", back.arg(QStringLiteral("tip_mat"), QStringLiteral("%1"))},
                {"Age", back.arg(QStringLiteral("tip_age"), QStringLiteral("%1"))},
                {"Description", back.arg(QStringLiteral("description"), QStringLiteral("%1"))}};
    w.arrange = [](HostileFixture& h) {
        // An institute row is created first because the artefact is inserted with its labor_kod as
        // labor_id. Its country and city codes are given as 0.
        const QString lab = h.scalar(QStringLiteral("insert into labort (labor_nev, orszag_kod, varos_kod) values "
                                                    "('Museum', 0, 0) returning labor_kod"));
        return h.scalar(QStringLiteral("insert into artefactt (art_name, labor_id, letre_user, letre_dat) values "
                                       "('Axe', %1, %2, now()) returning art_id")
                            .arg(lab, adminId(h)));
    };
    w.enter = [](HostileFixture& h, const QString& id, int f, const QString& text) {
        auto* e = core::Forms::get<reference::Tartm>(QStringLiteral("Tartm"));
        e->setRecordId(id);
        inWindow<reference::Tartm>(h, e, [&](reference::Tartm* e) {
            // The order matches w.fields: name, material, age, description.
            QWidget* fields[] = {e->nameEdit(), e->materialEdit(), e->ageEdit(), e->descriptionEdit()};
            type(fields[f], text);
            h.press(e->okButton());
        });
        return id;
    };
    return w;
}

// the editor of a tree (geological units, geological time) on an existing record
template <class E>
void inTreeEditor(HostileFixture& h, const QString& name, const QString& id, std::function<void(E*)> act)
{
    // The editor instance is fetched from core::Forms by its registered name and is then aimed at
    // the record before inWindow runs act.
    auto* e = core::Forms::get<E>(name);
    e->prepare(id, QString(), QString());
    inWindow<E>(h, e, std::move(act));
}

HostileWindow geologicalUnit()
{
    HostileWindow w;
    w.name = QStringLiteral("Tgeo_un_mod");
    w.writes = {QStringLiteral("geo_un")};
    const QString back = QStringLiteral("select %1 from geo_un where geo_id=%2");
    // the name is unique among a parent's children: an index holds it
    w.fields = {{"Name", back.arg(QStringLiteral("geo_nev"), QStringLiteral("%1")), false, db::indexedTextLimit},
                {"Description", back.arg(QStringLiteral("description"), QStringLiteral("%1"))}};
    w.arrange = [](HostileFixture& h) {
        // The new unit has no parent given, only a name, the admin as creator and the current
        // time.
        return h.scalar(QStringLiteral("insert into geo_un (geo_nev, letre_user, letre_datum) values ('Unit', %1, now()) "
                                       "returning geo_id")
                            .arg(adminId(h)));
    };
    w.enter = [](HostileFixture& h, const QString& id, int f, const QString& text) {
        inTreeEditor<reference::Tgeo_un_mod>(h, QStringLiteral("Tgeo_un_mod"), id, [&](reference::Tgeo_un_mod* e) {
            // The static_cast gives the conditional operator a common type, since the two
            // accessors return different widget pointer types. Any f other than 0 selects the
            // description.
            type(f == 0 ? static_cast<QWidget*>(e->nameEdit()) : e->descriptionEdit(), text);
            h.press(e->saveButton());
        });
        return id;
    };
    return w;
}

HostileWindow timeUnit()
{
    HostileWindow w;
    w.name = QStringLiteral("Tkorm");
    w.writes = {QStringLiteral("korok")};
    // This is the only row in the file whose third field member is true. Its name is also limited
    // to the index's text length.
    w.fields = {{"Name", QStringLiteral("select kor_nev from korok where kor_id=%1"), true, db::indexedTextLimit}};
    w.arrange = [](HostileFixture& h) {
        return h.scalar(QStringLiteral("insert into korok (kor_nev, sorrend) values ('Age', 1) returning kor_id"));
    };
    // The field index is left unnamed because there is a single field: every entry types into the
    // name.
    w.enter = [](HostileFixture& h, const QString& id, int, const QString& text) {
        inTreeEditor<reference::Tkorm>(h, QStringLiteral("Tkorm"), id, [&](reference::Tkorm* e) {
            type(e->nameEdit(), text);
            h.press(e->saveButton());
        });
        return id;
    };
    return w;
}

// a book: every text field its kind shows
HostileWindow literature()
{
    HostileWindow w;
    w.name = QStringLiteral("Tlitm");
    w.writes = {QStringLiteral("litt")};
    const QString back = QStringLiteral("select %1 from litt where lit_id=%2");
    // The labels and columns come from one list, so the row count follows it. The list has 11
    // pairs, and that order must match the 11 widgets listed at the entry below.
    for (const auto& [label, column] : std::vector<std::pair<QString, QString>>{
             {"Title", "title"}, {"Authors", "authors"}, {"Editors", "editors"}, {"Mnemonic", "mnemonic"}, {"Keywords", "keywords"}, {"Abstract", "abstract"}, {"DOI", "doi"}, {"URL", "url"}, {"Publisher", "publisher"}, {"Place", "placeofp"}, {"Pages", "page"}})
        w.fields.push_back({label, back.arg(column, QStringLiteral("%1"))});
    w.arrange = [](HostileFixture& h) {
        // The book is created with the title 'Rocks' and the admin as creator. The returned lit_id
        // is the record edited.
        return h.scalar(QStringLiteral("insert into litt (fajta, title, letre_user, letre_dat) values (1, 'Rocks', %1, now()) "
                                       "returning lit_id")
                            .arg(adminId(h)));
    };
    w.enter = [](HostileFixture& h, const QString& id, int f, const QString& text) {
        auto* e = core::Forms::get<reference::Tlitm>(QStringLiteral("Tlitm"));
        e->setRecordId(id);
        inWindow<reference::Tlitm>(h, e, [&](reference::Tlitm* e) {
            // Same order as the label and column list: title through pages, with "Pages" typed
            // into bookPagesEdit.
            QWidget* fields[] = {e->titleEdit(), e->authorsEdit(), e->editorsEdit(), e->mnemonicEdit(),
                                 e->keywordsEdit(), e->abstractEdit(), e->doiEdit(), e->urlEdit(),
                                 e->publisherEdit(), e->placeEdit(), e->bookPagesEdit()};
            type(fields[f], text);
            h.press(e->saveButton());
        });
        return id;
    };
    return w;
}

}  // namespace

std::vector<HostileWindow> registerWindows()
{
    // The metamorphic-grade row is built by referenceList from reference::mgradeList() rather than
    // by an editor function in this file.
    return {locality(), artefact(), geologicalUnit(), timeUnit(), referenceList(reference::mgradeList()), literature()};
}

}  // namespace hostile
