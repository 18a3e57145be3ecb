// The literature section of the sample editor: it loads the two link lists with
// the sample, filters them by the selected node, and brings the "Literature" page
// (literatur): every publication linked to the sample in any way, with "Add",
// "Show/Edit" and "Del" for the links of the sample as a whole, and "Refresh".

#include "controls/dbgrid.h"
#include "core/look/gradbtn.h"
#include "samples/editor/samplem2_f.h"
#include "samples/sections/literature/litlinks.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace samples {
namespace {

class LitLinksSection : public Section {
public:
    explicit LitLinksSection(Tsamplem2& editor) : Section(editor)
    {
        page_ = new QWidget;
        page_->setObjectName(QStringLiteral("literatur"));
        page_->setAccessibleName(QStringLiteral("Literature"));
        auto* title = new core::GradLabel(QStringLiteral(" Literature"), page_);
        auto* links = new LitLinkPanel(editor, 0, QStringLiteral("Literature mnemonic"), page_, litGroupedDataset, 500);
        // a title click sorts the loaded rows and bolds the title
        QObject::connect(links->grid(), &controls::DBGrid::titleClicked, links->grid(), &controls::DBGrid::sortByField);

        PageActions actions;
        actions.refresh = [&editor] { editor.dataset(litGroupedDataset)->refresh(); };
        actions.rereadLinks = false;
        auto* v = new QVBoxLayout(page_);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(title);
        v->addWidget(links, 1);
        v->addWidget(editor.saveRefreshBar(page_, actions));
    }

    std::vector<QWidget*> pages() override { return {page_}; }

    void load() override
    {
        // the grouped list first, as the sample has always been read
        editor().dataset(litGroupedDataset)->open(litGroupedSql(editor().sampleId()));
        editor().dataset(litLinksDataset)->open(litLinksSql(editor().sampleId()));
    }

    void clearForNewSample() override
    {
        editor().dataset(litLinksDataset)->close();
        editor().dataset(litGroupedDataset)->close();
    }

    std::vector<NodeRoute> routes() override
    {
        return {NodeRoute::filterDataset(filtersLitLinks, litLinksDataset, litLinkFilter),
                NodeRoute::showPage({6}, QStringLiteral("literatur")),
                NodeRoute::filterDataset(NodeRoute::codes({6}), litGroupedDataset, [](const TreeNode&) { return QString(); })};
    }

private:
    QWidget* page_;
};

}  // namespace

void registerLitLinksSection()
{
    registerSection({QStringLiteral("litlinks"), stage::Literature, false,
                     [](Tsamplem2& e) { return std::make_unique<LitLinksSection>(e); }});
}

}  // namespace samples
