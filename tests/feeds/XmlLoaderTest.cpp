/*
 * Checks the XML loader on files and on text. It must parse a document whether or not it starts
 * with a byte order mark. It must return null for empty, unbalanced, truncated or trailing-junk
 * input, for a missing file and for null arguments. It must refuse documents with more than
 * kMaxXmlElements elements. Nested and Siblings build inputs of an exact element count for the
 * limit checks. CountXmlElements is checked on its own to count only real element tags, and every
 * parsed tree is released with FreeXmlTree.
 */
#include "FeedsFixture.h"
#include "XmlLoader.h"

#include <string>

namespace {

// Puts depth a elements each inside the one before, all openings first and then all closings;
// depth 3 gives "<a><a><a></a></a></a>", so the text holds exactly depth elements.
std::string Nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

// Wraps count empty b elements in one r root, so the text holds count + 1 elements; Siblings(2) is
// "<r><b/><b/></r>".
std::string Siblings(int count)
{
    std::string text = "<r>";
    for (int i = 0; i < count; ++i)
        text += "<b/>";
    return text + "</r>";
}

} // namespace

using XmlLoaderTest = FeedsTest;

TEST_F(XmlLoaderTest, ParsesAFileWithOrWithoutByteOrderMark)
{
    dir.WriteText("plain.xml", "<groups><group/></groups>");
    dir.WriteText("bom.xml", "\xEF\xBB\xBF<groups><group/></groups>");
    for (const char* name : {"plain.xml", "bom.xml"}) {
        // The root element must be the document's first child for both files, so the three leading
        // bytes of bom.xml must not turn into a node of their own.
        XmlDocument* doc = ParseXml(ProgramPath(name).c_str());
        ASSERT_NE(doc, nullptr) << name;
        XmlNode* top = ixmlNode_getFirstChild(reinterpret_cast<XmlNode*>(doc));
        ASSERT_NE(top, nullptr);
        EXPECT_STREQ(ixmlNode_getNodeName(top), "groups");
        EXPECT_EQ(ixmlNode_getNodeType(top), eELEMENT_NODE);
        FreeXmlTree(doc);
    }
}

TEST_F(XmlLoaderTest, RefusesWhatCannotBeADocument)
{
    dir.WriteText("empty.xml", "");
    dir.WriteText("bom-only.xml", "\xEF\xBB\xBF");
    dir.WriteText("open.xml", "<groups><group>");
    dir.WriteText("crossed.xml", "<a><b></a></b>");
    dir.WriteText("text.xml", "just words");
    dir.WriteText("short.xml", "<");
    dir.WriteText("trailing.xml", "<groups/>junk");
    // Never-closed markup: the parser would read past the end of its copy of the text.
    dir.WriteText("cdata.xml", "<channel><item><![CDATA[\xE6\x96\x87 never closed");
    dir.WriteText("comment.xml", "<channel><!-- never closed");
    dir.WriteText("instruction.xml", "<?xml version=\"1.0\"");
    // missing.xml is never written, so it covers a file that cannot be opened.
    for (const char* name : {"empty.xml", "bom-only.xml", "open.xml", "crossed.xml", "text.xml", "short.xml",
                             "trailing.xml", "cdata.xml", "comment.xml", "instruction.xml", "missing.xml"})
        EXPECT_EQ(ParseXml(ProgramPath(name).c_str()), nullptr) << name;
    // Null paths, null text and null trees must not crash; both parse calls give null, and both
    // FreeXmlTree overloads take a null pointer.
    EXPECT_EQ(ParseXml(nullptr), nullptr);
    EXPECT_EQ(ParseXmlText(nullptr), nullptr);
    FreeXmlTree(static_cast<XmlDocument*>(nullptr));
    FreeXmlTree(static_cast<XmlNode*>(nullptr));
}

TEST_F(XmlLoaderTest, RefusesMoreElementsThanAFeedHolds)
{
    // The parser's time grows with the square of these; the limit keeps a hostile reply
    // from freezing the reader.
    const int limit = int(kMaxXmlElements);
    // Both texts hold exactly limit elements: limit - 1 siblings plus their root, or limit nested
    // a elements. Both must still parse.
    for (const std::string& text : {Siblings(limit - 1), Nested(limit)}) {
        XmlDocument* doc = ParseXmlText(text.c_str());
        EXPECT_NE(doc, nullptr);
        FreeXmlTree(doc);
    }
    // One element more in either shape, limit + 1 in all, makes the parse return null.
    EXPECT_EQ(ParseXmlText(Siblings(limit).c_str()), nullptr);
    EXPECT_EQ(ParseXmlText(Nested(limit + 1).c_str()), nullptr);
}

TEST_F(XmlLoaderTest, CountsOnlyElementTags)
{
    // Only <a> and <b/> count; the tags inside the comment, the CDATA section and the processing
    // instruction do not, which gives 2.
    EXPECT_EQ(CountXmlElements("<a><b/><!-- <c> --><![CDATA[<d><e>]]><?pi <f>?></a>", 100), 2u);
    // An unterminated comment or CDATA section hides everything after it, so only the opening <a>
    // is counted.
    EXPECT_EQ(CountXmlElements("<a><!-- never closed <b><c>", 100), 1u);
    EXPECT_EQ(CountXmlElements("<a><![CDATA[<b>", 100), 1u);
    // With a limit of 2, counting ends at 3, the first value past the limit, and never reaches the
    // 4 tags present.
    EXPECT_EQ(CountXmlElements("<a><b><c><d>", 2), 3u); // stops once past the limit
}
