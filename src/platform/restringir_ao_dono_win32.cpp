#include "platform/restringir_ao_dono.h"

namespace kelmora::platform {

// Nothing to do: files made under C:\Norvadelix inherit the folder's access list, and setting
// that list (who of the machine's users may read the shop's data) is the installer's job.
void RestringirAoDono(const std::filesystem::path&) {}

}  // namespace kelmora::platform
