#pragma once
// One line of a data file read in place: its fields and its numbers. The same rules serve the
// raw bytes of a file (single-byte Windows-1252, as the loader reads them) and the UTF-16 of a
// QString (splitLine), so the two readings of a line cannot drift apart.

#include <QtGlobal>
#include <algorithm>
#include <cstring>

namespace loader::scan {

// The characters QString::trimmed() takes off that a Windows-1252 byte can stand for: tab to
// carriage return, the blank and the no-break space (0xA0).
inline bool isBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == 0xA0; }

// Drops blanks at both ends of [begin, end).
inline void trim(const char*& begin, const char*& end) {
    while (begin < end && isBlank(static_cast<unsigned char>(*begin))) ++begin;
    while (end > begin && isBlank(static_cast<unsigned char>(end[-1]))) --end;
}

template <typename Ch>
const Ch* find(const Ch* p, const Ch* end, Ch c) {
    if constexpr (sizeof(Ch) == 1) {
        const void* at = std::memchr(p, c, static_cast<size_t>(end - p));
        return at ? static_cast<const Ch*>(at) : end;
    } else {
        return std::find(p, end, c);
    }
}

// One field as it stands in the line. A quoted field is the text between its quotes, where each
// doubled quote stands for one.
template <typename Ch>
struct Field {
    const Ch* begin = nullptr;
    const Ch* end = nullptr;
    bool doubledQuotes = false;

    // Characters once each doubled quote is read as one.
    qsizetype length() const {
        qsizetype n = end - begin;
        if (doubledQuotes) n -= std::count(begin, end, Ch('"')) / 2;
        return n;
    }
};

// Reads the field that starts at p: comma separated, optionally enclosed in double quotes. Blanks
// and tabs before an opening quote, and anything between the closing quote and the comma, are not
// part of it; an unquoted field keeps its blanks. Returns where the field stops: its comma, or
// end when it is the line's last.
template <typename Ch>
const Ch* nextField(const Ch* p, const Ch* end, Field<Ch>& f) {
    const Ch* j = p;
    while (j < end && (*j == Ch(' ') || *j == Ch('\t'))) ++j;
    f.doubledQuotes = false;
    if (j < end && *j == Ch('"')) {
        f.begin = ++j;
        while (true) {
            j = find(j, end, Ch('"'));
            if (j + 1 < end && j[1] == Ch('"')) {
                f.doubledQuotes = true;
                j += 2;
                continue;
            }
            break;
        }
        f.end = j;  // the closing quote, or end when there is none
        return j < end ? find(j + 1, end, Ch(',')) : end;
    }
    f.begin = p;
    f.end = find(p, end, Ch(','));
    return f.end;
}

struct Number {
    int intDigits = 0;   // before the point, leading zeros not counted
    int fracDigits = 0;  // after the point
    bool exponent = false;
};

// A decimal text as the numeric columns take it: an optional sign, digits, an optional point and
// fraction, an optional exponent (e or E, an optional sign, at least one digit), and at least one
// digit before the exponent. No blanks anywhere; only the ASCII digits count.
template <typename Ch>
bool scanNumber(const Ch* p, const Ch* end, Number& n) {
    auto digit = [](Ch c) { return c >= Ch('0') && c <= Ch('9'); };
    n = Number{};
    if (p < end && (*p == Ch('+') || *p == Ch('-'))) ++p;
    const Ch* whole = p;
    while (p < end && *p == Ch('0')) ++p;
    const Ch* significant = p;
    while (p < end && digit(*p)) ++p;
    n.intDigits = static_cast<int>(p - significant);
    bool anyDigit = p > whole;
    if (p < end && *p == Ch('.')) {
        const Ch* frac = ++p;
        while (p < end && digit(*p)) ++p;
        n.fracDigits = static_cast<int>(p - frac);
        anyDigit = anyDigit || p > frac;
    }
    if (!anyDigit) return false;
    if (p < end && (*p == Ch('e') || *p == Ch('E'))) {
        ++p;
        if (p < end && (*p == Ch('+') || *p == Ch('-'))) ++p;
        const Ch* exp = p;
        while (p < end && digit(*p)) ++p;
        if (p == exp) return false;
        n.exponent = true;
    }
    return p == end;
}

}  // namespace loader::scan
