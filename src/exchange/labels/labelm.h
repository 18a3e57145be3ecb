#pragma once
// Tlabelm ("Labels"): labels for the samples the sample list or the editor hands
// over. The user chooses the layout, the copies per sample and the first free
// place on a partly used sheet, looks at the pages in the preview (cut labels
// marked red) and prints them or writes them to a PDF file.

#include "exchange/labels/labelrun.h"

#include <QDialog>
#include <QImage>
#include <functional>

class QComboBox;
class QLabel;
class QRadioButton;
class QScrollArea;
class QSpinBox;

namespace core {
class GradBtn;
}

namespace exchange::labels {

class LabelPreview;

class Tlabelm : public QDialog {
    Q_OBJECT
public:
    explicit Tlabelm(QWidget* parent = nullptr);

    // the samples: those chosen in the list and the whole list ("0,17,12,5");
    // with one sample or the same list twice there is no choice to make
    void setSamples(const QString& selectedIds, const QString& allIds);

    // the file of "PDF...": empty when cancelled
    using PdfChooser = std::function<QString(QWidget* parent, const QString& lastName)>;
    static void setPdfChooser(PdfChooser chooser);  // empty: the real save dialog

    QComboBox* layoutBox() const { return layout_; }
    QSpinBox* copiesBox() const { return copies_; }
    QSpinBox* firstBox() const { return first_; }
    QRadioButton* selectedChoice() const { return selected_; }
    QRadioButton* allChoice() const { return all_; }
    core::GradBtn* pdfButton() const { return pdf_; }
    core::GradBtn* printButton() const { return print_; }
    LabelPreview* preview() const { return preview_; }
    QLabel* pageLabel() const { return pageText_; }
    QLabel* markLabel() const { return markText_; }

    const LabelRun& run() const { return run_; }
    int page() const { return page_; }
    int pages() const;
    void showPage(int page);

    // "PDF...": asks for the file, writes it and says how it went
    void writePdfFile();
    // "Print...": the printer dialog, then the pages
    void print();

    // the page as the preview draws it, at this resolution (marks included)
    QImage renderPage(int page, double dotsPerMm, int* marked = nullptr) const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void readRecords();
    void settingsChanged();
    void report(const RunResult& r, const QString& where);

    QString selectedIds_ = QStringLiteral("0");
    QString allIds_ = QStringLiteral("0");
    QString lastPdf_ = QStringLiteral("labels.pdf");
    LabelRun run_;
    int page_ = 0;
    QComboBox* layout_;
    QSpinBox* copies_;
    QSpinBox* first_;
    QRadioButton* selected_;
    QRadioButton* all_;
    QWidget* choiceRow_;
    LabelPreview* preview_;
    QScrollArea* previewScroll_;
    core::GradBtn* prev_;
    core::GradBtn* next_;
    QLabel* pageText_;
    QLabel* markText_;
    core::GradBtn* print_;
    core::GradBtn* pdf_;
    core::GradBtn* close_;
};

// the preview: the current page scaled into the widget, white on grey
class LabelPreview : public QWidget {
    Q_OBJECT
public:
    explicit LabelPreview(Tlabelm* owner);
    void refresh();
    int marked() const { return marked_; }
    QSize sizeHint() const override { return {420, 560}; }
    // the scrolled frame it is shown in (set once)
    void setScroll(QScrollArea* scroll) { scroll_ = scroll; }
    // the whole page in the frame, or the page at a readable size scrolled to at
    // (a share of the page's width and height); a click switches between them
    void setZoomed(bool zoomed, QPointF at = {0.5, 0.5});
    bool zoomed() const { return zoomed_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    Tlabelm* owner_;
    QScrollArea* scroll_ = nullptr;
    bool zoomed_ = false;
    QImage image_;
    int marked_ = 0;
};

}  // namespace exchange::labels
