// Sofisa through Itaú: Sofisa's header and detail over Itaú's layout, Sofisa's return codes.

#include "TZUDaBancoSofisaItau.h"

#include "TZUDaBancoSofisa_p.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "fiscal/base/TZUDaValidador.h"

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// Sends Sofisa's titles through Itaú by replacing parts of the Itaú class. The remittance reuses
// the sofisa helpers for header, common values and writing, and fills in the fields that differ:
// wallet, nosso número, documents and the bank at 140. The return is checked here for Sofisa's
// number and then handed to Itaú's reader. Codes and texts sit in two tables joined by code, so a
// code added to kRetorno needs a row in kTextos or its description comes out empty.
constexpr CodigoTipo kRetorno[] = {
    {1, O::toRetornoEntradaConfirmadaNaCip}, {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado},
    {5, O::toRetornoDadosAlterados}, {6, O::toRetornoLiquidado}, {8, O::toRetornoLiquidadoEmCartorio},
    {9, O::toRetornoBaixaAutomatica}, {10, O::toRetornoBaixaPorTerSidoLiquidado}, {12, O::toRetornoAbatimentoConcedido},
    {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoVencimentoAlterado}, {15, O::toRetornoBaixaRejeitada},
    {16, O::toRetornoInstrucaoRejeitada}, {19, O::toRetornoRecebimentoInstrucaoProtestar},
    {20, O::toRetornoRecebimentoInstrucaoSustarProtesto}, {22, O::toRetornoDadosAlterados},
    {23, O::toRetornoEncaminhadoACartorio}, {24, O::toRetornoRecebimentoInstrucaoNaoProtestar},
    {28, O::toRetornoDebitoTarifas}, {40, O::toRetornoTarifaDeRelacaoDasLiquidacoes}, {43, O::toRetornoBaixaPorProtesto},
    {96, O::toRetornoDebitoMensalTarifasOutrasInstrucoes}, {97, O::toRetornoTarifaMensalBaixasCarteira},
    {98, O::toRetornoTarifaMensalRefEntradasBancosCorrespCarteira}, {99, O::toRetornoDebitoMensalTarifasSustacaoProtestos},
};
// 05 and 22 both read as changed data; the description is the first, the free field's.
constexpr Texto kTextos[] = {
    {1, "01-Confirma Entrada Título na CIP"},
    {2, "02-Entrada Confirmada"},
    {3, "03-Entrada Rejeitada"},
    {5, "05-Campo Livre Alterado"},
    {6, "06-Liquidação Normal"},
    {8, "08-Liquidação em Cartório"},
    {9, "09-Baixa Automática"},
    {10, "10-Baixa por ter sido liquidado"},
    {12, "12-Confirma Abatimento"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Vencimento Alterado"},
    {15, "15-Baixa Rejeitada"},
    {16, "16-Instrução Rejeitada"},
    {19, "19-Confirma Recebimento de Ordem de Protesto"},
    {20, "20-Confirma Recebimento de Ordem de Sustação"},
    {22, "22-Seu número alterado"},
    {23, "23-Título enviado para cartório"},
    {24, "24-Confirma recebimento de ordem de não protestar"},
    {28, "28-Débito de Tarifas/Custas – Correspondentes"},
    {40, "40-Tarifa de Entrada (debitada na Liquidação)"},
    {43, "43-Baixado por ter sido protestado"},
    {96, "96-Tarifa Sobre Instruções – Mês anterior"},
    {97, "97-Tarifa Sobre Baixas – Mês Anterior"},
    {98, "98-Tarifa Sobre Entradas – Mês Anterior"},
    {99, "99-Tarifa Sobre Instruções de Protesto/Sustação – Mês Anterior"},
};

// Differs from the own-name table in its keys: 08 belongs to AP instead of AS, and code 99 is
// reached by the kind "99" instead of "OU".
constexpr sofisa::Especie kEspecies[] = {
    {"DM", "01"}, {"NP", "02"}, {"CH", "03"}, {"LC", "04"}, {"RC", "05"}, {"AP", "08"}, {"DS", "12"}, {"99", "99"}};

QString documentoValido(const QString& documento)
{
    return fiscal::NumeroCNPJouCPFValido(documento).trimmed();
}

} // namespace

TZUDaBancoSofisaItau::TZUDaBancoSofisaItau(TZUDaBanco* banco)
    : TZUDaBancoItau(banco)
{
    Nome = QStringLiteral("BANCO SOFISA SA");
    // NumeroBancoRetorno400 returns this number, and LerRetorno400 compares the header with it;
    // the layout's own number is a separate field and is not touched here.
    NumeroCorrespondente = 637;
}

TZUDaTipoOcorrencia TZUDaBancoSofisaItau::CodOcorrenciaToTipo(int codOcorrencia) const
{
    return tipoRetorno(kRetorno, {}, codOcorrencia);
}

