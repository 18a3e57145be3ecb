/*
 * Builds the notice board panel: a title band, a scrolling column of messages read from the
 * database, and Add and Refresh buttons. reload clears the column and rebuilds it from one query,
 * each row giving a NoticeHeader (writer, date and a delete button) over a read-only QTextEdit.
 * fitEntries then sizes each text to its wrapped line count, and it runs again whenever the scroll
 * area's viewport is resized, through the event filter. Adding and deleting both stop when
 * dm().jogell returns false and both end in reload; entries_ pairs each header with its text in
 * display order.
 */
#include "core/noticeboard.h"

#include "core/datam.h"
#include "core/forms.h"
#include "core/look/artwork.h"
#include "core/look/gradbtn.h"
#include "core/look/style.h"
#include "core/messages.h"
#include "core/modal.h"
#include "core/uzenetm.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>
#include <QVBoxLayout>

namespace core {

namespace noticesql {
// Rows come oldest first by datum, joined to the writer's users row for teljnev; rows whose torolt
// is 'true' are left out.
const QString load = QStringLiteral(
    "select *,users.teljnev from uzenofal join users on users.user_id=uzenofal.iro where torolt<>'true' order by datum ");
// :par is bound to the message id in deleteMessage.
const QString remove = QStringLiteral("delete from uzenofal where uzenet_id=:par");
}  // namespace noticesql

namespace {

// The header's fixed height, also given to the board's title band so the two match.
constexpr int headerHeight = 20;
constexpr int entryGap = 6;    // between a message and the header below it
constexpr int textIndent = 4;  // the message text in from the list's edges

// Margins on the root frame indent the text on both sides; visualLines applies the same indent, so
// the lines it counts are the lines a message shows.
void indent(QTextDocument& doc)
{
    QTextFrameFormat f = doc.rootFrame()->frameFormat();
    f.setLeftMargin(textIndent);
    f.setRightMargin(textIndent);
    doc.rootFrame()->setFrameFormat(f);
}

// lines the text takes in the given font when wrapped at the given width
// (no wrapping for a width of 0 or less)
int visualLines(const QString& text, const QFont& font, int width)
{
    // A throw-away document set up like a message's QTextEdit (same font, no document margin, same
    // indent), so the count matches the widget.
    QTextDocument doc;
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    doc.setPlainText(text);
    indent(doc);
    doc.setTextWidth(width > 0 ? width : -1);
    int lines = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // The block has to be laid out before its layout reports a line count.
        doc.documentLayout()->blockBoundingRect(b);  // lays the block out
        // Each paragraph counts at least one line, an empty one too: "a\n\nb" gives 3.
        lines += qMax(1, b.layout()->lineCount());
    }
    // An empty text still takes one line.
    return qMax(1, lines);
}

// messages written on other systems may end their lines with CR LF or CR
QString plainLines(QString text)
{
    // CR LF must be replaced first; the other order would turn each CR LF into two newlines and an
    // empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace

// ---- header ------------------------------------------------------------------

NoticeHeader::NoticeHeader(const QString& text, int uzenetId, QWidget* parent)
    : QWidget(parent), text_(text), id_(uzenetId)
{
    setFixedHeight(headerHeight);
    // trimmed drops the leading blank that reload puts before the writer's name.
    setAccessibleName(text_.trimmed());
    delete_ = new GradBtn(QString(), this);
    delete_->setObjectName(QStringLiteral("delete_%1").arg(uzenetId));
    delete_->setFlat(true);
    delete_->setIcon(QIcon(artwork::glyph(artwork::Glyph::Delete, 14)));
    delete_->setIconSize(QSize(14, 14));
    delete_->setMinimumHeight(0);
    delete_->setAccessibleName(QStringLiteral("Delete"));
    delete_->setToolTip(QStringLiteral("Delete this message"));
    // The header reports its stored id, so the board learns which message to delete without
    // looking the header up.
    connect(delete_, &QPushButton::clicked, this, [this] { emit deleteClicked(id_); });
}

QPushButton* NoticeHeader::deleteButton() const { return delete_; }

void NoticeHeader::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The delete button is 36 pixels wide, 4 in from the right edge and 1 in from top and bottom;
    // paintEvent keeps the text 44 pixels clear of the right edge for it.
    delete_->setGeometry(width() - 40, 1, 36, height() - 2);
}

void NoticeHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, style::noticeHeaderFrom);
    g.setColorAt(1, style::noticeHeaderTo);
    p.fillRect(rect(), g);
    QFont f = font();
    f.setUnderline(true);
    p.setFont(f);
    p.setPen(Qt::black);
    // One line only, cut off before the delete button's area.
    p.drawText(rect().adjusted(0, 0, -44, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text_);
}

// ---- board -------------------------------------------------------------------

NoticeBoard::NoticeBoard(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel_uzenofal"));
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    title_ = new GradLabel(QStringLiteral(" Notice board"), this);
    title_->setFixedHeight(headerHeight);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("ScrollBox1"));
    // A resizable widget makes content_ as wide as the viewport, so messages wrap at the width
    // fitEntries reads; no horizontal bar is ever shown.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setAccessibleName(QStringLiteral("Notice board"));
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("uzenetek"));
    content_->setAutoFillBackground(true);
    content_->setBackgroundRole(QPalette::Base);
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // The stretch stays the last item: clearEntries removes everything before it and reload
    // inserts at 0, so the messages stay packed at the top.
    column_->addStretch(1);
    scroll_->setWidget(content_);
    // Watching the viewport lets the board refit the text heights whenever its width changes.
    scroll_->viewport()->installEventFilter(this);

    add_ = new GradBtn(QStringLiteral("Add"), this);
    add_->setObjectName(QStringLiteral("GradBtn1"));
    refresh_ = new GradBtn(QStringLiteral("Refresh"), this);
    refresh_->setObjectName(QStringLiteral("GradBtn2"));
    for (GradBtn* b : {add_, refresh_}) b->setMinimumWidth(90);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(29, 0, 0, 0);  // "Add" 30 pixels in from the frame's left edge
    buttons->setSpacing(1);
    buttons->addWidget(add_);
    buttons->addWidget(refresh_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(title_);
    layout->addSpacing(19);  // the list starts 40 pixels from the top
    layout->addWidget(scroll_, 1);
    layout->addSpacing(2);
    layout->addLayout(buttons);
    layout->addSpacing(2);

    connect(add_, &QPushButton::clicked, this, &NoticeBoard::addMessage);
    connect(refresh_, &QPushButton::clicked, this, &NoticeBoard::refresh);
}

