/*
 * Builds the sample search panel and runs its search. A top bar holds four buttons; below it, a
 * scroll area holds fold groups that the build steps add in order, top to bottom. Each field a
 * build step makes is filed under a string key in one of the maps texts_, ids_, choices_, ranges_
 * and dates_, and each line list is filed in lists_ by its Group. szurotorol, criteria, stored and
 * setStored all work by walking these maps, so a field left out of them is never cleared, read,
 * saved or restored. keresoClick turns criteria() into a statement and opens the sample list with
 * it.
 */
#include "samples/search/search_panel.h"

#include "controls/formrow.h"
#include "controls/idfield.h"
#include "controls/keplet_combo.h"
#include "controls/keplet_lb.h"
#include "core/datam.h"
#include "core/look/gradbtn.h"
#include "core/wait/pwait_procf.h"
#include "samples/list/samplet2_form.h"
#include "samples/search/saved_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>
#include <optional>

namespace samples::search {

Panel::Panel(Tsamplet2& list, QWidget* parent) : QWidget(parent), list_(list)
{
    setObjectName(QStringLiteral("searchPanel"));
    auto* start = new core::GradBtn(QStringLiteral("Filter Start"), this);
    auto* clear = new core::GradBtn(QStringLiteral("X"), this);
    clear->setToolTip(QStringLiteral("Delete all filter"));
    clear->setAccessibleName(QStringLiteral("Delete all filter"));
    // the hints say the opposite of what the buttons do; users know them so
    auto* fold = new core::GradBtn(QStringLiteral("\u25b2"), this);
    fold->setToolTip(QStringLiteral("Open all"));
    fold->setAccessibleName(QStringLiteral("Open all"));
    auto* unfold = new core::GradBtn(QStringLiteral("\u25bc"), this);
    unfold->setToolTip(QStringLiteral("Close all"));
    unfold->setAccessibleName(QStringLiteral("Close all"));
    // Only these four top buttons go into buttons_, so button() finds none of the groups' "+"
    // buttons. autoDefault is off so that none of them acts as a default button when Enter is
    // pressed.
    for (core::GradBtn* b : {start, clear, fold, unfold}) {
        b->setAutoDefault(false);
        buttons_.push_back(b);
    }
    for (core::GradBtn* b : {clear, fold, unfold}) b->setFixedWidth(30);
    connect(start, &QPushButton::clicked, this, &Panel::keresoClick);
    connect(clear, &QPushButton::clicked, this, &Panel::szurotorol);
    connect(fold, &QPushButton::clicked, this, &Panel::collapseAll);
    connect(unfold, &QPushButton::clicked, this, &Panel::expandAll);
    auto* top = new QHBoxLayout;
    top->setSpacing(3);
    // The start button takes all spare width (stretch 1). The other three are fixed at 30 px by
    // the loop above.
    top->addWidget(start, 1);
    top->addWidget(clear);
    top->addWidget(fold);
    top->addWidget(unfold);

    // content_'s layout must exist before the build steps, because group() adds each FoldGroup to
    // content_->layout(). The order of the calls below is the order the groups appear on screen.
    // The stretch is added after them so the groups stay packed at the top.
    content_ = new QWidget;
    auto* groupsLayout = new QVBoxLayout(content_);
    groupsLayout->setContentsMargins(0, 0, 0, 0);
    groupsLayout->setSpacing(2);
    buildSaved();
    buildBasic();
    buildPlaces();
    buildPeople();
    buildAppearance();
    buildMinerals();
    buildValues();
    buildChemistry();
    buildRegisters();
    groupsLayout->addStretch(1);
    auto* scroll = new QScrollArea(this);
    // widgetResizable makes content_ follow the viewport's width. With the horizontal bar off, the
    // rows shrink to fit instead of scrolling sideways.
    scroll->setWidget(content_);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 6, 0, 0);
    v->setSpacing(4);
    v->addLayout(top);
    v->addWidget(scroll, 1);
    connectPickers();
    // Runs once every group is built. szurotorol sets all fields to their blank state, dates to
    // today. collapseAll then starts every group closed.
    szurotorol();
    collapseAll();
}

// Returns the first top-bar button whose text, tooltip or accessible name matches, or nullptr. For
// example, "Open all" returns the ▲ button, which is connected to collapseAll.
core::GradBtn* Panel::button(const QString& textOrHint) const
{
    for (core::GradBtn* b : buttons_)
        if (b->text() == textOrHint || b->toolTip() == textOrHint || b->accessibleName() == textOrHint) return b;
    return nullptr;
}

