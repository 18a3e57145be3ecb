#pragma once
// Telemm "Element(Edit)": one element or oxide of the register. The symbol is
// typed with the formula markup and previewed below it; the register keeps it as
// typed and a plain copy without the markup. An oxide has no atomic number; an
// element needs a whole one.

#include "core/history/recordguard.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace controls {
class Tkeplet;
}
namespace core {
class GradBtn;
}

namespace reference {

class Telemm : public QDialog {
    Q_OBJECT
public:
    explicit Telemm(QWidget* parent = nullptr);

    // before showing: a new element ("Add") or the stored one with this key ("Edit");
    // false when the element could not be read (the failure was shown)
    void startNew();
    bool startEdit(const QString& key);

    // "Save": checks, asks, writes; closes when written
    void save();

    QLineEdit* idEdit() const { return id_; }
    QCheckBox* oxideCheck() const { return oxide_; }
    QLineEdit* atomicNumberEdit() const { return number_; }
    QLineEdit* symbolEdit() const { return symbol_; }
    controls::Tkeplet* preview() const { return preview_; }
    core::GradBtn* saveButton() const { return save_; }
    const QString& nameAsOpened() const { return nameAsOpened_; }

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void setOxide(bool on);

    QLineEdit* id_;
    QCheckBox* oxide_;
    QLineEdit* number_;
    QLineEdit* symbol_;
    controls::Tkeplet* preview_;
    core::GradBtn* save_;
    QString nameAsOpened_;
    core::RecordGuard guard_;  // the version of the entry shown
};

}  // namespace reference
