// C6 CNAB 400: header, the 710-character detail with its message record, and the reader.

#include "TZUDaBancoC6.h"

#include "TipoDocumentoCnab_p.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using O = TZUDaTipoOcorrencia;

constexpr std::array kHeader{
    CnabField{1, 11, F::AlphaConst, "01REMESSA01"},
    CnabField{12, 8, F::AlphaConst, "COBRANCA"},
    CnabField{20, 7, F::AlphaConst, ""},
    CnabField{27, 12, F::ZeroText, "CodigoCedente"},
    CnabField{39, 8, F::AlphaConst, ""},
    CnabField{47, 30, F::Alpha, "Nome"},
    CnabField{77, 3, F::Numeric, "Banco"},
    CnabField{80, 15, F::AlphaConst, ""},
    CnabField{95, 6, F::Numeric, "Data"},
    CnabField{101, 8, F::AlphaConst, ""},
    CnabField{109, 12, F::Alpha, "Conta"},
    CnabField{121, 266, F::AlphaConst, ""},
    CnabField{387, 8, F::Numeric, "NumeroRemessa"},
    CnabField{395, 6, F::NumericConst, "000001"},
};
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

constexpr std::array kDetalhe{
    CnabField{1, 2, F::NumericConst, "10"},
    CnabField{3, 1, F::Numeric, "TipoInscricao"},
    CnabField{4, 14, F::ZeroText, "CNPJCPF"},
    CnabField{18, 12, F::Alpha, "Conta"},
    CnabField{30, 8, F::AlphaConst, ""},
    CnabField{38, 25, F::Alpha, "SeuNumero"},
    CnabField{63, 1, F::NumericConst, "0"},
    CnabField{64, 10, F::Numeric, "NossoNumero"},
    CnabField{74, 1, F::Alpha, "Digito"},
    CnabField{75, 8, F::AlphaConst, ""},
    CnabField{83, 3, F::Alpha, "BancoCarteira"},
    CnabField{86, 21, F::AlphaConst, ""},
    CnabField{107, 2, F::ZeroText, "Carteira"},
    CnabField{109, 2, F::Numeric, "Ocorrencia"},
    CnabField{111, 10, F::Alpha, "NumeroDocumento"},
    CnabField{121, 6, F::Numeric, "Vencimento"},
    CnabField{127, 13, F::Numeric, "Valor"},
    CnabField{140, 8, F::AlphaConst, ""},
    CnabField{148, 2, F::Alpha, "Especie"},
    CnabField{150, 1, F::Alpha, "Aceite"},
    CnabField{151, 6, F::Numeric, "DataDocumento"},
    CnabField{157, 4, F::ZeroText, "Instrucoes"},
    CnabField{161, 13, F::Numeric, "JurosDia"},
    CnabField{174, 6, F::Alpha, "DataDesconto"},
    CnabField{180, 13, F::Numeric, "Desconto"},
    CnabField{193, 6, F::Numeric, "DataMulta"},
    CnabField{199, 7, F::AlphaConst, ""},
    CnabField{206, 13, F::Numeric, "Abatimento"},
    CnabField{219, 2, F::Numeric, "TipoSacado"},
    CnabField{221, 14, F::ZeroText, "CNPJCPFSacado"},
    CnabField{235, 40, F::Alpha, "NomeSacado"},
    CnabField{275, 40, F::Alpha, "Endereco"},
    CnabField{315, 12, F::Alpha, "Bairro"},
    CnabField{327, 8, F::Alpha, "CEP"},
    CnabField{335, 15, F::Alpha, "Cidade"},
    CnabField{350, 2, F::Alpha, "UF"},
    CnabField{352, 30, F::Alpha, "Mensagem"},
    CnabField{382, 1, F::Numeric, "TemMulta"},
    CnabField{383, 2, F::Numeric, "Multa"},
    CnabField{385, 1, F::AlphaConst, ""},
    CnabField{386, 6, F::Numeric, "DataJuros"},
    CnabField{392, 2, F::Numeric, "DiasProtesto"},
    CnabField{394, 1, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
    CnabField{401, 2, F::Numeric, "TipoInscricao2"},
    CnabField{403, 14, F::ZeroText, "CNPJCPF"},
    CnabField{417, 40, F::Alpha, "NomeCedente"},
    CnabField{457, 40, F::Alpha, "EnderecoCedente"},
    CnabField{497, 15, F::Alpha, "CidadeCedente"},
    CnabField{512, 2, F::Alpha, "UFCedente"},
    CnabField{514, 8, F::Alpha, "CEPCedente"},
    CnabField{522, 120, F::Alpha, "Email"},
    CnabField{642, 6, F::Alpha, "DataDesconto2"},
    CnabField{648, 13, F::Alpha, "Desconto2"},
    CnabField{661, 6, F::Alpha, "DataDesconto3"},
    CnabField{667, 13, F::Alpha, "Desconto3"},
    CnabField{680, 1, F::Numeric, "TipoPagamento"},
    CnabField{681, 1, F::Alpha, "Limites"},
    CnabField{682, 13, F::Alpha, "Minimo"},
    CnabField{695, 13, F::Alpha, "Maximo"},
    CnabField{708, 1, F::AlphaConst, ""},
    CnabField{709, 2, F::Alpha, "Parcelas"},
};
static_assert(checkCnabLayout(kDetalhe, 710).check == CnabLayoutCheck::Ok);

constexpr std::array kMensagem{
    CnabField{1, 1, F::NumericConst, "2"},
    CnabField{2, 80, F::Alpha, "Linha1"},
    CnabField{82, 80, F::Alpha, "Linha2"},
    CnabField{162, 80, F::Alpha, "Linha3"},
    CnabField{242, 80, F::Alpha, "Linha4"},
    CnabField{322, 44, F::AlphaConst, ""},
    CnabField{366, 10, F::Alpha, "NumeroDocumento"},
    CnabField{376, 6, F::Numeric, "Vencimento"},
    CnabField{382, 13, F::Numeric, "Valor"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kMensagem, 400).check == CnabLayoutCheck::Ok);

constexpr std::array kDetalheRetorno{
    CnabField{1, 21, F::Alpha, "_"},
    CnabField{22, 3, F::Alpha, "Carteira3"},
    CnabField{25, 13, F::Alpha, "_"},
    CnabField{38, 25, F::Alpha, "SeuNumero"},
    CnabField{63, 44, F::Alpha, "_"},
    CnabField{107, 2, F::Alpha, "Carteira"},
    CnabField{109, 2, F::Alpha, "Ocorrencia"},
    CnabField{111, 6, F::Alpha, "DataOcorrencia"},
    CnabField{117, 10, F::Alpha, "NumeroDocumento"},
    CnabField{127, 20, F::Alpha, "_"},
    CnabField{147, 6, F::Alpha, "Vencimento"},
    CnabField{153, 13, F::Alpha, "ValorDocumento"},
    CnabField{166, 3, F::Alpha, "BancoLiquidacao"},
    CnabField{169, 4, F::Alpha, "AgenciaLiquidacao"},
    CnabField{173, 1, F::Alpha, "_"},
    CnabField{174, 2, F::Alpha, "Especie"},
    CnabField{176, 13, F::Alpha, "ValorDespesaCobranca"},
    CnabField{189, 13, F::Alpha, "ValorOutrasDespesas"},
    CnabField{202, 13, F::Alpha, "_"},
    CnabField{215, 13, F::Alpha, "ValorIOF"},
    CnabField{228, 13, F::Alpha, "ValorAbatimento"},
    CnabField{241, 13, F::Alpha, "ValorDesconto"},
    CnabField{254, 13, F::Alpha, "ValorRecebido"},
    CnabField{267, 13, F::Alpha, "ValorMoraJuros"},
    CnabField{280, 13, F::Alpha, "ValorOutrosCreditos"},
    CnabField{293, 3, F::Alpha, "_"},
    CnabField{296, 6, F::Alpha, "DataCredito"},
    CnabField{302, 99, F::Alpha, "_"},
};
static_assert(checkCnabLayout(kDetalheRetorno, 400).check == CnabLayoutCheck::Ok);

// The message joined into one text, each line trimmed.
QString mensagemUnida(const QStringList& linhas)
{
    QString texto;
    for (const QString& l : linhas) {
        if (!texto.isEmpty())
            texto += QLatin1Char(' ');
        texto += l.trimmed();
    }
    return texto;
}

QString brancos13() { return QString(13, QLatin1Char(' ')); }

// A date from 2000 on, or the filler the field takes for none.
QString dataDesde2000(const QDate& d, const QString& semData)
{
    return d.isValid() && d >= QDate(2000, 1, 1) ? ddmmaa(d) : semData;
}


} // namespace

