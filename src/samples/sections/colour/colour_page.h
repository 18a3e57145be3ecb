#pragma once
// The colour and fabric page of the sample editor: colour, RAL and Munsell colour,
// MGS in millimetres, boundary shape, fabric and fabric type (columns of the sample
// row), the literature links of the page, "Save" and "Refresh".

#include "controls/recordfields.h"
#include "samples/editor/section.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace controls {
class IdField;
class TNumberEdit;
}  // namespace controls

namespace samples {

class LitLinkPanel;

class ColourSection : public Section {
public:
    explicit ColourSection(Tsamplem2& editor);

    std::vector<QWidget*> pages() override { return {page_}; }
    void load() override { color_betolt(); }
    void clearForNewSample() override { fields_.clear(); }
    std::vector<NodeRoute> routes() override;

    // load and save; a failure throws db::DbError
    void color_betolt();
    std::optional<std::vector<db::Statement>> saveStatements() const;
    static QStringList colourColumns();

    QWidget* page() const { return page_; }
    // the reference rows by id column (color_id, ral_id, munsell_id, bound_id, fabric_id, fabtype_id)
    controls::IdField* reference(const QString& idColumn) const;
    controls::TNumberEdit* mgsEdit() const { return mgs_; }
    LitLinkPanel* links() const { return links_; }

private:
    QWidget* page_;
    std::vector<controls::IdField*> refs_;  // in the order of the reference table
    controls::TNumberEdit* mgs_;
    controls::RecordFields fields_;
    LitLinkPanel* links_;
};

void registerColourSection();

}  // namespace samples
