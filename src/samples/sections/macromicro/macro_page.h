#pragma once
// The macroscopic description of a sample (descriptive edition): under " Matrix"
// its colour, Munsell colour, orientation and porosity; under " Non plastic" its
// components; the surface and bulk texts; "Save" and "Refresh".

#include "controls/recordfields.h"
#include "db/value.h"
#include "samples/editor/section.h"

class QComboBox;
class QPlainTextEdit;

namespace controls {
class IdField;
}

namespace samples {

class ComponentPanel;

class MacroSection : public Section {
public:
    explicit MacroSection(Tsamplem2& editor);

    std::vector<QWidget*> pages() override { return {page_}; }
    void load() override { macr_desc_betolt(); }
    void clearForNewSample() override;
    std::vector<NodeRoute> routes() override;

    // a failure throws db::DbError
    void macr_desc_betolt();
    void macr_desc_ment();

    QWidget* page() const { return page_; }
    // "I" when the sample has a macroscopic description row, "N" when not
    const QString& state() const { return state_; }
    controls::IdField* colour() const { return colour_; }
    controls::IdField* munsell() const { return munsell_; }
    QComboBox* orientation() const { return orientation_; }
    QComboBox* porosity() const { return porosity_; }
    QPlainTextEdit* surface() const { return surface_; }
    QPlainTextEdit* bulk() const { return bulk_; }
    ComponentPanel* components() const { return components_; }

private:
    // the insert or the update of the page's row, with what the page shows
    db::Statement saveStatement(bool insert) const;

    QWidget* page_;
    QString state_ = QStringLiteral("N");
    controls::IdField* colour_;
    controls::IdField* munsell_;
    QComboBox* orientation_;
    QComboBox* porosity_;
    QPlainTextEdit* surface_;
    QPlainTextEdit* bulk_;
    ComponentPanel* components_;
    controls::RecordFields fields_;
};

}  // namespace samples
