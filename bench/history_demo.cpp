// Shows the change history and the question about a concurrent change against a
// database, in a state this driver writes first through sessions of several users.
//
//   bench_history_demo DBNAME sample SAMPLE_ID [FIELD]
//   bench_history_demo DBNAME person PERSON_ID
//   bench_history_demo DBNAME ident SAMPLE_ID
//   bench_history_demo DBNAME list LISTCLASS
//   bench_history_demo DBNAME recent SAMPLE_ID
//
// The server comes from PGHOST/PGPORT; every session uses the program's account
// with the program user set, as the program does after its login. "sample" writes
// a history into the sample (three users, several sections, one change set at a
// time) and opens its History window, filtered by the field of that caption when
// given; "person" does the same for a person and one of its contacts. "ident"
// opens the sample editor on the identification, types a short description while
// the user editor changes the sample, and presses "Save"; "list" does the same in
// the edit window of the list's second row. "recent" writes the sample's history
// and opens the "Recent changes" window on the newest change set. The questions before the concurrent
// one are answered "Yes"; the concurrent question is the program's own window.

#include "session.h"

#include "controls/dbgrid.h"
#include "core/history/concurrentdlg.h"
#include "core/history/historyw.h"
#include "core/history/recentw.h"
#include "core/look/gradbtn.h"
#include "core/openers.h"
#include "core/startup.h"
#include "db/sqltext.h"
#include "reference/forms_reference.h"
#include "reference/lists/refdesc.h"
#include "reference/lists/refedit.h"
#include "reference/lists/reflist.h"
#include "samples/editor/samplem2_f.h"
#include "samples/forms_samples.h"
#include "samples/sections/identification/ident_page.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

// answers every question "Yes" and shows the concurrent change in the program's own window
class DemoPrompter : public core::Prompter {
public:
    void notice(const QString& text) override { std::fprintf(stderr, "notice: %s\n", qPrintable(text)); }
    bool question(const QString&) override { return true; }
    core::ConcurrentChoice concurrent(const core::ConcurrentChange& change) override { return core::ConcurrentDialog::ask(change); }
};

// a session of the program's account acting as the user of that name
std::unique_ptr<db::Connection> sessionOf(const QString& database, const QString& userName)
{
    auto c = std::make_unique<db::Connection>();
    if (!bench::connected(c->connect(bench::programAccount(database)))) return nullptr;
    c->setSessionSetup(QStringLiteral("select set_config('saxora.user_id', (select user_id from users where user_name = :n)::text, false)"),
                       {{QStringLiteral("n"), userName}});
    return c;
}

// each statement its own change set, by the user named
bool writeAs(const QString& database, const std::vector<std::pair<QString, QString>>& steps, const QString& key)
{
    std::vector<std::pair<QString, std::unique_ptr<db::Connection>>> sessions;
    for (const auto& [user, sql] : steps) {
        db::Connection* c = nullptr;
        for (auto& s : sessions)
            if (s.first == user) c = s.second.get();
        if (!c) {
            sessions.emplace_back(user, sessionOf(database, user));
            c = sessions.back().second.get();
            if (!c) return false;
        }
        try {
            c->exec(QString(sql).replace(QStringLiteral(":key"), key));
        } catch (const db::DbError& e) {
            std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(e.message()));
            return false;
        }
    }
    return true;
}

const std::vector<std::pair<QString, QString>> sampleSteps = {
    {"admin", "update samplet set short_d='Grey marble, fine grained' where sample_id=:key"},
    {"editor", "update samplet set description='Polished slab from the quarry face; two veins of calcite.' where sample_id=:key"},
    {"karbantarto", "update samplet set konz_desc='Cleaned with distilled water, consolidated at the edges.' where sample_id=:key"},
    {"editor", "update samplet set color_id=(select min(color_id) from colort), mgs=0.85 where sample_id=:key"},
    {"admin", "insert into meresek (id, tipus, mit_mer, datum, labor_kod) values (:key, 332, 1, date '2024-03-02', (select min(labor_kod) from labort))"},
    {"editor", "update samplet set mic_desc='Granoblastic; calcite grains 0.2 to 0.9 mm.' where sample_id=:key"},
    {"karbantarto", "update samplet set short_d='Grey marble, fine to medium grained', description=description || ' Sawn in 2023.' where sample_id=:key"},
    {"admin", "update samplet set mgs=0.9 where sample_id=:key"},
    {"editor", "update samplet set short_d='Grey banded marble, fine to medium grained' where sample_id=:key"},
};

