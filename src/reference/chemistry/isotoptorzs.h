#pragma once
// TIsotops "Isotops": the isotope register, filtered by the check boxes "Stable"
// and "Radiogen" (both: every isotope; neither: none), for browsing and for the
// launcher "isotoptorzs". The caller of a pick sets the boxes first; they stay as
// set until changed.

#include "db/query.h"

#include <QDialog>

class QCheckBox;

namespace controls {
class DBGrid;
}
namespace core {
class GradBtn;
}

namespace reference {

class Tisotopm;

class TIsotops : public QDialog {
    Q_OBJECT
public:
    explicit TIsotops(Tisotopm* editor, QWidget* parent = nullptr);

    // ticks the boxes without reading the list (it is read when the window shows)
    void setKinds(bool stable, bool radiogenic);

    void load();
    void ok();
    void add();
    void edit();
    void remove();

    controls::DBGrid* grid() const { return grid_; }
    db::Query& list() { return list_; }
    QCheckBox* stableCheck() const { return stable_; }
    QCheckBox* radiogenicCheck() const { return radiogenic_; }
    core::GradBtn* okButton() const { return ok_; }
    core::GradBtn* addButton() const { return add_; }
    core::GradBtn* editButton() const { return edit_; }
    core::GradBtn* deleteButton() const { return delete_; }

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    Tisotopm* editor_;
    controls::DBGrid* grid_;
    QCheckBox* stable_;
    QCheckBox* radiogenic_;
    core::GradBtn* ok_;
    core::GradBtn* add_;
    core::GradBtn* edit_;
    core::GradBtn* delete_;
    db::Query list_;
};

}  // namespace reference
