#pragma once
// One chemical analysis of a sample: method, institute, external id, date, the
// persons who made it, and its element and oxide values. The dialog Taddmetod2
// and the editor's analysis page (node 350) are this one widget in two roles:
//
// - Dialog: symbol column 70; the institute's "show" needs a code other than "0";
//   "Add" of a person to an unsaved analysis first checks method and institute.
// - Page: symbol column 110; "show" for any code; the value cells take digits and
//   one "." only.
//
// Every change is a change of the sample and needs its owner's right; a value's
// or a person's delete and clearing a reference need "D". A save checks every
// value first and writes the analysis and its values as one transaction,
// guarded against the changes of other users since the analysis was shown (a
// deleted analysis may be saved as a new one, with its typed values).

#include "core/history/recordguard.h"
#include "db/query.h"

#include <QString>
#include <QWidget>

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
class ValueGrid;

class AnalysisEditor : public QWidget {
    Q_OBJECT
public:
    enum class Role { Dialog,
                      Page };
    AnalysisEditor(Role role, QWidget* parent);

    // before loading: the sample's editor (its id and owner) and the analysis ("" new)
    void setup(Tsamplem2* editor, const QString& alkmetId);
    const QString& alkmetId() const { return alkmetId_; }
    QString sampleId() const;
    // the analysis's rows in the change history (none for a new analysis)
    std::vector<core::RecordPart> historyParts() const;
    // "Analysis: " and the method's name
    QString historyTitle() const;

    // reads the analysis, its persons and values (a new one: empty, today's date);
    // throws db::DbError
    void load();
    // "Ok" / "Save": rights, checks, question, one transaction; false when nothing
    // was written. A new analysis gets its key and stays in the editor.
    bool save();

    void addValues(ValueGrid* grid);
    void deleteValue(ValueGrid* grid);
    void addPerson();
    void showPerson();
    void deletePerson();

    controls::IdField* method() const { return method_; }
    controls::IdField* institute() const { return institute_; }
    QLineEdit* externalIdBox() const { return external_; }
    QDateEdit* dateEdit() const { return date_; }
    controls::DBGrid* personsGrid() const { return persons_; }
    ValueGrid* elements() const { return elements_; }
    ValueGrid* oxides() const { return oxides_; }
    core::GradBtn* addPersonButton() const { return addPerson_; }
    core::GradBtn* showPersonButton() const { return showPerson_; }
    core::GradBtn* delPersonButton() const { return delPerson_; }

private:
    bool mayChange();
    // the version of the analysis shown from now on
    void watch();
    // a new analysis with its header and these values (code, checked number); its key
    // stays in the editor; throws db::DbError, leaving no transaction open
    void insertAnalysis(const std::vector<std::pair<QString, QString>>& values);
    QStringList missingFields() const;
    void readPersons();
    void readValues();
    void pickMethod();
    void pickInstitute();

    Role role_;
    Tsamplem2* editor_ = nullptr;
    QString alkmetId_;
    core::RecordGuard guard_;  // the version of the analysis shown
    db::Query personList_;
    controls::IdField* method_;
    controls::IdField* institute_;
    QLineEdit* external_;
    QDateEdit* date_;
    controls::DBGrid* persons_;
    core::GradBtn* addPerson_;
    core::GradBtn* showPerson_;
    core::GradBtn* delPerson_;
    ValueGrid* elements_;
    ValueGrid* oxides_;
};

}  // namespace samples
