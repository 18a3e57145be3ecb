#pragma once
// Fixture for the literature windows and the literature links of the sample
// editor against a real server: the reference and sample windows are created for
// each test's data module, the scripted user drives them, and the second session
// arranges publications and reads back what the windows wrote.

#include "controls/dbgrid.h"
#include "core/datam.h"
#include "core/look/gradbtn.h"
#include "reference/literature/litmod.h"
#include "reference/literature/littorzs.h"
#include "support/windowtest.h"

#include <QStringList>
#include <functional>

namespace littest {

class LitWindows : public testing_support::WindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // a publication through the second session: fajta, title and any further
    // columns ("authors", "'Kis, A.'"); returns its lit_id
    QString seedLit(int fajta, const QString& title, const QStringList& columns = {}, const QStringList& values = {},
                    const QString& creator = QStringLiteral("admin"));
    QString seedJournal(const QString& name);
    // one column of a publication as the server holds it ("" for null)
    QString column(const QString& litId, const QString& col);
    // the whole row of a publication, column by column
    QStringList row(const QString& litId);
    int count(const QString& from);

    // Tlitt from the "Basic data" item, with a handler for its showing
    void browse(std::function<void(reference::LitList*)> handler);
    // the editor opened by the list's "Add", or by "Show/Edit" on a publication
    void addPublication(std::function<void(reference::Tlitm*)> handler);
    void editPublication(const QString& litId, std::function<void(reference::Tlitm*)> handler);
    // the next showing of a list chooses the row of this key with "Ok" (an empty
    // key: "Ok" on whatever the list shows), or cancels when the key is "cancel"
    void choose(const QString& listClass, const QString& key, const QString& keyField);

    static bool select(controls::DBGrid* g, const QString& field, const QString& key);
    static QStringList titles(reference::LitList* w);
};

}  // namespace littest
