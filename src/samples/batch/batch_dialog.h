#pragma once
// "Change samples": a batch edit of the rows chosen in the sample list or of every
// row of its result. The user picks the field and what to do with it (set it to a
// value picked or typed as the editor takes it, clear it, or replace a text within
// it), looks at the preview and applies it in one transaction.

#include "samples/batch/batch_run.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

namespace core {
class TreeFit;
}

namespace samples {

class Tbatchedit : public QDialog {
    Q_OBJECT
public:
    explicit Tbatchedit(QWidget* parent = nullptr);

    // the samples chosen in the list and the whole result (the chosen ones are
    // offered first when there are any)
    void setSamples(const std::vector<int>& selected, const std::vector<int>& all);
    // the samples changed by the last Apply (0 when none)
    int applied() const { return applied_; }

    // the controls, for the keyboard and for tests
    QComboBox* fieldBox() const { return field_; }
    QComboBox* actionBox() const { return action_; }
    QLineEdit* findBox() const { return find_; }
    QLineEdit* replaceBox() const { return replace_; }
    QCheckBox* wholeWordBox() const { return whole_; }
    QCheckBox* matchCaseBox() const { return case_; }
    QComboBox* typeBox() const { return type_; }
    QDateEdit* dateBox() const { return date_; }
    QRadioButton* selectedButton() const { return onSelected_; }
    QLabel* summary() const { return summary_; }
    QTableWidget* rows() const { return rows_; }
    QPushButton* applyButton() const { return apply_; }
    // a picked key and its name, as the pick button leaves them
    void setPicked(const QString& key, const QString& name);

    BatchRule rule() const;
    void preview();
    void apply();

private:
    void fieldChanged();
    void ruleChanged();
    void pick();
    const std::vector<int>& chosen() const;

    std::vector<int> selected_, all_;
    QRadioButton* onSelected_;
    QRadioButton* onAll_;
    QComboBox* field_;
    QComboBox* action_;
    QStackedWidget* value_;
    QLineEdit* pickedName_;
    QString pickedKey_;
    QComboBox* type_;
    QDateEdit* date_;
    QLineEdit* find_;
    QLineEdit* replace_;
    QCheckBox* whole_;
    QCheckBox* case_;
    QLabel* summary_;
    QTableWidget* rows_;
    core::TreeFit* rowsFit_;
    QPushButton* apply_;
    bool previewed_ = false;
    int applied_ = 0;
};

}  // namespace samples
