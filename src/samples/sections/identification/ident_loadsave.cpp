/*
 * Loads, saves and clears the identification page. fillFromSample, beforeLoad and load serve the
 * editor's whole-sample load: the row fills the fields, guard_ takes the version that load read,
 * and the details and type panels are brought up to date. ident_betolt rereads the page alone and
 * takes a fresh version. ident_ment validates and confirms, then either inserts a new sample or
 * updates through guard_. saveExternalId writes the external identifier on its own.
 */
#include "samples/sections/identification/ident_page.h"

#include "controls/idfield.h"
#include "core/datam.h"
#include "core/extident.h"
#include "core/messages.h"
#include "core/wait/pwait_procf.h"
#include "db/sqltext.h"
#include "samples/editor/samplem2_f.h"
#include "samples/sections/description/desc_page.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <optional>

namespace samples {

// ---- loading ------------------------------------------------------------------------

void IdentSection::clearGeo()
{
    // Empties the whole geological panel including the unit's id, whereas clearLoadFields blanks
    // only the unit's name.
    geoLocality->clear();
    geoCountry->clear();
    geoContinent->clear();
    geoUnitGeo->clear();
}

void IdentSection::clearArt()
{
    artefact->clear();
    artInstitute->clear();
    artCountry->clear();
    artCity->clear();
}

void IdentSection::clearExcavation()
{
    excLocality->clear();
    excContinent->clear();
    excCountry->clear();
    geoUnitArt->clear();
}

// what both the new-sample state and the page's Refresh of a new sample empty
void IdentSection::clearLoadFields()
{
    // The excavation row and the other-type text stay untouched here, and clearForNewSample
    // empties those on top of this.
    name_->clear();
    short_->clear();
    extId_->clear();
    geoLocality->clear();
    geoContinent->clear();
    geoCountry->clear();
    geoUnitGeo->setName({});
    clearArt();
    for (controls::IdField* f : {storeName, storeInst, sampName, sampInst}) f->clear();
}

void IdentSection::fill(const db::Dataset& row, bool wholeLoad)
{
    core::Tdm& dm = core::dm();
    if (row.isEmpty()) {
        // the sample's creator is unknown: the page stays empty
        clearLoadFields();
        clearExcavation();
        otherText->clear();
        dateCheck_->setChecked(false);
        return;
    }
    // Every field is read from row 0 of the dataset.
    auto text = [&](const char* field) { return row.text(0, QString::fromLatin1(field)); };
    name_->setText(text("sample_name"));
    name_->setCursorPosition(0);
    // A null date unchecks the box and leaves the date edit at its previous value.
    const bool hasDate = !row.isNull(0, QStringLiteral("date_of_sam"));
    dateCheck_->setChecked(hasDate);
    if (hasDate) date_->setDate(row.value(0, QStringLiteral("date_of_sam")).toDate());
    storeName->set(text("tnev_kod"), text("tnev"));
    storeInst->set(text("tlabor_kod"), text("tlabor"));
    sampName->set(text("sznev_kod"), text("sznev"));
    sampInst->set(text("szlabor_kod"), text("szlabor"));
    short_->setText(text("short_d"));
    short_->setCursorPosition(0);
    extId_->setText(text("ext_ident"));
    extId_->setCursorPosition(0);
    // Both locality rows get the same locality_id, and the type switch below decides which panel
    // keeps it.
    geoLocality->setId(text("locality_id"));
    excLocality->setId(text("locality_id"));
    // The artefact's name comes from a separate lookup by id, not from the row.
    artefact->set(text("art_id"), dm.artnev(text("art_id")));
    // wholeLoad is true from fillFromSample and false from reread, so only the page's own reread
    // sets the creator, creation date and caption.
    if (!wholeLoad) {
        editor().setCreatorUserName(dm.usernev(text("letre_user")));
        editor().createdDateField()->setText(text("letre_date"));
        editor().setSampleCaption(text("sample_name"));
    }
    // 1 fills the geological unit, 2 fills the artefact's unit and excavation panel, and any other
    // value fills the free text.
    const int type = row.row(0).toInt(QStringLiteral("mint_jel"));
    chooseType(type);
    switch (type) {
    case 1:
        geoUnitGeo->set(text("geo_id"), text("geo_nev"));
        // The locality name is blanked here and filled later by details from the locality's own
        // row.
        geoLocality->setName({});
        geoContinent->clear();
        geoCountry->clear();
        clearArt();
        clearExcavation();
        otherText->clear();
        // The stack shows index 0 for type 1 and index 1 for type 2, and the default case leaves
        // it where it was.
        sub_->setCurrentIndex(0);
        break;
    case 2:
        geoUnitArt->set(text("geo_id"), text("geo_nev"));
        excLocality->setName({});
        excContinent->clear();
        excCountry->clear();
        artInstitute->clear();
        artCountry->clear();
        artCity->clear();
        clearGeo();
        otherText->clear();
        excLocality->setId(text("locality_id"));
        sub_->setCurrentIndex(1);
        break;
    default:
        clearGeo();
        clearArt();
        clearExcavation();
        otherText->setPlainText(text("other_type"));
        break;
    }
}

void IdentSection::readLocality(const QString& id, controls::IdField* name, QLineEdit* continent, QLineEdit* country)
{
    const db::Dataset d = core::dm().conn().open(localityDetailsSql(id));
    // A missing detail row blanks the name, continent and country instead of keeping the previous
    // text.
    const bool has = !d.isEmpty();
    name->setName(has ? d.text(0, QStringLiteral("loc_name")) : QString());
    continent->setText(has ? d.text(0, QStringLiteral("kont_name")) : QString());
    country->setText(has ? d.text(0, QStringLiteral("orszag_nev")) : QString());
}

void IdentSection::readArtefact(const QString& id)
{
    const db::Dataset d = core::dm().conn().open(artefactDetailsSql(id));
    const bool has = !d.isEmpty();
    artInstitute->setText(has ? d.text(0, QStringLiteral("labor_nev")) : QString());
    artCountry->setText(has ? d.text(0, QStringLiteral("orszag_nev")) : QString());
    artCity->setText(has ? d.text(0, QStringLiteral("varos_nev")) : QString());
}

// the details statements of the loaded type; a locality of id 0 has no row to read
void IdentSection::details()
{
    // For example, " 0 " trims to "0" and counts as unset, so a cleared locality reads nothing,
    // while an artefact id is tested only for emptiness.
    auto isSet = [](const QString& id) { return !id.trimmed().isEmpty() && id.trimmed() != QLatin1String("0"); };
    switch (chosenType()) {
    case 1:
        if (isSet(geoLocality->id())) readLocality(geoLocality->id(), geoLocality, geoContinent, geoCountry);
        break;
    case 2:
        if (!artefact->id().trimmed().isEmpty()) readArtefact(artefact->id());
        if (isSet(excLocality->id())) readLocality(excLocality->id(), excLocality, excContinent, excCountry);
        break;
    default:
        break;
    }
}

void IdentSection::fillFromSample(const db::Dataset& sample) { fill(sample, true); }

void IdentSection::setRecord()
{
    const QString id = db::sqlKey(editor().sampleId());
    // The guard is pointed at the samplet row by sample_id and also lists samplet's row_key, both
    // under the same key.
    guard_.setRecord({QStringLiteral("samplet"), QStringLiteral("sample_id"), id, {{QStringLiteral("samplet"), QStringLiteral("row_key"), id}}});
    guard_.shareOwnSaves(editor().ownSaves());
}

void IdentSection::rememberVersion()
{
    setRecord();
    // Unlike beforeLoad, which reuses the whole-sample load's version, this reads the current
    // version from the connection.
    guard_.loaded(core::dm().conn());
}

void IdentSection::beforeLoad()
{
    if (editor().isNewSample()) {
        // A new sample has no row to guard, so any remembered version is dropped.
        guard_.forget();
        return;
    }
    // the whole sample's load took one version for every page
    setRecord();
    guard_.setSnapshot(editor().loadVersion());
}

void IdentSection::load()
{
    details();
    // details can throw db::DbError, and nothing here catches it, so the caller of load sees the
    // error.
    typeSwitch();
}

void IdentSection::clearForNewSample()
{
    // a new sample starts empty: nothing of the previous one may slip into its row
    clearLoadFields();
    geoUnitGeo->clear();
    clearExcavation();
    otherText->clear();
    dateCheck_->setChecked(false);
    // The date edit shows today while the date box stays unchecked.
    date_->setDate(QDate::currentDate());
    sampleId_->clear();
    editor().showPage(QStringLiteral("identification"));
    // Type 1 with stack index 0 and typeSwitch puts the page in its geological state.
    typeButton(1)->setChecked(true);
    sub_->setCurrentIndex(0);
    typeSwitch();
}

void IdentSection::ident_betolt() { reread(true); }

void IdentSection::reread(bool newVersion)
{
    // A Refresh of an unsaved sample has no row to read, so the tree is cleared and the fields
    // blanked.
    if (editor().isNewSample()) {
        editor().clearTree();
        clearLoadFields();
        editor().showPage(QStringLiteral("identification"));
        return;
    }
    // typeSwitch runs after the catch, so the panels match the chosen type even when the read
    // fails.
    editor().resetOrders();
    try {
        // Only ident_betolt asks for a fresh version, and the reread after a save passes false.
        if (newVersion) rememberVersion();
        const db::Dataset row = core::dm().conn().open(identLoadSql(editor().sampleId()));
        fill(row, false);
        details();
    } catch (const db::DbError& e) {
        core::dm().showError(e);
    }
    typeSwitch();
}

// ---- saving ---------------------------------------------------------------------------

IdentValues IdentSection::values() const
{
    IdentValues v;
    v.name = name_->text();
    v.shortD = short_->text();
    // The description comes from the Description page when one is registered, otherwise it keeps
    // the IdentValues default.
    if (auto* desc = dynamic_cast<DescSection*>(editor().section(QStringLiteral("desc")))) v.description = desc->text();
    v.hasDate = dateCheck_->isChecked();
    v.date = date_->date();
    const int t = chosenType();
    // For example, chosenType() 0 gives v.type 3, while 1 and 2 stay as they are.
    v.type = t == 0 ? 3 : t;
    v.tnev = storeName->id();
    v.tlabor = storeInst->id();
    v.sznev = sampName->id();
    v.szlabor = sampInst->id();
    v.geoLocality = geoLocality->id();
    v.geoUnitGeo = geoUnitGeo->id();
    v.artId = artefact->id();
    v.excLocality = excLocality->id();
    v.geoUnitArt = geoUnitArt->id();
    v.otherText = otherText->toPlainText();
    v.currentUserId = core::dm().current_user_id;
    return v;
}

void IdentSection::ident_ment()
{
    core::Tdm& dm = core::dm();
    const IdentValues v = values();
    // All problems are collected and shown in one message, and nothing is asked or written in that
    // case.
    const QStringList problems = identValidate(v);
    if (!problems.isEmpty()) {
        dm.uzenet(identMessage(problems));
        return;
    }
    if (!dm.kerdes(msg::confirmSave)) return;
    // A new sample has no stored version, so it is inserted directly without the guard.
    if (editor().isNewSample()) {
        insertNew(v);
        return;
    }
    core::SaveSteps steps;
    // The steps capture the local v by reference, so they are valid only during this call.
    steps.build = [&] { return std::vector<db::Statement>{{identUpdateSql(v, editor().sampleId()), {}}}; };
    steps.reload = [this] {
        // the save writes the description too: both show the other user's version
        ident_betolt();
        if (auto* desc = dynamic_cast<DescSection*>(editor().section(QStringLiteral("desc")))) desc->desc_betolt();
    };
    // the sample is gone: what was typed becomes a new one
    steps.saveAsNew = [&] { insertNew(v); };
    try {
        // Any outcome other than Saved ends here without the reread.
        if (guard_.save(dm.conn(), steps) != core::SaveOutcome::Saved) return;
    } catch (const db::DbError& e) {
        dm.showError(e);
        return;
    }
    // the guard took the version it saved
    reread(false);
}

void IdentSection::insertNew(const IdentValues& v)
{
    core::Tdm& dm = core::dm();
    // wait is an optional so that the catch can end it before the error box appears, and on
    // success it lasts past becomeExisting.
    std::optional<core::ProcWait> wait(std::in_place);
    QString newId;
    try {
        dm.conn().exec(identInsertSql(v));
        // The new key is read on the same connection right after the insert, and any row count
        // other than one leaves newId empty.
        const db::Dataset d = dm.conn().open(identCurrvalSql);
        if (d.rowCount() == 1) newId = d.text(0, QStringLiteral("sample_id"));
    } catch (const db::DbError& e) {
        // the transaction the insert opened must not stay open
        try {
            // A failing rollback is swallowed so that the insert's error is the one shown.
            dm.conn().exec(identRollbackSql);
        } catch (const db::DbError&) {
        }
        wait.reset();
        dm.showError(e);
        return;
    }
    // With no key read, the editor stays on the unsaved sample.
    if (!newId.isEmpty()) editor().becomeExisting(newId);
}

}  // namespace samples

