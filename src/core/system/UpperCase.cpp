#include "core/system/UpperCase.h"

#include <locale.h>
#include <climits>
#include <cwchar>
#include <cwctype>

namespace korv {

namespace {

// A UTF-8 locale made once and switched to per thread while mapping, so the
// result never depends on the locale the process runs under.
locale_t utf8Locale()
{
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

std::string mapped(std::string_view text)
{
    std::string result;
    std::mbstate_t in{};
    std::size_t at = 0;
    while (at < text.size()) {
        wchar_t character = 0;
        std::size_t length = std::mbrtowc(&character, text.data() + at, text.size() - at, &in);
        if (length == 0 || length > text.size() - at) {
            result += text[at++];
            in = std::mbstate_t{};
            continue;
        }
        char bytes[MB_LEN_MAX];
        std::mbstate_t out{};
        std::size_t written = std::wcrtomb(bytes, static_cast<wchar_t>(std::towupper(character)), &out);
        if (written == static_cast<std::size_t>(-1))
            result.append(text.substr(at, length));
        else
            result.append(bytes, written);
        at += length;
    }
    return result;
}

bool isAscii(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Plain A to Z: all that full upper-casing does to ASCII text, without the
// cost of the C library's wide characters.
std::string asciiUpperCased(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

}  // namespace

std::string upperCased(std::string_view text)
{
    locale_t locale = utf8Locale();
    if (locale == static_cast<locale_t>(0) || isAscii(text))
        return asciiUpperCased(text);
    locale_t previous = uselocale(locale);
    std::string result = mapped(text);
    uselocale(previous);
    return result;
}

}  // namespace korv
