// The hostile-text row of the sample list's search panel. A search stores
// nothing: its texts must match themselves. A target sample holds the corpus text
// in the searched column, a decoy holds what the text would match if its '%', '_'
// or '\' were taken as wildcards or escapes; the search must list the target
// alone, and the text read back is the target's.

#include "hostile.h"

#include "controls/idfield.h"
#include "core/look/gradbtn.h"
#include "samples/forms_samples.h"
#include "samples/list/samplet2_form.h"
#include "samples/search/search_panel.h"

#include <QLineEdit>

namespace hostile {
namespace {

using samples::search::Panel;

// what a LIKE pattern with unescaped wildcards and escapes would also match:
// another text where the text has '%', '_' or '\', a plain unlike text otherwise
QString decoyOf(const QString& text)
{
    QString d = text;
    d.replace(QLatin1Char('%'), QStringLiteral("pct")).replace(QLatin1Char('_'), QStringLiteral("u")).remove(QLatin1Char('\\'));
    return d.toUpper().contains(text.toUpper()) ? QStringLiteral("nothing alike") : d;
}

struct SearchText {
    const char* label;
    const char* key;  // the panel's field; "chem.ext" is typed into the chemistry line
    const char* set;  // through the second session: %1 the sample, %2 the text
    const char* readBack;
};

const SearchText texts[] = {
    {"Name", "name", "update samplet set sample_name = %2 where sample_id = %1", "select sample_name from samplet where sample_id=%1"},
    {"Description", "desc", "update samplet set description = %2 where sample_id = %1", "select description from samplet where sample_id=%1"},
    {"Locality", "loc", "update localityt set loc_name = %2 where locality_id = (select locality_id from samplet where sample_id = %1)",
     "select l.loc_name from samplet s join localityt l on l.locality_id = s.locality_id where s.sample_id=%1"},
    {"Ext.ID", "chem.ext", "update alk_met set external_id = %2 where sample_id = %1", "select external_id from alk_met where sample_id=%1"},
};

HostileWindow searchPanel()
{
    HostileWindow w;
    w.name = QStringLiteral("Tsamplet2_search");
    for (const SearchText& t : texts) w.fields.push_back({QString::fromLatin1(t.label), QString::fromLatin1(t.readBack)});
    w.arrange = [](HostileFixture& h) {
        QStringList samples;
        for (const char* name : {"Target", "Decoy"}) {
            const QString s = addSample(h, QString::fromLatin1(name));
            const QString loc = h.scalar(QStringLiteral("insert into localityt (loc_name) values ('%1 place') returning locality_id").arg(QLatin1String(name)));
            h.admin().exec(QStringLiteral("update samplet set locality_id = %1 where sample_id = %2").arg(loc, s));
            h.admin().exec(QStringLiteral("insert into alk_met (sample_id, external_id) values (%1, '%2 analysis')").arg(s, QLatin1String(name)));
            samples << s;
        }
        return samples.join(QLatin1Char(','));
    };
    w.enter = [](HostileFixture& h, const QString& context, int f, const QString& text) {
        const SearchText& t = texts[f];
        // the server holds no NUL: the rows then keep what they hold
        if (!text.contains(QChar(0)))
            for (const auto& [sample, held] : {std::pair{context.section(QLatin1Char(','), 0, 0), text},
                                               std::pair{context.section(QLatin1Char(','), 1, 1), decoyOf(text)}})
                h.admin().exec(QString::fromLatin1(t.set).arg(sample, QStringLiteral(":t")), {{QStringLiteral("t"), held}});
        samples::Tsamplet2* list = samples::sampleList();
        QString found;
        inWindow<QDialog>(h, list, [&](QDialog*) {
            auto* panel = dynamic_cast<Panel*>(list->searchPanel());
            panel->szurotorol();
            type(panel->text(QLatin1String(t.key)), text);
            bool added = true;
            if (QLatin1String(t.key) == QLatin1String("chem.ext")) {
                // typed into the chemistry line, which its "add" button makes
                h.press(panel->findChild<core::GradBtn*>(QStringLiteral("add.chem")));
                added = h.scripted().prompter.notices().isEmpty();
            }
            if (added) h.press(panel->button(QStringLiteral("Filter Start")));
            // the one sample the list shows; "0" (nothing to read back) for none or several
            found = list->list().rowCount() == 1 ? list->list().data().text(0, QStringLiteral("sample_id")) : QStringLiteral("0");
        });
        return found;
    };
    return w;
}

}  // namespace

std::vector<HostileWindow> searchWindows() { return {searchPanel()}; }

}  // namespace hostile
