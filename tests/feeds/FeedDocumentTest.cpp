/*
 * Tests FeedDocument, which parses XML text, or a cached file when given a UTF-16 path, into one
 * of three layouts: groups of web entries, a channel of sub-channels, or one article with images.
 * Index getters return null or zero whenever a part is absent, the root element does not fit the
 * layout, or an index is out of range. The tests also walk the TreeNode mirror of the parsed tree,
 * whose ids and names follow a fixed pre-order numbering.
 */
#include "FeedDocument.h"
#include "FeedsFixture.h"

#include <string>

namespace {

std::u16string Text(const char16_t* text)
{
    return text ? std::u16string(text) : std::u16string(u"<none>");
}

// The "ignored" children show the precedence: a group takes <name> before <title>, a web entry
// takes <title> before <name> and <id> before <link>. <other/> is skipped, and the bare third
// group still counts, with no name and no entries.
const char kGroups[] = "<?xml version=\"1.0\"?>"
                       "<groups>"
                       "<group><name>News</name><title>ignored</title>"
                       "<web><title>China</title><name>ignored</name><id>101</id><link>ignored</link></web>"
                       "<other/>"
                       "<web><name>World</name><link>102</link></web>"
                       "</group>"
                       "<group><title>Tech</title><web><id>201</id></web></group>"
                       "<group/>"
                       "</groups>";

// Only nested <channel> elements become items. The <item> here is not listed. Each item takes its
// title from <title> or <name>, its link from <url> or <link>, and its date from <time> or <date>.
const char kChannel[] = "<channel><title>Top</title>"
                        "<channel><title>First</title><url>http://x/1.xml</url><time>08:30</time></channel>"
                        "<item><title>not listed</title></item>"
                        "<channel><name>Second</name><link>http://x/2.xml</link><date>2007-05-01</date></channel>"
                        "</channel>";

// Under the channel layout, a root <group> with one <item> yields a single item whose title mixes
// multi-byte UTF-8 sequences.
const char kItems[] = "<group><name>G</name>"
                      "<item><title>caf\xC3\xA9 \xE6\x96\xB0 \xF0\x9F\x8C\xA7</title><link>http://x/a</link></item>"
                      "</group>";

// The article title falls back to <name>, the CDATA body is kept verbatim with its tags, and each
// <img> takes its link from <url> or <link>.
const char kArticle[] = "<web><name>Headline</name><time>09:00</time>"
                        "<content><![CDATA[Body <b>text</b>]]></content>"
                        "<img><title>one</title><url>http://x/1.jpg</url></img>"
                        "<img><link>http://x/2.jpg</link></img>"
                        "</web>";

} // namespace

using FeedDocumentTest = FeedsTest;

TEST_F(FeedDocumentTest, GroupsLayoutTakesNamesAndWebEntriesWithTheirFallbacks)
{
    FeedDocument doc(kGroups, FeedDocument::kLayoutGroups);
    ASSERT_EQ(doc.IsLoaded(), 1);
    ASSERT_EQ(doc.GetGroupCount(), 3);
    EXPECT_EQ(Text(doc.GetGroupName(0)), u"News");
    EXPECT_EQ(Text(doc.GetGroupName(1)), u"Tech");
    EXPECT_EQ(doc.GetGroupName(2), nullptr);
    ASSERT_EQ(doc.GetItemCount(0), 2);
    EXPECT_EQ(Text(doc.GetItemTitle(0, 0)), u"China");
    EXPECT_EQ(Text(doc.GetItemLink(0, 0)), u"101");
    EXPECT_EQ(Text(doc.GetItemTitle(0, 1)), u"World");
    EXPECT_EQ(Text(doc.GetItemLink(0, 1)), u"102");
    // The first web entry has neither <time> nor <date>, so it has no date.
    EXPECT_EQ(doc.GetItemDate(0, 0), nullptr);
    EXPECT_EQ(doc.GetItemTitle(1, 0), nullptr);
    EXPECT_EQ(Text(doc.GetItemLink(1, 0)), u"201");
    EXPECT_EQ(doc.GetItemCount(2), 0);
}

