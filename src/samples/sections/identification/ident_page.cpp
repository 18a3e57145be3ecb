/*
 * Builds the identification page and wires its widgets. A head block holds the read-only sample
 * id, the name, the short description, an optional sampling date, an external identifier with its
 * own save button, and three framed radio buttons for the sample type. Two blocks of reference
 * fields hold the storage place and the sampler. A stacked widget holds one sub-page per type, and
 * choosing a type runs typeSwitch, which turns the stack only when the editor's ownerTest('N')
 * passes. The page's save and refresh go to the editor's bar as callbacks to ident_ment and
 * ident_betolt, and the editor's sampleIdChanged signal keeps the id box and the external save
 * button in step.
 */
#include "samples/sections/identification/ident_page.h"

#include "controls/clickchooses.h"
#include "controls/idfield.h"
#include "controls/titledblock.h"
#include "core/dates.h"
#include "core/look/gradbtn.h"
#include "samples/editor/samplem2_f.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace samples {
namespace {

// Every caller adds rows to *grid right after this call, so titledBlock must leave the block's
// grid layout there.
QWidget* block(const QString& title, QGridLayout** grid, QWidget* parent)
{
    return controls::titledBlock(title, grid, parent);
}

void addRow(QGridLayout* g, QLabel* label, QWidget* field)
{
    // Appending at rowCount puts each new pair below the last one used, so rows appear in the
    // order of the calls.
    const int r = g->rowCount();
    g->addWidget(label, r, 0);
    g->addWidget(field, r, 1);
}

void addBox(QGridLayout* g, const QString& label, QLineEdit** box, QWidget* parent)
{
    // readOnlyBox hands back the label through l, and that label goes into column 0 beside the
    // box.
    QLabel* l = nullptr;
    *box = controls::readOnlyBox(label, &l, parent);
    addRow(g, l, *box);
}

// Indexed by type minus one: 0 geological, 1 archaeological, 2 other, for the captions and the
// frame borders built in the constructor.
const QString typeCaptions[3] = {QStringLiteral("Geological S."), QStringLiteral("Archaeological S."), QStringLiteral("Other")};
const QColor typeColours[3] = {QColor(120, 150, 90), QColor(176, 112, 64), QColor(110, 120, 160)};

// Each reference field on the page gets all three buttons: pick, show and clear.
constexpr int All = controls::IdField::Pick | controls::IdField::Show | controls::IdField::Clear;

}  // namespace

