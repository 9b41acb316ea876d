#include "AppController.h"

#include "DataFolders.h"
#include "KVFile.h"

#include <memory>

namespace {

const char16_t kSettingsFile[] = u"mainini.dat";

std::unique_ptr<AppController>& Holder()
{
    static std::unique_ptr<AppController> holder;
    return holder;
}

}  // namespace

AppController& AppController::Instance()
{
    std::unique_ptr<AppController>& holder = Holder();
    if (!holder)
        holder.reset(new AppController());
    return *holder;
}

void AppController::ResetForTests()
{
    Holder().reset();
}

AppController::AppController()
{
    LoadSettings();
}

void AppController::LoadSettings()
{
    // A missing or oversized record leaves everything zero, which the start takes
    // for a first run; a shorter one fills what it has.
    uint8_t bytes[Settings::kSize] = {};
    char16_t path[kMaxPath];
    DataFolders::Instance().BuildPath(KVPath::kBaseProgram, DataFolders::kKindSystem, kSettingsFile, path);
    KVFile file;
    if (file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite) && file.GetSize() <= Settings::kSize)
        file.Read(bytes, Settings::kSize);
    m_settings.Read(bytes);
}

int AppController::SaveSettings()
{
    uint8_t bytes[Settings::kSize];
    m_settings.Write(bytes);
    char16_t path[kMaxPath];
    DataFolders::Instance().BuildPath(KVPath::kBaseProgram, DataFolders::kKindSystem, kSettingsFile, path);
    // Created afresh so the file is exactly the record: a longer leftover would make
    // every later start ignore it.
    KVFile file;
    if (!file.Open(path, KVFile::kCreateAlwaysWrite, KVFile::kShareReadWrite))
        return 0;
    return file.Write(bytes, Settings::kSize) == Settings::kSize ? 1 : 0;
}
