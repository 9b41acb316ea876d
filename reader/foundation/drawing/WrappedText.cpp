#include "WrappedText.h"

#include "AppController.h"
#include "KVScreenImage.h"
#include "Painter.h"
#include "StringHelpers.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kWideSampleText = 2;  // UI text whose first character sets the width of wide characters

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// A mark that joins digits into one number: 2.50, 1,024, 0/5, 3-16, 20:44.
bool IsNumberJoint(char16_t c)
{
    return c == u'.' || c == u',' || c == u'/' || c == u'-' || c == u':';
}

// A character written right after a number as its unit or measure word (元, 期, 本).
bool IsIdeograph(char16_t c)
{
    return c >= 0x3400 && c <= 0x9FFF;
}

class TextWrapper {
public:
    // Measures on surface; draws through painter when there is one.
    TextWrapper(KVScreenImage& surface, const Painter* painter, const Rect& rect, const TextStyle* font,
                const char16_t* text)
        : m_surface(surface), m_painter(painter), m_rect(rect), m_font(font ? *font : surface.GetFont()),
          m_text(text)
    {
        m_lineHeight = KVScreenImage::FontFor(m_font).height;
    }

    LayoutPoint Run(uint32_t start, uint32_t count, int32_t spacing, int32_t startX, int32_t startY,
                    uint32_t* consumed, uint32_t* lineCount);

private:
    int32_t Width(const char16_t* p, uint32_t n)
    {
        plat::Size size;
        return n && m_surface.MeasureText(p, 0, n, &m_font, &size) ? size.cx : 0;
    }
    int32_t WideWidth();
    bool LineFits() const { return m_y + m_lineHeight <= m_rect.h; }
    bool Done() const { return m_stop || m_consumed >= m_count || !m_text[m_pos]; }
    void DrawSegment(uint32_t end);
    // Draws the pending segment up to end and starts the next line at next; false when
    // the new line does not fit.
    bool NewLine(uint32_t end, uint32_t next);
    // Breaks the line before the character at the walk's position, which does not fit. A
    // closing mark takes what it closes (a wide character or a word, with the marks between)
    // down with it, unless that would leave the line empty; false when the new line does not fit.
    bool BreakBefore();
    // Where the line breaks when the character at the walk's position goes to the next one.
    uint32_t BreakPoint() const;
    // The break that keeps closing marks with what they close and numbers whole.
    uint32_t MarkBreakPoint() const;
    // Moves a break that would part a number ("2.50", "0/5") or a number from its unit ("2.50元")
    // to the number's start, unless that would leave the line empty.
    uint32_t KeepNumber(uint32_t at) const;
    // Moves a break that would leave one character (with the marks that close it) alone on the
    // text's last line back by one character, so that the end reads as the sentence's end.
    uint32_t KeepLastLineCompany(uint32_t at) const;
    void Take(uint32_t n, int32_t width)
    {
        m_pos += n;
        m_consumed += n;
        m_x += width;
    }
    void StepBreak();
    void StepBlank();
    void StepSymbol();
    void StepWord();
    // Places what fits of an overlong word, then breaks the line.
    void SplitWord(uint32_t length, uint32_t keep);

    KVScreenImage& m_surface;
    const Painter* m_painter;
    Rect m_rect;
    TextStyle m_font;
    const char16_t* m_text;
    int32_t m_lineHeight = 0;
    int32_t m_spacing = 0;
    uint32_t m_count = 0;
    uint32_t m_pos = 0;
    uint32_t m_consumed = 0;
    uint32_t m_lines = 1;
    uint32_t m_segment = 0;
    int32_t m_lineX = 0;  // where the pending segment starts
    int32_t m_x = 0;
    int32_t m_y = 0;
    bool m_stop = false;
    bool m_toEnd = false;  // the walk runs to the text's end (no count given)
};

int32_t TextWrapper::WideWidth()
{
    const char16_t* sample = AppController::Instance().GetUiText(kWideSampleText);
    return sample && sample[0] ? Width(sample, 1) : 0;
}

void TextWrapper::DrawSegment(uint32_t end)
{
    if (!m_painter || end <= m_segment)
        return;
    // Tabs and line feeds show as spaces; the copy keeps the caller's text as it is.
    std::u16string line(m_text + m_segment, m_text + end);
    std::replace_if(line.begin(), line.end(), [](char16_t c) { return c == u'\t' || c == u'\n'; }, u' ');
    m_painter->DrawText(m_rect.x + m_lineX, m_rect.y + m_y, line.c_str(), 0, uint32_t(line.size()), &m_font);
}

