// Folders the program has made: a batch names the same folder for each of its files.
#pragma once

#include <QString>

namespace kiv::fiscal {

// Makes the folder unless this program already made it. A writer that finds it gone since makes it again
// itself, before writing.
void CriarPastaUmaVez(const QString& dir);

} // namespace kiv::fiscal