// Plain text fields are checked first and the name boxes of pick fields second. A key found in
// neither map gives nullptr.
QLineEdit* Panel::text(const QString& key) const
{
    if (QLineEdit* e = texts_.value(key)) return e;
    if (controls::IdField* f = ids_.value(key)) return f->nameBox();
    return nullptr;
}

FoldGroup* Panel::group(const QString& header)
{
    // The group is appended to groups_, so collapseAll and expandAll reach it.
    auto* g = new FoldGroup(header, content_);
    content_->layout()->addWidget(g);
    groups_.push_back(g);
    return g;
}

// Puts the field in the grid's next row, with the label in column 0 and the edit spanning columns
// 1–2. The key is what criteria() and setStored() use to read and write the field.
QLineEdit* Panel::textRow(FoldGroup* g, const QString& label, const QString& key)
{
    auto* e = new QLineEdit(g->body());
    const int row = g->grid()->rowCount();
    g->grid()->addWidget(controls::buddyLabel(label, e, g->body()), row, 0);
    g->grid()->addWidget(e, row, 1, 1, 2);
    texts_.insert(key, e);
    return e;
}

controls::IdField* Panel::pickRow(FoldGroup* g, const QString& label, const QString& key, bool typed, int buttons)
{
    // Pick and Clear are always added to the buttons the caller asks for. An untyped field is
    // read-only, so its name can change only through a pick or a restore.
    auto* f = new controls::IdField(label, buttons | controls::IdField::Pick | controls::IdField::Clear, g->body());
    f->nameBox()->setReadOnly(!typed);
    // a typed name is no longer the picked entry: a saved search keeps the text
    if (typed) connect(f->nameBox(), &QLineEdit::textEdited, f, [f] { f->setId({}); });
    const int row = g->grid()->rowCount();
    g->grid()->addWidget(f->label(), row, 0);
    g->grid()->addWidget(f, row, 1, 1, 2);
    ids_.insert(key, f);
    // The Clear button's click is handled by the field's own clear().
    connect(f, &controls::IdField::clearClicked, f, &controls::IdField::clear);
    return f;
}

RangeRows* Panel::rangeRow(FoldGroup* g, const QString& label, const QString& key, RangeRows::Kind kind)
{
    // A range can be two grid rows tall (C1 V1 / A C2 V2), so its label is aligned to the top. The
    // label's buddy is the first comparison box.
    auto* r = new RangeRows(kind, label, g->body());
    const int row = g->grid()->rowCount();
    auto* l = new QLabel(label, g->body());
    l->setBuddy(r->c1());
    g->grid()->addWidget(l, row, 0, Qt::AlignTop);
    g->grid()->addWidget(r, row, 1);
    ranges_.insert(key, r);
    return r;
}

// Makes a two-row block: first comparison and date in row 0, second comparison and date in row 1,
// and the and/or box spanning both rows in column 2. The parts are filed as key + ".c1", ".d1",
// ".ao", ".c2" and ".d2".
void Panel::dateRows(FoldGroup* g, const QString& label, const QString& key)
{
    auto* w = new QWidget(g->body());
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(3);
    auto date = [&](const QString& k) {
        auto* d = new QDateEdit(w);
        d->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
        d->setCalendarPopup(true);
        dates_.insert(k, d);
        return d;
    };
    auto cmp = [&](const QString& k, const QStringList& items, int width) {
        QComboBox* b = choiceBox(items, w);
        b->setFixedWidth(width);
        choices_.insert(k, b);
        return b;
    };
    // The label minus its last character names the parts for accessibility. For example, "Date of
    // Sam.:" gives "Date of Sam.", "Date of Sam. comparison" and so on.
    const QString base = label.chopped(1);
    QComboBox* c1 = cmp(key + QStringLiteral(".c1"), dateComparisons(), 52);
    c1->setAccessibleName(base + QStringLiteral(" comparison"));
    grid->addWidget(c1, 0, 0);
    grid->addWidget(date(key + QStringLiteral(".d1")), 0, 1);
    dates_.value(key + QStringLiteral(".d1"))->setAccessibleName(base);
    QComboBox* ao = cmp(key + QStringLiteral(".ao"), dateAndOrItems(), 58);
    ao->setAccessibleName(base + QStringLiteral(" and/or"));
    grid->addWidget(ao, 0, 2, 2, 1);
    QComboBox* c2 = cmp(key + QStringLiteral(".c2"), dateComparisons(), 52);
    c2->setAccessibleName(base + QStringLiteral(" second comparison"));
    grid->addWidget(c2, 1, 0);
    grid->addWidget(date(key + QStringLiteral(".d2")), 1, 1);
    dates_.value(key + QStringLiteral(".d2"))->setAccessibleName(base + QStringLiteral(" second date"));
    grid->setColumnStretch(1, 1);
    const int row = g->grid()->rowCount();
    auto* l = new QLabel(label, g->body());
    l->setBuddy(c1);
    g->grid()->addWidget(l, row, 0, Qt::AlignTop);
    g->grid()->addWidget(w, row, 1, 1, 2);
}

