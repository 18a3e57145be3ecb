#pragma once
// The chemical composition of a sample: the page "chemical" of the node
// "Chemical Composition" (35) lists the analyses with the element and oxide
// values of the current one, "Add", "Show/Edit" (the dialog Taddmetod2) and
// "Del"; the page "addmet" of an analysis node (350) is the analysis editor
// itself with "Save" and "Refresh".

#include "db/query.h"
#include "samples/editor/section.h"

namespace controls {
class DBGrid;
}
namespace core {
class GradBtn;
}

namespace samples {

class AnalysisEditor;

class ChemicalSection : public Section {
public:
    explicit ChemicalSection(Tsamplem2& editor);
    ~ChemicalSection() override;

    std::vector<QWidget*> pages() override { return {list_, analysisPage_}; }
    void load() override;
    void clearForNewSample() override;
    std::vector<NodeRoute> routes() override;

    void readAnalyses();
    // the values of the current analysis; fresh: also when they are of the analysis shown
    void readValues(bool fresh = true);
    void addAnalysis();
    void editAnalysis();
    // "Del": one transaction; afterwards the tree is built again on node 35
    void deleteAnalysis();

    QWidget* listPage() const { return list_; }
    QWidget* analysisPage() const { return analysisPage_; }
    controls::DBGrid* analysesGrid() const { return analyses_; }
    controls::DBGrid* elementGrid() const { return elementGrid_; }
    controls::DBGrid* oxideGrid() const { return oxideGrid_; }
    core::GradBtn* addButton() const { return add_; }
    core::GradBtn* editButton() const { return edit_; }
    core::GradBtn* delButton() const { return del_; }
    AnalysisEditor* analysis() const { return analysis_; }
    core::GradBtn* saveButton() const { return save_; }
    core::GradBtn* refreshButton() const { return refresh_; }

private:
    void showAnalysis(const TreeNode& node);
    void reselect(const QString& alkmetId);

    QWidget* list_;
    QWidget* analysisPage_;
    // the editor's datasets "analyses", "analysisElements" and "analysisOxides"
    db::Query* analysisList_;
    db::Query* elementValues_;
    db::Query* oxideValues_;
    controls::DBGrid* analyses_;
    controls::DBGrid* elementGrid_;
    controls::DBGrid* oxideGrid_;
    core::GradBtn* add_;
    core::GradBtn* edit_;
    core::GradBtn* del_;
    AnalysisEditor* analysis_;
    core::GradBtn* save_ = nullptr;
    core::GradBtn* refresh_ = nullptr;
    QString valuesOf_;  // the analysis whose values the grids show
};

void registerChemicalSection();

}  // namespace samples
