// makelogin PROGRAM_FOLDER USER_ID USER_NAME PASSWORD
// Writes "login\login.dat" of that program folder the way the reader itself saves it.
#include "DataFolders.h"
#include "platform/PlatformPaths.h"
#include "platform/PlatformText.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: makelogin PROGRAM_FOLDER USER_ID USER_NAME PASSWORD\n");
        return 2;
    }
    // The program folder is set before DataFolders is used, because login.dat is written under it.
    plat::SetProgramFolder(argv[1]);
    // strtoul gives 0 for text that is not a number, so that case is rejected along with an
    // explicit 0.
    const unsigned long id = std::strtoul(argv[2], nullptr, 10);
    std::u16string name;
    if (id == 0 || !plat::Utf8ToUtf16(std::string(argv[3]), &name)) {
        std::fprintf(stderr, "makelogin: the user id must be a positive number and the name UTF-8\n");
        return 2;
    }
    DataFolders& folders = DataFolders::Instance();
    folders.SetUserId(uint32_t(id));
    folders.SetUserName(name.c_str());
    folders.SetPassword(argv[4]);
    if (!folders.SaveLogin()) {
        std::fprintf(stderr, "makelogin: could not write login.dat under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
