// BTG Pactual CNAB 240: file and batch headers, segments P, Q, R and S, and the trailers.

#include "TZUDaBancoBTG.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/Remessa240_p.h"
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
    CnabField{1, 8, F::NumericConst, "20800000"}, CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"}, CnabField{19, 14, F::ZeroText, "CNPJCPF"},
    CnabField{33, 20, F::Alpha, "Convenio"}, CnabField{53, 5, F::ZeroText, "Agencia"},
    CnabField{58, 1, F::Alpha, "AgenciaDigito"}, CnabField{59, 12, F::Numeric, "Conta"},
    CnabField{71, 1, F::Alpha, "ContaDigito"}, CnabField{72, 1, F::AlphaConst, ""},
    CnabField{73, 30, F::Alpha, "Nome"}, CnabField{103, 30, F::AlphaConst, "BANCO BTG PACTUAL S.A."},
    CnabField{133, 10, F::AlphaConst, ""}, CnabField{143, 1, F::NumericConst, "1"},
    CnabField{144, 8, F::Numeric, "Data"}, CnabField{152, 6, F::Numeric, "Hora"},
    CnabField{158, 6, F::Numeric, "NumeroRemessa"}, CnabField{164, 3, F::Numeric, "Versao"},
    CnabField{167, 5, F::ZeroText, "Densidade"}, CnabField{172, 69, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kHeaderArquivo, 240).check == CnabLayoutCheck::Ok);

constexpr std::array kHeaderLote{
    CnabField{1, 13, F::AlphaConst, "20800011R01  "}, CnabField{14, 3, F::Numeric, "Versao"},
    CnabField{17, 1, F::AlphaConst, ""}, CnabField{18, 1, F::Numeric, "TipoInscricao"},
    CnabField{19, 15, F::ZeroText, "CNPJCPF"}, CnabField{34, 20, F::Alpha, "Convenio"},
    CnabField{54, 5, F::ZeroText, "Agencia"}, CnabField{59, 1, F::Alpha, "AgenciaDigito"},
    CnabField{60, 12, F::Numeric, "Conta"}, CnabField{72, 1, F::Alpha, "ContaDigito"},
    CnabField{73, 1, F::Alpha, "DigitoAgenciaConta"}, CnabField{74, 30, F::Alpha, "Nome"},
    CnabField{104, 80, F::AlphaConst, ""}, CnabField{184, 8, F::NumericConst, "00000000"},
    CnabField{192, 8, F::Numeric, "Data"}, CnabField{200, 8, F::NumericConst, "00000000"},
    CnabField{208, 33, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kHeaderLote, 240).check == CnabLayoutCheck::Ok);

constexpr std::array kSegmentoP{
    CnabField{1, 8, F::NumericConst, "20800013"}, CnabField{9, 5, F::Numeric, "Registro"},
    CnabField{14, 1, F::AlphaConst, "P"}, CnabField{15, 1, F::AlphaConst, ""}, CnabField{16, 2, F::Numeric, "Movimento"},
    CnabField{18, 5, F::ZeroText, "Agencia"}, CnabField{23, 1, F::AlphaConst, ""}, CnabField{24, 12, F::Numeric, "Conta"},
    CnabField{36, 1, F::Alpha, "ContaDigito"}, CnabField{37, 1, F::AlphaConst, ""}, CnabField{38, 20, F::Alpha, "NossoNumero"},
    CnabField{58, 1, F::Numeric, "Carac"}, CnabField{59, 1, F::Numeric, "Cadastramento"},
    CnabField{60, 1, F::Numeric, "TipoDocumento"}, CnabField{61, 1, F::Numeric, "Emissao"},
    CnabField{62, 1, F::Numeric, "Distribuicao"}, CnabField{63, 15, F::Alpha, "NumeroDocumento"},
    CnabField{78, 8, F::Numeric, "Vencimento"}, CnabField{86, 15, F::Numeric, "Valor"},
    CnabField{101, 5, F::NumericConst, "00000"}, CnabField{106, 1, F::AlphaConst, ""},
    CnabField{107, 2, F::Alpha, "Especie"}, CnabField{109, 1, F::Alpha, "Aceite"},
    CnabField{110, 8, F::Numeric, "DataDocumento"}, CnabField{118, 1, F::Alpha, "CodigoJuros"},
    CnabField{119, 8, F::Numeric, "DataJuros"}, CnabField{127, 15, F::Numeric, "Juros"},
    CnabField{142, 1, F::Numeric, "CodigoDesconto"}, CnabField{143, 8, F::Numeric, "DataDesconto"},
    CnabField{151, 15, F::Numeric, "Desconto"}, CnabField{166, 15, F::Numeric, "IOF"},
    CnabField{181, 15, F::Numeric, "Abatimento"}, CnabField{196, 25, F::Alpha, "Identificacao"},
    CnabField{221, 1, F::Numeric, "CodigoProtesto"}, CnabField{222, 2, F::Numeric, "DiasProtesto"},
    CnabField{224, 1, F::Numeric, "CodigoBaixa"}, CnabField{225, 3, F::Numeric, "DiasBaixa"},
    CnabField{228, 12, F::NumericConst, "090000000000"}, CnabField{240, 1, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoP, 240).check == CnabLayoutCheck::Ok);

