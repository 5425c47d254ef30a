// The indexes the point of sale's code reading needs on a large catalogue: the barcode as the
// screen compares it (left-padded to 18 digits, and right-padded to the 6 digits of a scale
// label's key). The structure files cannot express them.
#pragma once

namespace kiv::platform::db {
class Connection;
}

namespace kiv::sales::pdv {

// Creates them when missing; cheap when they exist.
void preparaIndicesPdv(platform::db::Connection& conn);

} // namespace kiv::sales::pdv
