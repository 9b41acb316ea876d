// What a sample magazine holds, in the terms of its file: the builder writes it, the read-back
// fills it from a file through the reader's format code, so the two can be compared.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mag {

using Bytes = std::vector<uint8_t>;
using Color = std::array<uint8_t, 4>;
using RawRect = std::array<uint16_t, 4>;  // left, top, right, bottom as stored

struct Run {
    uint8_t fontSize = 14;
    uint8_t style = 0;
    Color color{};
    std::u16string text;
    bool operator==(const Run&) const = default;
};

struct Action {
    uint16_t number = 0;
    uint16_t kind = 4;
    RawRect rect{};
    uint8_t value8 = 0;
    std::array<Color, 3> colors{};
    uint16_t linkValue = 0;  // as stored
    std::u16string text;
    uint32_t value = 0;
    bool operator==(const Action&) const = default;
};

struct Element {
    uint8_t type = 0;  // 0 text, 1 picture, 2 second picture, 3 fill, 4 empty
    uint8_t flag = 0;
    uint16_t value = 0;
    Color color{};
    RawRect rect{};
    std::vector<Run> runs;
    Bytes image;
    uint16_t fill = 0;
    bool operator==(const Element&) const = default;
};

struct Area {
    RawRect rect{};
    uint16_t order = 0;
    std::vector<Element> elements;
    bool hasActions = false;
    std::vector<Action> actions;
    bool operator==(const Area&) const = default;
};

struct Column {
    uint32_t id = 0;
    uint16_t itemCount = 0;
    std::u16string title;
    bool operator==(const Column&) const = default;
};

struct Item {
    uint32_t column = 0xFFFFFFFF;
    std::vector<uint32_t> targets;
    std::array<std::u16string, 3> texts;
    bool operator==(const Item&) const = default;
};

struct Page {
    uint8_t type = 2;  // 1 catalog, 2 content
    uint32_t id = 0;
    uint32_t value12 = 0;
    bool present = true;
    Bytes background;
    // catalog
    Bytes style = Bytes(76, 0);
    bool hasColumns = false;
    std::vector<Column> columns;
    std::vector<Item> items;
    // content
    bool hasDescription = false;
    std::u16string description;
    std::vector<Area> areas;
    std::vector<std::array<uint32_t, 2>> goods;  // {a | b << 16, value}
    std::vector<uint32_t> adGoods;
    bool operator==(const Page&) const = default;
};

struct Magazine {
    uint32_t id = 1;
    std::array<std::u16string, 3> texts;
    uint32_t value22 = 0;
    int8_t firstCatalog = -1;
    uint8_t value27 = 0;
    uint16_t designWidth = 240;
    uint16_t designHeight = 320;
    Bytes reserved = Bytes(16, 0);
    bool tableAt52 = false;  // leave out the optional u32 at 52
    bool hasActions = false;
    std::vector<Action> actions;
    std::vector<Page> pages;
    bool operator==(const Magazine&) const = default;
};

}  // namespace mag
