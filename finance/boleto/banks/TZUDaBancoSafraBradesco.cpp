// Safra through Bradesco: digit, barcode, printed fields, occurrence tables and the CNAB 400
// records and reader.

#include "TZUDaBancoSafraBradesco.h"

#include "TipoDocumentoCnab_p.h"

#include "LayoutBradesco.h"
#include "LayoutSafra400_p.h"

#include "finance/boleto/CamposCnab_p.h"
#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;
using F = CnabFill;
using platform::Decimal;

constexpr CodigoTipo kRetorno[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado}, {6, O::toRetornoLiquidado},
    {7, O::toRetornoLiquidadoParcialmente}, {9, O::toRetornoBaixaAutomatica}, {10, O::toRetornoBaixadoInstAgencia},
    {11, O::toRetornoTituloEmSer}, {12, O::toRetornoAbatimentoConcedido}, {13, O::toRetornoAbatimentoCancelado},
    {14, O::toRetornoVencimentoAlterado}, {15, O::toRetornoLiquidadoEmCartorio}, {16, O::toRetornoBaixadoFrancoPagamento},
    {19, O::toRetornoRecebimentoInstrucaoProtestar}, {20, O::toRetornoRecebimentoInstrucaoSustarProtesto},
    {23, O::toRetornoEncaminhadoACartorio}, {40, O::toRetornoBaixaPorProtesto},
    {41, O::toRetornoLiquidadoAposBaixaOuNaoRegistro}, {42, O::toRetornoRetiradoDeCartorio},
    {43, O::toRetornoDespesasProtesto},
};
constexpr Texto kTextos[] = {
    {2, "02-Entrada Confirmada"},
    {3, "03-Entrada Rejeitada"},
    {6, "06-Liquidacao Normal"},
    {7, "07-Liquidacao Parcial"},
    {9, "09-Baixado Automaticamente"},
    {10, "10-Baixado Conforme Instrucoes"},
    {11, "11-Titulos em Ser (Para Arquivo Mensal)"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Vencimento Alterado"},
    {15, "15-Liquidacao em Cartorio"},
    {16, "16-Baixado por Entrega Franco de Pagamento"},
    {19, "19-Confirmacao de Instrucao de Protesto"},
    {20, "20-Confirmacao de Instrucao de Sustacao de Protesto"},
    {23, "23-Titulo Enviado a Cartorio"},
    {40, "40-Baixa de Titulo Protestado"},
    {41, "41-Liquidacao de Titulo Baixado"},
    {42, "42-Titulo Retirado do Cartorio"},
    {43, "43-Despesa de Cartorio"},
};
// The movement codes the detail writes; a return's code 31 is not read back.
constexpr CodigoTipo kMovimento[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaAlterarUsoEmpresa}, {8, O::toRemessaAlterarSeuNumero},
    {9, O::toRemessaProtestar}, {10, O::toRemessaNaoProtestar}, {11, O::toRemessaDispensarJuros},
    {16, O::toRemessaCobrarJurosMora}, {31, O::toRemessaAlterarValorTitulo},
};
constexpr CodigoTipo kRemessaLida[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaAlterarUsoEmpresa}, {8, O::toRemessaAlterarSeuNumero},
    {9, O::toRemessaProtestar}, {10, O::toRemessaNaoProtestar}, {11, O::toRemessaDispensarJuros},
};

// The bank's own wording; the codes it lists without a text here are named by their number.
constexpr Texto kMotivos[] = {
    {1, "001-Moeda Invalida"},
    {8, "008-Valor Juros ao Dia Maior que 5% do Valor do Titulo"},
    {16, "016-CEP Nao Consta na Tabela Safra"},
    {17, "017-CEP Nao Consta na Tabela Banco Correspondente"},
    {22, "022-Segunda Instr. (10) e Terceira Instr. Invalida"},
    {29, "029-Nosso Numero Com Digito de Controle Errado"},
    {50, "050-Abatimento Com Valor Para Operacao \"01\" (Entrada de Título)"},
    {57, "057-Cliente Bloqueado (Quando Operacao de Desconto e Cliente Sem Numero de Bordero Disponivel)"},
    {99, "099-Inclusao de Terceira Moeda Invalida"},
    {115, "115-Especie Doc Invalido Para Modal/Ramo de Atividade (Reservador Cto)"},
};

constexpr auto kHeader = juntarCampos(
    safra::kHeaderInicio400, std::array{CnabField{27, 14, F::ZeroText, "CodigoCedente"}}, safra::kHeaderFim400);
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

