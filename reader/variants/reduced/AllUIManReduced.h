// The main list of the reduced build: the shared category column and item list on a
// 170 x 171 board, and in place of the cover pair one cover at a time whose three detail
// lines the board paints itself. No status box: results go by without a message.
#pragma once

#include "AllUIMan.h"

class AllUIManReduced : public AllUIMan {
public:
    static constexpr int32_t kWidth = 170;
    static constexpr int32_t kHeight = 171;
    static constexpr int kLines = 3;
    static constexpr int32_t kPageRows = 7;

    explicit AllUIManReduced(KVMain* owner);
    ~AllUIManReduced() override;

    void RequestPictureList() override;
    void BuildPicturePair() override;
    void SetStatusText(int, const char16_t*) override {}
    int32_t GetChosenIndex() const override;
    // The id of the item list's selected entry in the chosen category; -1 when none.
    int32_t GetSelectedMagazineId() const override;
    std::string DescribeState() const override;
    void ShowRect(const Painter& painter) override;

    int32_t GetShownIndex() const { return m_first; }
    const char16_t* GetLine(int line) const { return line >= 0 && line < kLines ? m_lines[line] : nullptr; }

protected:
    void CreateControls() override;
    void HidePictureView() override;
    void OnPictureListMove(uint32_t code, uint32_t row) override;
    void OnPictureScroll(uint32_t position) override;

private:
    // What a cover move does to the scroll bar: follows it (a key's step), leaves it (the
    // bar made the move), or puts it at an end (the wrap to the first or last cover).
    enum BarMove { kBarFollows, kBarMoved, kBarToEnd };
    // The cover of the record at index as the picture list's one row (when it decodes) and
    // that record as the current one; 0 when the list has no record there.
    int ShowCover(int32_t index);
    // One cover on or back; byScrollBar is set when the bar made the move.
    void StepPicturesForward(int byScrollBar);
    void StepPicturesBack(int byScrollBar);
    void ShowFirstPicturePair();
    void ShowLastPicturePair();
    void MoveCoverTo(int32_t to, BarMove bar);
    void BuildDetailTexts();
    void RepaintDetails();
    void HideScrollBar();

    std::unique_ptr<KVImage> m_cover;
    ImageCell m_coverCell;
    char16_t m_lines[kLines][kDetailUnits] = {};
};
