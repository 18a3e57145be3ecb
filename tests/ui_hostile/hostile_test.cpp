// Every text of the shared corpus through every text field of every window that
// stores typed text: stored exactly as typed (or trimmed where the window trims),
// read back through a second session, and no other table's row count changed. A
// text the column cannot hold is refused with a message before anything is sent.

#include "hostile.h"

#include "core/datam.h"
#include "core/messages.h"
#include "db/sqltext.h"
#include "reference/forms_reference.h"
#include "samples/forms_samples.h"
#include "support/corpus.h"

using namespace hostile;
using testing_support::hostileCorpus;

namespace hostile {

void HostileFixture::SetUp()
{
    WindowTest::SetUp();
    loginAs(QStringLiteral("admin"));
    reference::createForms();
    samples::createForms();
}

void HostileFixture::TearDown()
{
    samples::destroyForms();
    reference::destroyForms();
    WindowTest::TearDown();
}

void HostileFixture::press(QAbstractButton* button)
{
    const long long before = dm->conn().statementsSent();
    button->click();
    sentByPress_ = int(dm->conn().statementsSent() - before);
}

std::map<QString, long long> HostileFixture::rowCounts()
{
    // one statement: each table's count through query_to_xml
    const db::Dataset d = admin().open(QStringLiteral(
        "select table_name::text as t, (xpath('/row/c/text()', query_to_xml(format('select count(*) as c from %I.%I', "
        "table_schema, table_name), false, true, '')))[1]::text as c from information_schema.tables "
        "where table_schema = 'public' and table_type = 'BASE TABLE'"));
    std::map<QString, long long> out;
    for (int r = 0; r < d.rowCount(); ++r) out[d.text(r, 0)] = d.text(r, 1).toLongLong();
    return out;
}

}  // namespace hostile

namespace {

class HostileText : public HostileFixture, public ::testing::WithParamInterface<HostileWindow> {};

// the tables whose counts differ, as "table before->after"
QStringList changed(const std::map<QString, long long>& a, const std::map<QString, long long>& b, const QStringList& except)
{
    QStringList out;
    for (const auto& [table, n] : a) {
        if (except.contains(table)) continue;
        const auto it = b.find(table);
        const long long m = it == b.end() ? -1 : it->second;
        if (m != n) out << QStringLiteral("%1 %2->%3").arg(table).arg(n).arg(m);
    }
    return out;
}

// the warnings shown (news of a success is not one, even where a window shows it
// in the warning box)
QStringList warnings(const testing_support::ScriptedPrompter& p)
{
    QStringList out;
    for (const auto& s : p.shown())
        if (s.kind == testing_support::Prompt::Kind::Notice && s.text != msg::recordSaved) out << s.text;
    return out;
}

std::string shortly(const QString& text) { return (text.size() > 60 ? text.left(60) + QStringLiteral("...") : text).toStdString(); }

std::string rowName(const ::testing::TestParamInfo<HostileWindow>& i) { return i.param.name.toStdString(); }

}  // namespace

TEST_P(HostileText, EveryCorpusTextIsStoredAsTypedAndNothingElseChanges)
{
    const HostileWindow& w = GetParam();
    const QString context = w.arrange ? w.arrange(*this) : QString();
    for (int f = 0; f < int(w.fields.size()); ++f) {
        const TextField& field = w.fields[size_t(f)];
        for (const auto& c : hostileCorpus()) {
            const QString expected = field.trimmed ? c.text.trimmed() : c.text;
            if (field.limit > 0 && expected.size() > field.limit) continue;  // refused: the next test
            SCOPED_TRACE(field.label.toStdString() + " <- " + c.what);
            const auto before = rowCounts();
            user->prompter.clear();
            user->prompter.alwaysAnswer(true);
            listed.clear();
            const QString key = w.enter(*this, context, f, c.text);
            EXPECT_EQ(listed, QStringList());
            if (w.matches && field.unheld && field.unheld(c.text)) {
                // no row holds it: the search runs, says nothing and lists no sample
                EXPECT_EQ(warnings(user->prompter), QStringList());
                EXPECT_GT(sentByLastPress(), 0);
                EXPECT_EQ(key, QStringLiteral("0"));
                continue;
            }
            if (field.refuses && field.refuses(c.text)) {
                // a text the window's own rule refuses: a notice, and nothing sent
                EXPECT_EQ(warnings(user->prompter).size(), 1);
                EXPECT_EQ(sentByLastPress(), 0);
                EXPECT_NE(scalar(field.readBack.arg(key)), expected);
                EXPECT_EQ(changed(before, rowCounts(), {}), QStringList());
                continue;
            }
            EXPECT_EQ(warnings(user->prompter), QStringList());
            EXPECT_EQ(scalar(field.readBack.arg(key)), expected) << shortly(expected);
            // the change history records every save, so it alone may grow beside the window's tables,
            // and the server's copy of the samples' searched texts follows samplet
            QStringList mayChange = w.writes + QStringList{QStringLiteral("history")};
            if (w.writes.contains(QStringLiteral("samplet"))) mayChange << QStringLiteral("sample_text");
            EXPECT_EQ(changed(before, rowCounts(), mayChange), QStringList());
        }
    }
}

TEST_P(HostileText, ATextTheColumnCannotHoldIsRefusedBeforeAnythingIsSent)
{
    const HostileWindow& w = GetParam();
    const QString context = w.arrange ? w.arrange(*this) : QString();
    for (int f = 0; f < int(w.fields.size()); ++f) {
        const TextField& field = w.fields[size_t(f)];
        QStringList texts{testing_support::textWithNul()};
        if (field.limit > 0) texts << testing_support::longText(field.limit + 10);
        for (const QString& text : texts) {
            SCOPED_TRACE(field.label.toStdString() + (text.size() > field.limit && field.limit > 0 ? " <- too long" : " <- NUL"));
            const auto before = rowCounts();
            user->prompter.clear();
            user->prompter.alwaysAnswer(true);
            listed.clear();
            const QString key = w.enter(*this, context, f, text);
            if (w.matches && !text.contains(QChar(0))) {
                // searched for, not stored: the search runs and finds no row holding it
                EXPECT_EQ(warnings(user->prompter), QStringList());
                EXPECT_GT(sentByLastPress(), 0);
            } else {
                // one refusal: the notice, or the fault of the row in a window's list (and no notice)
                const QStringList shown = w.listsRefusals ? listed : warnings(user->prompter);
                if (w.listsRefusals) {
                    EXPECT_EQ(warnings(user->prompter), QStringList());
                }
                ASSERT_EQ(shown.size(), 1);
                EXPECT_FALSE(shown[0].contains(QLatin1String("ERROR"))) << shown[0].toStdString();
                EXPECT_EQ(sentByLastPress(), 0);
            }
            EXPECT_NE(scalar(field.readBack.arg(key)), text);
            EXPECT_EQ(changed(before, rowCounts(), {}), QStringList());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, HostileText, ::testing::ValuesIn(hostileWindows()), rowName);
