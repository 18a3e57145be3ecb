/*
 * Provides the shared fixture for the geology window tests. SetUp logs in as admin and creates the
 * reference forms on top of the database fixture, and TearDown undoes this in reverse order. The
 * seed helpers insert rows through the admin connection and return each new key as text. The
 * remaining helpers drive widgets directly: chooseInstitution answers the institution list when it
 * opens, selectKey moves a grid to a key, and clickRow, pressKey and typeInto send synthetic mouse
 * and key events straight to a widget.
 */
#include "geowindows.h"

#include "core/forms.h"
#include "core/openers.h"
#include "db/sqltext.h"
#include "reference/forms_reference.h"
#include "reference/lists/reflist.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace geotest {

void GeoWindows::SetUp()
{
    // The base fixture comes first, so the login and form creation run against a ready database.
    DbTest::SetUp();
    loginAs(QStringLiteral("admin"));
    reference::createForms();
}

void GeoWindows::TearDown()
{
    // The forms are destroyed before the base fixture is torn down, the reverse of SetUp.
    reference::destroyForms();
    DbTest::TearDown();
}

void GeoWindows::openItem(const QString& name) { ASSERT_TRUE(core::openWindow(name)) << "no opener for " << name.toStdString(); }

QString GeoWindows::seedLabor(const QString& name)
{
    // The name is quoted with db::quote, and the new labor_kod comes back as text.
    return admin()
        .open(QStringLiteral("insert into labort (labor_nev, orszag_kod, varos_kod) values (%1, 0, 0) returning labor_kod")
                  .arg(db::quote(name)))
        .text(0, 0);
}

QString GeoWindows::seedArtefact(const QString& name, const QString& laborId, const QString& description,
                                 const QString& creator)
{
    // The creator's user_id is looked up by user_name. An empty laborId is written as SQL null.
    return admin()
        .open(QStringLiteral("insert into artefactt (art_name, labor_id, description, letre_user, letre_dat) "
                             "select %1, %2, %3, user_id, now() from users where user_name = %4 returning art_id")
                  .arg(db::quote(name), laborId.isEmpty() ? QStringLiteral("null") : laborId, db::quote(description),
                       db::quote(creator)))
        .text(0, 0);
}

void GeoWindows::chooseInstitution(const QString& laborId)
{
    // the institution list confirms the row of this institution
    user->modal.on(QStringLiteral("Tlabort"), [laborId](QDialog* d) {
        auto* list = qobject_cast<reference::RefList*>(d);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(selectKey(list->grid(), QStringLiteral("labor_kod"), laborId)) << laborId.toStdString();
        list->okButton()->click();
    });
}

bool GeoWindows::selectKey(controls::DBGrid* g, const QString& field, const QString& key)
{
    // The key goes through toInt, so a non-numeric key is searched as 0. A negative result means
    // the key was not found.
    const int r = g->query()->locate(field, key.toInt());
    if (r < 0) return false;
    g->setCurrentRow(r);
    return true;
}

void GeoWindows::clickRow(controls::DBGrid* g, int row)
{
    // The click lands in the centre of column 1 of the row, and the global position is mapped from
    // the viewport.
    const QPoint p = g->visualRect(g->model()->index(row, 1)).center();
    const QPoint global = g->viewport()->mapToGlobal(p);
    QMouseEvent press(QEvent::MouseButtonPress, p, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, p, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &press);
    QApplication::sendEvent(g->viewport(), &release);
}

void GeoWindows::pressKey(QWidget* w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

void GeoWindows::typeInto(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        // Only key presses are sent, with key code 0, and the character travels in the event's
        // text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

}  // namespace geotest
