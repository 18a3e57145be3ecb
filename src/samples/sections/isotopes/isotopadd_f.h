#pragma once
// Tisotopadd "Add Isotop": one isotope row of an isotope measurement: the isotope
// (picked from the register, restricted to the measurement's kind; the button
// beside the pick clears it), its value and ± (numbers from -100 to 100, checked
// when "Ok" is pressed). An existing row is read again when the dialog shows and
// guarded against the changes of other users since; a row deleted meanwhile may be
// saved again as a new row of its measurement.

#include "core/history/recordguard.h"

#include <QDialog>

class QLineEdit;

namespace db {
class Value;
}
namespace controls {
class Tkeplet_lb;
class TNumberEdit;
}  // namespace controls
namespace core {
class GradBtn;
}

namespace samples {

class Tisotopadd : public QDialog {
    Q_OBJECT
public:
    explicit Tisotopadd(QWidget* parent = nullptr);

    // before showing: the measurement's type ("341", "342"; "" when unknown), the
    // sample, the row ("" new) with what it holds, and the measurement of a new row
    void setup(const QString& type, const QString& sampleId, const QString& rowKey, const QString& isKod, const QString& isInev,
               const QString& value, const QString& pm, const QString& meresId);
    void pickIsotope();
    void clearIsotope();
    void ok();

    const QString& isotopeCode() const { return isKod_; }
    controls::Tkeplet_lb* isotopeBox() const { return isotope_; }
    core::GradBtn* pickButton() const { return pick_; }
    core::GradBtn* clearButton() const { return clear_; }
    controls::TNumberEdit* valueEdit() const { return value_; }
    controls::TNumberEdit* pmEdit() const { return pm_; }
    core::GradBtn* okButton() const { return ok_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void showName(const QString& name);
    // an existing row as stored now, the version the dialog shows; throws db::DbError
    void readRow();
    void insertRow(int isotope, const db::Value& value, const db::Value& pm);

    QString type_, sampleId_, rowKey_, isKod_, meresId_;
    core::RecordGuard guard_;
    controls::Tkeplet_lb* isotope_;
    core::GradBtn* pick_;
    core::GradBtn* clear_;
    controls::TNumberEdit* value_;
    controls::TNumberEdit* pm_;
    core::GradBtn* ok_;
};

}  // namespace samples
