/*
 * Holds the fixed table of request layouts. Each entry pairs a request code and name with a
 * bitmask of the server kinds that accept it, a flag, a reply code and its fields in wire order
 * with their types. All builds the table once, on first use, as a function-local static. Find
 * searches it linearly and returns a pointer into it, valid for the rest of the program. Activity
 * upload and close magazine carry 0 as their reply code.
 */
#include "CommandTable.h"

namespace servicedouble {

namespace {

using F = FieldType;
// Each kind is a bit, so a layout accepted by several kinds ORs them together, as magazine
// information does.
constexpr uint32_t kLogin = KindBit(ServerKind::Login);
constexpr uint32_t kList = KindBit(ServerKind::List);
constexpr uint32_t kContent = KindBit(ServerKind::Content);

std::vector<CommandLayout> MakeTable()
{
    // Field order is wire order. Each U16EachCount or U32EachCount field follows the count field
    // of its layout, e.g. pictures has count then magazineIds. The flag is true only for register
    // and login.
    return {
        {0x8001, "register", kLogin, true, 0x8002,
         {{"deviceId", F::Ascii}, {"clientType", F::U32}, {"password", F::Ascii}, {"clientWord", F::U16}}},
        {0x8003, "login", kLogin, true, 0x8004,
         {{"userId", F::U32}, {"clientWord", F::U16}, {"installedVersion", F::U16}, {"token", F::Bytes16},
          {"screenClass", F::U8}, {"connectionMode", F::U8}, {"password", F::Ascii}}},
        {0x8007, "keep-alive", kLogin, false, 0x8008, {{"userId", F::U32}}},
        {0x8101, "magazine list", kList, false, 0x8102,
         {{"userId", F::U32}, {"listKind", F::U8}, {"variant", F::U8}}},
        {0x8103, "pictures", kList, false, 0x8104,
         {{"userId", F::U32}, {"count", F::U8}, {"magazineIds", F::U32EachCount}}},
        {0x8105, "activity upload", kList, false, 0,
         {{"userId", F::U32}, {"installedVersion", F::U16}, {"count", F::U8}, {"entries", F::Rest}}},
        {0x810B, "magazine choice", kList, false, 0x810C,
         {{"userId", F::U32}, {"choiceGroup", F::U8}, {"magazineId", F::U16}, {"choiceValue", F::U8}}},
        {0x810D, "categories", kList, false, 0x810E, {{"userId", F::U32}, {"variant", F::U8}}},
        {0x8111, "list by id", kList, false, 0x8112, {{"userId", F::U32}, {"mode", F::U8}, {"listId", F::U16}}},
        {0x8115, "update chunk", kList, false, 0x8116,
         {{"userId", F::U32}, {"clientWord", F::U16}, {"installedVersion", F::U16}, {"newestVersion", F::U16},
          {"offset", F::U32}, {"chunkLength", F::U32}}},
        {0x8117, "book list", kList, false, 0x8118,
         {{"userId", F::U32}, {"listArgument", F::U8}, {"zero", F::U16}, {"ten", F::U8}}},
        {0x8121, "account data", kList, false, 0x8122, {{"userId", F::U32}}},
        {0x8125, "prices", kList, false, 0x8126,
         {{"userId", F::U32}, {"kind", F::U8}, {"count", F::U8}, {"magazineIds", F::U32EachCount}}},
        {0x8129, "magazine flag", kList, false, 0x8128, {{"userId", F::U32}, {"magazineId", F::U32}}},
        {0x8131, "account update", kList, false, 0x8132,
         {{"userId", F::U32}, {"field1", F::Ascii}, {"field2", F::Ascii}, {"field3", F::Utf16}}},
        {0x8133, "recommend", kList, false, 0x8134,
         {{"userId", F::U32}, {"senderName", F::Utf16}, {"count", F::U8}, {"phoneNumbers", F::AsciiEachMax3}}},
        // The client asks for the information block on the content connection it
        // already holds; the list and information server answers it as well.
        {0x8201, "magazine information", kList | kContent, false, 0x8202,
         {{"userId", F::U32}, {"magazineId", F::U32}}},
        {0x8207, "pages", kContent, false, 0x8208,
         {{"session", F::U32}, {"userId", F::U32}, {"magazineId", F::U32}, {"count", F::U8},
          {"pages", F::U16EachCount}}},
        {0x8211, "open magazine", kContent, false, 0x8212,
         {{"userId", F::U32}, {"value", F::U32}, {"magazineId", F::U32}, {"flag", F::U8}}},
        {0x8213, "close magazine", kContent, false, 0, {{"userId", F::U32}, {"session", F::U32}}},
        {0x8217, "cover", kContent, false, 0x8218,
         {{"userId", F::U32}, {"magazineId", F::U32}, {"count", F::U8}, {"pages", F::U16EachCount}}},
        {0x8221, "magazine header", kContent, false, 0x8220,
         {{"session", F::U32}, {"userId", F::U32}, {"magazineId", F::U32}}},
    };
}

} // namespace

const std::vector<CommandLayout>& CommandTable::All()
{
    // Built on the first call; later calls return the same vector, so pointers taken from it stay
    // valid.
    static const std::vector<CommandLayout> table = MakeTable();
    return table;
}

// Returns the first layout whose code matches, or nullptr for a code not in the table. No two
// entries share a code, so at most one can match.
const CommandLayout* CommandTable::Find(uint16_t code)
{
    for (const auto& layout : All())
        if (layout.code == code)
            return &layout;
    return nullptr;
}

} // namespace servicedouble
