#pragma once
// The components of a sample's macroscopic or microscopic description: the list
// of their names, the details of the current one (colour, Munsell colour, size,
// frequency, description), and "New", "Edit" and "Delete" through the list's
// pop-up menu and, where the kind has them, buttons. One panel serves both kinds.

#include "controls/detailfields.h"
#include "samples/sections/macromicro/macromicro_sql.h"

#include <QStringList>
#include <QWidget>

class QMenu;

namespace controls {
class DBGrid;
}
namespace core {
class GradBtn;
}
namespace db {
class Query;
}

namespace samples {

class Tcomponentm;
class Tsamplem2;

class ComponentPanel : public QWidget {
    Q_OBJECT
public:
    // buttons: the captions of the New, Edit and Delete buttons; none: the pop-up menu only
    ComponentPanel(Tsamplem2& editor, const ComponentKind& kind, const QStringList& buttons, QWidget* parent = nullptr);

    // reads the sample's components (throws db::DbError); clear forgets them
    void load();
    void clear();

    // New: the dialog with a proposed name; Edit: the dialog with the current
    // component; Delete: the current component, without a question. Each checks
    // its right; Edit and Delete do nothing without a current component.
    void newComponent();
    void editComponent();
    void deleteComponent();

    const ComponentKind& kind() const { return kind_; }
    controls::DBGrid* grid() const { return grid_; }
    db::Query* list() const { return list_; }
    QLineEdit* detail(const QString& column) const { return details_.field(column); }
    QMenu* popupMenu() const { return popup_; }
    // the New, Edit and Delete buttons (nullptr where the kind has none)
    core::GradBtn* button(int i) const { return buttons_.value(i); }
    // the buttons, laid out by the page where it wants them
    QWidget* buttonRow() const { return buttonRow_; }
    Tcomponentm* dialog() const { return dialog_; }

private:
    void showDetails();
    void runDialog(const QString& key);

    Tsamplem2& editor_;
    const ComponentKind& kind_;
    db::Query* list_;
    controls::DBGrid* grid_;
    controls::DetailFields details_;
    QMenu* popup_;
    QList<core::GradBtn*> buttons_;
    QWidget* buttonRow_ = nullptr;
    Tcomponentm* dialog_;
};

}  // namespace samples
