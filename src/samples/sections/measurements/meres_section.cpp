/*
 * Runs the sample editor's measurement actions: it opens the measurement listing and persons
 * datasets on load and closes them for a new sample, filters the photo dataset when a
 * measurement-type node is selected, runs the Tmeresm dialog for new and edited measurements, and
 * deletes them. After a save or a delete it rebuilds the editor's tree and selects a node again,
 * which runs the pages' routes. newMeasure and editMeasure are reached both from the panel's
 * buttons and from the menu actions registered here.
 */
#include "samples/sections/measurements/meres_section.h"

#include "core/datam.h"
#include "core/forms.h"
#include "core/messages.h"
#include "core/modal.h"
#include "core/wait/pwait_procf.h"
#include "db/sqltext.h"
#include "samples/editor/meres_types.h"
#include "samples/editor/samplem2_f.h"
#include "samples/editor/samplem2_hooks.h"
#include "samples/sections/measurements/meres_sql.h"
#include "samples/sections/measurements/meresm_f.h"

#include <QTreeWidget>

namespace samples {

void MeasurementSection::load()
{
    editor().dataset(measurementsDataset)->open(measurementListingSql(editor().sampleId()));
    editor().dataset(measurePersonsDataset)->open(measurementPersonsSql(editor().sampleId()));
}

void MeasurementSection::clearForNewSample()
{
    editor().dataset(measurementsDataset)->close();
    editor().dataset(measurePersonsDataset)->close();
}

std::vector<NodeRoute> MeasurementSection::routes()
{
    // The photos of a type or of one measurement. The photo list is the photo
    // section's; until it has been read there is nothing to filter.
    return {NodeRoute::run([](int code) { return meresTypeOfNode(code) != nullptr; },
                           [this](const TreeNode& node) {
                               db::Query* photos = editor().dataset(photosDataset);
                               const QString filter = measurementPhotoFilter(node.code, node.id);
                               // An empty filter or a photo dataset not yet opened leaves the
                               // photos as they are.
                               if (photos->isActive() && !filter.isEmpty()) photos->applyFilter(filter);
                           })};
}

void MeasurementSection::newMeasure() { openDialog(true); }
void MeasurementSection::editMeasure() { openDialog(false); }

void MeasurementSection::openDialog(bool isNew)
{
    const TreeNode node = editor().currentNode();
    const MeresType* type = meresTypeOfNode(node.code);
    // "Add measurement" works on a type or measurement node; editing needs a measurement node.
    if (!type || (!isNew && !isMeasurementNode(node.code))) return;
    auto* dialog = core::Forms::get<Tmeresm>(QStringLiteral("Tmeresm"));
    // When the form can't be had, nothing happens.
    if (!dialog) return;
    if (isNew) saved_ = false;
    // the type is the first three digits of the node's code: 331 from 331 and from 3310
    dialog->setup(&editor(), QString::number(node.code).left(3), isNew ? QString() : QString::number(node.id),
                  [this] { saved_ = true; });
    core::showModal(dialog);
    // The callback sets saved_ when the dialog saves; only then is the tree rebuilt and the same
    // node selected.
    if (saved_) rebuildAndSelect(node);
}

void MeasurementSection::rebuildAndSelect(const TreeNode& node)
{
    try {
        editor().menu();
    } catch (const db::DbError& e) {
        core::dm().showError(e);
        return;
    }
    // selecting the node runs the dispatch
    if (editor().selectNode(node.code, node.id)) editor().tree()->setFocus();
}

bool MeasurementSection::deleteMeasurement(const MeresType& type, const QString& meresId)
{
    core::Tdm& dm = core::dm();
    // An empty id, or a refusal from jogell for "D", returns false without asking or touching the
    // database.
    if (meresId.trimmed().isEmpty()) return false;
    if (!dm.jogell(QStringLiteral("D"))) return false;
    bool deleted = false;
    if (dm.kerdes(msg::confirmDelete)) {
        try {
            core::ProcWait wait;
            // The id is sent as an integer key in :par.
            dm.conn().exec(measurementDeleteSql(type), {{QStringLiteral("par"), db::Value(db::sqlKey(meresId).toInt())}});
            deleted = true;
            // nothing of the deleted measurement may stay on a page: its rows,
            // photos, links and persons are read again, not only filtered
            editor().rereadDatasets();
        } catch (const db::DbError& e) {
            dm.showError(e);
        }
    }
    // Runs whether the delete was declined, failed or done, so the tree is rebuilt and stands on
    // the type's nodeAfterDelete node with id 0.
    rebuildAndSelect({type.nodeAfterDelete, 0});
    return deleted;
}

MeasurementSection* measurementSection(Tsamplem2& editor)
{
    // nullptr when no section is named "measurements" or it isn't a MeasurementSection.
    return dynamic_cast<MeasurementSection*>(editor.section(QStringLiteral("measurements")));
}

void registerMeasurementSection()
{
    registerSection({QStringLiteral("measurements"), stage::Measurements, false,
                     [](Tsamplem2& e) { return std::make_unique<MeasurementSection>(e); }});
    // The two menu actions reach the section through the editor, so they do nothing when it is
    // absent.
    setMeasureMenuActions({[](Tsamplem2& e) {
                               if (MeasurementSection* s = measurementSection(e)) s->newMeasure();
                           },
                           [](Tsamplem2& e) {
                               if (MeasurementSection* s = measurementSection(e)) s->editMeasure();
                           }});
}

}  // namespace samples
