// The exception the MDF-e layer raises for what it refuses itself.
#pragma once

#include "fiscal/base/ZADOdUVuDuriduvor.h"

namespace kiv::fiscal::mdfe {

class EZUDaMDFeException : public ZADOdUVuDuriduvor {
public:
    using ZADOdUVuDuriduvor::ZADOdUVuDuriduvor;
};

} // namespace kiv::fiscal::mdfe
