/*
 * Lists the current sample's photos in a grid and drives the dialogs that change or show them. Add
 * and Show/Edit open the shared Taddpicture modally and then reread the query. Del runs
 * photoDeleteSql after a permission check and a confirmation. The large view is opened non-modally
 * with the grid's query, and its move callback keeps the grid's current row in step. reread
 * refreshes the query and, when given a key, reselects that photo by kep_id.
 */
#include "samples/sections/photos/photo_panel.h"

#include "controls/dbgrid.h"
#include "core/datam.h"
#include "core/forms.h"
#include "core/look/gradbtn.h"
#include "core/messages.h"
#include "core/modal.h"
#include "core/wait/pwaitform.h"
#include "db/query.h"
#include "samples/editor/meres_types.h"
#include "samples/editor/samplem2_f.h"
#include "samples/sections/measurements/meres_panel.h"
#include "samples/sections/photos/addpicture_f.h"
#include "samples/sections/photos/nagykep_f.h"
#include "samples/sections/photos/photo_sql.h"
#include "samples/sections/photos/photos_page.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace samples {

namespace {
const QString kepIdField = QStringLiteral("kep_id");
}

PhotoPanel::PhotoPanel(MeasurementPanel& panel, int photoGroup, QWidget* parent)
    : QWidget(parent), panel_(panel), group_(photoGroup)
{
    setObjectName(QStringLiteral("photoPanel"));
    grid_ = new controls::DBGrid(this);
    grid_->setObjectName(QStringLiteral("photoGrid"));
    grid_->setAccessibleName(QStringLiteral("Photos"));
    // The grid shows the editor's photos dataset with a single kepnev column, 160 pixels wide.
    grid_->setQuery(panel.editor().dataset(photosDataset), {{QStringLiteral("kepnev"), QStringLiteral("Photos"), 160}});
    grid_->setMinimumHeight(90);
    connect(grid_, &controls::DBGrid::rowDoubleClicked, this, [this](int) { fullScreen(); });

    auto button = [this](const QString& text) {
        auto* b = new core::GradBtn(text, this);
        b->setAutoDefault(false);
        b->setMinimumWidth(80);
        return b;
    };
    add_ = button(QStringLiteral("Add"));
    showEdit_ = button(QStringLiteral("Show/Edit"));
    del_ = button(QStringLiteral("Del"));
    large_ = button(QStringLiteral("Large view"));
    connect(add_, &QPushButton::clicked, this, &PhotoPanel::addPhoto);
    connect(showEdit_, &QPushButton::clicked, this, &PhotoPanel::showEditPhoto);
    connect(del_, &QPushButton::clicked, this, &PhotoPanel::deletePhoto);
    connect(large_, &QPushButton::clicked, this, &PhotoPanel::fullScreen);
    panel.addPerMeasurement(add_);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(showEdit_);
    buttons->addWidget(del_);
    buttons->addWidget(large_);
    buttons->addStretch(1);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(grid_, 1);
    h->addLayout(buttons);
}

// Trimmed, so a key of only blanks counts as no current photo.
QString PhotoPanel::currentKepId() const { return grid_->currentText(kepIdField).trimmed(); }

void PhotoPanel::reread(const QString& kepId)
{
    db::Query* photos = grid_->query();
    try {
        photos->refresh();
    } catch (const db::DbError& e) {
        core::dm().showError(e);
        // After a refresh error the current row is left as it is.
        return;
    }
    // The key is located as an integer. With an empty key, or one no longer found, the row stays
    // wherever the refresh left it.
    const int row = kepId.isEmpty() ? -1 : photos->locate(kepIdField, kepId.toInt());
    if (row >= 0) grid_->setCurrentRow(row);
}

void PhotoPanel::addPhoto()
{
    Tsamplem2& editor = panel_.editor();
    // A new photo needs a current measurement to belong to.
    if (panel_.measurementId().isEmpty()) return;
    if (!editor.ownerTest()) return;
    auto* dialog = core::Forms::get<Taddpicture>(QStringLiteral("Taddpicture"));
    if (!dialog) return;
    // The empty kepId asks the dialog for a new photo, and group_ is passed as its category
    // preset.
    dialog->setup(QString(), editor.sampleId(), panel_.measurementId(), group_);
    core::showModal(dialog);
    // Rereads after every closing, whether or not the dialog stored anything.
    reread(QString());
}

void PhotoPanel::showEditPhoto()
{
    const QString id = currentKepId();
    if (id.isEmpty()) return;
    Tsamplem2& editor = panel_.editor();
    if (!editor.ownerTest()) return;
    auto* dialog = core::Forms::get<Taddpicture>(QStringLiteral("Taddpicture"));
    if (!dialog) return;
    QImage current;
    if (PhotoSection* s = photoSection(editor)) {
        try {
            // The stored picture is fetched for the dialog's preview. After an error the dialog
            // still opens, with no preview.
            current = s->pictures().picture(id);
        } catch (const db::DbError& e) {
            core::dm().showError(e);
        }
    }
    dialog->setup(id, editor.sampleId(), QString(), group_, current);
    core::showModal(dialog);
    // the same photo by its key, wherever its (perhaps new) name puts it
    reread(id);
}

void PhotoPanel::deletePhoto()
{
    core::Tdm& dm = core::dm();
    const QString id = currentKepId();
    if (id.isEmpty()) return;
    // Stops when dm.jogell("D") refuses, before any question is asked.
    if (!dm.jogell(QStringLiteral("D"))) return;
    if (!dm.kerdes(msg::confirmDelete)) return;
    {
        core::WaitWindow wait;
        try {
            // A failed delete shows the error, and the list is still reread below.
            dm.conn().exec(photoDeleteSql(id));
        } catch (const db::DbError& e) {
            dm.showError(e);
        }
    }
    reread(QString());
}

void PhotoPanel::fullScreen()
{
    const int row = grid_->currentRow();
    if (currentKepId().isEmpty() || row < 0) return;
    PhotoSection* s = photoSection(panel_.editor());
    auto* view = core::Forms::get<Tnagykep>(QStringLiteral("Tnagykep"));
    if (!s || !view) return;
    // the page's current photo follows the view
    view->setup(grid_->query(), row, &s->pictures(), [grid = grid_](int r) { grid->setCurrentRow(r); });
    // Shown non-modally, so the grid stays live and follows the view through the callback.
    view->show();
    view->raise();
    view->activateWindow();
}

}  // namespace samples
