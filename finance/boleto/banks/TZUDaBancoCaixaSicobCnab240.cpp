// Caixa (SICOB) CNAB 240: headers, segments P, Q and R, trailers and the return reader.

#include "TZUDaBancoCaixaSicob.h"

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
using O = TZUDaTipoOcorrencia;
using platform::Decimal;

constexpr std::array kHeaderArquivo{
    CnabField{1, 3, F::Numeric, "Banco"},
    CnabField{4, 5, F::NumericConst, "00000"},
    CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"},
    CnabField{19, 14, F::ZeroText, "CNPJCPF"},
    CnabField{33, 4, F::Numeric, "Agencia4"},
    CnabField{37, 11, F::Numeric, "Codigo"},
    CnabField{48, 1, F::Numeric, "DVCodigo"},
    CnabField{49, 4, F::AlphaConst, ""},
    CnabField{53, 5, F::Numeric, "Agencia"},
    CnabField{58, 1, F::ZeroText, "AgenciaDigito"},
    CnabField{59, 12, F::Numeric, "Conta"},
    CnabField{71, 1, F::Numeric, "DVConta"},
    CnabField{72, 1, F::Numeric, "DVAgenciaConta"},
    CnabField{73, 30, F::Alpha, "Nome"},
    CnabField{103, 40, F::AlphaConst, "CAIXA ECONOMICA FEDERAL"},
    CnabField{143, 1, F::NumericConst, "1"},
    CnabField{144, 8, F::Numeric, "Data"},
    CnabField{152, 6, F::Numeric, "Hora"},
    CnabField{158, 6, F::Numeric, "NumeroRemessa"},
    CnabField{164, 8, F::NumericConst, "03000000"},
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
    CnabField{10, 7, F::NumericConst, "0100020"},
    CnabField{17, 1, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"},
    CnabField{19, 15, F::ZeroText, "CNPJCPF"},
    CnabField{34, 4, F::Numeric, "Agencia4"},
    CnabField{38, 11, F::Numeric, "Codigo"},
    CnabField{49, 1, F::Numeric, "DVCodigo"},
    CnabField{50, 4, F::AlphaConst, ""},
    CnabField{54, 5, F::Numeric, "Agencia"},
    CnabField{59, 1, F::ZeroText, "AgenciaDigito"},
    CnabField{60, 12, F::Numeric, "Conta"},
    CnabField{72, 1, F::Numeric, "DVConta"},
    CnabField{73, 1, F::Numeric, "DVAgenciaConta"},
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
    CnabField{24, 12, F::Numeric, "Conta"},
    CnabField{36, 1, F::Numeric, "DVConta"},
    CnabField{37, 1, F::Numeric, "DVAgenciaConta"},
    CnabField{38, 9, F::AlphaConst, ""},
    CnabField{47, 11, F::Numeric, "NossoNumero"},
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
    CnabField{118, 1, F::Numeric, "CodigoMora"},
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
    CnabField{230, 11, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoP, 240).check == CnabLayoutCheck::Ok);

constexpr auto kSegmentoQ = cnab::juntarCampos(
    std::array{
        KIV_CNAB240_INICIO_SEGMENTO("Q", "Movimento"),
    },
    cnab240::sacadoSegmentoQ(),
    cnab240::avalistaSegmentoQ(),
    std::array{
        CnabField{210, 31, F::AlphaConst, ""},
    });
static_assert(checkCnabLayout(kSegmentoQ, 240).check == CnabLayoutCheck::Ok);

constexpr std::array kSegmentoR{
    KIV_CNAB240_INICIO_SEGMENTO("R", "Movimento"),
    CnabField{18, 48, F::AlphaConst, ""},
    CnabField{66, 1, F::Numeric, "CodigoMulta"},
    CnabField{67, 8, F::Numeric, "DataMulta"},
    CnabField{75, 15, F::Numeric, "Multa"},
    CnabField{90, 151, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoR, 240).check == CnabLayoutCheck::Ok);

constexpr std::array kTrailerLote{
    CnabField{1, 3, F::Numeric, "Banco"},
    CnabField{4, 4, F::NumericConst, "0001"},
    CnabField{8, 1, F::NumericConst, "5"},
    CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 6, F::Numeric, "Registros"},
    CnabField{24, 23, F::NumericConst, "00000000000000000000000"},
    CnabField{47, 23, F::AlphaConst, ""},
    CnabField{70, 23, F::NumericConst, "00000000000000000000000"},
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

QString movimento240(TZUDaTipoOcorrencia tipo)
{
    switch (tipo) {
    case O::toRemessaBaixar: return QStringLiteral("02");
    case O::toRemessaConcederAbatimento: return QStringLiteral("04");
    case O::toRemessaCancelarAbatimento: return QStringLiteral("05");
    case O::toRemessaConcederDesconto: return QStringLiteral("07");
    case O::toRemessaCancelarDesconto: return QStringLiteral("08");
    case O::toRemessaAlterarVencimento: return QStringLiteral("06");
    case O::toRemessaProtestar: return QStringLiteral("09");
    case O::toRemessaCancelarInstrucaoProtesto: return QStringLiteral("10");
    case O::toRemessaDispensarJuros: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

QString especie240(const QString& e)
{
    static const char* const kSiglas[] = {"CH", "DM", "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR",
                                          "NP", "NPR", "TM", "TS", "NS", "RC", "FAT", "ND", "AP", "ME", "PC"};
    for (int i = 0; i < int(std::size(kSiglas)); ++i)
        if (e == QLatin1String(kSiglas[i]))
            return esquerda(QString::number(i + 1), 2);
    return QStringLiteral("99");
}

QString emissao240(TZUDaResponEmissao r)
{
    switch (r) {
    case TZUDaResponEmissao::tbCliEmite: return QStringLiteral("22");
    case TZUDaResponEmissao::tbBancoReemite: return QStringLiteral("41");
    case TZUDaResponEmissao::tbBancoNaoReemite: return QStringLiteral("52");
    // A boleto the bank printed beforehand is the bank's to issue.
    case TZUDaResponEmissao::tbBancoEmite:
    case TZUDaResponEmissao::tbBancoPreEmite: return QStringLiteral("11");
    }
    return QStringLiteral("11");
}

QString tipoPessoa(TZUDaPessoa p)
{
    switch (p) {
    case TZUDaPessoa::pFisica: return QStringLiteral("1");
    case TZUDaPessoa::pJuridica: return QStringLiteral("2");
    default: return QStringLiteral("9");
    }
}

QString dataOuZeros(bool condicao, const QDate& d) { return condicao && d.isValid() ? ddmmaaaa(d) : QStringLiteral("0"); }

} // namespace

QString TZUDaCaixaEconomicaSICOB::GerarRegistroHeader240(int numeroRemessa)
{
    static const CnabRecord arquivo(QStringLiteral("header de arquivo 240 Caixa SICOB"), kHeaderArquivo, 240);
    static const CnabRecord lote(QStringLiteral("header de lote 240 Caixa SICOB"), kHeaderLote, 240);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    const TZUDaTitulo& primeiro = b.ListadeBoletos().Objects(0);
    const QDateTime agora = b.Relogio();
    CnabValues comuns{
        {QStringLiteral("Banco"), QString::number(Numero)},
        {QStringLiteral("TipoInscricao"), c.TipoInscricao == TZUDaPessoa::pFisica ? QStringLiteral("1") : QStringLiteral("2")},
        {QStringLiteral("Agencia4"), digitosDe(ultimos(c.Agencia(), 4))},
        {QStringLiteral("Codigo"), c.CodigoCedente.leftJustified(11, QLatin1Char('0'))},
        {QStringLiteral("DVCodigo"), CalcularDVCedente(primeiro, true)},
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("AgenciaDigito"), c.AgenciaDigito.isEmpty() ? QStringLiteral("0") : c.AgenciaDigito.left(1)},
        {QStringLiteral("Conta"), ultimos(c.CodigoCedente, 8)},
        {QStringLiteral("DVConta"), CalcularDVCedente(primeiro, false)},
        {QStringLiteral("DVAgenciaConta"), CalcularDVAgenciaConta(true)},
        {QStringLiteral("Nome"), c.Nome},
        {QStringLiteral("Data"), ddmmaaaa(agora.date())},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
    };
    CnabValues a = comuns;
    a.insert(QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF()));
    a.insert(QStringLiteral("Hora"), agora.time().toString(QStringLiteral("HHmmss")));
    a.insert(QStringLiteral("Literal"), b.Homologacao ? QStringLiteral("REMESSA-TESTE") : QStringLiteral("REMESSA-PRODUCAO"));
    CnabValues l = comuns;
    l.insert(QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF()));
    return arquivo.write(a) + QStringLiteral("\r\n") + lote.write(l);
}