const std::vector<std::pair<QString, QString>> personSteps = {
    {"admin", "update szemelyt set munkakor='Curator' where nev_kod=:key"},
    {"editor", "insert into elerheto (nev_kod, eler_megnev, eler) values (:key, 'Email(Work)', 'curator@example.org')"},
    {"karbantarto", "update szemelyt set fokozat='PhD', munkakor='Head curator' where nev_kod=:key"},
    {"editor", "update elerheto set eler='head.curator@example.org' where nev_kod=:key"},
    {"admin", "update szemelyt set utca_hazsz='Museum Street 14' where nev_kod=:key"},
};

QPushButton* buttonOf(QWidget* w, const QString& text)
{
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == text && b->isVisible()) return b;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Saxora"));
    const QStringList a = app.arguments();
    if (a.size() < 4) {
        std::fprintf(stderr, "usage: bench_history_demo DBNAME sample|person|ident|list|recent KEY [FIELD]\n");
        return 2;
    }
    const QString database = a[1], mode = a[2], key = a[3];
    core::Tdm* dm = bench::startAs(app, database, QStringLiteral("admin"));
    if (!dm) return 1;
    DemoPrompter prompter;
    dm->setPrompter(&prompter);
    core::createCoreForms();
    reference::createForms();
    samples::createForms();

    if (mode == QLatin1String("sample") || mode == QLatin1String("person")) {
        const bool sample = mode == QLatin1String("sample");
        if (!writeAs(database, sample ? sampleSteps : personSteps, key)) return 1;
        const std::vector<core::RecordPart> parts =
            sample ? std::vector<core::RecordPart>{{{}, QStringLiteral("sample"), key}} : core::recordParts(QStringLiteral("szemelyt"), key, {QStringLiteral("elerheto")});
        // titled as the program titles it: by the sample's or the person's name
        const QString title = sample ? dm->conn().open(QStringLiteral("select sample_name from samplet where sample_id = ") + db::sqlKey(key)).text(0, 0)
                                     : dm->szemelynev(key);
        auto* w = new core::HistoryWindow(title, parts);
        w->load();
        if (a.size() > 4) w->fieldFilter()->setCurrentIndex(w->fieldFilter()->findText(a[4]));
        w->QDialog::show();
        return app.exec();
    }

    if (mode == QLatin1String("recent")) {
        if (!writeAs(database, sampleSteps, key)) return 1;
        auto* w = new core::Trecent;
        w->resize(1100, 700);
        w->show();
        return app.exec();
    }

    auto other = sessionOf(database, QStringLiteral("editor"));
    if (!other) return 1;
    if (mode == QLatin1String("ident")) {
        samples::Tsamplem2* editor = samples::sampleEditor();
        editor->setSampleId(key);
        editor->resize(1180, 800);
        editor->show();
        QTimer::singleShot(600, editor, [editor, &other, key] {
            editor->selectNode(1);
            auto* ident = dynamic_cast<samples::IdentSection*>(editor->section(QStringLiteral("ident")));
            if (!ident) return;
            ident->shortBox()->setText(ident->shortBox()->text() + QStringLiteral(", polished"));
            other->exec(QStringLiteral("update samplet set short_d='Banded marble', description='Described again by the curator.' where sample_id=") + key);
            if (QPushButton* save = buttonOf(ident->page(), QStringLiteral("Save"))) save->click();
        });
        return app.exec();
    }
    if (mode == QLatin1String("list")) {
        reference::RefList* list = reference::listWindow(key);
        if (!list) {
            std::fprintf(stderr, "no list %s\n", qPrintable(key));
            return 1;
        }
        QTimer::singleShot(400, list, [list, &other] {
            if (list->list().rowCount() > 1) list->grid()->setCurrentRow(1);
            reference::RefEdit* e = list->editor();
            QTimer::singleShot(400, e, [e, &other] {
                const reference::RefDesc& d = e->desc();
                other->exec(QStringLiteral("update %1 set %2=%2||' (renamed)' where %3=%4").arg(d.table, d.nameColumn(), d.key, e->idEdit()->text().trimmed()));
                e->valueEdit(0)->setText(e->valueEdit(0)->text() + QStringLiteral(" - mine"));
                e->okButton()->click();
            });
            list->editButton()->click();
        });
        QTimer::singleShot(0, [list] { core::openWindow(list->objectName()); });
        return app.exec();
    }
    std::fprintf(stderr, "unknown mode %s\n", qPrintable(mode));
    return 2;
}
