// Banco Bocom BBM: code and reason tables, the CNAB 400 header, detail of type 1 and message
// record of type 2. The type 7 record, the digit and the return reader are Bradesco's.

#include "TZUDaBancoBocomBBM.h"

#include "CabecalhoRemessaMX.h"
#include "LayoutBradesco.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <algorithm>
#include <array>
#include <span>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;
using F = CnabFill;
using platform::Decimal;

constexpr CodigoTipo kRetorno[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado}, {6, O::toRetornoLiquidado},
    {9, O::toRetornoBaixadoViaArquivo}, {10, O::toRetornoBaixadoInstAgencia}, {15, O::toRetornoLiquidadoEmCartorio},
    {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro}, {24, O::toRetornoEntradaRejeitaCEPIrregular},
    {27, O::toRetornoBaixaRejeitada}, {28, O::toRetornoDebitoTarifas}, {29, O::toRetornoOcorrenciasDoSacado},
    {30, O::toRetornoAlteracaoOutrosDadosRejeitada}, {32, O::toRetornoInstrucaoRejeitada},
    {35, O::toRetornoDesagendamentoDebitoAutomatico},
};
constexpr Texto kTextos[] = {
    {2, "02-Entrada Confirmada"},
    {3, "03-Entrada Rejeitada"},
    {6, "06-Liquidação Normal"},
    {9, "09-Baixado Automaticamente via Arquivo"},
    {10, "10-Baixado Conforme Instruções da Agência"},
    {15, "15-Liquidação em Cartório"},
    {17, "17-Liquidação após baixa ou Título não registrado"},
    {24, "24-Entrada Rejeitada por CEP Irregular"},
    {27, "27-Baixa Rejeitada"},
    {28, "28-Débito de tarifas/custas"},
    {29, "29-Ocorrências do Pagador"},
    {30, "30-Alteração de Outros Dados Rejeitados"},
    {32, "32-Instrução Rejeitada"},
    {35, "35-Desagendamento do débito automático"},
};
constexpr CodigoTipo kMovimento[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {9, O::toRemessaProtestar}, {18, O::toRemessaCancelarInstrucaoProtestoBaixa},
    {19, O::toRemessaCancelarInstrucaoProtesto}, {8, O::toRemessaAlterarNumeroControle}, {31, O::toRemessaOutrasOcorrencias},
    {7, O::toRemessaAlterarControleParticipante}, {23, O::toRemessaTransferenciaCarteira},
    {24, O::toRemessaDevTransferenciaCarteira}, {3, O::toRemessaProtestoFinsFalimentares}, {20, O::toRemessaAlterarValorTitulo},
};

// The reasons the bank gives under each kind, mostly in Bradesco's words.
constexpr int kOutrosDados[] = {1, 4, 5, 8, 15, 16, 17, 18, 24, 26, 27, 28, 29, 30, 31, 32, 33,
                                34, 38, 39, 40, 42, 46, 48, 53, 54, 57, 58, 60, 79, 80, 85, 88, 91};
constexpr int kInstAgencia[] = {0, 14, 15, 16, 20};
constexpr int kViaArquivo[] = {0, 10};
constexpr int kBaixaRejeitada[] = {4, 7, 8, 10, 15, 40, 42, 60, 77, 85};
constexpr int kComandoRecusado[] = {1,  2,  4,  5,  7,  8,  10, 15, 16, 17, 18, 20, 21, 22, 24, 28, 29, 30, 31, 33,
                                    34, 36, 38, 39, 40, 41, 42, 45, 46, 47, 48, 50, 53, 60, 85, 86, 94, 97, 98, 99};
constexpr int kDesagendamento[] = {81, 82, 83, 84};
constexpr int kCep[] = {48};
constexpr int kLiquidado[] = {0, 15, 42};
constexpr int kLiquidadoCartorio[] = {0, 15};
constexpr int kSacado[] = {78, 116};
constexpr int kConfirmado[] = {0,  1,  4,  15, 17, 21, 24, 38, 39, 43, 45, 46, 47, 48, 50,
                               53, 54, 67, 68, 69, 70, 71, 72, 73, 75, 76, 86, 89, 90};
constexpr int kRecusado[] = {2,  3,  4,  5,  7,  8,  9,  10, 13, 16, 18, 20, 21, 22, 24, 28, 38,
                             44, 45, 46, 47, 48, 50, 63, 65, 66, 68, 69, 70, 71, 72, 73, 74, 75};

