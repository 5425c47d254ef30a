// CrediSIS CNAB 400: header, detail ("1" or "7") with its fine record, and the two readers. The
// trailer is the generic one.

#include "TZUDaBancoCrediSIS.h"

#include "LayoutBradesco.h"
#include "LayoutConvenio400_p.h"

#include "finance/boleto/CamposCnab_p.h"
#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;

constexpr auto kHeader = layoutconvenio::header400(
    std::array{
        CnabField{41, 6, F::Numeric, "ConvenioCurto"},
        CnabField{47, 30, F::Alpha, "Nome"},
        CnabField{77, 3, F::NumericConst, "097"},
        CnabField{80, 15, F::AlphaConst, "097CENTRALCRED"},
    },
    CnabField{130, 7, F::Alpha, "ConvenioLongo"});
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// 102-218 of both details: the title.
constexpr std::array kTitulo{
    CnabField{102, 5, F::Alpha, "TipoCobranca"},
    CnabField{107, 2, F::Numeric, "Carteira"},
    CnabField{109, 2, F::Numeric, "Movimento"},
    CnabField{111, 10, F::Alpha, "NumeroDocumento"},
    CnabField{121, 6, F::Numeric, "Vencimento"},
    CnabField{127, 13, F::Numeric, "Valor"},
    CnabField{140, 7, F::NumericConst, "0010000"},
    CnabField{147, 1, F::AlphaConst, ""},
    CnabField{148, 2, F::ZeroText, "Especie"},
    CnabField{150, 1, F::Alpha, "Aceite"},
    CnabField{151, 6, F::Numeric, "DataDocumento"},
    CnabField{157, 4, F::Numeric, "Instrucoes"},
    CnabField{161, 13, F::Numeric, "Mora"},
    CnabField{174, 6, F::Numeric, "DataDesconto"},
    CnabField{180, 13, F::Numeric, "Desconto"},
    CnabField{193, 13, F::Numeric, "IOF"},
    CnabField{206, 13, F::Numeric, "Abatimento"},
};

// The first 31 positions and 102-400 are the same in both details; 32-101 differ.
constexpr auto kDetalhe7 = layoutconvenio::detalhe400("7", layoutconvenio::meio7(F::BlankPadded, "Modalidade"), kTitulo);
static_assert(checkCnabLayout(kDetalhe7, 400).check == CnabLayoutCheck::Ok);

constexpr auto kDetalhe1 = layoutconvenio::detalhe400("1",
                                                     std::array{
                                                         CnabField{32, 6, F::BlankPadded, "Convenio"},
                                                         CnabField{38, 25, F::Alpha, "SeuNumero"},
                                                         CnabField{63, 11, F::BlankPadded, "NossoNumero"},
                                                         CnabField{74, 1, F::Alpha, "Digito"},
                                                         CnabField{75, 4, F::NumericConst, "0000"},
                                                         CnabField{79, 7, F::AlphaConst, ""},
                                                         CnabField{86, 3, F::Numeric, "Modalidade"},
                                                         CnabField{89, 13, F::NumericConst, "0000000000000"},
                                                     },
                                                     kTitulo);
static_assert(checkCnabLayout(kDetalhe1, 400).check == CnabLayoutCheck::Ok);

constexpr auto kMulta = layoutconvenio::multa400(
    std::array{
        CnabField{1, 3, F::NumericConst, "599"},
        CnabField{4, 1, F::Numeric, "Codigo"},
    },
    "Data");
static_assert(checkCnabLayout(kMulta, 400).check == CnabLayoutCheck::Ok);

QString especie(const QString& e)
{
    static constexpr std::pair<const char*, const char*> kEspecies[] = {
        {"DMI", "03"}, {"DSI", "05"}, {"NP", "12"}, {"RC", "17"}, {"ME", "21"}, {"NF", "23"}};
    for (const auto& [de, para] : kEspecies)
        if (e == QLatin1String(de))
            return QLatin1String(para);
    return e;
}

} // namespace

