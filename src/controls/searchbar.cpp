/*
 * Builds the filter line and the buttons of a SearchTree and routes their clicks. Enter and the
 * search button go through search(), which asks the tree to search and shows a red line under the
 * row when nothing was found. Next, previous, collapse and expand go straight to the tree. With
 * SearchBarLook::openRowBelow, collapse and expand move to a row of their own; otherwise all six
 * buttons follow the line. Typing in the filter hides the no-match line again.
 */
#include "controls/searchbar.h"

#include "controls/formrow.h"
#include "controls/searchtree.h"
#include "core/look/gradbtn.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace controls {

TreeSearchBar::TreeSearchBar(SearchTree* tree, QWidget* parent, const SearchBarLook& look)
    : QWidget(parent), tree_(tree)
{
    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("filter"));
    QLabel* label = buddyLabel(QStringLiteral("Filter:"), filter_, this);

    // A picture button has no text, so its name serves as both tooltip and accessible name;
    // auto-default is off so it does not become a dialog's default button.
    auto picture = [this](TreeGlyph g, const QString& name) {
        auto* b = new core::GradBtn(QString(), this);
        b->setIcon(treeGlyph(g));
        b->setFixedSize(26, 24);
        b->setAutoDefault(false);
        b->setToolTip(name);
        b->setAccessibleName(name);
        return b;
    };
    if (look.searchText) {
        search_ = new core::GradBtn(QStringLiteral("Search"), this);
        search_->setAutoDefault(false);
    } else {
        search_ = picture(TreeGlyph::Search, QStringLiteral("Search"));
    }
    next_ = picture(TreeGlyph::Next, QStringLiteral("Next match"));
    previous_ = picture(TreeGlyph::Previous, QStringLiteral("Previous match"));
    clear_ = picture(TreeGlyph::Clear, QStringLiteral("Clear search"));
    collapse_ = picture(TreeGlyph::CollapseAll, look.collapseHint);
    expand_ = picture(TreeGlyph::ExpandAll, look.expandHint);

    // what a search that found nothing says, under the line
    noMatch_ = new QLabel(this);
    noMatch_->setObjectName(QStringLiteral("noMatch"));
    noMatch_->setStyleSheet(QStringLiteral("color: rgb(150, 30, 10);"));
    noMatch_->hide();

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    row->addWidget(label);
    row->addWidget(filter_, 1);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(4);
    top->addLayout(row);
    if (look.openRowBelow) {
        // search, clear, next and previous beside the line; the open buttons under it
        for (core::GradBtn* b : {search_, clear_, next_, previous_}) row->addWidget(b);
        auto* below = new QHBoxLayout;
        below->setSpacing(3);
        below->addWidget(collapse_);
        below->addWidget(expand_);
        below->addStretch(1);
        top->addLayout(below);
    } else {
        for (core::GradBtn* b : {search_, next_, previous_, clear_, collapse_, expand_}) row->addWidget(b);
    }
    top->addWidget(noMatch_);

    connect(filter_, &QLineEdit::returnPressed, this, &TreeSearchBar::search);
    // textEdited fires only for the user's typing, not for clear() or setText(), so clearSearch
    // leaves hiding to search().
    connect(filter_, &QLineEdit::textEdited, noMatch_, &QWidget::hide);
    connect(search_, &QPushButton::clicked, this, &TreeSearchBar::search);
    connect(next_, &QPushButton::clicked, tree_, &SearchTree::nextMatch);
    connect(previous_, &QPushButton::clicked, tree_, &SearchTree::previousMatch);
    connect(clear_, &QPushButton::clicked, this, &TreeSearchBar::clearSearch);
    connect(collapse_, &QPushButton::clicked, tree_, &SearchTree::closeAll);
    connect(expand_, &QPushButton::clicked, tree_, &SearchTree::openAll);
}

void TreeSearchBar::search()
{
    const QString text = filter_->text();
    // An empty filter counts as done even though the tree marks nothing and returns false, so
    // clearing never shows the no-match line.
    if (tree_->search(text) || text.isEmpty()) {
        noMatch_->hide();
        return;
    }
    // nothing matches: say so and stay in the line for another try
    noMatch_->setText(noMatchText(text));
    noMatch_->show();
    // Focus returns to the line and its text is selected, so typing at once replaces the filter
    // that failed.
    filter_->setFocus(Qt::OtherFocusReason);
    filter_->selectAll();
}

QString TreeSearchBar::noMatchText(const QString& filter)
{
    return QStringLiteral("Nothing matches \"%1\".").arg(filter);
}

void TreeSearchBar::clearSearch()
{
    filter_->clear();
    // With an empty filter the tree unmarks every node and selects its first top node; next and
    // previous then do nothing.
    search();
}

}  // namespace controls