const CnabRecord& TZUDaBancoC6::DetalheRetorno()
{
    static const CnabRecord registro(QStringLiteral("detalhe de retorno 400"), kDetalheRetorno, 400);
    return registro;
}

void TZUDaBancoC6::AjustarHeader(CnabValues& v) const
{
    const TZUDaCedente& c = cedente();
    v.insert(QStringLiteral("Conta"), c.Modalidade == QLatin1String("2") ? QString(12, QLatin1Char('0'))
                                                                          : exato(c.Conta() + c.ContaDigito, 12, "Conta"));
}

QString TZUDaBancoC6::NormalizarRegistro(const QString& registro) const { return maiusculasAscii(registro); }

void TZUDaBancoC6::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("header 400"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    CnabValues v{
        {QStringLiteral("CodigoCedente"), c.CodigoCedente.trimmed()},
        {QStringLiteral("Nome"), c.Nome},
        {QStringLiteral("Banco"), QString::number(Numero)},
        {QStringLiteral("Data"), ddmmaa(b.Relogio().date())},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
    };
    AjustarHeader(v);
    remessa << NormalizarRegistro(registro.write(v));
}

// The fields Pefisa fills otherwise.
void TZUDaBancoC6::AjustarDetalhe(const TZUDaTitulo& t, CnabValues& v) const
{
    const TZUDaCedente& c = cedente();
    const bool semParcelas =
        t.QtdePagamentoParcial == 0 || t.TipoPagamento == TTipo_Pagamento::tpNao_Aceita_Valor_Divergente;
    v.insert(QStringLiteral("Conta"), exato(c.Conta() + c.ContaDigito, 12, "Conta"));
    v.insert(QStringLiteral("BancoCarteira"), platform::longOrZero(t.Carteira) == 20 ? QString::number(Numero) : QStringLiteral("000"));
    v.insert(QStringLiteral("Especie"), esquerda(DefineEspecieDoc(t), 2, QLatin1Char(' ')));
    v.insert(QStringLiteral("Aceite"), QStringLiteral("N"));
    v.insert(QStringLiteral("DataDesconto"), t.ValorDesconto.isZero() ? QString(6, QLatin1Char(' ')) : dataDesde2000(t.DataDesconto, QString(6, QLatin1Char(' '))));
    v.insert(QStringLiteral("CEP"), t.Sacado.CEP);
    v.insert(QStringLiteral("Mensagem"), mensagemUnida(t.Mensagem).left(30));
    v.insert(QStringLiteral("Multa"), escalado(CalcularPadraoMulta(t), 0));
    v.insert(QStringLiteral("Parcelas"), semParcelas ? QStringLiteral("  ") : exato(QString::number(t.QtdePagamentoParcial), 2, "Quantidade de pagamentos parciais"));
}

