#pragma once
// The mapping step of the import window: each column's field (and, for the
// columns of analyses, its group), the values every row takes where no column
// gives them (type, method and institute, the isotope measurements' institute and
// date, any other field, and each group's own method, institute, date and external
// ID), and the mappings kept under a name.

#include "exchange/import/importcheck.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace exchange {

class MappingStep : public QWidget {
    Q_OBJECT
public:
    explicit MappingStep(QWidget* parent = nullptr);
    // the columns of a file: matched by their headers, the lists read from the
    // server, the mappings kept for these headers offered
    void fill(const QStringList& header, const QStringList& firstRow, const ImportLookups& lookups, ImportKind kind);
    ImportSettings settings(ImportKind kind, bool decimalComma) const;
    // the widgets set from settings (a kept mapping's, say)
    void apply(const ImportSettings& s);
    void unmapElements(const QSet<int>& elements);

    QTableWidget* grid() const { return grid_; }
    QTableWidget* groupsGrid() const { return groups_; }
    QTableWidget* constantsGrid() const { return constants_; }
    QComboBox* constantBox(Field f) const;
    QLineEdit* isotopeDateBox() const { return isotopeDate_; }
    // the kind of import changed by a kept mapping, with the lists read for it
    void setKind(ImportKind kind, const ImportLookups& lookups);
    // the file's decimal comma, kept with a mapping
    void setDecimalComma(bool on) { decimalComma_ = on; }
    QComboBox* savedBox() const { return saved_; }
    // a value for every row of a field; an empty value removes it
    void setConstant(Field f, const QString& value);
    void setGroup(int column, int group);  // group 1, 2, ... as the window shows it
    // the kept mappings: use the chosen one, keep the current one, delete the chosen one
    void useSaved();
    void saveAs(const QString& name);
    void deleteSaved();

signals:
    // "Use" on a kept mapping: its kind and decimal comma, before its columns are set
    void savedUsed(ImportKind kind, bool decimalComma);

private:
    bool ownBox(Field f) const;  // a field with a control of its own, not a row of the constants
    void fieldChanged(int column);
    void groupsChanged();
    void readSaved();
    void addConstantRow(Field f, const QString& value);

    QTableWidget* grid_;
    QTableWidget* groups_;
    QTableWidget* constants_;
    QComboBox* type_;
    QComboBox* method_;
    QComboBox* institute_;
    QComboBox* isotopeInstitute_;
    QLineEdit* isotopeDate_;
    QComboBox* saved_;
    QLabel* offer_;
    QStringList header_;
    QStringList methods_, institutes_;
    ImportLookups lookups_;
    ImportKind kind_ = ImportKind::NewSamples;
    bool decimalComma_ = false;
};

}  // namespace exchange
