/*
 * Implements the literature fixture: it logs in as admin and creates the reference and sample
 * forms before each test, and tears them down afterwards. The seed helpers write rows through
 * scalar, so tests can arrange data and read back what the windows saved. The window helpers
 * register a modal handler before they open or click anything, so that the handler runs when the
 * window shows. choose and select let a test pick a list row by its key.
 */
#include "litwindows.h"

#include "core/openers.h"
#include "db/sqltext.h"
#include "reference/forms_reference.h"
#include "samples/forms_samples.h"

namespace littest {

void LitWindows::SetUp()
{
    // The database fixture comes first, then the login, and the forms are created last.
    DbTest::SetUp();
    loginAs(QStringLiteral("admin"));
    reference::createForms();
    samples::createForms();
}

void LitWindows::TearDown()
{
    // The forms are destroyed in the reverse order of their creation, before the database fixture
    // goes.
    samples::destroyForms();
    reference::destroyForms();
    DbTest::TearDown();
}

QString LitWindows::seedLit(int fajta, const QString& title, const QStringList& columns, const QStringList& values,
                            const QString& creator)
{
    // Each extra column and value gets a leading comma; an empty list adds nothing.
    const QString cols = columns.isEmpty() ? QString() : QLatin1Char(',') + columns.join(QLatin1Char(','));
    const QString vals = values.isEmpty() ? QString() : QLatin1Char(',') + values.join(QLatin1Char(','));
    // Successive arg calls fill %1 to %5 in turn. For example, seedLit(2, "P", {"mnemonic"}, {"'P
    // 2001'"}) gives columns "(fajta,title,letre_user,letre_dat,mnemonic)" and selects
    // "2,'P',user_id,'2023-05-02 10:00:00','P 2001'". Values are raw SQL, but title and creator
    // are quoted here.
    return scalar(QStringLiteral("insert into litt (fajta,title,letre_user,letre_dat%1) select %2,%3,user_id,"
                                 "'2023-05-02 10:00:00'%4 from users where user_name=%5 returning lit_id")
                      .arg(cols)
                      .arg(fajta)
                      .arg(db::quote(title), vals, db::quote(creator)));
}

QString LitWindows::seedJournal(const QString& name)
{
    // the journals a new database starts with may hold it already
    return scalar(QStringLiteral("insert into journalt (journal_name) values (%1) on conflict (journal_name) do update "
                                 "set journal_name=excluded.journal_name returning journal_id")
                      .arg(db::quote(name)));
}

QString LitWindows::column(const QString& litId, const QString& col)
{
    // col goes into the SQL as it is, so it may be any expression on litt.
    return scalar(QStringLiteral("select %1 from litt where lit_id=%2").arg(col, litId));
}

QStringList LitWindows::row(const QString& litId)
{
    const db::Dataset d = admin().open(QStringLiteral("select * from litt where lit_id=") + litId);
    QStringList out;
    for (int c = 0; c < d.columnCount(); ++c)
        out << d.columnName(c) + QLatin1Char('=') + (d.isNull(0, c) ? QStringLiteral("<null>") : d.text(0, c));
    return out;
}

int LitWindows::count(const QString& from) { return scalar(QStringLiteral("select count(*) from ") + from).toInt(); }

void LitWindows::browse(std::function<void(reference::LitList*)> handler)
{
    // The handler is registered before the window opens, so it runs when Tlitt is shown.
    when<reference::LitList>(QStringLiteral("Tlitt"), std::move(handler));
    ASSERT_TRUE(core::openWindow(QStringLiteral("Tlitt")));
}

void LitWindows::addPublication(std::function<void(reference::Tlitm*)> handler)
{
    browse([&](reference::LitList* w) {
        // The Tlitm handler must be in place before Add is clicked, since Add opens the editor.
        when<reference::Tlitm>(QStringLiteral("Tlitm"), handler);
        w->addButton()->click();
    });
}

void LitWindows::editPublication(const QString& litId, std::function<void(reference::Tlitm*)> handler)
{
    browse([&](reference::LitList* w) {
        ASSERT_TRUE(select(w->grid(), QStringLiteral("lit_id"), litId)) << litId.toStdString();
        when<reference::Tlitm>(QStringLiteral("Tlitm"), handler);
        w->editButton()->click();
    });
}

void LitWindows::choose(const QString& listClass, const QString& key, const QString& keyField)
{
    // key and keyField are captured by value because the handler runs at a later showing, after
    // choose has returned.
    user->modal.on(listClass, [key, keyField](QDialog* d) {
        auto* list = qobject_cast<reference::RefList*>(d);
        ASSERT_NE(list, nullptr);
        if (key == QLatin1String("cancel")) {
            list->closeButton()->click();
            return;
        }
        if (!key.isEmpty()) {
            // An empty key skips the selection, so "Ok" takes whatever row is current.
            ASSERT_TRUE(select(list->grid(), keyField, key)) << key.toStdString();
        }
        list->okButton()->click();
    });
}

bool LitWindows::select(controls::DBGrid* g, const QString& field, const QString& key)
{
    // The key is compared as a number, so a key that is not numeric becomes 0.
    const int r = g->query()->locate(field, key.toInt());
    // When the key is not found, the current row stays as it was.
    if (r < 0) return false;
    g->setCurrentRow(r);
    return true;
}

QStringList LitWindows::titles(reference::LitList* w) { return shown(w->grid(), QStringLiteral("title")); }

}  // namespace littest
