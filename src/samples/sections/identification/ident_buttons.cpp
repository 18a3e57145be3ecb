/*
 * Connects the pick, show and clear buttons of the identification page's IdField rows and carries
 * out those actions. A pick asks the database module for a key and then sets the field's id and
 * name. Locality and artefact picks also read their detail rows into the boxes beside them. Show
 * opens the record's editor window by class name.
 */
#include "samples/sections/identification/ident_page.h"

#include "controls/idfield.h"
#include "core/datam.h"
#include "samples/editor/samplem2_f.h"
#include "samples/editor/show_editor.h"

#include <QLineEdit>
#include <functional>

namespace samples {

// ---- buttons ----------------------------------------------------------------------------

void IdentSection::wireButtons()
{
    using F = controls::IdField;
    // on wraps connect so that each button gets a plain closure, with page_ as context so the
    // connection ends with the page.
    auto on = [this](controls::IdField* f, void (F::*signal)(), std::function<void()> act) {
        QObject::connect(f, signal, page_, [act = std::move(act)] { act(); });
    };
    // The storing and sampling rows share the same person and institute actions and differ only in
    // the field passed in.
    for (controls::IdField* f : {storeName, sampName}) {
        on(f, &F::pickClicked, [this, f] { pickPerson(f); });
        on(f, &F::showClicked, [this, f] { showRecord(QStringLiteral("Tszemelym"), f, false); });
    }
    for (controls::IdField* f : {storeInst, sampInst}) {
        on(f, &F::pickClicked, [this, f] { pickInstitute(f); });
        on(f, &F::showClicked, [this, f] { showRecord(QStringLiteral("Tlaborm"), f, false); });
    }
    // Clearing a person or institute row needs clearRight, while the geological-unit clears
    // further down ask for no right.
    for (controls::IdField* f : {storeName, sampName, storeInst, sampInst})
        on(f, &F::clearClicked, [this, f] {
            if (clearRight()) f->clear();
        });

    on(geoLocality, &F::pickClicked, [this] { pickLocality(geoLocality, geoContinent, geoCountry); });
    on(geoLocality, &F::showClicked, [this] { showRecord(QStringLiteral("Tlocalitym"), geoLocality, true); });
    on(geoLocality, &F::clearClicked, [this] {
        if (!clearRight()) return;
        // A cleared locality is set to id "0" rather than emptied, and showRecord and details both
        // treat "0" as no locality.
        geoLocality->set(QStringLiteral("0"), {});
        geoCountry->clear();
        geoContinent->clear();
        // Only the unit's name is blanked here, and its id stays.
        geoUnitGeo->setName({});
    });
    on(geoUnitGeo, &F::pickClicked, [this] { pickGeoUnit(geoUnitGeo, true); });
    on(geoUnitGeo, &F::showClicked, [this] { showRecord(QStringLiteral("Tgeo_un_mod"), geoUnitGeo, false); });
    on(geoUnitGeo, &F::clearClicked, [this] { geoUnitGeo->clear(); });

    on(artefact, &F::pickClicked, [this] { pickArtefact(); });
    on(artefact, &F::showClicked, [this] { showRecord(QStringLiteral("Tartm"), artefact, false); });
    on(artefact, &F::clearClicked, [this] {
        if (!clearRight()) return;
        artefact->clear();
        artInstitute->clear();
        artCountry->clear();
        artCity->clear();
    });
    on(excLocality, &F::pickClicked, [this] { pickLocality(excLocality, excContinent, excCountry); });
    on(excLocality, &F::showClicked, [this] { showRecord(QStringLiteral("Tlocalitym"), excLocality, true); });
    on(excLocality, &F::clearClicked, [this] {
        if (!clearRight()) return;
        excLocality->set(QStringLiteral("0"), {});
        excContinent->clear();
        excCountry->clear();
        geoUnitArt->setName({});
    });
    on(geoUnitArt, &F::pickClicked, [this] { pickGeoUnit(geoUnitArt, false); });
    on(geoUnitArt, &F::showClicked, [this] { showRecord(QStringLiteral("Tgeo_un_mod"), geoUnitArt, false); });
    on(geoUnitArt, &F::clearClicked, [this] { geoUnitArt->clear(); });
}

bool IdentSection::clearRight() { return core::dm().jogell(QStringLiteral("D")); }

void IdentSection::pickPerson(controls::IdField* f)
{
    core::Tdm& dm = core::dm();
    if (!editor().ownerTest()) return;
    const QString id = dm.szemelytorzs(f->id());
    // The picker starts from the current id, and its answer together with the name read for it
    // replaces the field.
    f->set(id, dm.szemelynev(id));
}

void IdentSection::pickInstitute(controls::IdField* f)
{
    core::Tdm& dm = core::dm();
    if (!editor().ownerTest()) return;
    const QString id = dm.labortorzs(f->id());
    f->set(id, dm.labornev(id));
}

void IdentSection::pickLocality(controls::IdField* f, QLineEdit* continent, QLineEdit* country)
{
    core::Tdm& dm = core::dm();
    // a refused pick says so, as every other pick button does
    if (!editor().ownerTest()) return;
    const QString id = dm.localityfa(f->id());
    // An empty answer leaves the field and its detail boxes as they were.
    if (id.isEmpty()) return;
    f->set(id, dm.localitynev(id));
    try {
        // The id and name are already set when the details are read, so a failed read is shown
        // while the new locality stays chosen.
        readLocality(id, f, continent, country);
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
}

void IdentSection::pickGeoUnit(controls::IdField* f, bool needsRight)
{
    core::Tdm& dm = core::dm();
    // wireButtons passes true for the geological sample's unit and false for the artefact's unit.
    if (needsRight && !editor().ownerTest()) return;
    const QString id = dm.geo_untorzs(f->id());
    if (id.isEmpty()) return;
    f->set(id, dm.geonev(id));
}

void IdentSection::pickArtefact()
{
    core::Tdm& dm = core::dm();
    // On an existing sample the artefact may change only if jogellnev accepts "CD" for the
    // sample's creator, while a new sample skips that test.
    if (!editor().isNewSample() && !dm.jogellnev(QStringLiteral("CD"), editor().creatorUserName())) return;
    const QString id = dm.arttorzs(artefact->id());
    if (id.isEmpty()) return;
    artefact->set(id, dm.artnev(id));
    try {
        readArtefact(id);
    } catch (const db::DbError& e) {
        dm.showError(e);
    }
}

void IdentSection::showRecord(const QString& windowClass, controls::IdField* f, bool zeroIsNone)
{
    const QString id = f->id().trimmed();
    // For example, id "0" opens nothing for a locality (zeroIsNone true), while for the other
    // classes "0" would still be passed on.
    if (id.isEmpty() || (zeroIsNone && id == QLatin1String("0"))) return;
    try {
        showRecordEditor(windowClass, id);
    } catch (const db::DbError& e) {
        core::dm().showError(e);
    }
}

}  // namespace samples