QString TZUDaBancoSofisaItau::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    // Goes from kind to code and from code to text, taking the first code that has the kind. A
    // miss at either step ends in an empty string, not an error.
    const CodigoTipo* e = porTipo(kRetorno, tipo);
    const char* t = e ? textoDe(kTextos, e->codigo) : nullptr;
    return t ? QString::fromUtf8(t) : QString();
}

int TZUDaBancoSofisaItau::TamanhoDoRegistroRemessa(int, const QString& registro) const
{
    // The length needs no look at the record's size, because GerarRegistroTransacao400 gives each
    // detail a 44-character tail even without an NF-e.
    return registro.startsWith(QLatin1Char('1')) ? 444 : 400;
}

void TZUDaBancoSofisaItau::GerarRegistroHeader400(int, QStringList& remessa)
{
    sofisa::header400(boleto(), remessa);
}

QString TZUDaBancoSofisaItau::GerarRegistroHeader240(int)
{
    throw EZUDaBoleto(QStringLiteral("Não permitido para o layout deste banco."));
}

void TZUDaBancoSofisaItau::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    // Refused before anything is built, so the remittance is unchanged. The wallet is compared as
    // a number, and wallet 109 is then written as the fixed code 4 below.
    if (platform::longOrZero(t.Carteira) != 109)
        throw EZUDaBoleto(QStringLiteral("Carteira não permitida, aceita por enquanto apenas carteira 109(Código 4)."));
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    // Counted once and used twice, so that instruction 06 and DiasProtesto agree: due on 10 March
    // with protest on 15 March gives 5 days and adds 06, while 0 days adds no instruction.
    const int diasProtesto = sofisa::diasApos(t.Vencimento(), t.DataProtesto());
    const sofisa::Instrucoes instrucoes = sofisa::instrucoesComProtesto(t, diasProtesto > 0);
    // A discount date before the year 2000 counts as no date and is passed on as a null one.
    const QDate desconto = t.DataDesconto.isValid() && t.DataDesconto >= QDate(2000, 1, 1) ? t.DataDesconto : QDate();
    const QString chave = sofisa::chaveNFe(t);
    CnabValues v = sofisa::valoresDetalhe(t, c);
    v.insert(QStringLiteral("CNPJCPFCedente"), documentoValido(c.CNPJCPF()));
    // Eleven zeros fill 63 to 73, where the own-name detail has its number and digit; the thirteen
    // digits follow at 74 to 86, with no check digit computed here.
    v.insert(QStringLiteral("NossoNumero"), QString(11, QLatin1Char('0')) + exato(ultimos(t.NossoNumero, 13), 13, "Nosso número"));
    v.insert(QStringLiteral("Carteira"), QStringLiteral("4"));
    v.insert(QStringLiteral("NumeroDocumento"), t.NumeroDocumento);
    v.insert(QStringLiteral("BancoAgencia"), QStringLiteral("34100000"));
    v.insert(QStringLiteral("Especie"), cnab::codigoDaEspecie(kEspecies, t.EspecieDoc));
    v.insert(QStringLiteral("Instrucao1"), instrucoes.primeira);
    v.insert(QStringLiteral("Instrucao2"), instrucoes.segunda);
    v.insert(QStringLiteral("DataDesconto"), ddmmaa(desconto));
    v.insert(QStringLiteral("CNPJCPFSacado"), documentoValido(s.CNPJCPF));
    v.insert(QStringLiteral("NomeSacado"), s.NomeSacado);
    v.insert(QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero);
    v.insert(QStringLiteral("Avalista"), s.NomeSacado);
    v.insert(QStringLiteral("DiasProtesto"), QString::number(diasProtesto));
    // A missing key becomes 44 zeros, which keeps the record at the 444 positions promised by
    // TamanhoDoRegistroRemessa.
    sofisa::gravarDetalhe(t, v, chave.isEmpty() ? QString(44, QLatin1Char('0')) : chave, remessa);
}

void TZUDaBancoSofisaItau::LerRetorno400(const QStringList& retorno)
{
    TZUDaBoleto& b = boleto();
    bool ok = false;
    // Text that is not a number converts to 0 and fails the comparison as well. The check comes
    // first so that a foreign file cannot change the beneficiary below.
    if (retorno.value(0).mid(76, 3).toInt(&ok) != NumeroBancoRetorno400() || !ok)
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    // Positions 18 to 37 of the first detail, the place where the remittance carries
    // CodigoTransmissao. A file with no second line gives an empty code.
    if (b.LeCedenteRetorno)
        b.Cedente().CodigoCedente = retorno.value(1).mid(17, 20).trimmed();
    TZUDaBancoItau::LerRetorno400(retorno);
}

} // namespace kiv::finance::boleto
