/*
 * Builds one page per ValueTable: a number edit for each field in titled blocks laid side by side
 * in a sideways-scrolling area, a literature link panel and the save/refresh bar. check validates
 * every edit and keeps their SQL texts in checked_; ment then updates the sample's row by key_, or
 * inserts one and learns its key. registerValueSections registers one section for each of three
 * tables.
 */
#include "samples/sections/values/values_page.h"

#include "controls/keplet.h"
#include "controls/numberedit.h"
#include "controls/titledblock.h"
#include "core/datam.h"
#include "core/look/gradbtn.h"
#include "core/numinput.h"
#include "db/keyinsert.h"
#include "reference/lists/waitfor.h"
#include "samples/editor/samplem2_f.h"
#include "samples/sections/literature/litlinks.h"
#include "samples/sections/values/values_sql.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace samples {

ValuesSection::ValuesSection(Tsamplem2& editor, const ValueTable& table) : Section(editor), table_(table)
{
    page_ = new QWidget;
    page_->setObjectName(table.page);
    page_->setAccessibleName(table.title.trimmed());
    auto* v = new QVBoxLayout(page_);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    v->addWidget(new core::GradLabel(table.title, page_));

    // The key column is bound to key_ as a hidden field, so loading the page also sets key_ and an
    // empty key_ means the sample has no row yet.
    fields_.hidden(table.keyColumn, &key_);
    // blocks side by side: one block of many rows beside a smaller one fits the page
    auto* blocks = new QHBoxLayout;
    // At least one block is built even when the table names no group.
    const int groups = std::max<int>(1, int(table.groups.size()));
    for (int g = 0; g < groups; ++g) blocks->addWidget(buildBlock(g, page_), 0, Qt::AlignTop);
    blocks->addStretch(1);
    // The blocks of a wide table (FA and QTA: two blocks of two columns) scroll
    // sideways in a narrow window rather than hold every page of the editor, and
    // so its tree, to their width.
    auto* blockArea = new QWidget;
    blockArea->setLayout(blocks);
    auto* scroll = new QScrollArea(page_);
    scroll->setObjectName(QStringLiteral("blocks"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(blockArea);
    scroll->viewport()->setAutoFillBackground(false);
    blockArea->setAutoFillBackground(false);
    // The fixed height is the blocks' height plus the horizontal scroll bar's, so the scroll bar
    // does not cover the last row.
    scroll->setFixedHeight(blockArea->sizeHint().height() + scroll->horizontalScrollBar()->sizeHint().height());
    v->addWidget(scroll);
    v->addStretch(1);

    links_ = new LitLinkPanel(editor, table.linkType, QStringLiteral("Literature"), page_);
    links_->setMaximumHeight(170);
    v->addWidget(links_);

    PageActions actions;
    // nothing typed and no row: nothing to save, nothing sent
    actions.build = [this] {
        // An empty statement list lets the save go on; nullopt when a field is invalid or there is
        // neither a row nor any typed value. ment uses checked_ and anyChecked_, which only check
        // sets.
        return check() && (!key_.isEmpty() || anyChecked_) ? std::optional{std::vector<db::Statement>{}} : std::nullopt;
    };
    actions.save = [this] { ment(); };
    actions.record = [this] { return this->editor().sampleRecord({}, {table_.table}); };
    actions.refresh = [this] { betolt(); };
    // the save checks its fields first and then shows its own wait indicator
    actions.saveWait = Wait::None;
    actions.refreshWait = Wait::Window;
    v->addWidget(editor.saveRefreshBar(page_, actions));

    // tab order: down the first column of each block, then the next
    QWidget* previous = nullptr;
    for (int g = 0; g < groups; ++g)
        for (int c = 0; c < 2; ++c)
            for (const ValueField& f : table.fields)
                if (f.group == g && f.col == c) {
                    if (previous) QWidget::setTabOrder(previous, edits_.at(f.column));
                    previous = edits_.at(f.column);
                }
}

QWidget* ValuesSection::buildBlock(int group, QWidget* parent)
{
    QGridLayout* grid = nullptr;
    // A group with no entry in table_.groups gets a block with an empty title.
    QFrame* block = controls::titledBlock(group < table_.groups.size() ? table_.groups[group] : QString(), &grid, parent);
    grid->setColumnStretch(1, 0);
    grid->setVerticalSpacing(0);
    grid->setColumnMinimumWidth(2, 16);
    for (const ValueField& f : table_.fields) {
        if (f.group != group) continue;
        auto* label = new controls::Tkeplet(f.label, block);
        auto* edit = new controls::TNumberEdit(block);
        edit->setObjectName(f.column);
        edit->setAccessibleName(f.name);
        // Wide enough for "-0.000000000000" in the edit's font plus 12 pixels.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-0.000000000000")) + 12);
        // Each field column takes three grid columns, label, edit and a gap: col 0 uses grid
        // columns 0 and 1, col 1 uses 3 and 4, and grid column 2 is the 16-pixel gap between them.
        const int c = f.col * 3;
        grid->addWidget(label, f.row, c, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(edit, f.row, c + 1);
        edits_[f.column] = edit;
        fields_.text(f.column, edit);
    }
    return block;
}

controls::TNumberEdit* ValuesSection::edit(const QString& column) const
{
    const auto it = edits_.find(column);
    return it == edits_.end() ? nullptr : it->second;
}

std::vector<NodeRoute> ValuesSection::routes() { return {NodeRoute::showPage({table_.node}, table_.page)}; }

void ValuesSection::betolt() { fields_.load(core::dm().conn().open(valuesLoadSql(table_, editor().sampleId()))); }

bool ValuesSection::check()
{
    core::Tdm& dm = core::dm();
    core::NumberFields numbers;
    for (const ValueField& f : table_.fields) {
        core::NumberRule rule{f.name};
        // Every field accepts numbers written with an exponent.
        rule.exponent = true;
        numbers.add(f.column, edits_.at(f.column)->text(), rule);
    }
    // On the first invalid field its message is shown and checked_ keeps the values of the
    // previous successful check.
    if (!numbers.ok()) {
        dm.uzenet(numbers.message());
        return false;
    }
    // Reset before filling so values from an earlier check do not carry over.
    checked_ = {};
    anyChecked_ = false;
    for (const ValueField& f : table_.fields) {
        checked_.insert(f.column, numbers.sql(f.column));
        anyChecked_ = anyChecked_ || !numbers.field(f.column).empty;
    }
    return true;
}

void ValuesSection::ment()
{
    core::Tdm& dm = core::dm();
    const ValueTexts& values = checked_;
    QString key = key_;
    // With no row and no typed value there is nothing to write.
    if (key.isEmpty() && !anyChecked_) return;

    // A table with a sequence waits with a window indicator, otherwise with the process indicator.
    reference::WaitFor wait(table_.sequence.isEmpty() ? Wait::Proc : Wait::Window);
    db::Connection& conn = dm.conn();
    const QString sample = editor().sampleId();
    if (key.isEmpty()) {
        // another user may have created the sample's row since this page read it
        const db::Dataset row = conn.open(valuesKeySql(table_, sample));
        // When a row is found its key is used, so the save updates it instead of inserting a
        // second row.
        if (!row.isEmpty()) key = row.text(0, table_.keyColumn);
    }
    if (!key.isEmpty()) {
        conn.exec(valuesUpdateSql(table_, values, key));
        key_ = key;
    } else if (!table_.sequence.isEmpty()) {
        // With a sequence the insert reads the new key back through the table's currval statement.
        key_ = db::insertReadingKey(conn, valuesInsertSql(table_, values, sample), {}, valuesCurrvalSql(table_), table_.keyColumn);
    } else {
        conn.exec(valuesInsertSql(table_, values, sample));
        // the new row's key, so that the next "Save" updates it
        const db::Dataset row = conn.open(valuesLoadSql(table_, sample));
        // Without a sequence the new row is read back by sample; if none comes back key_ stays
        // empty and the next save looks for the row again.
        key_ = row.isEmpty() ? QString() : row.text(0, table_.keyColumn);
    }
}

void registerValueSections()
{
    const struct {
        const ValueTable* table;
        int stage;
    } pages[] = {{&physicalTable(), stage::Physical}, {&esrTable(), stage::EsrFa}, {&faTable(), stage::EsrFa}};
    for (const auto& p : pages) {
        const ValueTable* t = p.table;
        registerSection({t->section, p.stage, false, [t](Tsamplem2& e) { return std::make_unique<ValuesSection>(e, *t); }});
    }
}

}  // namespace samples
