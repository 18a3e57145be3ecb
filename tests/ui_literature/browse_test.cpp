// "Browse" beside "DOI:" and "URL:": which texts become which address, and what
// the editor hands to the desktop's browser (a scripted one here) or refuses.

#include "litwindows.h"

#include "reference/literature/litaddress.h"

#include <QLineEdit>

using namespace littest;

// Each case pairs a typed text with the address that browseTarget must produce. An empty url means
// the text is refused.
TEST(BrowseAddress, WebAddressesAndDoisOpenAndEverythingElseIsRefused)
{
    struct Case {
        QString typed;
        QString url;  // empty: refused
    };
    const std::vector<Case> cases = {
        {"https://example.org/paper.pdf", "https://example.org/paper.pdf"},
        {"  http://example.org/a?b=1#c  ", "http://example.org/a?b=1#c"},
        {"HTTPS://Example.org/X", "https://example.org/X"},
        {"ftp://ftp.example.org/pub/data.zip", "ftp://ftp.example.org/pub/data.zip"},
        {"www.example.org/report", "https://www.example.org/report"},
        {"10.1016/j.jas.2010.05.012", "https://doi.org/10.1016/j.jas.2010.05.012"},
        {"doi:10.1111/arcm.12345", "https://doi.org/10.1111/arcm.12345"},
        {"DOI: 10.1111/arcm.12345", "https://doi.org/10.1111/arcm.12345"},
        {"https://doi.org/10.1111/arcm.12345", "https://doi.org/10.1111/arcm.12345"},
        // a DOI's own '#', '?', '<' and ';' stay part of it
        {"10.1002/(SICI)1097-4636(199706)35:4<405::AID-JBM1>3.0.CO;2-H",
         "https://doi.org/10.1002/%28SICI%291097-4636%28199706%2935%3A4%3C405%3A%3AAID-JBM1%3E3.0.CO%3B2-H"},
        {"10.1000/a#b?c", "https://doi.org/10.1000/a%23b%3Fc"},
        {"/etc/passwd", ""},
        {"C:\\papers\\a.pdf", ""},
        {"file:///home/user/a.pdf", ""},
        {"javascript:alert(1)", ""},
        {"mailto:someone@example.org", ""},
        {"smb://server/share", ""},
        {"x.desktop", ""},
        {"https://", ""},
        {"http://exa mple.org", ""},
        {"10.1016", ""},
        {"doi:", ""},
        {"see the printed copy", ""},
    };
    for (const Case& c : cases) {
        const reference::BrowseTarget t = reference::browseTarget(c.typed);
        if (c.url.isEmpty()) {
            // A refusal leaves the url invalid, and its message must quote the typed text without
            // its surrounding blanks.
            EXPECT_FALSE(t.url.isValid()) << c.typed.toStdString() << " -> " << t.url.toString().toStdString();
            EXPECT_TRUE(t.refusal.contains(c.typed.trimmed())) << t.refusal.toStdString();
        } else {
            // Comparing the FullyEncoded form checks the percent-escapes exactly as written in the
            // table.
            EXPECT_EQ(t.url.toString(QUrl::FullyEncoded), c.url) << c.typed.toStdString();
            EXPECT_TRUE(t.refusal.isEmpty());
        }
    }
}

namespace {
class Browse : public LitWindows {};
}  // namespace

TEST_F(Browse, TheEditorHandsTheAddressToTheBrowserOrSaysWhyNot)
{
    // The values are SQL literals, quotes included. The DOI is accepted, while the url column
    // holds a local file address.
    const QString id = seedLit(2, "Obsidian", {"doi", "url"}, {"'doi:10.1111/arcm.12345'", "'file:///etc/passwd'"});
    editPublication(id, [&](reference::Tlitm* e) {
        e->doiBrowseButton()->click();
        // The scripted browser records every address it was asked to open.
        EXPECT_EQ(user->browser.opened(), QStringList{"https://doi.org/10.1111/arcm.12345"});
        EXPECT_TRUE(user->prompter.notices().isEmpty());
        e->urlBrowseButton()->click();
        // The refused file address opens nothing, and one notice quotes it.
        EXPECT_EQ(user->browser.opened().size(), 1) << "a local file is never opened";
        EXPECT_EQ(user->prompter.notices().size(), 1);
        EXPECT_TRUE(user->prompter.lastNotice().contains("file:///etc/passwd"));
        // an empty field does nothing
        e->urlEdit()->clear();
        e->urlBrowseButton()->click();
        // With the field cleared, Browse shows no notice, so the count stays at one.
        EXPECT_EQ(user->prompter.notices().size(), 1);
        // a desktop without a browser says so
        user->browser.accept(false);
        e->urlEdit()->setText("https://example.org/x");
        e->urlBrowseButton()->click();
        EXPECT_EQ(user->browser.opened().last(), "https://example.org/x");
        EXPECT_EQ(user->prompter.lastNotice(), reference::browserFailed(QUrl("https://example.org/x")));
    });
}
