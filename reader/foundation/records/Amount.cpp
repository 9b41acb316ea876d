/*
 * Writes the hundredths as whole units and two fraction digits: 250 gives "2" and fraction 50, so
 * "2.50".
 */
#include "Amount.h"

std::u16string Amount::Text() const
{
    const std::string digits = std::to_string(m_hundredths / kPerUnit);
    std::u16string out(digits.begin(), digits.end());
    const uint32_t fraction = uint32_t(m_hundredths % kPerUnit);
    out += u'.';
    out += char16_t(u'0' + fraction / 10);
    out += char16_t(u'0' + fraction % 10);
    return out;
}
