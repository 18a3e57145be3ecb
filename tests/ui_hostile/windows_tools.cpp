// The rows of the hostile-text suite for the sample list's tools and the publish
// window: the batch edit's Find and Replace, a saved search's name and criteria, and the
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
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace hostile {
namespace {

// "Replace" within a sample's description. Find: the description holds the text
// between two marks and it is replaced by "#", so only an exact match of every
// character (wildcards and regular-expression signs as themselves) leaves "«#»";
// the short description holds the text to read back then. Replace: "find-me"
// between the marks is replaced by the text, read back between the marks.
HostileWindow batchReplace()
{
    HostileWindow w;
    w.name = QStringLiteral("Tbatchedit");
    w.writes = {QStringLiteral("samplet"), QStringLiteral("change_set")};
    w.fields = {{"Find", QStringLiteral("select case when description = '«#»' then short_d end from samplet where sample_id=%1")},
                {"Replace with", QStringLiteral("select case when left(description, 1) = '«' and right(description, 1) = '»' then "
                                                "substr(description, 2, char_length(description) - 2) end from samplet where sample_id=%1")}};
    w.arrange = [](HostileFixture& h) {
        // a sample the editor would save: a geological one has its locality, or
        // the batch edit skips it as the editor refuses it
        const QString sample = addSample(h, QStringLiteral("Batch"));
        const QString place = h.scalar(QStringLiteral("insert into localityt (loc_name) values ('Batch place') returning locality_id"));
        h.admin().exec(QStringLiteral("update samplet set locality_id = %1 where sample_id = %2").arg(place, sample));
        return sample;
    };
    w.enter = [](HostileFixture& h, const QString& id, int f, const QString& text) {
        // the server holds no NUL: the row then keeps what it holds (and the
        // history, which the refusal must leave alone, gains nothing)
        if (!text.contains(QChar(0)))
            h.admin().exec(QStringLiteral("update samplet set description = '«' || :t || '»', short_d = :t where sample_id = :id"),
                           {{QStringLiteral("t"), f == 0 ? text : QStringLiteral("find-me")}, {QStringLiteral("id"), id.toInt()}});
        samples::Tbatchedit d;
        d.setSamples({id.toInt()}, {id.toInt()});
        inWindow<samples::Tbatchedit>(h, &d, [&](samples::Tbatchedit* d) {
            d->fieldBox()->setCurrentIndex(d->fieldBox()->findData(QStringLiteral("description")));
            type(d->findBox(), f == 0 ? text : QStringLiteral("find-me"));
            type(d->replaceBox(), f == 0 ? QStringLiteral("#") : text);
            for (auto* b : d->findChildren<QPushButton*>())
                if (b->text() == QLatin1String("&Preview")) h.press(b);
            // the preview offers the change of every text the server can hold
            if (d->applyButton()->isEnabled()) {
                h.press(d->applyButton());
            } else {
                EXPECT_TRUE(text.contains(QChar(0))) << "the preview changes nothing";
            }
        });
        return id;
    };
    return w;
}

// A saved search: its name, kept without the blanks around it, at most 100
// characters; and its criteria, kept as typed and loaded back into the panel as
// they were: a sample name, a typed locality and a chemistry line's Ext.ID.
struct SavedText {
    const char* label;
    const char* key;  // the panel's field; "" the search's own name
    const char* readBack;
};

const SavedText savedTexts[] = {
    {"Name", "", "select search_name from saved_search where search_id=%1"},
    {"Sample name criterion", "name", "select criteria->'fields'->>'name' from saved_search where search_id=%1"},
    {"Locality criterion", "loc", "select criteria->'fields'->>'loc' from saved_search where search_id=%1"},
    {"Chemistry line's Ext.ID", "chem.ext", "select criteria->'lines'->'chemistry'->0->>'ext' from saved_search where search_id=%1"},
};

// what the panel holds in a field after a search was loaded into it
QString loaded(samples::search::Panel* panel, const QString& key)
{
    if (key != QLatin1String("chem.ext")) return panel->text(key)->text();
    const auto& lines = panel->lines(samples::search::Group::Chemistry)->lines();
    return lines.size() == 1 ? lines[0].data.value(QStringLiteral("ext")) : QStringLiteral("(%1 lines)").arg(lines.size());
}

HostileWindow savedSearch()
{
    HostileWindow w;
    w.name = QStringLiteral("Tsamplet2_saved");
    w.writes = {QStringLiteral("saved_search")};
    for (const SavedText& t : savedTexts)
        w.fields.push_back({QString::fromLatin1(t.label), QString::fromLatin1(t.readBack), !*t.key, *t.key ? 0 : 100});
    w.enter = [](HostileFixture& h, const QString&, int f, const QString& text) {
        const QString key = QString::fromLatin1(savedTexts[f].key);
        samples::Tsamplet2* list = samples::sampleList();
        inWindow<QDialog>(h, list, [&](QDialog*) {
            auto* panel = dynamic_cast<samples::search::Panel*>(list->searchPanel());
            panel->szurotorol();
            if (key.isEmpty()) {
                type(panel->saved()->nameBox(), text);
                h.press(panel->saved()->button(QStringLiteral("Save")));
                return;
            }
            type(panel->text(key), text);
            if (key == QLatin1String("chem.ext")) {
                // a line refuses a text no column holds when it is added: nothing to save then
                h.press(panel->findChild<core::GradBtn*>(QStringLiteral("add.chem")));
                if (!h.scripted().prompter.notices().isEmpty()) return;
            }
            type(panel->saved()->nameBox(), QStringLiteral("Kept criteria"));
            h.press(panel->saved()->button(QStringLiteral("Save")));
            if (text.contains(QChar(0))) return;
            // loaded back: the panel holds the text as typed
            panel->szurotorol();
            const int row = int(panel->saved()->list()->currentRow());
            ASSERT_GE(row, 0) << "the saved search is chosen in the list";
            ASSERT_TRUE(panel->saved()->load(row));
            EXPECT_EQ(loaded(panel, key), text) << "loaded back";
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

// a cell of a comma-separated file: quoted, its quotes doubled
QByteArray csvCell(const QString& text) { return '"' + text.toUtf8().replace('"', "\"\"") + '"'; }

// the faults the check's list shows: each flagged cell's and row's tooltip lines
QStringList checkFaults(QTableWidget* grid)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QList<QTableWidgetItem*> items{grid->verticalHeaderItem(r)};
        for (int c = 0; c < grid->columnCount(); ++c) items << grid->item(r, c);
        for (QTableWidgetItem* i : items)
            if (i && !i->toolTip().isEmpty()) out << i->toolTip().split(QLatin1Char('\n'));
    }
    return out;
}

// the texts of a new sample in a spreadsheet file (one row of a CSV file) that the
// import stores, read back from the sample it made, and the external ID of its
// analysis; the import drops the blanks around every cell. A file's faults are
// listed in the check, a row each, and the import stays closed.
HostileWindow import()
{
    HostileWindow w;
    w.name = QStringLiteral("ImportWindow");
    w.writes = {QStringLiteral("samplet"), QStringLiteral("alk_met"), QStringLiteral("import_batch"), QStringLiteral("import_mapping")};
    w.listsRefusals = true;
    const QString back = QStringLiteral("select %1 from samplet where sample_id=%2");
    w.fields = {{"Name", back.arg(QStringLiteral("sample_name"), QStringLiteral("%1")), true},
                {"Short description", back.arg(QStringLiteral("short_d"), QStringLiteral("%1")), true},
                {"Description", back.arg(QStringLiteral("description"), QStringLiteral("%1")), true},
                {"External ID", QStringLiteral("select external_id from alk_met where sample_id=%1"), true}};
    w.arrange = [](HostileFixture& h) {
        h.admin().exec(QStringLiteral("insert into localityt (loc_name) values ('Apex Basalt')"));
        return QString();
    };
    w.enter = [](HostileFixture& h, const QString&, int f, const QString& text) {
        static int n = 0;
        ++n;
        const QString path = QDir::temp().filePath(QStringLiteral("saxora-hostile-import-%1.csv").arg(QCoreApplication::applicationPid()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QList<QByteArray> cells = {csvCell(QStringLiteral("Imported %1").arg(n)), csvCell(QStringLiteral("Apex Basalt")), "", "", csvCell(QStringLiteral("E-%1").arg(n))};
        cells[f == 0 ? 0 : f + 1] = csvCell(text);
        const QByteArray table = "Name,Locality,Short description,Description,External ID\n" + cells.join(',') + '\n';
        // A NUL byte makes an 8-bit file no text table (one notice as it opens); in
        // a UTF-16 table, as a spreadsheet's "Unicode text" holds it, it reaches the cell
        if (text.contains(QChar(0))) {
            const QString wide = QString::fromUtf8(table);
            file.write("\xFF\xFE" + QByteArray(reinterpret_cast<const char*>(wide.utf16()), wide.size() * 2));
        } else {
            file.write(table);
        }
        file.close();
        exchange::ImportWindow d;
        inWindow<exchange::ImportWindow>(h, &d, [&](exchange::ImportWindow* d) {
            d->openFile(path);
            d->goToStep(1);
            d->goToStep(2);
            h.listed = checkFaults(d->checkGrid());
            for (auto* b : d->findChildren<QPushButton*>())
                if (b->text() == QLatin1String("Import")) h.press(b);
        });
        QFile::remove(path);
        return lastKey(h, QStringLiteral("samplet"), QStringLiteral("sample_id"));
    };
    return w;
}

}  // namespace

std::vector<HostileWindow> toolWindows() { return {batchReplace(), savedSearch(), publish(), import()}; }

}  // namespace hostile
