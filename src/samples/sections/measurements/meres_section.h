#pragma once
// The measurements of the sample editor: the measurement listing and persons
// listing (loaded with the sample, filtered by the measurement panels), the photo
// filter of the type and measurement nodes, "New measure" and "Edit measure" (the
// tree's pop-up menu and the panels' buttons open the measurement dialog and put
// the tree back on the node they started from), and the delete of a measurement
// with everything that hangs on it.

#include "samples/editor/section.h"

#include <QString>

namespace samples {

struct MeresType;
class Tmeresm;

class MeasurementSection : public Section {
public:
    using Section::Section;

    void load() override;
    void clearForNewSample() override;
    std::vector<NodeRoute> routes() override;

    // the dialog for a new measurement of the selected node's type, or for the
    // selected measurement; a save in it rebuilds the tree and selects the node again
    void newMeasure();
    void editMeasure();

    // Deletes the measurement after the right "D" and the question, in one
    // transaction; a failure is shown and changes nothing. Unless the right was
    // refused the tree is then rebuilt on the type's node (once deleted, every
    // loaded dataset is read again first). True when it was deleted.
    bool deleteMeasurement(const MeresType& type, const QString& meresId);

    // set by the dialog's successful saves, cleared by newMeasure
    bool saved() const { return saved_; }

private:
    void openDialog(bool isNew);
    void rebuildAndSelect(const TreeNode& node);

    bool saved_ = false;
};

// the editor's measurement section; nullptr when none is registered
MeasurementSection* measurementSection(Tsamplem2& editor);

// registers the section and the tree's "New measure" and "Edit measure"
void registerMeasurementSection();

}  // namespace samples