QString TZUDaCaixaEconomicaSICOB::GerarRegistroTransacao240(const TZUDaTitulo& t)
{
    static const CnabRecord segP(QStringLiteral("segmento P 240 Caixa SICOB"), kSegmentoP, 240);
    static const CnabRecord segQ(QStringLiteral("segmento Q 240 Caixa SICOB"), kSegmentoQ, 240);
    static const CnabRecord segR(QStringLiteral("segmento R 240 Caixa SICOB"), kSegmentoR, 240);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const TZUDaSacadoAvalista& g = s.SacadoAvalista;
    const Decimal zero(0);
    const QDate venc = t.Vencimento();
    const QString movimento = movimento240(t.OcorrenciaOriginal.Tipo);
    const bool mora = t.ValorMoraJuros > 0;
    const bool protesto = t.DataProtesto().isValid() && venc.isValid() && t.DataProtesto() > venc;
    const bool baixa = t.DataBaixa.isValid() && venc.isValid() && t.DataBaixa > venc;
    const bool multa = t.PercentualMulta > 0;
    // The digits and the number come first: a title they refuse leaves the batch numbering alone.
    const QString nossoNumero = digitosDe(NossoNumeroSICOB(t)) + CalcularDigitoVerificador(t);
    const QString dvConta = CalcularDVCedente(t, false);
    const QString dvAgenciaConta = CalcularDVAgenciaConta(false);

    const int primeiro = proximoRegistroLote();
    const int segundo = proximoRegistroLote();
    const int terceiro = proximoRegistroLote();
    const auto inicio = [&](int sequencia) {
        return CnabValues{{QStringLiteral("Banco"), QString::number(Numero)},
                          {QStringLiteral("Sequencial"), QString::number(sequencia)},
                          {QStringLiteral("Movimento"), movimento}};
    };
    CnabValues p = inicio(primeiro);
    p.insert({
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("AgenciaDigito"), c.AgenciaDigito.isEmpty() ? QStringLiteral("0") : c.AgenciaDigito.left(1)},
        {QStringLiteral("Conta"), ultimos(c.CodigoCedente, 8)},
        {QStringLiteral("DVConta"), dvConta},
        {QStringLiteral("DVAgenciaConta"), dvAgenciaConta},
        {QStringLiteral("NossoNumero"), nossoNumero},
        {QStringLiteral("Emissao"), emissao240(c.ResponEmissao)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaaaa(venc)},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), especie240(t.EspecieDoc)},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), ddmmaaaa(t.DataDocumento)},
        {QStringLiteral("CodigoMora"), mora ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("DataMora"), dataOuZeros(mora, t.DataMoraJuros.isValid() ? t.DataMoraJuros : venc.addDays(1))},
        {QStringLiteral("Mora"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("CodigoDesconto"), t.ValorDesconto > zero ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("DataDesconto"), dataOuZeros(t.ValorDesconto > zero, t.DataDesconto)},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("SeuNumero"), t.SeuNumero.trimmed().isEmpty() ? t.NumeroDocumento : t.SeuNumero},
        {QStringLiteral("CodigoProtesto"), protesto ? QStringLiteral("1") : QStringLiteral("3")},
        {QStringLiteral("DiasProtesto"), protesto ? QString::number(venc.daysTo(t.DataProtesto())) : QStringLiteral("0")},
        {QStringLiteral("CodigoBaixa"), baixa ? QStringLiteral("1") : QStringLiteral("2")},
        {QStringLiteral("DiasBaixa"), baixa ? QString::number(venc.daysTo(t.DataBaixa)) : QStringLiteral("0")},
    });
    CnabValues q = inicio(segundo);
    q.insert({
        {QStringLiteral("TipoSacado"), tipoPessoa(s.Pessoa)},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("Nome"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento},
        {QStringLiteral("Bairro"), s.Bairro},
        {QStringLiteral("CEP"), digitosDe(s.CEP)},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        // The guarantor's own type, "0" when there is none.
        {QStringLiteral("TipoAvalista"), g.NomeAvalista.isEmpty() ? QStringLiteral("0") : tipoPessoa(g.Pessoa)},
        {QStringLiteral("CNPJCPFAvalista"), letrasEDigitos(g.CNPJCPF)},
        {QStringLiteral("NomeAvalista"), g.NomeAvalista},
    });
    CnabValues r = inicio(terceiro);
    r.insert({
        {QStringLiteral("CodigoMulta"), multa ? QStringLiteral("2") : QStringLiteral("0")},
        // The fine's own date, the day after the due date when it has none.
        {QStringLiteral("DataMulta"), dataOuZeros(multa, t.DataMulta.isValid() ? t.DataMulta : venc.addDays(1))},
        {QStringLiteral("Multa"), escalado(t.PercentualMulta)},
    });
    return QStringList{segP.write(p), segQ.write(q), segR.write(r)}.join(QStringLiteral("\r\n"));
}

