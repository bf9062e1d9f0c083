// Adding one record to a user file (FLAG.TXT, BOOKMARK.TXT, CLIP.TXT): opened, written and closed
// again, so the record is on disk when the command returns, or the file is as it was before.
#pragma once

#include <string>
#include <string_view>

#include "platform/system/file_fault.h"
#include "platform/system/record_file.h"

namespace viewer {

enum class AppendResult { Written, NotOpened, NotWritten };

AppendResult appendRecord(const std::string& path, std::string_view record, const platform::FileFault& fault,
                          platform::RecordFile::Start start = platform::RecordFile::Start::OwnLine);

}  // namespace viewer