bool TextWrapper::NewLine(uint32_t end, uint32_t next)
{
    DrawSegment(end);
    ++m_lines;
    m_y += m_lineHeight + m_spacing;
    m_x = 0;
    m_lineX = 0;
    m_segment = next;
    if (!LineFits())
        m_stop = true;
    return !m_stop;
}

uint32_t TextWrapper::KeepNumber(uint32_t at) const
{
    const char16_t next = m_text[at];
    if (!IsDigit(next) && !IsIdeograph(next))
        return at;
    uint32_t from = at;
    while (from > m_segment) {
        const char16_t c = m_text[from - 1];
        const bool point = IsNumberJoint(c) && from - 1 > m_segment && IsDigit(m_text[from - 2]) &&
                           IsDigit(m_text[from]);
        if (!IsDigit(c) && !point)
            break;
        --from;
    }
    // Digits at the end of a word ("A4") belong to the word, which may break before what follows.
    if (from > m_segment && IsNameChar(m_text[from - 1]))
        return at;
    return from > m_segment || m_lineX > 0 ? from : at;
}

uint32_t TextWrapper::KeepLastLineCompany(uint32_t at) const
{
    if (at <= m_segment || !IsIdeograph(m_text[at]) || !IsIdeograph(m_text[at - 1]))
        return at;
    if (at - 1 == m_segment && m_lineX == 0)
        return at;  // the line would be left empty
    // Only where the walk takes the text to its end: a run of a longer text (given by its
    // count) may be continued on the same line by the next one.
    if (!m_toEnd)
        return at;
    uint32_t rest = at + 1;
    while (m_text[rest] && IsClosingMark(m_text[rest]))
        ++rest;
    if (m_text[rest])
        return at;
    return KeepNumber(at - 1);
}

uint32_t TextWrapper::BreakPoint() const
{
    return KeepLastLineCompany(MarkBreakPoint());
}

uint32_t TextWrapper::MarkBreakPoint() const
{
    if (!IsClosingMark(m_text[m_pos]))
        return KeepNumber(m_pos);
    uint32_t at = m_pos;
    while (at > m_segment && IsClosingMark(m_text[at - 1]))
        --at;
    if (at > m_segment && IsNameChar(m_text[at - 1])) {
        while (at > m_segment && IsNameChar(m_text[at - 1]))
            --at;
    } else if (at > m_segment && IsWideCharacter(m_text[at - 1])) {
        --at;
    } else {
        return m_pos;  // nothing the mark closes on this line (a blank, or the line's start)
    }
    // The line must keep something: its own start, or what an earlier text put on it.
    return at > m_segment || m_lineX > 0 ? KeepNumber(at) : m_pos;
}

bool TextWrapper::BreakBefore()
{
    const uint32_t at = BreakPoint();
    m_consumed -= m_pos - at;
    m_pos = at;
    return NewLine(at, at);
}

void TextWrapper::StepBreak()
{
    const uint32_t at = m_pos;
    Take(2, 0);
    NewLine(at, m_pos);
}

void TextWrapper::StepBlank()
{
    const int32_t w = Width(u" ", 1);
    // A line too narrow for even one space still takes it, so the walk goes on.
    if (m_x + w > m_rect.w && m_x > 0) {
        NewLine(m_pos, m_pos);
        return;
    }
    Take(1, w);
}

void TextWrapper::StepSymbol()
{
    const char16_t c = m_text[m_pos];
    int32_t w = Width(&c, 1);
    if (m_x + w > m_rect.w && m_x > 0) {
        // The new line is walked from its first character, which the break may have carried down.
        BreakBefore();
        return;
    }
    if (!IsWideCharacter(c)) {
        Take(1, w);
        return;
    }
    const int32_t wide = WideWidth();
    if (w < wide - 1)
        w = wide;
    Take(1, w);
    while (!Done() && IsWideCharacter(m_text[m_pos])) {
        if (m_x + w > m_rect.w) {
            BreakBefore();
            return;
        }
        Take(1, w);
    }
}

void TextWrapper::SplitWord(uint32_t length, uint32_t keep)
{
    const int32_t keptWidth = Width(m_text + m_pos, keep);
    const int32_t dashX = m_x + keptWidth;
    Take(keep, keptWidth);
    const uint32_t end = m_pos;
    if (m_painter && keep > 0 && keep < length) {
        DrawSegment(end);
        m_segment = end;
        m_painter->DrawText(m_rect.x + dashX, m_rect.y + m_y, u"-", 0, 1, &m_font);
    }
    NewLine(end, end);
}

