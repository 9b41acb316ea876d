/*
 * Gives a fault its text form for logs and records: the name listed for the fault, with "=value"
 * appended only when the value is not zero, such as "delay=250" or plain "close".
 */
#include "Misbehaviour.h"

namespace servicedouble {

std::string Misbehaviour::Describe() const
{
    static const char* const kNames[] = {"status",  "wrong-sequence", "byte-writes",     "bad-mark",  "oversize-length",
                                         "silence", "close",          "http-status",     "split-http-head", "cut-after",
                                         "delay",   "http-error-body", "empty-http-ok"};
    // The names are indexed by the enum's numeric value, so this list must keep the order of the
    // Fault enumerators.
    std::string text = kNames[int(fault)];
    if (value) {
        text += '=';
        text += std::to_string(value);
    }
    return text;
}

} // namespace servicedouble
