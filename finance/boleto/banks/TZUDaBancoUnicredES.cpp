// Unicred do Brasil (136): digit, printed fields, codes of the records and every code table.

#include "TZUDaBancoUnicredES.h"
#include "TZUDaBancoUnicredRS_p.h"

#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBanco.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <iterator>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

constexpr CodigoTipo kRetorno[] = {
    {1, O::toRetornoLiquidadoEmCartorio}, {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoInstrucaoRejeitada},
    {4, O::toRetornoSustadoJudicial}, {6, O::toRetornoLiquidado},
    {7, O::toRetornoLiquidadoEmCartorioEmCondicionalComChequeDoDevedor}, {8, O::toRetornoProtestoSustadoDefinitivo},
    {9, O::toRetornoLiquidadoTituloDescontado}, {10, O::toRetornoProtestado}, {11, O::toRetornoProtestadoEmCartorio},
    {12, O::toRetornoSustacaoSolicitada}, {13, O::toRetornoTituloDescontado}, {14, O::toRetornoTituloDescontavel},
};

constexpr Texto kTextos[] = {
    {1, "01-Título Protestado Pago em Cartório"},
    {2, "02-Instrução Confirmada"},
    {3, "03-Instrução Rejeitada"},
    {4, "04-Título protestado sustado judicialmente"},
    {6, "06-Liquidação Normal"},
    {7, "07-Título Liquidado em Cartório Com Cheque do Próprio Devedor"},
    {8, "08-Título Protestado Sustado Judicialmente em Definitivo"},
    {9, "09-Liquidação de Título Descontado"},
    {10, "10-Protesto Solicitado"},
    {11, "11-Protesto em Cartório"},
    {12, "12-Sustação Solicitada"},
    {13, "13-Título Utilizado Como Garantia em Operação de Desconto"},
    {14, "14-Título Com Desistência de Garantia em Operação de Desconto"},
};

constexpr unicred::Comando kComandos[] = {
    {O::toRemessaBaixar, "02", "02"},
    {O::toRemessaConcederAbatimento, "04", "04"},
    {O::toRemessaCancelarAbatimento, "05", "05"},
    {O::toRemessaAlterarVencimento, "06", "06"},
    {O::toRemessaProtestar, "09", "09"},
    {O::toRemessaCancelarInstrucaoProtestoBaixa, "25", "01"},
    {O::toRemessaCancelarInstrucaoProtesto, "11", "01"},
    {O::toRemessaAlterarControleParticipante, "22", "01"},
    {O::toRemessaAlterarDadosPagador, "23", "23"},
    {O::toRemessaAlterarSeuNumero, "01", "22"},
    {O::toRemessaSustarProtestoBaixarTitulo, "01", "25"},
    {O::toRemessaSustarProtestoManterCarteira, "01", "11"},
    {O::toRemessaProtestoAutomatico, "01", "26"},
    {O::toRemessaAlterarStatusDesconto, "01", "40"},
};

constexpr CodigoTipo kRemessaLida[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {9, O::toRemessaProtestar}, {11, O::toRemessaSustarProtestoManterCarteira},
    {22, O::toRemessaAlterarSeuNumero}, {23, O::toRemessaAlterarDadosPagador}, {25, O::toRemessaSustarProtestoBaixarTitulo},
    {26, O::toRemessaProtestoAutomatico}, {40, O::toRemessaAlterarStatusDesconto},
};

// The text of a remittance code, whichever layout wrote it.
constexpr Texto kTextosRemessa[] = {
    {2, "02-Pedido de Baixa"},
    {4, "04-Concessão de Abatimento"},
    {5, "05-Cancelamento de Abatimento concedido"},
    {6, "06-Alteração de vencimento"},
    {9, "09-Pedido de protesto"},
    {11, "11-Sustar protesto e manter em carteira"},
    {22, "22-Alteração do seu número"},
    {23, "23-Alteração de dados do pagador"},
    {25, "25-Sustar protesto e baixar título"},
    {26, "26-Protesto automático"},
    {40, "40-Alteração de status desconto"},
};

