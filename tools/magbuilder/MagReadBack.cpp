/*
 * Reads a magazine file back into the Magazine model by running the reader's own format classes
 * over it. ReadBack parses the header, its three texts and an optional magazine-level action
 * block, then walks the page table. For each present page it loads the record into a buffer,
 * parses the record header, and hands the rest to ReadCatalog or ReadContent depending on the page
 * type. Small helpers turn reader structures (text references, colours, rectangles held as
 * x/y/width/height) into the model's stored forms. Failures only turn the result to 0; reading
 * goes on, so a damaged file still yields everything that can be read.
 */
#include "MagReadBack.h"

#include "CVOString.h"
#include "KVActionRecord.h"
#include "KVAreaRecord.h"
#include "KVCatalogBlocks.h"
#include "KVCatalogItemRecord.h"
#include "KVContentBlocks.h"
#include "KVElementRecord.h"
#include "KVMagHeader.h"
#include "KVMemSource.h"
#include "KVPageRecord.h"
#include "KVPageTable.h"
#include "KVRecordHeader.h"
#include "KVTextRun.h"

namespace mag {
namespace {

// Copies the text reference unit by unit through At; a reference with zero units gives an empty
// string.
std::u16string Str(const KVTextRef& t)
{
    std::u16string s;
    for (uint32_t i = 0; i < t.units; ++i)
        s += t.At(i);
    return s;
}

// Keeps all four bytes in r, g, b, extra order, the same order the model's Color uses.
Color Col(const KVColor& c)
{
    return {c.r, c.g, c.b, c.extra};
}

// Turns the reader's x/y/width/height back into left/top/right/bottom as stored; e.g. x=10, y=10,
// w=220, h=300 gives {10, 10, 230, 310}. The sums are cut to 16 bits.
RawRect Raw(const Rect& r)
{
    return {uint16_t(r.x), uint16_t(r.y), uint16_t(r.x + r.w), uint16_t(r.y + r.h)};
}

// Decodes up to max records, but converts only the n that ReadList reports. Payload fields are
// copied by kind: 1 and 2 carry a link (rect, byte, three colours, value), 3 a text, 4 a number.
// Any other kind, or a record without payload, keeps only number and kind.
std::vector<Action> Actions(KVMemReader body, uint32_t max)
{
    std::vector<KVActionRecord> records(max);
    const uint32_t n = KVActionRecord::ReadList(body, records.data(), max);
    std::vector<Action> out;
    for (uint32_t i = 0; i < n; ++i) {
        const KVActionRecord& r = records[i];
        Action a;
        a.number = r.number;
        a.kind = r.kind;
        if (r.hasPayload && (r.kind == 1 || r.kind == 2)) {
            // A link marked as covering the whole area becomes an all-zero rect in the model.
            a.rect = r.link.wholeArea ? RawRect{} : Raw(r.link.rect);
            a.value8 = r.link.value8;
            for (int c = 0; c < 3; ++c)
                a.colors[c] = Col(r.link.colors[c]);
            a.linkValue = r.link.value;
        }
        if (r.hasPayload && r.kind == 3)
            a.text = Str(r.text);
        if (r.hasPayload && r.kind == 4)
            a.value = r.value;
        out.push_back(a);
    }
    return out;
}

// Rebuilds the catalog style as bytes in its field order, little-endian, so it can be compared
// byte for byte with Page::style.
Bytes StyleBytes(const KVCatalogStyle& s)
{
    Bytes b;
    auto u16 = [&](uint32_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    auto col = [&](const KVColor& c) { b.insert(b.end(), {c.r, c.g, c.b, c.extra}); };
    for (uint16_t v : Raw(s.list))
        u16(v);
    u16(s.leftMargin);
    u16(s.topMargin);
    col(s.lineColors[0]);
    col(s.lineColors[1]);
    u16(s.rowHeight);
    col(s.colors[0]);
    col(s.colors[1]);
    u16(s.value30);
    // value30 goes out as two u16 halves, low first, which together give its four little-endian
    // bytes.
    u16(s.value30 >> 16);
    for (const KVCatalogFont& f : s.fonts) {
        col(f.color);
        b.push_back(f.size);
        b.push_back(f.style);
    }
    col(s.color70);
    b.push_back(s.value74);
    b.push_back(s.value75);
    return b;
}

// Walks the catalog blocks first, then parses each item record at the offset the walk found. An
// item that fails to parse clears ok, and the remaining items are still read.
int ReadCatalog(KVMemReader& r, Page* p)
{
    KVCatalogBlocks* cb = new KVCatalogBlocks;
    int ok = cb->Walk(r);
    // Without a style block the page keeps 76 zero bytes, the same as the model's default.
    p->style = cb->hasStyle ? StyleBytes(cb->style) : Bytes(76, 0);
    p->hasColumns = cb->hasColumns;
    for (uint16_t i = 0; i < cb->columnCount; ++i)
        p->columns.push_back(Column{cb->columns[i].id, cb->columns[i].itemCount, Str(cb->columns[i].title)});
    for (uint16_t i = 0; i < cb->itemCount; ++i) {
        KVCatalogItemRecord rec;
        if (!rec.Parse(r, cb->itemOffsets[i], cb->hasColumns)) {
            ok = 0;
            continue;
        }
        Item it;
        // The column id is taken only when the catalog has columns; otherwise the item keeps the
        // model's 0xFFFFFFFF.
        if (cb->hasColumns)
            it.column = rec.columnId;
        for (uint32_t t = 0; t < rec.targetCount; ++t)
            it.targets.push_back(rec.GetTarget(t));
        for (int t = 0; t < 3; ++t)
            it.texts[t] = Str(rec.texts[t]);
        p->items.push_back(it);
    }
    delete cb;
    return ok;
}

// Parses one element record relative to its area's reader. The body is copied by type: text runs
// for text, raw bytes for either picture type, the fill value for fill; other types keep only the
// common fields. It returns 0 only when the record itself does not parse.
int ReadElement(const KVAreaRecord& area, uint32_t offset, Element* e)
{
    KVElementRecord rec;
    if (!rec.Parse(area.Reader(), offset))
        return 0;
    e->type = rec.type;
    e->flag = rec.flag;
    e->value = rec.value;
    e->color = Col(rec.color);
    e->rect = Raw(rec.rect);
    if (rec.type == KVElementRecord::kText && rec.body) {
        KVTextRunReader runs(rec.BodyReader());
        KVTextRun run;
        while (runs.Next(&run))
            e->runs.push_back(Run{run.storedFontSize, run.style, Col(run.color), Str(run.text)});
    } else if ((rec.type == KVElementRecord::kPicture || rec.type == KVElementRecord::kPicture2) && rec.body) {
        e->image.assign(rec.body, rec.body + rec.bodyLength);
    } else if (rec.type == KVElementRecord::kFill) {
        e->fill = rec.fillValue;
    }
    return 1;
}

// Walks the content blocks, then parses each area record at its table offset. A failed area or
// element clears ok, but only that piece is skipped.
int ReadContent(KVMemReader& r, Page* p)
{
    KVContentBlocks* cb = new KVContentBlocks;
    int ok = cb->Walk(r);
    p->hasDescription = cb->hasDescription;
    p->description = Str(cb->description);
    for (uint16_t i = 0; i < cb->goodsCount; ++i)
        p->goods.push_back({uint32_t(cb->goods[i].a) | uint32_t(cb->goods[i].b) << 16, cb->goods[i].value});
    p->adGoods.assign(cb->adGoods, cb->adGoods + cb->adGoodsCount);
    for (uint16_t i = 0; i < cb->areaCount; ++i) {
        KVAreaRecord rec;
        if (!rec.Parse(r, cb->areas[i].offset)) {
            ok = 0;
            continue;
        }
        Area a;
        // The area's rect comes from the content block's area table, not from the area record.
        a.rect = Raw(cb->areas[i].rect);
        a.order = rec.order;
        for (uint16_t e = 0; e < rec.elementCount; ++e) {
            Element el;
            if (ReadElement(rec, rec.elementOffsets[e], &el))
                a.elements.push_back(el);
            else
                ok = 0;
        }
        a.hasActions = rec.hasActions;
        if (rec.hasActions)
            a.actions = Actions(rec.ActionReader(), KVMagFormat::kMaxAreaActions);
        p->areas.push_back(a);
    }
    delete cb;
    return ok;
}

}  // namespace

// The model is reset first, so nothing from an earlier call survives, even on failure.
int ReadBack(const uint8_t* data, size_t size, Magazine* m, std::string* problem)
{
    *m = Magazine{};
    KVMemSource source(data, size);
    KVMagHeader h;
    if (!h.Read(source)) {
        *problem = "not a magazine";
        return 0;
    }
    m->id = h.magazineId;
    for (int i = 0; i < 3; ++i) {
        CVOString text;
        h.ReadText(source, i, &text);
        // A text with no buffer becomes an empty string.
        m->texts[i] = text.GetBuffer() ? std::u16string(text.GetBuffer()) : std::u16string();
    }
    m->value22 = h.value22;
    m->firstCatalog = h.firstCatalog;
    m->value27 = h.value27;
    m->designWidth = h.designWidth;
    m->designHeight = h.designHeight;
    m->reserved.assign(h.reserved, h.reserved + 16);
    // tableAt52 is true only when the header's table offset equals the short-offset constant.
    m->tableAt52 = h.tableOffset == KVMagFormat::kTableOffsetShort;
    uint64_t listOffset = 0;
    uint32_t listLength = 0;
    // The action block is copied into its own buffer at the located offset and length before it is
    // decoded.
    if (h.LocateActionBlock(source, &listOffset, &listLength)) {
        Bytes block(listLength);
        source.ReadAt(listOffset, block.data(), listLength);
        m->hasActions = true;
        m->actions = Actions(KVMemReader(block.data(), listLength), KVMagFormat::kMaxMagActions);
    }

    KVPageTable table;
    table.Read(source, h);
    int ok = 1;
    for (uint16_t i = 0; i < table.GetCount(); ++i) {
        const KVPageEntry* e = table.GetEntry(i);
        Page p;
        p.id = e->pageId;
        p.type = e->type;
        p.present = e->IsPresent();
        KVPageRecord rec;
        // A present page whose record cannot be located is kept as absent. Each failure overwrites
        // problem, so it names the last failing page.
        if (p.present && !rec.Locate(source, e->recordOffset)) {
            *problem = "page " + std::to_string(i) + ": unusable record";
            ok = 0;
            p.present = false;
        }
        if (p.present) {
            Bytes buffer(rec.size);
            rec.Load(source, buffer.data(), rec.size);
            KVMemReader r(buffer.data(), rec.size);
            KVRecordHeader hdr;
            int pageOk = hdr.Parse(r);
            // Once parsed, the record header's type replaces the table entry's type. The tag must
            // match that type, otherwise the page counts as damaged.
            if (pageOk) {
                p.type = hdr.type;
                p.value12 = hdr.value12;
                if (hdr.background)
                    p.background.assign(hdr.background, hdr.background + hdr.backgroundLength);
                if (hdr.type == KVMagFormat::kTypeCatalog)
                    pageOk = hdr.tag == KVMagFormat::kTagCatalog && ReadCatalog(r, &p);
                else
                    pageOk = hdr.tag == KVMagFormat::kTagPage && ReadContent(r, &p);
            }
            if (!pageOk) {
                *problem = "page " + std::to_string(i) + ": damaged blocks";
                ok = 0;
            }
        }
        // Every table entry yields a page, even a failed one, so page indexes line up with the
        // table.
        m->pages.push_back(p);
    }
    return ok;
}

}  // namespace mag
