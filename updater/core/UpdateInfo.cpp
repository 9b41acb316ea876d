/*
 * Reads update.txt from the program folder into an UpdateInfo. A small file is loaded whole,
 * decoded as UTF-16LE or UTF-8 and split on whitespace, and its first two words override the
 * defaults. Any read or decoding failure leaves both defaults in place.
 */
#include "UpdateInfo.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "PackagePath.h"
#include "UpdaterTexts.h"
#include "platform/PlatformText.h"

namespace renovix {

namespace {

constexpr std::uintmax_t kMaxSize = 4096;

bool ReadSmallFile(const std::filesystem::path& path, std::string& bytes)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // The size is checked before the read and again after it, since the file may grow in between.
    if (ec || size > kMaxSize)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad() && bytes.size() <= kMaxSize;
}

// A NUL is no part of a text file: such a file counts as damaged.
bool DecodeText(const std::string& bytes, std::u16string& text)
{
    // A NUL byte is allowed only in a file that begins with the UTF-16LE mark, where every ASCII
    // character carries one.
    if (bytes.find('\0') != std::string::npos && !(bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE'))
        return false;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        // An odd byte count cannot form whole UTF-16 units.
        if (bytes.size() % 2 != 0)
            return false;
        text.clear();
        for (size_t i = 2; i < bytes.size(); i += 2)
            text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          (static_cast<unsigned char>(bytes[i + 1]) << 8));
        std::string check;
        // The units must hold no NUL and must convert to UTF-8; the converted text itself is
        // discarded.
        return text.find(u'\0') == std::u16string::npos && plat::Utf16ToUtf8(text.c_str(), &check);
    }
    // A UTF-8 byte-order mark is dropped, so it never becomes part of the title.
    const bool utf8Bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    return plat::Utf8ToUtf16(utf8Bom ? bytes.substr(3) : bytes, &text);
}

bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\x3000';
}

std::vector<std::u16string> SplitWords(const std::u16string& text, size_t most)
{
    std::vector<std::u16string> words;
    std::u16string word;
    // The extra space flushes the last word. With most set to 2, "A  b.exe c" gives A and b.exe.
    for (char16_t c : text + u' ') {
        if (!IsSpace(c)) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
            if (words.size() == most)
                break;
        }
    }
    return words;
}

}  // namespace

UpdateInfo ReadUpdateInfo(const std::filesystem::path& programFolder)
{
    UpdateInfo info{texts::kDefaultTitle, texts::kDefaultExecutable};
    std::string bytes;
    std::u16string text;
    if (!ReadSmallFile(programFolder / "update.txt", bytes) || !DecodeText(bytes, text))
        return info;
    const auto words = SplitWords(text, 2);
    if (!words.empty())
        info.title = words[0];
    std::filesystem::path plain;
    // The executable is kept only if it passes as a plain file name, so it cannot point outside
    // the program folder.
    if (words.size() > 1 && MakePackageFileName(words[1], plain))
        info.executable = words[1];
    return info;
}

}  // namespace renovix