// The list is filed in lists_ by its Group's value. A group that never gets a list leaves its slot
// empty, which is why szurotorol, criteria and setStored test each slot for null.
LineList* Panel::listRows(FoldGroup* g, Group which, const QString& what)
{
    auto* l = new LineList(what, g->body());
    g->grid()->addWidget(l, g->grid()->rowCount(), 0, 1, 3);
    lists_[int(which)] = l;
    return l;
}

// The button goes in the row the caller gives, which is usually the row of the range or pick it
// adds from. Its click calls addLine with the same key, copied into the lambda, and "add." + key
// becomes its object name.
core::GradBtn* Panel::addButton(FoldGroup* g, const QString& which, int row, int col)
{
    auto* b = new core::GradBtn(QStringLiteral("+"), g->body());
    b->setAutoDefault(false);
    b->setFixedSize(26, 22);
    b->setToolTip(QStringLiteral("Add"));
    b->setAccessibleName(QStringLiteral("Add ") + which);
    b->setObjectName(QStringLiteral("add.") + which);
    g->grid()->addWidget(b, row, col, Qt::AlignTop);
    connect(b, &QPushButton::clicked, this, [this, which] { addLine(which); });
    return b;
}

void Panel::buildSaved()
{
    FoldGroup* g = group(QStringLiteral(" Saved searches"));
    saved_ = new SavedSearches(*this, g->body());
    g->grid()->addWidget(saved_, 0, 0, 1, 3);
    // The header click is also what toggles the group, so isOpen() is tested here. The saved list
    // reloads only when the click leaves the group open. saved_ is the connection's context
    // object.
    connect(g->header(), &QPushButton::clicked, saved_, [this, g] {
        if (g->isOpen()) saved_->reload();
    });
}

void Panel::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Spontaneous show events come from the window system, for example a restore from minimized.
    // Only shows requested by the program reload the saved searches.
    if (!e->spontaneous()) saved_->reload();
}

void Panel::buildBasic()
{
    FoldGroup* g = group(QStringLiteral(" Basic"));
    textRow(g, QStringLiteral("Sample name:"), QStringLiteral("name"));
    textRow(g, QStringLiteral("IGSN/Inv.:"), QStringLiteral("extid"));
    textRow(g, QStringLiteral("Short Desc.:"), QStringLiteral("desc"));
    dateRows(g, QStringLiteral("Date of Sam.:"), QStringLiteral("date"));
    // Item 0 is a single space, which stands for no type chosen.
    QComboBox* type = choiceBox({" ", "1 - Geological", "2 - Archeological", "3 - Other"}, g->body());
    choices_.insert(QStringLiteral("type"), type);
    const int row = g->grid()->rowCount();
    g->grid()->addWidget(controls::buddyLabel(QStringLiteral("Type:"), type, g->body()), row, 0);
    g->grid()->addWidget(type, row, 1, 1, 2);
}

