// What the program makes sure of in its database at start-up, before anyone logs in.
#pragma once

namespace kiv::platform::db {
class Connection;
}

namespace kiv::programa {

// Every program code the program checks exists in `programas`. Nothing here changes the structure
// or waits on a lock another workstation holds: indexes and tables belong to the structure update.
void preparaBancoPrograma(platform::db::Connection& conexao);

} // namespace kiv::programa
