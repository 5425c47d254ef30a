// Sicoob through Bradesco, CNAB 400: header, detail of type 1, message record of type 2, and the
// return reader. The trailer is the generic one.

#include "TZUDaBancoBradescoSicoob.h"

#include "LayoutBradesco.h"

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

// Each field gives its first column, counted from 1, its width, its fill, and then either a
// constant or the name under which a value is supplied. A field starts where the one before it
// ends: 27 plus 13 gives 40, and the last, 395 plus 6, ends at column 400.
constexpr std::array kHeader{
    CnabField{1, 11, F::AlphaConst, "01REMESSA01"},
    CnabField{12, 15, F::AlphaConst, "COBRANCA"},
    CnabField{27, 13, F::ZeroText, "AgenciaDigito"},
    CnabField{40, 7, F::ZeroText, "CodigoCedente"},
    CnabField{47, 30, F::Alpha, "Nome"},
    CnabField{77, 3, F::NumericConst, "756"},
    CnabField{80, 15, F::AlphaConst, "BANCOOB"},
    CnabField{95, 6, F::Numeric, "Data"},
    CnabField{101, 8, F::AlphaConst, ""},
    CnabField{109, 2, F::AlphaConst, "SX"},
    CnabField{111, 7, F::Numeric, "NumeroRemessa"},
    CnabField{118, 277, F::AlphaConst, ""},
    CnabField{395, 6, F::NumericConst, "000001"},
};
// A layout that does not pass the check for 400 columns stops the build, so a wrong column or
// width is caught before a file is written.
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// Joined from three parts in column order. The first ends at 147 and the last begins at 193, so
// the shared kDocumento400 has to fill columns 148 to 192; a change of its extent breaks this
// record too.
constexpr auto kDetalhe = cnab::juntarCampos(
    std::array{
        CnabField{1, 1, F::NumericConst, "1"},
        CnabField{2, 19, F::NumericConst, "0000000000000000000"},
        CnabField{21, 10, F::ZeroText, "AgenciaDigito"},
        CnabField{31, 7, F::ZeroText, "CodigoCedente"},
        CnabField{38, 25, F::Alpha, "SeuNumero"},
        CnabField{63, 8, F::NumericConst, "00000000"},
        CnabField{71, 11, F::Numeric, "NossoNumero"},
        CnabField{82, 1, F::Alpha, "Digito"},
        CnabField{83, 10, F::Numeric, "DescontoDia"},
        CnabField{93, 1, F::Numeric, "Emissao"},
        CnabField{94, 1, F::AlphaConst, "N"},
        CnabField{95, 14, F::AlphaConst, ""},
        CnabField{109, 2, F::Numeric, "Ocorrencia"},
        CnabField{111, 10, F::Alpha, "NumeroDocumento"},
        CnabField{121, 6, F::Numeric, "Vencimento"},
        CnabField{127, 13, F::Numeric, "Valor"},
        CnabField{140, 8, F::NumericConst, "00000000"},
    },
    layoutbradesco::kDocumento400,
    std::array{
        CnabField{193, 13, F::NumericConst, "0000000000000"},
        CnabField{206, 13, F::Numeric, "Abatimento"},
        CnabField{219, 2, F::Numeric, "TipoSacado"},
        CnabField{221, 14, F::ZeroText, "CNPJCPF"},
        CnabField{235, 40, F::Alpha, "NomeSacado"},
        CnabField{275, 40, F::Alpha, "Endereco"},
        CnabField{315, 12, F::Alpha, "Mensagem"},
        CnabField{327, 8, F::Alpha, "CEP"},
        CnabField{335, 1, F::AlphaConst, ""},
        CnabField{336, 14, F::ZeroText, "CNPJCPFAvalista"},
        CnabField{350, 2, F::Numeric, "TipoAvalista"},
        CnabField{352, 43, F::Alpha, "NomeAvalista"},
        CnabField{395, 6, F::Numeric, "Sequencial"},
    });
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

