/*
 * Parses feed XML from a file or from text, copies the whole parsed tree into TreeNodes under a
 * "DATA" root, and then, for the chosen layout, records which mirrored nodes hold each group,
 * entry, article or image. The accessors read text through those recorded nodes, so every lookup
 * is just an index into a PtrList followed by TextOf. Build runs once, from the constructor. The
 * destructor frees the Item and Group records, then the root, then the parsed XML tree.
 */
#include "FeedDocument.h"

#include "StringHelpers.h"
#include "Utf8Decoder.h"

#include <vector>

// Names of the child elements that fill an item's fields; the second name of a pair is
// looked up only when the first is missing.
struct FeedDocument::ItemFields {
    // The first name of a pair is tried before the second; a pair of two nulls finds nothing,
    // because FindChild returns null for a null name, so that field always stays empty.
    const char16_t* title[2];
    const char16_t* link[2];
    const char16_t* date[2];
};

namespace {

// Counts are stored in uint16_t, so collecting stops at 65535 instead of wrapping.
constexpr uint16_t kMaxCount = 0xFFFF;

// The name the XML tree gives its document node, which Mirror copies as the first node under the
// root.
const char16_t kDocumentName[] = u"#document";

} // namespace

FeedDocument::FeedDocument(const char16_t* path, int layout)
{
    // ParseXml may return null; Build still makes an empty root, so the accessors work and
    // IsLoaded gives 0.
    Build(ParseXml(path), layout);
}

FeedDocument::FeedDocument(const char* text, int layout)
{
    Build(ParseXmlText(text), layout);
}

FeedDocument::~FeedDocument()
{
    // m_groupCount rises together with each Append in AddGroup, so it is the length of m_groups.
    for (uint32_t i = 0; i < m_groupCount; ++i) {
        Group* group = static_cast<Group*>(m_groups.GetAt(i));
        FreeItems(group->entries);
        delete group;
    }
    FreeItems(m_content.images);
    delete m_root;
    FreeXmlTree(m_document);
}

void FeedDocument::FreeItems(PtrList& items)
{
    for (PtrList::Node* n = items.First(); n; n = n->next)
        delete static_cast<Item*>(n->item);
}

void FeedDocument::Build(XmlDocument* document, int layout)
{
    m_document = document;
    // The root takes kFirstId (3900); mirrored nodes use ++m_nextId, so they number from 3902 on,
    // in the order Mirror visits them.
    m_root = new TreeNode(m_nextId++, u"DATA", 0, 0);
    if (!document)
        return;
    // The document itself is the top node, so its siblings are never walked, only what lies below
    // it.
    Mirror(reinterpret_cast<XmlNode*>(document));
    TreeNode* doc = FindChild(m_root, kDocumentName);
    if (layout == kLayoutGroups)
        BuildGroups(doc);
    else if (layout == kLayoutChannel)
        BuildChannel(doc);
    else
        BuildContent(doc);
}

TreeNode* FeedDocument::NewMirrorNode(XmlNode* node)
{
    // A text node is mirrored under its value and an element under its name, which is how TextOf
    // later finds a field's text.
    const char* value = ixmlNode_getNodeValue(node);
    char16_t* name = NewWideFromUtf8(value ? value : ixmlNode_getNodeName(node));
    // A name that fails to convert becomes an empty name, not a missing node.
    TreeNode* mirrored = new TreeNode(++m_nextId, name ? name : u"", 0, 0);
    delete[] name;
    return mirrored;
}

// Pre-order over children before siblings, kept on a heap stack so that deep nesting
// cannot exhaust the thread's stack.
void FeedDocument::Mirror(XmlNode* top)
{
    struct Pending {
        XmlNode* node;
        TreeNode* parent;
    };
    std::vector<Pending> pending;
    XmlNode* node = top;
    TreeNode* parent = m_root;
    for (;;) {
        if (!node) {
            if (pending.empty())
                return;
            node = pending.back().node;
            parent = pending.back().parent;
            pending.pop_back();
            continue;
        }
        TreeNode* mirrored = NewMirrorNode(node);
        parent->AddChild(mirrored);
        // The next sibling is saved only when the walk goes down into a child; popping it resumes
        // that level after the whole subtree has been mirrored under `mirrored`.
        XmlNode* next = node == top ? nullptr : ixmlNode_getNextSibling(node);
        XmlNode* child = ixmlNode_getFirstChild(node);
        if (child) {
            if (next)
                pending.push_back({next, parent});
            node = child;
            parent = mirrored;
        } else {
            // A leaf with no next sibling leaves node null, so the next pass pops the most
            // recently saved sibling, or ends the walk when none is left.
            node = next;
        }
    }
}

void FeedDocument::BuildGroups(TreeNode* doc)
{
    TreeNode* groups = FindChild(doc, u"groups");
    if (!groups)
        return;
    // Groups layout: each "group" child of "groups" holds "web" entries, titled by "title" or else
    // "name", linked by "id" or else "link", with no date.
    static const ItemFields web = {{u"title", u"name"}, {u"id", u"link"}, {nullptr, nullptr}};
    for (uint32_t i = 0; i < groups->GetChildCount() && m_groupCount < kMaxCount; ++i) {
        TreeNode* element = groups->GetChild(i);
        if (!WStrEqual(element->GetName(), u"group"))
            continue;
        Group* group = AddGroup(element);
        group->entryCount = CollectItems(element, u"web", web, group->entries);
    }
}

