#pragma once

#include <string>

// Number and clock-text conversions shared by every screen and loader.
class Utils {
public:
    Utils() = delete;

    // Decimal digits, "-" for negatives, no padding or grouping.
    static std::string intToStr(int value);
    // The default stream form: six significant digits, no trailing zeros, exponent when needed.
    static std::string floatToStr(float value);
    static std::string doubleToStr(double value);
    // Leading blanks, optional sign, then decimal, "0x" hexadecimal or "0" octal digits; 0 when none.
    static int strToInt(const std::string& text);
    // A decimal floating-point number after leading blanks; 0 when the text starts with none.
    static float strToFloat(const std::string& text);
    static double strToDouble(const std::string& text);
    // "MM:SS", or "HH:MM:SS" from one hour on; hours are never wrapped.
    static std::string secondsToTimeString(int seconds);
};