constexpr Texto kOrigens[] = {
    {0, "00 – Sem Tipo de Instrução Origem a informar"},
    {1, "01 - Remessa"},
    {2, "02 - Pedido de Baixa"},
    {4, "04 - Concessão de Abatimento"},
    {5, "05 - Cancelamento de Abatimento"},
    {6, "06 - Alteração de vencimento"},
    {8, "08 - Alteração de Seu Número"},
    {9, "09 – Protestar"},
    {10, "10 - Baixa por Decurso de Prazo – Solicitação CIP"},
    {11, "11 - Sustar Protesto e Manter em Carteira"},
    {25, "25 - Sustar Protesto e Baixar Título"},
    {26, "26 – Protesto automático"},
    {31, "31 - Alteração de outros dados (Alteração de dados do pagador)"},
    {40, "40 - Alteração de Carteira"},
};

// Reasons for a title returned from protest, 101 to 170.
constexpr const char* kDevolucao[] = {
    "Data da apresentação inferior à data de vencimento",
    "Falta de comprovante da prestação de serviço",
    "Nome do sacado incompleto/incorreto",
    "Nome do cedente incompleto/incorreto",
    "Nome do sacador incompleto/incorreto",
    "Endereço do sacado insuficiente",
    "CNPJ/CPF do sacado inválido/incorreto",
    "CNPJ/CPF incompatível com o nome do sacado",
    "CNPJ/CPF do sacado incompatível com o tipo de documento",
    "CNPJ/CPF do sacador incompatível com a espécie",
    "Título aceito sem a assinatura do sacado",
    "Título aceito rasurado ou rasgado",
    "Título aceito sem o título original",
    "CEP incorreto",
    "Praça de pagamento incompatível com o endereço",
    "Falta número do título",
    "Título sem endosso do cedente ou irregular",
    "Falta data de emissão do título",
    "Título aceito com valor por extenso diferente do numérico",
    "Data de emissão posterior ao vencimento",
    "Espécie inválida para protesto",
    "CEP do sacado incompatível com a praça de protesto",
    "Falta espécie do título",
    "Saldo maior que o valor do título",
    "Tipo de endosso inválido",
    "Devolvido por ordem judicial",
    "Dados do título não conferem com a remessa",
    "Sacado e sacador/avalista são a mesma pessoa",
    "Corrigir a espécie do título",
    "Aguardar um dia útil após o vencimento para protestar",
    "Data do vencimento rasurada",
    "Vencimento por extenso não confere com o numérico",
    "Falta data de vencimento no título",
    "Duplicata sem comprovante ou declaração",
    "Comprovante ilegível para conferência",
    "Nome solicitado não confere com emitente ou sacado",
    "Confirmar se são dois emitentes",
    "Endereço do sacado igual ao do sacador ou do portador",
    "Endereço do apresentante incompleto ou não informado",
    "Rua ou número inexistente no endereço",
    "Informar a qualidade do endosso",
    "Falta endosso do favorecido para o apresentante",
    "Data da emissão rasurada",
    "Protesto de cheque proibido pelo motivo da devolução",
    "Falta assinatura do emitente no cheque",
    "Endereço do emitente igual ao do banco sacado",
    "Falta o motivo da devolução no cheque",
    "Falta assinatura do sacador no título",
    "Nome do apresentante incompleto ou incorreto",
    "Erro de preenchimento do título",
    "Título com direito de regresso vencido",
    "Título apresentado em duplicidade",
    "Título já protestado",
    "Letra de câmbio vencida sem aceite do sacado",
    "Falta declaração de saldo assinada no título",
    "Contrato de câmbio sem conta gráfica",
    "Ausência do documento físico",
    "Sacado falecido",
    "Sacado apresentou quitação do título",
    "Título de outra jurisdição territorial",
    "Título com emissão anterior à recuperação judicial do sacado",
    "Sacado consta na lista de falência",
    "Apresentante não aceita publicação de edital",
    "Dados do sacador em branco ou inválido",
    "Título sem autorização para protesto por edital",
    "Valor divergente entre título e comprovante",
    "Condomínio não pode ser protestado para fins falimentares",
    "Vedada a intimação por edital para protesto falimentar",
    "Dados do sacado em branco ou inválido",
    "Dados do Cedente em branco ou inválido",
};
static_assert(std::size(kDevolucao) == 70);

