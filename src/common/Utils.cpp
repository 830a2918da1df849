/*
 * Converts numbers to text and back, and seconds to clock text. The parsers share the blank
 * skipping but handle the sign themselves, stop at the first character that does not fit, and give
 * 0 when no number is found. Floating-point text is measured first and only that stretch is
 * converted, while integers are built digit by digit.
 */
#include "common/Utils.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <locale>
#include <sstream>

namespace {

bool isBlank(char c) {
    // isspace is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the cast.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

size_t skipBlanks(const std::string& text, size_t pos) {
    while (pos < text.size() && isBlank(text[pos])) {
        ++pos;
    }
    return pos;
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // Larger than any base in use, so the "< base" test in strToInt also ends the loop at a
    // character that is no digit.
    return 99;
}

// Length of the decimal number (digits, point, exponent) that starts at pos; 0 when there is none.
size_t decimalNumberLength(const std::string& text, size_t pos) {
    size_t end = pos;
    size_t digits = 0;
    auto readDigits = [&] {
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
            ++end;
            ++digits;
        }
    };
    readDigits();
    if (end < text.size() && text[end] == '.') {
        ++end;
        readDigits();
    }
    // A lone "." gets this far without a digit and is no number, while "5." and ".5" both are.
    if (digits == 0) {
        return 0;
    }
    // The exponent counts only when a digit follows it: "2e+5" has length 4, but "2e+" has length
    // 1 and reads as 2.
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        if (exponent < text.size() && std::isdigit(static_cast<unsigned char>(text[exponent]))) {
            end = exponent;
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
                ++end;
            }
        }
    }
    return end - pos;
}

template <typename T>
std::string streamText(T value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

template <typename T>
T parseDecimal(const std::string& text) {
    size_t pos = skipBlanks(text, 0);
    bool negative = false;
    // The sign is taken off here because from_chars accepts no leading "+"; it is put back on the
    // result.
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    size_t length = decimalNumberLength(text, pos);
    if (length == 0) {
        return T(0);
    }
    T value = T(0);
#if defined(__cpp_lib_to_chars)
    // from_chars ignores the locale, so a decimal point is always '.'.
    std::from_chars(text.data() + pos, text.data() + pos + length, value);
#else
    // Standard libraries without floating-point from_chars (Emscripten's): a stream in the
    // classic locale reads the same '.'.
    std::istringstream in(text.substr(pos, length));
    in.imbue(std::locale::classic());
    in >> value;
#endif
    return negative ? -value : value;
}

}  // namespace

std::string Utils::intToStr(int value) {
    return std::to_string(value);
}

std::string Utils::floatToStr(float value) {
    return streamText(value);
}

std::string Utils::doubleToStr(double value) {
    return streamText(value);
}

int Utils::strToInt(const std::string& text) {
    size_t pos = skipBlanks(text, 0);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    int base = 10;
    if (pos < text.size() && text[pos] == '0') {
        // "0x" is a prefix only with a hexadecimal digit behind it. Otherwise the text is read as
        // octal, so "0xg" gives the 0 and stops at the "x".
        bool hexPrefix =
            pos + 2 < text.size() && (text[pos + 1] == 'x' || text[pos + 1] == 'X') && digitValue(text[pos + 2]) < 16;
        if (hexPrefix) {
            base = 16;
            pos += 2;
        } else {
            base = 8;
        }
    }
    long long value = 0;
    for (; pos < text.size() && digitValue(text[pos]) < base; ++pos) {
        value = value * base + digitValue(text[pos]);
        // The cap is one above INT_MAX, the magnitude of INT_MIN, so that "-2147483648" still
        // comes out exact. Capping at each digit also keeps the next multiplication well inside
        // long long.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;  // saturate like strtol, never overflow
        }
    }
    if (negative) {
        value = -value;
    }
    // Only a positive number can still be too large here, by the one that the cap allows.
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return static_cast<int>(value);
}

float Utils::strToFloat(const std::string& text) {
    return parseDecimal<float>(text);
}

double Utils::strToDouble(const std::string& text) {
    return parseDecimal<double>(text);
}

// Negative times show as "00:00". For example, 3725 splits into 1 hour, 2 minutes and 5 seconds
// and gives "01:02:05", while 65 gives "01:05".
std::string Utils::secondsToTimeString(int seconds) {
    if (seconds < 0) {
        seconds = 0;
    }
    int hours = seconds / 3600;
    int minutes = (seconds % 3600) / 60;
    int rest = seconds % 60;
    auto twoDigits = [](int value) {
        std::string digits = std::to_string(value);
        if (value < 10) {
            digits.insert(digits.begin(), '0');
        }
        return digits;
    };
    std::string text;
    if (hours > 0) {
        text += twoDigits(hours) + ":";
    }
    text += twoDigits(minutes) + ":" + twoDigits(rest);
    return text;
}
