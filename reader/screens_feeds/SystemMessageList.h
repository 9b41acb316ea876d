// The rows of the cached system-message list ("msglist.xml" of the message folder), read as
// a channel document: one row per item, its title shown, its link the message's id.
#pragma once

#include "SystemMessages.h"

#include <memory>

class FeedDocument;

class SystemMessageList : public SystemMessageSource {
public:
    SystemMessageList();
    ~SystemMessageList() override;

    int Reload() override;
    int GetCount() const override;
    const char16_t* GetTitle(int row) const override;
    const char16_t* GetLink(int row) const override;

private:
    std::unique_ptr<FeedDocument> m_document;
};
