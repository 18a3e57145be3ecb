#pragma once
// "Recent changes": the change sets newest first (saves of every window, batch
// edits, undos, redos, imports), filtered by user, kind and date; the rows of the
// chosen one with the samples changed since first; "Undo" and "Redo" of a save or
// a batch edit (an import is undone in its own window).

#include <QDialog>

class QComboBox;
class QDateEdit;
class QCheckBox;
class QPushButton;
class QTableWidget;

namespace core {

class TreeFit;

class Trecent : public QDialog {
    Q_OBJECT
public:
    explicit Trecent(QWidget* parent = nullptr);

    void reload();
    // the change set of the current row: undo or redo it after asking
    void undo();
    void redo();

    QTableWidget* sets() const { return sets_; }
    QTableWidget* rows() const { return rows_; }
    QComboBox* userBox() const { return user_; }
    QComboBox* kindBox() const { return kind_; }
    // the row of the change set whose xact is given (-1 none)
    int rowOf(const QString& xact) const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void showRows();
    void restore(bool undo);
    QString currentXact() const;

    QComboBox* user_;
    QComboBox* kind_;
    QCheckBox* fromOn_;
    QDateEdit* from_;
    QTableWidget* sets_;
    QTableWidget* rows_;
    TreeFit* setsFit_;
    TreeFit* rowsFit_;
    QPushButton* undo_;
    QPushButton* redo_;
};

}  // namespace core
