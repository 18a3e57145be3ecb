#pragma once
// Tmet_elem_mt "Metods-Elements": which elements and oxides each analytical
// method measures. The methods on the left, the current method's elements on
// the right with "Add" (several picked at once) and "Del".

#include "db/query.h"

#include <QDialog>

namespace controls {
class DBGrid;
}
namespace core {
class GradBtn;
}

namespace reference {

class Telemt;

class Tmet_elem_mt : public QDialog {
    Q_OBJECT
public:
    explicit Tmet_elem_mt(Telemt* elements, QWidget* parent = nullptr);
    ~Tmet_elem_mt() override;

    void loadMethods();
    void loadElements();
    void add();
    void remove();

    controls::DBGrid* methodGrid() const { return methods_; }
    controls::DBGrid* elementGrid() const { return elements_; }
    core::GradBtn* addButton() const { return add_; }
    core::GradBtn* delButton() const { return del_; }

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QString currentMethod() const;

    Telemt* picker_;
    controls::DBGrid* methods_;
    controls::DBGrid* elements_;
    core::GradBtn* add_;
    core::GradBtn* del_;
    db::Query methodList_;
    db::Query elementList_;
};

}  // namespace reference
