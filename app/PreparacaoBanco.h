// What the program makes sure of in its database at start-up, before anyone logs in.
#pragma once

namespace kiv::platform::db {
class Connection;
}

namespace kiv::programa {

// Every program code the program checks exists in `programas`, and the trigram indexes of the
// product look-up and the barcode indexes of the point of sale exist (the structure files cannot
// express them). Cheap when all is in place.
void preparaBancoPrograma(platform::db::Connection& conexao);

} // namespace kiv::programa
