#pragma once
// The isotope page "isotopical" of the nodes "Isotopical Investigation" (34),
// "Stable" (341), "Radiogene" (342) and their measurements: the measurement bar
// and panel, the isotope rows with "Add" (on a measurement), "Edit" and "Del",
// the literature links, and on the group node the sample's summary isotope
// values with "Save".

#include "samples/editor/section.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace controls {
class DBGrid;
class TNumberEdit;
}  // namespace controls
namespace core {
class GradBtn;
}

namespace samples {

class LitLinkPanel;
class MeasurementPanel;

class IsotopeSection : public Section {
public:
    explicit IsotopeSection(Tsamplem2& editor);

    std::vector<QWidget*> pages() override { return {page_}; }
    void load() override;
    void clearForNewSample() override;
    std::vector<NodeRoute> routes() override;

    void readRows();
    void readSummary();
    // the summary values of the sample, under the owner's right
    std::optional<std::vector<db::Statement>> summaryStatements() const;
    static QStringList summaryColumns();
    void addRow();
    void editRow();
    void deleteRow();

    QWidget* page() const { return page_; }
    MeasurementPanel* panel() const { return panel_; }
    controls::DBGrid* grid() const { return grid_; }
    core::GradBtn* addButton() const { return add_; }
    core::GradBtn* editButton() const { return edit_; }
    core::GradBtn* delButton() const { return del_; }
    QWidget* summaryBox() const { return summary_; }
    // the edits of the summary values, in the order of summaryValues()
    const std::vector<controls::TNumberEdit*>& summaryEdits() const { return summaryEdits_; }
    core::GradBtn* saveButton() const { return save_; }

private:
    void showNode(const TreeNode& node);

    QWidget* page_;
    MeasurementPanel* panel_;
    controls::DBGrid* grid_;
    core::GradBtn* add_;
    core::GradBtn* edit_;
    core::GradBtn* del_;
    QWidget* summary_;
    std::vector<controls::TNumberEdit*> summaryEdits_;
    LitLinkPanel* links_;
    core::GradBtn* save_ = nullptr;
};

void registerIsotopeSection();

}  // namespace samples
