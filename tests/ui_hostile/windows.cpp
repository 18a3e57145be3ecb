// The rows of the hostile-text suite: one per window that stores typed text.

#include "hostile.h"

#include "core/datam.h"
#include "core/forms.h"
#include "core/look/gradbtn.h"
#include "core/modal.h"
#include "core/noticeboard.h"
#include "core/uzenetm.h"
#include "db/sqltext.h"
#include "reference/forms_reference.h"
#include "reference/lists/refedit.h"
#include "reference/lists/simplelists.h"
#include "reference/people/elerhetomod.h"
#include "reference/people/labormod.h"
#include "reference/people/szemelymod.h"
#include "samples/editor/samplem2_f.h"
#include "samples/forms_samples.h"
#include "samples/sections/conservation/konz_page.h"
#include "samples/sections/description/desc_page.h"
#include "samples/sections/identification/ident_page.h"
#include "samples/sections/measurements/meres_section.h"
#include "samples/sections/measurements/meresm_f.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace hostile {

void type(QWidget* w, const QString& text)
{
    // Sets the text by widget kind: a line edit's text, a combo box's edit text, a plain text
    // edit's whole text; any other widget gets nothing and a non-fatal failure naming its class.
    if (auto* l = qobject_cast<QLineEdit*>(w))
        l->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setEditText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(text);
    else
        ADD_FAILURE() << "not a text field: " << w->metaObject()->className();
}

void pressSave(HostileFixture& h, QWidget* page)
{
    // findChildren looks at every descendant, so each Save button nested anywhere in the page that
    // is visible relative to the page is pressed, in the order found; with none, nothing is
    // pressed.
    for (auto* b : page->findChildren<core::GradBtn*>())
        if (b->text() == QLatin1String("Save") && b->isVisibleTo(page)) h.press(b);
}

QString lastKey(HostileFixture& h, const QString& table, const QString& key)
{
    // The largest key in the table, or 0 when it has no rows; windows that insert take it as the
    // row just written.
    return h.scalar(QStringLiteral("select coalesce(max(%1), 0) from %2").arg(key, table));
}

// The admin user's id, used as the creating user of the rows the arrange steps add.
QString adminId(HostileFixture& h) { return h.scalar(QStringLiteral("select user_id from users where user_name='admin'")); }

QString addSample(HostileFixture& h, const QString& name, int type)
{
    // The name goes through db::quote, type fills mint_jel and the admin is the creating user; the
    // new sample_id is returned.
    return h.scalar(QStringLiteral("insert into samplet (sample_name, mint_jel, letre_user, letre_date) values (%1, %2, %3, now()) "
                                   "returning sample_id")
                        .arg(db::quote(name))
                        .arg(type)
                        .arg(adminId(h)));
}

using reference::RefDesc;

// A reference list's edit window, as its list's "Add" shows it: every value field
// in turn, the others filled with a plain text.
HostileWindow referenceList(const RefDesc& d)
{
    HostileWindow w;
    w.name = d.editClass;
    // Each field's readBack keeps %1 for the key: column c of table t keyed by k becomes select c
    // from t where k=%1.
    w.writes = {d.table};
    for (size_t i = 0; i < d.fields.size(); ++i) {
        // A field counts as trimmed when the list's values are literal; an insert parameter drawn
        // from the field overrides that with its own setting. Parameter fields count from 1, so
        // field i matches p.field == i+1, and the last matching parameter wins.
        bool trimmed = d.values == reference::Values::Literal;
        for (const auto& p : d.insert.params)
            if (p.kind == reference::ParamSource::Field && p.field == int(i) + 1) trimmed = p.trimmed;
        w.fields.push_back({d.fields[i].label,
                            QStringLiteral("select %1 from %2 where %3=%4").arg(d.fields[i].column, d.table, d.key, QStringLiteral("%1")),
                            trimmed, d.fields[i].maxLength});
    }
    // For typed keys the context starts 1000 above the largest stored key, so 57 gives 1057; lists
    // with other id kinds get an empty context.
    w.arrange = [d](HostileFixture& h) {
        // a typed key starts above every stored one
        return d.idField == reference::IdField::Typed ? QString::number(lastKey(h, d.table, d.key).toInt() + 1000) : QString();
    };
    w.enter = [d](HostileFixture& h, const QString& context, int f, const QString& text) {
        // One counter for every reference-list row, since they all run this one lambda: it rises
        // once per input into a typed-key list and otherwise keeps its value.
        static int typedKey = 0;
        reference::RefEdit* e = reference::editWindow(d.editClass);
        // The window is cleared and its id prepared before it is shown, and the menu argument is
        // copied in only when the list asks for it.
        e->clearFields();
        e->prepareId();
        if (d.copyArgToEdit) e->setArg(d.menuArg);
        inWindow<reference::RefEdit>(h, e, [&](reference::RefEdit* e) {
            // The typed id is the context plus the counter, so 1057 gives 1058 on the first input
            // and a new key on each later one; being above every stored key, it is what lastKey
            // then finds.
            if (d.idField == reference::IdField::Typed) e->idEdit()->setText(QString::number(context.toInt() + ++typedKey));
            // Field f gets the text under test, every other field plain N with the current counter
            // value.
            for (int i = 0; i < int(d.fields.size()); ++i) e->valueEdit(i)->setText(i == f ? text : QStringLiteral("plain %1").arg(typedKey));
            h.press(e->okButton());
        });
        // The new row is found as the table's largest key.
        return lastKey(h, d.table, d.key);
    };
    return w;
}

