// The reader's three text tables compiled from their sources, a small table of edge
// entries, and the small records the same target reads, as the reader writes them.
#include "Seeds.h"

#include "LoginRecord.h"
#include "PageStateRecord.h"
#include "PrivateSettings.h"
#include "Settings.h"
#include "TextTableCompiler.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace seeds {

namespace {

// A source that fails to compile gives no seed file, and its error text is dropped.
void SaveCompiled(const std::filesystem::path& out, const std::string& source)
{
    Bytes table;
    std::string error;
    if (TextTableCompiler::Compile(source, &table, &error))
        Save(out, table);
}

// The buffer takes the record's kSize, so each saved record has the fixed size the target reads.
template <class Record>
Bytes Written(const Record& record)
{
    Bytes bytes(Record::kSize);
    record.Write(bytes.data());
    return bytes;
}

}  // namespace

void WriteTextTableSeeds(const std::filesystem::path& dir, const std::filesystem::path& sourceDir)
{
    for (const char* name : {"textres.txt", "tip.txt", "help.txt"}) {
        // A missing source leaves text empty, and a file is then saved only if the compiler
        // accepts that.
        std::ifstream in(sourceDir / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        SaveCompiled(dir / (std::string(name) + ".table"), text.str());
    }
    SaveCompiled(dir / "small.table", "0\ta\n3\t\\r\\n\\t\\\\\n4\tlonger text\n");

    PageStateRecord pages;
    pages.magazineId = 9001;
    pages.entries = {{1001, 1, 0}, {1002, 1, 1}, {1003, 0, 0}};
    Save(dir / "pages.ini", pages.Serialize());

    LoginRecord login;
    login.userId = 10001;
    // sizeof u"reader" is 14 bytes, six units and the terminator, so the name is copied
    // terminated; the password gets six bytes with no terminator.
    memcpy(login.userName, u"reader", sizeof u"reader");
    memcpy(login.password, "secret", 6);
    // Enciphered before saving, so the seed holds the password in its stored form.
    login.EncipherPassword();
    Save(dir / "login.dat", Written(login));
    PrivateSettings privateSettings;
    privateSettings.SetDefaults();
    Save(dir / "privateini.dat", Written(privateSettings));
    Settings settings;
    settings.installedVersion = 258;
    // 15 digits and a terminator: deviceId must hold at least 16 bytes.
    strcpy(settings.deviceId, "356938035643809");
    Save(dir / "mainini.dat", Written(settings));
}

}  // namespace seeds
