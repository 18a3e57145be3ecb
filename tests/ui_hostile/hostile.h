#pragma once
// The hostile-text suite: one table of the windows that store typed text. Each row
// says which text fields the window has, how a user types into one of them and
// saves, and how the stored text is read back; the suite puts every text of the
// shared corpus through every field. A window that lands later joins by one row in
// hostileWindows().

#include "core/modal.h"
#include "support/windowtest.h"

#include <QAbstractButton>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

namespace reference {
struct RefDesc;
}

namespace hostile {

class HostileFixture;

struct TextField {
    QString label;
    // the stored text, through the second session; %1 the key the row's enter returned
    QString readBack;
    bool trimmed = false;  // the window stores the text without blanks at its ends
    int limit = 0;         // characters the column can hold (0: any number)
    // the texts of the corpus the window refuses by a rule of its own (with a
    // notice, sending nothing); empty: it refuses none
    std::function<bool(const QString&)> refuses = nullptr;
    // in a search (HostileWindow::matches): the texts no row can hold, which the
    // column's checks refuse; the search runs and finds nothing
    std::function<bool(const QString&)> unheld = nullptr;
};

struct HostileWindow {
    QString name;
    // tables a save may change; every other table keeps its row count
    QStringList writes;
    std::vector<TextField> fields;
    // rows the window works on, made through the second session, once per test;
    // what it returns is handed to enter as the context
    std::function<QString(HostileFixture&)> arrange;
    // as a user: opens the window, types the text into field f, presses the save
    // button through HostileFixture::press and closes the window; returns the key of
    // the row the text went to
    std::function<QString(HostileFixture&, const QString& context, int f, const QString& text)> enter;
    // A window that checks a whole file lists what it refuses, one fault for each
    // refused row, instead of a notice for each: its enter puts the faults its list
    // shows into HostileFixture::listed.
    bool listsRefusals = false;
    // A window that matches typed text instead of storing it (a search): a text
    // longer than a field's column holds is no fault there, the search runs and
    // finds nothing.
    bool matches = false;
};

// every row of the suite
std::vector<HostileWindow> hostileWindows();
// the rows of the localities, artefacts, geological units, time units, grades and literature
std::vector<HostileWindow> registerWindows();
// the rows of the sample editor's sections and their dialogs
std::vector<HostileWindow> sectionWindows();
// the rows of the sample list's tools (batch edit, saved searches, import) and the publish window
std::vector<HostileWindow> toolWindows();
// the sample list's search panel: its texts are matched, not stored
std::vector<HostileWindow> searchWindows();

// a fresh database with the reference and sample windows, and what the rows need of the test
class HostileFixture : public testing_support::WindowTest {
public:
    // presses a save button, counting the statements the press sends
    void press(QAbstractButton* button);
    int sentByLastPress() const { return sentByPress_; }
    // the row counts of every table of the database
    std::map<QString, long long> rowCounts();
    using DbTest::admin;
    using DbTest::loginAs;
    using DbTest::scalar;
    template <class W>
    void whenShown(const QString& name, std::function<void(W*)> handler)
    {
        when<W>(name, std::move(handler));
    }
    testing_support::ScriptedUser& scripted() { return *user; }
    core::Tdm& dataModule() { return *dm; }
    // the faults a window that lists its refusals showed (HostileWindow::listsRefusals)
    QStringList listed;

protected:
    void SetUp() override;
    void TearDown() override;

private:
    int sentByPress_ = -1;
};

// types into a line edit, an editable combo box or a text box
void type(QWidget* w, const QString& text);
// presses the page's visible "Save" button
void pressSave(HostileFixture& h, QWidget* page);
// the greatest key of the table (0 when it has no row)
QString lastKey(HostileFixture& h, const QString& table, const QString& key);
QString adminId(HostileFixture& h);
// a sample of the administrator through the second session; returns its id
QString addSample(HostileFixture& h, const QString& name, int type = 1);
// the row of a reference list's edit window (RefDesc): every value field in turn
HostileWindow referenceList(const reference::RefDesc& d);

// shows a registered window through the modal seam with the handler acting in it
template <class W>
void inWindow(HostileFixture& h, W* w, std::function<void(W*)> act)
{
    h.whenShown<W>(w->objectName(), std::move(act));
    core::showModal(w);
}

}  // namespace hostile
