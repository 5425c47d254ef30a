// Ailos CNAB 400: header, detail of type 7 with its fine record of type 5, and the return reader.
// The trailer is the generic one.

#include "TZUDaBancoAilos.h"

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
        CnabField{41, 6, F::NumericConst, "000000"},
        CnabField{47, 30, F::Alpha, "Nome"},
        CnabField{77, 18, F::AlphaConst, "085AILOS"},
    },
    CnabField{130, 7, F::Numeric, "Convenio"});
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

constexpr auto kDetalhe = layoutconvenio::detalhe400("7", layoutconvenio::meio7(F::Numeric, "Variacao"),
                                                    std::array{
                                                        CnabField{102, 5, F::Alpha, "TipoCarteira"},
                                                        CnabField{107, 2, F::Numeric, "Carteira"},
                                                        CnabField{109, 2, F::Numeric, "Ocorrencia"},
                                                        CnabField{111, 10, F::Alpha, "NumeroDocumento"},
                                                        CnabField{121, 6, F::Numeric, "Vencimento"},
                                                        CnabField{127, 13, F::Numeric, "Valor"},
                                                        CnabField{140, 7, F::NumericConst, "0850000"},
                                                        CnabField{147, 1, F::AlphaConst, ""},
                                                        CnabField{148, 2, F::Numeric, "Especie"},
                                                        CnabField{150, 1, F::Alpha, "Aceite"},
                                                        CnabField{151, 6, F::Numeric, "DataDocumento"},
                                                        CnabField{157, 2, F::Numeric, "Instrucao"},
                                                        CnabField{159, 2, F::NumericConst, "00"},
                                                        CnabField{161, 13, F::Numeric, "Mora"},
                                                        CnabField{174, 6, F::NumericConst, "000000"},
                                                        CnabField{180, 13, F::Numeric, "Desconto"},
                                                        CnabField{193, 13, F::NumericConst, "0000000000000"},
                                                        CnabField{206, 13, F::Numeric, "Abatimento"},
                                                    });
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

constexpr auto kMulta = layoutconvenio::multa400(std::array{CnabField{1, 4, F::NumericConst, "5992"}}, "DataMora");
static_assert(checkCnabLayout(kMulta, 400).check == CnabLayoutCheck::Ok);

QString especie(const QString& e)
{
    static constexpr std::pair<const char*, const char*> kEspecies[] = {
        {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"LC", "08"}, {"DS", "12"}, {"ND", "13"}};
    for (const auto& [de, para] : kEspecies)
        if (e == QLatin1String(de))
            return QLatin1String(para);
    return QStringLiteral("00");
}

QString numero(const QString& texto) { return QString::number(inteiroOuZero(digitosDe(texto))); }

} // namespace

void TZUDaBancoAilos::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("header 400 Ailos"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    const QDate data = b.DataArquivo.isValid() ? b.DataArquivo : b.Relogio().date();
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("Agencia"), numero(c.Agencia())},
        {QStringLiteral("AgenciaDigito"), c.AgenciaDigito},
        {QStringLiteral("Conta"), numero(c.Conta())},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("Nome"), c.Nome},
        {QStringLiteral("Data"), ddmmaa(data)},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
        {QStringLiteral("Convenio"), numero(c.Convenio)},
    }));
}

void TZUDaBancoAilos::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord detalhe(QStringLiteral("detalhe 400 Ailos"), kDetalhe, 400);
    static const CnabRecord multa(QStringLiteral("multa 400 Ailos"), kMulta, 400);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    bool ok = false;
    const int carteira = t.Carteira.trimmed().toInt(&ok);
    if (!ok)
        throw EZUDaBoleto(QStringLiteral("Carteira \"%1\" não é um número").arg(t.Carteira));
    QString tipoCarteira;
    if (carteira == 11 || carteira == 17) {
        if (c.CaracTitulo == TZUDaCaracTitulo::tcVinculada)
            tipoCarteira = QStringLiteral("02VIN");
        else if (c.CaracTitulo == TZUDaCaracTitulo::tcDescontada)
            tipoCarteira = QStringLiteral("04DSC");
        else if (c.CaracTitulo == TZUDaCaracTitulo::tcVendor)
            tipoCarteira = QStringLiteral("08VDR");
    }
    const QString codigo = CodigoRemessa(t.OcorrenciaOriginal.Tipo);
    QString instrucao = QStringLiteral("00");
    QString dias;
    if ((codigo == QLatin1String("01") || codigo == QLatin1String("09")) && t.DataProtesto().isValid() && t.Vencimento().isValid()
        && t.DataProtesto() > t.Vencimento()) {
        instrucao = QStringLiteral("06");
        dias = exato(QString::number(t.Vencimento().daysTo(t.DataProtesto())), 2, "Dias de protesto");
    } else if (codigo == QLatin1String("02")) {
        instrucao = QStringLiteral("44");
    }
    const QString tipoSacado =
        s.Pessoa == TZUDaPessoa::pFisica ? QStringLiteral("01") : s.Pessoa == TZUDaPessoa::pJuridica ? QStringLiteral("02") : QStringLiteral("00");
    const QString cep = digitosDe(s.CEP);
    if (cep.size() > 8)
        throw EZUDaBoleto(QStringLiteral("CEP \"%1\" não cabe em 8 posições").arg(s.CEP));
    const int antes = int(remessa.size());
    remessa << maiusculasAscii(detalhe.write({
        {QStringLiteral("TipoCedente"), c.TipoInscricao == TZUDaPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02")},
        {QStringLiteral("CNPJCedente"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("Agencia"), numero(c.Agencia())},
        {QStringLiteral("AgenciaDigito"), c.AgenciaDigito},
        {QStringLiteral("Conta"), numero(c.Conta())},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("Convenio"), digitosDe(c.Convenio)},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("NossoNumero"), FormatarNossoNumero(t)},
        {QStringLiteral("Variacao"), QString::number(inteiroOuZero(c.Modalidade))},
        {QStringLiteral("TipoCarteira"), tipoCarteira},
        {QStringLiteral("Carteira"), t.Carteira},
        {QStringLiteral("Ocorrencia"), codigo},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), especie(t.EspecieDoc)},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Instrucao"), instrucao},
        {QStringLiteral("Mora"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), tipoSacado},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("NomeSacado"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro.trimmed() + QStringLiteral(", ") + s.Numero.trimmed()},
        {QStringLiteral("Bairro"), s.Bairro.trimmed()},
        {QStringLiteral("CEP"), cep},
        {QStringLiteral("Cidade"), s.Cidade.trimmed()},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("Mensagem"), t.Mensagem.value(0)},
        {QStringLiteral("DiasProtesto"), dias},
        {QStringLiteral("Sequencial"), QString::number(antes + 1)},
    }));
    if (t.PercentualMulta <= 0)
        return;
    // No mora date is written as zeros, never as a date of 1899.
    remessa << multa.write({
        {QStringLiteral("DataMora"), ddmmaa(t.DataMoraJuros)},
        {QStringLiteral("Multa"), escalado(t.PercentualMulta)},
        {QStringLiteral("Sequencial"), QString::number(antes + 2)},
    });
}

