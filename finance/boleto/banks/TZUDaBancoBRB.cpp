#include "TZUDaBancoBRB.h"

#include "TipoDocumentoCnab_p.h"

#include "ChaveAsbace.h"
#include "ValoresRetorno400_p.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using O = TZUDaTipoOcorrencia;

constexpr ocorrencias::CodigoTipo kRetorno[] = {
    {0, O::toRetornoBaixadoPorDevolucao}, {2, O::toRetornoRegistroConfirmado}, {5, O::toRetornoLiquidadoSemRegistro},
    {6, O::toRetornoLiquidado},           {9, O::toRetornoLiquidado},
};

constexpr int kTamanhoHeaderDCB = 39;

constexpr std::array kDetalhe{
    CnabField{1, 2, F::NumericConst, "01"},
    CnabField{3, 3, F::Numeric, "Agencia"},
    CnabField{6, 6, F::Numeric, "Conta"},
    CnabField{12, 1, F::Numeric, "ContaDigito"},
    CnabField{13, 14, F::Alpha, "CNPJCPF"},
    CnabField{27, 35, F::Alpha, "Nome"},
    CnabField{62, 35, F::Alpha, "Endereco"},
    CnabField{97, 15, F::Alpha, "Cidade"},
    CnabField{112, 2, F::Alpha, "UF"},
    CnabField{114, 8, F::Numeric, "CEP"},
    CnabField{122, 1, F::Numeric, "TipoSacado"},
    CnabField{123, 13, F::Alpha, "SeuNumero"},
    CnabField{136, 1, F::ZeroText, "Modalidade"},
    CnabField{137, 8, F::Numeric, "DataDocumento"},
    CnabField{145, 2, F::Numeric, "Especie"},
    CnabField{147, 7, F::NumericConst, "0002070"},
    CnabField{154, 4, F::ZeroText, "Convenio"},
    CnabField{158, 30, F::AlphaConst, ""},
    CnabField{188, 8, F::Numeric, "Vencimento"},
    CnabField{196, 14, F::Numeric, "Valor"},
    CnabField{210, 12, F::Numeric, "NossoNumero"},
    CnabField{222, 2, F::Numeric, "CodigoJuros"},
    CnabField{224, 14, F::Numeric, "Juros"},
    CnabField{238, 14, F::Numeric, "Abatimento"},
    CnabField{252, 2, F::Numeric, "CodigoDesconto"},
    CnabField{254, 8, F::Numeric, "DataDesconto"},
    CnabField{262, 14, F::Numeric, "Desconto"},
    CnabField{276, 2, F::Numeric, "Instrucao1"},
    CnabField{278, 2, F::Numeric, "Dias1"},
    CnabField{280, 2, F::Numeric, "Instrucao2"},
    CnabField{282, 2, F::Numeric, "Dias2"},
    CnabField{284, 5, F::Numeric, "Multa"},
    CnabField{289, 40, F::Alpha, "NomeCedente"},
    CnabField{329, 72, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

constexpr std::array kDetalheRetorno{
    CnabField{1, 70, F::Alpha, "_"},
    CnabField{71, 12, F::Alpha, "NossoNumero"},
    CnabField{83, 10, F::Alpha, "_"},
    CnabField{93, 13, F::Alpha, "SeuNumero"},
    CnabField{106, 3, F::Alpha, "_"},
    CnabField{109, 2, F::Alpha, "Ocorrencia"},
    CnabField{111, 8, F::Alpha, "DataOcorrencia"},
    CnabField{119, 10, F::Alpha, "_"},
    CnabField{129, 12, F::Alpha, "NumeroDocumento"},
    CnabField{141, 8, F::Alpha, "_"},
    CnabField{149, 8, F::Alpha, "Vencimento"},
    CnabField{157, 13, F::Alpha, "ValorDocumento"},
    CnabField{170, 10, F::Alpha, "_"},
    CnabField{180, 13, F::Alpha, "ValorDespesaCobranca"},
    CnabField{193, 13, F::Alpha, "_"},
    CnabField{206, 13, F::Alpha, "ValorMoraJuros"},
    CnabField{219, 13, F::Alpha, "ValorIOF"},
    CnabField{232, 13, F::Alpha, "ValorAbatimento"},
    CnabField{245, 13, F::Alpha, "ValorDesconto"},
    CnabField{258, 13, F::Alpha, "ValorRecebido"},
    CnabField{271, 13, F::Alpha, "_"},
    CnabField{284, 13, F::Alpha, "ValorOutrosCreditos"},
    CnabField{297, 3, F::Alpha, "_"},
    CnabField{300, 8, F::Alpha, "DataBaixa"},
    CnabField{308, 93, F::Alpha, "_"},
};
static_assert(checkCnabLayout(kDetalheRetorno, 400).check == CnabLayoutCheck::Ok);

// A number of the header, refused when it is not digits or does not fit.
QString numero(const QString& v, int n, const char* campo)
{
    if (!std::all_of(v.cbegin(), v.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        throw EZUDaBoleto(QStringLiteral("%1 \"%2\" não é numérico").arg(QString::fromUtf8(campo), v));
    return exato(v, n, campo);
}

QString dias(qint64 n, const char* campo) { return exato(QString::number(n), 2, campo); }

struct Instrucoes {
    QString juros, primeira, dias1, segunda, dias2;
};

// The two instruction places: interest and fine first, then the payment limit where a place is
// free, and the protest first of all, pushing what was first into the second place.
Instrucoes instrucoes(const TZUDaTitulo& t)
{
    const QString zero = QStringLiteral("00");
    Instrucoes r{zero, zero, zero, zero, zero};
    if (t.ValorMoraJuros > 0) {
        r.juros = QStringLiteral("50");
        r.primeira = QStringLiteral("01");
    }
    if (t.PercentualMulta > 0)
        r.segunda = QStringLiteral("03");
    const QDate venc = t.Vencimento();
    if (t.DataLimitePagto.isValid()) {
        const QString codigo = venc != t.DataLimitePagto ? QStringLiteral("94") : QStringLiteral("13");
        const QString d = venc.isValid() ? dias(std::llabs(venc.daysTo(t.DataLimitePagto)), "Dias até a data limite") : zero;
        if (r.primeira == zero) {
            r.primeira = codigo;
            r.dias1 = d;
        } else if (r.segunda == zero) {
            r.segunda = codigo;
            r.dias2 = d;
        }
    }
    if (t.DataProtesto().isValid() && venc.isValid() && t.DataProtesto() > venc) {
        const qint64 n = t.TipoDiasProtesto() == TZUDaTipoDiasIntrucao::diUteis ? t.DiasDeProtesto() : venc.daysTo(t.DataProtesto());
        const QString d = dias(n, "Dias de protesto");
        if (r.primeira.trimmed() != zero) {
            r.segunda = r.primeira;
            r.dias2 = r.dias1;
        }
        r.primeira = QStringLiteral("09");
        r.dias1 = d;
    }
    return r;
}

QString especie(const QString& e)
{
    static constexpr cnab::EspecieCodigo kEspecies[] = {{"DM", "21"}, {"NP", "22"}, {"RC", "25"}, {"DP", "31"}};
    return cnab::codigoDaEspecie(kEspecies, e, cnab::Sigla::QualquerCaixa, {.codigo = "39"});
}

QString tipoPessoa(TZUDaPessoa p)
{
    return p == TZUDaPessoa::pFisica ? QStringLiteral("1") : p == TZUDaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("9");
}

} // namespace

TZUDaBancoBRB::TZUDaBancoBRB(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 1;
    Nome = QStringLiteral("BRB");
    Numero = 70;
    TamanhoMaximoNossoNum = 12;
    TamanhoAgencia = 3;
    TamanhoConta = 6;
    TamanhoCarteira = 3;
    LayoutVersaoArquivo = 75;
}

TZUDaTipoOcorrencia TZUDaBancoBRB::CodOcorrenciaToTipo(int codOcorrencia) const
{
    const ocorrencias::CodigoTipo* e = ocorrencias::porCodigo(kRetorno, codOcorrencia);
    return e ? e->tipo : O::toRetornoOutrasOcorrencias;
}

QString TZUDaBancoBRB::MontarChaveASBACE(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    const QString modalidade = c.Modalidade.trimmed();
    if (modalidade.isEmpty())
        throw EZUDaBoleto(QStringLiteral("Campo Modalidade não informado, impossivel continuar."));
    const QString nn = titulo.NossoNumero.trimmed();
    if (nn.isEmpty() || !std::all_of(nn.cbegin(), nn.cend(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; }))
        throw EZUDaBoleto(QStringLiteral("Nosso número \"%1\" deve ter só dígitos").arg(titulo.NossoNumero));
    // Leading zeros do not count: the key holds six digits of the sequential.
    const QString sequencial = QString::number(nn.toLongLong());
    return asbace::chave(QStringLiteral("000") + exato(digitosDe(c.Agencia()), 3, "Agência")
                         + exato(digitosDe(c.Conta()), 6, "Conta") + exato(c.ContaDigito.trimmed(), 1, "Dígito da conta")
                         + exato(modalidade, 1, "Modalidade") + exato(sequencial, 6, "Nosso número")
                         + esquerda(QString::number(Numero), 3));
}

QString TZUDaBancoBRB::CalculaDigitosChaveASBACE(const QString& chave23) { return asbace::chave(chave23).right(2); }

QString TZUDaBancoBRB::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const { return MontarChaveASBACE(titulo); }

QString TZUDaBancoBRB::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const { return MontarChaveASBACE(titulo).mid(13, 12); }

QString TZUDaBancoBRB::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    bool ok = false;
    const qlonglong conta = c.Conta().trimmed().toLongLong(&ok);
    if (!ok)
        throw EZUDaBoleto(QStringLiteral("Conta \"%1\" não é numérica").arg(c.Conta()));
    // Six digits at least, in groups of three as the bank prints them.
    QString digitos = QString::number(conta).rightJustified(6, QLatin1Char('0'));
    for (qsizetype i = digitos.size() - 3; i > 0; i -= 3)
        digitos.insert(i, QLatin1Char('.'));
    return QStringLiteral("000-") + esquerda(c.Agencia(), 3) + QLatin1Char('.') + digitos + QLatin1Char('-')
        + esquerda(c.ContaDigito, 1);
}

int TZUDaBancoBRB::TamanhoDoRegistroRemessa(int linha, const QString&) const
{
    return linha == 0 && layoutRemessa() == TZUDaLayoutRemessa::c400 ? kTamanhoHeaderDCB : TamanhoRegistroRemessa();
}

void TZUDaBancoBRB::GerarRegistroHeader400(int, QStringList& remessa)
{
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    const QDateTime agora = b.Relogio();
    remessa << maiusculasAscii(QStringLiteral("DCB001") + numero(QString::number(LayoutVersaoArquivo), 3, "Versão do arquivo")
                               + numero(digitosDe(c.Agencia()), 3, "Agência") + numero(digitosDe(c.Conta()), 6, "Conta")
                               + numero(c.ContaDigito.trimmed(), 1, "Dígito da conta") + agora.date().toString(QStringLiteral("yyyyMMdd"))
                               + agora.time().toString(QStringLiteral("HHmmss"))
                               + numero(QString::number(b.ListadeBoletos().Count() + 1), 6, "Quantidade de registros"));
}

void TZUDaBancoBRB::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("detalhe DCB BRB"), kDetalhe, 400);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const Instrucoes in = instrucoes(t);
    bool ok = false;
    const int modalidade = c.Modalidade.trimmed().toInt(&ok);
    const bool comNossoNumero = !ok || modalidade == 1 || modalidade == 2;
    const bool comDesconto = t.ValorDesconto > platform::Decimal(0);
    const QString convenio = c.Convenio.trimmed();
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("Agencia"), c.Agencia()},
        {QStringLiteral("Conta"), c.Conta()},
        {QStringLiteral("ContaDigito"), c.ContaDigito.trimmed()},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("Nome"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QStringLiteral(", ") + s.Numero + QLatin1Char(' ') + s.Complemento},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("CEP"), exatoADireita(digitosDe(s.CEP), 8, "CEP")},
        {QStringLiteral("TipoSacado"), tipoPessoa(s.Pessoa)},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("Modalidade"), c.Modalidade.trimmed()},
        {QStringLiteral("DataDocumento"), ddmmaaaa(t.DataDocumento)},
        {QStringLiteral("Especie"), especie(t.EspecieDoc)},
        // A short agreement keeps its value with zeros in front, never a short record.
        {QStringLiteral("Convenio"), convenio.isEmpty() ? QStringLiteral("0050") : convenio},
        {QStringLiteral("Vencimento"), ddmmaaaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("NossoNumero"), comNossoNumero ? MontarCampoNossoNumero(t) : QStringLiteral("0")},
        {QStringLiteral("CodigoJuros"), in.juros},
        {QStringLiteral("Juros"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("CodigoDesconto"), comDesconto ? QStringLiteral("53") : QStringLiteral("00")},
        {QStringLiteral("DataDesconto"), comDesconto ? ddmmaaaa(t.DataDesconto) : QStringLiteral("0")},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("Instrucao1"), in.primeira},
        {QStringLiteral("Dias1"), in.dias1},
        {QStringLiteral("Instrucao2"), in.segunda},
        {QStringLiteral("Dias2"), in.dias2},
        {QStringLiteral("Multa"), escalado(t.PercentualMulta)},
        {QStringLiteral("NomeCedente"), c.Nome},
    }));
}