void TextWrapper::StepWord()
{
    uint32_t length = 0;
    while (m_text[m_pos + length] && IsNameChar(m_text[m_pos + length]) && m_consumed + length < m_count)
        ++length;
    const int32_t wordWidth = Width(m_text + m_pos, length);
    const int32_t first = std::max(1, Width(m_text + m_pos, 1));
    if (m_x == 0) {
        ++m_lines;
        if (wordWidth <= m_rect.w) {
            Take(length, wordWidth);
            return;
        }
        const int32_t q = (wordWidth - m_rect.w) / first;
        const uint32_t cut = q == 0 ? 0 : uint32_t(q) + 1;
        // At least one character per line, so a very narrow rectangle cannot stall the walk.
        const uint32_t keep = std::max<uint32_t>(length > cut ? length - cut : 0, 1);
        SplitWord(length, keep);
        return;
    }
    if (m_x + wordWidth <= m_rect.w) {
        Take(length, wordWidth);
        return;
    }
    // A number goes down whole: a dash in it would read as a minus.
    if (IsDigit(m_text[m_pos])) {
        BreakBefore();
        return;
    }
    const int32_t overflow = m_x + wordWidth - m_rect.w;
    const uint32_t cut = uint32_t((overflow + first - 1) / first);
    SplitWord(length, length > cut ? length - cut : 0);
}

LayoutPoint TextWrapper::Run(uint32_t start, uint32_t count, int32_t spacing, int32_t startX, int32_t startY,
                             uint32_t* consumed, uint32_t* lineCount)
{
    m_spacing = spacing == -1 ? (2 * m_font.size) / 5 : spacing;
    m_toEnd = count == 0;
    m_count = count ? count : WStrLen(m_text + start);
    m_pos = m_segment = start;
    m_x = m_lineX = startX;
    m_y = startY;
    while (!Done() && LineFits()) {
        const char16_t c = m_text[m_pos];
        if (c == u'\r' && m_text[m_pos + 1] == u'\n' && m_consumed + 1 < m_count)
            StepBreak();
        else if (c == u'\t' || c == u'\n')
            StepBlank();
        else if (!IsNameChar(c))
            StepSymbol();
        else
            StepWord();
    }
    if (!m_stop && LineFits())
        DrawSegment(m_pos);
    if (consumed)
        *consumed = m_consumed;
    if (lineCount)
        *lineCount = m_lines;
    return LayoutPoint{m_x, m_y};
}

// Draws through painter when there is one, else measures on surface.
LayoutPoint Wrap(const Painter* painter, LayoutPoint* outPosition, KVScreenImage* surface, const Rect& rect,
                 const TextStyle* font, const char16_t* text, uint32_t* consumed, uint32_t start, uint32_t count,
                 int32_t lineSpacing, int32_t startX, int32_t startY, uint32_t* lineCount)
{
    LayoutPoint position{startX, startY};
    if (consumed)
        *consumed = 0;
    if (lineCount)
        *lineCount = 1;
    if (surface && text)
        position = TextWrapper(*surface, painter, rect, font, text)
                       .Run(start, count, lineSpacing, startX, startY, consumed, lineCount);
    if (outPosition)
        *outPosition = position;
    return position;
}

}  // namespace

bool IsClosingMark(char16_t c)
{
    static constexpr char16_t kClosing[] = u"\u3002\uff0c\u3001\uff0e\uff1a\uff1b\uff01\uff1f\uff09\u300d\u300f"
                                           u"\u3011\u300b\u3009\u3015\uff5d\u201d\u2019,.:;!?)]}";
    for (const char16_t* p = kClosing; *p; ++p)
        if (*p == c)
            return true;
    return false;
}

bool IsWideCharacter(char16_t c)
{
    return c > 0x80;
}

LayoutPoint DrawWrappedText(LayoutPoint* outPosition, const Painter& painter, const Rect& rect,
                            const TextStyle* font, int32_t, const char16_t* text, uint32_t* consumed,
                            uint32_t start, uint32_t count, int32_t lineSpacing, int32_t startX, int32_t startY,
                            uint32_t* lineCount)
{
    return Wrap(&painter, outPosition, &painter.Surface(), rect, font, text, consumed, start, count, lineSpacing,
                startX, startY, lineCount);
}

LayoutPoint MeasureWrappedText(LayoutPoint* outPosition, KVScreenImage* surface, const Rect& rect,
                               const TextStyle* font, int32_t, const char16_t* text, uint32_t* consumed,
                               uint32_t start, uint32_t count, int32_t lineSpacing, int32_t startX, int32_t startY,
                               uint32_t* lineCount)
{
    return Wrap(nullptr, outPosition, surface, rect, font, text, consumed, start, count, lineSpacing, startX, startY,
                lineCount);
}