QString TZUDaCaixaEconomicaSICOB::GerarRegistroTrailler240(const QStringList& remessa)
{
    static const CnabRecord lote(QStringLiteral("trailer de lote 240 Caixa SICOB"), kTrailerLote, 240);
    static const CnabRecord arquivo(QStringLiteral("trailer de arquivo 240 Caixa SICOB"), kTrailerArquivo, 240);
    const cnab240::ResumoLote r = cnab240::resumirLote(remessa);
    const QString banco = QString::number(Numero);
    return lote.write({{QStringLiteral("Banco"), banco}, {QStringLiteral("Registros"), QString::number(r.registrosLote)}})
        + QStringLiteral("\r\n")
        + arquivo.write({{QStringLiteral("Banco"), banco}, {QStringLiteral("Registros"), QString::number(r.registrosArquivo)}});
}

void TZUDaCaixaEconomicaSICOB::LerRetorno240(const QStringList& retorno)
{
    static const CnabRecord segU(QStringLiteral("segmento U de retorno Caixa SICOB"), cnab240::kSegmentoURetorno, 240);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    // The bank number too: a return of another bank is not read as this one's.
    if (retorno.isEmpty() || retorno.at(0).mid(142, 1) != QLatin1String("2") || !retorno.at(0).startsWith(QLatin1String("104")))
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    if (retorno.size() < 2)
        throw EZUDaBoleto(QStringLiteral("%1 não tem registros de detalhe").arg(b.NomeArqRetorno));
    const QString& h = retorno.at(0);
    const QString& l2 = retorno.at(1);
    const QString agencia = h.mid(52, 5).trimmed();
    const QString conta = h.mid(62, 8).trimmed();
    const QString contaDigito = h.mid(70, 1);
    const QString nome = h.mid(72, 30).trimmed();
    CnabValues cabecalho{{QStringLiteral("Data"), h.mid(143, 8)}, {QStringLiteral("Numero"), h.mid(157, 6)}};
    if (inteiroOuZero(l2.mid(199, 8)) != 0)
        cabecalho.insert(QStringLiteral("Credito"), l2.mid(199, 8));
    const LeitorCamposCnab lh(cabecalho, 1, b.ErrosRetorno);
    b.DataArquivo = lh.data("Data");
    b.NumeroArquivo = int(lh.inteiro("Numero").value_or(0));
    if (cabecalho.contains(QStringLiteral("Credito")))
        b.DataCreditoLanc = lh.data("Credito");
    const TZUDaPessoa tipo = inteiroOuZero(l2.mid(17, 1)) == 1 ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
    const QString documento = tipo == TZUDaPessoa::pJuridica ? ultimos(l2.mid(18, 15).trimmed(), 14) : ultimos(l2.mid(22, 11).trimmed(), 11);
    ValidarDadosRetorno(agencia, conta, documento, false);
    if (b.LeCedenteRetorno) {
        c.Nome = nome;
        c.setCNPJCPF(documento);
        c.setAgencia(agencia);
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(conta);
        c.ContaDigito = contaDigito;
        c.TipoInscricao = tipo;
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
                               {QStringLiteral("Motivo"), linha.mid(213, 2)}};
            const LeitorCamposCnab l(v, numeroLinha, b.ErrosRetorno);
            TZUDaTitulo& t = b.CriarTituloNaLista();
            atual = &t;
            // Read as the registered collection reads them: the beneficiary's number, then the document.
            t.SeuNumero = linha.mid(105, 25).trimmed();
            t.NumeroDocumento = linha.mid(58, 11);
            t.NossoNumero = linha.mid(46, 10);
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(l.codigo("Ocorrencia"));
            const QString motivo = linha.mid(213, 2);
            if (!motivo.trimmed().isEmpty() && motivo != QLatin1String("00")) {
                t.MotivoRejeicaoComando << motivo;
                t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, int(l.inteiro("Motivo").value_or(0)));
            }
            t.setVencimento(l.data("Vencimento"));
            t.setValorDocumento(l.valor("ValorDocumento"));
            t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
        } else if (segmento == QLatin1String("U") && atual) {
            const CnabRecord::Read r = segU.read(linha);
            b.ErrosRetorno << r.errors;
            const LeitorCamposCnab l(r.values, numeroLinha, b.ErrosRetorno);
            cnab240::lerValoresSegmentoU(l, *atual);
            if (inteiroOuZero(linha.mid(137, 8)) != 0)
                atual->DataOcorrencia = l.data("DataOcorrencia");
            if (inteiroOuZero(linha.mid(145, 8)) != 0)
                atual->DataCredito = l.data("DataCredito");
        }
    }
}

} // namespace kiv::finance::boleto
