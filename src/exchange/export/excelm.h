#pragma once
// Texcelm ("Export to xls"): writes the samples the sample list hands over to a
// file, as a semicolon table (.csv or .txt), as sample XML or as an .xlsx workbook
// of sheets for people to read, with the groups of
// data chosen by sixteen boxes. The form follows the save dialog's file type. The
// export runs while the window keeps painting; its progress shows beside "Start",
// and "Cancel" stops it without leaving a file.

#include "exchange/export/exportrun.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QFileDialog;
class QLabel;
class QPlainTextEdit;

namespace core {
class GradBtn;
class WaitBarPanel;
}  // namespace core

namespace exchange {

class Texcelm : public QDialog {
    Q_OBJECT
public:
    explicit Texcelm(QWidget* parent = nullptr);

    // the save dialog: the chosen file and its type (1 CSV, 2 text, 3 XML, 4 workbook; 0 when cancelled)
    struct SaveChoice {
        QString path;
        int fileType = 0;
    };
    using SaveChooser = std::function<SaveChoice(QWidget* parent, const QString& lastName)>;
    static void setSaveChooser(SaveChooser chooser);  // empty: the real dialog
    static const QString fileFilter;                  // "CSV file (.csv)|*.csv|...|Excel workbook (.xlsx)|*.xlsx"
    // the real save dialog: the four file types, the overwrite question, and the
    // extension added to a bare name following the chosen type
    static std::unique_ptr<QFileDialog> saveDialog(QWidget* parent, const QString& lastName);

    // the sample id list of the next export ("0,17,12,5")
    void setSampleIds(const QString& ids) { ids_ = ids; }
    const QString& sampleIds() const { return ids_; }

    QCheckBox* box(Group g) const { return boxes_[size_t(g)]; }
    QLabel* caption(Group g) const { return captions_[size_t(g)]; }
    Groups groups() const;
    void selectAll(bool on);
    QPlainTextEdit* text() const { return text_; }
    QLabel* progressLabel() const { return progress_; }
    core::GradBtn* startButton() const { return start_; }
    core::GradBtn* cancelButton() const { return cancel_; }
    const QString& lastFileName() const { return lastName_; }
    bool running() const { return running_; }

    // "Start": asks for the file and writes it
    void start();
    // the form of a file type of the save dialog
    static Form formOf(int fileType) { return fileType == 3 ? Form::Xml : fileType == 4 ? Form::Xlsx
                                                                                        : Form::Table; }

    // "Cancel" (and Esc, and closing): stops a running export, otherwise closes
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void setRunning(bool on);
    void report(const ExportOutcome& out, Form form);
    void reportWorkbook(const ExportOutcome& out);

    QString ids_ = QStringLiteral("0");
    QString lastName_ = QStringLiteral("sss");
    std::array<QCheckBox*, groupCount> boxes_{};
    std::array<QLabel*, groupCount> captions_{};
    QPlainTextEdit* text_;
    core::WaitBarPanel* bar_;
    QLabel* progress_;
    core::GradBtn* selectAll_;
    core::GradBtn* deselectAll_;
    core::GradBtn* start_;
    core::GradBtn* cancel_;
    bool running_ = false;
    bool stopRequested_ = false;
};

}  // namespace exchange
