#pragma once

// What the three Sofisa layouts share: the bank's files (header, detail, message record) are
// the same whichever bank collects, and so are its occurrence and reason tables.

#include "finance/boleto/BoletoEnums.h"
#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/banks/TipoDocumentoCnab_p.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <span>

namespace kiv::finance::boleto {

class TZUDaBoleto;
class TZUDaCedente;
class TZUDaTitulo;

namespace sofisa {

void header400(const TZUDaBoleto& boleto, QStringList& remessa);

// The detail fields every variant writes alike. Each adds its own: "NossoNumero" (63-89),
// "Carteira" (108), "NumeroDocumento", "BancoAgencia" (140-147), "Especie", "Instrucao1",
// "Instrucao2", "DataDesconto", "CNPJCPF" of both parties, "NomeSacado" (235-274),
// "Endereco", "Avalista" and "DiasProtesto".
[[nodiscard]] CnabValues valoresDetalhe(const TZUDaTitulo& titulo, const TZUDaCedente& cedente);

// The detail (upper case) with the tail after position 400, then the title's message record.
// More message lines than the record holds are refused, not dropped.
void gravarDetalhe(const TZUDaTitulo& titulo, CnabValues valores, const QString& cauda, QStringList& remessa);

// A variant's table of species and codes (cnab::codigoDaEspecie with the species trimmed).
using Especie = cnab::EspecieCodigo;

// Whole days from the due date to a later date; 0 when there is none.
[[nodiscard]] int diasApos(const QDate& vencimento, const QDate& data);

// The first NF-e's key: 44 digits, or empty when the title has none; another key is refused,
// as it would shift the records that follow it.
[[nodiscard]] QString chaveNFe(const TZUDaTitulo& titulo);

// The protest instruction "06" in the first free instruction when a protest applies and neither
// carries it; the title is not changed.
struct Instrucoes {
    QString primeira, segunda;
};
[[nodiscard]] Instrucoes instrucoesComProtesto(const TZUDaTitulo& titulo, bool protesto);

// Return tables. The variant through Santander does not list code 01, and gives four texts
// and several reasons otherwise.
[[nodiscard]] TZUDaTipoOcorrencia tipoRetorno(int codigo, bool santander);
// 0 for a kind without a code.
[[nodiscard]] int codigoDoTipo(TZUDaTipoOcorrencia tipo);
[[nodiscard]] QString textoDoCodigo(int codigo, bool santander);
[[nodiscard]] QString motivo(TZUDaTipoOcorrencia tipo, const QString& codigo, bool santander);
[[nodiscard]] TZUDaTipoOcorrencia tipoRemessa(int codigo);

inline constexpr const char* kTipoIndeterminado = "Código de tipo de ocorrência identerminado!";

} // namespace sofisa

} // namespace kiv::finance::boleto
