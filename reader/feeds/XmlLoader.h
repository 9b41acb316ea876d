// Loading of the downloaded XML files (channel lists, articles, message lists) into the
// XML library's document tree, and its release.
#pragma once

#include <ixml.h>

#include <cstdint>

using XmlDocument = IXML_Document;
using XmlNode = IXML_Node;

// The parsed document of the file, or NULL when the path is NULL, the file cannot be
// read, the text is not well formed or it holds more elements than a feed ever needs.
XmlDocument* ParseXml(const char16_t* path);
// The parsed document of a zero-terminated text, with the same refusals.
XmlDocument* ParseXmlText(const char* text);
// Frees the node with its children, attributes and following siblings; NULL is allowed.
void FreeXmlTree(XmlNode* node);
void FreeXmlTree(XmlDocument* document);

// The parser's cost grows with the square of the elements under one parent and of the
// nesting depth; past this many elements a hostile reply would freeze the reader for
// minutes, while the largest real channel list holds a few hundred.
constexpr uint32_t kMaxXmlElements = 10000;
// Counts the element tags of a text, skipping comments, CDATA sections and processing
// instructions; stops counting once limit is passed.
uint32_t CountXmlElements(const char* text, uint32_t limit);