constexpr auto kSegmentoQ = cnab::juntarCampos(
    std::array{
        CnabField{1, 8, F::NumericConst, "20800013"},
        CnabField{9, 5, F::Numeric, "Registro"},
        CnabField{14, 1, F::AlphaConst, "Q"},
        CnabField{15, 1, F::AlphaConst, ""},
        CnabField{16, 2, F::Numeric, "Movimento"},
    },
    cnab240::sacadoSegmentoQ(),
    cnab240::avalistaSegmentoQ(),
    std::array{
        CnabField{210, 23, F::NumericConst, "00000000000000000000000"},
        CnabField{233, 8, F::AlphaConst, ""},
    });
static_assert(checkCnabLayout(kSegmentoQ, 240).check == CnabLayoutCheck::Ok);

constexpr std::array kSegmentoR{
    CnabField{1, 8, F::NumericConst, "20800013"}, CnabField{9, 5, F::Numeric, "Registro"},
    CnabField{14, 1, F::AlphaConst, "R"}, CnabField{15, 1, F::AlphaConst, ""}, CnabField{16, 2, F::Numeric, "Movimento"},
    CnabField{18, 48, F::NumericConst, "000000000000000000000000000000000000000000000000"},
    CnabField{66, 1, F::Numeric, "CodigoMulta"}, CnabField{67, 8, F::Numeric, "DataMulta"},
    CnabField{75, 15, F::Numeric, "Multa"}, CnabField{90, 10, F::AlphaConst, ""},
    CnabField{100, 80, F::Alpha, "Mensagens"}, CnabField{180, 20, F::AlphaConst, ""},
    CnabField{200, 16, F::NumericConst, "0000000000000000"}, CnabField{216, 1, F::AlphaConst, ""},
    CnabField{217, 12, F::NumericConst, "000000000000"}, CnabField{229, 2, F::AlphaConst, ""},
    CnabField{231, 1, F::NumericConst, "0"}, CnabField{232, 9, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoR, 240).check == CnabLayoutCheck::Ok);

constexpr std::array kSegmentoS{
    CnabField{1, 8, F::NumericConst, "20800013"}, CnabField{9, 5, F::Numeric, "Registro"},
    CnabField{14, 1, F::AlphaConst, "S"}, CnabField{15, 1, F::AlphaConst, ""}, CnabField{16, 2, F::Numeric, "Movimento"},
    CnabField{18, 1, F::NumericConst, "2"}, CnabField{19, 200, F::Alpha, "Mensagens"}, CnabField{219, 22, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoS, 240).check == CnabLayoutCheck::Ok);

