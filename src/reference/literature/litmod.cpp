// The literature editor's window: the shared fields on the left, the kind choice
// with the page of the chosen kind and the abstract on the right.

#include "reference/literature/litmod.h"

#include "controls/formrow.h"
#include "controls/pickfield.h"
#include "core/dialogbuttons.h"
#include "core/history/historyw.h"
#include "core/look/artwork.h"
#include "core/look/gradbtn.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace reference {
namespace {

// The coloured shape beside a kind's radio button; a click on it chooses the kind.
class KindShape : public QWidget {
public:
    KindShape(QColor colour, QRadioButton* button, QWidget* parent)
        : QWidget(parent), colour_(colour), button_(button)
    {
        // The tooltip repeats the button's text, so hovering the shape names the kind it chooses.
        setFixedSize(18, 18);
        setCursor(Qt::PointingHandCursor);
        setToolTip(button->text());
    }

protected:
    // Draws a rounded 15 by 11 rectangle inside the fixed 18 by 18 area, in a paler fill while the
    // shape itself is disabled.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(colour_.darker(150));
        p.setBrush(isEnabled() ? colour_ : colour_.lighter(140));
        p.drawRoundedRect(QRectF(1.5, 3.5, 15, 11), 3, 3);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // click() checks the radio button and emits its signals as a real click would, so the
        // group's idToggled reaches setKind; while the button is disabled the shape does nothing.
        if (e->button() == Qt::LeftButton && button_->isEnabled()) button_->click();
    }

private:
    QColor colour_;
    QRadioButton* button_;
};

// a multi-line box of at least `lines` lines; with `most` it grows no further
QPlainTextEdit* textBox(const char* name, int lines, QWidget* parent, int most = 0)
{
    auto* e = new QPlainTextEdit(parent);
    e->setObjectName(QLatin1String(name));
    // Tab moves focus on instead of inserting a tab character, which the tab chain set at the end
    // of the constructor relies on.
    e->setTabChangesFocus(true);
    // Heights are whole lines plus 12 pixels: with a line spacing of 16 the title box (3 lines, at
    // most 4) stays between 60 and 76 pixels high, and a most of 0 leaves the height unbounded.
    const int line = e->fontMetrics().lineSpacing();
    e->setMinimumHeight(line * lines + 12);
    if (most > 0) e->setMaximumHeight(line * most + 12);
    e->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return e;
}

QLineEdit* lineEdit(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

core::GradBtn* browseButton(const QString& what, QWidget* parent)
{
    auto* b = new core::GradBtn(QStringLiteral("Browse"), parent);
    // Not auto-default, so giving Browse focus never makes Enter open the browser.
    b->setAutoDefault(false);
    b->setMinimumWidth(76);
    b->setToolTip(QStringLiteral("Open the %1 in the browser").arg(what));
    return b;
}

QWidget* framedPage(QWidget* parent)
{
    auto* page = new QFrame(parent);
    page->setFrameShape(QFrame::StyledPanel);
    return page;
}

}  // namespace

