// The tool's shared routines: the rights look-up, the administrator password check and the text
// cleaning of the imports; the first two are the main program's own checks.
#pragma once

#include <QString>

namespace kiv::conf_tool {

class TDMDados;

// The text without "/", "-", "\", "_", "+", "(", ")", "<", ">", ".", ":", ";", "*" and blanks.
[[nodiscard]] QString StripSigns(const QString& texto);

// True when the logged user's rights (qryPermissao, loaded at login) hold "SIM" in `coluna` for the
// code; false without a row for it. Issues no statement.
[[nodiscard]] bool HasProgramRight(TDMDados& dm, const QString& codigo, const QString& coluna);

// True when the text is the administrator password whose salted hash the database settings keep (the one
// that unlocks the main program's administrator windows); false when none is kept.
[[nodiscard]] bool CheckRootPassword(TDMDados& dm, const QString& senha);

// Deletes the program (menu entry) `codigo`; the users' rows of the code stay in `acesso`.
void ApagaPrograma(TDMDados& dm, const QString& codigo);

} // namespace kiv::conf_tool