constexpr auto kTarifas = [] {
    std::array<int, 102> codigos{};
    int n = 0;
    for (int c = 2; c <= 107; ++c)
        if (c <= 6 || c == 8 || c >= 12)
            codigos[size_t(n++)] = c;
    return codigos;
}();

// The bank's own words where they differ from Bradesco's.
constexpr Texto kBaixaRejeitadaTextos[] = {{7, "07-Agencia/Conta/Digito invalidos"}};
constexpr Texto kComandoRecusadoTextos[] = {
    {97, "97-Instrução não permitida título negativado"},
    {98, "98-Inclusão bloqueada face a determinação judicial"},
    {99, "99-Telefone beneficiário não informado / inconsistente"}};
constexpr Texto kConfirmadoTextos[] = {{0, "00-Ocorrencia aceita"}, {54, "54-Beneficiário Final não informado"},
                                       {76, "76-Banco aguarda cópia autenticada do documento"}};
constexpr Texto kRecusadoTextos[] = {{9, "Nosso numero duplicado"}};

constexpr layoutbradesco::GrupoMotivos kGrupos[] = {
    {O::toRetornoAlteracaoOutrosDadosRejeitada, kOutrosDados, {}}, {O::toRetornoBaixadoInstAgencia, kInstAgencia, {}},
    {O::toRetornoBaixadoViaArquivo, kViaArquivo, {}}, {O::toRetornoBaixaRejeitada, kBaixaRejeitada, kBaixaRejeitadaTextos},
    {O::toRetornoComandoRecusado, kComandoRecusado, kComandoRecusadoTextos}, {O::toRetornoDebitoTarifas, kTarifas, {}},
    {O::toRetornoDesagendamentoDebitoAutomatico, kDesagendamento, {}}, {O::toRetornoEntradaRejeitaCEPIrregular, kCep, {}},
    {O::toRetornoLiquidado, kLiquidado, {}}, {O::toRetornoLiquidadoAposBaixaOuNaoRegistro, kLiquidadoCartorio, {}},
    {O::toRetornoLiquidadoEmCartorio, kLiquidadoCartorio, {}}, {O::toRetornoOcorrenciasDoSacado, kSacado, {}},
    {O::toRetornoRegistroConfirmado, kConfirmado, kConfirmadoTextos}, {O::toRetornoRegistroRecusado, kRecusado, kRecusadoTextos},
};

bool listado(O tipo, int codigo)
{
    for (const layoutbradesco::GrupoMotivos& g : kGrupos)
        if (g.tipo == tipo)
            return std::find(g.codigos.begin(), g.codigos.end(), codigo) != g.codigos.end();
    return false;
}

