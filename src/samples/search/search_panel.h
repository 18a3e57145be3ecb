#pragma once
// The sample list's search panel: sixteen groups of criteria that fold to their
// headers, "Filter Start" that turns the filled ones into the list's statement,
// "Delete all filter", and the buttons that fold or unfold every group.

#include "samples/list/samplet2_hooks.h"
#include "samples/search/saved_search.h"
#include "samples/search/search_widgets.h"

#include <QHash>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace controls {
class IdField;
class Tkeplet_Combo;
class Tkeplet_lb;
}  // namespace controls
namespace core {
class GradBtn;
}

namespace samples {
class Tsamplet2;
}

namespace samples::search {

class SavedSearches;

class Panel : public QWidget, public SearchPanel {
    Q_OBJECT
public:
    explicit Panel(Tsamplet2& list, QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    void szurotorol() override;
    void collapseAll() override;
    void expandAll();

    // "Filter Start"
    void keresoClick();
    // the values of every simple field and the lines of every group
    Criteria criteria() const;
    // the same with the keys of the entries picked from a register, to keep
    Stored stored() const;
    // empties the panel and fills it with kept criteria
    void setStored(const Stored& s);
    Tsamplet2& list() const { return list_; }
    // "Saved searches": the kept searches and their combination
    SavedSearches* saved() const { return saved_; }

    // the widgets, by the keys of Criteria::fields
    QLineEdit* text(const QString& key) const;
    QComboBox* choice(const QString& key) const { return choices_.value(key); }
    QDateEdit* date(const QString& key) const { return dates_.value(key); }
    controls::IdField* idField(const QString& key) const { return ids_.value(key); }
    QCheckBox* childrenBox() const { return children_; }
    LineList* lines(Group g) const { return lists_[int(g)]; }
    const std::vector<FoldGroup*>& groups() const { return groups_; }
    core::GradBtn* button(const QString& textOrHint) const;

    // the compound groups' entry widgets, for the "add" buttons
    QComboBox* physicalChoice() const { return phisChoice_; }
    RangeRows* range(const QString& key) const { return ranges_.value(key); }
    controls::Tkeplet_Combo* isotopeChoice() const { return isoChoice_; }
    controls::Tkeplet_lb* elementBox() const { return elementBox_; }
    controls::Tkeplet_lb* faNameBox() const { return faName_; }
    // the chosen element, FA/QTA and ESR columns (as the pickers set them)
    void setElement(const QString& pickedCodes);
    void setQuantity(Group g, const QString& column);
    // the "add" buttons: "phis", "mic.contain", "mic.value", "mic.pvalue" (mac., cl.),
    // "iso", "chem", "esr", "fa", "konz", "lit"
    void addLine(const QString& which);

private:
    FoldGroup* group(const QString& header);
    QLineEdit* textRow(FoldGroup* g, const QString& label, const QString& key);
    controls::IdField* pickRow(FoldGroup* g, const QString& label, const QString& key, bool typed, int buttons);
    RangeRows* rangeRow(FoldGroup* g, const QString& label, const QString& key, RangeRows::Kind kind);
    void dateRows(FoldGroup* g, const QString& label, const QString& key);
    LineList* listRows(FoldGroup* g, Group which, const QString& what);
    core::GradBtn* addButton(FoldGroup* g, const QString& which, int row, int col = 2);

    void buildSaved();
    void buildBasic();
    void buildPlaces();
    void buildPeople();
    void buildAppearance();
    void buildMinerals();
    void buildValues();
    void buildChemistry();
    void buildRegisters();
    void connectPickers();
    void pickInto(const QString& key, const std::function<QString(const QString&)>& pick,
                  const std::function<QString(const QString&)>& name);
    void pickLocality();
    void pickArtefact();
    void showRecord(const QString& key, const QString& windowClass, bool needsName);

    Tsamplet2& list_;
    QWidget* content_;
    std::vector<FoldGroup*> groups_;
    std::vector<core::GradBtn*> buttons_;
    QHash<QString, QLineEdit*> texts_;
    QHash<QString, QComboBox*> choices_;
    QHash<QString, QDateEdit*> dates_;
    QHash<QString, controls::IdField*> ids_;
    QHash<QString, RangeRows*> ranges_;
    QCheckBox* children_ = nullptr;
    QComboBox* phisChoice_ = nullptr;
    controls::Tkeplet_Combo* isoChoice_ = nullptr;
    controls::Tkeplet_lb* elementBox_ = nullptr;
    controls::Tkeplet_lb* faName_ = nullptr;
    QString elementId_, esrColumn_, faColumn_;
    LineList* lists_[int(Group::Count)] = {};
    SavedSearches* saved_ = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};

// registers the panel with the sample list (at start-up)
void registerSearchPanel();

}  // namespace samples::search
