#pragma once
// A page of numbers of which a sample has at most one row (physical properties,
// ESR, FA/QTA), built from its field table: the labelled number fields, the hidden
// key of the row, the literature links of the page, "Save" and "Refresh".
//
// Save writes the whole row: an update when the row exists (also when another user
// created it after the page was read), else an insert when any field holds a
// number; a page of empty fields without a row writes nothing. Every field is
// checked before anything is sent.

#include "controls/recordfields.h"
#include "samples/editor/section.h"
#include "samples/sections/values/values_sql.h"
#include "samples/sections/values/valuetables.h"

#include <map>

namespace controls {
class TNumberEdit;
}

namespace samples {

class LitLinkPanel;

class ValuesSection : public Section {
public:
    ValuesSection(Tsamplem2& editor, const ValueTable& table);

    std::vector<QWidget*> pages() override { return {page_}; }
    void load() override { betolt(); }
    void clearForNewSample() override { fields_.clear(); }
    std::vector<NodeRoute> routes() override;

    // the page's load and save; a failure throws db::DbError
    void betolt();
    // the typed numbers checked (a message if not) and kept for ment
    bool check();
    void ment();

    const ValueTable& table() const { return table_; }
    QWidget* page() const { return page_; }
    controls::TNumberEdit* edit(const QString& column) const;
    // the key of the row shown ("" when the sample has none)
    const QString& key() const { return key_; }
    LitLinkPanel* links() const { return links_; }

private:
    QWidget* buildBlock(int group, QWidget* parent);

    const ValueTable& table_;
    QWidget* page_;
    std::map<QString, controls::TNumberEdit*> edits_;
    QString key_;
    ValueTexts checked_;
    bool anyChecked_ = false;
    controls::RecordFields fields_;
    LitLinkPanel* links_;
};

// the three pages, each registered under its table's section name
void registerValueSections();

}  // namespace samples
