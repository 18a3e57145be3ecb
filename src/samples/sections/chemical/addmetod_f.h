#pragma once
// Taddmetod2 "Method(Edit)": a new or an existing chemical analysis of a sample
// in the analysis editor, with "Ok" and "Close". A new analysis stays open after
// its first "Ok" (it then has its key, and persons and values can be added); an
// existing one closes after "Ok" and the sample editor's tree is built again on
// "Chemical Composition".

#include <QDialog>

namespace core {
class GradBtn;
}

namespace samples {

class AnalysisEditor;
class Tsamplem2;

class Taddmetod2 : public QDialog {
    Q_OBJECT
public:
    explicit Taddmetod2(QWidget* parent = nullptr);

    // before showing: the sample's editor and the analysis ("" for a new one)
    void setup(Tsamplem2* editor, const QString& alkmetId);
    void ok();

    AnalysisEditor* analysis() const { return analysis_; }
    core::GradBtn* okButton() const { return ok_; }
    core::GradBtn* closeButton() const { return close_; }

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    Tsamplem2* editor_ = nullptr;
    AnalysisEditor* analysis_;
    core::GradBtn* ok_;
    core::GradBtn* close_;
};

}  // namespace samples
