#pragma once
// The literature links of the sample editor: the per-section link list and the
// grouped list (one row per literature item linked to the sample in any way),
// loaded once with the sample and afterwards only filtered by the selected node,
// and the link panel a page shows (a grid of mnemonics with "Add", "Show/Edit"
// and "Del", whose actions litlink_actions registers).
//
// A section page puts a panel of its link type on itself:
//
//     auto* links = new samples::LitLinkPanel(editor, 4, QStringLiteral("Literature"), page);
//
// For the types that carry a measurement (4 to 8, 11, 12) the panel links to the
// measurement node selected in the tree, and a page that shows several types (the
// isotopes) links to the type of the selected node; a page that knows better tells
// the panel through setLinkTypeSource and setMeasurementSource.

#include "samples/editor/section.h"

#include <QString>
#include <QWidget>
#include <functional>

namespace controls {
class DBGrid;
}
namespace core {
class GradBtn;
}

namespace samples {

// names of the editor's shared datasets
inline const QString litLinksDataset = QStringLiteral("litlinks");
inline const QString litGroupedDataset = QStringLiteral("litgrouped");

QString litLinksSql(const QString& sampleId);
QString litGroupedSql(const QString& sampleId);
// the link-list filter of a node; empty when the node does not filter the list
QString litLinkFilter(const TreeNode& node);
bool filtersLitLinks(int code);
// whether links of this type name a measurement (4 to 8, 11, 12)
bool linkCarriesMeasurement(int linkType);

// the link list of a page of one link type
class LitLinkPanel : public QWidget {
    Q_OBJECT
public:
    // dataset: the shared dataset the grid shows (the grouped list on the
    // "Literature" page, link type 0); width: its column's width
    LitLinkPanel(Tsamplem2& editor, int linkType, const QString& caption, QWidget* parent = nullptr,
                 const QString& dataset = litLinksDataset, int width = 300);
    Tsamplem2& editor() const { return editor_; }
    // the type the panel was made for (0: the sample as a whole)
    int linkType() const { return linkType_; }
    const QString& datasetName() const { return dataset_; }
    controls::DBGrid* grid() const { return grid_; }
    // the selected row's lit_id, type and meres_id ("" without rows or without a measurement)
    QString currentLitId() const;
    QString currentType() const;
    QString currentMeresId() const;

    // the link type a new link gets now, and its measurement (0: none selected)
    int linkTypeNow() const;
    int measurementId() const;
    void setLinkTypeSource(std::function<int()> source) { typeSource_ = std::move(source); }
    void setMeasurementSource(std::function<int()> source) { measurementSource_ = std::move(source); }

    core::GradBtn* addButton() const { return add_; }
    core::GradBtn* showEditButton() const { return showEdit_; }
    core::GradBtn* delButton() const { return del_; }
    // the buttons enabled as far as their actions are registered; "Add" of a type
    // that carries a measurement only while one is selected
    void updateButtons();

protected:
    void showEvent(QShowEvent* e) override;

private:
    Tsamplem2& editor_;
    int linkType_;
    QString dataset_;
    std::function<int()> typeSource_;
    std::function<int()> measurementSource_;
    controls::DBGrid* grid_;
    core::GradBtn* add_;
    core::GradBtn* showEdit_;
    core::GradBtn* del_;
};

void registerLitLinksSection();

}  // namespace samples
