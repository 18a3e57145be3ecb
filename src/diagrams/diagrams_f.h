#pragma once
// Tdiagrams ("Diagrams"): geochemical diagrams of the listed samples (or of one
// sample): TAS with the rock-name fields, free x-y (Harker) diagrams on linear or
// logarithmic axes, spider diagrams normalised to chondrite or primitive mantle,
// and ternary diagrams. Points are coloured by sample type or locality; hovering
// names the sample, a click opens it in the sample editor. The diagram exports as
// PNG, SVG and PDF, its values as CSV.

#include "diagrams/diagram_kind.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QStackedWidget;
class QChart;
class QChartView;

namespace controls {
class Tkeplet_Combo;
}
namespace core {
class GradBtn;
}

namespace diagrams {

class PlotLayer;

class Tdiagrams : public QDialog {
    Q_OBJECT
public:
    explicit Tdiagrams(QWidget* parent = nullptr);
    ~Tdiagrams() override;

    // the samples to draw, in the list's order; read when the window shows
    void setSampleIds(std::vector<int> ids);
    // what a click on a point does (opens the sample editor)
    void setSampleOpener(std::function<void(int id, const QString& name)> open) { open_ = std::move(open); }

    // reads what is missing and draws the diagram of the current settings; a
    // failing statement is reported and leaves the diagram empty
    void redraw();
    DiagramSettings settings() const;
    void applySettings(const DiagramSettings& s);

    const Diagram& diagram() const { return diagram_; }
    const ChemValues& values() const { return values_; }
    QChart* chart() const { return chart_; }
    QChartView* chartView() const { return view_; }
    PlotLayer* layer() const { return layer_; }
    QLabel* leftOutLabel() const { return leftOut_; }
    // the tooltip of a plotted point or line
    QString describe(int item) const;
    void openItem(int item);

    // the save dialog: returns the chosen path and the chosen filter ("" to cancel)
    using SaveChooser = std::function<QString(QWidget* parent, const QString& caption, const QString& filters, QString* chosenFilter)>;
    void setSaveChooser(SaveChooser c) { chooser_ = std::move(c); }
    void exportDiagram();
    void exportValues();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void readRegister();
    void fillElementCombos();
    void showChart();

    std::vector<int> ids_;
    ChemValues values_;
    bool valuesRead_ = false;
    std::vector<std::pair<QString, QString>> register_;  // plain name, markup
    bool registerRead_ = false;
    Diagram diagram_;
    bool filling_ = false;

    QComboBox* kind_;
    QStackedWidget* options_;
    controls::Tkeplet_Combo* x_;
    controls::Tkeplet_Combo* y_;
    QCheckBox* logX_;
    QCheckBox* logY_;
    QComboBox* reference_;
    controls::Tkeplet_Combo* top_;
    controls::Tkeplet_Combo* left_;
    controls::Tkeplet_Combo* right_;
    QComboBox* averaging_;
    QComboBox* colourBy_;
    QLabel* plotted_;
    QLabel* leftOut_;
    QChart* chart_;
    QChartView* view_;
    PlotLayer* layer_;
    std::function<void(int, const QString&)> open_;
    SaveChooser chooser_;
};

}  // namespace diagrams
