/*
 * Recognises two kinds of downloader line by scanning forward over string views. progress first
 * checks the whole shape, number and percent sign and then the spaced rest, and only afterwards
 * cuts out the two texts. The results are strings of their own, so they outlive the line they came
 * from.
 */
#include "core/steam/LinePatterns.h"

namespace korv::LinePatterns {

namespace {

constexpr std::string_view whiteSpace = " \t\n\v\f\r";
constexpr std::string_view lineEnds = "\r\n";  // what "." does not match

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t digitsFrom(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - at;
}

std::string_view trimmed(std::string_view text)
{
    std::size_t first = text.find_first_not_of(whiteSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(whiteSpace) - first + 1);
}

// Where "\d+(\.\d+)?" ending in "%" ends, the "%" included; 0 when it does not match at start.
std::size_t numberAndPercent(std::string_view text, std::size_t start)
{
    // In "42.5% a" the digits end at 2, the decimals at 4, and 5 is returned. In "42.%" no
    // decimals follow, so the position stays on the dot and the result is 0.
    std::size_t at = start + digitsFrom(text, start);
    if (at == start)
        return 0;
    if (at < text.size() && text[at] == '.') {
        std::size_t decimals = digitsFrom(text, at + 1);
        if (decimals > 0)
            at += 1 + decimals;
    }
    return at < text.size() && text[at] == '%' ? at + 1 : 0;
}

// Whether the text matches "\s+(.+)$".
bool isSpacedRest(std::string_view rest)
{
    // "." matches no line end, so the white space must reach past the last one. Without any, a
    // single space is enough, as further spaces can belong to ".+"; at least one character must be
    // left over for it.
    std::size_t lastEnd = rest.find_last_of(lineEnds);
    std::size_t spaceRun = lastEnd == std::string_view::npos ? 1 : lastEnd + 1;
    return spaceRun < rest.size() && rest.substr(0, spaceRun).find_first_not_of(whiteSpace) == std::string_view::npos;
}

std::string lastComponent(std::string_view path)
{
    // "Data/A/" gives "A", while a path of slashes alone gives "/".
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos || path.size() == 1 ? path : path.substr(slash + 1));
}

}  // namespace

bool isLicenseCount(std::string_view line)
{
    constexpr std::string_view got = "Got ";
    constexpr std::string_view licenses = " licenses";
    if (!line.starts_with(got))
        return false;
    std::size_t digits = digitsFrom(line, got.size());
    // Only the start of the line is compared, so text after " licenses" is allowed.
    return digits > 0 && line.substr(got.size() + digits).starts_with(licenses);
}

std::optional<ProgressLine> progress(std::string_view line)
{
    std::size_t start = line.find_first_not_of(whiteSpace);
    if (start == std::string_view::npos)
        return std::nullopt;
    std::size_t afterPercent = numberAndPercent(line, start);
    if (afterPercent == 0 || !isSpacedRest(line.substr(afterPercent)))
        return std::nullopt;
    std::string_view text = trimmed(line);
    // Only digits and a dot can precede the first "%" here, so a "%" in the file name does no
    // harm.
    std::size_t percent = text.find('%');
    return ProgressLine{std::string(trimmed(text.substr(0, percent))),
                        lastComponent(trimmed(text.substr(percent + 1)))};
}

}  // namespace korv::LinePatterns
