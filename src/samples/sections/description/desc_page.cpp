/*
 * Builds the Description page: a text box for samplet.description, the type-1 literature links and
 * the editor's Save/Refresh bar. desc_betolt reads the text back, saveStatements writes it bound
 * as :par, and text() lets the identification page's save carry the same text.
 */
#include "samples/sections/description/desc_page.h"

#include "core/datam.h"
#include "core/look/gradbtn.h"
#include "samples/editor/samplem2_f.h"
#include "samples/editor/samplem2_sql.h"
#include "samples/sections/literature/litlinks.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace samples {

DescSection::DescSection(Tsamplem2& editor) : Section(editor)
{
    page_ = new QWidget;
    // The object name is spelled "descrition" here and in routes(), so both must change together
    // or the route no longer finds the page.
    page_->setObjectName(QStringLiteral("descrition"));
    page_->setAccessibleName(QStringLiteral("Description"));
    auto* title = new core::GradLabel(QStringLiteral(" Description"), page_);
    text_ = new QPlainTextEdit(page_);
    text_->setObjectName(QStringLiteral("description"));
    text_->setAccessibleName(QStringLiteral("Description"));
    text_->setTabChangesFocus(false);
    links_ = new LitLinkPanel(editor, 1, QStringLiteral("Literature"), page_);
    // The height cap keeps the link list from taking space from the text box, which holds the
    // layout's stretch.
    links_->setMaximumHeight(170);

    PageActions actions;
    actions.build = [this] { return std::optional{saveStatements()}; };
    actions.record = [this] { return this->editor().sampleRecord({QStringLiteral("description")}); };
    actions.refresh = [this] { desc_betolt(); };
    actions.saveWait = Wait::Window;
    actions.refreshWait = Wait::Window;

    auto* v = new QVBoxLayout(page_);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(title);
    v->addWidget(text_, 1);
    v->addWidget(links_);
    v->addWidget(editor.saveRefreshBar(page_, actions));
}

QString DescSection::text() const { return text_->toPlainText(); }

void DescSection::fillFromSample(const db::Dataset& sample)
{
    // An empty dataset gives an empty box rather than a read of a missing row 0.
    text_->setPlainText(sample.isEmpty() ? QString() : sample.text(0, QStringLiteral("description")));
}

void DescSection::clearForNewSample() { text_->clear(); }

std::vector<NodeRoute> DescSection::routes() { return {NodeRoute::showPage({2}, QStringLiteral("descrition"))}; }

void DescSection::desc_betolt()
{
    // Unlike fillFromSample, this reads the current row itself, and a DbError is left to the
    // caller.
    const db::Dataset d = core::dm().conn().open(descLoadSql(editor().sampleId()));
    text_->setPlainText(d.isEmpty() ? QString() : d.text(0, QStringLiteral("description")));
}

std::vector<db::Statement> DescSection::saveStatements() const
{
    return {{descSaveSql(editor().sampleId()), {{QStringLiteral("par"), text_->toPlainText()}}}};
}

void registerDescSection()
{
    registerSection({QStringLiteral("desc"), stage::Description, false,
                     [](Tsamplem2& e) { return std::make_unique<DescSection>(e); }});
}

}  // namespace samples
