// The exception of the PIX layer: a message only.
#pragma once

#include "fiscal/base/EZUDaException.h"

namespace kiv::payments::pix {

class EZUDaPixException : public fiscal::EZUDaException {
public:
    using fiscal::EZUDaException::EZUDaException;
};

} // namespace kiv::payments::pix
