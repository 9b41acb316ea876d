// A system message on the full screen: the message's text from its cached document, the
// fetch's progress or failure in the bottom bar, and the right soft key (or the back button
// place) to go back to the message list.
#pragma once

#include "KVPath.h"
#include "SysMSGInterface.h"
#include "UIBoard.h"

#include <memory>
#include <string>

class FeedDocument;

class SystemMessageViewer : public UIBoard, public SysMSGInterface {
public:
    static constexpr uint32_t kBoardId = 5200;
    static constexpr uint32_t kBackMessage = 8527;
    // The value of the back message that says "a system message" (0 is an article).
    static constexpr uint32_t kBackFromMessage = 1;

    SystemMessageViewer(const KVPath& path, int loading);
    ~SystemMessageViewer() override;

    void Draw(KVScreenImage* surface, int32_t originX, int32_t originY) override;
    void PaintRect(KVScreenImage* surface, int32_t originX, int32_t originY, int32_t clipX, int32_t clipY,
                   int32_t clipW, int32_t clipH) override;
    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;
    int HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t tick) override;

    int IsLoading() const { return m_loading; }
    int HasFailed() const { return m_failed; }
    const char16_t* GetTitle() const;
    const char16_t* GetText() const;
    std::string DescribeState() const;

private:
    void Load();
    void GoBack();

    KVPath m_path;
    int m_loading;
    int m_failed = 0;
    std::unique_ptr<FeedDocument> m_document;
};