// Carries up to four further message lines of 80 columns. It has its own Sequencial, because it
// counts as a record of the file like the detail before it.
constexpr std::array kMensagem{
    CnabField{1, 1, F::NumericConst, "2"},
    CnabField{2, 80, F::Alpha, "Mensagem1"},
    CnabField{82, 80, F::Alpha, "Mensagem2"},
    CnabField{162, 80, F::Alpha, "Mensagem3"},
    CnabField{242, 80, F::Alpha, "Mensagem4"},
    CnabField{322, 45, F::AlphaConst, ""},
    CnabField{367, 3, F::Numeric, "Carteira"},
    CnabField{370, 25, F::NumericConst, "0000000000000000000000000"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kMensagem, 400).check == CnabLayoutCheck::Ok);

QString tipoPessoa(TZUDaPessoa p)
{
    // Any value other than the two kinds of person gives "00", which is also what a title without
    // a guarantor of either kind sends in TipoAvalista.
    return p == TZUDaPessoa::pFisica ? QStringLiteral("01") : p == TZUDaPessoa::pJuridica ? QStringLiteral("02") : QStringLiteral("00");
}

// Pairs the document kinds with the codes this layout sends. The numbers are not consecutive,
// going from 04 to 11, so they cannot be derived from the position in the list.
constexpr layoutbradesco::Especie kEspecies[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"}, {"OU", "99"}};

} // namespace

void TZUDaBancoBradescoSICOOB::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    // Built on the first call and kept for later ones, which is possible because it holds the
    // layout only; the values are passed in for each file.
    static const CnabRecord registro(QStringLiteral("header 400 Sicoob/Bradesco"), kHeader, 400);
    const TZUDaCedente& c = boleto().Cedente();
    remessa << layoutbradesco::cabecalho400(registro, boleto(), numeroRemessa,
                                            {{QStringLiteral("AgenciaDigito"), c.Agencia() + c.AgenciaDigito},
                                             {QStringLiteral("CodigoCedente"), c.CodigoCedente}});
}

void TZUDaBancoBradescoSICOOB::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord detalhe(QStringLiteral("detalhe 400 Sicoob/Bradesco"), kDetalhe, 400);
    static const CnabRecord mensagem(QStringLiteral("mensagem 400 Sicoob/Bradesco"), kMensagem, 400);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    // Taken once and used both for the instructions and for the Ocorrencia field, so the two
    // cannot disagree within a record.
    const QString codigo = CodigoRemessa(t.OcorrenciaOriginal.Tipo);
    const QString nn = NossoNumeroSemDigito(t);
    CnabValues v = layoutbradesco::valoresDocumento400(t, kEspecies, layoutbradesco::instrucoes400(t, codigo));
    // Supplies the fields this layout names itself, beside those from valoresDocumento400.
    // SeuNumero and NumeroDocumento stand in for each other when one is empty. Sequencial is the
    // number of records so far plus one: after the header alone, the first detail gets 2.
    v.insert({
        {QStringLiteral("AgenciaDigito"), c.Agencia() + c.AgenciaDigito},
        {QStringLiteral("CodigoCedente"), c.CodigoCedente},
        {QStringLiteral("SeuNumero"), t.SeuNumero.isEmpty() ? t.NumeroDocumento : t.SeuNumero},
        {QStringLiteral("NossoNumero"), nn},
        {QStringLiteral("Digito"), CalcularDigitoVerificador(t)},
        {QStringLiteral("DescontoDia"), centavos(t.ValorDescontoAntDia)},
        {QStringLiteral("Emissao"), c.ResponEmissao == TZUDaResponEmissao::tbCliEmite ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("Ocorrencia"), codigo},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento.isEmpty() ? t.SeuNumero : t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), tipoPessoa(s.Pessoa)},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("NomeSacado"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Bairro + QLatin1Char(' ') + s.Cidade
                                         + QLatin1Char(' ') + s.UF},
        {QStringLiteral("Mensagem"), t.Mensagem.value(0)},
        {QStringLiteral("CEP"), s.CEP},
        {QStringLiteral("CNPJCPFAvalista"), letrasEDigitos(s.SacadoAvalista.CNPJCPF)},
        {QStringLiteral("TipoAvalista"), tipoPessoa(s.SacadoAvalista.Pessoa)},
        {QStringLiteral("NomeAvalista"), s.SacadoAvalista.NomeAvalista},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    });
    // Added before the message record is prepared, so that remessa.size() already counts the
    // detail and a message after detail 2 gets 3.
    remessa << maiusculasAscii(detalhe.write(v));
    // The first message travelled in the detail's Mensagem field, so a second record is needed
    // only from two messages on.
    if (t.Mensagem.size() < 2)
        return;
    CnabValues m{
        {QStringLiteral("Carteira"), platform::wholeNumberText(t.Carteira)},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    };
    // Starts at 1 because entry 0 is already in the detail. With three entries, 1 and 2 fill
    // Mensagem1 and Mensagem2; entries beyond index 4 are not sent.
    for (int i = 1; i <= 4 && i < t.Mensagem.size(); ++i)
        m.insert(QStringLiteral("Mensagem%1").arg(i), t.Mensagem.at(i));
    remessa << maiusculasAscii(mensagem.write(m));
}