QStringList TZUDaBancoC6::LinhasDaMensagem(const TZUDaTitulo& t) const
{
    // The first 30 characters go in the detail; the record holds the next 320.
    const QString resto = mensagemUnida(t.Mensagem).mid(30);
    if (resto.isEmpty())
        return {};
    if (resto.size() > 320)
        throw EZUDaBoleto(QStringLiteral("Mensagem com %1 caracteres não cabe na remessa (até 350)").arg(resto.size() + 30));
    return {resto.mid(0, 80), resto.mid(80, 80), resto.mid(160, 80), resto.mid(240, 80)};
}

QString TZUDaBancoC6::MontaInstrucoesCNAB400(const TZUDaTitulo& t, int nRegistro) const
{
    static const CnabRecord registro(QStringLiteral("mensagem 400"), kMensagem, 400);
    const QStringList linhas = LinhasDaMensagem(t);
    if (linhas.isEmpty())
        return {};
    return registro.write({
        {QStringLiteral("Linha1"), linhas.value(0)},
        {QStringLiteral("Linha2"), linhas.value(1)},
        {QStringLiteral("Linha3"), linhas.value(2)},
        {QStringLiteral("Linha4"), linhas.value(3)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento.isEmpty() ? t.SeuNumero : t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Sequencial"), QString::number(nRegistro + 1)},
    });
}

void TZUDaBancoC6::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("detalhe 710"), kDetalhe, 710);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    auto limite = [&](const platform::Decimal& valor, const platform::Decimal& percentual) {
        // A negative amount stands for the percentage, in hundredths.
        return valor.isZero() ? brancos13() : exato(centavos(valor < platform::Decimal(0) ? percentual : valor), 13, "Limite de pagamento");
    };
    const bool semLimites = t.ValorMinPagamento.isZero() || t.ValorMaxPagamento.isZero();
    CnabValues v{
        {QStringLiteral("TipoInscricao"), DefineTipoInscricao()},
        {QStringLiteral("TipoInscricao2"), DefineTipoInscricao()},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("SeuNumero"), t.SeuNumero.isEmpty() ? t.NumeroDocumento : t.SeuNumero},
        {QStringLiteral("NossoNumero"), t.NossoNumero},
        {QStringLiteral("Digito"), CalcularDigitoVerificador(t)},
        {QStringLiteral("Carteira"), t.Carteira},
        {QStringLiteral("Ocorrencia"), TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento.isEmpty() ? t.SeuNumero : t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Instrucoes"), DefineInstrucaoProtestoBaixa(t)},
        {QStringLiteral("JurosDia"), centavos(JurosDiarios(t))},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("DataMulta"), dataDesde2000(t.DataMulta, QStringLiteral("000000"))},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TemMulta"), t.PercentualMulta > 0 ? QStringLiteral("2") : QStringLiteral("0")},
        {QStringLiteral("DataJuros"), dataDesde2000(t.DataMoraJuros, QStringLiteral("000000"))},
        {QStringLiteral("DiasProtesto"), QString::number(t.DiasDeProtesto())},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
        {QStringLiteral("NomeCedente"), c.Nome},
        {QStringLiteral("EnderecoCedente"), c.Logradouro + QLatin1Char(' ') + c.NumeroRes + QLatin1Char(' ') + c.Complemento},
        {QStringLiteral("CidadeCedente"), c.Cidade},
        {QStringLiteral("UFCedente"), c.UF},
        {QStringLiteral("CEPCedente"), digitosDe(c.CEP)},
        {QStringLiteral("Email"), s.Email},
        {QStringLiteral("DataDesconto2"), dataDesde2000(t.DataDesconto2, QString(6, QLatin1Char(' ')))},
        {QStringLiteral("Desconto2"), t.ValorDesconto2 > platform::Decimal(0) ? exato(centavos(t.ValorDesconto2), 13, "Desconto 2") : brancos13()},
        {QStringLiteral("DataDesconto3"), dataDesde2000(t.DataDesconto3, QString(6, QLatin1Char(' ')))},
        {QStringLiteral("Desconto3"), t.ValorDesconto3 > platform::Decimal(0) ? exato(centavos(t.ValorDesconto3), 13, "Desconto 3") : brancos13()},
        {QStringLiteral("TipoPagamento"), DefineTipoPagamento(t.TipoPagamento)},
        {QStringLiteral("Limites"), semLimites ? QStringLiteral(" ") : t.PercentualMinPagamento > platform::Decimal(0) ? QStringLiteral("P") : QStringLiteral("V")},
        {QStringLiteral("Minimo"), limite(t.ValorMinPagamento, t.PercentualMinPagamento)},
        {QStringLiteral("Maximo"), limite(t.ValorMaxPagamento, t.PercentualMaxPagamento)},
    };
    v.insert(ValoresSacado(t));
    AjustarDetalhe(t, v);
    remessa << NormalizarRegistro(registro.write(v));
    const QString mensagem = MontaInstrucoesCNAB400(t, int(remessa.size()));
    if (!mensagem.isEmpty())
        remessa << NormalizarRegistro(mensagem);
}

