#include "PackagePath.h"

#include "TextCodec.h"

namespace renovix {

namespace {

bool IsSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

// One folder or file name part: no colon (drive prefixes and alternate streams) and not "..".
bool IsSafePart(const std::u16string& part)
{
    return part.find(u':') == std::u16string::npos && part != u"..";
}

bool AppendPart(const std::u16string& part, std::filesystem::path& out)
{
    if (part.empty() || part == u".")
        return true;
    std::string utf8;
    if (!IsSafePart(part) || !Utf16ToUtf8(part, utf8))
        return false;
    out /= utf8;
    return true;
}

}  // namespace

bool MakePackageFolder(const std::u16string& folder, std::filesystem::path& out)
{
    out.clear();
    if (!folder.empty() && IsSeparator(folder.front()))
        return false;
    std::u16string part;
    for (char16_t c : folder) {
        if (!IsSeparator(c)) {
            part += c;
            continue;
        }
        if (!AppendPart(part, out))
            return false;
        part.clear();
    }
    return AppendPart(part, out);
}

bool MakePackageFileName(const std::u16string& name, std::filesystem::path& out)
{
    out.clear();
    if (name.empty() || name == u"." || !IsSafePart(name))
        return false;
    for (char16_t c : name)
        if (IsSeparator(c))
            return false;
    std::string utf8;
    if (!Utf16ToUtf8(name, utf8))
        return false;
    out = utf8;
    return true;
}

}  // namespace renovix
