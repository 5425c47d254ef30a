// The fixed texts the boleto web services exchange for some enumerations, and the reading of an
// Interleaved 2 of 5 bar-pattern text back into its digits.
#pragma once

#include "finance/boleto/BoletoEnums.h"

#include <QString>

namespace kiv::finance::boleto {

// Text to member: compared without regard to case; `ok` false and the table's first member when
// the text is not in the table.
TOperacao StrToTipoOperacao(bool& ok, const QString& s);
TZUDaCodigoJuros StrToTipoMora(bool& ok, const QString& s);
TZUDaCodigoNegativacao StrToCodigoNegativacao(bool& ok, const QString& s);
TTipo_Pagamento StrToTipoPagamento(bool& ok, const QString& s);
TZUDaAceiteTitulo StrToSimNao(bool& ok, const QString& s);

QString TipoOperacaoToStr(TOperacao v);
QString TipoMoraToStr(TZUDaCodigoJuros v);
QString TipoPagamentoToStr(TTipo_Pagamento v);
QString SimNaoToStr(TZUDaAceiteTitulo v);
QString MetodoHTTPToStr(TMetodoHTTP v);
QString TipoAmbienteToStr(TTipoAmbienteWS v);

// "<" and ">" are dropped, the rest read in blocks of five (a shorter tail is ignored); a block
// that is no digit pair raises EZUDaBoleto.
QString ConverterPadraoITF25ParaCodigoBarras(const QString& padrao);

} // namespace kiv::finance::boleto
