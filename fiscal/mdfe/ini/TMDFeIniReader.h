// Reads the INI form of an MDF-e (text, or the name of a file holding it) into a record.
#pragma once

#include "fiscal/mdfe/document/TMDFe.h"

namespace kiv::fiscal::mdfe {

class TMDFeIniReader {
public:
    // The record is not owned; reading overwrites its fields and appends to its lists.
    explicit TMDFeIniReader(TMDFe& AOwner) : FMDFe(AOwner) {}
    [[nodiscard]] TMDFe& MDFe() { return FMDFe; }

    TVersaoMDFe VersaoDF = TVersaoMDFe::ve300;  // its text is the default of versao
    int tpEmis = 1;                             // default of tpEmis of ide
    int Ambiente = 0;                           // set by the caller, not used in reading

    // True. Text that is neither INI nor a usable file name raises "String INI informada não é válida."; a missing
    // file "Arquivo: <name> não encontrado."; a date that is none raises with what was read kept.
    bool LerIni(const QString& AIniString);

private:
    TMDFe& FMDFe;
};

} // namespace kiv::fiscal::mdfe