// The page builders create journal_, book_ and every kind-page field, and buildKindChoice creates
// kinds_; all of them must run before the connects and the tab order below use those members. No
// kind button is checked after construction, so kind() reports Article until one is.
Tlitm::Tlitm(LitList* books, QWidget* parent) : QDialog(parent), books_(books)
{
    setObjectName(QStringLiteral("Tlitm"));
    setWindowTitle(QStringLiteral("Literature(Edit)"));
    setAccessibleName(windowTitle());
    setSizeGripEnabled(true);

    title_ = textBox("title", 3, this, 4);
    authors_ = textBox("authors", 2, this, 4);
    editors_ = textBox("editors", 2, this, 3);
    mnemonic_ = lineEdit("mnemonic", this);
    keywords_ = lineEdit("keywords", this);
    doi_ = lineEdit("doi", this);
    url_ = lineEdit("url", this);
    doiBrowse_ = browseButton(QStringLiteral("DOI"), this);
    urlBrowse_ = browseButton(QStringLiteral("address"), this);
    abstract_ = textBox("abstract", 5, this);

    // The field takes all the stretch, so the Browse button keeps its own width beside it.
    auto withButton = [](QWidget* field, QWidget* button) {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        row->addWidget(field, 1);
        row->addWidget(button);
        return row;
    };
    auto* form = controls::editForm();
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
    form->setVerticalSpacing(8);
    controls::formRow(form, QStringLiteral("Title:"), title_, this);
    controls::formRow(form, QStringLiteral("Author(s):"), authors_, this);
    controls::formRow(form, QStringLiteral("Editor(s):"), editors_, this);
    controls::formRow(form, QStringLiteral("Literature mnemonic:"), mnemonic_, this);
    controls::formRow(form, QStringLiteral("Keywords:"), keywords_, this);
    form->addRow(controls::buddyLabel(QStringLiteral("DOI:"), doi_, this), withButton(doi_, doiBrowse_));
    form->addRow(controls::buddyLabel(QStringLiteral("URL:"), url_, this), withButton(url_, urlBrowse_));

    // Pages are added as article, book, other, chapter at positions 0 to 3; the table in setKind
    // depends on these positions, and pages_ exists before the kind buttons can switch it.
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("kindPages"));
    pages_->addWidget(buildArticlePage());
    pages_->addWidget(buildBookPage());
    pages_->addWidget(buildOtherPage());
    pages_->addWidget(buildChapterPage());

    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    right->addLayout(buildKindChoice());
    right->addWidget(pages_);
    right->addWidget(controls::buddyLabel(QStringLiteral("Abstract:"), abstract_, this));
    right->addWidget(abstract_, 1);

    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(18);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    const core::CloseButtons closing = core::closeButtons(this, QStringLiteral("Save"), core::EnterKey::PressesNone);
    save_ = closing.ok;
    cancel_ = closing.cancel;
    // The history button's lambdas read the title and id_ each time they are called, so they
    // follow whatever record was loaded or saved since; the title is cut to its first 60
    // characters.
    const controls::CreatorBar bar = controls::creatorBar(
        this, {save_, cancel_, core::historyButton(
                                   this, [this] { return title_->toPlainText().left(60); }, [this] { return core::recordParts(QStringLiteral("litt"), id_); })});
    createdBy_ = bar.by;
    created_ = bar.at;

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(14, 12, 14, 12);
    top->setSpacing(10);
    top->addLayout(columns, 1);
    top->addLayout(bar.row);
    resize(900, 560);

    // Save's click runs ment(), and its success flag is not used here.
    connect(save_, &QPushButton::clicked, this, [this] { ment(); });
    connect(doiBrowse_, &QPushButton::clicked, this, [this] { browse(doi_->text()); });
    connect(urlBrowse_, &QPushButton::clicked, this, [this] { browse(url_->text()); });
    connect(journal_, &controls::PickField::pickClicked, this, &Tlitm::pickJournal);
    connect(journal_, &controls::PickField::clearClicked, this, &Tlitm::clearJournal);
    connect(book_, &controls::PickField::pickClicked, this, &Tlitm::pickBook);
    connect(book_, &controls::PickField::clearClicked, this, &Tlitm::clearBook);

    // Widgets on hidden kind pages cannot take focus, so Tab passes over them; the chain runs
    // through the left column, the kind buttons, every page's fields, the abstract, then Save and
    // Cancel.
    QWidget* order[] = {title_, authors_, editors_, mnemonic_, keywords_, doi_, doiBrowse_, url_, urlBrowse_,
                        kindButton(LitKind::Article), kindButton(LitKind::Book), kindButton(LitKind::Other),
                        kindButton(LitKind::Chapter), journal_->pickButton(), journal_->clearButton(), volume_, issue_,
                        year_, articlePages_, publisher_, place_, bookYear_, bookPages_, other_, book_->pickButton(),
                        book_->clearButton(), chapterPages_, abstract_, save_, cancel_};
    // Starting at 1 links each widget to the one before it, so the 30 widgets make 29 links.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

QLayout* Tlitm::buildKindChoice()
{
    kinds_ = new QButtonGroup(this);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    const struct {
        LitKind kind;
        const char* text;
        QColor colour;
    } choices[] = {{LitKind::Article, "Article", QColor(112, 160, 214)},
                   {LitKind::Book, "Book", QColor(196, 132, 72)},
                   {LitKind::Other, "Other", QColor(160, 160, 160)},
                   {LitKind::Chapter, "Book chapter", QColor(122, 176, 104)}};
    for (const auto& c : choices) {
        auto* b = new QRadioButton(QLatin1String(c.text), this);
        b->setObjectName(QLatin1String(c.text));
        // The button id is the kind's number, so checkedId() and kindButton() turn straight back
        // into LitKind.
        kinds_->addButton(b, int(c.kind));
        row->addWidget(new KindShape(c.colour, b, this));
        row->addWidget(b);
        row->addSpacing(12);
    }
    row->addStretch(1);
    // idToggled fires for the button switched off as well as the one switched on; only the second
    // changes the page.
    connect(kinds_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) setKind(LitKind(id));
    });
    return row;
}