void Panel::buildPlaces()
{
    FoldGroup* a = group(QStringLiteral(" Artefact"));
    pickRow(a, QStringLiteral("Artefact:"), QStringLiteral("art"), true, controls::IdField::Show);
    textRow(a, QStringLiteral("Institute:"), QStringLiteral("art.lab"));
    textRow(a, QStringLiteral("Country:"), QStringLiteral("art.orszag"));
    textRow(a, QStringLiteral("City:"), QStringLiteral("art.varos"));
    FoldGroup* l = group(QStringLiteral(" Locality of Geological Samples/Excavation"));
    pickRow(l, QStringLiteral("Locality:"), QStringLiteral("loc"), true, controls::IdField::Show);
    textRow(l, QStringLiteral("Continent:"), QStringLiteral("kont"));
    textRow(l, QStringLiteral("Country:"), QStringLiteral("orszag"));
    textRow(l, QStringLiteral("Geo.Unit:"), QStringLiteral("region"));
    // RightToLeft puts the check box after its text. The check box is read directly by criteria
    // and setStored as "children", not through a map.
    children_ = new QCheckBox(QStringLiteral("The children too:"), l->body());
    children_->setLayoutDirection(Qt::RightToLeft);
    l->grid()->addWidget(children_, l->grid()->rowCount(), 0, 1, 2, Qt::AlignLeft);
}

void Panel::buildPeople()
{
    // Both groups get the same two rows. The prefixes make the keys "tnev", "tlab", "sznev" and
    // "szlab".
    for (const auto& [header, prefix] : {std::pair{" Samples storage places", "t"}, std::pair{" Sampled by", "sz"}}) {
        FoldGroup* g = group(QLatin1String(header));
        pickRow(g, QStringLiteral("Name:"), QLatin1String(prefix) + QStringLiteral("nev"), true, controls::IdField::Show);
        pickRow(g, QStringLiteral("Instit.:"), QLatin1String(prefix) + QStringLiteral("lab"), true, controls::IdField::Show);
    }
}

void Panel::buildAppearance()
{
    FoldGroup* p = group(QStringLiteral(" Physical properties"));
    // The blank item comes first, so the combo's index i + 1 corresponds to
    // physicalProperties()[i].
    QStringList props{QStringLiteral(" ")};
    for (const Named& n : physicalProperties()) props << QString::fromUtf8(n.caption);
    phisChoice_ = choiceBox(props, p->body());
    int row = p->grid()->rowCount();
    p->grid()->addWidget(controls::buddyLabel(QStringLiteral("Phis.prop.:"), phisChoice_, p->body()), row, 0);
    p->grid()->addWidget(phisChoice_, row, 1, 1, 2);
    // The row is taken before rangeRow adds the range, so the "+" button lands beside the value
    // rows.
    row = p->grid()->rowCount();
    rangeRow(p, QStringLiteral("Value:"), QStringLiteral("phis"), RangeRows::Number);
    addButton(p, QStringLiteral("phis"), row);
    listRows(p, Group::Physical, QStringLiteral("Physical properties"));

    FoldGroup* c = group(QStringLiteral(" Color and Fabric"));
    pickRow(c, QStringLiteral("Color:"), QStringLiteral("color"), true, 0);
    // Unlike the other ranges, MGS has no add button or list. criteria() and setStored() read and
    // write its five parts as "mgs.c1" through "mgs.v2".
    RangeRows* mgs = rangeRow(c, QStringLiteral("MGS:"), QStringLiteral("mgs"), RangeRows::Number);
    mgs->setToolTip(QStringLiteral("MGS in mm"));
    pickRow(c, QStringLiteral("Bound.shp:"), QStringLiteral("bound"), true, 0);
    pickRow(c, QStringLiteral("Fabric:"), QStringLiteral("fabric"), true, 0);
    pickRow(c, QStringLiteral("Fabr.Type:"), QStringLiteral("fabtype"), true, 0);
}

void Panel::buildMinerals()
{
    const struct {
        const char* header;
        const char* key;
        Group group;
    } techniques[] = {{" Macroscopical Investigation", "mac", Group::Macro},
                      {" Microscopical Investigation", "mic", Group::Micro},
                      {" Cathodoluminescence investigation", "cl", Group::Cl}};
    for (const auto& t : techniques) {
        const QString key = QLatin1String(t.key);
        FoldGroup* g = group(QLatin1String(t.header));
        const int row = g->grid()->rowCount();
        // The mineral pick is made spanning columns 1–2 and then moved to column 1 alone, so the
        // ".contain" add button can sit in the same row.
        controls::IdField* f = pickRow(g, QStringLiteral("Mineral:"), key + QStringLiteral(".mineral"), false, 0);
        g->grid()->removeWidget(f);
        g->grid()->addWidget(f, row, 1);
        addButton(g, key + QStringLiteral(".contain"), row);
        int r = g->grid()->rowCount();
        // The Value rows use the Scale kind, which compares positions on the mineral scale. PValue
        // is a plain number. Each row's add button is placed in that row, using the row count
        // taken before the row was added.
        rangeRow(g, QStringLiteral("Value:"), key + QStringLiteral(".value"), RangeRows::Scale);
        addButton(g, key + QStringLiteral(".value"), r);
        r = g->grid()->rowCount();
        rangeRow(g, QStringLiteral("PValue:"), key + QStringLiteral(".pvalue"), RangeRows::Number);
        addButton(g, key + QStringLiteral(".pvalue"), r);
        // The list caption is the group header without its leading space.
        listRows(g, t.group, QString::fromLatin1(t.header).trimmed());
    }
}

