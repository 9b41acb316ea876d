/*
 * Turns package folder and file names into relative host paths. A folder string is split on either
 * separator, and each part is checked and converted on its own; a file name must be a single safe
 * part. Empty and "." parts are dropped, so the result can be empty, which stands for the program
 * folder itself.
 */
#include "PackagePath.h"

#include "platform/PlatformText.h"

namespace renovix {

namespace {

bool IsSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

// One folder or file name part: no colon (drive prefixes and alternate streams), no NUL
// (the host would cut the name there) and not "..".
bool IsSafePart(const std::u16string& part)
{
    // The view is given length 2 so that it holds the NUL; read as a C string, u":\0" would stop
    // after the colon.
    return part.find_first_of(std::u16string_view(u":\0", 2)) == std::u16string::npos && part != u"..";
}

bool ToHostName(const std::u16string& part, std::string& out)
{
    return plat::Utf16ToUtf8(part.c_str(), &out);
}

bool AppendPart(const std::u16string& part, std::filesystem::path& out)
{
    if (part.empty() || part == u".")
        return true;
    std::string utf8;
    if (!IsSafePart(part) || !ToHostName(part, utf8))
        return false;
    out /= utf8;
    return true;
}

}  // namespace

bool MakePackageFolder(const std::u16string& folder, std::filesystem::path& out)
{
    out.clear();
    // A leading separator would root the path, so the whole folder is refused. For example, "\a"
    // fails, while "a\.\\b" becomes a/b.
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
    // The last part has no separator after it, so it is appended here; after a trailing separator
    // this part is empty and dropped.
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
    if (!ToHostName(name, utf8))
        return false;
    out = utf8;
    return true;
}

}  // namespace renovix