namespace {

HostileWindow person()
{
    HostileWindow w;
    w.name = QStringLiteral("Tszemelym");
    w.writes = {QStringLiteral("szemelyt")};
    // The %2 is filled with a literal %1, so each readBack later takes the person's nev_kod.
    const QString back = QStringLiteral("select %1 from szemelyt where nev_kod=%2");
    for (const auto& [label, column] : std::vector<std::pair<QString, QString>>{
             {"Gender", "nem"}, {"Title", "fokozat"}, {"First name", "firstname"}, {"Last name", "lastname"}, {"Middle name", "middle"}, {"Position", "munkakor"}, {"Zip", "iranyitosz"}, {"Street", "utca_hazsz"}, {"Description", "osszefogl"}})
        w.fields.push_back({label, back.arg(column, QStringLiteral("%1"))});
    // A country and a city are added first for the person row to point at; the person starts with
    // plain values in every checked field except the description, which starts empty.
    w.arrange = [](HostileFixture& h) {
        const QString country = h.scalar(QStringLiteral("insert into orszagt (orszag_nev) values ('Land') returning orszag_kod"));
        const QString city = h.scalar(QStringLiteral("insert into varost (varos_nev) values ('Town') returning varos_kod"));
        return h.scalar(QStringLiteral("insert into szemelyt (nem,fokozat,firstname,lastname,middle,munkakor,orszag_kod,"
                                       "iranyitosz,varos_kod,utca_hazsz,osszefogl,letre_user,letre_dat) values "
                                       "('Mr.','Dr.','Ann','Kis','M','Curator',%1,'1111',%2,'Main 1','',%3,now()) "
                                       "returning nev_kod")
                            .arg(country, city, adminId(h)));
    };
    w.enter = [](HostileFixture& h, const QString& id, int f, const QString& text) {
        auto* p = core::Forms::get<reference::Tszemelym>(QStringLiteral("Tszemelym"));
        // The id is set before inWindow shows the form, and that same id is the key returned.
        p->setId(id);
        inWindow<reference::Tszemelym>(h, p, [&](reference::Tszemelym* p) {
            // The widgets follow the label order above, so f picks its field's widget, whatever
            // kind type then meets.
            QWidget* fields[] = {p->gender(), p->title(), p->firstName(), p->lastName(), p->middle(),
                                 p->scope(), p->zip(), p->street(), p->description()};
            type(fields[f], text);
            h.press(p->okButton());
        });
        return id;
    };
    return w;
}

HostileWindow institution()
{
    HostileWindow w;
    w.name = QStringLiteral("Tlaborm");
    w.writes = {QStringLiteral("labort")};
    const QString back = QStringLiteral("select %1 from labort where labor_kod=%2");
    for (const auto& [label, column] : std::vector<std::pair<QString, QString>>{
             {"Name", "labor_nev"}, {"Zip", "iranyitosz"}, {"Street", "utca_hazsz"}})
        w.fields.push_back({label, back.arg(column, QStringLiteral("%1"))});
    // As for the person row: a country and a city, then the institution with plain values and the
    // admin as creating user.
    w.arrange = [](HostileFixture& h) {
        const QString country = h.scalar(QStringLiteral("insert into orszagt (orszag_nev) values ('Land') returning orszag_kod"));
        const QString city = h.scalar(QStringLiteral("insert into varost (varos_nev) values ('Town') returning varos_kod"));
        return h.scalar(QStringLiteral("insert into labort (labor_nev,orszag_kod,iranyitosz,varos_kod,utca_hazsz,letre_user,"
                                       "letre_dat) values ('Museum',%1,'1111',%2,'Main 1',%3,now()) returning labor_kod")
                            .arg(country, city, adminId(h)));
    };
    w.enter = [](HostileFixture& h, const QString& id, int f, const QString& text) {
        auto* p = core::Forms::get<reference::Tlaborm>(QStringLiteral("Tlaborm"));
        p->setId(id);
        inWindow<reference::Tlaborm>(h, p, [&](reference::Tlaborm* p) {
            // Widgets in label order: name, zip, street.
            QWidget* fields[] = {p->name(), p->zip(), p->street()};
            type(fields[f], text);
            h.press(p->saveButton());
        });
        return id;
    };
    return w;
}

HostileWindow contact()
{
    HostileWindow w;
    w.name = QStringLiteral("Telerhetom");
    w.writes = {QStringLiteral("elerheto")};
    w.fields = {{"Availability Type", "select eler_megnev from elerheto where eler_kod=%1"},
                {"Availability", "select eler from elerheto where eler_kod=%1"}};
    w.arrange = [](HostileFixture& h) {
        // The contact hangs on a person row with country and city code 0, and starts as
        // Phone(Home) with value 1.
        const QString p = h.scalar(QStringLiteral("insert into szemelyt (nem,firstname,lastname,orszag_kod,varos_kod) values "
                                                  "('Mr.','Ann','Kis',0,0) returning nev_kod"));
        return h.scalar(QStringLiteral("insert into elerheto (nev_kod,eler_megnev,eler) values (%1,'Phone(Home)','1') "
                                       "returning eler_kod")
                            .arg(p));
    };
    w.enter = [](HostileFixture& h, const QString& id, int f, const QString& text) {
        auto* c = core::Forms::get<reference::Telerhetom>(QStringLiteral("Telerhetom"));
        // The window gets the contact id and the person it belongs to, looked up from the contact
        // row itself.
        c->setContact(id, h.scalar(QStringLiteral("select nev_kod from elerheto where eler_kod=") + id));
        inWindow<reference::Telerhetom>(h, c, [&](reference::Telerhetom* c) {
            // The cast gives both branches of the conditional the one type QWidget*.
            type(f == 0 ? static_cast<QWidget*>(c->type()) : c->value(), text);
            h.press(c->okButton());
        });
        return id;
    };
    return w;
}

HostileWindow noticeBoard()
{
    HostileWindow w;
    w.name = QStringLiteral("Tuzenetm");
    w.writes = {QStringLiteral("uzenofal")};
    w.fields = {{"Message", "select uzenet from uzenofal where uzenet_id=%1"}};
    // There is no arrange and the context is unused; each input writes a new message, whose key is
    // taken as the largest uzenet_id.
    w.enter = [](HostileFixture& h, const QString&, int, const QString& text) {
        auto* m = core::Forms::ensure<core::Tuzenetm>(QStringLiteral("Tuzenetm"));
        inWindow<core::Tuzenetm>(h, m, [&](core::Tuzenetm* m) {
            m->textField()->setPlainText(text);
            h.press(m->writeButton());
        });
        return lastKey(h, QStringLiteral("uzenofal"), QStringLiteral("uzenet_id"));
    };
    return w;
}

// the sample editor's identification page and the description page beside it
HostileWindow sampleIdentification()
{
    HostileWindow w;
    w.name = QStringLiteral("Tsamplem2_ident");
    w.writes = {QStringLiteral("samplet")};
    const QString back = QStringLiteral("select %1 from samplet where sample_id=%2");
    // Only Other situation is marked trimmed, by its third member; Description lives on the desc
    // section beside the identification page.
    w.fields = {{"Sample name", back.arg(QStringLiteral("sample_name"), QStringLiteral("%1"))},
                {"Short description", back.arg(QStringLiteral("short_d"), QStringLiteral("%1"))},
                {"Description", back.arg(QStringLiteral("description"), QStringLiteral("%1"))},
                {"Other situation", back.arg(QStringLiteral("other_type"), QStringLiteral("%1")), true}};
    w.arrange = [](HostileFixture& h) {
        // A sample named Basalt with mint_jel 3, created by the admin.
        return h.scalar(QStringLiteral("insert into samplet (sample_name, mint_jel, letre_user, letre_date) values "
                                       "('Basalt', 3, %1, now()) returning sample_id")
                            .arg(adminId(h)));
    };
    w.enter = [](HostileFixture& h, const QString& id, int f, const QString& text) {
        samples::Tsamplem2* editor = samples::sampleEditor();
        editor->setSampleId(id);
        inWindow<QDialog>(h, editor, [&](QDialog*) {
            auto* ident = dynamic_cast<samples::IdentSection*>(editor->section(QStringLiteral("ident")));
            auto* desc = dynamic_cast<samples::DescSection*>(editor->section(QStringLiteral("desc")));
            // Widgets in label order; otherText is read as a member of the ident section rather
            // than through an accessor.
            QWidget* fields[] = {ident->nameBox(), ident->shortBox(), desc->textBox(), ident->otherText};
            type(fields[f], text);
            // Save is pressed on the identification page for every field, the description one
            // included.
            pressSave(h, ident->page());
        });
        return id;
    };
    return w;
}

// the conservation page's description
HostileWindow conservation()
{
    HostileWindow w;
    w.name = QStringLiteral("Tsamplem2_konz");
    w.writes = {QStringLiteral("samplet")};
    w.fields = {{"Conservation", QStringLiteral("select konz_desc from samplet where sample_id=%1")}};
    w.arrange = [](HostileFixture& h) {
        return h.scalar(QStringLiteral("insert into samplet (sample_name, mint_jel, letre_user, letre_date) values "
                                       "('Treated', 2, %1, now()) returning sample_id")
                            .arg(adminId(h)));
    };
    w.enter = [](HostileFixture& h, const QString& id, int, const QString& text) {
        samples::Tsamplem2* editor = samples::sampleEditor();
        editor->setSampleId(id);
        inWindow<QDialog>(h, editor, [&](QDialog*) {
            // Node 4 is picked with its result unchecked, before the konz section is looked up.
            editor->selectNode(4);
            auto* konz = dynamic_cast<samples::KonzSection*>(editor->section(QStringLiteral("konz")));
            type(konz->textBox(), text);
            pressSave(h, konz->page());
        });
        return id;
    };
    return w;
}

// a measurement's free name ("Other" material), through "Edit measure"
HostileWindow measurement()
{
    HostileWindow w;
    w.name = QStringLiteral("Tmeresm");
    w.writes = {QStringLiteral("meresek")};
    w.fields = {{"Other material", QStringLiteral("select meres_nev from meresek where meres_id=%1")}};
    w.arrange = [](HostileFixture& h) {
        const QString sample = h.scalar(QStringLiteral("insert into samplet (sample_name, mint_jel, letre_user, letre_date) "
                                                       "values ('Measured', 1, %1, now()) returning sample_id")
                                            .arg(adminId(h)));
        // The context is sample,meres; the measurement starts with the name Rim, tipus 332 and
        // mit_mer 5.
        return sample + QLatin1Char(',') +
               h.scalar(QStringLiteral("insert into meresek (id, tipus, mit_mer, meres_nev) values (%1, 332, 5, 'Rim') "
                                       "returning meres_id")
                            .arg(sample));
    };
    w.enter = [](HostileFixture& h, const QString& context, int, const QString& text) {
        const QString sample = context.section(QLatin1Char(','), 0, 0), meres = context.section(QLatin1Char(','), 1, 1);
        samples::Tsamplem2* editor = samples::sampleEditor();
        editor->setSampleId(sample);
        inWindow<QDialog>(h, editor, [&](QDialog*) {
            // The tree entry is node 3320 with the measurement id; a failed pick is recorded and
            // the steps below still run.
            EXPECT_TRUE(editor->selectNode(3320, meres.toInt()));
            // Registered before editMeasure, the call that shows Tmeresm: the handler types the
            // free name, presses save and then clicks the close button.
            h.whenShown<samples::Tmeresm>(QStringLiteral("Tmeresm"), [&](samples::Tmeresm* d) {
                type(d->freeNameBox(), text);
                h.press(d->saveButton());
                d->closeButton()->click();
            });
            samples::measurementSection(*editor)->editMeasure();
        });
        // The measurement id is the key the readBack uses.
        return meres;
    };
    return w;
}

}  // namespace

std::vector<HostileWindow> hostileWindows()
{
    std::vector<HostileWindow> out;
    // Every simple list with an edit class gets a row; lists whose editClass is empty are skipped.
    for (const RefDesc& d : reference::simpleLists())
        if (!d.editClass.isEmpty()) out.push_back(referenceList(d));
    out.push_back(person());
    out.push_back(institution());
    out.push_back(contact());
    out.push_back(noticeBoard());
    out.push_back(sampleIdentification());
    out.push_back(conservation());
    out.push_back(measurement());
    // Rows from the other row lists follow, moved in order: registers, sections, tools, then
    // search.
    for (HostileWindow& w : registerWindows()) out.push_back(std::move(w));
    for (HostileWindow& w : sectionWindows()) out.push_back(std::move(w));
    for (HostileWindow& w : toolWindows()) out.push_back(std::move(w));
    for (HostileWindow& w : searchWindows()) out.push_back(std::move(w));
    return out;
}

}  // namespace hostile
