// The toolkit fixture with the painted skin sheets copied into the program's "icon".
#pragma once

#include "SkinLoader.h"
#include "UiFixture.h"

#include <filesystem>
#include <string>

class SkinTest : public UiTest {
protected:
    void SetUp() override
    {
        // Before the controller is made: it loads the global set at once.
        std::filesystem::create_directories(IconHost());
        std::filesystem::copy(QUILLORA_ICON_DATA_DIR, IconHost(), std::filesystem::copy_options::recursive);
        UiTest::SetUp();
    }

    std::string IconHost() const { return m_dir.Str() + "/prog/icon"; }
    void RemoveSheet(const char* name) const { std::filesystem::remove(IconHost() + "/" + name); }
};
