#pragma once
// The identification page of the sample editor: name, short description, date of
// sampling, type (geological, archaeological, other) with its sub-page, storage
// place and sampler. Its save is the only place where a sample is created.
// ident_page.cpp builds the page, ident_loadsave.cpp loads and saves it, and
// ident_buttons.cpp holds the pick, show and clear buttons of its reference fields.

#include "core/history/recordguard.h"
#include "samples/editor/section.h"
#include "samples/sections/identification/ident_sql.h"

#include <array>

class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace controls {
class IdField;
}

namespace samples {

class IdentSection : public Section {
public:
    explicit IdentSection(Tsamplem2& editor);

    std::vector<QWidget*> pages() override { return {page_}; }
    void beforeLoad() override;
    void fillFromSample(const db::Dataset& sample) override;
    void load() override;
    void clearForNewSample() override;
    std::vector<NodeRoute> routes() override;

    void ident_betolt();
    void ident_ment();
    // the external identifier's own save, beside the page's save
    void saveExternalId();
    // shows the chosen type's sub-page when the user may change the sample
    void typeSwitch();
    // 1 geological, 2 archaeological, 3 other (0: none chosen)
    int chosenType() const;
    void chooseType(int type);
    IdentValues values() const;

    // ---- controls -------------------------------------------------------------
    QWidget* page() const { return page_; }
    QLineEdit* sampleIdBox() const { return sampleId_; }
    QLineEdit* nameBox() const { return name_; }
    QLineEdit* shortBox() const { return short_; }
    QLineEdit* externalIdBox() const { return extId_; }
    QPushButton* externalIdSaveButton() const { return extIdSave_; }
    QCheckBox* dateCheck() const { return dateCheck_; }
    QDateEdit* dateEdit() const { return date_; }
    QRadioButton* typeButton(int type) const { return types_[size_t(type - 1)].radio; }
    QLabel* typeCaption(int type) const { return types_[size_t(type - 1)].caption; }
    QFrame* typeFrame(int type) const { return types_[size_t(type - 1)].frame; }
    QStackedWidget* subPages() const { return sub_; }
    QString subPageName() const;

    controls::IdField *storeName, *storeInst, *sampName, *sampInst;
    controls::IdField *geoLocality, *geoUnitGeo;  // geo_sit
    QLineEdit *geoCountry, *geoContinent;
    controls::IdField *artefact, *excLocality, *geoUnitArt;  // art_sit
    QLineEdit *artInstitute, *artCountry, *artCity, *excContinent, *excCountry;
    QPlainTextEdit* otherText;  // other_sit

private:
    struct TypeChoice {
        QFrame* frame;
        QRadioButton* radio;
        QLabel* caption;
    };

    QWidget* buildGeo();
    QWidget* buildArt();
    QWidget* buildOther();
    void wireButtons();

    void fill(const db::Dataset& row, bool wholeLoad);
    void details();
    void clearLoadFields();
    void clearGeo();
    void clearArt();
    void clearExcavation();
    void readLocality(const QString& id, controls::IdField* name, QLineEdit* continent, QLineEdit* country);
    void readArtefact(const QString& id);
    void setRecord();
    void rememberVersion();
    // ident_betolt; newVersion false: the version is the one just saved
    void reread(bool newVersion);
    void insertNew(const IdentValues& v);

    void pickPerson(controls::IdField* f);
    void pickInstitute(controls::IdField* f);
    void pickLocality(controls::IdField* f, QLineEdit* continent, QLineEdit* country);
    void pickGeoUnit(controls::IdField* f, bool needsRight);
    void pickArtefact();
    void showRecord(const QString& windowClass, controls::IdField* f, bool zeroIsNone);
    bool clearRight();

    QWidget* page_;
    QLineEdit* sampleId_;
    QLineEdit* name_;
    QLineEdit* short_;
    QLineEdit* extId_;
    QPushButton* extIdSave_;
    QCheckBox* dateCheck_;
    QDateEdit* date_;
    std::array<TypeChoice, 3> types_;
    QStackedWidget* sub_;
    core::RecordGuard guard_;  // the sample row's version shown
};

void registerIdentSection();

}  // namespace samples