namespace samples {

void IdentSection::saveExternalId()
{
    core::Tdm& dm = core::dm();
    // The identifier is written by its own update of the sample row, so that row must already
    // exist.
    if (editor().isNewSample()) {
        dm.uzenet(QStringLiteral("Save the sample first, then its external ID!"));
        return;
    }
    // This ownerTest passes 'I', unlike the plain call used by the pickers.
    if (!editor().ownerTest(QLatin1Char('I'))) return;
    const core::ExternalId id = core::checkExternalId(extId_->text());
    if (!id.ok()) {
        dm.uzenet(id.message);
        extId_->setFocus();
        return;
    }
    // the name of the sample that already holds the identifier
    auto holder = [&]() -> std::optional<QString> {
        // An empty identifier cannot clash, so no holder is looked up.
        if (id.empty()) return std::nullopt;
        const db::Dataset d = dm.conn().open(core::externalIdHolderSql(id.stored, editor().sampleId()));
        if (d.isEmpty()) return std::nullopt;
        return d.text(0, QStringLiteral("sample_name"));
    };
    try {
        // The clash is checked before the update, and the holder's name is shown with focus back
        // in the box.
        if (const std::optional<QString> other = holder()) {
            dm.uzenet(core::externalIdTakenMessage(id.stored, *other));
            extId_->setFocus();
            return;
        }
        dm.conn().exec(extIdentSaveSql(id.stored, editor().sampleId()));
    } catch (const db::DbError& e) {
        // another session gave the identifier away between the check and the save
        if (e.sqlstate() == QLatin1String("23505") && e.message().contains(core::externalIdIndex)) {
            std::optional<QString> other;
            try {
                // The holder is looked up again for the message, and if that read fails too the
                // name stays empty.
                other = holder();
            } catch (const db::DbError&) {
            }
            dm.uzenet(core::externalIdTakenMessage(id.stored, other.value_or(QString())));
            return;
        }
        dm.showError(e);
        return;
    }
    // The box shows the stored form from checkExternalId only after the update has succeeded.
    extId_->setText(id.stored);
    extId_->setCursorPosition(0);
    dm.uzenet(msg::recordSaved);
}

}  // namespace samples
