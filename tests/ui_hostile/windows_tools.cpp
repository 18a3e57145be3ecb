// The rows of the hostile-text suite for the sample list's tools and the publish
// window: the batch edit's Find and Replace, a saved search's name, and the
// version, description and users of a published build.

#include "hostile.h"

#include "admin/update/frissit.h"
#include "core/datam.h"
#include "core/fmain.h"
#include "core/look/gradbtn.h"
#include "db/sqltext.h"
#include "exchange/import/importwin.h"
#include "samples/batch/batch_dialog.h"
#include "samples/forms_samples.h"
#include "samples/list/samplet2_form.h"
#include "samples/search/saved_panel.h"
#include "samples/search/search_panel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace hostile {
namespace {

// a saved search's name: kept without the blanks around it, at most 100 characters
HostileWindow savedSearch()
{
    HostileWindow w;
    w.name = QStringLiteral("Tsamplet2_saved");
    w.writes = {QStringLiteral("saved_search")};
    w.fields = {{"Name", QStringLiteral("select search_name from saved_search where search_id=%1"), true, 100}};
    w.enter = [](HostileFixture& h, const QString&, int, const QString& text) {
        samples::Tsamplet2* list = samples::sampleList();
        inWindow<QDialog>(h, list, [&](QDialog*) {
            auto* panel = dynamic_cast<samples::search::Panel*>(list->searchPanel());
            type(panel->saved()->nameBox(), text);
            h.press(panel->saved()->button(QStringLiteral("Save")));
        });
        return lastKey(h, QStringLiteral("saved_search"), QStringLiteral("search_id"));
    };
    return w;
}

// the publish window (the maintainer's): version, description and users of a build
HostileWindow publish()
{
    HostileWindow w;
    w.name = QStringLiteral("Tfrissit");
    w.writes = {QStringLiteral("program")};
    const QString back = QStringLiteral("select %1 from program where verz_id=%2");
    w.fields = {{"Verzio", back.arg(QStringLiteral("verzioszam"), QStringLiteral("%1"))},
                {"Description", back.arg(QStringLiteral("descr"), QStringLiteral("%1"))},
                {"Users", back.arg(QStringLiteral("userek"), QStringLiteral("%1"))}};
    w.arrange = [](HostileFixture& h) {
        const QString maintainer = core::Tf_main::maintainerName();
        h.admin().exec(QStringLiteral("insert into users (user_name, password, teljnev, jog) values (:n, md5('pw'), :n, 'D') "
                                      "on conflict (user_name) do nothing"),
                       {{QStringLiteral("n"), maintainer}});
        h.loginAs(maintainer);
        return QString();
    };
    w.enter = [](HostileFixture& h, const QString&, int f, const QString& text) {
        // a small build of this computer's kind: the head of the running test program
        QFile own(QCoreApplication::applicationFilePath());
        EXPECT_TRUE(own.open(QIODevice::ReadOnly));
        const QString path = QDir::temp().filePath(QStringLiteral("saxora-hostile-build-%1").arg(QCoreApplication::applicationPid()));
        QFile build(path);
        EXPECT_TRUE(build.open(QIODevice::WriteOnly | QIODevice::Truncate));
        build.write(own.read(4096));
        build.close();
        admin::Tfrissit d;
        inWindow<admin::Tfrissit>(h, &d, [&](admin::Tfrissit* d) {
            d->exeField()->setText(path);
            d->versionField()->setText(QStringLiteral("1.0"));
            d->descriptionField()->setPlainText(QStringLiteral("fixes"));
            d->usersField()->setPlainText(QStringLiteral(";all;"));
            QWidget* fields[] = {d->versionField(), d->descriptionField(), d->usersField()};
            type(fields[f], text);
            h.press(d->saveButton());
        });
        QFile::remove(path);
        return lastKey(h, QStringLiteral("program"), QStringLiteral("verz_id"));
    };
    return w;
}

}  // namespace

std::vector<HostileWindow> toolWindows() { return {savedSearch(), publish()}; }

}  // namespace hostile