void Panel::buildValues()
{
    FoldGroup* iso = group(QStringLiteral(" Isotopical Investigation"));
    // Item 0 is blank, and szurotorol returns the combo to it.
    isoChoice_ = new controls::Tkeplet_Combo(iso->body());
    isoChoice_->addItem(QStringLiteral(" "));
    for (const Named& q : isotopeQuantities()) isoChoice_->addItem(QString::fromUtf8(q.caption));
    int row = iso->grid()->rowCount();
    iso->grid()->addWidget(controls::buddyLabel(QStringLiteral("Name:"), isoChoice_, iso->body()), row, 0);
    iso->grid()->addWidget(isoChoice_, row, 1, 1, 2);
    row = iso->grid()->rowCount();
    rangeRow(iso, QStringLiteral("Value:"), QStringLiteral("iso"), RangeRows::Number);
    addButton(iso, QStringLiteral("iso"), row);
    listRows(iso, Group::Isotope, QStringLiteral("Isotopical Investigation"));
}

void Panel::buildChemistry()
{
    FoldGroup* g = group(QStringLiteral(" Chemical investigation"));
    pickRow(g, QStringLiteral("Methode:"), QStringLiteral("chem.method"), true, 0);
    pickRow(g, QStringLiteral("Institute:"), QStringLiteral("chem.lab"), true, controls::IdField::Show);
    textRow(g, QStringLiteral("Ext.ID:"), QStringLiteral("chem.ext"));
    dateRows(g, QStringLiteral("Date:"), QStringLiteral("chem.date"));
    pickRow(g, QStringLiteral("Name:"), QStringLiteral("chem.name"), true, controls::IdField::Show);
    // the element: its formula name drawn in a one-line formula list
    elementBox_ = new controls::Tkeplet_lb(g->body());
    elementBox_->setFixedHeight(26);
    elementBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* pickElement = new core::GradBtn(QStringLiteral("..."), g->body());
    pickElement->setObjectName(QStringLiteral("pick.element"));
    auto* clearElement = new core::GradBtn(QStringLiteral("X"), g->body());
    for (auto* b : {pickElement, clearElement}) {
        b->setAutoDefault(false);
        b->setFixedSize(24, 22);
    }
    pickElement->setAccessibleName(QStringLiteral("Pick Element"));
    clearElement->setAccessibleName(QStringLiteral("Clear Element"));
    connect(pickElement, &QPushButton::clicked, this, [this] {
        // the search takes one element of any kind
        setElement(core::dm().elemtorzs(elementId_, QString()));
    });
    connect(clearElement, &QPushButton::clicked, this, [this] {
        // Clearing empties both the stored id and the shown formula, so the two stay in step.
        elementId_.clear();
        elementBox_->clear();
    });
    auto* elementRow = new QHBoxLayout;
    elementRow->setSpacing(2);
    elementRow->addWidget(elementBox_, 1);
    elementRow->addWidget(pickElement);
    elementRow->addWidget(clearElement);
    int row = g->grid()->rowCount();
    g->grid()->addWidget(controls::buddyLabel(QStringLiteral("Element\nand Oxid"), elementBox_, g->body()), row, 0);
    g->grid()->addLayout(elementRow, row, 1, 1, 2);
    row = g->grid()->rowCount();
    rangeRow(g, QStringLiteral("Value:"), QStringLiteral("chem"), RangeRows::Number);
    addButton(g, QStringLiteral("chem"), row);
    listRows(g, Group::Chemistry, QStringLiteral("Chemical investigation"));

    FoldGroup* esr = group(QStringLiteral(" ESR"));
    row = esr->grid()->rowCount();
    // The ESR name cannot be typed. It is pickRow's field under "esr.name", while the chosen
    // column is kept in esrColumn_.
    pickRow(esr, QStringLiteral("Name:"), QStringLiteral("esr.name"), false, 0);
    row = esr->grid()->rowCount();
    rangeRow(esr, QStringLiteral("Value:"), QStringLiteral("esr"), RangeRows::Number);
    addButton(esr, QStringLiteral("esr"), row);
    listRows(esr, Group::Esr, QStringLiteral("ESR"));

    FoldGroup* fa = group(QStringLiteral(" FA and QTA"));
    faName_ = new controls::Tkeplet_lb(fa->body());
    faName_->setFixedHeight(26);
    faName_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* pickFa = new core::GradBtn(QStringLiteral("..."), fa->body());
    pickFa->setAutoDefault(false);
    pickFa->setFixedSize(24, 22);
    pickFa->setAccessibleName(QStringLiteral("Pick FA and QTA name"));
    // faColumn_ is passed to the picker together with "fa", and setQuantity stores the result for
    // the FA/QTA group.
    connect(pickFa, &QPushButton::clicked, this, [this] { setQuantity(Group::FaQta, core::dm().enevektorzs(faColumn_, QStringLiteral("fa"))); });
    row = fa->grid()->rowCount();
    fa->grid()->addWidget(controls::buddyLabel(QStringLiteral("Name:"), faName_, fa->body()), row, 0);
    fa->grid()->addWidget(faName_, row, 1);
    fa->grid()->addWidget(pickFa, row, 2);
    row = fa->grid()->rowCount();
    rangeRow(fa, QStringLiteral("Value:"), QStringLiteral("fa"), RangeRows::Number);
    addButton(fa, QStringLiteral("fa"), row);
    listRows(fa, Group::FaQta, QStringLiteral("FA and QTA"));
}

