// The download board of the reduced build: five pages (the current download, the magazines
// opened for reading, those fetched in the background, the download queue and the service's
// suggestions) on a 170 x 159 board, one magazine a page on the picture pages, nine rows a
// page on the text pages, and no message or account page.
#pragma once

#include "BookListRecord.h"
#include "downUIBoard.h"

#include <vector>

class downUIBoardReduced : public downUIBoard {
public:
    static constexpr int16_t kPageSuggestions = 6;
    static constexpr int kMenuRows = 5;
    static constexpr uint32_t kDateUnits = 40;
    static const Layout kLayout;

    // type 0 starts on the current download, 1 on the background page, 2 on the opened page.
    downUIBoardReduced(DownloadBoardHost* owner, int type);
    static downUIBoard* Make(DownloadBoardHost* host, int type, int variant);

    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;
    int HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b) override;
    int HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t tick) override;
    void ShowRect(const Painter& painter) override;

    // The page a menu row opens (5, 2, 3, 4, 6), or kPageNone outside the menu.
    static int16_t PageOfRow(int row);
    void OpenPage(int16_t page);
    void ReturnToMenuRow(int16_t row) override;
    int GetSuggestionCount() const { return int(m_suggestions.size()); }
    const char16_t* GetStatusDates() const { return m_statusDates; }

protected:
    void UpdateStatus() override;

private:
    void ShowCurrentDownloadPage();
    void ShowSuggestionsPage();
    // The suggestions from the shared catalog list: its book-list records, copied.
    void FillSuggestions();
    void SelectSuggestion(int row);
    void PaintPage(const Painter& painter);

    std::vector<BookListRecord> m_suggestions;
    char16_t m_statusDates[kDateUnits] = {};
};