QString TZUDaBancoBRB::GerarRegistroHeader240(int)
{
    throw EZUDaBoleto(QStringLiteral("O %1 não tem remessa CNAB 240: use o layout CNAB 400").arg(Nome));
}

void TZUDaBancoBRB::LerRetorno400(const QStringList& retorno)
{
    static const CnabRecord detalhe(QStringLiteral("detalhe de retorno BRB"), kDetalheRetorno, 400);
    TZUDaBoleto& b = boleto();
    if (retorno.isEmpty() || retorno.at(0).mid(2, 7).toUpper() != QLatin1String("RETORNO"))
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    const CnabValues cabecalho{{QStringLiteral("DataArquivo"), retorno.at(0).mid(94, 8)}};
    b.DataArquivo = LeitorCamposCnab(cabecalho, 1, b.ErrosRetorno).data("DataArquivo");

    cnab400::lerDetalhes(b, retorno, detalhe, [this](const LeitorCamposCnab& l, TZUDaTitulo& t) {
        t.SeuNumero = l.texto("SeuNumero");
        t.NumeroDocumento = l.texto("NumeroDocumento");
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(l.codigo("Ocorrencia"));
        t.DataOcorrencia = l.data("DataOcorrencia");
        if (const QDate d = l.data("Vencimento"); d.isValid())
            t.setVencimento(d);
        t.setValorDocumento(l.valor("ValorDocumento"));
        cnab400::lerValoresDetalhe(l, t);
        t.NossoNumero = l.texto("NossoNumero");
        if (const QDate d = l.data("DataBaixa"); d.isValid())
            t.DataBaixa = d;
    });
}

} // namespace kiv::finance::boleto