void TZUDaBancoCredisis::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("header 400 CrediSIS"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    const bool longo = convenioLongo();
    const QDate data = b.DataArquivo.isValid() ? b.DataArquivo : b.Relogio().date();
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("Agencia"), exato(ultimos(c.Agencia(), 4), 4, "Agência")},
        {QStringLiteral("AgenciaDigito"), c.AgenciaDigito.left(1)},
        {QStringLiteral("Conta"), ultimos(c.Conta(), 8)},
        {QStringLiteral("ContaDigito"), c.ContaDigito.left(1)},
        {QStringLiteral("ConvenioCurto"), longo ? QStringLiteral("0") : c.Convenio.trimmed()},
        {QStringLiteral("Nome"), c.Nome},
        {QStringLiteral("Data"), ddmmaa(data)},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
        {QStringLiteral("ConvenioLongo"), longo ? exato(c.Convenio.trimmed(), 7, "Convênio") : QString()},
    }));
}

void TZUDaBancoCredisis::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord detalhe7(QStringLiteral("detalhe 7 400 CrediSIS"), kDetalhe7, 400);
    static const CnabRecord detalhe1(QStringLiteral("detalhe 1 400 CrediSIS"), kDetalhe1, 400);
    static const CnabRecord multa(QStringLiteral("multa 400 CrediSIS"), kMulta, 400);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const bool longo = convenioLongo();
    bool ok = false;
    const int carteira = t.Carteira.trimmed().toInt(&ok);
    if (!ok)
        throw EZUDaBoleto(QStringLiteral("Carteira \"%1\" não é um número").arg(t.Carteira));
    // Wallets the bank numbers itself.
    const bool bancoNumera = carteira == 11 || carteira == 31 || carteira == 51
        || ((carteira == 12 || carteira == 15 || carteira == 17) && c.ResponEmissao != TZUDaResponEmissao::tbCliEmite);
    const QString nossoNumero = bancoNumera ? QString() : MontarNossoNumeroComConvenio(t);
    const QString digito = bancoNumera ? QString() : CalcularDigitoVerificador(t);
    QString tipoCobranca;
    if (carteira == 11 || carteira == 17) {
        if (c.CaracTitulo == TZUDaCaracTitulo::tcVinculada)
            tipoCobranca = QStringLiteral("02VIN");
        else if (c.CaracTitulo == TZUDaCaracTitulo::tcDescontada)
            tipoCobranca = QStringLiteral("04DSC");
        else if (c.CaracTitulo == TZUDaCaracTitulo::tcVendor)
            tipoCobranca = QStringLiteral("08VDR");
    }
    // The instruction is worked out here; the title keeps its own.
    const QString instrucao2 = exato(t.Instrucao2.trimmed(), 2, "Instrução 2");
    QString instrucoes = QStringLiteral("07") + instrucao2;
    QString dias;
    if (t.DataProtesto().isValid() && t.Vencimento().isValid() && t.DataProtesto() > t.Vencimento()) {
        const qint64 d = t.Vencimento().daysTo(t.DataProtesto());
        const QString codigoDias = d >= 3 && d <= 5 ? QStringLiteral("0%1").arg(d) : QStringLiteral("06");
        instrucoes = codigoDias + instrucao2;
        if (codigoDias == QLatin1String("06"))
            dias = exato(QString::number(d), 2, "Dias de protesto");
    }
    QString dataDesconto = QStringLiteral("000000");
    if (t.ValorDesconto > platform::Decimal(0))
        dataDesconto = t.DataDesconto.isValid() && t.DataDesconto > QDate(2000, 1, 1) ? ddmmaa(t.DataDesconto) : QStringLiteral("777777");
    const QString tipoSacado =
        s.Pessoa == TZUDaPessoa::pFisica ? QStringLiteral("01") : s.Pessoa == TZUDaPessoa::pJuridica ? QStringLiteral("02") : QStringLiteral("00");
    const QString cep = digitosDe(s.CEP);
    if (cep.size() > 8)
        throw EZUDaBoleto(QStringLiteral("CEP \"%1\" não cabe em 8 posições").arg(s.CEP));
    const int antes = int(remessa.size());
    CnabValues v{
        {QStringLiteral("TipoCedente"), c.TipoInscricao == TZUDaPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02")},
        {QStringLiteral("CNPJCedente"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("AgenciaDigito"), c.AgenciaDigito.left(1)},
        {QStringLiteral("Conta"), ultimos(c.Conta(), 8)},
        {QStringLiteral("ContaDigito"), c.ContaDigito.left(1)},
        {QStringLiteral("Convenio"), c.Convenio.trimmed()},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("Modalidade"), c.Modalidade.trimmed()},
        {QStringLiteral("TipoCobranca"), tipoCobranca},
        {QStringLiteral("Carteira"), t.Carteira},
        {QStringLiteral("Movimento"), CodigoRemessa(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), especie(t.EspecieDoc)},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Instrucoes"), instrucoes},
        {QStringLiteral("Mora"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), dataDesconto},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), tipoSacado},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("NomeSacado"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro.trimmed() + QStringLiteral(", ") + s.Numero.trimmed() + QStringLiteral(", ") + s.Complemento.trimmed()},
        {QStringLiteral("Bairro"), s.Bairro.trimmed()},
        {QStringLiteral("CEP"), cep},
        {QStringLiteral("Cidade"), s.Cidade.trimmed()},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("Mensagem"), t.Mensagem.value(0)},
        {QStringLiteral("DiasProtesto"), dias},
        {QStringLiteral("Sequencial"), QString::number(antes + 1)},
    };
    if (longo) {
        v.insert(QStringLiteral("NossoNumero"), bancoNumera ? QStringLiteral("0") : exato(nossoNumero, 17, "Nosso número"));
        remessa << maiusculasAscii(detalhe7.write(v));
    } else {
        v.insert(QStringLiteral("NossoNumero"), bancoNumera ? QString(11, QLatin1Char('0')) : nossoNumero);
        if (nossoNumero.size() > 11)
            throw EZUDaBoleto(QStringLiteral("Nosso número \"%1\" não cabe em 11 posições").arg(nossoNumero));
        v.insert(QStringLiteral("Digito"), digito);
        remessa << maiusculasAscii(detalhe1.write(v));
    }
    const bool comMulta = t.PercentualMulta > 0;
    remessa << multa.write({
        {QStringLiteral("Codigo"), comMulta ? QStringLiteral("2") : QStringLiteral("9")},
        {QStringLiteral("Data"), comMulta ? ddmmaa(t.DataMoraJuros) : QStringLiteral("000000")},
        {QStringLiteral("Multa"), escalado(t.PercentualMulta)},
        {QStringLiteral("Sequencial"), QString::number(antes + 2)},
    });
}