constexpr std::array kDetalhe{
    CnabField{1, 1, F::NumericConst, "1"},
    CnabField{2, 20, F::NumericConst, "00000000000000000000"},
    CnabField{22, 3, F::Numeric, "Carteira"},
    CnabField{25, 5, F::Numeric, "Agencia"},
    CnabField{30, 7, F::Numeric, "Conta"},
    CnabField{37, 1, F::ZeroText, "ContaDigito"},
    CnabField{38, 25, F::Alpha, "SeuNumero"},
    CnabField{63, 3, F::NumericConst, "237"},
    CnabField{66, 1, F::Numeric, "CampoMulta"},
    CnabField{67, 4, F::Numeric, "PercentualMulta"},
    CnabField{71, 11, F::Numeric, "NossoNumero"},
    CnabField{82, 1, F::Alpha, "Digito"},
    CnabField{83, 10, F::Numeric, "DescontoDia"},
    CnabField{93, 1, F::Alpha, "CarteiraEnvio"},
    CnabField{94, 1, F::AlphaConst, "N"},
    CnabField{95, 14, F::AlphaConst, ""},
    CnabField{109, 2, F::Numeric, "Ocorrencia"},
    CnabField{111, 10, F::Alpha, "NumeroDocumento"},
    CnabField{121, 6, F::Numeric, "Vencimento"},
    CnabField{127, 13, F::Numeric, "Valor"},
    CnabField{140, 8, F::NumericConst, "00000000"},
    CnabField{148, 2, F::Alpha, "Especie"},
    CnabField{150, 1, F::AlphaConst, "N"},
    CnabField{151, 6, F::Numeric, "DataDocumento"},
    CnabField{157, 4, F::ZeroText, "Instrucoes"},
    CnabField{161, 13, F::Numeric, "Mora"},
    CnabField{174, 6, F::Numeric, "DataDesconto"},
    CnabField{180, 13, F::Numeric, "Desconto"},
    CnabField{193, 13, F::Numeric, "IOF"},
    CnabField{206, 13, F::Numeric, "Abatimento"},
    CnabField{219, 2, F::Numeric, "TipoSacado"},
    CnabField{221, 14, F::ZeroText, "CNPJCPF"},
    CnabField{235, 40, F::Alpha, "NomeSacado"},
    CnabField{275, 40, F::Alpha, "Endereco"},
    CnabField{315, 12, F::Alpha, "MensagemSacado"},
    CnabField{327, 8, F::Alpha, "CEP"},
    CnabField{335, 15, F::ZeroText, "CNPJAvalista"},
    CnabField{350, 2, F::AlphaConst, ""},
    CnabField{352, 43, F::Alpha, "Avalista"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

constexpr std::array kMensagem{
    CnabField{1, 1, F::NumericConst, "2"},
    CnabField{2, 80, F::Alpha, "Mensagem1"},
    CnabField{82, 80, F::Alpha, "Mensagem2"},
    CnabField{162, 80, F::Alpha, "Mensagem3"},
    CnabField{242, 80, F::Alpha, "Mensagem4"},
    CnabField{322, 6, F::Numeric, "DataDesconto2"},
    CnabField{328, 13, F::Numeric, "Desconto2"},
    CnabField{341, 6, F::Numeric, "DataDesconto3"},
    CnabField{347, 13, F::Numeric, "Desconto3"},
    CnabField{360, 7, F::AlphaConst, ""},
    CnabField{367, 3, F::Numeric, "Carteira"},
    CnabField{370, 5, F::Numeric, "Agencia"},
    CnabField{375, 7, F::Numeric, "Conta"},
    CnabField{382, 1, F::Alpha, "ContaDigito"},
    CnabField{383, 11, F::Numeric, "NossoNumero"},
    CnabField{394, 1, F::Alpha, "Digito"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kMensagem, 400).check == CnabLayoutCheck::Ok);

QString numeroDe(const QString& t) { return QString::number(inteiroOuZero(t)); }

QString dataDesde2000(const QDate& d) { return d.isValid() && d >= QDate(2000, 1, 1) ? ddmmaa(d) : QStringLiteral("000000"); }

} // namespace

TZUDaBancoBocomBBM::TZUDaBancoBocomBBM(TZUDaBanco* banco)
    : TZUDaBancoBradesco(banco)
{
    NumeroCorrespondente = 107;
    Numero = 237;
    DensidadeGravacao = QStringLiteral("01600000");
    OrientacoesBanco = QStringList{QStringLiteral("Crédito cedido ao BANCO BOCOM BBM S/A. Pagamento somente por este boleto.")};
}

TZUDaTipoOcorrencia TZUDaBancoBocomBBM::CodOcorrenciaToTipo(int codOcorrencia) const
{
    return tipoRetorno(kRetorno, {}, codOcorrencia);
}

QString TZUDaBancoBocomBBM::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = porTipo(kRetorno, tipo);
    return e ? esquerda(QString::number(e->codigo), 2) : QString();
}

QString TZUDaBancoBocomBBM::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    const QString codigo = TipoOcorrenciaToCod(tipo);
    const char* t = codigo.isEmpty() ? nullptr : textoDe(kTextos, codigo.toInt());
    return t ? QString::fromUtf8(t) : QString();
}

QString TZUDaBancoBocomBBM::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const
{
    bool ok = false;
    const int codigo = codMotivo.trimmed().toInt(&ok);
    // What the table does not list keeps the code as the file gave it.
    if (!ok || !listado(tipo, codigo))
        return codMotivo + QStringLiteral(" - Outros Motivos");
    return layoutbradesco::motivo(kGrupos, tipo, codigo);
}

QString TZUDaBancoBocomBBM::TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = porTipo(kMovimento, tipo);
    return esquerda(QString::number(e ? e->codigo : 1), 2);
}

void TZUDaBancoBocomBBM::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    const TZUDaBoleto& b = boleto();
    // The file goes in the name of the first title's guarantor when it has one.
    QString nome = b.Cedente().Nome;
    if (b.ListadeBoletos().Count() > 0 && !b.ListadeBoletos().Objects(0).Sacado.SacadoAvalista.NomeAvalista.isEmpty())
        nome = b.ListadeBoletos().Objects(0).Sacado.SacadoAvalista.NomeAvalista;
    const QDate data = b.DataArquivo.isValid() ? b.DataArquivo : b.Relogio().date();
    remessa << layoutbradesco::cabecalhoMX({b.Cedente().CodigoCedente, nome, QString::number(Numero), Nome, data, numeroRemessa});
}

