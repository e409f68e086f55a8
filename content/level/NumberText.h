#pragma once
// How level messages write numbers: at most two decimals, no trailing zeros ("45", "16.97").
#include <cmath>
#include <cstdio>
#include <string>

namespace content {

inline std::string NumberText(double value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (text == "-0") text = "0";
    return text;
}

}  // namespace content
