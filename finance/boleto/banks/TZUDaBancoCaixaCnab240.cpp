// Caixa (SIGCB) CNAB 240: headers, segments P, Q, R and S, trailers and the return reader.

#include "TZUDaBancoCaixa.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/Remessa240_p.h"
#include "finance/boleto/RetornoCnab240_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using platform::Decimal;

constexpr std::array kHeaderArquivo{
    CnabField{1, 3, F::Numeric, "Banco"},
    CnabField{4, 4, F::NumericConst, "0000"},
    CnabField{8, 1, F::NumericConst, "0"},
    CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"},
    CnabField{19, 14, F::ZeroText, "CNPJCPF"},
    CnabField{33, 20, F::NumericConst, "00000000000000000000"},
    CnabField{53, 5, F::Numeric, "Agencia"},
    CnabField{58, 1, F::ZeroText, "AgenciaDigito"},
    CnabField{59, 7, F::Numeric, "Codigo"},
    CnabField{66, 7, F::NumericConst, "0000000"},
    CnabField{73, 30, F::Alpha, "Nome"},
    CnabField{103, 30, F::AlphaConst, "CAIXA ECONOMICA FEDERAL"},
    CnabField{133, 10, F::AlphaConst, ""},
    CnabField{143, 1, F::NumericConst, "1"},
    CnabField{144, 8, F::Numeric, "Data"},
    CnabField{152, 6, F::Numeric, "Hora"},
    CnabField{158, 6, F::Numeric, "NumeroRemessa"},
    CnabField{164, 3, F::Numeric, "Versao"},
    CnabField{167, 5, F::NumericConst, "00000"},
    CnabField{172, 20, F::AlphaConst, ""},
    CnabField{192, 20, F::Alpha, "Literal"},
    CnabField{212, 29, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kHeaderArquivo, 240).check == CnabLayoutCheck::Ok);

