#pragma once
// Tisotopm "Isotop": one isotope of the register, stable or radiogenic, its
// symbol typed with the formula markup and previewed in a one-line formula list.

#include "core/history/recordguard.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace controls {
class Tkeplet_lb;
}
namespace core {
class GradBtn;
}

namespace reference {

class Tisotopm : public QDialog {
    Q_OBJECT
public:
    explicit Tisotopm(QWidget* parent = nullptr);

    void startNew();
    // false when the isotope could not be read (the failure was shown)
    bool startEdit(const QString& key);
    void save();

    QLineEdit* idEdit() const { return id_; }
    QRadioButton* stableButton() const { return stable_; }
    QRadioButton* radiogenicButton() const { return radiogenic_; }
    QLineEdit* symbolEdit() const { return symbol_; }
    controls::Tkeplet_lb* preview() const { return preview_; }
    core::GradBtn* saveButton() const { return save_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void setPreview(const QString& text);

    QLineEdit* id_;
    QRadioButton* stable_;
    QRadioButton* radiogenic_;
    QLineEdit* symbol_;
    controls::Tkeplet_lb* preview_;
    core::GradBtn* save_;
    core::RecordGuard guard_;  // the version of the entry shown
};

}  // namespace reference