constexpr auto kDetalhe = juntarCampos(
    safra::kInicio400,
    std::array{
        CnabField{18, 14, F::ZeroText, "CodigoCedente"},
        CnabField{32, 31, F::AlphaConst, ""},
        CnabField{63, 9, F::Numeric, "NossoNumero"},
        CnabField{72, 30, F::AlphaConst, ""},
        CnabField{102, 3, F::NumericConst, "000"},
        CnabField{105, 1, F::AlphaConst, ""},
        CnabField{106, 2, F::Numeric, "DiasProtesto"},
        CnabField{108, 1, F::Numeric, "Cobranca"},
        CnabField{109, 2, F::Numeric, "Movimento"},
        CnabField{111, 10, F::Alpha, "SeuNumero"},
        CnabField{121, 6, F::Numeric, "Vencimento"},
        CnabField{127, 13, F::Numeric, "Valor"},
        CnabField{140, 3, F::NumericConst, "237"},
        CnabField{143, 5, F::ZeroText, "Agencia"},
    },
    safra::kTitulo400,
    std::array{
        CnabField{193, 13, F::NumericConst, "0000000000000"},
        CnabField{206, 6, F::Numeric, "DataMulta"},
        CnabField{212, 4, F::Numeric, "Multa"},
        CnabField{216, 3, F::NumericConst, "000"},
    },
    safra::kSacado400, std::array{CnabField{327, 8, F::Numeric, "CEP"}}, safra::kCidade400,
    std::array{CnabField{382, 7, F::AlphaConst, ""}}, safra::kFim400);
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

QString especie(const QString& e)
{
    static constexpr EspecieCodigo kEspecies[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "09"}};
    return codigoDaEspecie(kEspecies, e, Sigla::QualquerCaixa);
}

QString cobranca(TZUDaCaracTitulo c) { return layoutbradesco::caracteristicaSimplesOuVinculada(c, "Safra"); }

} // namespace

TZUDaBancoSafraBradesco::TZUDaBancoSafraBradesco(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 2;
    Nome = QStringLiteral("Banco Safra");
    Numero = 237;
    TamanhoMaximoNossoNum = 9;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
    NumeroCorrespondente = 422;
}

QString TZUDaBancoSafraBradesco::ano(const TZUDaTitulo& titulo)
{
    if (!titulo.DataDocumento.isValid())
        throw EZUDaBoleto(QStringLiteral("Data do documento não informada: o nosso número leva o ano"));
    return titulo.DataDocumento.toString(QStringLiteral("yy"));
}

QString TZUDaBancoSafraBradesco::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    return layoutbradesco::digitoP(Modulo, titulo.Carteira + ano(titulo) + titulo.NossoNumero);
}

QString TZUDaBancoSafraBradesco::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    return layoutbradesco::campoLivre(letrasEDigitos(c.Agencia()), titulo.Carteira, ano(titulo) + exato(titulo.NossoNumero, 9, "Nosso número"),
                                      c.Conta());
}

QString TZUDaBancoSafraBradesco::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return titulo.Carteira + QLatin1Char('/') + ano(titulo) + QLatin1Char(' ') + titulo.NossoNumero + QLatin1Char('-')
        + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoSafraBradesco::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    return c.Agencia() + QLatin1Char('-') + c.AgenciaDigito + QLatin1Char('/') + c.Conta() + QLatin1Char('-') + c.ContaDigito;
}

TZUDaTipoOcorrencia TZUDaBancoSafraBradesco::CodOcorrenciaToTipo(int codOcorrencia) const
{
    return tipoRetorno(kRetorno, {}, codOcorrencia);
}

QString TZUDaBancoSafraBradesco::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    return esquerda(QString::number(codigoDoTipo(kRetorno, {}, tipo)), 2);
}

QString TZUDaBancoSafraBradesco::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    const char* t = textoDe(kTextos, TipoOcorrenciaToCod(tipo).toInt());
    return t ? QString::fromUtf8(t) : QString();
}

QString TZUDaBancoSafraBradesco::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia, int codMotivo) const
{
    const QString codigo = QString::number(codMotivo).rightJustified(3, QLatin1Char('0'));
    if (const char* t = textoDe(kMotivos, codMotivo))
        return QString::fromUtf8(t);
    if (codMotivo >= 1 && codMotivo <= 99)
        return codigo + QStringLiteral("-Motivo de rejeição ") + codigo;
    return codigo + QStringLiteral(" - Outros Motivos");
}

TZUDaTipoOcorrencia TZUDaBancoSafraBradesco::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessaLida, codOcorrencia);
}

QString TZUDaBancoSafraBradesco::CodigoRemessa(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = porTipo(kMovimento, tipo);
    return esquerda(QString::number(e ? e->codigo : 1), 2);
}

