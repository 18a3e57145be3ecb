#pragma once
// The import window of the sample list: the file and the kind of import with its
// first rows, the mapping of columns to fields, the check with its preview grid,
// and the import itself with a progress bar and Cancel. "Imports" opens the list
// of earlier imports with their undo.

#include "exchange/import/importcheck.h"
#include "exchange/import/tablesource.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace exchange {

class MappingStep;
class NameChoices;

class ImportWindow : public QDialog {
    Q_OBJECT
public:
    explicit ImportWindow(QWidget* parent = nullptr);
    // the file step on path (the window's "Browse" asks for it otherwise)
    void openFile(const QString& path);
    // steps: 0 file, 1 mapping, 2 check
    void goToStep(int step);
    QTableWidget* previewGrid() const { return preview_; }
    QTableWidget* mappingGrid() const;
    MappingStep* mappingStep() const { return mapping_; }
    NameChoices* nameChoices() const { return names_; }
    QTableWidget* checkGrid() const { return checked_; }
    QComboBox* constantBox(Field f) const;
    QComboBox* kindBox() const { return kind_; }
    QCheckBox* decimalCommaBox() const { return decimalComma_; }
    void runCheck();

private:
    void browse();
    void readPreview();
    void fillMapping();
    // a kept mapping's kind of import and decimal comma, taken when it is used
    void takeKeptSettings(ImportKind kind, bool decimalComma);
    ImportSettings currentSettings() const;
    void runImport(bool validOnly);
    bool progress(double fraction);
    void addUncoveredToMethods();
    void leaveUncoveredOut();

    QStackedWidget* steps_;
    QLineEdit* file_;
    QComboBox* kind_;
    QComboBox* encoding_;
    QComboBox* separator_;
    QComboBox* sheet_;
    QCheckBox* decimalComma_;
    QLabel* fileInfo_;
    QTableWidget* preview_;
    MappingStep* mapping_;
    NameChoices* names_;
    QTableWidget* checked_;
    QLabel* summary_;
    QPushButton* addToMethod_;
    QPushButton* leaveOut_;
    QHash<int, QSet<int>> uncovered_;  // of the last check: method -> elements it does not cover
    QProgressBar* bar_;
    QPushButton* cancel_;
    QPushButton* import_;
    QPushButton* importValid_;
    QPushButton* back_;
    QPushButton* next_;
    bool cancelled_ = false;
    QStringList header_;
    ImportLookups lookups_;
    bool lookupsRead_ = false;
    bool checkedOk_ = false;
};

// The list of imports with "Undo".
class ImportsWindow : public QDialog {
    Q_OBJECT
public:
    explicit ImportsWindow(QWidget* parent = nullptr);
    void reload();
    QTableWidget* grid() const { return grid_; }
    void undoSelected();

private:
    QTableWidget* grid_;
    QPushButton* undo_;
};

}  // namespace exchange
