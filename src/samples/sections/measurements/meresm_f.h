#pragma once
// Tmeresm "Measurement": a new or an existing measurement of a sample: measured
// material (a free name for "Other"), institute, date, method of the type, and
// the persons who made it. Created once and reused; the caller sets it up before
// each showing. It stays open after "Save" (a new measurement then has its key
// and a second "Save" updates it); "Close" closes it.
//
// Every change needs the sample owner's right (the right "D", or "C" for the
// sample's creator); clearing the institute or the method and deleting a person
// need "D".

#include "core/history/recordguard.h"
#include "db/query.h"
#include "samples/sections/measurements/meres_sql.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace controls {
class DBGrid;
class IdField;
}  // namespace controls
namespace core {
class GradBtn;
}

namespace samples {

class Tsamplem2;

class Tmeresm : public QDialog {
    Q_OBJECT
public:
    explicit Tmeresm(QWidget* parent = nullptr);

    // Before showing: the editor of the sample (its id, owner and listings), the
    // type code as text, the measurement's key ("" for a new one) and what a
    // successful save tells the caller.
    void setup(Tsamplem2* editor, const QString& type, const QString& meresId, std::function<void()> onSaved);
    QString meresId() const;

    // "Save": false when nothing was saved (refused, declined or failed)
    bool save();
    void addPerson();
    void showPerson();
    void deletePerson();

    QLineEdit* idBox() const { return id_; }
    QComboBox* materialList() const { return material_; }
    QLineEdit* freeNameBox() const { return freeName_; }
    controls::IdField* institute() const { return institute_; }
    QCheckBox* dateCheck() const { return dateCheck_; }
    QDateEdit* dateEdit() const { return date_; }
    controls::IdField* method() const { return method_; }
    controls::DBGrid* personsGrid() const { return persons_; }
    core::GradBtn* saveButton() const { return save_; }
    core::GradBtn* closeButton() const { return close_; }
    // the chosen material code, 0 when none
    int chosenMaterial() const;
    void chooseMaterial(int code);

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void prepare();
    void readPersons();
    // a person added or deleted: the dialog's list and the editor's listing read again
    void changePersons(const QString& sql);
    void rereadListing(const QString& name);
    bool mayChange();
    MeresValues values() const;
    void pickInstitute();
    void pickMethod();

    Tsamplem2* editor_ = nullptr;
    QString type_;
    std::function<void()> onSaved_;

    db::Query materials_;
    db::Query personList_;

    QLineEdit* id_;
    QComboBox* material_;
    QLineEdit* freeName_;
    controls::IdField* institute_;
    QCheckBox* dateCheck_;
    QDateEdit* date_;
    controls::IdField* method_;
    controls::DBGrid* persons_;
    core::GradBtn* addPerson_;
    core::GradBtn* showPerson_;
    core::GradBtn* delPerson_;
    core::GradBtn* save_;
    core::GradBtn* close_;
    core::RecordGuard guard_;  // the version of the measurement shown
};

}  // namespace samples
