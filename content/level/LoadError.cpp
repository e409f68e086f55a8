/*
 * Turns a refusal into text for people to read. Both public methods pass issues through one
 * formatter, which leaves the position out when the line is 0.
 */
#include "content/level/LoadError.h"

namespace content {

namespace {
std::string Format(const std::string& file, const LoadError::Issue& issue) {
    if (issue.line <= 0) return file + ": " + issue.message;
    return file + ":" + std::to_string(issue.line) + ":" + std::to_string(issue.column) + ": " +
           issue.message;
}
}  // namespace

std::string LoadError::ToString() const {
    std::string text;
    for (const Issue& issue : issues) {
        if (!text.empty()) text += '\n';
        text += Format(file, issue);
    }
    return text;
}

// Calling front() on an empty list is undefined, so that case gets a general text.
std::string LoadError::FirstLine() const {
    return issues.empty() ? file + ": refused" : Format(file, issues.front());
}

}  // namespace content
