// A sum of money as the service sends it: a word with the whole units above its low byte and
// the hundredths in the low byte. Every screen reads such a word the same way, into
// hundredths, adds and compares in hundredths and writes it with two fraction digits, so that
// a price, a sum of offers and a saving on one screen agree. The words on the wire stay as
// they are.
#pragma once

#include <cstdint>
#include <string>

class Amount {
public:
    static constexpr uint32_t kPerUnit = 100;

    // A fraction byte past 99 carries into the whole units, as a count of hundredths would.
    static Amount FromWord(uint32_t word) { return Amount(uint64_t(word >> 8) * kPerUnit + (word & 0xFF)); }
    static Amount FromHundredths(uint64_t hundredths) { return Amount(hundredths); }

    uint64_t Hundredths() const { return m_hundredths; }
    int IsZero() const { return m_hundredths == 0; }
    // "whole.ff": "2.50", "0.05", "24.00".
    std::u16string Text() const;

    Amount operator+(Amount other) const { return Amount(m_hundredths + other.m_hundredths); }
    Amount operator*(uint32_t times) const { return Amount(m_hundredths * times); }
    // What this exceeds the other by; zero when it does not.
    Amount Over(Amount other) const
    {
        return Amount(m_hundredths > other.m_hundredths ? m_hundredths - other.m_hundredths : 0);
    }
    bool operator<(Amount other) const { return m_hundredths < other.m_hundredths; }

private:
    explicit Amount(uint64_t hundredths) : m_hundredths(hundredths) {}
    uint64_t m_hundredths;
};
