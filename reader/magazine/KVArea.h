// One area of a content page: up to 16 elements over a rectangle of the page, and the actions
// that give its selection frame and its opened box.
#pragma once

#include "KVAction.h"
#include "KVAreaRecord.h"
#include "KVMagFormat.h"
#include "KVMemWrite.h"
#include "KVPageGeometry.h"
#include "KVResource.h"
#include "Rect.h"

#include <cstdint>

class Painter;

class KVArea {
public:
    enum Kind : uint8_t { kText = 0, kPicture = 1, kDecoration = 3, kEmpty = 4 };
    enum State : uint8_t { kNormal = 0, kSelected = 1, kOpened = 2 };
    static constexpr uint16_t kFrameAction = 0;
    static constexpr uint16_t kBoxAction = 2;

    KVArea() = default;
    KVArea(const KVArea&) = delete;
    KVArea& operator=(const KVArea&) = delete;
    virtual ~KVArea();

    // Parses the area record at offset of the page record; rect is the area's place on the
    // page. 0 when the record does not fit (the area then stays empty).
    int Parse(const KVMemReader& record, uint32_t offset, const Rect& rect, const KVPageGeometry& geometry);
    // The area's rectangle moved by minus the offsets.
    void SetRect(const Rect& rect, int32_t offsetX, int32_t offsetY);
    void SetOriginalSize(int on) { m_originalSize = on; }
    void Select(int on);
    // Opening shows the first text element's page 0; closing closes every text.
    void Open(int open);
    int MoveDown();
    int MoveUp();
    int HandleTap(int32_t x, int32_t y);
    void Draw(const Painter& painter);
    // The selection frame, whatever the state; nothing without actions or on a decoration.
    void DrawFrame(const Painter& painter);
    Rect GetDisplayRect() const;
    const KVAction* FindAction(uint16_t number) const;
    uint32_t GetStringUnits() const;
    void CopyTexts(KVMemWrite& area);

    uint8_t GetKind() const { return m_kind; }
    uint8_t GetState() const { return m_state; }
    uint16_t GetOrder() const { return m_order; }
    uint16_t GetElementCount() const { return m_elementCount; }
    uint16_t GetActionCount() const { return m_actionCount; }
    const Rect& GetRect() const { return m_rect; }
    // The element that gives the area its kind; NULL when none did.
    const KVResource* GetKindElement() const;
    const KVResource* GetElement(uint16_t i) const { return i < m_elementCount ? m_elements[i] : nullptr; }

private:
    // The area's actions read into its own slots (at most 16).
    void ReadAction(const KVAreaRecord& area);
    // The area's action block read through an action table of its own (at most 4).
    void ReadActionTable(const KVAreaRecord& area);
    void TakeActions(const KVActionRecord* records, uint16_t count);
    KVResource* FirstText() const;
    Rect LinkRect(const KVAction* action) const;

    uint32_t m_stringUnits = 0;
    int32_t m_fillIndex = -1;
    int32_t m_kindIndex = -1;
    uint16_t m_runCount = 0;
    int m_originalSize = 0;
    uint8_t m_kind = kEmpty;
    uint8_t m_state = kNormal;
    uint16_t m_order = 0;
    uint16_t m_elementCount = 0;
    Rect m_rect;
    KVResource* m_elements[KVMagFormat::kMaxElements] = {};
    uint16_t m_actionCount = 0;
    KVAction m_actions[KVMagFormat::kMaxAreaActions];
    KVPageGeometry m_geometry;
};
