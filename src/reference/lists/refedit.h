#pragma once
// The edit window of a reference list (class names ending in m: Torszagmf,
// Tvarosm, ...): one record's ID and value fields, "Ok" and "Cancel". The list
// window fills the fields before each showing; "Ok" checks the compulsory fields,
// compares the stored name with the one the window was opened with, asks for
// confirmation and writes one INSERT or UPDATE.

#include "core/history/recordguard.h"
#include "db/query.h"
#include "reference/lists/refdesc.h"

#include <QDialog>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace core {
class GradBtn;
}

namespace reference {

class RefEdit : public QDialog {
    Q_OBJECT
public:
    explicit RefEdit(const RefDesc& desc, QWidget* parent = nullptr);
    const RefDesc& desc() const { return d_; }

    // what the list does before showing the window
    void clearFields();
    void setRecord(const QString& id, const QStringList& values);
    void prepareId();  // disables the ID field where the list does so
    // the version of the record the list showed ("" for a new record): a change by
    // another user since is asked about at "Ok"
    void setVersion(const QString& snapshot) { version_ = snapshot; }
    void setArg(const QString& arg) { arg_ = arg; }
    const QString& arg() const { return arg_; }

    QLineEdit* idEdit() const { return id_; }
    // the value fields in order (the name first)
    QLineEdit* valueEdit(int i) const { return values_.at(size_t(i)); }
    core::GradBtn* okButton() const { return ok_; }
    core::GradBtn* cancelButton() const { return cancel_; }
    QPushButton* historyButton() const { return history_; }
    const QString& nameAsOpened() const { return nameAsOpened_; }

    // "Ok": check, ask, write; closes when the record was written
    void save();

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool isExisting() const;
    QStringList fieldTexts() const;
    QString fieldText(int i) const;
    QString keyAsOpened() const;
    enum class Guarded { Clear,   // no change by another user (or overwrite chosen); nothing locked
                         Locked,  // the same, with the row locked in the open transaction
                         AsNew,   // the record is gone: insert what was typed
                         Stop };  // reload, keep editing, or a failure shown
    Guarded runGuard(bool lookOnly);
    void setGuardRecord();
    void reloadRecord();

    RefDesc d_;
    QLabel* idLabel_;
    QLineEdit* id_;
    std::vector<QLineEdit*> values_;
    core::GradBtn* ok_;
    core::GradBtn* cancel_;
    QPushButton* history_;
    db::Query cmd_;
    QString nameAsOpened_;
    QString idAsOpened_;
    QString arg_;
    QString version_;
    core::RecordGuard guard_;
};

}  // namespace reference
