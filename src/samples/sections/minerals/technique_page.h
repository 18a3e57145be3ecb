#pragma once
// The page of one mineralogical technique (one section per row of the technique
// table): title band, the measurement bar and panel, the technique's description
// (shown in the overview of its type node), the mineral rows with "Add", "Edit"
// and "Del", the photo list and the literature links of the technique side by
// side, "Save" (the description) and "Refresh".

#include "db/query.h"
#include "samples/editor/section.h"
#include "samples/sections/minerals/techniques.h"

#include <functional>

class QFrame;
class QPlainTextEdit;

namespace controls {
class DBGrid;
}
namespace core {
class GradBtn;
}

namespace samples {

class LitLinkPanel;
class MeasurementPanel;

// What the photo section brings to the technique pages: the photo list of the
// page (its photo group; the selected measurement from the panel, whose
// addPerMeasurement hides an "Add" in the overview). Set before the editor is
// made; until then the pages show the editor's photo list read-only.
using PhotoPanelMaker = std::function<QWidget*(MeasurementPanel& panel, int photoGroup, QWidget* parent)>;
void setPhotoPanelMaker(PhotoPanelMaker maker);

class TechniqueSection : public Section {
public:
    TechniqueSection(Tsamplem2& editor, const Technique& technique);

    std::vector<QWidget*> pages() override { return {page_}; }
    void fillFromSample(const db::Dataset& sample) override;
    void load() override;
    void clearForNewSample() override;
    std::vector<NodeRoute> routes() override;

    const Technique& technique() const { return t_; }
    db::Query* rows() const;
    void readRows();
    void readDescription();
    std::vector<db::Statement> saveStatements() const;
    void refresh();

    void addRow();
    void editRow();
    void deleteRow();

    QWidget* page() const { return page_; }
    MeasurementPanel* panel() const { return panel_; }
    QFrame* descriptionBox() const { return descBox_; }
    QPlainTextEdit* descriptionText() const { return desc_; }
    controls::DBGrid* grid() const { return grid_; }
    core::GradBtn* addButton() const { return add_; }
    core::GradBtn* editButton() const { return edit_; }
    core::GradBtn* delButton() const { return del_; }
    core::GradBtn* saveButton() const { return save_; }
    QWidget* photos() const { return photos_; }
    LitLinkPanel* links() const { return links_; }

private:
    void showNode(const TreeNode& node);
    QString order() const;

    const Technique& t_;
    QWidget* page_;
    MeasurementPanel* panel_;
    QFrame* descBox_;
    QPlainTextEdit* desc_;
    controls::DBGrid* grid_;
    core::GradBtn* add_;
    core::GradBtn* edit_;
    core::GradBtn* del_;
    core::GradBtn* save_ = nullptr;
    QWidget* photos_;
    LitLinkPanel* links_;
};

// one section per technique
void registerTechniqueSections();

}  // namespace samples
