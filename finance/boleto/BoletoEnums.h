/*
 * Fixes the vocabulary the boleto layer shares: scoped enumerations whose ordinals come purely
 * from position, as no member has an explicit value. Being scoped, they need a cast to become a
 * number, and equal prefixes in two sets, such as tp in TOperacao and TTipo_Pagamento, cannot
 * clash. A zero value means "none" in some sets (cobNenhum, dwsNenhum) but a real choice in others
 * (tpInclui, tawsProducao), so a value-initialised variable is not always neutral. The occurrence
 * list is stored in 16 bits, the other sets in 8. TZUDaPessoaCedente is a plain alias, so the
 * compiler does not enforce its narrower range.
 */
#pragma once

// Closed value sets of the boleto layer. Configuration files store several of them by
// ordinal, so members are never reordered and new ones go only where the layout says.

#include <cstdint>

namespace kiv::finance::boleto {

// who issues the boletos (beneficiary ResponEmissao)
enum class TZUDaResponEmissao : std::uint8_t { tbCliEmite, tbBancoEmite, tbBancoReemite, tbBancoNaoReemite, tbBancoPreEmite };

// title characteristic (beneficiary and title CaracTitulo)
enum class TZUDaCaracTitulo : std::uint8_t { tcSimples, tcVinculada, tcCaucionada, tcDescontada, tcVendor, tcDireta, tcSimplesRapComReg, tcCaucionadaRapComReg, tcDiretaEspecial };

// person kind of payer and guarantor; TZUDaPessoaCedente, the beneficiary's TipoInscricao, is its subrange pFisica..pJuridica
enum class TZUDaPessoa : std::uint8_t { pFisica, pJuridica, pOutras, pNenhum };

// print layout of the printer component
enum class TZUDaBolLayOut : std::uint8_t { lPadrao, lCarne, lFatura, lPadraoEntrega, lReciboTopo, lPadraoEntrega2, lFaturaDetal, lTermica80mm, lPadraoPIX, lPrestaServicos, lCarneA5 };

// title Aceite
enum class TZUDaAceiteTitulo : std::uint8_t { atSim, atNao };

// calendar or working days (TipoDiasProtesto, TipoDiasNegativacao)
enum class TZUDaTipoDiasIntrucao : std::uint8_t { diCorridos, diUteis };

// title TipoImpressao
enum class TZUDaTipoImpressao : std::uint8_t { tipCarne, tipNormal };

// beneficiary TipoCarteira
enum class TZUDaTipoCarteira : std::uint8_t { tctSimples, tctRegistrada, tctEletronica };

// title CarteiraEnvio
enum class TZUDaCarteiraEnvio : std::uint8_t { tceCedente, tceBanco, tceBancoEmail };

// title CodigoDesconto
enum class TZUDaCodigoDesconto : std::uint8_t { cdSemDesconto, cdValorFixo, cdPercentual };

// title CodigoMoraJuros
enum class TZUDaCodigoJuros : std::uint8_t { cjValorDia, cjTaxaMensal, cjIsento, cjValorMensal, cjTaxaDiaria };

// title CodigoMulta
enum class TZUDaCodigoMulta : std::uint8_t { cmValorFixo, cmPercentual, cmIsento };

// title CodigoNegativacao
enum class TZUDaCodigoNegativacao : std::uint8_t { cnNenhum, cnProtestarCorrido, cnProtestarUteis, cnNaoProtestar, cnNegativar, cnNaoNegativar, cnCancelamento, cnNegativarUteis };

// web-service operation (Operacao of the web-service settings and of a return header)
enum class TOperacao : std::uint8_t { tpInclui, tpAltera, tpBaixa, tpConsulta, tpConsultaDetalhe, tpPIXCriar, tpPIXCancelar, tpPIXConsultar, tpCancelar, tpTicket };

// How a registration, change, write-off or cancellation of one title ended at the bank, as the
// web-service dispatcher judged the exchange: done (the bank's answer, or its query of the title,
// shows it), refused by the bank, unknown (no answer, a cut or unreadable answer, a server error, a
// success without the bank's data, and no query that settles it), or never sent.
enum class TZUDaDesfechoWS : std::uint8_t { dwsNenhum, dwsFeito, dwsRecusado, dwsIncerto, dwsNaoEnviado };

// title TipoPagamento
enum class TTipo_Pagamento : std::uint8_t { tpAceita_Qualquer_Valor, tpAceita_Valores_entre_Minimo_Maximo, tpNao_Aceita_Valor_Divergente, tpSomente_Valor_Minimo };

// situation filter of a boleto query
enum class TZUDaIndicadorSituacaoBoleto : std::uint8_t { isbNenhum, isbAberto, isbBaixado, isbCancelado };

// overdue filter of a boleto query
enum class TZUDaIndicadorBoletoVencido : std::uint8_t { ibvNenhum, ibvNao, ibvSim };

// HTTP method of a web-service request
enum class TMetodoHTTP : std::uint8_t { htPOST, htGET, htPATCH, htPUT, htDELETE };

// web-service environment (Ambiente)
enum class TTipoAmbienteWS : std::uint8_t { tawsProducao, tawsHomologacao, tawsSandBox };

// title TipoDesconto, TipoDesconto2, TipoDesconto3
enum class TZUDaTipoDesconto : std::uint8_t { tdNaoConcederDesconto, tdValorFixoAteDataInformada, tdPercentualAteDataInformada, tdValorAntecipacaoDiaCorrido, tdValorAntecipacaoDiaUtil, tdPercentualSobreValorNominalDiaCorrido, tdPercentualSobreValorNominalDiaUtil, tdCancelamentoDesconto };

// component LayoutRemessa: CNAB 400 or CNAB 240
enum class TZUDaLayoutRemessa : std::uint8_t { c400, c240 };

// beneficiary IdentDistribuicao: who distributes the printed boletos
enum class TZUDaIdentDistribuicao : std::uint8_t { tbBancoDistribui, tbClienteDistribui };

// occurrence ComplementoOutrosDados
enum class TZUDaComplementoOcorrenciaOutrosDados : std::uint8_t { TCompDesconto, TCompJurosDia, TCompDescontoDiasAntecipacao, TCompDataLimiteDesconto, TCompCancelaProtestoAutomatico, TCompCarteiraCobranca, TCompCancelaNegativacaoAutomatica };

// beneficiary IntegradoraBoleto: none, or the boleto integration service in use
enum class TZUDaIntegradoraBoleto : std::uint8_t { tibNenhum, tibKobana };

// output filter of the printer component
enum class TZUDaBoletoFCFiltro : std::uint8_t { fiNenhum, fiPDF, fiHTML, fiJPG };

// The beneficiary's kind: only the first two members of TZUDaPessoa.
using TZUDaPessoaCedente = TZUDaPessoa;

// Bank and collection type; the bank selector is chosen by its ordinal.
enum class TZUDaTipoCobranca : std::uint8_t {
    // Zero stands for no bank, so a value-initialised selector picks none. The numbers are
    // positions in this list and not bank clearing codes: the last one is 65, so a three-digit
    // clearing code must be mapped and never cast to this type.
    cobNenhum,  // 0
    // Three later members share this prefix: cobBancoDoBrasilSICOOB (21), cobBancoDoBrasilAPI (36)
    // and cobBancoDoBrasilWS (37). A comparison with this one alone does not cover them.
    cobBancoDoBrasil,
    cobSantander,
    cobCaixaEconomica,
    // Easily confused with cobBancoSicoob (57), whose name has a double o; the two are unrelated
    // as values.
    cobCaixaSicob,
    cobBradesco,
    cobItau,
    cobBancoMercantil,
    cobSicred,
    cobBancoob,
    cobBanrisul,  // 10
    cobBanestes,
    cobHSBC,
    cobBancoDoNordeste,
    cobBRB,
    cobBicBanco,
    // Has its own ordinal, 16, apart from cobBradesco (5). A switch that handles cobBradesco needs
    // a separate case for this member, and likewise for cobSafraBradesco (18),
    // cobBancoPineBradesco (33) and cobBancoAthenaBradesco (53).
    cobBradescoSICOOB,
    cobBancoSafra,
    cobSafraBradesco,
    cobBancoCECRED,
    cobBancoDaAmazonia,  // 20
    cobBancoDoBrasilSICOOB,
    cobUniprime,
    // The three Unicred members are not neighbours: RS is 23, ES is 26 and SC is 34. Code that
    // treats them alike has to list them, since a range from 23 to 34 would also take in
    // cobBanese, cobCitiBank and others.
    cobUnicredRS,
    cobBanese,
    cobCrediSIS,
    cobUnicredES,
    // Separate from cobBancoCresol (38); a configuration that holds 27 keeps selecting this
    // member.
    cobBancoCresolSCRS,
    cobCitiBank,
    cobBancoABCBrasil,
    cobDaycoval,  // 30
    cobUniprimeNortePR,
    cobBancoPine,
    cobBancoPineBradesco,
    cobUnicredSC,
    cobBancoAlfa,
    cobBancoDoBrasilAPI,
    cobBancoDoBrasilWS,
    cobBancoCresol,
    cobMoneyPlus,
    cobBancoC6,  // 40
    cobBancoRendimento,
    cobBancoInter,
    // One of three Sofisa members, with cobBancoSofisaItau (51) and the plain cobBancoSofisa (63),
    // which comes last although its name is the shortest.
    cobBancoSofisaSantander,
    cobBS2,
    cobPenseBankAPI,
    cobBTGPactual,
    cobBancoOriginal,
    cobBancoVotorantim,
    cobBancoPefisa,
    cobBancoFibra,  // 50
    cobBancoSofisaItau,
    cobBancoIndustrialBrasil,
    cobBancoAthenaBradesco,
    cobBancoQITechSCD,
    cobBancoUY3,
    cobBancoBocomBBM,
    // Position shows that this list is not sorted. Putting a new bank before this line would move
    // cobBancoSicoob from 57 to 58, and a stored 57 would then select the newcomer.
    cobBancoSicoob,
    cobBancoSisprime,
    cobBancoAilos,
    cobBancoCora,  // 60
    cobBancoSulcredi,
    cobBancoCredisan,
    cobBancoSofisa,
    cobBancoVortx,
    // Ordinal 65. A member added after this line gets 66 and leaves the earlier numbers as they
    // are; the 8-bit type has room up to 255.
    cobBancoAsaas,
};

// Every remittance command (toRemessa...) and return event (toRetorno...) of any bank layout.
enum class TZUDaTipoOcorrencia : std::uint16_t {
    // Zero is a real command here, unlike cobNenhum in the bank list. A value-initialised
    // occurrence therefore means "register", and code that wants "no occurrence" must set
    // toTipoOcorrenciaNenhum (302) explicitly.
    toRemessaRegistrar,  // 0
    toRemessaBaixar,
    toRemessaDebitarEmConta,
    toRemessaConcederAbatimento,
    toRemessaCancelarAbatimento,
    toRemessaConcederDesconto,
    toRemessaCancelarDesconto,
    toRemessaAlterarVencimento,
    // Not the same value as toRemessaAlterarVencSustarProtesto (30), despite the nearly equal
    // name. A bank's mapping has to name the one it means, and a comparison with one does not
    // match the other.
    toRemessaAlterarVencimentoSustarProtesto,
    toRemessaProtestar,
    toRemessaSustarProtesto,  // 10
    // Three cancelling commands are easy to mix up: this one (11),
    // toRemessaCancelarInstrucaoProtesto (12) without the write-off, and the general
    // toRemessaCancelarInstrucao (29).
    toRemessaCancelarInstrucaoProtestoBaixa,
    toRemessaCancelarInstrucaoProtesto,
    toRemessaDispensarJuros,
    toRemessaAlterarNomeEnderecoSacado,
    toRemessaAlterarNumeroControle,
    toRemessaOutrasOcorrencias,
    toRemessaAlterarControleParticipante,
    toRemessaAlterarSeuNumero,
    toRemessaTransfCessaoCreditoIDProd10,
    toRemessaTransferenciaCarteira,  // 20
    toRemessaDevTransferenciaCarteira,
    toRemessaDesagendarDebitoAutomatico,
    toRemessaAcertarRateioCredito,
    toRemessaCancelarRateioCredito,
    toRemessaAlterarUsoEmpresa,
    toRemessaNaoProtestar,
    toRemessaProtestoFinsFalimentares,
    toRemessaBaixaporPagtoDiretoCedente,
    toRemessaCancelarInstrucao,
    toRemessaAlterarVencSustarProtesto,  // 30
    toRemessaCedenteDiscordaSacado,
    toRemessaCedenteSolicitaDispensaJuros,
    toRemessaOutrasAlteracoes,
    toRemessaAlterarModalidade,
    toRemessaAlterarExclusivoCliente,
    toRemessaNaoCobrarJurosMora,
    toRemessaCobrarJurosMora,
    toRemessaAlterarValorTitulo,
    toRemessaExcluirSacadorAvalista,
    // The number of protest days (40) and the protest term (41) are separate commands, so a
    // mapping that supports both needs two entries.
    toRemessaAlterarNumeroDiasProtesto,  // 40
    toRemessaAlterarPrazoProtesto,
    toRemessaAlterarPrazoDevolucao,
    toRemessaAlterarOutrosDados,
    toRemessaAlterarDadosEmissaoBloqueto,
    toRemessaAlterarProtestoDevolucao,
    toRemessaAlterarDevolucaoProtesto,
    // The negative-listing commands are scattered: 47 and 48 here, then 66, 67 and 70 to 73. Code
    // that treats them as a group must list them, because a range from 47 to 73 would also cover
    // toRemessaAlterarMulta (50) and many more.
    toRemessaNegativacaoSerasa,
    toRemessaExcluirNegativacaoSerasa,
    toRemessaAlterarJurosMora,
    toRemessaAlterarMulta,  // 50
    toRemessaDispensarMulta,
    toRemessaAlterarDesconto,
    toRemessaNaoConcederDesconto,
    toRemessaAlterarValorAbatimento,
    toRemessaAlterarPrazoLimiteRecebimento,
    toRemessaDispensarPrazoLimiteRecebimento,
    toRemessaAlterarNumeroTituloBeneficiario,
    toRemessaAlterarDadosPagador,
    toRemessaAlterarDadosSacadorAvalista,
    // Its counterpart with Sacado in place of Pagador is toRemessaRecusaAlegacaoSacado (76), a
    // value of its own.
    toRemessaRecusaAlegacaoPagador,  // 60
    toRemessaAlterarDadosRateioCredito,
    toRemessaPedidoCancelamentoDadosRateioCredito,
    // Separate from toRemessaDesagendarDebitoAutomatico (22); the spelling is part of the
    // identifier, so a search for "Debito" does not find it.
    toRemessaPedidoDesagendamentoDebietoAutom,
    toRemessaAlterarEspecieTitulo,
    toRemessaAlterarContratoCobran,
    toRemessaNegativacaoSemProtesto,
    toRemessaBaixaTituloNegativadoSemProtesto,
    toRemessaAlterarValorMinimo,
    toRemessaAlterarValorMaximo,
    toRemessaExcluirNegativacaoSerasaBaixar,  // 70
    toRemessaPedidoNegativacao,
    toRemessaExcluirNegativacaoBaixar,
    toRemessaExcluirNegativacaoManterEmCarteira,
    // Lifting a protest has three forms: with write-off of the title (74), keeping it in the
    // portfolio (75), and toRemessaSustarProtesto (10), which states neither outcome.
    toRemessaSustarProtestoBaixarTitulo,
    toRemessaSustarProtestoManterCarteira,
    toRemessaRecusaAlegacaoSacado,
    toRemessaProtestoAutomatico,
    toRemessaAlterarStatusDesconto,
    toRemessaProtestarUrgente,
    toRemessaRegistrarDireta,  // 80
    toRemessaAlterarNumeroDiasBaixa,
    // Covers both limits in one command, while toRemessaAlterarValorMinimo (68) and
    // toRemessaAlterarValorMaximo (69) change one each. The percentage forms repeat this split at
    // 86, 87 and 88.
    toRemessaAlterarValorMinimoMaximo,
    toRemessaAlteracaoQuantidadeParcela,
    toRemessaAlteracaoValorNominal,
    toRemessaNaoBaixarAutomaticamente,
    toRemessaAlteracaoPercentualParaMinimo,
    toRemessaAlteracaoPercentualParaMaximo,
    toRemessaAlteracaoPercentualParaMinimoMaximo,
    toRemessaProrrogarVencimento,
    // Ordinal 90 ends the remittance commands: 0 to 90 are all toRemessa members and none follows
    // later. A remittance command added at the end of the enum would break a test such as "at most
    // toRemessaHibrido".
    toRemessaHibrido,  // 90
    // Return events start at 91 and run alphabetically, ignoring case, up to
    // toRetornoVencimentoAlterado (295). New events do not go into their alphabetical place, since
    // that would renumber the ones after it.
    toRetornoAbatimentoCancelado,
    toRetornoAbatimentoConcedido,
    toRetornoAcertoControleParticipante,
    toRetornoAcertoDadosRateioCredito,
    toRetornoAcertoDepositaria,
    toRetornoAguardandoAutorizacaoProtestoEdital,
    toRetornoAlegacaoDoSacado,
    toRetornoAlteracaoDadosBaixa,
    toRetornoAlteracaoDadosNovaEntrada,
    toRetornoAlteracaoDadosRejeitados,  // 100
    toRetornoAlteracaoDataEmissao,
    toRetornoAlteracaoEspecie,
    toRetornoAlteracaoInstrucao,
    toRetornoAlteracaoOpcaoDevolucaoParaProtestoConfirmada,
    toRetornoAlteracaoOpcaoProtestoParaDevolucaoConfirmada,
    toRetornoAlteracaoOutrosDadosRejeitada,
    toRetornoAlteracaoReemissaoBloquetoConfirmada,
    toRetornoAlteracaoSeuNumero,
    toRetornoAlteracaoUsoCedente,
    toRetornoAlterarDataDesconto,  // 110
    toRetornoAlterarPrazoLimiteRecebimento,
    toRetornoAlterarSacadorAvalista,
    toRetornoBaixaAutomatica,
    toRetornoBaixaCreditoCCAtravesSispag,
    toRetornoBaixaCreditoCCAtravesSispagSemTituloCorresp,
    // The plain write-off. Its variants with a stated origin follow at 117 to 120, and others
    // begin with toRetornoBaixa, such as toRetornoBaixaAutomatica (113), so equality with this
    // member recognises just one kind.
    toRetornoBaixado,
    toRetornoBaixadoFrancoPagamento,
    toRetornoBaixadoInstAgencia,
    toRetornoBaixadoPorDevolucao,
    toRetornoBaixadoViaArquivo,  // 120
    toRetornoBaixaLiquidadoEdital,
    toRetornoBaixaManualConfirmada,
    toRetornoBaixaOuLiquidacaoEstornada,
    toRetornoBaixaPorProtesto,
    toRetornoBaixaPorTerSidoLiquidado,
    toRetornoBaixaRejeitada,
    toRetornoBaixaSimples,
    toRetornoBaixaSolicitada,
    toRetornoBaixaTituloNegativadoSemProtesto,
    toRetornoBaixaTransferenciaParaDesconto,  // 130
    toRetornoCancelamentoDadosRateio,
    toRetornoChequeCompensado,
    toRetornoChequeDevolvido,
    toRetornoChequePendenteCompensacao,
    toRetornoCobrancaContratual,
    toRetornoCobrancaCreditar,
    toRetornoComandoRecusado,
    toRetornoConfCancelamentoNegativacaoExpressaTarifa,
    toRetornoConfEntradaNegativacaoExpressaTarifa,
    toRetornoConfExclusaoEntradaNegativacaoExpressaPorLiquidacaoTarifa,  // 140
    toRetornoConfInstrucaoTransferenciaCarteiraModalidadeCobranca,
    toRetornoConfirmacaoAlteracaoBancoSacado,
    toRetornoConfirmacaoAlteracaoJurosMora,
    toRetornoConfirmacaoEmailSMS,
    toRetornoConfirmacaoEntradaCobrancaSimples,
    toRetornoConfirmacaoExclusaoBancoSacado,
    toRetornoConfirmacaoInclusaoBancoSacado,
    toRetornoConfirmacaoPedidoExclNegativacao,
    toRetornoConfirmacaoRecebPedidoNegativacao,
    toRetornoConfirmaRecebimentoInstrucaoNaoNegativar,  // 150
    toRetornoConfRecebimentoInstCancelamentoNegativacaoExpressa,
    toRetornoConfRecebimentoInstEntradaNegativacaoExpressa,
    toRetornoConfRecebimentoInstExclusaoEntradaNegativacaoExpressa,
    toRetornoCustasCartorio,
    toRetornoCustasCartorioDistribuidor,
    toRetornoCustasEdital,
    toRetornoCustasIrregularidade,
    toRetornoCustasProtesto,
    toRetornoCustasSustacao,
    toRetornoCustasSustacaoJudicial,  // 160
    toRetornoDadosAlterados,
    toRetornoDebitoCustasAntecipadas,
    toRetornoDebitoDiretoAutorizado,
    toRetornoDebitoDiretoNaoAutorizado,
    toRetornoDebitoEmConta,
    toRetornoDebitoMensalTarifaAvisoMovimentacaoTitulos,
    toRetornoDebitoMensalTarifasExtradoPosicao,
    toRetornoDebitoMensalTarifasManutencaoTitulosVencidos,
    toRetornoDebitoMensalTarifasOutrasInstrucoes,
    toRetornoDebitoMensalTarifasOutrasOcorrencias,  // 170
    toRetornoDebitoMensalTarifasProtestos,
    toRetornoDebitoMensalTarifasSustacaoProtestos,
    toRetornoDebitoTarifas,
    toRetornoDesagendamentoDebitoAutomatico,
    toRetornoDescontoCancelado,
    toRetornoDescontoConcedido,
    toRetornoDescontoRetificado,
    toRetornoDespesaCartorio,
    toRetornoDespesasProtesto,
    toRetornoDespesasSustacaoProtesto,  // 180
    toRetornoDevolvidoPeloCartorio,
    toRetornoDispensarIndexador,
    toRetornoDispensarPrazoLimiteRecebimento,
    toRetornoEmailSMSRejeitado,
    toRetornoEmissaoBloquetoBancoSacado,
    toRetornoEncaminhadoACartorio,
    toRetornoEnderecoSacadoAlterado,
    toRetornoEntradaBorderoManual,
    toRetornoEntradaConfirmadaRateioCredito,
    toRetornoEntradaEmCartorio,  // 190
    toRetornoEntradaRegistradaAguardandoAvaliacao,
    toRetornoEntradaRejeitaCEPIrregular,
    toRetornoEntradaRejeitadaCarne,
    toRetornoEntradaTituloBancoSacadoRejeitada,
    toRetornoEqualizacaoVendor,
    toRetornoEstornoBaixaLiquidacao,
    toRetornoEstornoPagamento,
    toRetornoEstornoProtesto,
    toRetornoInstrucaoCancelada,
    toRetornoInstrucaoNegativacaoExpressaRejeitada,  // 200
    toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente,
    toRetornoInstrucaoRejeitada,
    toRetornoIOFInvalido,
    toRetornoJurosDispensados,
    // The settled events are not one block. After 205 to 211 come toRetornoLiquidadoOnLine (298),
    // toRetornoLiquidadoEmCartorioEmCondicionalComChequeDoDevedor (314) and
    // toRetornoLiquidadoTituloDescontado (316), which a range test ending at 211 would miss.
    toRetornoLiquidado,
    toRetornoLiquidadoAposBaixaOuNaoRegistro,
    toRetornoLiquidadoEmCartorio,
    toRetornoLiquidadoParcialmente,
    toRetornoLiquidadoPorConta,
    toRetornoLiquidadoSaldoRestante,  // 210
    toRetornoLiquidadoSemRegistro,
    toRetornoManutencaoBancoSacadoRejeitada,
    toRetornoManutencaoSacadoRejeitada,
    toRetornoManutencaoTituloVencido,
    toRetornoNegativacaoExpressaInformacional,
    toRetornoNomeSacadoAlterado,
    toRetornoOcorrenciasDoSacado,
    toRetornoOutrasOcorrencias,
    toRetornoOutrasTarifasAlteracao,
    toRetornoPagadorDDA,  // 220
    toRetornoPrazoDevolucaoAlterado,
    toRetornoPrazoProtestoAlterado,
    toRetornoProtestado,
    toRetornoProtestoImediatoFalencia,
    toRetornoProtestoOuSustacaoEstornado,
    toRetornoProtestoSustado,
    // The instruction-received events fill 227 to 242, with one more,
    // toRetornoRecebimentoInstrucaoNaoBaixar, far off at 338.
    toRetornoRecebimentoInstrucaoAlterarDados,
    toRetornoRecebimentoInstrucaoAlterarEnderecoSacado,
    toRetornoRecebimentoInstrucaoAlterarJuros,
    toRetornoRecebimentoInstrucaoAlterarNomeSacado,  // 230
    toRetornoRecebimentoInstrucaoAlterarTipoCobranca,
    toRetornoRecebimentoInstrucaoAlterarValorTitulo,
    toRetornoRecebimentoInstrucaoAlterarVencimento,
    toRetornoRecebimentoInstrucaoBaixar,
    toRetornoRecebimentoInstrucaoCancelarAbatimento,
    toRetornoRecebimentoInstrucaoCancelarDesconto,
    toRetornoRecebimentoInstrucaoConcederAbatimento,
    toRetornoRecebimentoInstrucaoConcederDesconto,
    toRetornoRecebimentoInstrucaoDispensarJuros,
    toRetornoRecebimentoInstrucaoNaoProtestar,  // 240
    toRetornoRecebimentoInstrucaoProtestar,
    toRetornoRecebimentoInstrucaoSustarProtesto,
    toRetornoReembolsoDevolucaoDescontoVendor,
    toRetornoReembolsoNaoEfetuado,
    toRetornoReembolsoTransferenciaDescontoVendor,
    toRetornoRegistroConfirmado,
    toRetornoRegistroRecusado,
    toRetornoRelacaoDeTitulos,
    toRetornoRemessaRejeitada,
    toRetornoReservado,  // 250
    toRetornoRetiradoDeCartorio,
    toRetornoSegundaViaInstrumentoProtesto,
    toRetornoSegundaViaInstrumentoProtestoCartorio,
    toRetornoSolicitacaoImpressaoTituloConfirmada,
    toRetornoSustacaoEnvioCartorio,
    // Ordinal 256, the first that does not fit in one byte, which is why this enum has a 16-bit
    // base. Narrowed to 8 bits it would become 0, which is toRemessaRegistrar.
    toRetornoSustadoJudicial,
    // The fee events whose names begin with toRetornoTarifa are contiguous, from 257 here to 279.
    // The debit-of-fee events stand elsewhere, for example toRetornoDebitoTarifas (173).
    toRetornoTarifaAvisoCobranca,
    toRetornoTarifaDeManutencaoDeTitulosVencidos,
    toRetornoTarifaDeRelacaoDasLiquidacoes,
    toRetornoTarifaEmailCobrancaAtivaEletronica,  // 260
    toRetornoTarifaEmissaoAvisoMovimentacaoTitulos,
    toRetornoTarifaEmissaoBoletoEnvioDuplicata,
    toRetornoTarifaExtratoPosicao,
    toRetornoTarifaInstrucao,
    toRetornoTarifaMensalBaixasBancosCorrespCarteira,
    toRetornoTarifaMensalBaixasCarteira,
    toRetornoTarifaMensalCancelamentoNegativacaoExpressa,
    toRetornoTarifaMensalEmailCobrancaAtivaEletronica,
    toRetornoTarifaMensalEmissaoBoletoEnvioDuplicata,
    toRetornoTarifaMensalExclusaoEntradaNegativacaoExpressa,  // 270
    toRetornoTarifaMensalExclusaoNegativacaoExpressaPorLiquidacao,
    toRetornoTarifaMensalLiquidacoesBancosCorrespCarteira,
    toRetornoTarifaMensalLiquidacoesCarteira,
    toRetornoTarifaMensalPorBoletoAte03EnvioCobrancaAtivaEletronica,
    toRetornoTarifaMensalRefEntradasBancosCorrespCarteira,
    toRetornoTarifaMensalSMSCobrancaAtivaEletronica,
    toRetornoTarifaOcorrencias,
    toRetornoTarifaPorBoletoAte03EnvioCobrancaAtivaEletronica,
    toRetornoTarifaSMSCobrancaAtivaEletronica,
    toRetornoTipoCobrancaAlterado,  // 280
    toRetornoTituloDDANaoReconhecidoPagador,
    toRetornoTituloDDAReconhecidoPagador,
    toRetornoTituloDDARecusadoCIP,
    toRetornoTituloEmSer,
    toRetornoTituloJaBaixado,
    toRetornoTituloNaoExiste,
    toRetornoTituloPagamentoCancelado,
    toRetornoTituloPagoEmCheque,
    toRetornoTituloSustadoJudicialmente,
    toRetornoTransferenciaCarteira,  // 290
    toRetornoTransferenciaCarteiraBaixa,
    toRetornoTransferenciaCarteiraEntrada,
    toRetornoTransferenciaCedente,
    toRetornoTransitoPagoCartorio,
    toRetornoVencimentoAlterado,
    // The alphabetical run has ended, so from here on position says nothing about the name. Look
    // for an event by text before adding one, as a similar member may exist in the sorted part.
    toRetornoRejeicaoSacado,
    toRetornoAceiteSacado,
    // Paired with its reversal, toRetornoEstornoLiquidacaoOnLine (299); the general reversal
    // toRetornoEstornoBaixaLiquidacao (196) is a different value.
    toRetornoLiquidadoOnLine,
    toRetornoEstornoLiquidacaoOnLine,
    toRetornoConfirmacaoAlteracaoValorNominal,  // 300
    toRetornoConfirmacaoAlteracaoValorpercentualMinimoMaximo,
    // The "no occurrence" value sits among the return events, with 303 to 345 after it. A test for
    // return events by ordinal must therefore exclude 302 besides requiring more than 90. Moving
    // it to an end would renumber the members between.
    toTipoOcorrenciaNenhum,  // 302
    // Close in name to toRetornoConfirmacaoRecebPedidoNegativacao (149), as the next member is to
    // toRetornoConfirmacaoPedidoExclNegativacao (148). Each bank mapping and the code that reads
    // its result must use the same one of the pair.
    toRetornoConfRecPedidoNegativacao,
    toRetornoConfRecPedidoExclusaoNegativacao,
    toRetornoConfEntradaNegativacao,
    toRetornoEntradaNegativacaoRejeitada,
    toRetornoConfExclusaoNegativacao,
    toRetornoExclusaoNegativacaoRejeitada,
    toRetornoExcusaoNegativacaoOutrosMotivos,
    toRetornoOcorrenciaInfOutrosMotivos,  // 310
    toRetornoInclusaoNegativacao,
    toRetornoExclusaoNegativacao,
    toRetornoEmTransito,
    toRetornoLiquidadoEmCartorioEmCondicionalComChequeDoDevedor,
    // The definitive form; toRetornoProtestoSustado (226) is the unqualified one.
    toRetornoProtestoSustadoDefinitivo,
    toRetornoLiquidadoTituloDescontado,
    toRetornoProtestadoEmCartorio,
    toRetornoSustacaoSolicitada,
    // This name and the next, toRetornoTituloDescontavel (320), differ by a few letters near the
    // end: a title already discounted against one that can be.
    toRetornoTituloDescontado,
    toRetornoTituloDescontavel,  // 320
    toRetornoIntensaoPagamento,
    toRetornoEntradaConfirmadaNaCip,
    toRetornoConfirmacaoAlteracaoValorMinimoOuPercentual,
    toRetornoConfirmacaoAlteracaoValorMaximoOuPercentual,
    toRetornoConfirmacaoPedidoDispensaMulta,
    toRetornoConfirmacaoPedidoCobrancaMulta,
    toRetornoConfirmacaoPedidoAlteracaoBeneficiarioTitulo,
    toRetornoExcluirProtestoCartaAnuencia,
    toRetornoConfirmacaoCancelamentoBaixaAutomatica,
    // Another member, toRetornoConfInstrucaoAlteracaoDiasBaixaAutomatica (343), differs from this
    // one by the word Instrucao.
    toRetornoConfAlteracaoDiasBaixaAutomatica,  // 330
    toRetornoConfInstrucaoProtesto,
    // Not interchangeable with toRetornoConfInstrucaoSustarProtesto (342), even though both
    // confirm the instruction to lift a protest.
    toRetornoConfInstrucaoSustacaoProtesto,
    toRetornoConfInstrucaoNaoProtestar,
    toRetornoConfInstrucaoNaoBaixarAutomaticamente,
    toRetornoAlteracaoPercentualMinimo,
    toRetornoAlteracaoPercentualMaximo,
    toRetornoAlteracaoPercentualMinimoMaximo,
    toRetornoRecebimentoInstrucaoNaoBaixar,
    toRetornoConfirmacaoProtesto,
    toRetornoConfirmacaoSustacao,  // 340
    // Judicial lifting also appears as toRetornoSustadoJudicial (256) and
    // toRetornoTituloSustadoJudicialmente (289); handling all three takes three cases.
    toRetornoProtestoSustadoJudicialmente,
    toRetornoConfInstrucaoSustarProtesto,
    toRetornoConfInstrucaoAlteracaoDiasBaixaAutomatica,
    toRetornoAlteracaoQuantidadeParcela,
    // Ordinal 345, so the enum has 346 members. The next one appended here gets 346 and leaves
    // existing numbers unchanged.
    toRetornoConfirmacaoInstrucaoAnuencia,
};

} // namespace kiv::finance::boleto
