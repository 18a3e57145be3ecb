// The sample editor's pages that save a part of the sample, when another user
// changed that part since the editor read the sample: the question names their
// change, each answer does what it says, and a change to a part the page does not
// show is no question. One table of pages, one test.

#include "samplewindows.h"

#include "samples/editor/samplem2_f.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace samplestest;
using core::ConcurrentChoice;

namespace {

struct PageCase {
    QString name;
    int node;
    QString page, field;  // the page's and the typed field's object names
    QString table;        // the page's row: samplet, or the sample's row of this table
    QString column;       // what the user types and the other user changes
    QString mine, theirs, before;
    QString arrange;    // a statement for the sample %1 before the editor opens; empty: none
    QString elsewhere;  // a change of the same sample the page does not show
};

std::vector<PageCase> pages()
{
    return {
        {"description", 2, "descrition", "description", "samplet", "description", "mine", "theirs", "old", "update samplet set description='old' where sample_id=%1",
         "update samplet set short_d='elsewhere' where sample_id=%1"},
        {"conservation", 4, "conservation", "konz_desc", "samplet", "konz_desc", "mine", "theirs", "old", "update samplet set konz_desc='old' where sample_id=%1",
         "update samplet set description='elsewhere' where sample_id=%1"},
        {"colour", 31, "color", "mgs", "samplet", "mgs", "2.5", "7", "1", "update samplet set mgs=1 where sample_id=%1",
         "update samplet set konz_desc='elsewhere' where sample_id=%1"},
        {"physical", 32, "phisical", "density", "phisical_prop", "density", "2.5", "7", "1", "insert into phisical_prop (sample_id, density) values (%1, 1)",
         "insert into esrt (sample_id) values (%1)"},
    };
}

void PrintTo(const PageCase& p, std::ostream* os) { *os << p.name.toStdString(); }

QString text(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    return {};
}

void type(QWidget* w, const QString& t)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(t);
}

class PageConcurrent : public SampleWindows, public testing::WithParamInterface<PageCase> {
protected:
    QString stored(const PageCase& p, const QString& s)
    {
        return scalar("select " + p.column + " from " + p.table + " where sample_id=" + s);
    }
};

TEST_P(PageConcurrent, EachAnswerToAChangeByAnotherUserAndNoQuestionForAnotherPart)
{
    const PageCase& p = GetParam();
    auto other = connectAs("editor");
    struct Case {
        ConcurrentChoice choice;
        QString stored;  // "mine" or "theirs"
        QString shownAfter;
    };
    const std::vector<Case> cases = {
        {ConcurrentChoice::Proceed, "mine", "mine"},
        {ConcurrentChoice::Reload, "theirs", "theirs"},
        {ConcurrentChoice::KeepEditing, "theirs", "mine"},
    };
    const auto value = [&p](const QString& which) { return which == "mine" ? p.mine : p.theirs; };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.choice));
        const QString s = addSample("Shared");
        if (!p.arrange.isEmpty()) other->exec(p.arrange.arg(s));
        user->prompter.clear();
        inEditor(s, [&] {
            ASSERT_TRUE(editor->selectNode(p.node));
            QWidget* page = editor->page(p.page);
            ASSERT_TRUE(page);
            auto* f = page->findChild<QWidget*>(p.field);
            ASSERT_TRUE(f);
            EXPECT_EQ(text(f), p.before);
            // another part of the sample changed: no question, the page saves
            other->exec(p.elsewhere.arg(s));
            type(f, p.before + "0");
            press(page, "Save");
            settle();
            EXPECT_TRUE(user->prompter.conflicts().empty()) << user->prompter.conflicts().front().text().toStdString();
            // this page's part changed
            type(f, p.mine);
            other->exec("update " + p.table + " set " + p.column + "='" + p.theirs + "' where sample_id=" + s);
            user->prompter.chooseOnConflict(c.choice);
            press(page, "Save");
            settle();
            EXPECT_EQ(text(f), value(c.shownAfter));
        });
        EXPECT_EQ(stored(p, s), value(c.stored));
        ASSERT_EQ(user->prompter.conflicts().size(), 1u);
        const auto& q = user->prompter.conflicts()[0];
        EXPECT_FALSE(q.deleted);
        ASSERT_EQ(q.changes.size(), 1u);
        EXPECT_EQ(q.changes[0].who, "Kovács Anna");
        ASSERT_EQ(q.changes[0].fields.size(), 1u);
        EXPECT_EQ(q.changes[0].fields[0].column, p.column);
        EXPECT_EQ(q.changes[0].fields[0].newValue, p.theirs);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PageConcurrent, testing::ValuesIn(pages()),
                         [](const testing::TestParamInfo<PageCase>& i) { return i.param.name.toStdString(); });

}  // namespace