void Panel::buildRegisters()
{
    const struct {
        const char* header;
        const char* key;
        Group group;
    } registers[] = {{" Conservation and restauration", "konz", Group::Conservation}, {" Literature", "lit", Group::Literature}};
    for (const auto& r : registers) {
        FoldGroup* g = group(QLatin1String(r.header));
        const int row = g->grid()->rowCount();
        // As with the minerals, the untyped pick is moved to column 1 so its add button shares the
        // row.
        controls::IdField* f = pickRow(g, QStringLiteral("Name:"), QLatin1String(r.key), false, 0);
        g->grid()->removeWidget(f);
        g->grid()->addWidget(f, row, 1);
        addButton(g, QLatin1String(r.key), row);
        listRows(g, r.group, QString::fromLatin1(r.header).trimmed());
    }
}

void Panel::collapseAll()
{
    for (FoldGroup* g : groups_) g->setOpen(false);
}

void Panel::expandAll()
{
    for (FoldGroup* g : groups_) g->setOpen(true);
}

// Every mapped field is reset, then each field kept outside the maps is reset one by one. A
// QDateEdit cannot be empty, so dates go to today instead. Lists are cleared only where a slot
// holds one.
void Panel::szurotorol()
{
    for (QLineEdit* e : texts_) e->clear();
    for (controls::IdField* f : ids_) f->clear();
    for (QComboBox* b : choices_) chooseBlank(b);
    for (RangeRows* r : ranges_) r->clear();
    for (QDateEdit* d : dates_) d->setDate(QDate::currentDate());
    for (LineList* l : lists_)
        if (l) l->clear();
    chooseBlank(phisChoice_);
    isoChoice_->setCurrentIndex(0);
    elementId_.clear();
    elementBox_->clear();
    esrColumn_.clear();
    faColumn_.clear();
    faName_->clear();
    children_->setChecked(false);
}

// Collects a flat key-to-text map. Pick fields give their shown name, not their id. Combos give
// their current text, and dates give "yyyy.MM.dd". Of the ranges, only MGS is read here; the
// others reach the search only through the lines their add buttons made.
Criteria Panel::criteria() const
{
    Criteria c;
    for (auto it = texts_.begin(); it != texts_.end(); ++it) c.fields.insert(it.key(), it.value()->text());
    for (auto it = ids_.begin(); it != ids_.end(); ++it) c.fields.insert(it.key(), it.value()->name());
    for (auto it = choices_.begin(); it != choices_.end(); ++it) c.fields.insert(it.key(), it.value()->currentText());
    for (auto it = dates_.begin(); it != dates_.end(); ++it) c.fields.insert(it.key(), it.value()->date().toString(QStringLiteral("yyyy.MM.dd")));
    if (RangeRows* mgs = ranges_.value(QStringLiteral("mgs"))) {
        const Range r = mgs->value();
        c.fields.insert(QStringLiteral("mgs.c1"), r.c1);
        c.fields.insert(QStringLiteral("mgs.v1"), r.v1);
        c.fields.insert(QStringLiteral("mgs.ao"), r.ao);
        c.fields.insert(QStringLiteral("mgs.c2"), r.c2);
        c.fields.insert(QStringLiteral("mgs.v2"), r.v2);
    }
    // The check box is saved as "1" when checked and as an empty string otherwise. setStored tests
    // for exactly "1".
    c.fields.insert(QStringLiteral("children"), children_->isChecked() ? QStringLiteral("1") : QString());
    for (int g = 0; g < int(Group::Count); ++g)
        if (lists_[g]) c.lines[g] = lists_[g]->lines();
    return c;
}

