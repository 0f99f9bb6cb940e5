// Building "quillory" links.
#include "BadgeLink.h"

#include <string_view>

namespace pellam::badges {
namespace {

// Builds the link in one pass over the paths, copying or percent-encoding each byte by the test
// below. The host goes in as given.
bool keptAsIs(unsigned char byte)
{
    static constexpr std::string_view marks = "-._~!$'()*+,;=:@/?";
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           marks.find(char(byte)) != std::string_view::npos;
}

void appendEncoded(std::string &link, std::string_view value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    for (const char character : value) {
        // Where char is signed, bytes above 0x7F would be negative and index outside `digits`. As
        // unsigned, 0xC3 gives 12 and 3, so "%C3".
        const auto byte = static_cast<unsigned char>(character);
        if (keptAsIs(byte)) {
            link += character;
        } else {
            link += '%';
            link += digits[byte >> 4];
            link += digits[byte & 0xF];
        }
    }
}

} // namespace

std::optional<std::string> makeLink(std::string_view host, const std::vector<std::string> &paths)
{
    if (paths.empty())
        return std::nullopt;
    std::string link = "quillory://";
    link += host;
    char separator = '?';
    for (const std::string &path : paths) {
        link += separator;
        link += "path=";
        appendEncoded(link, path);
        // An "&" inside a path is encoded, so this one alone parts the items.
        separator = '&';
    }
    return link;
}

} // namespace pellam::badges
