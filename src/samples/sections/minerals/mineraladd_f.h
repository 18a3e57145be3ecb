#pragma once
// Tmineraladd "Mineralogic comp. (Edit)": one mineral row of any of the five
// techniques: the mineral, its value on the scale ("+++", "++", "+", "+-", or
// typed) and its exact value (-100 … 100). "Ok" checks the number, asks, writes
// the row and closes; on a failure the dialog stays open with what was typed. An
// existing row is guarded against the changes of other users since it was shown;
// a row deleted meanwhile may be saved again as a new row of its measurement.

#include "core/history/recordguard.h"

#include <QDialog>

class QComboBox;

namespace controls {
class IdField;
class TNumberEdit;
}  // namespace controls
namespace core {
class GradBtn;
}

namespace samples {

struct Technique;

class Tmineraladd : public QDialog {
    Q_OBJECT
public:
    explicit Tmineraladd(QWidget* parent = nullptr);

    // Before showing: the technique's key ("mac", "mic", "xrd", "ir", "cl"), the
    // sample, the row's key ("" for a new row) and the measurement a new row belongs to.
    void setup(const QString& techniqueKey, const QString& sampleId, const QString& rowKey, const QString& meresId);

    void ok();

    controls::IdField* mineral() const { return mineral_; }
    QComboBox* scale() const { return scale_; }
    controls::TNumberEdit* exact() const { return exact_; }
    core::GradBtn* okButton() const { return ok_; }
    core::GradBtn* cancelButton() const { return cancel_; }

    // the scale steps in the order offered
    static QStringList scaleSteps();

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void prepare();
    // the row as typed, a new one (the row's measurement); throws db::DbError
    void insertRow(const QString& mineral, const QString& exact);

    const Technique* technique_ = nullptr;
    QString sampleId_;
    QString rowKey_;
    QString meresId_;
    core::RecordGuard guard_;  // the version of the row shown

    controls::IdField* mineral_;
    QComboBox* scale_;
    controls::TNumberEdit* exact_;
    core::GradBtn* ok_;
    core::GradBtn* cancel_;
};

}  // namespace samples
