#pragma once
// The measurement bar and panel of a technique page: "Add measurement", "Edit"
// and "Del" over the shown measurement's method, institute, measured material,
// date and persons ("Names:").
//
// A page that shows measurements (the five mineral techniques, the isotopes)
// makes one panel for its types, puts it at its top and adds the panel's routes
// to its own:
//
//     panel_ = new MeasurementPanel(editor, {331}, page);
//     panel_->addPerMeasurement(rowAddButton);       // hidden in the overview
//     std::vector<NodeRoute> routes() override { auto r = panel_->routes(); ...; return r; }
//     QObject::connect(panel_, &MeasurementPanel::shown, page, [](int tipus, const QString& meresId) {
//         ... filter the page's rows: none in the overview, "meres_id=" + meresId otherwise });
//
// On a type node the panel shows the overview (its fields collapsed, only "Add
// measurement"); on a measurement node the measurement, with the editor's
// measurement and persons listings filtered to it; on the group node given to
// routes() (34 for the isotopes) neither bar nor panel. After "Del" every loaded
// dataset of the editor has been read again and the tree stands on the type's
// node; measurementDeleted then tells the page.

#include "samples/editor/section.h"

#include <QString>
#include <QWidget>
#include <vector>

class QCheckBox;
class QDateEdit;
class QFrame;
class QLineEdit;

namespace controls {
class DBGrid;
}
namespace core {
class GradBtn;
}

namespace samples {

struct MeresType;

class MeasurementPanel : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Hidden,  // the group node: neither bar nor panel
                      Overview,
                      Measurement };

    // types: the measurement types whose nodes show the page (331; 341 and 342)
    MeasurementPanel(Tsamplem2& editor, std::vector<int> types, QWidget* parent);

    // switches the panel with the selected node; groupCode (0: none) hides it
    std::vector<NodeRoute> routes(int groupCode = 0);

    Tsamplem2& editor() const { return editor_; }
    Mode mode() const { return mode_; }
    // the type of the node shown; nullptr before the first node and on the group node
    const MeresType* type() const { return type_; }
    // the measurement shown; "" unless in Measurement mode
    QString measurementId() const { return meresId_; }
    QString methodId() const { return methodId_; }

    // a widget that acts on one measurement (the page's row "Add", the photo and
    // literature "Add"): visible only in Measurement mode
    void addPerMeasurement(QWidget* w);

    void showOverview(const MeresType& type);
    void showMeasurement(const MeresType& type, int meresId);
    void showGroup();

    core::GradBtn* addMeasureButton() const { return addMeasure_; }
    core::GradBtn* editButton() const { return edit_; }
    core::GradBtn* delButton() const { return del_; }
    QFrame* fields() const { return fields_; }
    QLineEdit* methodBox() const { return method_; }
    QLineEdit* instituteBox() const { return institute_; }
    QLineEdit* materialBox() const { return material_; }
    QCheckBox* dateCheck() const { return dateCheck_; }
    QDateEdit* dateEdit() const { return date_; }
    controls::DBGrid* namesGrid() const { return names_; }

signals:
    // the panel has switched to a node: tipus 0 on the group node, meresId "" in the overview
    void shown(int tipus, const QString& meresId);
    // a measurement shown by this panel was deleted (datasets and tree already renewed)
    void measurementDeleted(const QString& meresId);

private:
    void setMode(Mode m);
    void fill();
    void deleteShown();

    Tsamplem2& editor_;
    std::vector<int> types_;
    Mode mode_ = Mode::Overview;
    const MeresType* type_ = nullptr;
    QString meresId_;
    QString methodId_;
    std::vector<QWidget*> perMeasurement_;

    core::GradBtn* addMeasure_;
    core::GradBtn* edit_;
    core::GradBtn* del_;
    QFrame* fields_;
    QLineEdit* method_;
    QLineEdit* institute_;
    QLineEdit* material_;
    QCheckBox* dateCheck_;
    QDateEdit* date_;
    controls::DBGrid* names_;
};

// the measurement panel of the page that holds w (a link or photo panel on a
// technique page asks which measurement its page shows); nullptr on other pages
MeasurementPanel* measurementPanelOf(QWidget* w);

}  // namespace samples
