/*
 * Turns the line-based sample description into a Magazine. Each line is cut into a leading word,
 * key=value pairs and bare flags. The word picks a statement that either sets magazine fields or
 * appends to the most recent page, area or text element, so a child statement must follow its
 * parent. The conversion helpers throw on malformed values, and ParseDescription catches every
 * exception and reports it with the line number.
 */
#include "MagDescription.h"

#include "MagImages.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <sstream>

namespace mag {

const char* const kDescriptionHelp = R"(Description: one statement per line, '#' starts a comment; values are
key=value, texts in double quotes (UTF-8), numbers decimal or 0x hex,
colours r,g,b[,x], rectangles left,top,right,bottom as stored.

  magazine id=N design=WxH catalog=I title="..." text2="..." text3="..." [table52]
  magaction number=N kind=K ...            action of the magazine-level block
  page id=N type=catalog|content [missing] [value=N] [background=png:WxH|jpeg:WxH [backcolor=C]]
  style list=RECT margins=LEFT,TOP row=H line=COLOUR font1=r,g,b,SIZE font2=... font3=...
  column id=N title="..." [items=N]        a catalog column (the page gets a COLM block)
  columns                                   a COLM block with no columns
  item [column=N] targets=ID,ID,... text1="..." text2="..." text3="..."
  desc text="..."                           content page description
  area rect=RECT [order=N]                  then its elements and actions:
  text rect=RECT [color=C] [flag=N]         text element; followed by its runs:
  run size=N [style=N] [color=C] text="..."
  picture|picture2 rect=RECT image=png:WxH|jpeg:WxH [color=C]
  fill rect=RECT color=C [value=N]
  empty rect=RECT
  action number=N kind=1|2 rect=RECT colors=C;C;C [value=N] [byte=N]
  action number=N kind=3 text="..."
  action number=N kind=4 value=N
  goods a=N b=N value=N
  adgd value=N
)";

namespace {

// Splits on spaces and tabs. The first token becomes the word if it has no '='; later bare tokens
// become flags, and a line that starts with key=value keeps an empty word and is skipped. Quoted
// values may hold spaces, a backslash takes the next character literally, and an unclosed quote
// runs to the line's end. A repeated key keeps its last value. Example: `page id=3 missing` gives
// word "page", {id: "3"} and flags {"missing"}.
std::map<std::string, std::string> Tokens(const std::string& line, std::string* word, std::vector<std::string>* flags)
{
    std::map<std::string, std::string> kv;
    size_t i = 0;
    auto skip = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
    };
    bool first = true;
    while (skip(), i < line.size()) {
        std::string key, value;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '=')
            key += line[i++];
        if (i < line.size() && line[i] == '=') {
            ++i;
            if (i < line.size() && line[i] == '"') {
                ++i;
                while (i < line.size() && line[i] != '"') {
                    if (line[i] == '\\' && i + 1 < line.size())
                        ++i;
                    value += line[i++];
                }
                ++i;
            } else {
                while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                    value += line[i++];
            }
            kv[key] = value;
        } else if (first) {
            *word = key;
        } else {
            flags->push_back(key);
        }
        first = false;
    }
    return kv;
}

// Base 0 accepts decimal, 0x hex and, as std::stoull defines it, octal after a leading 0, so "010"
// is 8. Text that is not a number throws and fails the whole line.
uint64_t Num(const std::string& s)
{
    return std::stoull(s, nullptr, 0);
}

// Empty parts are dropped, so "1,,2" gives {1, 2}.
std::vector<uint64_t> Nums(const std::string& s, char sep = ',')
{
    std::vector<uint64_t> out;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, sep))
        if (!part.empty())
            out.push_back(Num(part));
    return out;
}

// Exactly four values are required, and each is cut to 16 bits.
RawRect ToRect(const std::string& s)
{
    const auto v = Nums(s);
    if (v.size() != 4)
        throw std::runtime_error("a rectangle needs four values");
    return {uint16_t(v[0]), uint16_t(v[1]), uint16_t(v[2]), uint16_t(v[3])};
}

// Three values are required; a fourth defaults to 0 and any beyond four are ignored.
Color ToColor(const std::string& s)
{
    const auto v = Nums(s);
    if (v.size() < 3)
        throw std::runtime_error("a colour needs three values");
    return {uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), uint8_t(v.size() > 3 ? v[3] : 0)};
}

// Generates a striped image instead of reading a file: "png:32x16" gives a 32 by 16 PNG in color.
// The first 'x' is taken as the size separator, which works because neither kind name contains
// one.
Bytes ToImage(const std::string& s, Color color)
{
    const size_t colon = s.find(':'), x = s.find('x');
    if (colon == std::string::npos || x == std::string::npos)
        throw std::runtime_error("an image is png:WxH or jpeg:WxH");
    const uint32_t w = uint32_t(Num(s.substr(colon + 1, x - colon - 1))), h = uint32_t(Num(s.substr(x + 1)));
    const std::string kind = s.substr(0, colon);
    if (kind == "png")
        return MakePng(w, h, color);
    if (kind == "jpeg")
        return MakeJpeg(w, h, color);
    throw std::runtime_error("unknown image kind " + kind);
}

