#pragma once
// The "Photos" section: the editor's photo list (every column but the picture,
// read with the sample), and the "Photos" page: the photos in a tree by category,
// the selected one large with its name and text, "Add", "Show/Edit", "Del",
// "Refresh" and the bar that shows it full screen. It also brings the photo
// panel of the technique pages (photo_panel.h) and keeps the pictures they show.

#include "samples/editor/section.h"
#include "samples/sections/photos/photo_pictures.h"

#include <QString>

class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace core {
class GradBtn;
}
namespace db {
class Query;
}

namespace samples {

class PhotoView;

class PhotoSection : public Section {
public:
    explicit PhotoSection(Tsamplem2& editor);

    std::vector<QWidget*> pages() override { return {page_}; }
    void load() override;
    void clearForNewSample() override;
    std::vector<NodeRoute> routes() override;

    db::Query* photos() const;
    PhotoPictures& pictures() { return pictures_; }

    // Builds the photo tree from the whole list: six groups, each with its photos in
    // list order; then the photo keepKepId (or, without it, the first photo) is
    // selected and shown. No photo: the view is emptied.
    void photoMenu(const QString& keepKepId = {});
    // shows the selected node's photo ("" on a group node or with none)
    QString currentKepId() const;
    bool selectPhoto(const QString& kepId);

    void addPhoto();
    void showEditPhoto();
    void deletePhoto();
    void fullScreen();

    QWidget* page() const { return page_; }
    QTreeWidget* tree() const { return tree_; }
    PhotoView* view() const { return view_; }
    QPlainTextEdit* textBox() const { return text_; }
    core::GradBtn* addButton() const { return add_; }
    core::GradBtn* showEditButton() const { return showEdit_; }
    core::GradBtn* delButton() const { return del_; }
    core::GradBtn* refreshButton() const { return refresh_; }
    core::GradBtn* fullScreenBar() const { return bar_; }

private:
    void showCurrent();
    // re-reads the list and rebuilds the tree on the photo; failures are shown
    void reread(const QString& keepKepId);

    PhotoPictures pictures_;
    QWidget* page_;
    QTreeWidget* tree_;
    PhotoView* view_;
    QPlainTextEdit* text_;
    core::GradBtn* add_;
    core::GradBtn* showEdit_;
    core::GradBtn* del_;
    core::GradBtn* refresh_;
    core::GradBtn* bar_;
};

// the photo section of the editor (nullptr when it is not registered)
PhotoSection* photoSection(Tsamplem2& editor);

// registers the section and the technique pages' photo panel; before the editor is made
void registerPhotoSection();

}  // namespace samples