struct Letra {
    const char* codigo;
    const char* texto;
};
constexpr Letra kLetras[] = {
    {"A5", "A5 - Título Liquidado"},
    {"A8", "A8 - Título em processo de baixa"},
    {"C0", "C0 – Sistema Intermitente – Entre em contato com sua Cooperativa"},
    {"C1", "C1 - Situação do título não permite a operação"},
    {"C3", "C3 - Status do borderô inválido"},
    {"C4", "C4 - Nome do beneficiário inválido"},
    {"C5", "C5 - Documento do beneficiário inválido"},
    {"C6", "C6 - Instrução não atualizada"},
    {"C7", "C7 - Título não registrado na CIP"},
    {"C8", "C8 - Situação do borderô inválida"},
    {"C9", "C9 - Título inexistente"},
    {"C10", "C10 - Título já associado a um borderô"},
    {"D0", "D0 - Beneficiário sem autorização para desconto"},
    {"D1", "D1 - Título não descontável"},
    {"D2", "D2 - Título já descontado"},
    {"D3", "D3 - Título em processo de desconto"},
    {"E0", "E0 - Endereço do pagador inválido"},
    {"E1", "E1 - Número do endereço do pagador inválido"},
    {"E2", "E2 - Bairro do pagador inválido"},
    {"E3", "E3 - Cidade do pagador inválida"},
    {"E4", "E4 - UF do pagador inválida"},
    {"E5", "E5 - CEP do pagador inválido"},
    {"E6", "E6 - E-mail do pagador inválido"},
    {"E7", "E7 - E-mail do pagador não informado"},
    {"E8", "E8 - Protesto automático não permitido para a espécie"},
    {"E9", "E9 - Prazo de protesto automático inválido"},
    {"E10", "E10 - Protesto automático não permitido para o pagador"},
    {"E11", "E11 - Beneficiário sem autorização para protesto automático"},
    {"E12", "E12 - Protesto automático já cadastrado para o título"},
    {"E13", "E13 - Cancelamento de protesto automático não permitido"},
    {"E14", "E14 - Pagamento parcial não permitido para a espécie"},
    {"E15", "E15 - Quantidade de pagamentos parciais inválida"},
    {"E16", "E16 - Valor mínimo de pagamento parcial inválido"},
    {"E17", "E17 - Valor máximo de pagamento parcial inválido"},
    {"E18", "E18 - Percentual mínimo de pagamento parcial inválido"},
    {"E19", "E19 - Percentual máximo de pagamento parcial inválido"},
    {"E20", "E20 - Tipo de pagamento inválido"},
    {"E21", "E21 - Valor mínimo maior que o valor máximo"},
    {"E22", "E22 - Pagamento parcial não permitido para título com desconto"},
    {"E23", "E23 – Quantidade de pagamentos parciais, deve ser 99"},
    {"E24", "E24 - Pagamento parcial não permitido para título com protesto"},
    {"E25", "E25 - Modelo de calculo invalido para titulo com pagamentos parciais"},
};

constexpr Texto kCanais[] = {
    {0, "000 Sem informação relevante"}, {161, "161 Internet Banking"}, {162, "162 ATM"},
    {163, "163 Caixa"}, {164, "164 Retaguarda"}, {165, "165 Monitor de TED"},
    {166, "166 Compe"}, {167, "167 DDA"}, {168, "168 Banco Correspondente"},
    {190, "190 Lotérica"}, {234, "234 Agendamento"}, {268, "268 Mobile"},
    {308, "308 Cartório"}, {333, "333 Pix"},
};

bool c240(const TZUDaLayoutRemessa layout) { return layout == TZUDaLayoutRemessa::c240; }

} // namespace

