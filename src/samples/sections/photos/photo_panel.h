#pragma once
// The photos of a technique page: the editor's photo list as the selected node
// filters it (the page's category; of one measurement on a measurement node),
// "Add" (only while a measurement is shown: the new photo gets the page's
// category and that measurement), "Show/Edit", "Del" and the full-screen view.

#include <QWidget>

namespace controls {
class DBGrid;
}
namespace core {
class GradBtn;
}

namespace samples {

class MeasurementPanel;
class PhotoView;

class PhotoPanel : public QWidget {
    Q_OBJECT
public:
    PhotoPanel(MeasurementPanel& panel, int photoGroup, QWidget* parent = nullptr);

    int photoGroup() const { return group_; }
    controls::DBGrid* grid() const { return grid_; }
    QString currentKepId() const;

    void addPhoto();
    void showEditPhoto();
    void deletePhoto();
    void fullScreen();

    core::GradBtn* addButton() const { return add_; }
    core::GradBtn* showEditButton() const { return showEdit_; }
    core::GradBtn* delButton() const { return del_; }
    core::GradBtn* largeButton() const { return large_; }

private:
    // reads the list again (its filter stays) and makes the photo current again
    void reread(const QString& kepId);

    MeasurementPanel& panel_;
    int group_;
    controls::DBGrid* grid_;
    core::GradBtn* add_;
    core::GradBtn* showEdit_;
    core::GradBtn* del_;
    core::GradBtn* large_;
};

}  // namespace samples
