/*
 * Turns the program's backslash UTF-16 paths into host paths and reports the program folder and
 * storage card in the program's form. Each folder comes from a test override in State() first,
 * then an environment setting, then a default. MapPath reads the card folder on every call, so a
 * test's SetCardFolder or ResetCardFolder takes effect at the next file call.
 */
#include "PlatformPaths.h"

#include "PlatformEnv.h"
#include "PlatformText.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <unistd.h>

namespace plat {

namespace {

struct Folders {
    std::mutex mutex;
    std::optional<std::string> program;  // set by a test
    // Holding an empty text is not the same as holding nothing. An empty text reports no card
    // without reading the environment, while reset() goes back to the environment.
    std::optional<std::string> card;     // set by a test; "" = no card
};

Folders& State()
{
    static Folders folders;
    return folders;
}

std::string WithoutTrailingSlash(std::string path)
{
    // Keeps a lone "/" so the root stays a path: "/a//" becomes "/a", and "/" stays "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string ExecutableFolder()
{
    char buffer[4096];
    // readlink writes no terminator, so the string is built from the length it answers. One byte
    // is held back from the buffer.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0)
        return ".";
    std::string exe(buffer, static_cast<size_t>(n));
    size_t slash = exe.rfind('/');
    // An executable at "/prog" gives "/" rather than an empty folder.
    return slash == 0 ? "/" : exe.substr(0, slash);
}

std::string CardFolderHost()
{
    Folders& f = State();
    {
        std::lock_guard<std::mutex> lock(f.mutex);
        if (f.card)
            return *f.card;
    }
    std::string value;
    if (ReadEnvSetting("QUILLORA_CARD_DIR", &value))
        return WithoutTrailingSlash(value);
    return std::string();
}

std::string CardName(const std::string& cardHost)
{
    size_t slash = cardHost.rfind('/');
    return slash == std::string::npos ? cardHost : cardHost.substr(slash + 1);
}

// Copies text and a terminator into out; 0 when it does not fit.
size_t CopyOut(const std::u16string& text, char16_t* out, size_t capacity)
{
    if (!out || text.size() + 1 > capacity)
        return 0;
    text.copy(out, text.size());
    out[text.size()] = 0;
    return text.size();
}

}  // namespace

std::string UserRuntimeFolder()
{
    // An empty XDG_RUNTIME_DIR counts as unset.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime)
        return std::string(runtime) + "/quillora";
    return "/tmp/quillora-" + std::to_string(getuid());
}

std::string ProgramFolderHost()
{
    Folders& f = State();
    {
        std::lock_guard<std::mutex> lock(f.mutex);
        if (f.program)
            return *f.program;
    }
    std::string value;
    if (ReadEnvSetting("QUILLORA_PROGRAM_DIR", &value))
        return WithoutTrailingSlash(value);
    return ExecutableFolder();
}

size_t GetProgramFolder(char16_t* out, size_t capacity)
{
    std::u16string wide;
    if (!Utf8ToUtf16(ProgramFolderHost(), &wide))
        return 0;
    // "/opt/quillora" becomes "\opt\quillora", which MapPath turns back into the same host path.
    for (char16_t& c : wide)
        if (c == u'/')
            c = u'\\';
    return CopyOut(wide, out, capacity);
}

void SetProgramFolder(const std::string& hostFolder)
{
    Folders& f = State();
    std::lock_guard<std::mutex> lock(f.mutex);
    if (hostFolder.empty())
        f.program.reset();
    else
        f.program = WithoutTrailingSlash(hostFolder);
}

bool GetFirstCardName(char16_t* out, size_t capacity)
{
    std::string card = CardFolderHost();
    if (card.empty())
        return false;
    std::u16string wide;
    // A card folder of "/" has an empty last component, so it reports no card.
    if (!Utf8ToUtf16(CardName(card), &wide) || wide.empty())
        return false;
    return CopyOut(wide, out, capacity) != 0;
}

void SetCardFolder(const std::string& hostFolder)
{
    Folders& f = State();
    std::lock_guard<std::mutex> lock(f.mutex);
    // An empty hostFolder stays empty here, which CardFolderHost then reports as no card.
    f.card = WithoutTrailingSlash(hostFolder);
}

void ResetCardFolder()
{
    Folders& f = State();
    std::lock_guard<std::mutex> lock(f.mutex);
    f.card.reset();
}

bool MapPath(const char16_t* path, std::string* host)
{
    host->clear();
    std::string utf8;
    if (!path || !*path || !Utf16ToUtf8(path, &utf8))
        return false;
    for (char& c : utf8)
        if (c == '\\')
            c = '/';
    std::string card = CardFolderHost();
    // Example: with card "/media/sd1", "\sd1\Quillora\save" becomes "/sd1/Quillora/save". The
    // prefix "/sd1" matches and is followed by '/', giving "/media/sd1/Quillora/save". "\sd10\x"
    // does not match because '0' follows the prefix, and "\sd1" alone maps to "/media/sd1".
    if (!card.empty() && utf8[0] == '/') {
        std::string prefix(1, '/');
        prefix += CardName(card);
        if (utf8.compare(0, prefix.size(), prefix) == 0 &&
            (utf8.size() == prefix.size() || utf8[prefix.size()] == '/')) {
            *host = card + utf8.substr(prefix.size());
            return true;
        }
    }
    *host = utf8;
    return true;
}

}  // namespace plat