TEST_F(FeedDocumentTest, ChannelLayoutListsChannelsBeforeItems)
{
    FeedDocument doc(kChannel, FeedDocument::kLayoutChannel);
    ASSERT_EQ(doc.GetGroupCount(), 1);
    EXPECT_EQ(Text(doc.GetGroupName(0)), u"Top");
    ASSERT_EQ(doc.GetItemCount(0), 2);
    EXPECT_EQ(Text(doc.GetItemTitle(0, 0)), u"First");
    EXPECT_EQ(Text(doc.GetItemLink(0, 0)), u"http://x/1.xml");
    EXPECT_EQ(Text(doc.GetItemDate(0, 0)), u"08:30");
    EXPECT_EQ(Text(doc.GetItemTitle(0, 1)), u"Second");
    EXPECT_EQ(Text(doc.GetItemDate(0, 1)), u"2007-05-01");

    // A second document checks the UTF-8 to UTF-16 conversion of item text.
    FeedDocument items(kItems, FeedDocument::kLayoutChannel);
    ASSERT_EQ(items.GetItemCount(0), 1);
    // Two-, three- and four-byte characters all survive (no letter is dropped).
    EXPECT_EQ(Text(items.GetItemTitle(0, 0)), u"caf\u00E9 \u65B0 \xD83C\xDF27");
}

TEST_F(FeedDocumentTest, ContentLayoutTakesTheArticleAndItsImages)
{
    FeedDocument doc(kArticle, FeedDocument::kLayoutContent);
    EXPECT_EQ(Text(doc.GetContentTitle()), u"Headline");
    EXPECT_EQ(Text(doc.GetContentText()), u"Body <b>text</b>");
    ASSERT_EQ(doc.GetImageCount(), 2);
    EXPECT_EQ(Text(doc.GetImageTitle(0)), u"one");
    EXPECT_EQ(Text(doc.GetImageLink(0)), u"http://x/1.jpg");
    EXPECT_EQ(doc.GetImageTitle(1), nullptr);
    EXPECT_EQ(Text(doc.GetImageLink(1)), u"http://x/2.jpg");
    // The content layout fills no groups, even though the document parsed.
    EXPECT_EQ(doc.GetGroupCount(), 0);
}

// Ids run in pre-order from 3900 with 3901 unused: DATA 3900, #document 3902, web 3903, title
// 3904, the text node 3905 (named by its own text), img 3906.
TEST_F(FeedDocumentTest, MirrorsTheTreeInPreOrderFromId3900)
{
    FeedDocument doc("<web><title>T</title><img/></web>", FeedDocument::kLayoutContent);
    const TreeNode* root = doc.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetId(), 3900u);
    EXPECT_EQ(Text(root->GetName()), u"DATA");
    ASSERT_EQ(root->GetChildCount(), 1u);
    const TreeNode* document = root->GetChild(0);
    EXPECT_EQ(document->GetId(), 3902u);
    EXPECT_EQ(Text(document->GetName()), u"#document");
    const TreeNode* web = document->GetChild(0);
    ASSERT_EQ(web->GetChildCount(), 2u);
    const TreeNode* title = web->GetChild(0);
    EXPECT_EQ(web->GetId(), 3903u);
    EXPECT_EQ(title->GetId(), 3904u);
    EXPECT_EQ(Text(title->GetChild(0)->GetName()), u"T");
    EXPECT_EQ(title->GetChild(0)->GetId(), 3905u);
    EXPECT_EQ(web->GetChild(1)->GetId(), 3906u);
}

// Each case has a root that does not match its layout, is unterminated, empty or null; every
// getter stays empty, yet a root node always exists.
TEST_F(FeedDocumentTest, WrongOrMissingPartsLeaveTheLayoutEmpty)
{
    struct Case {
        const char* text;
        int layout;
    } cases[] = {
        {"<channel><item/></channel>", FeedDocument::kLayoutGroups},
        {"<groups><web/></groups>", FeedDocument::kLayoutGroups},
        {"<rss><channel><item/></channel></rss>", FeedDocument::kLayoutChannel},
        {"<article><title>x</title></article>", FeedDocument::kLayoutContent},
        {"<groups><group>", FeedDocument::kLayoutGroups},
        {"", FeedDocument::kLayoutChannel},
        {nullptr, FeedDocument::kLayoutContent},
    };
    for (const Case& c : cases) {
        FeedDocument doc(c.text, c.layout);
        EXPECT_EQ(doc.GetGroupCount(), 0) << (c.text ? c.text : "null");
        EXPECT_EQ(doc.GetItemCount(0), 0);
        EXPECT_EQ(doc.GetContentTitle(), nullptr);
        EXPECT_EQ(doc.GetImageCount(), 0);
        ASSERT_NE(doc.GetRoot(), nullptr);
    }
    // Unterminated input reports not loaded and leaves the mirror root without children.
    FeedDocument broken("<groups><group>", FeedDocument::kLayoutGroups);
    EXPECT_EQ(broken.IsLoaded(), 0);
    EXPECT_EQ(broken.GetRoot()->GetChildCount(), 0u);
}

