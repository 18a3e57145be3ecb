#pragma once
// Telemt "Elements": the element register (elements, then oxides) for browsing
// from the main window and for picking one or several elements at once through
// the launcher "elemtorzs" (current value, method id).
//
// With a method id the list shows only that method's elements until "All" is
// ticked; the kind filter ("E" elements, "O" oxides) is set by the caller just
// before each pick. Closing the window forgets the method id, "All", the kind
// and the browse flag, so every caller starts from the whole register.
//
// "Ok" hands back one code ("12") for one selected row, else every selected
// row's code ended by ';' ("12;13;"), "" for none (chem::parseCodes reads all
// three).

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

class Telemm;

class Telemt : public QDialog {
    Q_OBJECT
public:
    explicit Telemt(Telemm* editor, QWidget* parent = nullptr);

    int browse() const { return browse_; }
    void setBrowse(int flag) { browse_ = flag; }
    // the method whose elements are offered ("" none); the launcher sets it
    void setMethodId(const QString& id);
    const QString& methodId() const { return methodId_; }
    // "E", "O" or "" (every kind); for the next showing only
    void setKind(const QString& kind) { kind_ = kind; }
    const QString& kind() const { return kind_; }

    void load();
    void ok();
    void add();
    void edit();
    void remove();
    // the codes of the selected rows, in list order
    QStringList selectedCodes() const;

    controls::DBGrid* grid() const { return grid_; }
    db::Query& list() { return list_; }
    QCheckBox* allCheck() const { return all_; }
    core::GradBtn* okButton() const { return ok_; }
    core::GradBtn* addButton() const { return add_; }
    core::GradBtn* editButton() const { return edit_; }
    core::GradBtn* deleteButton() const { return delete_; }

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    Telemm* editor_;
    controls::DBGrid* grid_;
    QCheckBox* all_;
    core::GradBtn* ok_;
    core::GradBtn* add_;
    core::GradBtn* edit_;
    core::GradBtn* delete_;
    db::Query list_;
    int browse_ = 0;
    QString methodId_;
    QString kind_;
};

}  // namespace reference
