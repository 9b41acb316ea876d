/*
 * Serialises a Magazine into one little-endian tagged byte stream and records where each named
 * field landed, so Built::Break can overwrite any of them later. Out is the only writer: its
 * append helpers push bytes and, when given a name, Mark the field's offset and size. Blocks are
 * opened with Begin and closed with End, which patches in the length once the body exists. Nested
 * records (elements, areas, items, pages) are built in their own Out and spliced in with Append,
 * and offset tables are written as zeros and then patched with Patch32 once each target's position
 * is known, so each such offset counts from the start of the Out it is patched in.
 */
#include "MagBuilder.h"

namespace mag {
namespace {

// A growing byte buffer plus a name-to-field map; every offset in fields counts from the start of
// b.
class Out {
public:
    Bytes b;
    std::map<std::string, Field> fields;

    uint64_t Pos() const { return b.size(); }
    // Empty names are not recorded, and a repeated name replaces the earlier entry.
    void Mark(const std::string& name, uint64_t at, uint32_t size)
    {
        if (!name.empty())
            fields[name] = Field{at, size};
    }
    void U8(uint8_t v, const std::string& name = {})
    {
        Mark(name, Pos(), 1);
        b.push_back(v);
    }
    // Low byte first, so 0x1234 is written as 34 12.
    void U16(uint16_t v, const std::string& name = {})
    {
        Mark(name, Pos(), 2);
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    }
    void U32(uint32_t v, const std::string& name = {})
    {
        Mark(name, Pos(), 4);
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
    }
    // Copies exactly four bytes from t, which need not be NUL-terminated; callers pass
    // four-character tags.
    void Tag(const char* t, const std::string& name = {})
    {
        Mark(name, Pos(), 4);
        b.insert(b.end(), t, t + 4);
    }
    void Raw(const Bytes& v) { b.insert(b.end(), v.begin(), v.end()); }
    // Writes UTF-16 code units only, with no count or terminator; callers write the length
    // themselves.
    void Text(const std::u16string& s)
    {
        for (char16_t c : s)
            U16(uint16_t(c));
    }
    void Rect(const RawRect& r)
    {
        for (uint16_t v : r)
            U16(v);
    }
    void Col(const Color& c) { b.insert(b.end(), c.begin(), c.end()); }
    // Overwrites four bytes that were already written, so at + 4 must not exceed the buffer size.
    void Patch32(uint64_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b[at + i] = uint8_t(v >> (8 * i));
    }
    // Starts a block: tag and a length patched by End.
    uint64_t Begin(const char* tag, const std::string& name)
    {
        const uint64_t at = Pos();
        Tag(tag, name.empty() ? name : name + ".tag");
        U32(0, name.empty() ? name : name + ".length");
        return at;
    }
    // The stored length leaves out the 8-byte tag and length header: a block begun at 0 and ended
    // at position 14 stores 6.
    void End(uint64_t at) { Patch32(at + 4, uint32_t(Pos() - at - 8)); }
    // Appends a child written on its own, moving its fields under prefix.
    void Append(const Out& child, const std::string& prefix)
    {
        // Child offsets are shifted by where the child starts here, and names get the prefix, so
        // an element's "type" at 8 becomes "element[0].type" at base + 8.
        const uint64_t base = Pos();
        for (const auto& [name, f] : child.fields)
            fields[prefix + name] = Field{base + f.offset, f.size};
        Raw(child.b);
    }
};

// The count is cast to 16 bits. Each action is an ACTI block whose payload depends on kind: 1 and
// 2 carry rectangle, byte, colours and link value; 3 carries bare text whose size follows from the
// block length; 4 carries a 32-bit value; any other kind holds only number and kind.
void WriteActionList(Out& o, const std::vector<Action>& actions, const std::string& n)
{
    o.U16(uint16_t(actions.size()), n + "count");
    for (size_t i = 0; i < actions.size(); ++i) {
        const Action& a = actions[i];
        // Field names nest under n, so n "actions." gives names such as "actions.action[1].kind".
        const std::string an = n + "action[" + std::to_string(i) + "]";
        const uint64_t at = o.Begin("ACTI", an);
        o.U16(a.number, an + ".number");
        o.U16(a.kind, an + ".kind");
        if (a.kind == 1 || a.kind == 2) {
            o.Rect(a.rect);
            o.U8(a.value8);
            for (const Color& c : a.colors)
                o.Col(c);
            o.U16(a.linkValue, an + ".linkValue");
        } else if (a.kind == 3) {
            o.Text(a.text);
        } else if (a.kind == 4) {
            o.U32(a.value, an + ".value");
        }
        o.End(at);
    }
}

void WriteActionBlock(Out& o, const std::vector<Action>& actions, const std::string& n)
{
    // The std::string keeps the embedded NUL, so the tag is "ACT" plus a zero byte; the temporary
    // lives until Begin returns, and Begin copies the four bytes.
    const uint64_t at = o.Begin(std::string("ACT\0", 4).c_str(), n);
    WriteActionList(o, actions, n + ".");
    o.End(at);
}

Out WriteElement(const Element& e)
{
    Out o;
    const uint64_t at = o.Begin("ELEM", "");
    // Begin got no name, so the header fields are marked here under bare names, which Append later
    // prefixes.
    o.Mark("tag", 0, 4);
    o.Mark("length", 4, 4);
    o.U8(e.type, "type");
    o.U8(e.flag);
    o.U16(e.value);
    o.Col(e.color);
    o.Rect(e.rect);
    // Type 4 elements are header only. Type 0 gets a text body tagged "RTF" plus NUL, type 3 a
    // fill value, and every other type the raw image bytes.
    if (e.type != 4) {
        const uint64_t body = o.Begin(e.type == 0 ? std::string("RTF\0", 4).c_str() : "BODY", "body");
        if (e.type == 0) {
            o.U16(uint16_t(e.runs.size()), "runCount");
            for (size_t i = 0; i < e.runs.size(); ++i) {
                const Run& r = e.runs[i];
                const std::string rn = "run[" + std::to_string(i) + "]";
                // Each run starts with two zero bytes, then colour, size and style, then an inline
                // TEXT tag whose length is in bytes, twice the UTF-16 unit count.
                o.U8(0);
                o.U8(0);
                o.Col(r.color);
                o.U8(r.fontSize, rn + ".fontSize");
                o.U8(r.style);
                o.Tag("TEXT");
                o.U32(uint32_t(r.text.size() * 2), rn + ".length");
                o.Text(r.text);
            }
        } else if (e.type == 3) {
            o.U16(e.fill);
        } else {
            o.Raw(e.image);
        }
        o.End(body);
    }
    o.End(at);
    return o;
}

Out WriteArea(const Area& a)
{
    Out o;
    const uint64_t at = o.Begin("AREA", "");
    o.Mark("tag", 0, 4);
    o.Mark("length", 4, 4);
    o.U16(a.order, "order");
    o.U16(uint16_t(a.elements.size()), "elementCount");
    // One zeroed offset slot per element, patched below with the element's start measured from the
    // area's own tag; with two elements and no actions the first element starts at 8 + 2 + 2 + 8 =
    // 20.
    const uint64_t offsets = o.Pos();
    for (size_t i = 0; i < a.elements.size(); ++i)
        o.U32(0, "elementOffset[" + std::to_string(i) + "]");
    // The action block, when present, sits between the offset slots and the first element.
    if (a.hasActions)
        WriteActionBlock(o, a.actions, "actions");
    for (size_t i = 0; i < a.elements.size(); ++i) {
        o.Patch32(offsets + 4 * i, uint32_t(o.Pos()));
        o.Append(WriteElement(a.elements[i]), "element[" + std::to_string(i) + "].");
    }
    o.End(at);
    return o;
}

void WriteTextBlock(Out& o, const std::u16string& s)
{
    o.Tag("TEXT");
    o.U32(uint32_t(s.size() * 2));
    o.Text(s);
}

Out WriteItem(const Item& item, bool hasColumns)
{
    Out o;
    const uint64_t at = o.Begin("ITEM", "");
    // Only the length gets a bare name here; the tag stays unnamed.
    o.Mark("length", 4, 4);
    if (hasColumns)
        o.U32(item.column, "column");
    o.U32(uint32_t(item.targets.size()), "targetCount");
    // Text slots exist only when the item has targets. With columns there are two, for texts[1]
    // and texts[2], named textOffset[1] and textOffset[2] but stored in slots 0 and 1 through i -
    // first.
    if (!item.targets.empty()) {
        for (uint32_t t : item.targets)
            o.U32(t);
        const uint64_t offsets = o.Pos();
        const int first = hasColumns ? 1 : 0;
        for (int i = first; i < 3; ++i)
            o.U32(0, "textOffset[" + std::to_string(i) + "]");
        for (int i = first; i < 3; ++i) {
            if (item.texts[i].empty())
                continue;  // offset 0 points at the item's own tag: the text is absent
            o.Patch32(offsets + 4 * (i - first), uint32_t(o.Pos()));
            WriteTextBlock(o, item.texts[i]);
        }
    }
    o.End(at);
    return o;
}

void WriteCatalogBlocks(Out& o, const Page& p)
{
    // CTYP carries the style bytes unchanged.
    const uint64_t style = o.Begin("CTYP", "style");
    o.Raw(p.style);
    o.End(style);

    uint64_t titleSlots = 0;
    if (p.hasColumns) {
        const uint64_t colm = o.Begin("COLM", "columns");
        o.U16(uint16_t(p.columns.size()), "columns.count");
        // Each column entry is id (4 bytes), item count (2) and a zeroed title offset (4), ten
        // bytes in all, so column i's title offset sits at titleSlots + 10 * i + 6.
        titleSlots = o.Pos();
        for (const Column& c : p.columns) {
            o.U32(c.id);
            o.U16(c.itemCount);
            o.U32(0);
        }
        o.End(colm);
    }
    const uint64_t cinx = o.Begin("CINX", "items");
    o.U16(uint16_t(p.items.size()), "items.count");
    const uint64_t itemSlots = o.Pos();
    for (size_t i = 0; i < p.items.size(); ++i)
        o.U32(0, "itemOffset[" + std::to_string(i) + "]");
    // CINX closes before the items, so the items and then the column titles follow it outside any
    // block; their offsets count from the page record's tag.
    o.End(cinx);
    for (size_t i = 0; i < p.items.size(); ++i) {
        o.Patch32(itemSlots + 4 * i, uint32_t(o.Pos()));
        o.Append(WriteItem(p.items[i], p.hasColumns), "item[" + std::to_string(i) + "].");
    }
    for (size_t i = 0; i < p.columns.size(); ++i) {
        o.Patch32(titleSlots + 10 * i + 6, uint32_t(o.Pos()));
        WriteTextBlock(o, p.columns[i].title);
    }
}

void WriteContentBlocks(Out& o, const Page& p)
{
    if (p.hasDescription) {
        const uint64_t desc = o.Begin("DESC", "description");
        // A zero 32-bit word comes before the text length, which is in bytes.
        o.U32(0);
        o.U32(uint32_t(p.description.size() * 2), "description.textLength");
        o.Text(p.description);
        o.End(desc);
    }
    const uint64_t arin = o.Begin("ARIN", "areas");
    o.U16(uint16_t(p.areas.size()), "areas.count");
    // Each area entry is its rectangle followed by a zeroed offset; the patch below assumes the
    // rectangle takes 8 bytes, which makes entries 12 bytes long with the offset at +8.
    const uint64_t slots = o.Pos();
    for (size_t i = 0; i < p.areas.size(); ++i) {
        o.Rect(p.areas[i].rect);
        o.U32(0, "areaOffset[" + std::to_string(i) + "]");
    }
    o.End(arin);
    // GODS and ADGD are written only when they have entries, and the areas follow all of these
    // blocks.
    if (!p.goods.empty()) {
        const uint64_t g = o.Begin("GODS", "goods");
        for (const auto& e : p.goods) {
            o.U32(e[0]);
            o.U32(e[1]);
        }
        o.End(g);
    }
    if (!p.adGoods.empty()) {
        const uint64_t g = o.Begin("ADGD", "adGoods");
        for (uint32_t v : p.adGoods)
            o.U32(v);
        o.End(g);
    }
    for (size_t i = 0; i < p.areas.size(); ++i) {
        o.Patch32(slots + 12 * i + 8, uint32_t(o.Pos()));
        o.Append(WriteArea(p.areas[i]), "area[" + std::to_string(i) + "].");
    }
}

}  // namespace

// Type 1 pages are tagged CONT and get catalog blocks; every other type is tagged PAGE and gets
// content blocks. The optional BLAC background is a zero word followed by the image bytes.
Built BuildRecord(const Magazine&, const Page& p)
{
    Out o;
    const uint64_t at = o.Begin(p.type == 1 ? "CONT" : "PAGE", "");
    o.Mark("tag", 0, 4);
    o.Mark("length", 4, 4);
    o.U32(p.id, "pageId");
    o.U32(p.value12);
    o.U8(p.type, "type");
    if (!p.background.empty()) {
        const uint64_t blac = o.Begin("BLAC", "background");
        o.U32(0);
        o.Raw(p.background);
        o.End(blac);
    }
    if (p.type == 1)
        WriteCatalogBlocks(o, p);
    else
        WriteContentBlocks(o, p);
    o.End(at);
    return Built{o.b, o.fields};
}

Built Build(const Magazine& m)
{
    Out o;
    // The header text offsets at bytes 8, 12 and 16 are zeroed here and patched once the texts are
    // placed; they count from the file start.
    o.Tag("KVAG", "header.magic");
    o.U32(m.id, "header.magazineId");
    for (int i = 0; i < 3; ++i)
        o.U32(0, "header.textOffset[" + std::to_string(i) + "]");
    o.U16(uint16_t(m.pages.size()), "header.pageCount");
    o.U32(m.value22);
    o.U8(uint8_t(m.firstCatalog), "header.firstCatalog");
    o.U8(m.value27);
    o.U16(m.designWidth, "header.designWidth");
    o.U16(m.designHeight, "header.designHeight");
    o.Raw(m.reserved);
    // Patched at byte 48 below, which matches only when reserved fills bytes 32 to 47.
    o.U32(0, "header.actionOffset");
    // Without table52 a four-byte field follows, so with that reserved layout the page table
    // starts at 56 instead of 52.
    if (!m.tableAt52)
        o.U32(0, "header.optional");
    const uint64_t table = o.Pos();
    // Nine-byte entries: offset, page id, type. The offset stays 0xFFFFFFFF for pages marked
    // absent, because only present pages are patched below.
    for (size_t i = 0; i < m.pages.size(); ++i) {
        const std::string n = "table[" + std::to_string(i) + "]";
        o.U32(0xFFFFFFFF, n + ".offset");
        o.U32(m.pages[i].id, n + ".pageId");
        o.U8(m.pages[i].type, n + ".type");
    }
    for (int i = 0; i < 3; ++i) {
        o.Patch32(8 + 4 * i, uint32_t(o.Pos()));
        // This count is in UTF-16 units, not bytes, unlike the TEXT and DESC lengths.
        o.U16(uint16_t(m.texts[i].size()), "header.text[" + std::to_string(i) + "].count");
        o.Text(m.texts[i]);
    }
    // Without magazine actions the action offset stays 0.
    if (m.hasActions) {
        o.Patch32(48, uint32_t(o.Pos()));
        WriteActionBlock(o, m.actions, "magActions");
    }
    for (size_t i = 0; i < m.pages.size(); ++i) {
        if (!m.pages[i].present)
            continue;
        o.Patch32(table + 9 * i, uint32_t(o.Pos()));
        // The record is copied into an Out only so that Append can shift its fields and prefix
        // them with "page[i].".
        Built record = BuildRecord(m, m.pages[i]);
        Out child;
        child.b = record.bytes;
        child.fields = record.fields;
        o.Append(child, "page[" + std::to_string(i) + "].");
    }
    return Built{o.b, o.fields};
}

// Writes the value's low bytes little-endian, cut to the field's size, so
// Break("header.pageCount", 0x12345) writes 45 23. Unknown names and fields reaching past the end
// of bytes return 0 and change nothing.
int Built::Break(const std::string& name, uint64_t value)
{
    const auto it = fields.find(name);
    if (it == fields.end() || it->second.offset + it->second.size > bytes.size())
        return 0;
    for (uint32_t i = 0; i < it->second.size; ++i)
        bytes[it->second.offset + i] = uint8_t(value >> (8 * i));
    return 1;
}

}  // namespace mag
