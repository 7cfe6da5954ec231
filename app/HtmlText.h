#pragma once

#include <string>
#include <string_view>

// Text made safe to stand in HTML, as element content or inside a quoted
// attribute: "&", "<", ">", '"' and "'" become character references.
std::string HtmlEscaped(std::string_view text);