constexpr std::array kHeaderLote{
    CnabField{1, 3, F::Numeric, "Banco"},
    CnabField{4, 4, F::NumericConst, "0001"},
    CnabField{8, 1, F::NumericConst, "1"},
    CnabField{9, 1, F::AlphaConst, "R"},
    CnabField{10, 2, F::NumericConst, "01"},
    CnabField{12, 2, F::NumericConst, "00"},
    CnabField{14, 3, F::Numeric, "Versao"},
    CnabField{17, 1, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"},
    CnabField{19, 15, F::ZeroText, "CNPJCPF"},
    CnabField{34, 7, F::Numeric, "Codigo"},
    CnabField{41, 13, F::NumericConst, "0000000000000"},
    CnabField{54, 5, F::Numeric, "Agencia"},
    CnabField{59, 1, F::ZeroText, "AgenciaDigito"},
    CnabField{60, 6, F::Numeric, "Codigo6"},
    CnabField{66, 7, F::NumericConst, "0000000"},
    CnabField{73, 1, F::NumericConst, "0"},
    CnabField{74, 30, F::Alpha, "Nome"},
    CnabField{104, 80, F::AlphaConst, ""},
    CnabField{184, 8, F::Numeric, "NumeroRemessa"},
    CnabField{192, 8, F::Numeric, "Data"},
    CnabField{200, 8, F::NumericConst, "00000000"},
    CnabField{208, 33, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kHeaderLote, 240).check == CnabLayoutCheck::Ok);

constexpr std::array kSegmentoP{
    KIV_CNAB240_INICIO_SEGMENTO("P", "Movimento"),
    CnabField{18, 5, F::Numeric, "Agencia"},
    CnabField{23, 1, F::ZeroText, "AgenciaDigito"},
    CnabField{24, 7, F::Numeric, "Codigo"},
    CnabField{31, 10, F::NumericConst, "0000000000"},
    CnabField{41, 2, F::Numeric, "Modalidade"},
    CnabField{43, 15, F::Numeric, "NossoNumero"},
    CnabField{58, 3, F::NumericConst, "112"},
    CnabField{61, 2, F::Numeric, "Emissao"},
    CnabField{63, 11, F::Alpha, "NumeroDocumento"},
    CnabField{74, 4, F::AlphaConst, ""},
    CnabField{78, 8, F::Numeric, "Vencimento"},
    CnabField{86, 15, F::Numeric, "Valor"},
    CnabField{101, 6, F::NumericConst, "000000"},
    CnabField{107, 2, F::Alpha, "Especie"},
    CnabField{109, 1, F::Alpha, "Aceite"},
    CnabField{110, 8, F::Numeric, "DataDocumento"},
    CnabField{118, 1, F::Alpha, "CodigoMora"},
    CnabField{119, 8, F::Numeric, "DataMora"},
    CnabField{127, 15, F::Numeric, "Mora"},
    CnabField{142, 1, F::Numeric, "CodigoDesconto"},
    CnabField{143, 8, F::Numeric, "DataDesconto"},
    CnabField{151, 15, F::Numeric, "Desconto"},
    CnabField{166, 15, F::Numeric, "IOF"},
    CnabField{181, 15, F::Numeric, "Abatimento"},
    CnabField{196, 25, F::Alpha, "SeuNumero"},
    CnabField{221, 1, F::Numeric, "CodigoProtesto"},
    CnabField{222, 2, F::Numeric, "DiasProtesto"},
    CnabField{224, 1, F::Numeric, "CodigoBaixa"},
    CnabField{225, 3, F::Numeric, "DiasBaixa"},
    CnabField{228, 2, F::NumericConst, "09"},
    CnabField{230, 10, F::NumericConst, "0000000000"},
    CnabField{240, 1, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoP, 240).check == CnabLayoutCheck::Ok);

constexpr auto kSegmentoQ = cnab::juntarCampos(
    std::array{
        KIV_CNAB240_INICIO_SEGMENTO("Q", "Movimento"),
    },
    cnab240::sacadoSegmentoQ(),
    cnab240::avalistaSegmentoQ(),
    std::array{
        CnabField{210, 3, F::Alpha, "Reservado"},
        CnabField{213, 28, F::AlphaConst, ""},
    });
static_assert(checkCnabLayout(kSegmentoQ, 240).check == CnabLayoutCheck::Ok);

constexpr std::array kSegmentoR{
    KIV_CNAB240_INICIO_SEGMENTO("R", "Movimento"),
    CnabField{18, 48, F::NumericConst, "000000000000000000000000000000000000000000000000"},
    CnabField{66, 1, F::Numeric, "CodigoMulta"},
    CnabField{67, 8, F::Numeric, "DataMulta"},
    CnabField{75, 15, F::Numeric, "Multa"},
    CnabField{90, 10, F::AlphaConst, ""},
    CnabField{100, 80, F::Alpha, "Mensagem"},
    CnabField{180, 50, F::Alpha, "Email"},
    CnabField{230, 11, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoR, 240).check == CnabLayoutCheck::Ok);

constexpr std::array kSegmentoS{
    KIV_CNAB240_INICIO_SEGMENTO("S", "Movimento"),
    CnabField{18, 1, F::Numeric, "Impressao"},
    CnabField{19, 200, F::Alpha, "Mensagem"},
    CnabField{219, 22, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoS, 240).check == CnabLayoutCheck::Ok);

constexpr std::array kTrailerLote{
    CnabField{1, 3, F::Numeric, "Banco"},
    CnabField{4, 4, F::NumericConst, "0001"},
    CnabField{8, 1, F::NumericConst, "5"},
    CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 6, F::Numeric, "Registros"},
    CnabField{24, 6, F::Numeric, "Titulos"},
    CnabField{30, 17, F::Numeric, "Total"},
    CnabField{47, 46, F::NumericConst, "0000000000000000000000000000000000000000000000"},
    CnabField{93, 148, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kTrailerLote, 240).check == CnabLayoutCheck::Ok);

constexpr std::array kTrailerArquivo{
    CnabField{1, 3, F::Numeric, "Banco"},
    CnabField{4, 4, F::NumericConst, "9999"},
    CnabField{8, 1, F::NumericConst, "9"},
    CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 6, F::NumericConst, "000001"},
    CnabField{24, 6, F::Numeric, "Registros"},
    CnabField{30, 211, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kTrailerArquivo, 240).check == CnabLayoutCheck::Ok);

QString especie240(const QString& especie)
{
    static const char* const kSiglas[] = {"CH", "DM", "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR", "NP", "NPR",
                                          "TM", "TS", "NS", "RC", "FAT", "ND", "AP", "ME", "PC", "NF", "DD", "CPR"};
    const QString e = especie.toUpper();
    for (int i = 0; i < int(std::size(kSiglas)); ++i)
        if (e == QLatin1String(kSiglas[i]))
            return esquerda(QString::number(i + 1), 2);
    return QStringLiteral("99");
}

