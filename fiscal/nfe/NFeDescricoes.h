// Words shown on the printed NF-e and NFC-e for coded fields.
#pragma once

#include "fiscal/nfe/NFeConversao.h"
#include "fiscal/nfe/NFeLayouts.h"

#include <QString>

namespace kiv::fiscal::nfe {

// Turns coded invoice values into display texts through free functions, so a caller needs no
// object. Some codes arrive as enums, others as a raw int or QString just as the document holds
// them. FormaPagamentoToDescricao also takes a text, and ModalidadeFreteToDescricao also takes the
// layout version.
QString FormaPagamentoToDescricao(TpcnFormaPagamento forma, const QString& xPag);
QString BandeiraCartaoToDescricao(TpcnBandeiraCartao bandeira);
QString IndicadorProcessoToDescricao(TpcnIndicadorProcesso indicador);
QString VeiculoRestricaoToDescricao(int tpRest);
QString VeiculoCorDENATRANToDescricao(const QString& cCorDENATRAN);
QString VeiculoCondicaoToDescricao(TpcnCondicaoVeiculo condicao);
QString VeiculoVINToDescricao(const QString& vin);
QString VeiculoEspecieToDescricao(int espVeic);
QString VeiculoTipoToDescricao(int tpVeic);
QString VeiculoCombustivelToDescricao(const QString& tpComb);
QString VeiculoTipoOperacaoToDescricao(TpcnTipoOperacao tipo);
QString ArmaTipoToDescricao(TpcnTipoArma tipo);
QString ModalidadeFreteToDescricao(TpcnModalidadeFrete modo, TpcnVersaoDF versao);

} // namespace kiv::fiscal::nfe
