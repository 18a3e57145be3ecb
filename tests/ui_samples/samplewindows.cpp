/*
 * Fixture helpers shared by the sample window tests. SetUp logs in as admin and creates the sample
 * forms before taking the list and editor pointers; TearDown destroys the forms before the
 * database fixture goes. The windows are modal, so inList and inEditor register a handler with
 * user->modal before opening: the handler runs the test body while the dialog is up and then
 * rejects it. The other helpers seed rows through scalar SQL, synthesize clicks and button
 * presses, and capture statements by tracing the connection.
 */
#include "samplewindows.h"

#include "core/forms.h"
#include "core/openers.h"
#include "db/sqltext.h"
#include "reference/lists/reflist.h"
#include "samples/forms_samples.h"
#include "support/samplerows.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>

namespace samplestest {

void SampleWindows::SetUp()
{
    // The database comes first, since logging in and building the forms use the connection.
    DbTest::SetUp();
    loginAs(QStringLiteral("admin"));
    samples::createForms();
    list = samples::sampleList();
    editor = samples::sampleEditor();
}

void SampleWindows::TearDown()
{
    // The forms go before the database fixture tears down, the reverse of SetUp.
    samples::destroyForms();
    DbTest::TearDown();
}

samples::IdentSection* SampleWindows::ident() const
{
    // Returns null when the ident section is not an IdentSection.
    return dynamic_cast<samples::IdentSection*>(editor->section(QStringLiteral("ident")));
}

QString SampleWindows::addSample(const QString& name, int type, const QString& cols, const QString& vals)
{
    // cols and vals are raw SQL, each prefixed with a comma when given; only name goes through
    // db::quote. For example, cols short_d with vals 'grey' appends ,short_d and ,'grey'. The
    // creator is always admin and the creation time is fixed, so tests can compare date columns
    // exactly.
    return scalar(QStringLiteral("insert into samplet (sample_name, mint_jel, letre_user, letre_date%1) values (%2, %3, "
                                 "(select user_id from users where user_name='admin'), '2024-03-05 10:20:30'%4) returning sample_id")
                      .arg(cols.isEmpty() ? QString() : QStringLiteral(",") + cols, db::quote(name))
                      .arg(type)
                      .arg(vals.isEmpty() ? QString() : QStringLiteral(",") + vals));
}

QString SampleWindows::fullSample(const QString& name)
{
    // Sets locality_id to 0, then adds child rows through addSampleRows, which runs each statement
    // through scalar.
    const QString s = addSample(name, 1, QStringLiteral("locality_id"), QStringLiteral("0"));
    testing_support::addSampleRows(s, [this](const QString& q) { return scalar(q); });
    return s;
}

int SampleWindows::count(const QString& from) { return scalar(QStringLiteral("select count(*) from ") + from).toInt(); }

std::vector<int> SampleWindows::twelveTables(const QString& id)
{
    std::vector<int> out;
    // A fixed order with samplet last; tests compare the whole vector, so reordering changes their
    // expectations.
    for (const char* t : {"met_elem", "alk_met", "phisical_prop", "samp_miner_mac", "kepekt", "samp_miner", "samp_cl",
                          "samp_konz", "mint_lit", "esrt", "faqta", "samplet"})
        out.push_back(count(QStringLiteral("%1 where sample_id=%2").arg(QLatin1String(t), id)));
    return out;
}

void SampleWindows::inEditor(const QString& id, std::function<void()> handler)
{
    // Registered before showModal, which returns once the handler rejects the dialog.
    user->modal.on(QStringLiteral("Tsamplem2"), [handler](QDialog* d) {
        handler();
        d->reject();
    });
    editor->setSampleId(id);
    core::showModal(editor);
}

void SampleWindows::inList(std::function<void()> handler)
{
    user->modal.on(QStringLiteral("Tsamplet2"), [handler](QDialog* d) {
        handler();
        d->reject();
    });
    // Fails the test at once if the Tsamplet2 window cannot be opened.
    ASSERT_TRUE(core::openWindow(QStringLiteral("Tsamplet2")));
}

void SampleWindows::click(QWidget* w)
{
    const QPoint c = w->rect().center();
    // Press, then release, at the centre, delivered synchronously with sendEvent, so the widget
    // has reacted before click returns.
    QMouseEvent press(QEvent::MouseButtonPress, c, w->mapToGlobal(c), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, c, w->mapToGlobal(c), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

void SampleWindows::clickTitle(controls::DBGrid* g, const QString& field)
{
    // Emits the header signal directly, with the column found from the field name, rather than
    // clicking the header.
    emit g->horizontalHeader()->sectionClicked(g->dataModel()->columnOf(field));
}

void SampleWindows::press(QWidget* page, const QString& text)
{
    // Only buttons visible within page count, so a hidden button with the same caption is skipped;
    // a disabled match fails the test instead of being clicked.
    for (auto* b : page->findChildren<core::GradBtn*>())
        if (b->text() == text && b->isVisibleTo(page)) {
            ASSERT_TRUE(b->isEnabled()) << text.toStdString();
            b->click();
            return;
        }
    FAIL() << "no button " << text.toStdString() << " on " << page->objectName().toStdString();
}

void SampleWindows::pickFromList(const QString& listClass, const QString& keyField, const QString& key)
{
    user->modal.on(listClass, [keyField, key](QDialog* d) {
        auto* l = static_cast<reference::RefList*>(d);
        // key is converted to int for locate, then ok() accepts the picked row.
        l->grid()->setCurrentRow(l->list().locate(keyField, key.toInt()));
        l->ok();
    });
}

QStringList SampleWindows::statementsDuring(const std::function<void()>& f)
{
    QStringList sent;
    // The trace writes into this local list, so it is cleared before the function returns.
    dm->conn().setTrace([&sent](const QString& s) { sent << s; });
    f();
    dm->conn().setTrace({});
    return sent;
}

QStringList SampleWindows::pageStatementsDuring(const std::function<void()>& f)
{
    QStringList out;
    for (const QString& s : statementsDuring(f))
        if (!s.startsWith(QLatin1String("begin;select 1 from samplet")) && !s.startsWith(QLatin1String("commit;select pg_current_snapshot()")))
            out << s;
    return out;
}

QStringList SampleWindows::treeLines() const
{
    QStringList out;
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* it, int depth) {
        // One line per item: two spaces per level of depth, then the two user-role ints and the
        // text, in depth-first order.
        out << QString(depth * 2, QLatin1Char(' ')) + QStringLiteral("%1 %2 %3")
                                                          .arg(it->data(0, Qt::UserRole).toInt())
                                                          .arg(it->data(0, Qt::UserRole + 1).toInt())
                                                          .arg(it->text(0));
        for (int i = 0; i < it->childCount(); ++i) walk(it->child(i), depth + 1);
    };
    for (int i = 0; i < editor->tree()->topLevelItemCount(); ++i) walk(editor->tree()->topLevelItem(i), 0);
    return out;
}

}  // namespace samplestest
