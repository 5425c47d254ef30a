// Uniprime CNAB 400: header, detail and message record, and the 400 and 240 return readers. The
// trailer is the generic one.

#include "TZUDaBancoUniprime.h"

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

// Each row is start column, width, fill and either a constant or the key of a value. A row starts
// where the one before ends: 12 plus 15 is 27, and 395 plus 6 is 401, one past the record. The
// keys must match those given when the record is written.
constexpr std::array kHeader{
    CnabField{1, 11, F::AlphaConst, "01REMESSA01"},
    CnabField{12, 15, F::AlphaConst, "COBRANCA"},
    CnabField{27, 20, F::ZeroText, "CodigoCedente"},
    CnabField{47, 30, F::Alpha, "Nome"},
    CnabField{77, 3, F::NumericConst, "099"},
    CnabField{80, 15, F::AlphaConst, "UNIPRIME"},
    CnabField{95, 6, F::Numeric, "Data"},
    CnabField{101, 8, F::AlphaConst, ""},
    CnabField{109, 2, F::AlphaConst, "MX"},
    CnabField{111, 7, F::Numeric, "NumeroRemessa"},
    CnabField{118, 277, F::AlphaConst, ""},
    CnabField{395, 6, F::NumericConst, "000001"},
};
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// The shared Bradesco blocks must fill what the bank's own rows leave open: columns 1 to 62, 94 to
// 139 and 161 to 314. A change to a shared block therefore moves this record too, and the
// assertion below stops the build if the joined rows no longer make a valid 400-column layout.
constexpr auto kDetalhe = cnab::juntarCampos(
    layoutbradesco::kConta400,
    std::array{
        CnabField{63, 3, F::NumericConst, "000"},
        CnabField{66, 1, F::Numeric, "IndicadorMulta"},
        CnabField{67, 4, F::Numeric, "Multa"},
        CnabField{71, 11, F::Numeric, "NossoNumero"},
        CnabField{82, 1, F::Alpha, "Digito"},
        CnabField{83, 10, F::Numeric, "DescontoDia"},
        CnabField{93, 1, F::Numeric, "CarteiraEnvio"},
    },
    layoutbradesco::kTitulo400,
    std::array{
        CnabField{140, 8, F::NumericConst, "00000000"},
        CnabField{148, 2, F::Alpha, "Especie"},
        CnabField{150, 1, F::AlphaConst, "N"},
        CnabField{151, 6, F::Numeric, "DataDocumento"},
        CnabField{157, 4, F::Numeric, "Instrucoes"},
    },
    layoutbradesco::kSacado400,
    std::array{
        CnabField{315, 12, F::AlphaConst, ""},
        CnabField{327, 8, F::Alpha, "CEP"},
        CnabField{335, 60, F::Alpha, "Mensagem"},
        CnabField{395, 6, F::Numeric, "Sequencial"},
    });
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

// The blank row runs from 322 to 366, so the shared messages have to end at 321 and the shared
// account block has to start at 367.
constexpr auto kMensagem = cnab::juntarCampos(
    layoutbradesco::kMensagens400,
    std::array{CnabField{322, 45, F::AlphaConst, ""}},
    layoutbradesco::kContaMensagem400);
static_assert(checkCnabLayout(kMensagem, 400).check == CnabLayoutCheck::Ok);

// The codes are two characters because they land in the two columns at 148.
constexpr layoutbradesco::Especie kEspecies[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"REC", "05"}, {"LC", "10"}, {"ND", "11"}, {"DS", "12"}, {"Outros", "99"}};

} // namespace

void TZUDaBancoUniprime::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    // Built on the first call and kept for later ones, since the layout never changes at run time.
    static const CnabRecord registro(QStringLiteral("header 400 Uniprime"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    // The shared header builder gets the one value this bank supplies itself, keyed by the
    // CodigoCedente row at column 27.
    remessa << layoutbradesco::cabecalho400(registro, b, numeroRemessa, {{QStringLiteral("CodigoCedente"), b.Cedente().CodigoCedente}});
}

void TZUDaBancoUniprime::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord detalhe(QStringLiteral("detalhe 400 Uniprime"), kDetalhe, 400);
    static const CnabRecord mensagem(QStringLiteral("mensagem 400 Uniprime"), kMensagem, 400);
    const TZUDaCedente& c = cedente();
    // A number the bank gives is sent as zeros with digit 0.
    const bool semNumero = platform::longOrZero(digitosDe(t.NossoNumero)) == 0;
    // The eleven zeros match the width of the NossoNumero row. An empty number and one made of
    // zeros both take this path, and the digit calculation is then not run at all.
    const QString nossoNumero = semNumero ? QString(11, QLatin1Char('0')) : t.NossoNumero;
    const QString digito = semNumero ? QStringLiteral("0") : CalcularDigitoVerificador(t);
    // Worked out before the values because the instructions depend on it and the Ocorrencia field
    // carries it as well.
    const QString codigo = CodigoRemessa(t.OcorrenciaOriginal.Tipo);
    const QString instrucoes = layoutbradesco::instrucoes400(t, codigo);
    // remessa is handed over before the detail is appended, so the values drawn from the list see
    // it as it stood before this title. The inserts that follow add the fields whose choice
    // belongs to this bank.
    CnabValues v = layoutbradesco::valoresDetalhe400(c, t, nossoNumero, digito, kEspecies, remessa);
    v.insert(QStringLiteral("IndicadorMulta"), t.PercentualMulta > 0 ? QStringLiteral("2") : QStringLiteral("0"));
    v.insert(QStringLiteral("Multa"), escalado(t.PercentualMulta));
    v.insert(QStringLiteral("DescontoDia"), centavos(t.ValorDescontoAntDia));
    v.insert(QStringLiteral("CarteiraEnvio"), t.CarteiraEnvio == TZUDaCarteiraEnvio::tceCedente ? QStringLiteral("2") : QStringLiteral("1"));
    v.insert(QStringLiteral("Ocorrencia"), codigo);
    v.insert(QStringLiteral("Instrucoes"), instrucoes);
    // value(0) gives an empty text when the title has no message, where at(0) would need an entry
    // to exist.
    v.insert(QStringLiteral("Mensagem"), t.Mensagem.value(0));
    remessa << maiusculasAscii(detalhe.write(v));
    // Must come after the detail, since the message line follows its title in the file. It gets
    // the same number and digit so that both lines name the same title.
    layoutbradesco::mensagem400(mensagem, c, t, nossoNumero, digito, remessa);
}

