// A document set in a scratch directory, and the checker's report on it.
#pragma once

#include <string>

#include "platform/system/directory_handle.h"
#include "tests/support/scratch_directory.h"
#include "tools/check/findings.h"
#include "tools/check/set_walker.h"

namespace check_testing {

struct CheckedSet {
  CheckedSet() { set.write("HELP.TXT", "Help\r\n"); }

  // The text report of a walk from document.
  std::string check(const std::string& document = "START.TXT") {
    tools::check::Findings found;
    tools::check::SetWalker walker(found, *platform::DirectoryHandle::open(set.path()));
    walker.walk(document);
    failed = found.anyError();
    return tools::check::asText(found.all());
  }

  testing_support::ScratchDirectory set;
  bool failed = false;
};

}  // namespace check_testing