constexpr std::array kTrailerLote{
    CnabField{1, 8, F::NumericConst, "20800015"}, CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 6, F::Numeric, "Registros"}, CnabField{24, 6, F::NumericConst, "000000"},
    CnabField{30, 17, F::Numeric, "Total"}, CnabField{47, 69, F::NumericConst, "000000000000000000000000000000000000000000000000000000000000000000000"},
    CnabField{116, 125, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kTrailerLote, 240).check == CnabLayoutCheck::Ok);

constexpr auto kTrailerArquivo = cnab240::trailerArquivo("20899999");
static_assert(checkCnabLayout(kTrailerArquivo, 240).check == CnabLayoutCheck::Ok);

QString movimento(TZUDaTipoOcorrencia tipo)
{
    switch (tipo) {
    case O::toRemessaBaixar: return QStringLiteral("02");
    case O::toRemessaConcederAbatimento: return QStringLiteral("04");
    case O::toRemessaConcederDesconto: return QStringLiteral("07");
    case O::toRemessaAlterarVencimento: return QStringLiteral("06");
    case O::toRemessaProtestar: return QStringLiteral("09");
    case O::toRemessaSustarProtesto: return QStringLiteral("11");
    default: return QStringLiteral("01");
    }
}

QString especie(const QString& e)
{
    static constexpr const char* kEspecies[] = {"CH", "DM", "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR",
                                                "NP", "NPR", "TM", "TS", "NS", "RC", "FAT", "ND", "AP", "ME", "PC",
                                                "NF", "DD", "CPR", "WAA", "DAE", "DAM", "DAU", "EC", "CCC", "DPD", "BDA"};
    const QString u = e.toUpper();
    for (int i = 0; i < int(std::size(kEspecies)); ++i)
        if (u == QLatin1String(kEspecies[i]))
            return QString::number(i + 1).rightJustified(2, QLatin1Char('0'));
    return QStringLiteral("99");
}

QString pessoa(TZUDaPessoa p)
{
    return p == TZUDaPessoa::pFisica ? QStringLiteral("1") : p == TZUDaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("9");
}

QString caracteristica(TZUDaCaracTitulo c)
{
    switch (c) {
    case TZUDaCaracTitulo::tcVinculada: return QStringLiteral("2");
    case TZUDaCaracTitulo::tcCaucionada: return QStringLiteral("3");
    case TZUDaCaracTitulo::tcDescontada: return QStringLiteral("4");
    case TZUDaCaracTitulo::tcVendor: return QStringLiteral("5");
    default: return QStringLiteral("1");
    }
}

} // namespace

