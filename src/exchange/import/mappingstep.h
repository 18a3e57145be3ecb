#pragma once
// The mapping step of the import window: each column's field (and, for the
// columns of analyses, its group), the values every row takes where no column
// gives them (type, method and institute, any other field, and each group's own
// method, institute and date), and the mappings kept under a name.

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
    QComboBox* savedBox() const { return saved_; }
    // a value for every row of a field; an empty value removes it
    void setConstant(Field f, const QString& value);
    void setGroup(int column, int group);  // group 1, 2, ... as the window shows it
    // the kept mappings: use the chosen one, keep the current one, delete the chosen one
    void useSaved();
    void saveAs(const QString& name);
    void deleteSaved();

private:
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
    QComboBox* saved_;
    QLabel* offer_;
    QStringList header_;
    QStringList methods_, institutes_;
    ImportLookups lookups_;
    ImportKind kind_ = ImportKind::NewSamples;
};

}  // namespace exchange
