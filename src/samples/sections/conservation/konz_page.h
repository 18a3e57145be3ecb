#pragma once
// The conservation and restoration page of the sample editor: the description of
// the treatment (samplet.konz_desc), saved by "Save", and the substances used on
// the sample, added and removed at once by their own buttons.

#include "samples/editor/section.h"

class QPlainTextEdit;

namespace controls {
class DBGrid;
}
namespace core {
class GradBtn;
}

namespace samples {

inline const QString konzDataset = QStringLiteral("konz");

class KonzSection : public Section {
public:
    explicit KonzSection(Tsamplem2& editor);

    std::vector<QWidget*> pages() override { return {page_}; }
    void fillFromSample(const db::Dataset& sample) override;
    void load() override { konz_betolt(); }
    void clearForNewSample() override;
    std::vector<NodeRoute> routes() override;

    // a failure throws db::DbError
    void konz_betolt();
    std::vector<db::Statement> saveStatements() const;
    // "Add" and "Del": rights, picker or question, statement, list read again
    void addSubstance();
    void deleteSubstance();

    QWidget* page() const { return page_; }
    QPlainTextEdit* textBox() const { return text_; }
    controls::DBGrid* grid() const { return grid_; }
    core::GradBtn* addButton() const { return add_; }
    core::GradBtn* delButton() const { return del_; }

private:
    QWidget* page_;
    QPlainTextEdit* text_;
    controls::DBGrid* grid_;
    core::GradBtn* add_;
    core::GradBtn* del_;
};

void registerKonzSection();

}  // namespace samples