void TZUDaBancoBradescoSICOOB::LerRetorno400(const QStringList& retorno)
{
    TZUDaBoleto& b = boleto();
    const QString& header = layoutbradesco::abrirRetorno400(b, retorno, int(NumeroCorrespondente), Nome);
    // These positions count columns from 1, while the mid calls below count from 0: mid(100)
    // starts at column 101.
    const CnabValues vh = layoutbradesco::camposDe(header, {{"NumeroArquivo", 109, 5}, {"DataArquivo", 95, 6}});
    const LeitorCamposCnab lh(vh, 1, b.ErrosRetorno);
    // The check digits are read at fixed offsets, 104 and 112, so the agency must take 4
    // characters from 100 and the account 7 from 105 for the pieces to meet without overlap.
    const QString agencia = header.mid(100, TamanhoAgencia).trimmed();
    const QString conta = header.mid(105, TamanhoConta).trimmed();
    // A number that cannot be read becomes 0.
    b.NumeroArquivo = int(lh.inteiro("NumeroArquivo").value_or(0));
    b.DataArquivo = lh.data("DataArquivo");
    // The tax number and the kind of person come from the first line after the header, so the file
    // needs at least two lines.
    const QString& primeiro = retorno.at(1);
    const QString cnpjcpf = primeiro.mid(3, 14);

    (void)ValidarDadosRetorno(agencia, conta, cnpjcpf, false);
    layoutbradesco::CedenteLido lido;
    // Only 1 means a natural person; any other value, including text that yields 0, is taken as a
    // company.
    lido.tipo = platform::longOrZero(primeiro.mid(1, 2)) == 1 ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
    lido.cnpjcpf = cnpjcpf;
    lido.nomeAntes = true;
    lido.nome = header.mid(46, 30).trimmed();
    lido.agencia = agencia;
    lido.agenciaDigito = header.mid(104, 1);
    lido.conta = conta;
    lido.contaDigito = header.mid(112, 1);
    // Called once lido is complete, as it hands over everything gathered from both lines.
    layoutbradesco::tomarCedente(b, lido);

    // Six characters are read as the bank number, the width of the number part in
    // NossoNumeroSemDigito without year and agreement.
    layoutbradesco::Detalhe400 detalhe{.inicioNossoNumero = 76, .tamanhoNossoNumero = 6, .inicioCarteira = 108, .tamanhoCarteira = 1};
    // The lambda holds references to local variables, so detalhe must not be kept beyond this
    // method. The reason text depends on the occurrence type stored in the title, which must be
    // set before this runs.
    detalhe.motivos = [&](const QString& linha, int numeroLinha, int ocorrencia, TZUDaTitulo& t) {
        layoutbradesco::lerMotivos400(linha, numeroLinha, b.ErrosRetorno, ocorrencia, t,
                                      [&](int motivo) { return CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo); });
    };
    detalhe.passos = layoutbradesco::kPassosMotivosAoFim400;
    // Comes last, when the file data, the cedente and the reason handler are all in place.
    layoutbradesco::lerDetalhes400(*this, b, retorno, detalhe);
}

} // namespace kiv::finance::boleto
