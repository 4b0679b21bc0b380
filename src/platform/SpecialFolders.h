#pragma once

#include <QString>

namespace tavrel::platform {

// The shell's special folders by their small numbers: 4 is the documents
// folder, 5 the per-user application-data folder. Only the low seven bits
// count; a number above 10 leaves Path as it was. A folder that cannot be
// told falls back to its XDG default rather than to an empty path.
void GetSpecialFolderPath(unsigned char folder, QString &path);

}  // namespace tavrel::platform