QString TZUDaBancoBTGPactual::GerarRegistroHeader240(int numeroRemessa)
{
    static const CnabRecord arquivo(QStringLiteral("header de arquivo 240 BTG"), kHeaderArquivo, 240);
    static const CnabRecord lote(QStringLiteral("header de lote 240 BTG"), kHeaderLote, 240);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    const QDateTime agora = b.Relogio();
    const QString tipo = c.TipoInscricao == TZUDaPessoa::pFisica ? QStringLiteral("1") : QStringLiteral("2");
    const QString cnpj = letrasEDigitos(c.CNPJCPF());
    return arquivo.write({
               {QStringLiteral("TipoInscricao"), tipo}, {QStringLiteral("CNPJCPF"), cnpj},
               {QStringLiteral("Convenio"), c.Convenio}, {QStringLiteral("Agencia"), c.Agencia()},
               {QStringLiteral("AgenciaDigito"), c.AgenciaDigito}, {QStringLiteral("Conta"), digitosDe(c.Conta())},
               {QStringLiteral("ContaDigito"), c.ContaDigito}, {QStringLiteral("Nome"), c.Nome},
               {QStringLiteral("Data"), ddmmaaaa(agora.date())}, {QStringLiteral("Hora"), agora.time().toString(QStringLiteral("hhmmss"))},
               {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
               {QStringLiteral("Versao"), QString::number(LayoutVersaoArquivo)}, {QStringLiteral("Densidade"), DensidadeGravacao},
           })
        + QStringLiteral("\r\n")
        + lote.write({
            {QStringLiteral("Versao"), QString::number(LayoutVersaoLote)}, {QStringLiteral("TipoInscricao"), tipo},
            {QStringLiteral("CNPJCPF"), cnpj}, {QStringLiteral("Convenio"), c.Convenio}, {QStringLiteral("Agencia"), c.Agencia()},
            {QStringLiteral("AgenciaDigito"), c.AgenciaDigito}, {QStringLiteral("Conta"), digitosDe(c.Conta())},
            {QStringLiteral("ContaDigito"), c.ContaDigito}, {QStringLiteral("DigitoAgenciaConta"), c.DigitoVerificadorAgenciaConta},
            {QStringLiteral("Nome"), c.Nome}, {QStringLiteral("Data"), ddmmaaaa(agora.date())},
        });
}

QString TZUDaBancoBTGPactual::GerarRegistroTransacao240(const TZUDaTitulo& t)
{
    static const CnabRecord p(QStringLiteral("segmento P BTG"), kSegmentoP, 240);
    static const CnabRecord q(QStringLiteral("segmento Q BTG"), kSegmentoQ, 240);
    static const CnabRecord r(QStringLiteral("segmento R BTG"), kSegmentoR, 240);
    static const CnabRecord s(QStringLiteral("segmento S BTG"), kSegmentoS, 240);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& sac = t.Sacado;
    const QString mov = movimento(t.OcorrenciaOriginal.Tipo);
    const bool comJuros = t.ValorMoraJuros > 0;
    const bool comDesconto = t.ValorDesconto > Decimal(0);
    QString codigoDesconto = QStringLiteral("0");
    if (comDesconto)
        codigoDesconto = !t.DataDesconto.isValid() ? QStringLiteral("3")
            : t.TipoDesconto == TZUDaTipoDesconto::tdPercentualAteDataInformada ? QStringLiteral("2")
                                                                               : QStringLiteral("1");
    const QDate venc = t.Vencimento();
    const bool protesto = t.DataProtesto().isValid() && venc.isValid() && t.DataProtesto() > venc;
    const bool baixa = t.DataBaixa.isValid() && venc.isValid() && t.DataBaixa > venc;
    QDate limite = t.DataBaixa;
    if (t.DataLimitePagto.isValid() && (!limite.isValid() || t.DataLimitePagto > limite))
        limite = t.DataLimitePagto;
    const bool diasBaixa = mov == QLatin1String("01") && limite.isValid() && venc.isValid() && limite > venc;
    const QString codigoMora = t.CodigoMora.trimmed();
    QStringList segmentos;
    segmentos << p.write({
        {QStringLiteral("Registro"), QString::number(proximoRegistroLote())},
        {QStringLiteral("Movimento"), mov},
        {QStringLiteral("Agencia"), c.Agencia()},
        {QStringLiteral("Conta"), digitosDe(c.Conta())},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("NossoNumero"), t.NossoNumero},
        {QStringLiteral("Carac"), caracteristica(t.CaracTitulo)},
        {QStringLiteral("Cadastramento"), c.TipoCarteira == TZUDaTipoCarteira::tctSimples ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("TipoDocumento"), c.TipoDocumento == 2 ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("Emissao"), c.ResponEmissao == TZUDaResponEmissao::tbBancoEmite ? QStringLiteral("1") : QStringLiteral("2")},
        {QStringLiteral("Distribuicao"), c.IdentDistribuicao == TZUDaIdentDistribuicao::tbBancoDistribui ? QStringLiteral("1") : QStringLiteral("2")},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaaaa(venc)},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), especie(t.EspecieDoc)},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), ddmmaaaa(t.DataDocumento)},
        {QStringLiteral("CodigoJuros"), !codigoMora.isEmpty() ? codigoMora.left(1) : comJuros ? QStringLiteral("1") : QStringLiteral("3")},
        {QStringLiteral("DataJuros"), comJuros ? ddmmaaaa(t.DataMoraJuros) : QStringLiteral("0")},
        {QStringLiteral("Juros"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("CodigoDesconto"), codigoDesconto},
        {QStringLiteral("DataDesconto"), comDesconto ? ddmmaaaa(t.DataDesconto) : QStringLiteral("0")},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("Identificacao"), t.SeuNumero.isEmpty() ? t.NumeroDocumento : t.SeuNumero},
        {QStringLiteral("CodigoProtesto"), protesto ? QStringLiteral("1") : QStringLiteral("3")},
        {QStringLiteral("DiasProtesto"), protesto ? QString::number(venc.daysTo(t.DataProtesto())) : QStringLiteral("0")},
        {QStringLiteral("CodigoBaixa"), baixa ? QStringLiteral("1") : QStringLiteral("2")},
        {QStringLiteral("DiasBaixa"), diasBaixa ? QString::number(venc.daysTo(limite)) : QStringLiteral("0")},
    });
    // The guarantor's document padded on the left, as every document is: on the right it is another one.
    const QString avalista = letrasEDigitos(sac.SacadoAvalista.CNPJCPF);
    const bool semAvalista = avalista.count(QLatin1Char('0')) == avalista.size();
    const QString endereco = (sac.Numero.isEmpty() ? sac.Logradouro : sac.Logradouro + QStringLiteral(", ") + sac.Numero).trimmed();
    segmentos << q.write({
        {QStringLiteral("Registro"), QString::number(proximoRegistroLote())},
        {QStringLiteral("Movimento"), mov},
        {QStringLiteral("TipoSacado"), pessoa(sac.Pessoa)},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(sac.CNPJCPF)},
        {QStringLiteral("Nome"), sac.NomeSacado},
        {QStringLiteral("Endereco"), endereco},
        {QStringLiteral("Bairro"), sac.Bairro},
        {QStringLiteral("CEP"), digitosDe(sac.CEP)},
        {QStringLiteral("Cidade"), sac.Cidade},
        {QStringLiteral("UF"), sac.UF},
        {QStringLiteral("TipoAvalista"), semAvalista ? QStringLiteral("0") : pessoa(sac.SacadoAvalista.Pessoa)},
        {QStringLiteral("CNPJCPFAvalista"), avalista},
        {QStringLiteral("NomeAvalista"), sac.SacadoAvalista.NomeAvalista},
    });
    const bool multa = t.PercentualMulta > 0;
    if (multa || !t.Mensagem.isEmpty()) {
        segmentos << r.write({
            {QStringLiteral("Registro"), QString::number(proximoRegistroLote())},
            {QStringLiteral("Movimento"), mov},
            {QStringLiteral("CodigoMulta"), !multa ? QStringLiteral("0") : t.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2")},
            {QStringLiteral("DataMulta"), multa ? ddmmaaaa(t.DataMulta) : QStringLiteral("0")},
            {QStringLiteral("Multa"), escalado(t.PercentualMulta)},
            {QStringLiteral("Mensagens"), MontarMensagens(t, 1)},
        });
    }
    if (t.Mensagem.size() > 2) {
        segmentos << s.write({
            {QStringLiteral("Registro"), QString::number(proximoRegistroLote())},
            {QStringLiteral("Movimento"), mov},
            {QStringLiteral("Mensagens"), MontarMensagens(t, 2)},
        });
    }
    return segmentos.join(QStringLiteral("\r\n"));
}

QString TZUDaBancoBTGPactual::GerarRegistroTrailler240(const QStringList& remessa)
{
    static const CnabRecord lote(QStringLiteral("trailer de lote 240 BTG"), kTrailerLote, 240);
    static const CnabRecord arquivo(QStringLiteral("trailer de arquivo 240 BTG"), kTrailerArquivo, 240);
    const cnab240::ResumoLote resumo = cnab240::resumirLote(remessa);
    IniciarRemessa();
    return lote.write({{QStringLiteral("Registros"), QString::number(resumo.registrosLote)},
                       {QStringLiteral("Total"), centavos(resumo.total)}})
        + QStringLiteral("\r\n") + arquivo.write({{QStringLiteral("Registros"), QString::number(resumo.registrosArquivo)}});
}

} // namespace kiv::finance::boleto
