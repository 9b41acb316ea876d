/*
 * Sets up a program folder and drives the viewer's classes to show pages. PrepareProgramFolder
 * must run first: it copies the icon data, sets the program folder and resets the DataFolders and
 * AppController singletons. ShowEveryPage then opens a KVMag on the converted path and draws each
 * reachable page into a 240x320 KVScreenImage, reporting through callbacks. WriteLargeMagazine
 * builds a two-page sample through the description parser and the builder.
 */
#include "PageShow.h"

#include "AppController.h"
#include "DataFolders.h"
#include "KVMag.h"
#include "KVScreenImage.h"
#include "MagBuilder.h"
#include "MagDescription.h"
#include "Painter.h"
#include "platform/PlatformPaths.h"
#include "platform/PlatformText.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace pageshow {

namespace {

// Converts the UTF-8 host path to UTF-16 and turns slashes into backslashes; e.g. "/tmp/a.hmag"
// becomes "\tmp\a.hmag".
std::u16string ProgramPath(const std::string& host)
{
    std::u16string wide;
    plat::Utf8ToUtf16(host, &wide);
    for (char16_t& c : wide)
        if (c == u'/')
            c = u'\\';
    return wide;
}

// Repeats one passage twelve times to make a long run of text.
std::string LongText()
{
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "春天来到城市，公园里开满了花。地铁三号线今天开通，沿线的居民出行更方便了。";
    return text;
}

}  // namespace

void PrepareProgramFolder(const std::string& folder, const std::string& iconData)
{
    std::filesystem::create_directories(folder);
    // The old icon folder is removed first, because std::filesystem::copy with default options
    // reports an error for an existing destination file.
    std::filesystem::remove_all(folder + "/icon");
    std::filesystem::copy(iconData, folder + "/icon", std::filesystem::copy_options::recursive);
    plat::SetProgramFolder(folder);
    DataFolders::ResetForTests();
    AppController::ResetForTests();
}

int32_t ShowEveryPage(const std::string& path, uint32_t viewMode,
                      const std::function<void(int32_t, const plat::Surface&)>& shown,
                      const std::function<void()>& opened)
{
    const std::u16string wide = ProgramPath(path);
    auto mag = std::make_unique<KVMag>(wide.c_str(), 240, 320, 1, viewMode);
    if (mag->HasFailed())
        return -1;
    KVScreenImage image(240, 320);
    if (opened)
        opened();
    int32_t count = 0;
    // GetPage may fail or land on a different page. Only pages where the current index equals i
    // are drawn and counted, so the result can be less than GetPageCount.
    for (int32_t i = 0; i < int32_t(mag->GetPageCount()); ++i) {
        if (!mag->GetPage(i, KVMag::kForwards) || mag->GetCurrentPageIndex() != i)
            continue;
        // The buffer is cleared to 0 before each page, so nothing from the previous frame remains.
        image.FillRect(Rect{0, 0, 240, 320}, 0);
        mag->Show(Painter(image, LayoutPoint{}, Rect{0, 0, 240, 320}));
        shown(i, *image.GetSurface());
        ++count;
    }
    return count;
}

bool WriteLargeMagazine(const std::string& path)
{
    const std::string text = LongText();
    // Both pages get a 240x320 JPEG background and the same long text. They differ in area
    // placement, text colour and font size.
    const std::string description =
        "magazine id=7001 design=240x320 catalog=0 title=\"大图\" text2=\"第一期\" text3=\"示例\"\n"
        "page id=1 type=content background=jpeg:240x320\n"
        "area rect=10,10,230,310 order=0\n"
        "text rect=10,10,230,310 color=255,255,255\n"
        "run size=14 color=255,255,255 text=\"" + text + "\"\n"
        "page id=2 type=content background=jpeg:240x320\n"
        "area rect=10,160,230,310 order=0\n"
        "text rect=10,160,230,310 color=0,0,0\n"
        "run size=12 color=0,0,0 text=\"" + text + "\"\n";
    mag::Magazine magazine;
    std::string error;
    if (!mag::ParseDescription(description, &magazine, &error))
        return false;
    const mag::Built built = mag::Build(magazine);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(built.bytes.data()), std::streamsize(built.bytes.size()));
    return bool(out);
}

}  // namespace pageshow
