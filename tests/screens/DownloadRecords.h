// Downloaded-magazine records as the worker leaves them, for the download board tests of
// every build: appended to the shared download list, titled "Mag<id>" with the dated issue
// "2026.05.<id>" (the name from unit 8 on, as the service writes it) and the title id id / 10.
#pragma once

#include "ClientLists.h"
#include "KVDownloadList.h"
#include "LoadListRecord.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

inline std::u16string DecimalText(uint32_t n)
{
    std::u16string s;
    for (char c : std::to_string(n))
        s += char16_t(c);
    return s;
}

// size: the issue's size in KB.
inline void AddDownloadRecord(uint32_t id, uint8_t state, uint8_t viewMark, uint16_t lastPage, uint16_t pageCount,
                              uint16_t size, uint8_t complete = 0)
{
    auto* r = new (std::calloc(1, sizeof(LoadListRecord))) LoadListRecord();
    r->magazineId = id;
    r->titleId = id / 10;
    const std::u16string title = u"Mag" + DecimalText(id);
    std::memcpy(r->title, title.c_str(), title.size() * 2);
    const std::u16string issue = u"2026.05." + DecimalText(id);
    std::memcpy(r->issue, issue.c_str(), issue.size() * 2);
    r->downloadState = state;
    r->viewMark = viewMark;
    r->lastPage = lastPage;
    r->pageCount = pageCount;
    r->issueValue = size;
    r->complete = complete;
    std::lock_guard<std::recursive_mutex> guard(KVDownloadList::Lock());
    ClientLists::Downloads().Append(r);
}
