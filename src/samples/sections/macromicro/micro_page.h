#pragma once
// The microscopic description of a sample (descriptive edition): under " Matrix"
// homogenous or inhomogenous and a comment; under " Non plastic" a comment and the
// components with "Add component", "Edit component" and "Del"; the surface and
// bulk texts; "Save" and "Refresh".

#include "controls/recordfields.h"
#include "db/value.h"
#include "samples/editor/section.h"

class QButtonGroup;
class QPlainTextEdit;
class QRadioButton;

namespace samples {

class ComponentPanel;

class MicroSection : public Section {
public:
    explicit MicroSection(Tsamplem2& editor);

    std::vector<QWidget*> pages() override { return {page_}; }
    void load() override { micr_desc_betolt(); }
    void clearForNewSample() override;
    std::vector<NodeRoute> routes() override;

    // a failure throws db::DbError
    void micr_desc_betolt();
    void micr_desc_ment();

    QWidget* page() const { return page_; }
    const QString& state() const { return state_; }
    QRadioButton* homogenous() const { return homogenous_; }
    QRadioButton* inhomogenous() const { return inhomogenous_; }
    QPlainTextEdit* matrixComment() const { return matrixComment_; }
    QPlainTextEdit* npComment() const { return npComment_; }
    QPlainTextEdit* surface() const { return surface_; }
    QPlainTextEdit* bulk() const { return bulk_; }
    ComponentPanel* components() const { return components_; }

private:
    void clearChoice();
    // the insert or the update of the page's row, with what the page shows
    db::Statement saveStatement(bool insert) const;

    QWidget* page_;
    QString state_ = QStringLiteral("N");
    QButtonGroup* choice_;
    QRadioButton* homogenous_;
    QRadioButton* inhomogenous_;
    QPlainTextEdit* matrixComment_;
    QPlainTextEdit* npComment_;
    QPlainTextEdit* surface_;
    QPlainTextEdit* bulk_;
    ComponentPanel* components_;
    controls::RecordFields fields_;
};

// the macroscopic and microscopic description sections (loaded only in the descriptive edition)
void registerMacroMicroSections();

}  // namespace samples