TZUDaBancoUnicredES::TZUDaBancoUnicredES(TZUDaBanco* banco)
    : TZUDaBancoUnicredRS(banco)
{
    Digito = 8;
    Nome = QStringLiteral("UNICRED DO BRASIL");
    Numero = 136;
    TamanhoMaximoNossoNum = 10;
    TamanhoAgencia = 4;
    TamanhoConta = 10;
    TamanhoCarteira = 2;
    CodParametroMovimento = QStringLiteral("000");
    CodigosMoraAceitos = QStringLiteral("125");
    ModuloMultiplicadorFinal = 9;
    LayoutVersaoLote = 44;
    LayoutVersaoArquivo = 85;
}

QString TZUDaBancoUnicredES::DefineCarteiraNossoNumero(const TZUDaTitulo& titulo) const { return titulo.NossoNumero; }

QString TZUDaBancoUnicredES::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return titulo.NossoNumero + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

int TZUDaBancoUnicredES::DefinePosicaoNossoNumeroRetorno() const { return c240(layoutRemessa()) ? 39 : 71; }

QString TZUDaBancoUnicredES::DefineNossoNumeroRetorno(const QString& linha) const
{
    if (!c240(layoutRemessa()))
        return TZUDaBancoUnicredRS::DefineNossoNumeroRetorno(linha);
    return linha.mid(DefinePosicaoNossoNumeroRetorno() - 1, 19);
}

QString TZUDaBancoUnicredES::DefineSeuNumeroRetorno(const QString& linha) const
{
    return c240(layoutRemessa()) ? linha.mid(58, 15) : TZUDaBancoUnicredRS::DefineSeuNumeroRetorno(linha);
}

QString TZUDaBancoUnicredES::DefineNumeroDocumentoRetorno(const QString& linha) const
{
    return c240(layoutRemessa()) ? linha.mid(58, 15) : TZUDaBancoUnicredRS::DefineNumeroDocumentoRetorno(linha);
}

QString TZUDaBancoUnicredES::DefinerCnpjCPFRetorno240(const QString& linha) const
{
    return linha.mid(17, 1) == QLatin1String("1") ? linha.mid(21, 11) : linha.mid(18, 14);
}

void TZUDaBancoUnicredES::DefineRejeicaoComplementoRetorno(const QString& linha, TZUDaTitulo& titulo) const
{
    const QString codigo = linha.mid(213, 8).trimmed();
    titulo.MotivoRejeicaoComando << codigo;
    titulo.DescricaoMotivoRejeicaoComando << CodComplementoMovimento(codigo);
}

void TZUDaBancoUnicredES::DefineCanalLiquidacaoRetorno240(const QString& linha, TZUDaTitulo& titulo) const
{
    titulo.CodigoLiquidacao = linha.mid(107, 3);
    titulo.CodigoLiquidacaoDescricao = CodigoLiquidacaoDescricao(int(platform::longOrZero(titulo.CodigoLiquidacao)));
    // The field the generic reader took as other expenses holds the channel here.
    titulo.ValorOutrasDespesas = platform::Decimal(0);
}

TZUDaTipoOcorrencia TZUDaBancoUnicredES::CodOcorrenciaToTipo(int codOcorrencia) const
{
    return unicred::tipoRetorno(kRetorno, codOcorrencia);
}

QString TZUDaBancoUnicredES::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const { return unicred::codigoRetorno(kRetorno, tipo); }

// A remittance kind is told by its remittance code; a kind in neither table is unknown, not a
// confirmed instruction.
QString TZUDaBancoUnicredES::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    if (const char* t = textoDe(kTextosRemessa, int(platform::longOrZero(TipoOcorrenciaToCodRemessa(tipo)))))
        return QString::fromUtf8(t);
    return unicred::descricaoRetorno(kRetorno, kTextos, tipo);
}

QString TZUDaBancoUnicredES::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia, int codMotivo) const
{
    if (const char* t = textoDe(kOrigens, codMotivo))
        return QString::fromUtf8(t);
    return esquerda(QString::number(codMotivo), 2) + QStringLiteral(" – Evento Não Mapeado");
}