Stored Panel::stored() const
{
    Stored s{criteria(), {}, {}};
    for (auto it = ids_.begin(); it != ids_.end(); ++it) {
        const QString id = it.value()->id().trimmed();
        // An id is saved only for keys that heldByKey() accepts, when it is neither empty nor "0",
        // and when a name is shown. A typed name has already cleared the id (see pickRow), so it
        // is saved as text only.
        if (heldByKey(it.key()) && !id.isEmpty() && id != QLatin1String("0") && !it.value()->name().isEmpty()) s.picks.insert(it.key(), id);
    }
    return s;
}

void Panel::setStored(const Stored& s)
{
    // Starting from szurotorol means anything the saved data lacks stays blank instead of keeping
    // the previous search's value.
    szurotorol();
    const Criteria& c = s.criteria;
    for (auto it = texts_.begin(); it != texts_.end(); ++it) it.value()->setText(c.field(it.key()));
    // The saved id, or an empty one if none was saved, is set together with the saved name.
    for (auto it = ids_.begin(); it != ids_.end(); ++it) it.value()->set(s.picks.value(it.key()), c.field(it.key()));
    for (auto it = choices_.begin(); it != choices_.end(); ++it) {
        const int i = it.value()->findText(c.field(it.key()));
        // A saved text that is no longer among the combo's items is ignored, so the combo stays on
        // its blank item.
        if (i >= 0) it.value()->setCurrentIndex(i);
    }
    for (auto it = dates_.begin(); it != dates_.end(); ++it) {
        const QDate d = QDate::fromString(c.field(it.key()), QStringLiteral("yyyy.MM.dd"));
        // A missing or unreadable saved date fails to parse and is skipped, so that date stays at
        // today from szurotorol.
        if (d.isValid()) it.value()->setDate(d);
    }
    if (RangeRows* mgs = ranges_.value(QStringLiteral("mgs")))
        mgs->setValues(c.field(QStringLiteral("mgs.c1")), c.field(QStringLiteral("mgs.v1")), c.field(QStringLiteral("mgs.ao")),
                       c.field(QStringLiteral("mgs.c2")), c.field(QStringLiteral("mgs.v2")));
    children_->setChecked(c.field(QStringLiteral("children")) == QLatin1String("1"));
    for (int g = 0; g < int(Group::Count); ++g)
        if (lists_[g])
            for (const Line& l : c.lines[g]) lists_[g]->add(l);
}

void Panel::keresoClick()
{
    core::Tdm& dm = core::dm();
    // A search that fails to build shows only its message; the list's filter and contents are left
    // as they were.
    const Built b = build(criteria());
    if (!b.ok()) {
        dm.uzenet(b.message);
        return;
    }
    // The list gets the condition and joins before the open.
    list_.filter_condition = b.condition;
    list_.filter_joins = b.joins;
    // The wait indicator sits in an optional so it can be ended before the error is shown.
    // Otherwise it ends when the function returns.
    std::optional<core::ProcWait> wait(std::in_place);
    try {
        list_.openSearch(searchSql(b, list_.list_order), b.prelude.sql, b.prelude.params);
    } catch (const db::DbError& e) {
        wait.reset();
        dm.showError(e);
    }
    // Runs whether or not the open threw a database error.
    list_.applySearchWidths();
}

void registerSearchPanel()
{
    // Each list given to the factory gets a new Panel tied to it.
    setSearchPanelFactory([](Tsamplet2& list) -> std::unique_ptr<SearchPanel> { return std::make_unique<Panel>(list); });
}

}  // namespace samples::search