void Put16(Bytes& b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

Bytes ToStyle(const std::map<std::string, std::string>& kv)
{
    // A fixed 76-byte block, zero except where keys are given: list rectangle at 0, margins at 8
    // and 10, line colour from 12, row height at 20 (default 30), and six font entries of six
    // bytes each from 34.
    Bytes s(76, 0);
    auto get = [&](const char* k) { return kv.count(k) ? kv.at(k) : std::string(); };
    if (!get("list").empty()) {
        const RawRect r = ToRect(get("list"));
        for (int i = 0; i < 4; ++i)
            Put16(s, 2 * i, r[i]);
    }
    if (!get("margins").empty()) {
        // Fewer than two margin values makes at() throw, failing the line.
        const auto m = Nums(get("margins"));
        Put16(s, 8, uint16_t(m.at(0)));
        Put16(s, 10, uint16_t(m.at(1)));
    }
    if (!get("line").empty()) {
        const Color c = ToColor(get("line"));
        std::copy(c.begin(), c.end(), s.begin() + 12);
    }
    Put16(s, 20, uint16_t(get("row").empty() ? 30 : Num(get("row"))));
    // Reads font1 to font6. Each needs r,g,b,size, stored at +0 to +2 and +4, with +3 and +5 left
    // zero; a font that is not given becomes black at size 12.
    for (int f = 0; f < 6; ++f) {
        const std::string v = get(("font" + std::to_string(f + 1)).c_str());
        const auto n = v.empty() ? std::vector<uint64_t>{0, 0, 0, 12} : Nums(v);
        for (int c = 0; c < 3; ++c)
            s[34 + 6 * f + c] = uint8_t(n.at(c));
        s[34 + 6 * f + 4] = uint8_t(n.at(3));
    }
    return s;
}

Action ToAction(const std::map<std::string, std::string>& kv)
{
    Action a;
    // number and kind are required: at() throws for a missing key and the line fails.
    a.number = uint16_t(Num(kv.at("number")));
    a.kind = uint16_t(Num(kv.at("kind")));
    if (kv.count("rect"))
        a.rect = ToRect(kv.at("rect"));
    if (kv.count("colors")) {
        std::stringstream in(kv.at("colors"));
        std::string part;
        // Up to three colours separated by ';'; any further ones are ignored.
        for (int i = 0; i < 3 && std::getline(in, part, ';'); ++i)
            a.colors[i] = ToColor(part);
    }
    if (kv.count("byte"))
        a.value8 = uint8_t(Num(kv.at("byte")));
    // value fills linkValue for kinds 1 and 2 and the 32-bit value for kind 4; other kinds ignore
    // it.
    if (kv.count("value")) {
        if (a.kind == 1 || a.kind == 2)
            a.linkValue = uint16_t(Num(kv.at("value")));
        else if (a.kind == 4)
            a.value = uint32_t(Num(kv.at("value")));
    }
    if (kv.count("text"))
        a.text = Utf8ToUtf16(kv.at("text"));
    return a;
}

}  // namespace

// Decodes without validation: the lead byte alone sets how many continuation bytes follow, and
// each adds its low six bits. For "é" (C3 A9), extra is 1, cp starts at 0xC3 & 0x1F = 3 and
// becomes 3 << 6 | 0x29 = 0xE9. A sequence cut short at the end of the string yields the bits read
// so far.
std::u16string Utf8ToUtf16(const std::string& s)
{
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        const uint8_t c = uint8_t(s[i]);
        uint32_t cp = c;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // 0x3F >> extra keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for the two-,
        // three- and four-byte forms.
        if (extra)
            cp = c & (0x3F >> extra);
        ++i;
        for (; extra > 0 && i < s.size(); --extra, ++i)
            cp = cp << 6 | (uint8_t(s[i]) & 0x3F);
        // Code points above 0xFFFF become a surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D
        // and then 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return out;
}