QString emissao240(TZUDaResponEmissao r)
{
    switch (r) {
    case TZUDaResponEmissao::tbCliEmite: return QStringLiteral("20");
    case TZUDaResponEmissao::tbBancoReemite: return QStringLiteral("41");
    case TZUDaResponEmissao::tbBancoNaoReemite: return QStringLiteral("50");
    // A boleto the bank printed beforehand is the bank's to issue.
    case TZUDaResponEmissao::tbBancoEmite:
    case TZUDaResponEmissao::tbBancoPreEmite: return QStringLiteral("11");
    }
    return QStringLiteral("11");
}

QString dataOuZeros(bool condicao, const QDate& d) { return condicao && d.isValid() ? ddmmaaaa(d) : QStringLiteral("0"); }

} // namespace

QString TZUDaCaixaEconomica::GerarRegistroHeader240(int numeroRemessa)
{
    static const CnabRecord arquivo(QStringLiteral("header de arquivo 240 Caixa"), kHeaderArquivo, 240);
    static const CnabRecord lote(QStringLiteral("header de lote 240 Caixa"), kHeaderLote, 240);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    const QDateTime agora = b.Relogio();
    const QString tipo = c.TipoInscricao == TZUDaPessoa::pFisica ? QStringLiteral("1") : QStringLiteral("2");
    const QString codigo = CodigoBeneficiarioFormatado(c);
    const QString codigo7 = codigo.leftJustified(7, QLatin1Char('0'));
    const QString agenciaDigito = c.AgenciaDigito.isEmpty() ? QStringLiteral("0") : c.AgenciaDigito.left(1);
    return arquivo.write({
               {QStringLiteral("Banco"), QString::number(Numero)},
               {QStringLiteral("TipoInscricao"), tipo},
               {QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF())},
               {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
               {QStringLiteral("AgenciaDigito"), agenciaDigito},
               {QStringLiteral("Codigo"), codigo7},
               {QStringLiteral("Nome"), c.Nome},
               {QStringLiteral("Data"), ddmmaaaa(agora.date())},
               {QStringLiteral("Hora"), agora.time().toString(QStringLiteral("HHmmss"))},
               {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
               {QStringLiteral("Versao"), QString::number(LayoutVersaoArquivo)},
               {QStringLiteral("Literal"), b.Homologacao ? QStringLiteral("REMESSA-TESTE") : QStringLiteral("REMESSA-PRODUCAO")},
           })
        + QStringLiteral("\r\n")
        + lote.write({
            {QStringLiteral("Banco"), QString::number(Numero)},
            {QStringLiteral("Versao"), QString::number(LayoutVersaoLote)},
            {QStringLiteral("TipoInscricao"), tipo},
            {QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF())},
            {QStringLiteral("Codigo"), codigo7},
            {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
            {QStringLiteral("AgenciaDigito"), agenciaDigito},
            {QStringLiteral("Codigo6"), CodigoDeSeteDigitos() ? QStringLiteral("0") : codigo},
            {QStringLiteral("Nome"), c.Nome},
            {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
            {QStringLiteral("Data"), ddmmaaaa(agora.date())},
        });
}

QString TZUDaCaixaEconomica::GerarRegistroTransacao240(const TZUDaTitulo& t)
{
    static const CnabRecord segP(QStringLiteral("segmento P 240 Caixa"), kSegmentoP, 240);
    static const CnabRecord segQ(QStringLiteral("segmento Q 240 Caixa"), kSegmentoQ, 240);
    static const CnabRecord segR(QStringLiteral("segmento R 240 Caixa"), kSegmentoR, 240);
    static const CnabRecord segS(QStringLiteral("segmento S 240 Caixa"), kSegmentoS, 240);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const Decimal zero(0);
    // Everything that can refuse the title comes before any counter moves.
    const QString modalidade = ModalidadeCarteira(t);
    const QString codigo = CodigoBeneficiarioFormatado(c).leftJustified(7, QLatin1Char('0'));
    const QString movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    const QString agenciaDigito = c.AgenciaDigito.isEmpty() ? QStringLiteral("0") : c.AgenciaDigito.left(1);

    const bool mora = t.ValorMoraJuros > 0;
    QString codigoMora = t.CodigoMora.isEmpty() ? (mora ? QStringLiteral("1") : QStringLiteral("3")) : t.CodigoMora.left(1);
    const QDate venc = t.Vencimento();
    const bool protesto = t.DataProtesto().isValid() && t.DiasDeProtesto() > 0;
    const bool baixa = t.DataBaixa.isValid() && venc.isValid() && t.DataBaixa > venc;
    const bool baixaPrimeiro = !t.DataProtesto().isValid() || (venc.isValid() && t.DataProtesto() <= venc) || baixa;

    const QStringList campos240 = [&] {
        QStringList segmentos;
        const auto inicio = [&] {
            return CnabValues{{QStringLiteral("Banco"), QString::number(Numero)},
                              {QStringLiteral("Sequencial"), QString::number(QtRegLote + segmentos.size() + 1)},
                              {QStringLiteral("Movimento"), movimento}};
        };
        CnabValues p = inicio();
        p.insert({
            {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
            {QStringLiteral("AgenciaDigito"), agenciaDigito},
            {QStringLiteral("Codigo"), codigo},
            {QStringLiteral("Modalidade"), modalidade},
            {QStringLiteral("NossoNumero"), t.NossoNumero.trimmed().isEmpty() ? QStringLiteral("0") : digitosDe(t.NossoNumero)},
            {QStringLiteral("Emissao"), emissao240(c.ResponEmissao)},
            {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
            {QStringLiteral("Vencimento"), ddmmaaaa(venc)},
            {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
            {QStringLiteral("Especie"), especie240(t.EspecieDoc)},
            {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N")},
            {QStringLiteral("DataDocumento"), ddmmaaaa(t.DataDocumento)},
            {QStringLiteral("CodigoMora"), codigoMora},
            {QStringLiteral("DataMora"), dataOuZeros(mora, t.DataMoraJuros)},
            {QStringLiteral("Mora"), mora ? escalado(t.ValorMoraJuros) : QStringLiteral("0")},
            {QStringLiteral("CodigoDesconto"), DefineCodigoDesconto(t)},
            {QStringLiteral("DataDesconto"), dataOuZeros(t.ValorDesconto > zero, t.DataDesconto)},
            {QStringLiteral("Desconto"), t.ValorDesconto > zero ? centavos(t.ValorDesconto) : QStringLiteral("0")},
            {QStringLiteral("IOF"), centavos(t.ValorIOF)},
            {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
            {QStringLiteral("SeuNumero"), t.SeuNumero.isEmpty() ? t.NumeroDocumento : t.SeuNumero},
            {QStringLiteral("CodigoProtesto"), protesto ? QStringLiteral("1") : QStringLiteral("3")},
            {QStringLiteral("DiasProtesto"), protesto ? QString::number(t.DiasDeProtesto()) : QStringLiteral("0")},
            {QStringLiteral("CodigoBaixa"), baixaPrimeiro ? QStringLiteral("1") : QStringLiteral("2")},
            {QStringLiteral("DiasBaixa"), baixa ? QString::number(venc.daysTo(t.DataBaixa)) : QStringLiteral("0")},
        });
        segmentos << segP.write(p);

        CnabValues q = cnab240::valoresAvalistaQ(s.SacadoAvalista, cnab240::valoresSacadoQ(s, inicio()));
        q.insert(QStringLiteral("Reservado"), LayoutVersaoArquivo == 50 ? QString() : QStringLiteral("000"));
        segmentos << segQ.write(q);

        const bool multa = t.PercentualMulta > 0;
        const QDate dataMulta = t.DataMulta.isValid() ? t.DataMulta : venc.addDays(1);
        CnabValues r = inicio();
        r.insert({
            {QStringLiteral("CodigoMulta"), !multa ? QStringLiteral("0") : t.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2")},
            {QStringLiteral("DataMulta"), dataOuZeros(multa, dataMulta)},
            {QStringLiteral("Multa"), multa ? escalado(t.PercentualMulta) : QStringLiteral("0")},
            {QStringLiteral("Mensagem"), MensagemSegmentoR(t)},
            {QStringLiteral("Email"), s.Email},
        });
        segmentos << segR.write(r);

        if (!t.Mensagem.isEmpty()) {
            CnabValues sS = inicio();
            sS.insert(QStringLiteral("Impressao"), t.Verso ? QStringLiteral("2") : QStringLiteral("3"));
            sS.insert(QStringLiteral("Mensagem"), MensagemSegmentoS(t));
            segmentos << segS.write(sS);
        }
        return segmentos;
    }();
    QtRegLote += int(campos240.size());
    ValorTotalDocs += t.ValorDocumento();
    return campos240.join(QStringLiteral("\r\n"));
}

QString TZUDaCaixaEconomica::GerarRegistroTrailler240(const QStringList& remessa)
{
    static const CnabRecord lote(QStringLiteral("trailer de lote 240 Caixa"), kTrailerLote, 240);
    static const CnabRecord arquivo(QStringLiteral("trailer de arquivo 240 Caixa"), kTrailerArquivo, 240);
    struct Zerar {
        TZUDaCaixaEconomica& l;
        ~Zerar()
        {
            l.QtRegLote = 0;
            l.ValorTotalDocs = Decimal(0);
        }
    } zerar{*this};
    const cnab240::ResumoLote r = cnab240::resumirLote(remessa);
    const QString banco = QString::number(Numero);
    return lote.write({{QStringLiteral("Banco"), banco},
                       {QStringLiteral("Registros"), QString::number(r.registrosLote)},
                       {QStringLiteral("Titulos"), QString::number(r.titulos)},
                       {QStringLiteral("Total"), centavos(r.total)}})
        + QStringLiteral("\r\n")
        + arquivo.write({{QStringLiteral("Banco"), banco}, {QStringLiteral("Registros"), QString::number(r.registrosArquivo)}});
}

void TZUDaCaixaEconomica::LerRetorno240(const QStringList& retorno)
{
    static const CnabRecord segU(QStringLiteral("segmento U de retorno Caixa"), cnab240::kSegmentoURetorno, 240);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    if (retorno.isEmpty() || !retorno.at(0).startsWith(QLatin1String("104")))
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    if (retorno.size() < 2)
        throw EZUDaBoleto(QStringLiteral("%1 não tem registros de detalhe").arg(b.NomeArqRetorno));
    const QString& h = retorno.at(0);
    const QString& l2 = retorno.at(1);
    const QString nome = h.mid(72, 30).trimmed();
    const QString agencia = h.mid(52, 5).trimmed();
    const bool v047 = h.mid(163, 3) == QLatin1String("047");
    const QString conta = h.mid(58, v047 ? 6 : 5).trimmed();
    const QString contaDigito = h.mid(v047 ? 64 : 63, 1);

    CnabValues cabecalho{{QStringLiteral("Numero"), h.mid(157, 6)}};
    if (inteiroOuZero(l2.mid(191, 8)) != 0)
        cabecalho.insert(QStringLiteral("DataArquivo"), l2.mid(191, 8));
    if (inteiroOuZero(l2.mid(199, 8)) != 0)
        cabecalho.insert(QStringLiteral("DataCredito"), l2.mid(199, 8));
    const LeitorCamposCnab lh(cabecalho, 1, b.ErrosRetorno);
    b.NumeroArquivo = int(lh.inteiro("Numero").value_or(0));
    if (cabecalho.contains(QStringLiteral("DataArquivo")))
        b.DataArquivo = lh.data("DataArquivo");
    if (cabecalho.contains(QStringLiteral("DataCredito")))
        b.DataCreditoLanc = lh.data("DataCredito");

    // The file's registration type decides how its document is read; ours is not changed by it.
    const TZUDaPessoa tipo = h.mid(17, 1) == QLatin1String("1") ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
    const QString documento = tipo == TZUDaPessoa::pJuridica ? ultimos(l2.mid(18, 15).trimmed(), 14)
                                                            : ultimos(l2.mid(22, 11).trimmed(), 11);
    ValidarDadosRetorno(agencia, conta + contaDigito, documento, true);
    if (b.LeCedenteRetorno) {
        c.Nome = nome;
        c.setCNPJCPF(documento);
        c.setAgencia(agencia);
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(conta);
        c.ContaDigito = contaDigito;
        c.CodigoCedente = conta + contaDigito;
        c.TipoInscricao = l2.mid(17, 1) == QLatin1String("1") ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
    }
    b.ListadeBoletos().Clear();

    TZUDaTitulo* atual = nullptr;
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        const QString segmento = linha.mid(13, 1);
        const int numeroLinha = i + 1;
        if (segmento == QLatin1String("T")) {
            const CnabValues v{{QStringLiteral("Ocorrencia"), linha.mid(15, 2)},
                               {QStringLiteral("Vencimento"), linha.mid(73, 8)},
                               {QStringLiteral("ValorDocumento"), linha.mid(81, 15)},
                               {QStringLiteral("ValorDespesaCobranca"), linha.mid(198, 15)},
                               {QStringLiteral("Modalidade"), linha.mid(39, 2)},
                               {QStringLiteral("Motivo"), linha.mid(213, 2)},
                               {QStringLiteral("Forma"), linha.mid(215, 2)}};
            const LeitorCamposCnab l(v, numeroLinha, b.ErrosRetorno);
            TZUDaTitulo& t = b.CriarTituloNaLista();
            atual = &t;
            const QString codigo = linha.mid(15, 2);
            t.SeuNumero = linha.mid(105, 25).trimmed();
            t.NumeroDocumento = linha.mid(58, 11);
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(l.codigo("Ocorrencia"));
            const QString pessoa = linha.mid(132, 1);
            if (pessoa == QLatin1String("1"))
                t.Sacado.Pessoa = TZUDaPessoa::pFisica;
            else if (pessoa == QLatin1String("2"))
                t.Sacado.Pessoa = TZUDaPessoa::pJuridica;
            else if (pessoa == QLatin1String("0") || !pessoa.at(0).isDigit())
                t.Sacado.Pessoa = TZUDaPessoa::pOutras;
            t.Sacado.CNPJCPF = linha.mid(133, 15);
            t.Sacado.NomeSacado = linha.mid(148, 40);
            t.setVencimento(l.data("Vencimento"));
            t.setValorDocumento(l.valor("ValorDocumento"));
            t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
            t.NossoNumero = linha.mid(41, 15);
            const int modalidade = int(l.inteiro("Modalidade").value_or(0));
            try {
                t.Carteira = modalidade != 0 ? CarteiraDaModalidade(modalidade) : QString();
            } catch (const EZUDaBoleto& e) {
                b.ErrosRetorno << QStringLiteral("Linha %1: %2").arg(numeroLinha).arg(e.message());
            }
            const int motivo = int(l.inteiro("Motivo").value_or(0));
            if (codigo == QLatin1String("06") || codigo == QLatin1String("09") || codigo == QLatin1String("17")) {
                t.CodigoLiquidacao = linha.mid(213, 2);
                t.CodigoLiquidacaoDescricao = CodigoLiquidacao_Descricao(motivo);
                const auto forma = l.inteiro("Forma").value_or(0);
                t.Liquidacao.FormaPagto = forma == 1 ? QStringLiteral("Dinheiro") : forma == 2 ? QStringLiteral("Cheque") : QString();
            }
            if ((codigo == QLatin1String("02") || codigo == QLatin1String("03") || codigo == QLatin1String("26")
                 || codigo == QLatin1String("30"))
                && motivo != 0) {
                t.MotivoRejeicaoComando << QString::number(motivo);
                t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo);
            }
            bool ok = false;
            const int banco = linha.mid(96, 3).toInt(&ok);
            t.Liquidacao.Banco = !ok ? -1 : banco == 0 ? 104 : banco;
            t.Liquidacao.Agencia = linha.mid(99, 5);
            t.Liquidacao.Origem.clear();
        } else if (segmento == QLatin1String("U") && atual) {
            const CnabRecord::Read r = segU.read(linha);
            b.ErrosRetorno << r.errors;
            const LeitorCamposCnab l(r.values, numeroLinha, b.ErrosRetorno);
            cnab240::lerValoresSegmentoU(l, *atual);
            if (inteiroOuZero(linha.mid(137, 6)) != 0)
                atual->DataOcorrencia = l.data("DataOcorrencia");
            if (inteiroOuZero(linha.mid(145, 6)) != 0)
                atual->DataCredito = l.data("DataCredito");
        } else if (segmento == QLatin1String("W") && atual) {
            const QString motivo = linha.mid(28, 2);
            const CnabValues w{{QStringLiteral("Ocorrencia"), linha.mid(15, 2)}, {QStringLiteral("Motivo"), motivo}};
            const LeitorCamposCnab lw(w, numeroLinha, b.ErrosRetorno);
            const auto numero = lw.inteiro("Motivo");
            atual->MotivoRejeicaoComando << motivo;
            atual->DescricaoMotivoRejeicaoComando
                << CodMotivoRejeicaoToDescricao(CodOcorrenciaToTipo(lw.codigo("Ocorrencia")), int(numero.value_or(0)));
        }
    }
}

} // namespace kiv::finance::boleto