QString TZUDaBancoBocomBBM::GerarRegistroHeader240(int)
{
    throw EZUDaBoleto(QStringLiteral("Não permitido para o layout deste banco."));
}

void TZUDaBancoBocomBBM::LerRetorno240(const QStringList&)
{
    throw EZUDaBoleto(QStringLiteral("Não permitido para o layout deste banco."));
}

QString TZUDaBancoBocomBBM::MontarRegistroTransacao400(const TZUDaTitulo& t, const QStringList& remessa) const
{
    static const CnabRecord registro(QStringLiteral("detalhe 400 Bocom BBM"), kDetalhe, 400);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const NossoNumeroEDigito nn = DefineNossoNumeroEDigito(t);
    // An NF-e key has no place in a 400 record: the bank refuses a longer line.
    return maiusculasAscii(registro.write({
        {QStringLiteral("Carteira"), numeroDe(t.Carteira)},
        {QStringLiteral("Agencia"), numeroDe(digitosDe(c.Agencia()))},
        {QStringLiteral("Conta"), numeroDe(digitosDe(c.Conta()))},
        {QStringLiteral("ContaDigito"), c.ContaDigito.trimmed()},
        {QStringLiteral("SeuNumero"), t.SeuNumero.isEmpty() ? t.NumeroDocumento : t.SeuNumero},
        {QStringLiteral("CampoMulta"), t.PercentualMulta > 0 ? QStringLiteral("2") : QStringLiteral("0")},
        {QStringLiteral("PercentualMulta"), (CalcularPercentualMulta(t) * Decimal(100)).round(0).toString()},
        {QStringLiteral("NossoNumero"), nn.nossoNumero},
        {QStringLiteral("Digito"), nn.digito},
        {QStringLiteral("DescontoDia"), centavos(t.ValorDescontoAntDia)},
        {QStringLiteral("CarteiraEnvio"), DefineCarteiraEnvio(t)},
        {QStringLiteral("Ocorrencia"), TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento.isEmpty() ? t.SeuNumero : t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), DefineEspecieDoc(t)},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Instrucoes"), DefineInstrucaoProtestoBaixa(t)},
        {QStringLiteral("Mora"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), dataDesde2000(t.DataDesconto)},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), DefineTipoSacado(t)},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("NomeSacado"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento + QLatin1Char(' ')
                                         + s.Bairro},
        {QStringLiteral("MensagemSacado"), s.Mensagem},
        {QStringLiteral("CEP"), s.CEP},
        {QStringLiteral("CNPJAvalista"), letrasEDigitos(s.SacadoAvalista.CNPJCPF)},
        {QStringLiteral("Avalista"), s.SacadoAvalista.NomeAvalista},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    }));
}

QString TZUDaBancoBocomBBM::MontaInstrucoesCNAB400(const TZUDaTitulo& t, int nRegistro) const
{
    static const CnabRecord registro(QStringLiteral("mensagem 400 Bocom BBM"), kMensagem, 400);
    if (t.Mensagem.size() <= 1)
        return {};
    // A line the record has no room for would be lost without a word.
    if (t.Mensagem.size() > 5)
        throw EZUDaBoleto(QStringLiteral("Mensagem com %1 linhas: o registro leva da 2ª à 5ª").arg(t.Mensagem.size()));
    const TZUDaCedente& c = cedente();
    const NossoNumeroEDigito nn = DefineNossoNumeroEDigito(t);
    CnabValues v{
        {QStringLiteral("DataDesconto2"), ddmmaa(t.DataDesconto2)},
        {QStringLiteral("Desconto2"), centavos(t.ValorDesconto2)},
        {QStringLiteral("DataDesconto3"), ddmmaa(t.DataDesconto3)},
        {QStringLiteral("Desconto3"), centavos(t.ValorDesconto3)},
        {QStringLiteral("Carteira"), numeroDe(t.Carteira)},
        {QStringLiteral("Agencia"), numeroDe(digitosDe(c.Agencia()))},
        {QStringLiteral("Conta"), numeroDe(digitosDe(c.Conta()))},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("NossoNumero"), nn.nossoNumero},
        {QStringLiteral("Digito"), nn.digito},
        {QStringLiteral("Sequencial"), QString::number(nRegistro + 1)},
    };
    for (int i = 1; i < t.Mensagem.size(); ++i)
        v.insert(QStringLiteral("Mensagem%1").arg(i), t.Mensagem.at(i));
    return registro.write(v);
}

} // namespace kiv::finance::boleto
