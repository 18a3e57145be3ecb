#pragma once
// The literature lists: Tlitt ("Literature"), browsed from "Basic data" and the
// picker littorzs, with "Ok", "Add", "Show/Edit", "Delete" and "Cancel"; and the
// book list Tbookt ("Monography/Book"), the picker littorzs2 with "Ok" and
// "Cancel" only, through which the editor chooses a chapter's book. Both are
// reference lists with the filter panel beside the grid.

#include "reference/lists/reflist.h"

namespace reference {

class LitFilterPanel;
class RecordEditor;

class LitList : public RefList {
    Q_OBJECT
public:
    enum class Kind { Register,
                      Books };
    // editor: the literature editor (the register only)
    LitList(Kind kind, RecordEditor* editor, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    LitFilterPanel* filterPanel() const { return filter_; }

    // "Filter Start" and "Filter Off"
    void filterStart();
    void filterOff();

protected:
    Statement listStatement() const override;
    void showEvent(QShowEvent* e) override;

private:
    Kind kind_;
    LitFilterPanel* filter_;
};

const RefDesc& litList();
const RefDesc& bookList();

}  // namespace reference