QWidget* Tlitm::buildArticlePage()
{
    QWidget* page = framedPage(this);
    journal_ = new controls::PickField(QStringLiteral("the journal"), page);
    journal_->setObjectName(QStringLiteral("journal"));
    volume_ = lineEdit("volume", page);
    issue_ = lineEdit("band", page);
    year_ = lineEdit("year", page);
    articlePages_ = lineEdit("articlePages", page);
    auto* form = controls::editForm();
    form->addRow(controls::buddyLabel(QStringLiteral("Journal:"), journal_->nameEdit(), page), journal_);
    controls::formRow(form, QStringLiteral("Volume:"), volume_, page);
    controls::formRow(form, QStringLiteral("Issue:"), issue_, page);
    controls::formRow(form, QStringLiteral("Year:"), year_, page);
    controls::formRow(form, QStringLiteral("Page(s):"), articlePages_, page);
    page->setLayout(form);
    return page;
}

QWidget* Tlitm::buildBookPage()
{
    QWidget* page = framedPage(this);
    publisher_ = lineEdit("publisher", page);
    place_ = lineEdit("placeofp", page);
    bookYear_ = lineEdit("year_k", page);
    bookPages_ = lineEdit("bookPages", page);
    auto* form = controls::editForm();
    controls::formRow(form, QStringLiteral("Publisher:"), publisher_, page);
    controls::formRow(form, QStringLiteral("Place of the publishing:"), place_, page);
    controls::formRow(form, QStringLiteral("Year:"), bookYear_, page);
    controls::formRow(form, QStringLiteral("Page(s):"), bookPages_, page);
    page->setLayout(form);
    return page;
}

QWidget* Tlitm::buildOtherPage()
{
    QWidget* page = framedPage(this);
    other_ = textBox("web", 4, page);
    other_->setAccessibleName(QStringLiteral("Other"));
    auto* v = new QVBoxLayout(page);
    v->addWidget(other_);
    return page;
}

QWidget* Tlitm::buildChapterPage()
{
    QWidget* page = framedPage(this);
    book_ = new controls::PickField(QStringLiteral("the book"), page);
    book_->setObjectName(QStringLiteral("inbook"));
    chapterPages_ = lineEdit("chapterPages", page);
    auto* form = controls::editForm();
    form->addRow(controls::buddyLabel(QStringLiteral("In book:"), book_->nameEdit(), page), book_);
    controls::formRow(form, QStringLiteral("Page(s):"), chapterPages_, page);
    page->setLayout(form);
    return page;
}

// Null when no button has that id, that is for any number outside the four kinds added in
// buildKindChoice.
QRadioButton* Tlitm::kindButton(LitKind k) const { return qobject_cast<QRadioButton*>(kinds_->button(int(k))); }

LitKind Tlitm::kind() const
{
    // With no button checked, as right after construction, checkedId() is -1 and the kind reads as
    // Article.
    const int id = kinds_->checkedId();
    return id < 0 ? LitKind::Article : LitKind(id);
}

void Tlitm::setKind(LitKind k)
{
    // Checking only when unchecked matters: setChecked emits idToggled, which calls setKind again,
    // and that nested call finds the button checked and only sets the page. k must be one of the
    // four kinds, since the button is used without a null check.
    if (QRadioButton* b = kindButton(k); !b->isChecked()) b->setChecked(true);
    // int(k) indexes a five-entry table, so it must be 0 to 4; each value is a page position in
    // the order the constructor added the pages.
    const int index[] = {0, 1, 0, 2, 3};  // by fajta: book 1, article 0, other 2, chapter 3
    pages_->setCurrentIndex(index[int(k)]);
}

void Tlitm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous shows come from the window system, such as restoring a minimised window, and
    // skip the reload so typed changes survive them; each show() from the program reloads the
    // record and drops unsaved edits.
    if (e->spontaneous()) return;
    betolt();
    title_->setFocus(Qt::OtherFocusReason);
}

void Tlitm::paintEvent(QPaintEvent*)
{
    // Only the shared artwork background is painted; QDialog's own paintEvent is not called.
    artwork::paintBackground(this);
}

}  // namespace reference
