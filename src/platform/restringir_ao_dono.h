#pragma once

#include <filesystem>

// The data root holds the shop's customers (names, addresses, telephones, tax numbers in the
// database, the activity logs and the print work files): no other local user may read it.
namespace kelmora::platform {

// Makes what this process creates from now on its owner's alone (files 0600, folders 0700, off
// Windows), and takes group and others' access away from every file and folder under `raiz`,
// `raiz` included, that this user owns. Symbolic links are never followed: `<root>/Portas/COM3`
// points at a device that is not the data's. Failures leave an entry as it was and are not
// reported: a controller that cannot tighten its folder must still print. Called when a front
// end starts, before the store is open: a descriptor of the database file that this process
// closes would drop its locks on it.
void RestringirAoDono(const std::filesystem::path& raiz);

}  // namespace kelmora::platform
