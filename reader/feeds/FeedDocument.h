// A downloaded channel list, channel or article: the XML tree mirrored as TreeNodes (for
// the tree view) plus one of three fixed layouts read through accessors by index.
#pragma once

#include "PtrList.h"
#include "TreeNode.h"
#include "XmlLoader.h"

#include <cstdint>

class FeedDocument {
public:
    enum Layout { kLayoutGroups = 0, kLayoutChannel = 1, kLayoutContent = 2 };
    static constexpr uint32_t kFirstId = 3900;

    // An entry of a group, or an image of an article (its date stays empty).
    struct Item {
        TreeNode* element = nullptr;
        TreeNode* title = nullptr;
        TreeNode* link = nullptr;
        TreeNode* date = nullptr;
    };
    struct Group {
        TreeNode* element = nullptr;
        TreeNode* name = nullptr;
        uint16_t entryCount = 0;
        PtrList entries; // of Item
    };
    struct Content {
        TreeNode* element = nullptr;
        TreeNode* title = nullptr;
        TreeNode* content = nullptr;
        TreeNode* time = nullptr;
        uint16_t imageCount = 0;
        PtrList images; // of Item
    };

    // The document of a cached file; layout 0 groups, 1 channel, any other content.
    FeedDocument(const char16_t* path, int layout);
    // The same from UTF-8 XML text in memory.
    FeedDocument(const char* text, int layout);
    ~FeedDocument();
    FeedDocument(const FeedDocument&) = delete;
    FeedDocument& operator=(const FeedDocument&) = delete;

    // Indexes count from 0; out of range, or a field the document lacks, gives NULL or 0.
    uint16_t GetGroupCount() const { return m_groupCount; }
    const char16_t* GetGroupName(uint32_t group) const;
    uint16_t GetItemCount(uint32_t group) const;
    const char16_t* GetItemTitle(uint32_t group, uint32_t entry) const;
    const char16_t* GetItemLink(uint32_t group, uint32_t entry) const;
    const char16_t* GetItemDate(uint32_t group, uint32_t entry) const;
    const char16_t* GetContentTitle() const { return TextOf(m_content.title); }
    const char16_t* GetContentText() const { return TextOf(m_content.content); }
    uint16_t GetImageCount() const { return m_content.imageCount; }
    const char16_t* GetImageTitle(uint32_t image) const;
    const char16_t* GetImageLink(uint32_t image) const;

    // The root "DATA" of the mirrored tree; the "#document" node is its only child.
    TreeNode* GetRoot() const { return m_root; }
    // 1 when the text parsed.
    int IsLoaded() const { return m_document ? 1 : 0; }

private:
    struct ItemFields;

    void Build(XmlDocument* document, int layout);
    void Mirror(XmlNode* top);
    TreeNode* NewMirrorNode(XmlNode* node);
    void BuildGroups(TreeNode* doc);
    void BuildChannel(TreeNode* doc);
    void BuildContent(TreeNode* doc);
    Group* AddGroup(TreeNode* element);
    const Group* GroupAt(uint32_t group) const;
    const Item* ItemAt(uint32_t group, uint32_t entry) const;
    const Item* ImageAt(uint32_t image) const;

    static uint16_t CollectItems(TreeNode* parent, const char16_t* name, const ItemFields& fields, PtrList& out);
    static TreeNode* FindChild(TreeNode* parent, const char16_t* name);
    static TreeNode* FindEither(TreeNode* parent, const char16_t* first, const char16_t* second);
    static const char16_t* TextOf(const TreeNode* field);
    static void FreeItems(PtrList& items);

    uint32_t m_nextId = kFirstId;
    XmlDocument* m_document = nullptr;
    TreeNode* m_root = nullptr;
    uint16_t m_groupCount = 0;
    PtrList m_groups; // of Group
    Content m_content;
};
