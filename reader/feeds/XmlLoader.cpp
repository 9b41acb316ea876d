#include "XmlLoader.h"

#include "KVFile.h"

#include <cstring>
#include <new>

namespace {

constexpr unsigned char kByteOrderMark[3] = {0xEF, 0xBB, 0xBF};

// Skips from the start of a construct to just past its terminator (or to the end).
const char* SkipPast(const char* p, const char* terminator)
{
    const char* end = std::strstr(p, terminator);
    return end ? end + std::strlen(terminator) : p + std::strlen(p);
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

} // namespace

uint32_t CountXmlElements(const char* text, uint32_t limit)
{
    uint32_t count = 0;
    const char* p = text;
    while (count <= limit && (p = std::strchr(p, '<')) != nullptr) {
        if (std::strncmp(p, "<!--", 4) == 0)
            p = SkipPast(p + 4, "-->");
        else if (std::strncmp(p, "<![CDATA[", 9) == 0)
            p = SkipPast(p + 9, "]]>");
        else if (p[1] == '?')
            p = SkipPast(p + 2, "?>");
        else {
            if (p[1] != '/' && p[1] != '!')
                ++count;
            ++p;
        }
    }
    return count;
}

XmlDocument* ParseXmlText(const char* text)
{
    if (!text || !*text || CountXmlElements(text, kMaxXmlElements) > kMaxXmlElements)
        return nullptr;
    XmlDocument* document = nullptr;
    if (ixmlParseBufferEx(text, &document) != IXML_SUCCESS) {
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
