// The add-bookmark dialog (board 3007): one edit box holding the bookmark's name, OK stores
// it with the page, cancel leaves; where the build offers input methods, a button shows
// the device's input methods to choose from.
#pragma once

#include "KVMagDialog.h"

#include <cstdint>
#include <memory>
#include <string>

class UIButton;
class UIMenu;

class KVMagAddMark : public KVMagDialog {
public:
    static constexpr uint32_t kBoardId = 3007;
    static constexpr uint32_t kOkId = 2005;
    static constexpr uint32_t kCancelId = 2006;
    static constexpr uint32_t kMethodMenuId = 2013;
    static constexpr uint32_t kMethodButtonId = 2014;
    // The longest name the box takes.
    static constexpr uint32_t kMaxName = 16;
    static const Rect kNameBox;

    // What a reader build changes on the dialog; each build's start installs its own.
    struct BuildTable {
        bool inputMethods;     // the input-method button and its list exist
        Rect nameBox;          // the name's edit box
        Rect panel;            // the dialog's picture; empty: the whole board
    };
    static const BuildTable kPocketPc;
    static void InstallBuildTable(const BuildTable& table);
    static const BuildTable& GetBuildTable();

    KVMagAddMark(uint32_t magazineId, uint16_t pageIndex, const char16_t* defaultName);
    ~KVMagAddMark() override;

    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;
    int HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b) override;

    // 1 after a name was stored, 0 after cancel or a refusal.
    int WasStored() const { return m_stored; }
    int IsMethodMenuShown() const { return m_menuShown; }
    // 1 after OK found the name empty.
    int IsNameRequired() const { return m_nameRequired; }
    // Empty where the build offers no input methods.
    const Rect& GetMethodButtonRect() const { return m_methodRect; }
    UIButton* GetMethodButton() const { return m_methodButton.get(); }

private:
    // Stores the typed name with the page; 0 (nothing stored) when the name is empty.
    int Store();
    void CreateMethodControls();
    void ShowMethodMenu(int show);

    uint32_t m_magazineId;
    uint16_t m_pageIndex;
    std::unique_ptr<UIButton> m_methodButton;
    std::unique_ptr<UIMenu> m_methodMenu;
    Rect m_methodRect{};
    Rect m_menuRect;
    int m_menuShown = 0;
    int m_stored = 0;
    int m_nameRequired = 0;
};
