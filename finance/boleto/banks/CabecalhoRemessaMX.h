#pragma once

// The CNAB 400 remittance header of the banks that follow Bradesco's form with "MX" at 109-110:
// beneficiary code zero-filled to 20, name, bank number and name, date, remittance number.

#include <QDate>
#include <QString>

namespace kiv::finance::boleto::layoutbradesco {

struct CabecalhoMX {
    QString codigoCedente, nomeCedente, numeroBanco, nomeBanco;
    QDate data;
    int numeroRemessa = 0;
};

// The 400 characters, upper case; a code longer than its field is refused.
[[nodiscard]] QString cabecalhoMX(const CabecalhoMX& c);

} // namespace kiv::finance::boleto::layoutbradesco
