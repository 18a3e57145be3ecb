#pragma once
// What later windows bring to the sample list: the search panel that the
// "Filter" side bar reveals, the export window that "Export" hands the listed
// samples to and the diagrams window that "Diagrams" draws them in. Until an export
// (diagrams) window is registered "Export" ("Diagrams") stays disabled; until a
// search panel is registered the side bar reveals an empty panel.

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace samples {

class Tsamplet2;

class SearchPanel {
public:
    virtual ~SearchPanel() = default;
    // the panel's widget, put into the list window's search host
    virtual QWidget* widget() = 0;
    // empty every criterion (szurotorol, "Delete all filter")
    virtual void szurotorol() = 0;
    // collapse every criterion group
    virtual void collapseAll() = 0;
};

// makes the search panel of a list window (called once per window, when it is created)
void setSearchPanelFactory(std::function<std::unique_ptr<SearchPanel>(Tsamplet2&)> factory);
const std::function<std::unique_ptr<SearchPanel>(Tsamplet2&)>& searchPanelFactory();

// shows the export window for the sample id list ("0,17,12,5")
void setExportWindow(std::function<void(const QString& sampleIds)> open);
const std::function<void(const QString&)>& exportWindow();

// shows the diagrams of the samples (ids in the list's order)
void setDiagramWindow(std::function<void(const std::vector<int>& sampleIds)> open);
const std::function<void(const std::vector<int>&)>& diagramWindow();
// shows the label window for the samples chosen in a list and for the whole list
// (id lists as above; the editor passes its one sample twice). Until one is
// registered "Labels..." stays disabled.
void setLabelWindow(std::function<void(const QString& selectedIds, const QString& allIds)> open);
const std::function<void(const QString&, const QString&)>& labelWindow();
// opens the import window ("Import"); until one is registered "Import" stays disabled
void setImportWindow(std::function<void()> open);
const std::function<void()>& importWindow();

}  // namespace samples
