#pragma once
// Tcomponentm ("Component edit"): one component of a sample's macroscopic or
// microscopic description, its name, colour, Munsell colour, size, frequency and
// description. "Ok" saves it (an update of an existing component, an insert that
// reads back the new key for a new one) and closes; it does nothing while the name
// is empty, and a refused size or a failed statement keeps the dialog open. An
// existing component is read again when the dialog is prepared and guarded against
// the changes of other users since; one deleted meanwhile may be saved as new.

#include "core/history/recordguard.h"
#include "samples/sections/macromicro/macromicro_sql.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace controls {
class IdField;
class TNumberEdit;
}  // namespace controls
namespace core {
class GradBtn;
}

namespace samples {

class Tsamplem2;

class Tcomponentm : public QDialog {
    Q_OBJECT
public:
    explicit Tcomponentm(Tsamplem2& editor, QWidget* parent = nullptr);

    struct Component {
        QString key;  // empty: a new component
        QString name;
        QString colourId, colourName;
        QString munsellId, munsellCode;
        QString size;
        QString frequencyId;
        QString description;
    };
    // fills the dialog for this component of the kind (reads the frequency list and
    // an existing component as stored now; throws db::DbError)
    void prepare(const ComponentKind& kind, const Component& c);
    // the component's key (a new one's after its "Ok")
    const QString& key() const { return key_; }

    void ok();

    QLineEdit* nameEdit() const { return name_; }
    controls::IdField* colour() const { return colour_; }
    controls::IdField* munsell() const { return munsell_; }
    controls::TNumberEdit* sizeEdit() const { return size_; }
    QComboBox* frequency() const { return frequency_; }
    QPlainTextEdit* descriptionEdit() const { return description_; }
    core::GradBtn* okButton() const { return ok_; }

private:
    void fill(const Component& c);

    Tsamplem2& editor_;
    core::RecordGuard guard_;  // the version of the component shown
    const ComponentKind* kind_ = nullptr;
    QString key_;
    QLineEdit* name_;
    controls::IdField* colour_;
    controls::IdField* munsell_;
    controls::TNumberEdit* size_;
    QComboBox* frequency_;
    QPlainTextEdit* description_;
    core::GradBtn* ok_;
};

}  // namespace samples
