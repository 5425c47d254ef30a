// The message a PIX call raises, or the empty text when it raises nothing.
#pragma once

#include "payments/pix/EZUDaPixException.h"

#include <functional>

namespace kiv::payments::pix::testes {

inline QString erroDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaPixException& e) {
        return e.message();
    }
    return {};
}

} // namespace kiv::payments::pix::testes