CnabValues TZUDaBancoC6::ValoresSacado(const TZUDaTitulo& t) const
{
    const TZUDaSacado& s = t.Sacado;
    return {
        {QStringLiteral("TipoSacado"), DefineTipoSacado(t)},
        {QStringLiteral("CNPJCPFSacado"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("NomeSacado"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento},
        {QStringLiteral("Bairro"), s.Bairro},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
    };
}

void TZUDaBancoC6::LerDetalhesRetorno(const QStringList& retorno, const LerDetalhe& ler)
{
    TZUDaBoleto& b = boleto();
    b.ListadeBoletos().Clear();
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        if (!linha.startsWith(QLatin1Char('1')))
            continue;
        const CnabRecord::Read r = DetalheRetorno().read(linha);
        b.ErrosRetorno << r.errors;
        const LeitorCamposCnab l(r.values, i + 1, b.ErrosRetorno);
        ler(linha, l, b.CriarTituloNaLista());
    }
}

void TZUDaBancoC6::LerLiquidacao(const LeitorCamposCnab& l, TZUDaTitulo& t)
{
    const auto banco = l.inteiro("BancoLiquidacao");
    t.Liquidacao.Banco = banco ? int(*banco) : -1;
    t.Liquidacao.Agencia = l.texto("AgenciaLiquidacao");
    t.Liquidacao.Origem.clear();
}

void TZUDaBancoC6::ConferirBancoRetorno(const QStringList& retorno) const
{
    bool ok = false;
    const int banco = retorno.value(0).mid(76, 3).toInt(&ok);
    if (!ok || banco != Numero)
        throw EZUDaBoleto(boleto().NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + Nome);
}

void TZUDaBancoC6::LerValoresRetorno(const LeitorCamposCnab& l, TZUDaTitulo& t)
{
    t.SeuNumero = l.texto("SeuNumero");
    t.NumeroDocumento = l.texto("NumeroDocumento");
    t.DataOcorrencia = l.data("DataOcorrencia");
    const QDate vencimento = l.data("Vencimento");
    if (vencimento.isValid())
        t.setVencimento(vencimento);
    t.setValorDocumento(l.valor("ValorDocumento"));
    t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
    t.ValorAbatimento = l.valor("ValorAbatimento");
    t.ValorDesconto = l.valor("ValorDesconto");
    t.ValorRecebido = l.valor("ValorRecebido");
    t.ValorMoraJuros = l.valor("ValorMoraJuros");
    t.ValorOutrosCreditos = l.valor("ValorOutrosCreditos");
    t.DataCredito = l.data("DataCredito");
}

void TZUDaBancoC6::LerRetorno400(const QStringList& retorno)
{
    ConferirBancoRetorno(retorno);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    const QString& h = retorno.at(0);
    const CnabValues cabecalho{{QStringLiteral("Data"), h.mid(124, 6)}, {QStringLiteral("Numero"), h.mid(21, 5)}};
    const LeitorCamposCnab lh(cabecalho, 1, b.ErrosRetorno);
    if (const QDate d = lh.data("Data"); d.isValid())
        b.DataArquivo = d;
    b.NumeroArquivo = int(lh.inteiro("Numero").value_or(0));
    const QString codigo = h.mid(38, 12).trimmed();
    // The second line is a detail only when the file has one; a file of header and trailer has none.
    const QString primeira = retorno.size() > 2 ? retorno.at(1) : QString();
    if (b.LeCedenteRetorno) {
        c.Nome = h.mid(46, 30).trimmed();
        if (!primeira.isEmpty()) {
            c.setCNPJCPF(primeira.mid(3, 14).trimmed());
            c.setConta(primeira.mid(17, 11).trimmed());
            c.ContaDigito = primeira.mid(28, 1).trimmed();
            c.TipoInscricao = platform::longOrZero(primeira.mid(1, 2)) == 1 ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
        }
        c.CodigoCedente = codigo;
        c.setAgencia(QStringLiteral("0001"));
    }
    if (esquerda(c.CodigoCedente.trimmed(), 12) != codigo)
        throw EZUDaBoleto(QStringLiteral("O Código de cedente do arquivo %1 não é o mesmo do componente %2.").arg(codigo, c.CodigoCedente));
    LerDetalhesRetorno(retorno, [&](const QString& linha, const LeitorCamposCnab& l, TZUDaTitulo& t) {
        const int n = l.linha();
        t.setNossoNumero(linha.mid(62, 10));
        if (digitosDe(linha.mid(62, 10)) != linha.mid(62, 10))
            b.ErrosRetorno << QStringLiteral("Linha %1: nosso número não numérico: \"%2\"").arg(n).arg(linha.mid(62, 10));
        t.setCarteira(l.texto("Carteira"));
        const int codigoOcorrencia = l.codigo("Ocorrencia");
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigoOcorrencia);
        if (t.OcorrenciaOriginal.Tipo == O::toRetornoOutrasOcorrencias)
            t.OcorrenciaOriginal.CodigoLido = l.texto("Ocorrencia");
        const O tipo = t.OcorrenciaOriginal.Tipo;
        if (tipo == O::toRetornoBaixaRejeitada || tipo == O::toRetornoInstrucaoRejeitada || tipo == O::toRetornoRegistroRecusado) {
            for (int p = 377; p < 393; p += 4) {
                const QString motivo = linha.mid(p, 4);
                if (motivo.trimmed().isEmpty() || motivo == QLatin1String("0000"))
                    continue;
                if (digitosDe(motivo) != motivo) {
                    b.ErrosRetorno << QStringLiteral("Linha %1: motivo não numérico: \"%2\"").arg(n).arg(motivo);
                    continue;
                }
                t.MotivoRejeicaoComando << motivo;
                t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(tipo, motivo);
            }
        }
        LerValoresRetorno(l, t);
        if (const QString especie = especieDoRetorno(l.inteiro("Especie"), "OUT"); !especie.isEmpty())
            t.EspecieDoc = especie;
        switch (linha.size() > 107 ? linha.at(107).unicode() : u' ') {
        case u'1': t.CaracTitulo = TZUDaCaracTitulo::tcSimples; break;
        case u'2': t.CaracTitulo = TZUDaCaracTitulo::tcVinculada; break;
        case u'3': t.CaracTitulo = TZUDaCaracTitulo::tcCaucionada; break;
        case u'4': t.CaracTitulo = TZUDaCaracTitulo::tcDescontada; break;
        case u' ': case u'0': case u'5': case u'6': case u'7': case u'8': case u'9': break;
        default: b.ErrosRetorno << QStringLiteral("Linha %1: característica do título não numérica").arg(n);
        }
    });
}

} // namespace kiv::finance::boleto