void FeedDocument::BuildChannel(TreeNode* doc)
{
    // Channel layout: exactly one group, taken from the first "group" child or else the first
    // "channel" child.
    TreeNode* element = FindEither(doc, u"group", u"channel");
    if (!element)
        return;
    static const ItemFields entry = {{u"title", u"name"}, {u"link", u"url"}, {u"date", u"time"}};
    Group* group = AddGroup(element);
    group->entryCount = CollectItems(element, u"channel", entry, group->entries);
    // Falls back to "item" entries only when no "channel" children were found, so the list holds
    // entries of one name only.
    if (group->entryCount == 0)
        group->entryCount = CollectItems(element, u"item", entry, group->entries);
}

void FeedDocument::BuildContent(TreeNode* doc)
{
    TreeNode* web = FindChild(doc, u"web");
    if (!web)
        return;
    // Content layout: one article in "web"; its "img" children become Items with a title and a
    // link but no date.
    static const ItemFields image = {{u"title", u"name"}, {u"link", u"url"}, {nullptr, nullptr}};
    m_content.element = web;
    m_content.title = FindEither(web, u"title", u"name");
    m_content.content = FindChild(web, u"content");
    m_content.time = FindChild(web, u"time");
    m_content.imageCount = CollectItems(web, u"img", image, m_content.images);
}

FeedDocument::Group* FeedDocument::AddGroup(TreeNode* element)
{
    Group* group = new Group;
    group->element = element;
    // Groups are named by "name" first and "title" second, the reverse of the order used for entry
    // titles.
    group->name = FindEither(element, u"name", u"title");
    m_groups.Append(group);
    ++m_groupCount;
    return group;
}

uint16_t FeedDocument::CollectItems(TreeNode* parent, const char16_t* name, const ItemFields& fields, PtrList& out)
{
    uint16_t count = 0;
    // The cap counts matches only, so a parent may have more children than that; later matches are
    // simply not collected.
    for (uint32_t i = 0; i < parent->GetChildCount() && count < kMaxCount; ++i) {
        TreeNode* element = parent->GetChild(i);
        if (!WStrEqual(element->GetName(), name))
            continue;
        Item* item = new Item;
        item->element = element;
        item->title = FindEither(element, fields.title[0], fields.title[1]);
        item->link = FindEither(element, fields.link[0], fields.link[1]);
        item->date = FindEither(element, fields.date[0], fields.date[1]);
        out.Append(item);
        ++count;
    }
    return count;
}

TreeNode* FeedDocument::FindChild(TreeNode* parent, const char16_t* name)
{
    if (!parent || !name)
        return nullptr;
    for (uint32_t i = 0; i < parent->GetChildCount(); ++i) {
        TreeNode* child = parent->GetChild(i);
        if (WStrEqual(child->GetName(), name))
            return child;
    }
    return nullptr;
}

TreeNode* FeedDocument::FindEither(TreeNode* parent, const char16_t* first, const char16_t* second)
{
    TreeNode* found = FindChild(parent, first);
    return found ? found : FindChild(parent, second);
}

const char16_t* FeedDocument::TextOf(const TreeNode* field)
{
    // Returns the name of the field's first mirrored child: for <title>Hi</title> that is the text
    // node, mirrored as "Hi"; a field with no children gives null.
    if (!field || field->GetChildCount() == 0)
        return nullptr;
    return field->GetChild(0)->GetName();
}

const FeedDocument::Group* FeedDocument::GroupAt(uint32_t group) const
{
    // The index is checked against the count before GetAt, so out-of-range indexes give null
    // rather than touching the list.
    return group < m_groupCount ? static_cast<const Group*>(m_groups.GetAt(group)) : nullptr;
}

const FeedDocument::Item* FeedDocument::ItemAt(uint32_t group, uint32_t entry) const
{
    const Group* g = GroupAt(group);
    if (!g || entry >= g->entryCount)
        return nullptr;
    return static_cast<const Item*>(g->entries.GetAt(entry));
}

const FeedDocument::Item* FeedDocument::ImageAt(uint32_t image) const
{
    return image < m_content.imageCount ? static_cast<const Item*>(m_content.images.GetAt(image)) : nullptr;
}

const char16_t* FeedDocument::GetGroupName(uint32_t group) const
{
    const Group* g = GroupAt(group);
    return g ? TextOf(g->name) : nullptr;
}

uint16_t FeedDocument::GetItemCount(uint32_t group) const
{
    const Group* g = GroupAt(group);
    return g ? g->entryCount : 0;
}

const char16_t* FeedDocument::GetItemTitle(uint32_t group, uint32_t entry) const
{
    const Item* item = ItemAt(group, entry);
    return item ? TextOf(item->title) : nullptr;
}

const char16_t* FeedDocument::GetItemLink(uint32_t group, uint32_t entry) const
{
    const Item* item = ItemAt(group, entry);
    return item ? TextOf(item->link) : nullptr;
}

const char16_t* FeedDocument::GetItemDate(uint32_t group, uint32_t entry) const
{
    const Item* item = ItemAt(group, entry);
    return item ? TextOf(item->date) : nullptr;
}

const char16_t* FeedDocument::GetImageTitle(uint32_t image) const
{
    const Item* item = ImageAt(image);
    return item ? TextOf(item->title) : nullptr;
}

const char16_t* FeedDocument::GetImageLink(uint32_t image) const
{
    const Item* item = ImageAt(image);
    return item ? TextOf(item->link) : nullptr;
}