void TZUDaBancoCredisis::LerRetorno400(const QStringList& retorno)
{
    lerRetorno400(retorno, convenioLongo());
}

void TZUDaBancoCredisis::lerRetorno400(const QStringList& retorno, bool longo)
{
    TZUDaBoleto& b = boleto();
    if (retorno.isEmpty())
        throw EZUDaBoleto(QStringLiteral("%1 está vazio").arg(b.NomeArqRetorno));
    // The numbers read are kept at the reader's width; the bank's own size stays as it is.
    const int largura = longo ? 20 : 11;
    const QString& header = retorno.at(0);
    bool ok = false;
    const int banco = header.mid(76, 3).toInt(&ok);
    if (!ok || banco != Numero)
        throw EZUDaBoleto(QStringLiteral("%1não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    const CnabValues vh = layoutbradesco::camposDe(header, {{"NumeroArquivo", 101, 7}, {"DataArquivo", 95, 6}});
    const LeitorCamposCnab lh(vh, 1, b.ErrosRetorno);
    const QString nome = header.mid(46, 30).trimmed();
    const QString agencia = header.mid(26, 4).trimmed();
    const QString agenciaDigito = header.mid(30, 1);
    const QString conta = header.mid(31, 8).trimmed();
    const QString contaDigito = header.mid(39, 1);
    const QString convenio = longo ? header.mid(149, 7) : header.mid(40, 6);
    b.NumeroArquivo = int(lh.inteiro("NumeroArquivo").value_or(0));
    b.DataArquivo = lh.data("DataArquivo");

    (void)ValidarDadosRetorno(agencia, conta, QString(), false);
    if (b.LeCedenteRetorno) {
        TZUDaCedente& c = b.Cedente();
        c.Nome = nome;
        c.setAgencia(agencia);
        c.AgenciaDigito = agenciaDigito;
        c.setConta(conta);
        c.ContaDigito = contaDigito;
        c.CodigoCedente = convenio;
        c.Convenio = convenio;
    }

    b.ListadeBoletos().Clear();
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        if (!(linha.startsWith(QLatin1Char('1')) || (longo && linha.startsWith(QLatin1Char('7')))))
            continue;
        const int posNosso = longo ? 71 : 63;
        const int tamNosso = longo ? 10 : 11;
        const CnabValues v = layoutbradesco::camposDe(
            linha, {{"NossoNumero", posNosso, tamNosso}, {"Motivo", longo ? 87 : 81, 2}, {"Ocorrencia", 109, 2},
                    {"DataOcorrencia", 111, 6}, {"Vencimento", 147, 6}, {"ValorDocumento", 153, 13}, {"DataCredito", 176, 6},
                    {"ValorDespesaCobranca", 182, 7}, {"ValorOutrasDespesas", 189, 13}, {"ValorIOF", 215, 13},
                    {"ValorAbatimento", 228, 13}, {"ValorDesconto", 241, 13}, {"ValorRecebido", 254, 13},
                    {"ValorMoraJuros", 267, 13}, {"ValorOutrosCreditos", 280, 13}});
        const LeitorCamposCnab l(v, i + 1, b.ErrosRetorno);
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.SeuNumero = linha.mid(longo ? 38 : 37, 25);
        t.NumeroDocumento = linha.mid(116, 10);
        const int ocorrencia = l.codigo("Ocorrencia");
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
        static constexpr int kLiquidacoes[] = {5, 6, 7, 8, 15, 46};
        if (std::find(std::begin(kLiquidacoes), std::end(kLiquidacoes), ocorrencia) != std::end(kLiquidacoes)) {
            t.CodigoLiquidacao = longo ? linha.mid(108, 2) : QString::number(ocorrencia);
            t.CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo);
        }
        if (ocorrencia >= 2 && ocorrencia <= 10) {
            // A blank reason is 00; letters are the line's error.
            const QString lido = linha.mid(longo ? 86 : 80, 2);
            const int motivo = int(l.inteiro("Motivo").value_or(0));
            t.MotivoRejeicaoComando << (lido.trimmed().isEmpty() ? QStringLiteral("00") : lido);
            t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo);
        }
        t.DataOcorrencia = l.data("DataOcorrencia");
        t.setVencimento(l.data("Vencimento"));
        t.setValorDocumento(l.valor("ValorDocumento"));
        t.ValorIOF = l.valor("ValorIOF");
        t.ValorAbatimento = l.valor("ValorAbatimento");
        t.ValorDesconto = l.valor("ValorDesconto");
        t.ValorRecebido = l.valor("ValorRecebido");
        t.ValorMoraJuros = l.valor("ValorMoraJuros");
        t.ValorOutrosCreditos = l.valor("ValorOutrosCreditos");
        t.setCarteira(linha.mid(106, 2));
        (void)l.inteiro("NossoNumero");
        t.NossoNumero = esquerda(digitosDe(linha.mid(posNosso - 1, tamNosso)), largura);
        t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
        t.ValorOutrasDespesas = l.valor("ValorOutrasDespesas");
        t.DataCredito = l.data("DataCredito");
    }
}

} // namespace kiv::finance::boleto
