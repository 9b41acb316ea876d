#include "XmlLoader.h"

#include "KVFile.h"

#include <cstring>
#include <new>

namespace {

constexpr unsigned char kByteOrderMark[3] = {0xEF, 0xBB, 0xBF};

// Skips from the start of a construct to just past its terminator (or to the end, noting
// that the construct was never closed).
const char* SkipPast(const char* p, const char* terminator, bool* unterminated)
{
    const char* end = std::strstr(p, terminator);
    if (!end)
        *unterminated = true;
    return end ? end + std::strlen(terminator) : p + std::strlen(p);
}

struct MarkupScan {
    uint32_t elements = 0;
    bool unterminated = false;  // a comment, CDATA section or instruction never closed
};

// Counts element starts (stopping once past limit) outside comments, CDATA sections and
// processing instructions.
MarkupScan ScanMarkup(const char* text, uint32_t limit)
{
    MarkupScan scan;
    const char* p = text;
    while (scan.elements <= limit && (p = std::strchr(p, '<')) != nullptr) {
        if (std::strncmp(p, "<!--", 4) == 0)
            p = SkipPast(p + 4, "-->", &scan.unterminated);
        else if (std::strncmp(p, "<![CDATA[", 9) == 0)
            p = SkipPast(p + 9, "]]>", &scan.unterminated);
        else if (p[1] == '?')
            p = SkipPast(p + 2, "?>", &scan.unterminated);
        else {
            if (p[1] != '/' && p[1] != '!')
                ++scan.elements;
            ++p;
        }
    }
    return scan;
}

// Reads the whole file, without a leading byte-order mark, into a zero-terminated buffer
// that the caller frees with delete[]; NULL when it cannot.
char* ReadXmlFile(const char16_t* path)
{
    KVFile file;
    if (!file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite))
        return nullptr;
    const uint32_t size = file.GetSize();
    if (size == 0)
        return nullptr;
    char* buffer = new (std::nothrow) char[size + 1]();
    if (!buffer)
        return nullptr;
    unsigned char head[3] = {};
    const uint32_t got = file.Read(head, 3);
    const int32_t start = got == 3 && std::memcmp(head, kByteOrderMark, 3) == 0 ? 3 : 0;
    file.Seek(start, KVFile::kSeekBegin);
    const uint32_t read = file.Read(buffer, size - uint32_t(start));
    buffer[read] = 0;
    return buffer;
}

const char kCdataOpen[] = "<![CDATA[";
const char kCdataClose[] = "]]>";

const char* EscapeOf(char c)
{
    switch (c) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    default: return nullptr;
    }
}

// The parser loses or refuses CDATA sections that hold multi-byte characters or are
// followed by text, and article bodies are mostly such sections; as escaped character
// data the same text parses to the same value. A new[] copy, or NULL when the text has
// no section.
char* EscapeCdataSections(const char* text)
{
    const char* section = std::strstr(text, kCdataOpen);
    if (!section)
        return nullptr;
    const size_t length = std::strlen(text);
    // Each byte grows to at most five ("&amp;").
    char* out = new (std::nothrow) char[length * 5 + 1];
    if (!out)
        return nullptr;
    char* w = out;
    const char* p = text;
    const char* end;
    while (section && (end = std::strstr(section + sizeof kCdataOpen - 1, kCdataClose)) != nullptr) {
        std::memcpy(w, p, size_t(section - p));
        w += section - p;
        for (const char* c = section + sizeof kCdataOpen - 1; c < end; ++c) {
            const char* escaped = EscapeOf(*c);
            const size_t n = escaped ? std::strlen(escaped) : 1;
            std::memcpy(w, escaped ? escaped : c, n);
            w += n;
        }
        p = end + sizeof kCdataClose - 1;
        section = std::strstr(p, kCdataOpen);
    }
    std::strcpy(w, p);
    return out;
}

} // namespace

uint32_t CountXmlElements(const char* text, uint32_t limit)
{
    return ScanMarkup(text, limit).elements;
}

XmlDocument* ParseXmlText(const char* text)
{
    if (!text || !*text)
        return nullptr;
    // Too many elements would take the parser quadratic time; a comment, CDATA section or
    // instruction that is never closed is not well formed, and the parser reads past the
    // end of its copy of such a text.
    const MarkupScan scan = ScanMarkup(text, kMaxXmlElements);
    if (scan.elements > kMaxXmlElements || scan.unterminated)
        return nullptr;
    char* escaped = EscapeCdataSections(text);
    XmlDocument* document = nullptr;
    const int status = ixmlParseBufferEx(escaped ? escaped : text, &document);
    delete[] escaped;
    if (status != IXML_SUCCESS) {
        FreeXmlTree(document);
        return nullptr;
    }
    return document;
}

XmlDocument* ParseXml(const char16_t* path)
{
    if (!path)
        return nullptr;
    char* text = ReadXmlFile(path);
    XmlDocument* document = ParseXmlText(text);
    delete[] text;
    return document;
}

void FreeXmlTree(XmlNode* node)
{
    if (node)
        ixmlNode_free(node);
}

void FreeXmlTree(XmlDocument* document)
{
    if (document)
        ixmlDocument_free(document);
}