void TZUDaBancoSafraBradesco::IniciarRemessa()
{
    TZUDaBancoClass::IniciarRemessa();
    m_quantidade = 0;
    m_total = Decimal(0);
}

void TZUDaBancoSafraBradesco::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("header 400 Safra/Bradesco"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    m_numeroRemessa = numeroRemessa;
    m_quantidade = 0;
    m_total = Decimal(0);
    remessa << layoutbradesco::cabecalho400(registro, b, numeroRemessa, {{QStringLiteral("CodigoCedente"), b.Cedente().CodigoCedente}});
}

void TZUDaBancoSafraBradesco::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("detalhe 400 Safra/Bradesco"), kDetalhe, 400);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    QString dias = QStringLiteral("00");
    if (t.Instrucao2.compare(QLatin1String("10"), Qt::CaseInsensitive) == 0 && t.DataProtesto().isValid() && t.Vencimento().isValid()
        && t.DataProtesto() > t.Vencimento())
        dias = exato(QString::number(t.Vencimento().daysTo(t.DataProtesto())), 2, "Dias de protesto");
    // Its own values in the order they are checked, so that the first fault found is the one told.
    CnabValues v{
        {QStringLiteral("CodigoCedente"), c.CodigoCedente},
        {QStringLiteral("NossoNumero"), t.NossoNumero},
        {QStringLiteral("DiasProtesto"), dias},
        {QStringLiteral("Cobranca"), cobranca(t.CaracTitulo)},
        {QStringLiteral("Movimento"), CodigoRemessa(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("Agencia"), exatoADireita(c.Agencia() + c.AgenciaDigito, 5, "Agência e dígito")},
        {QStringLiteral("Especie"), especie(t.EspecieDoc)},
        {QStringLiteral("Instrucao1"), exato(t.Instrucao1, 2, "Instrução 1")},
        {QStringLiteral("Instrucao2"), exato(t.Instrucao2, 2, "Instrução 2")},
        {QStringLiteral("DataMulta"), ddmmaa(t.DataMulta)},
        {QStringLiteral("Multa"), escalado(t.PercentualMulta)},
        {QStringLiteral("CEP"), exatoADireita(letrasEDigitos(s.CEP), 8, "CEP")},
    };
    v.insert(safra::valoresDetalhe400(c, t, m_numeroRemessa, remessa));
    remessa << maiusculasAscii(registro.write(v));
    ++m_quantidade;
    m_total = m_total + t.ValorDocumento();
}

void TZUDaBancoSafraBradesco::GerarRegistroTrailler400(QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("trailer 400 Safra/Bradesco"), safra::kTrailer400, 400);
    safra::trailer400(registro, m_quantidade, m_total, m_numeroRemessa, remessa);
}

void TZUDaBancoSafraBradesco::LerRetorno400(const QStringList& retorno)
{
    TZUDaBoleto& b = boleto();
    // The agency and account stand in the header.
    const safra::Abertura400 abertura{int(NumeroCorrespondente), "%1 não é um arquivo de retorno do %2", false,
                                      "Código da Empresa do arquivo inválido."};
    safra::abrirRetorno400(*this, b, retorno, abertura, [&](const QString& header, const QString& primeiro) {
        const bool pessoaFisica = platform::longOrZero(primeiro.mid(1, 2)) == 1;
        layoutbradesco::CedenteLido lido;
        lido.tipo = pessoaFisica ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
        lido.cnpjcpf = pessoaFisica ? primeiro.mid(6, 11) : primeiro.mid(3, 14);
        lido.agencia = header.mid(26, TamanhoAgencia).trimmed();
        lido.conta = header.mid(31, TamanhoConta).trimmed();
        lido.contaDigito = header.mid(39, 1).trimmed();
        return lido;
    });

    layoutbradesco::Detalhe400 detalhe{.inicioNossoNumero = 63, .tamanhoNossoNumero = 9, .inicioCarteira = 108, .tamanhoCarteira = 1};
    detalhe.motivos = [&](const QString& linha, int numeroLinha, int, TZUDaTitulo& t) {
        const CnabValues v = layoutbradesco::camposDe(linha, {{"Motivo", 105, 3}});
        const int motivo = int(LeitorCamposCnab(v, numeroLinha, b.ErrosRetorno).inteiro("Motivo").value_or(0));
        if (motivo > 0) {
            t.MotivoRejeicaoComando << linha.mid(104, 3);
            t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo);
        }
    };
    layoutbradesco::lerDetalhes400(*this, b, retorno, detalhe);
}

} // namespace kiv::finance::boleto
