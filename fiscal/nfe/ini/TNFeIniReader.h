// Fills an NF-e record from its INI form.
#pragma once

#include "fiscal/nfe/NFeLayouts.h"
#include "fiscal/nfe/document/TNFe.h"

#include <QString>

namespace kiv::fiscal::nfe {

class TNFeIniReader {
public:
    explicit TNFeIniReader(TNFe* AOwner) : NFe(AOwner) {}

    TNFe* NFe = nullptr;  // not owned
    TpcnVersaoDF VersaoDF = TpcnVersaoDF::ve400;
    int Ambiente = 2;
    int tpEmis = 1;

    // INI text, or the name of an INI file. Returns true; every failure is raised (IniError for the input,
    // EZUDaException for a strict code or a date). A failed load leaves the groups read so far.
    bool LerIni(const QString& AIniString);
};

} // namespace kiv::fiscal::nfe
