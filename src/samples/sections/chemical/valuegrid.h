#pragma once
// The element or the oxide values of one analysis: a formula string grid of code
// (hidden), symbol and value, with "Add" and "Del" under it. Only the value is
// edited in the grid; "Del" hides a row until the analysis is saved, which then
// deletes it. The analysis editor fills the grid and reads it back.

#include <QString>
#include <QWidget>
#include <vector>

namespace controls {
class Tkep_sg;
}
namespace core {
class GradBtn;
}

namespace samples {

class ValueGrid : public QWidget {
    Q_OBJECT
public:
    struct Cell {
        QString code;
        QString symbol;
        QString value;
        bool deleted = false;
    };

    // kind: "E" or "O" (the element picker's kind filter); keyFilter: the value
    // cells take only digits and one "." as they are typed
    ValueGrid(const QString& title, const QString& kind, int symbolWidth, bool keyFilter, QWidget* parent);

    const QString& kind() const { return kind_; }
    void clear();
    void append(const QString& code, const QString& symbol, const QString& value);
    std::vector<Cell> cells() const;
    // hides the current row until the next save; false when there is none
    bool markCurrentDeleted();

    controls::Tkep_sg* grid() const { return grid_; }
    core::GradBtn* addButton() const { return add_; }
    core::GradBtn* delButton() const { return del_; }

private:
    QString kind_;
    controls::Tkep_sg* grid_;
    core::GradBtn* add_;
    core::GradBtn* del_;
};

}  // namespace samples
