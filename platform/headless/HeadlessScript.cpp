/*
 * Turns script text into steps, one line at a time. Parse strips a trailing carriage return, skips
 * blank and '#' lines and hands each of the rest to ParseLine. ParseLine reads the verb
 * case-insensitively and then the arguments that verb needs, and any word left on the line is an
 * error. The first bad line clears every step already read and reports its line number.
 */
#include "HeadlessScript.h"

#include "../PlatformTypes.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace plat {

namespace {

std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Whole-word unsigned number, decimal or 0x hex.
bool ParseNumber(const std::string& word, uint32_t* out)
{
    // A minus sign is refused because strtoull would accept it and wrap the value; an empty word
    // means a missing argument.
    if (word.empty() || word[0] == '-')
        return false;
    char* end = nullptr;
    // Base 0 takes decimal and 0x hex, and a leading 0 reads as octal, so 010 is 8.
    unsigned long long v = std::strtoull(word.c_str(), &end, 0);
    // Trailing characters or a value above 32 bits make the word invalid.
    if (*end != '\0' || v > 0xFFFFFFFFull)
        return false;
    *out = uint32_t(v);
    return true;
}

bool ParseCoordinate(const std::string& word, int32_t* out)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    // Coordinates are decimal only and must fit in 16 signed bits.
    long v = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0' || v < -32768 || v > 32767)
        return false;
    *out = int32_t(v);
    return true;
}

bool ParseLine(const std::string& line, ScriptStep* step, std::string* why)
{
    std::istringstream in(line);
    std::string verb, a, b, c, extra;
    in >> verb;
    verb = Lower(verb);
    if (verb == "key") {
        in >> a >> b;
        a = Lower(a);
        if (a == "down")
            step->kind = ScriptStep::Kind::KeyDown;
        else if (a == "up")
            step->kind = ScriptStep::Kind::KeyUp;
        else if (a == "press")
            step->kind = ScriptStep::Kind::KeyPress;
        else
            return (*why = "key needs down, up or press"), false;
        if (!HeadlessScript::ParseKey(b, &step->key))
            return (*why = "unknown key '" + b + "'"), false;
    } else if (verb == "pen") {
        in >> a >> b >> c;
        a = Lower(a);
        if (a == "down")
            step->kind = ScriptStep::Kind::PenDown;
        else if (a == "move")
            step->kind = ScriptStep::Kind::PenMove;
        else if (a == "up")
            step->kind = ScriptStep::Kind::PenUp;
        else
            return (*why = "pen needs down, move or up"), false;
        if (!ParseCoordinate(b, &step->x) || !ParseCoordinate(c, &step->y))
            return (*why = "pen needs x and y"), false;
    } else if (verb == "text") {
        step->kind = ScriptStep::Kind::Text;
        // The text is the rest of the line after the verb, with inner spaces and letter case kept;
        // returning here keeps its words from being taken as extra.
        size_t start = line.find_first_not_of(" \t", line.find(verb) + verb.size());
        step->text = start == std::string::npos ? "" : line.substr(start);
        return true;
    } else if (verb == "wait") {
        step->kind = ScriptStep::Kind::Wait;
        in >> a;
        if (!ParseNumber(a, &step->ms))
            return (*why = "wait needs milliseconds"), false;
    } else if (verb == "waitmsg") {
        step->kind = ScriptStep::Kind::WaitMessage;
        in >> a;
        if (!ParseNumber(a, &step->message))
            return (*why = "waitmsg needs a message number"), false;
        // The time-out is 5000 ms unless a second word gives one.
        step->ms = 5000;
        if (in >> b && !ParseNumber(b, &step->ms))
            return (*why = "waitmsg time-out must be milliseconds"), false;
    } else if (verb == "waitstate") {
        step->kind = ScriptStep::Kind::WaitState;
        // The word is a single token, kept as written, because StateHoldsWord matches it exactly.
        if (!(in >> step->text))
            return (*why = "waitstate needs a word of the state line"), false;
        step->ms = 5000;
        if (in >> b && !ParseNumber(b, &step->ms))
            return (*why = "waitstate time-out must be milliseconds"), false;
    } else if (verb == "frame" || verb == "state") {
        step->kind = verb == "frame" ? ScriptStep::Kind::Frame : ScriptStep::Kind::State;
        in >> step->text;
        // The name may be empty; the backend then numbers the frame itself.
        for (char ch : step->text)
            if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_' && ch != '.')
                return (*why = verb + " names use letters, digits, '-', '_' and '.'"), false;
        // Two dots in a row are refused even though each dot alone is allowed.
        if (step->text.find("..") != std::string::npos)
            return (*why = verb + " names use letters, digits, '-', '_' and '.'"), false;
    } else if (verb == "post") {
        step->kind = ScriptStep::Kind::Post;
        in >> a;
        if (!ParseNumber(a, &step->message))
            return (*why = "post needs a message number"), false;
        // W and L are optional and stay 0 when left out.
        if (in >> b && !ParseNumber(b, &step->wparam))
            return (*why = "post values are numbers"), false;
        if (in >> c && !ParseNumber(c, &step->lparam))
            return (*why = "post values are numbers"), false;
    } else if (verb == "quit") {
        step->kind = ScriptStep::Kind::Quit;
    } else {
        return (*why = "unknown step '" + verb + "'"), false;
    }
    // For example "quit now" fails with unexpected 'now'.
    if (in >> extra)
        return (*why = "unexpected '" + extra + "'"), false;
    return true;
}

}  // namespace

bool HeadlessScript::ParseKey(const std::string& name, uint32_t* key)
{
    static const std::pair<const char*, uint32_t> keys[] = {{"up", KeyUp},       {"down", KeyDown}, {"left", KeyLeft},
                                                            {"right", KeyRight}, {"enter", KeyReturn},
                                                            {"f1", KeyF1},       {"f2", KeyF2},     {"back", KeyBack}};
    // Names match case-insensitively, so Enter and ENTER both give KeyReturn.
    std::string n = Lower(name);
    for (auto& [k, v] : keys)
        if (n == k) {
            *key = v;
            return true;
        }
    return false;
}

bool HeadlessScript::Parse(const std::string& source, std::vector<ScriptStep>* out, std::string* error)
{
    out->clear();
    std::istringstream in(source);
    std::string line;
    // The number counts every line, skipped ones too, so it matches the line in the source.
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        ScriptStep step;
        std::string why;
        if (!ParseLine(line, &step, &why)) {
            // error may be null; the steps are cleared either way.
            if (error)
                *error = "line " + std::to_string(number) + ": " + why;
            out->clear();
            return false;
        }
        out->push_back(step);
    }
    return true;
}

}  // namespace plat
