/*
 * Creates the two update windows once and keeps each in a function-local QPointer, which empties
 * when the window is deleted. Each window is registered with core::Forms and with an opener under
 * its object name. destroyForms removes both registrations and deletes the windows.
 */
#include "admin/forms_admin.h"

#include "admin/update/frissit.h"
#include "admin/update/frissle.h"
#include "core/forms.h"
#include "core/modal.h"
#include "core/openers.h"

#include <QPointer>

namespace admin {
namespace {

QPointer<Tfrissle>& download()
{
    static QPointer<Tfrissle> w;
    return w;
}

QPointer<Tfrissit>& publish()
{
    static QPointer<Tfrissit> w;
    return w;
}

template <class W>
void registerWindow(QPointer<W>& slot, W* window)
{
    slot = window;
    core::Forms::add(window);
    QPointer<W> guarded(window);
    // The opener holds its own guarded pointer, so calling it after the window is gone shows
    // nothing.
    core::registerOpener(window->objectName(), [guarded] {
        if (guarded) core::showModal(guarded);
    });
}

}  // namespace

void createForms()
{
    registerWindow(download(), new Tfrissle);
    registerWindow(publish(), new Tfrissit);
}

void destroyForms()
{
    for (QDialog* w : {static_cast<QDialog*>(download().data()), static_cast<QDialog*>(publish().data())}) {
        if (!w) continue;
        core::unregisterOpener(w->objectName());
        core::Forms::remove(w);
        delete w;
    }
}

Tfrissle* downloadWindow() { return download(); }

Tfrissit* publishWindow() { return publish(); }

}  // namespace admin
