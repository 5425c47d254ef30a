#pragma once

// What Safra's CNAB 400 records and return read alike in its own layout and through Bradesco.

#include "finance/boleto/CnabRecord.h"
#include "platform/decimal/Decimal.h"

#include <QString>
#include <QStringList>

#include <array>

namespace kiv::finance::boleto {
class TZUDaBoleto;
class TZUDaCedente;
class TZUDaTitulo;
} // namespace kiv::finance::boleto

namespace kiv::finance::boleto::safra {

inline constexpr std::array kTrailer400{
    CnabField{1, 1, CnabFill::NumericConst, "9"},
    CnabField{2, 367, CnabFill::AlphaConst, ""},
    CnabField{369, 8, CnabFill::Numeric, "Quantidade"},
    CnabField{377, 15, CnabFill::Numeric, "Total"},
    CnabField{392, 3, CnabFill::Numeric, "NumeroRemessa"},
    CnabField{395, 6, CnabFill::Numeric, "Sequencial"},
};

// The trailer: the file's count and sum of details and its number.
void trailer400(const CnabRecord& registro, int quantidade, const platform::Decimal& total, int numeroRemessa, QStringList& remessa);

// The detail's values both layouts write alike: the beneficiary's kind and document, due date and
// amount, acceptance, issue date, interest, discount, the payer and guarantor, the file's number and
// the sequence number (the line's place in `remessa` plus one). The bank adds its own.
[[nodiscard]] CnabValues valoresDetalhe400(const TZUDaCedente& cedente, const TZUDaTitulo& titulo, int numeroRemessa,
                                           const QStringList& remessa);

// The return header's file number (392) and date (95), read in the bank's order (the order the
// header's faults are listed in), its company code (27-40) and name.
struct Cabecalho400 {
    QString codigoEmpresa;
    QString nome;
};
[[nodiscard]] Cabecalho400 lerCabecalho400(TZUDaBoleto& boleto, const QString& header, bool dataPrimeiro);

// A file of another company code is refused when the beneficiary is not read from it.
void conferirCodigoEmpresa(const TZUDaBoleto& boleto, const QString& codigoEmpresa, const char* recusa);

} // namespace kiv::finance::boleto::safra
