// The exception of the whole fiscal-document layer and its two specialised kinds.
#pragma once

#include "fiscal/base/EZUDaException.h"

namespace kiv::fiscal {

class ZADOdUVuDuriduvor : public EZUDaException {
public:
    explicit ZADOdUVuDuriduvor(const QString& msg) : EZUDaException(msg) {}
    // Same message; the integer only tells the overload apart, as callers pass one.
    static ZADOdUVuDuriduvor CreateDef(const QString& msg, int /*dummy*/) { return ZADOdUVuDuriduvor(msg); }
};

// A certificate's private key cannot be exported.
class ZADOdUVuDuriduvorNoPrivateKey : public ZADOdUVuDuriduvor {
public:
    using ZADOdUVuDuriduvor::ZADOdUVuDuriduvor;
};

// A web-service call ended with the transport's time-out.
class DEDOdORoVedozovuzIvazIri : public ZADOdUVuDuriduvor {
public:
    using ZADOdUVuDuriduvor::ZADOdUVuDuriduvor;
};

} // namespace kiv::fiscal
