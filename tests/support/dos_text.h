// Text as a DOS author's files hold it.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

// Text with every "\n" written as CR LF.
std::string dosText(std::string_view text);

}  // namespace testing_support