IdentSection::IdentSection(Tsamplem2& editor) : Section(editor)
{
    page_ = new QWidget;
    page_->setObjectName(QStringLiteral("identification"));
    page_->setAccessibleName(QStringLiteral("Identification"));

    QGridLayout* head = nullptr;
    QWidget* headBlock = block(QStringLiteral(" Identification"), &head, page_);
    addBox(head, QStringLiteral("Sample ID:"), &sampleId_, page_);
    sampleId_->setMaximumWidth(120);
    // The helper captures head and page_ by reference, so it must only be used while both are set,
    // which is within this constructor.
    auto edit = [&](const QString& label) {
        auto* l = new QLabel(label, page_);
        auto* e = new QLineEdit(page_);
        e->setAccessibleName(label);
        l->setBuddy(e);
        addRow(head, l, e);
        return e;
    };
    name_ = edit(QStringLiteral("Samplename:"));
    short_ = edit(QStringLiteral("Short Desc.:"));

    auto* dateLabel = new QLabel(QStringLiteral("Date of Sampling:"), page_);
    auto* dateRow = new QWidget(page_);
    auto* dh = new QHBoxLayout(dateRow);
    dh->setContentsMargins(0, 0, 0, 0);
    dateCheck_ = new QCheckBox(dateRow);
    dateCheck_->setAccessibleName(QStringLiteral("Date of Sampling: given"));
    date_ = new QDateEdit(dateRow);
    core::setupDateEdit(date_);
    // Today's date is shown but stays disabled; the check box's toggled signal drives setEnabled,
    // so the date is editable only while the box is ticked.
    date_->setDate(QDate::currentDate());
    date_->setAccessibleName(dateLabel->text());
    date_->setEnabled(false);
    QObject::connect(dateCheck_, &QCheckBox::toggled, date_, &QWidget::setEnabled);
    dateLabel->setBuddy(date_);
    dh->addWidget(dateCheck_);
    dh->addWidget(date_);
    dh->addStretch(1);
    addRow(head, dateLabel, dateRow);

    // the external identifier has a save of its own: a label may be printed for it
    // while the rest of the page is being edited
    auto* extLabel = new QLabel(QStringLiteral("IGSN/Inv.:"), page_);
    auto* extRow = new QWidget(page_);
    auto* eh = new QHBoxLayout(extRow);
    eh->setContentsMargins(0, 0, 0, 0);
    extId_ = new QLineEdit(extRow);
    extId_->setObjectName(QStringLiteral("externalId"));
    extId_->setAccessibleName(extLabel->text());
    // The 200 only bounds typing; the length that is stored is decided by the check in the save.
    extId_->setMaxLength(200);  // room for a DOI form; the check sets the stored length
    extId_->setToolTip(QStringLiteral("IGSN (also \"IGSN:...\" or its DOI) or inventory number"));
    extIdSave_ = new core::GradBtn(QStringLiteral("Save ID"), extRow);
    // Without auto-default, Enter in another field of the page does not press this button; Enter
    // in extId_ reaches saveExternalId through returnPressed instead.
    extIdSave_->setAutoDefault(false);
    QObject::connect(extIdSave_, &QPushButton::clicked, page_, [this] { saveExternalId(); });
    QObject::connect(extId_, &QLineEdit::returnPressed, page_, [this] { saveExternalId(); });
    extLabel->setBuddy(extId_);
    eh->addWidget(extId_, 1);
    eh->addWidget(extIdSave_);
    addRow(head, extLabel, extRow);

    auto* typeLabel = new QLabel(QStringLiteral("Sample type:"), page_);
    auto* typeRow = new QWidget(page_);
    auto* th = new QHBoxLayout(typeRow);
    th->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(page_);
    // The button-group id i+1 follows the 1-based type numbers that chosenType and chooseType use.
    for (int i = 0; i < 3; ++i) {
        TypeChoice& c = types_[size_t(i)];
        c.frame = new QFrame(typeRow);
        c.frame->setObjectName(QStringLiteral("typeFrame%1").arg(i + 1));
        // The selector names the frame by its object name because QLabel derives from QFrame; a
        // bare QFrame selector would also draw the border around the caption.
        c.frame->setStyleSheet(QStringLiteral("QFrame#typeFrame%1 { border: 2px solid %2; border-radius: 4px; }")
                                   .arg(i + 1)
                                   .arg(typeColours[i].name()));
        c.frame->setCursor(Qt::PointingHandCursor);
        auto* fh = new QHBoxLayout(c.frame);
        fh->setContentsMargins(6, 3, 8, 3);
        c.radio = new QRadioButton(c.frame);
        c.radio->setAccessibleName(typeCaptions[i]);
        c.caption = new QLabel(typeCaptions[i], c.frame);
        c.caption->setBuddy(c.radio);
        fh->addWidget(c.radio);
        fh->addWidget(c.caption);
        controls::clickChooses(c.radio, {c.frame, c.caption});
        group->addButton(c.radio, i + 1);
        th->addWidget(c.frame);
        // Both the button turning on and the one turning off emit toggled, so acting only on true
        // runs typeSwitch once per change.
        QObject::connect(c.radio, &QRadioButton::toggled, page_, [this](bool on) {
            if (on) typeSwitch();
        });
    }
    th->addStretch(1);
    typeLabel->setBuddy(types_[0].radio);
    addRow(head, typeLabel, typeRow);

    QGridLayout* store = nullptr;
    QWidget* storeBlock = block(QStringLiteral(" Samples storage places"), &store, page_);
    storeName = new controls::IdField(QStringLiteral("Name:"), All, storeBlock);
    storeInst = new controls::IdField(QStringLiteral("Instit.:"), All, storeBlock);
    addRow(store, storeName->label(), storeName);
    addRow(store, storeInst->label(), storeInst);
    QGridLayout* samp = nullptr;
    QWidget* sampBlock = block(QStringLiteral(" Sampled by"), &samp, page_);
    sampName = new controls::IdField(QStringLiteral("Name:"), All, sampBlock);
    sampInst = new controls::IdField(QStringLiteral("Instit.:"), All, sampBlock);
    addRow(samp, sampName->label(), sampName);
    addRow(samp, sampInst->label(), sampInst);
    // the same captions twice on the page: tell them apart for screen readers
    storeName->nameBox()->setAccessibleName(QStringLiteral("Storage place Name:"));
    storeInst->nameBox()->setAccessibleName(QStringLiteral("Storage place Instit.:"));
    sampName->nameBox()->setAccessibleName(QStringLiteral("Sampled by Name:"));
    sampInst->nameBox()->setAccessibleName(QStringLiteral("Sampled by Instit.:"));
    auto* people = new QHBoxLayout;
    people->addWidget(storeBlock);
    people->addWidget(sampBlock);

    // The order geological, archaeological, other matters: typeSwitch picks index type minus one.
    sub_ = new QStackedWidget(page_);
    sub_->addWidget(buildGeo());
    sub_->addWidget(buildArt());
    sub_->addWidget(buildOther());

    PageActions actions;
    actions.save = [this] { ident_ment(); };
    // Saving is allowed only when the editor's ownerTest passes for 'I'.
    actions.saveRight = [this] { return this->editor().ownerTest(QLatin1Char('I')); };
    actions.saveWait = Wait::None;  // the save starts its indicator after the question
    // Refresh shows the Proc wait indicator while ident_betolt runs.
    actions.refresh = [this] { ident_betolt(); };
    actions.refreshWait = Wait::Proc;
    actions.rereadLinks = false;

    auto* v = new QVBoxLayout(page_);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    v->addWidget(headBlock);
    v->addLayout(people);
    v->addWidget(sub_, 1);
    // The editor builds the save and refresh bar from the actions set above.
    v->addWidget(editor.saveRefreshBar(page_, actions));

    QObject::connect(&editor, &Tsamplem2::sampleIdChanged, sampleId_, [this](const QString& id) {
        sampleId_->setText(id);
        // a new sample gets its identifier once it exists
        extIdSave_->setEnabled(!id.isEmpty());
    });
    // Disabled until sampleIdChanged delivers a non-empty id, so a sample that does not exist yet
    // cannot save its external identifier.
    extIdSave_->setEnabled(false);
    wireButtons();
    // The read-only sample id is left out of the chain; tabbing runs from the name through the
    // date to the external id and its save button.
    QWidget::setTabOrder(name_, short_);
    QWidget::setTabOrder(short_, dateCheck_);
    QWidget::setTabOrder(dateCheck_, date_);
    QWidget::setTabOrder(date_, extId_);
    QWidget::setTabOrder(extId_, extIdSave_);
}