TZUDaTipoOcorrencia TZUDaBancoUnicredES::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessaLida, codOcorrencia);
}

QString TZUDaBancoUnicredES::TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const
{
    return unicred::codigoRemessa(kComandos, tipo, c240(layoutRemessa()));
}

QString TZUDaBancoUnicredES::CodComplementoMovimento(const QString& codigo) const
{
    if (codigo == QLatin1String("00"))
        return QStringLiteral("00 - Sem Complemento a informar");
    bool numero = false;
    const int n = codigo.toInt(&numero);
    if (numero) {
        if (n < 1)
            return {};
        if (const char* frase = unicred::fraseMotivo240(n))
            return esquerda(QString::number(n), 2) + QStringLiteral(" - ") + QString::fromUtf8(frase);
        if (n >= 101 && n <= 170)
            return QString::number(n) + QStringLiteral(" - ") + QString::fromUtf8(kDevolucao[n - 101]);
        return {};
    }
    for (const Letra& l : kLetras)
        if (codigo == QLatin1String(l.codigo))
            return QString::fromUtf8(l.texto);
    return {};
}

QString TZUDaBancoUnicredES::CodigoLiquidacaoDescricao(int canal) const
{
    const char* t = textoDe(kCanais, canal);
    return t ? QString::fromUtf8(t) : QString();
}

QString TZUDaBancoUnicredES::DefineCaucionada(const TZUDaTitulo& titulo) const
{
    if (Numero != 136 || LayoutVersaoArquivo != 85)
        return QStringLiteral(" ");
    const QString especie = titulo.EspecieDoc.trimmed().toUpper();
    if (especie == QLatin1String("31") || especie == QLatin1String("CC"))
        return QStringLiteral("N");
    return titulo.CaracTitulo == TZUDaCaracTitulo::tcCaucionada ? QStringLiteral("S") : QStringLiteral("N");
}

QString TZUDaBancoUnicredES::DefineCodigoProtestoNegativacao(const TZUDaTitulo& titulo) const
{
    switch (titulo.CodigoNegativacao) {
    case TZUDaCodigoNegativacao::cnProtestarCorrido: return QStringLiteral("1");
    case TZUDaCodigoNegativacao::cnProtestarUteis: return QStringLiteral("2");
    case TZUDaCodigoNegativacao::cnNaoProtestar: return QStringLiteral("3");
    case TZUDaCodigoNegativacao::cnNegativar: return QStringLiteral("4");
    case TZUDaCodigoNegativacao::cnNegativarUteis: return QStringLiteral("5");
    case TZUDaCodigoNegativacao::cnNaoNegativar: return QStringLiteral("6");
    default: return QStringLiteral("0");
    }
}

QString TZUDaBancoUnicredES::DefineCodigoJuros400(TZUDaCodigoJuros codigo, const platform::Decimal& valor) const
{
    if (valor.isZero())
        return QStringLiteral("5");
    switch (codigo) {
    case TZUDaCodigoJuros::cjValorDia: return QStringLiteral("1");
    case TZUDaCodigoJuros::cjTaxaMensal: return QStringLiteral("2");
    case TZUDaCodigoJuros::cjValorMensal: return QStringLiteral("3");
    case TZUDaCodigoJuros::cjTaxaDiaria: return QStringLiteral("4");
    default: return QStringLiteral("5");
    }
}

QString TZUDaBancoUnicredES::DefineCodigoDesconto400(TZUDaCodigoDesconto codigo) const
{
    return codigo == TZUDaCodigoDesconto::cdValorFixo ? QStringLiteral("1") : QStringLiteral("0");
}

QString TZUDaBancoUnicredES::DefineCodigoMulta400(TZUDaCodigoMulta codigo) const
{
    switch (codigo) {
    case TZUDaCodigoMulta::cmValorFixo: return QStringLiteral("1");
    case TZUDaCodigoMulta::cmPercentual: return QStringLiteral("2");
    default: return QStringLiteral("3");
    }
}

} // namespace kiv::finance::boleto
