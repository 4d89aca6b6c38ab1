#pragma once

#include <filesystem>

#include "platform/local_date_time.h"

// The activity logs' retention: one file per day under <root>/Log/<program>/yyyymm/ddmm.txt.
namespace kelmora::platform {

// Deletes, under every program folder of `pastaLog`, the day files older than `dias` days
// before `hoje` (today's file and the `dias` - 1 days before it stay), and the month folders
// left empty. `dias` below 1 deletes nothing. Names that are not a day file or a month folder
// are left alone; failures leave a file as it was. Returns how many files were deleted.
int ApagarLogsAntigos(const std::filesystem::path& pastaLog, int dias, const LocalDateTime& hoje);

}  // namespace kelmora::platform