QWidget* IdentSection::buildGeo()
{
    auto* w = new QWidget;
    // subPageName reports this object name, "geo_sit", while the sub-page is shown.
    w->setObjectName(QStringLiteral("geo_sit"));
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    QGridLayout* g = nullptr;
    QWidget* b = block(QStringLiteral(" Locality of Geological Samples"), &g, w);
    geoLocality = new controls::IdField(QStringLiteral("Locality:"), All, b);
    addRow(g, geoLocality->label(), geoLocality);
    // Country and continent are read-only boxes; only the locality and the geological unit have
    // buttons.
    addBox(g, QStringLiteral("Country:"), &geoCountry, b);
    addBox(g, QStringLiteral("Continent:"), &geoContinent, b);
    geoUnitGeo = new controls::IdField(QStringLiteral("Geo.Unit:"), All, b);
    addRow(g, geoUnitGeo->label(), geoUnitGeo);
    v->addWidget(b);
    v->addStretch(1);
    return w;
}

QWidget* IdentSection::buildArt()
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("art_sit"));
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    QGridLayout* g = nullptr;
    QWidget* b = block(QStringLiteral(" Artefact"), &g, w);
    artefact = new controls::IdField(QStringLiteral("Artefact:"), All, b);
    addRow(g, artefact->label(), artefact);
    QGridLayout* sg = nullptr;
    QWidget* store = block(QStringLiteral(" Storage place of the artefact"), &sg, b);
    addBox(sg, QStringLiteral("Institute:"), &artInstitute, store);
    addBox(sg, QStringLiteral("Country:"), &artCountry, store);
    addBox(sg, QStringLiteral("City:"), &artCity, store);
    // The nested storage block spans both columns of the artefact grid, in a new row below the
    // artefact.
    g->addWidget(store, g->rowCount(), 0, 1, 2);
    QGridLayout* eg = nullptr;
    QWidget* exc = block(QStringLiteral(" Locality of the excavation"), &eg, b);
    excLocality = new controls::IdField(QStringLiteral("Excavation:"), All, exc);
    addRow(eg, excLocality->label(), excLocality);
    addBox(eg, QStringLiteral("Continent:"), &excContinent, exc);
    addBox(eg, QStringLiteral("Country:"), &excCountry, exc);
    geoUnitArt = new controls::IdField(QStringLiteral("Geo.Unit:"), All, exc);
    addRow(eg, geoUnitArt->label(), geoUnitArt);
    g->addWidget(exc, g->rowCount(), 0, 1, 2);
    // Country, continent and geological unit appear twice on this sub-page; these names tell the
    // two sets apart for screen readers.
    artCountry->setAccessibleName(QStringLiteral("Artefact Country:"));
    excCountry->setAccessibleName(QStringLiteral("Excavation Country:"));
    excContinent->setAccessibleName(QStringLiteral("Excavation Continent:"));
    geoUnitArt->nameBox()->setAccessibleName(QStringLiteral("Excavation Geo.Unit:"));
    v->addWidget(b);
    v->addStretch(1);
    return w;
}

