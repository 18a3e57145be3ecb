#pragma once
// The search panel's "Saved searches" group: the searches kept under a name (the
// user's own, then everybody's), loaded into the panel with one click; "Save"
// keeps the panel's criteria under the typed name (for everybody with right D),
// "Rename" and "Delete" act on the chosen one. Below it "Combine": two or more
// saved searches, or the current one, joined by "and", "or", "and not"; the
// number of samples found is shown before the list is filled.

#include "samples/search/combine_sql.h"
#include "samples/search/saved_search.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;

namespace core {
class GradBtn;
}

namespace samples {
class Tsamplet2;
}

namespace samples::search {

class Panel;

// Runs a combination in the list: the count first (handed to counted before the
// list is filled), then the list's statement. Failures come as db::DbError.
void showCombination(Tsamplet2& list, const Combined& c, const std::function<void(qint64)>& counted);

class SavedSearches : public QWidget {
    Q_OBJECT
public:
    SavedSearches(Panel& panel, QWidget* parent = nullptr);

    // reads the list again (and the combination's choices)
    void reload();
    // the search of that row into the panel; false when it could not be read
    bool load(int row);
    void save();
    void rename();
    void remove();
    // "Combine": the count, then the list
    void combineRun();
    // a further row of the combination ("+"), or one less ("-"; two stay)
    void addPart();
    void removePart();

    QListWidget* list() const { return list_; }
    QLineEdit* nameBox() const { return name_; }
    QCheckBox* everybodyBox() const { return everybody_; }
    QLabel* countLabel() const { return count_; }
    int partCount() const { return int(parts_.size()); }
    QComboBox* opBox(int part) const { return parts_[size_t(part)].op; }
    QComboBox* searchBox(int part) const { return parts_[size_t(part)].search; }
    core::GradBtn* button(const QString& text) const;
    // the row of the saved search of that name (own ones first); -1 when none
    int rowOf(const QString& name) const;

private:
    struct Entry {
        int id;
        QString name;
        bool shared;
        QByteArray criteria;
    };
    struct PartRow {
        QComboBox* op;
        QComboBox* search;
    };
    const Entry* chosen() const;
    bool mayChange(const Entry& e);
    void fillSearchBox(QComboBox* box);
    core::GradBtn* makeButton(const QString& text, const QString& hint);
    // the criteria of a combination row: the panel's or a saved search's, with a
    // notice for what it names that was deleted; false when it could not be read
    bool partCriteria(int part, Criteria& out);

    Panel& panel_;
    QListWidget* list_;
    QLineEdit* name_;
    QCheckBox* everybody_;
    QGridLayout* partGrid_;
    QLabel* count_;
    std::vector<Entry> entries_;
    std::vector<PartRow> parts_;
    std::vector<core::GradBtn*> buttons_;
};

}  // namespace samples::search