// Each message line takes the font height plus one; fitEntries multiplies this by the line count,
// so 3 lines in a font 15 pixels high take 48 pixels.
int NoticeBoard::lineHeight() const { return fontMetrics().height() + 1; }

void NoticeBoard::clearEntries()
{
    // everything above the closing stretch; a delete button may be the sender of
    // the reload that removes it, so widgets go once control is back in the loop
    while (column_->count() > 1) {
        QLayoutItem* item = column_->takeAt(0);
        if (QWidget* w = item->widget()) {
            // Hidden at once so the entry disappears before its deferred deletion.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    entries_.clear();
}

bool NoticeBoard::reload()
{
    refresh_->setEnabled(false);
    // The old entries go before the query runs, so a failed query leaves the board empty.
    clearEntries();
    Tdm& d = dm();
    db::Dataset rows;
    try {
        rows = d.conn().open(noticesql::load);
    } catch (const db::DbError& e) {
        d.showError(e);
        return false;
    }
    for (int r = 0; r < rows.rowCount(); ++r) {
        const db::Row row = rows.row(r);
        auto* text = new QTextEdit(content_);
        // Object names carry the message id, like the delete buttons' names.
        text->setObjectName(QStringLiteral("uzenet_%1").arg(row.text(QStringLiteral("uzenet_id"))));
        text->setReadOnly(true);
        text->setFrameShape(QFrame::NoFrame);
        // No scroll bars: fitEntries gives each text the height of all its lines.
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        text->document()->setDocumentMargin(0);
        text->setFont(font());
        text->setPlainText(plainLines(row.text(QStringLiteral("uzenet"))));
        indent(*text->document());
        text->setAccessibleName(QStringLiteral("Message"));
        // Header text: a leading blank, the writer's full name, " - " and the date as the server
        // gives it.
        auto* header = new NoticeHeader(QLatin1Char(' ') + row.text(QStringLiteral("teljnev")) + QStringLiteral(" - ") + row.text(QStringLiteral("datum")),
                                        row.toInt(QStringLiteral("uzenet_id")), content_);
        header->setFont(font());
        connect(header, &NoticeHeader::deleteClicked, this, &NoticeBoard::deleteMessage);
        // oldest first from the server, each put on top: the newest ends up first
        column_->insertSpacing(0, entryGap);
        // Each insert at 0 goes above the previous one, so a row ends as header, text, gap. Rows A
        // then B give header B, text B, gap, header A, text A, gap, stretch.
        column_->insertWidget(0, text);
        column_->insertWidget(0, header);
        // entries_ is kept in the same order as the column.
        entries_.insert(entries_.begin(), Entry{header, text});
    }
    // Heights are fitted once, after every entry is in.
    fitEntries();
    refresh_->setEnabled(true);
    return true;
}

void NoticeBoard::fitEntries()
{
    // The viewport's width is the text width, since the content and column have no margins.
    const int width = scroll_->viewport()->width();
    for (const Entry& e : entries_)
        e.text->setFixedHeight(visualLines(e.text->toPlainText(), e.text->font(), width) * lineHeight());
}

void NoticeBoard::scrollToTop() { scroll_->verticalScrollBar()->setValue(0); }

void NoticeBoard::refresh()
{
    reload();
    // The top is where the newest message stands.
    scrollToTop();
}

void NoticeBoard::addMessage()
{
    // Adding needs the "CD" right, deleting only "D".
    if (!dm().jogell(QStringLiteral("CD"))) return;
    // reload runs after the modal window closes, whether or not a message was written.
    showModal(Forms::ensure<Tuzenetm>(QStringLiteral("Tuzenetm")));
    reload();
}

void NoticeBoard::deleteMessage(int uzenetId)
{
    Tdm& d = dm();
    if (!d.jogell(QStringLiteral("D"))) return;
    if (!d.kerdes(msg::confirmDelete)) return;
    try {
        d.conn().exec(noticesql::remove, {{QStringLiteral("par"), uzenetId}});
    } catch (const db::DbError& e) {
        d.showError(e);
        return;
    }
    // The list is reloaded only after a successful delete; on an error the board is left as it
    // was.
    reload();
}

bool NoticeBoard::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == scroll_->viewport() && e->type() == QEvent::Resize) {
        fitEntries();
        // Every viewport resize also brings the list back to its top.
        scrollToTop();
    }
    // The event is passed on, never consumed.
    return QFrame::eventFilter(watched, e);
}

void NoticeBoard::paintEvent(QPaintEvent* e)
{
    {
        QPainter p(this);
        // The background fills the inside of the 1-pixel frame; the painter is closed in its own
        // scope before QFrame::paintEvent draws the frame with its own.
        p.drawPixmap(1, 1, artwork::boardBackground(size() - QSize(2, 2)));
    }
    QFrame::paintEvent(e);
}

}  // namespace core