QWidget* IdentSection::buildOther()
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("other_sit"));
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new core::GradLabel(QStringLiteral(" Other"), w));
    otherText = new QPlainTextEdit(w);
    otherText->setAccessibleName(QStringLiteral("Other"));
    v->addWidget(otherText, 1);
    return w;
}

// The route's page name is the object name given to page_ in the constructor.
std::vector<NodeRoute> IdentSection::routes() { return {NodeRoute::showPage({1}, QStringLiteral("identification"))}; }

// ---- type ------------------------------------------------------------------------

int IdentSection::chosenType() const
{
    // The button group is exclusive, so at most one radio is checked and the first hit is the
    // chosen type.
    for (int t = 1; t <= 3; ++t)
        if (typeButton(t)->isChecked()) return t;
    return 0;
}

void IdentSection::chooseType(int type)
{
    // A type outside 1..3 falls back to 3; chooseType(0) or chooseType(7) checks "Other". Checking
    // the radio emits toggled and so runs typeSwitch.
    if (type < 1 || type > 3) type = 3;
    typeButton(type)->setChecked(true);
}

QString IdentSection::subPageName() const { return sub_->currentWidget()->objectName(); }

void IdentSection::typeSwitch()
{
    const int t = chosenType();
    // No type chosen yet: the stack stays as it is.
    if (t == 0) return;
    // Type 2 shows index 1, art_sit. Without the right the radio changes but the stack keeps
    // showing the previous sub-page.
    if (editor().ownerTest(QLatin1Char('N'))) sub_->setCurrentIndex(t - 1);
}

void registerIdentSection()
{
    // The section is registered under the key "ident" at the identification stage, with a factory
    // that builds it for a given editor.
    registerSection({QStringLiteral("ident"), stage::Identification, false,
                     [](Tsamplem2& e) { return std::make_unique<IdentSection>(e); }});
}

}  // namespace samples