int ParseDescription(const std::string& text, Magazine* m, std::string* error)
{
    *m = Magazine{};
    std::stringstream in(text);
    std::string line;
    int number = 0;
    try {
        while (std::getline(in, line)) {
            // number counts every line from 1, blank and comment lines included, so the error
            // message names the line as it appears in the text.
            ++number;
            const size_t hash = line.find('#');
            // A comment is cut only when the first '#' comes before any double quote; once a quote
            // precedes it, the whole line is kept.
            if (hash != std::string::npos && line.find('"') > hash)
                line.resize(hash);
            std::string word;
            std::vector<std::string> flags;
            const auto kv = Tokens(line, &word, &flags);
            auto has = [&](const char* f) { return std::find(flags.begin(), flags.end(), f) != flags.end(); };
            auto get = [&](const char* k, const std::string& d = {}) { return kv.count(k) ? kv.at(k) : d; };
            // Statements that need a parent use the last page or area and throw when there is
            // none.
            auto page = [&]() -> Page& {
                if (m->pages.empty())
                    throw std::runtime_error("'" + word + "' before any page");
                return m->pages.back();
            };
            auto area = [&]() -> Area& {
                if (page().areas.empty())
                    throw std::runtime_error("'" + word + "' before any area");
                return page().areas.back();
            };
            if (word.empty())
                continue;
            if (word == "magazine") {
                // A repeated magazine statement overwrites these fields. catalog goes through
                // stoi, so the default -1 and other negative values are accepted.
                m->id = uint32_t(Num(get("id", "1")));
                if (kv.count("design")) {
                    const std::string d = get("design");
                    m->designWidth = uint16_t(Num(d.substr(0, d.find('x'))));
                    m->designHeight = uint16_t(Num(d.substr(d.find('x') + 1)));
                }
                m->firstCatalog = int8_t(std::stoi(get("catalog", "-1")));
                m->texts = {Utf8ToUtf16(get("title")), Utf8ToUtf16(get("text2")), Utf8ToUtf16(get("text3"))};
                m->tableAt52 = has("table52");
            } else if (word == "magaction") {
                m->hasActions = true;
                m->actions.push_back(ToAction(kv));
            } else if (word == "page") {
                Page p;
                p.id = uint32_t(Num(get("id", "0")));
                // Only "catalog" gives type 1; any other type value, a misspelling included, gives
                // 2.
                p.type = get("type", "content") == "catalog" ? 1 : 2;
                p.present = !has("missing");
                p.value12 = uint32_t(Num(get("value", "0")));
                if (kv.count("background"))
                    p.background = ToImage(get("background"),
                                           kv.count("backcolor") ? ToColor(get("backcolor")) : Color{40, 90, 160, 0});
                m->pages.push_back(p);
            } else if (word == "style") {
                page().style = ToStyle(kv);
            } else if (word == "columns") {
                page().hasColumns = true;
            } else if (word == "column") {
                // A column implies the COLM block, as a bare columns statement does.
                page().hasColumns = true;
                page().columns.push_back(
                    Column{uint32_t(Num(get("id", "0"))), uint16_t(Num(get("items", "0"))), Utf8ToUtf16(get("title"))});
            } else if (word == "item") {
                Item it;
                if (kv.count("column"))
                    it.column = uint32_t(Num(get("column")));
                for (uint64_t t : Nums(get("targets")))
                    it.targets.push_back(uint32_t(t));
                it.texts = {Utf8ToUtf16(get("text1")), Utf8ToUtf16(get("text2")), Utf8ToUtf16(get("text3"))};
                page().items.push_back(it);
            } else if (word == "desc") {
                page().hasDescription = true;
                page().description = Utf8ToUtf16(get("text"));
            } else if (word == "area") {
                Area a;
                a.rect = ToRect(get("rect", "0,0,0,0"));
                a.order = uint16_t(Num(get("order", "0")));
                page().areas.push_back(a);
            } else if (word == "text" || word == "picture" || word == "picture2" || word == "fill" || word == "empty") {
                Element e;
                e.type = word == "text" ? 0 : word == "picture" ? 1 : word == "picture2" ? 2 : word == "fill" ? 3 : 4;
                e.rect = ToRect(get("rect", "0,0,0,0"));
                e.flag = uint8_t(Num(get("flag", "0")));
                // The key map is complete before this runs, so color applies to image even when it
                // is written after image on the line.
                if (kv.count("color"))
                    e.color = ToColor(get("color"));
                if (kv.count("image"))
                    e.image = ToImage(get("image"), e.color);
                // value goes to fill for every element type, though only fill elements write it
                // out.
                e.fill = uint16_t(Num(get("value", "0")));
                area().elements.push_back(e);
            } else if (word == "run") {
                // Runs attach to the last element of the current area, which must be a text
                // element.
                if (area().elements.empty() || area().elements.back().type != 0)
                    throw std::runtime_error("'run' outside a text element");
                Run r;
                r.fontSize = uint8_t(Num(get("size", "14")));
                r.style = uint8_t(Num(get("style", "0")));
                if (kv.count("color"))
                    r.color = ToColor(get("color"));
                r.text = Utf8ToUtf16(get("text"));
                area().elements.back().runs.push_back(r);
            } else if (word == "action") {
                area().hasActions = true;
                area().actions.push_back(ToAction(kv));
            } else if (word == "goods") {
                // a fills the low 16 bits and b the high ones: a=5, b=2 gives 0x00020005.
                page().goods.push_back({uint32_t(Num(get("a", "0")) | Num(get("b", "0")) << 16),
                                        uint32_t(Num(get("value", "0")))});
            } else if (word == "adgd") {
                page().adGoods.push_back(uint32_t(Num(get("value", "0"))));
            } else {
                throw std::runtime_error("unknown statement '" + word + "'");
            }
        }
    } catch (const std::exception& e) {
        *error = "line " + std::to_string(number) + ": " + e.what();
        return 0;
    }
    return 1;
}

}  // namespace mag