// Limited to 20, the width the header gives CodigoCedente, so a return is compared with what a
// remittance could carry.
QString TZUDaBancoUniprime::CodigoEmpresaEsperado() const
{
    return esquerda(cedente().CodigoCedente, 20);
}

void TZUDaBancoUniprime::LerRetorno400(const QStringList& retorno)
{
    TZUDaBoleto& b = boleto();
    layoutbradesco::lerRetorno400(*this, b, retorno,
                                  {CodigoEmpresaEsperado(), true, [&](const QString& linha, int numeroLinha, int ocorrencia, TZUDaTitulo& t) {
                                       // The description is looked up by kind as well as by
                                       // number, so the title's occurrence kind has to be set by
                                       // the time this callback runs.
                                       layoutbradesco::lerMotivos400(linha, numeroLinha, b.ErrosRetorno, ocorrencia, t, [&](int motivo) {
                                           return CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo);
                                       });
                                   }});
}

void TZUDaBancoUniprime::LerRetorno240(const QStringList& retorno)
{
    TZUDaBoleto& b = boleto();
    const QString& header = layoutbradesco::abrirRetorno240(*this, b, retorno);
    // mid counts from zero, so this is columns 73 to 102.
    const QString nome = header.mid(72, 30).trimmed();
    const QString convenio = header.mid(32, 20).trimmed();
    // Both sides of the comparison below are reduced to letters and digits, so punctuation in the
    // configured document does not cause a mismatch.
    const QString cnpjcpf = letrasEDigitos(header.mid(18, 14));
    if (!b.LeCedenteRetorno && letrasEDigitos(b.Cedente().CNPJCPF()) != cnpjcpf)
        throw EZUDaBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    if (b.LeCedenteRetorno) {
        TZUDaCedente& c = b.Cedente();
        // Only "1" gives a natural person; a blank or any other character gives a company.
        c.TipoInscricao = header.mid(17, 1) == QLatin1String("1") ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
        c.Nome = nome;
        c.setCNPJCPF(cnpjcpf);
        c.Convenio = convenio;
    }

    // The shared loop finds the titles and calls back per segment: the first callback fills the
    // title from segment T, the second adds amounts and dates to it.
    layoutbradesco::lerDetalhes240(
        b, retorno, false,
        [&](const QString& linha, int numeroLinha, TZUDaTitulo& t) {
            layoutbradesco::lerSegmentoT240(*this, linha, numeroLinha, b.ErrosRetorno, t, 38, 11);
        },
        [&](const QString& linha, int numeroLinha, TZUDaTitulo& t) {
            // Start and width of each field. The amounts follow each other 15 apart, 18, 33, 48,
            // 63, 78, but the 15 columns from 93 to 107 are not taken, so the next start is 108.
            const CnabValues v = layoutbradesco::camposDe(
                linha, {{"ValorMoraJuros", 18, 15}, {"ValorDesconto", 33, 15}, {"ValorAbatimento", 48, 15}, {"ValorIOF", 63, 15},
                        {"ValorRecebido", 78, 15}, {"ValorOutrasDespesas", 108, 15}, {"ValorOutrosCreditos", 123, 15},
                        {"DataOcorrencia", 138, 8}, {"DataCredito", 146, 8}});
            const LeitorCamposCnab l(v, numeroLinha, b.ErrosRetorno);
            t.ValorIOF = l.valor("ValorIOF");
            t.ValorAbatimento = l.valor("ValorAbatimento");
            t.ValorDesconto = l.valor("ValorDesconto");
            t.ValorMoraJuros = l.valor("ValorMoraJuros");
            t.ValorOutrosCreditos = l.valor("ValorOutrosCreditos");
            t.ValorOutrasDespesas = l.valor("ValorOutrasDespesas");
            t.ValorRecebido = l.valor("ValorRecebido");
            t.DataOcorrencia = l.data("DataOcorrencia");
            t.DataCredito = l.data("DataCredito");
        });
}

} // namespace kiv::finance::boleto
