// The INI input of the fiscal and payment components: INI text given inline, or the name of a file holding it.
#pragma once

#include "platform/ini/IniFile.h"

namespace kiv::platform {

// Inline INI text holds "[", "]" and "=". It is reduced to the workstation's code page and each "\xHH"
// stands for that code's character. Anything else must be a usable file name of an existing file.
// Raises IniError: "String INI informada não é válida." or "Arquivo: <name> não encontrado.".
[[nodiscard]] QString textoIniDe(const QString& AIniString);
[[nodiscard]] IniFile iniDe(const QString& AIniString);

} // namespace kiv::platform