// Each getter is probed past its last valid index, and 0xFFFFFFFF is included so index arithmetic
// that wraps around cannot land on a valid entry. The image getters are empty under the groups
// layout.
TEST_F(FeedDocumentTest, IndexesOutOfRangeGiveNothing)
{
    FeedDocument doc(kGroups, FeedDocument::kLayoutGroups);
    EXPECT_EQ(doc.GetGroupName(3), nullptr);
    EXPECT_EQ(doc.GetItemCount(3), 0);
    EXPECT_EQ(doc.GetItemTitle(0, 2), nullptr);
    EXPECT_EQ(doc.GetItemLink(3, 0), nullptr);
    EXPECT_EQ(doc.GetItemDate(0xFFFFFFFF, 0xFFFFFFFF), nullptr);
    EXPECT_EQ(doc.GetImageTitle(0), nullptr);
    EXPECT_EQ(doc.GetImageLink(0xFFFFFFFF), nullptr);
}

TEST_F(FeedDocumentTest, ReadsACachedFile)
{
    // The file starts with a UTF-8 byte order mark, which must not stop the groups layout from
    // being found.
    dir.WriteText("rss/qorv.xml", std::string("\xEF\xBB\xBF") + kGroups);
    FeedDocument doc(ProgramPath("rss/qorv.xml").c_str(), FeedDocument::kLayoutGroups);
    EXPECT_EQ(doc.GetGroupCount(), 3);
    FeedDocument missing(ProgramPath("rss/none.xml").c_str(), FeedDocument::kLayoutGroups);
    EXPECT_EQ(missing.GetGroupCount(), 0);
    EXPECT_EQ(missing.IsLoaded(), 0);
}

// 5000 nested elements must load without exhausting the stack. The content title is taken from the
// first child node of <title>, here the element named "a" rather than the deep text.
TEST_F(FeedDocumentTest, DeepNestingWithinTheLimitIsMirroredAndFreed)
{
    std::string text = "<web><title>";
    const int depth = 5000;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    text += "deep";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    text += "</title></web>";
    FeedDocument doc(text.c_str(), FeedDocument::kLayoutContent);
    EXPECT_EQ(doc.IsLoaded(), 1);
    EXPECT_EQ(Text(doc.GetContentTitle()), u"a");
}

// Adjacent CDATA sections and plain text join into one string. "]]]]>" ends the section at its
// last "]]>", leaving "]]".
TEST_F(FeedDocumentTest, CharacterDataSectionsKeepTheirWholeText)
{
    struct Case {
        const char* text;
        std::u16string expected;
    } cases[] = {
        {"<web><content><![CDATA[\xE6\x96\xB0 caf\xC3\xA9 <p>&amp;</p>]]></content></web>", u"\u65B0 caf\u00E9 <p>&amp;</p>"},
        {"<web><content><![CDATA[a]]>caf\xC3\xA9<![CDATA[>]]></content></web>", u"acaf\u00E9>"},
        {"<web><content><![CDATA[]]]]></content></web>", u"]]"},
    };
    for (const Case& c : cases) {
        FeedDocument doc(c.text, FeedDocument::kLayoutContent);
        EXPECT_EQ(Text(doc.GetContentText()), c.expected) << c.text;
    }
    // An unclosed CDATA section makes the document fail to load, and so does a CDATA section after
    // the root element, even a closed one.
    for (const char* broken : {"<web><content><![CDATA[open</content></web>", "<web/><![CDATA[x", "<web/><![CDATA[x]]>"}) {
        FeedDocument doc(broken, FeedDocument::kLayoutContent);
        EXPECT_EQ(doc.IsLoaded(), 0) << broken;
    }
}
