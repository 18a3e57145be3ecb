/*
 * Helpers shared by the description pages and the component dialog: they fill choice lists, build
 * titled text boxes, choose between insert and update, and check binding before a save.
 */
#include "samples/sections/macromicro/descpage.h"

#include "core/datam.h"
#include "core/look/gradbtn.h"
#include "db/error.h"
#include "db/sqltext.h"
#include "samples/sections/macromicro/macromicro_sql.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace samples {

void fillIdList(QComboBox* box, const db::Dataset& d, const QString& idColumn, const QString& nameColumn)
{
    box->clear();
    // The box is cleared first, so a reload does not duplicate entries; each row's id becomes
    // integer item data, which chooseId and currentData match later.
    for (int r = 0; r < d.rowCount(); ++r) box->addItem(d.text(r, nameColumn), d.row(r).toInt(idColumn));
}

QWidget* titledText(const QString& title, const QString& accessibleName, QPlainTextEdit** edit, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(new core::GradLabel(title, w));
    *edit = new QPlainTextEdit(w);
    (*edit)->setAccessibleName(accessibleName);
    (*edit)->setTabChangesFocus(true);
    v->addWidget(*edit, 1);
    return w;
}

QString saveState(const QString& loadedState, const QString& table, const QString& sampleId)
{
    // "I" is returned without a query; only "N" asks whether the row exists by now.
    if (loadedState == QLatin1String("I")) return loadedState;
    const db::Dataset row = core::dm().conn().open(descriptionExistsSql(table), {{QStringLiteral("par"), db::sqlKey(sampleId).toInt()}});
    return row.isEmpty() ? QStringLiteral("N") : QStringLiteral("I");
}

std::optional<std::vector<db::Statement>> refuseUnsendable(const db::Statement& wouldSend)
{
    try {
        // The binding runs only to see whether it throws; the bound text is discarded.
        db::bindParams(wouldSend.sql, wouldSend.params);
    } catch (const db::DbError& e) {
        core::dm().showError(e);
        return std::nullopt;
    }
    // An empty list, unlike nullopt, lets the page's save go on.
    return std::vector<db::Statement>{};
}

}  // namespace samples