void TZUDaBancoAilos::LerRetorno400(const QStringList& retorno)
{
    TZUDaBoleto& b = boleto();
    if (retorno.isEmpty())
        throw EZUDaBoleto(QStringLiteral("%1 está vazio").arg(b.NomeArqRetorno));
    const QString& header = retorno.at(0);
    bool ok = false;
    const int banco = header.mid(76, 3).toInt(&ok);
    if (!ok || banco != Numero)
        throw EZUDaBoleto(QStringLiteral("%1não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    // The file's number is where the remittance writes it (101-107), not the beneficiary code.
    const CnabValues vh = layoutbradesco::camposDe(header, {{"NumeroArquivo", 101, 7}, {"DataArquivo", 95, 6}});
    const LeitorCamposCnab lh(vh, 1, b.ErrosRetorno);
    const QString nome = header.mid(46, 30).trimmed();
    const QString agencia = header.mid(26, 4).trimmed();
    const QString agenciaDigito = header.mid(30, 1);
    const QString conta = header.mid(31, 8).trimmed();
    const QString contaDigito = header.mid(39, 1);
    const QString codigoCedente = header.mid(40, 6);
    b.NumeroArquivo = int(lh.inteiro("NumeroArquivo").value_or(0));
    b.DataArquivo = lh.data("DataArquivo");

    (void)ValidarDadosRetorno(agencia, conta, QString(), false);
    // The file's beneficiary replaces ours only when asked for.
    if (b.LeCedenteRetorno) {
        TZUDaCedente& c = b.Cedente();
        c.Nome = nome;
        c.setAgencia(agencia);
        c.AgenciaDigito = agenciaDigito;
        c.setConta(conta);
        c.ContaDigito = contaDigito;
        c.CodigoCedente = codigoCedente;
    }

    b.ListadeBoletos().Clear();
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        if (!linha.startsWith(QLatin1Char('7')))
            continue;
        const CnabValues v = layoutbradesco::camposDe(
            linha, {{"NossoNumero", 64, 17}, {"Motivo", 87, 2}, {"Ocorrencia", 109, 2}, {"DataOcorrencia", 111, 6},
                    {"Vencimento", 147, 6}, {"ValorDocumento", 153, 13}, {"DataCredito", 176, 6}, {"ValorDespesaCobranca", 182, 7},
                    {"ValorOutrasDespesas", 189, 13}, {"ValorIOF", 215, 13}, {"ValorAbatimento", 228, 13},
                    {"ValorDesconto", 241, 13}, {"ValorMoraJuros", 267, 13}, {"ValorOutrosCreditos", 280, 13},
                    {"ValorRecebido", 306, 13}});
        const LeitorCamposCnab l(v, i + 1, b.ErrosRetorno);
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.SeuNumero = linha.mid(38, 25);
        t.NumeroDocumento = linha.mid(116, 10);
        const int ocorrencia = l.codigo("Ocorrencia");
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
        static constexpr int kLiquidacoes[] = {5, 6, 7, 8, 15, 46};
        if (std::find(std::begin(kLiquidacoes), std::end(kLiquidacoes), ocorrencia) != std::end(kLiquidacoes)) {
            t.CodigoLiquidacao = linha.mid(108, 2);
            t.CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo);
        }
        if (ocorrencia >= 2 && ocorrencia <= 10) {
            // A blank reason is 00; letters are the line's error.
            const int motivo = int(l.inteiro("Motivo").value_or(0));
            t.MotivoRejeicaoComando << (linha.mid(86, 2).trimmed().isEmpty() ? QStringLiteral("00") : linha.mid(86, 2));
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
        (void)l.inteiro("NossoNumero");
        t.setNossoNumero(digitosDe(linha.mid(63, 17)));
        t.setCarteira(linha.mid(106, 2));
        t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
        t.ValorOutrasDespesas = l.valor("ValorOutrasDespesas");
        t.DataCredito = l.data("DataCredito");
    }
}

} // namespace kiv::finance::boleto
