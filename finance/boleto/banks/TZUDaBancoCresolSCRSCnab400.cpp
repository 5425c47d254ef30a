// Cresol SC/RS CNAB 400: header, detail and message record, and the return reader. The trailer
// is the generic one.

#include "TZUDaBancoCresolSCRS.h"

#include "LayoutBradesco.h"

#include "finance/boleto/CamposCnab_p.h"
#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <algorithm>
#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using platform::Decimal;

// Each row gives first column, width, fill and either a constant or the name of a value. The
// columns join without gaps: the name starts at 47 and takes 30, so the bank number starts at 77,
// and the last row ends at 400. Names must match the keys passed by GerarRegistroHeader400 letter
// for letter.
constexpr std::array kHeader{
    CnabField{1, 11, F::AlphaConst, "01REMESSA01"},
    CnabField{12, 15, F::AlphaConst, "COBRANCA"},
    CnabField{27, 20, F::ZeroText, "Convenio"},
    CnabField{47, 30, F::BlankPadded, "Nome"},
    CnabField{77, 3, F::Numeric, "Banco"},
    CnabField{80, 15, F::Alpha, "NomeBanco"},
    CnabField{95, 6, F::Numeric, "Data"},
    CnabField{101, 10, F::AlphaConst, ""},
    CnabField{111, 7, F::Numeric, "NumeroRemessa"},
    CnabField{118, 277, F::AlphaConst, ""},
    CnabField{395, 6, F::NumericConst, "000001"},
};
// Checks the layout while compiling, so a wrong column or width stops the build instead of
// shifting fields in a file sent to the bank.
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// The bank's own fields are set between blocks shared with the Bradesco layout. Its rows cover 63
// to 93, 140 to 160 and 315 to 400, which leaves 94 to 139 to kTitulo400 and 161 to 314 to
// kSacado400. Changing a width here means moving the rows after it, and the shared blocks cannot
// move for one bank alone.
constexpr auto kDetalhe = cnab::juntarCampos(
    layoutbradesco::kConta400,
    std::array{
        CnabField{63, 3, F::AlphaConst, ""},
        CnabField{66, 1, F::Numeric, "CodigoMulta"},
        CnabField{67, 4, F::Numeric, "Multa"},
        CnabField{71, 11, F::Numeric, "NossoNumero"},
        CnabField{82, 1, F::Alpha, "Digito"},
        CnabField{83, 10, F::AlphaConst, ""},
        CnabField{93, 1, F::Numeric, "Emissao"},
    },
    layoutbradesco::kTitulo400,
    std::array{
        CnabField{140, 8, F::AlphaConst, ""},
        CnabField{148, 2, F::Alpha, "Especie"},
        CnabField{150, 1, F::AlphaConst, ""},
        CnabField{151, 6, F::Numeric, "DataDocumento"},
        CnabField{157, 4, F::AlphaConst, ""},
    },
    layoutbradesco::kSacado400,
    std::array{
        CnabField{315, 12, F::AlphaConst, ""},
        CnabField{327, 8, F::Alpha, "CEP"},
        CnabField{335, 60, F::AlphaConst, ""},
        CnabField{395, 6, F::Numeric, "Sequencial"},
    });
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

// The two rows cover columns 322 to 366, between the message texts and the account block that
// closes the record.
constexpr auto kMensagem = cnab::juntarCampos(
    layoutbradesco::kMensagens400,
    std::array{
        CnabField{322, 38, F::NumericConst, "00000000000000000000000000000000000000"},
        CnabField{360, 7, F::AlphaConst, ""},
    },
    layoutbradesco::kContaMensagem400);
static_assert(checkCnabLayout(kMensagem, 400).check == CnabLayoutCheck::Ok);

// Turns the kind of document held by the title into the two characters of the Especie field. Keys
// may be longer than two letters, as DAM is, because only the code is written.
constexpr layoutbradesco::Especie kEspecies[] = {
    {"CH", "01"}, {"DM", "02"}, {"DS", "04"}, {"DR", "06"}, {"LC", "07"}, {"NP", "12"}, {"RC", "17"}, {"ND", "19"},
    {"WR", "26"}, {"DE", "27"}, {"DAM", "28"}, {"DU", "29"}, {"EC", "30"}, {"OU", "99"}};

} // namespace

void TZUDaBancoCresolSCRS::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    // Built once and shared by the objects of this class and of those derived from it, so it may
    // hold the layout but no value of a particular bank or assignor.
    static const CnabRecord registro(QStringLiteral("header 400 Cresol"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    // Number and name are taken from the object, so a derived bank writes its own identity with
    // the same layout. The assignor's name is cut to 30, the width of its field.
    remessa << layoutbradesco::cabecalho400(registro, b, numeroRemessa,
                                            {
                                                {QStringLiteral("Convenio"), b.Cedente().Convenio},
                                                {QStringLiteral("Nome"), b.Cedente().Nome.left(30)},
                                                {QStringLiteral("Banco"), QString::number(Numero)},
                                                {QStringLiteral("NomeBanco"), Nome},
                                            });
}

void TZUDaBancoCresolSCRS::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord detalhe(QStringLiteral("detalhe 400 Cresol"), kDetalhe, 400);
    static const CnabRecord mensagem(QStringLiteral("mensagem 400 Cresol"), kMensagem, 400);
    const TZUDaCedente& c = cedente();
    // True when the bank issues the slip and the title has no number yet; empty, 0 and 000 count
    // alike. The number then goes out as eleven zeros with digit 0. Otherwise the title's number
    // has to fit in eleven digits.
    const bool bancoNumera = c.ResponEmissao == TZUDaResponEmissao::tbBancoEmite && platform::longOrZero(digitosDe(t.NossoNumero)) == 0;
    const QString nossoNumero = bancoNumera ? QString(11, QLatin1Char('0')) : exato(t.NossoNumero, 11, "Nosso número");
    const QString digito = bancoNumera || t.NossoNumero.isEmpty() ? QStringLiteral("0") : CalcularDigitoVerificador(t);
    // The field takes a percentage, so a fixed fine is converted: 10.00 on a document of 500.00
    // becomes 2. A document value of zero gives no fine and avoids the division by zero.
    Decimal multa = t.PercentualMulta;
    if (t.MultaValorFixo)
        multa = t.ValorDocumento() > Decimal(0) ? multa / t.ValorDocumento() * Decimal(100) : Decimal(0);
    // The list is passed before the detail is added to it, and mensagem400 gets it afterwards, so
    // both see the file as it stands at their own place. Keep this order.
    CnabValues v = layoutbradesco::valoresDetalhe400(c, t, nossoNumero, digito, kEspecies, remessa);
    v.insert(QStringLiteral("CodigoMulta"), t.PercentualMulta > 0 ? QStringLiteral("2") : QStringLiteral("0"));
    // Written in hundredths without a separator: 2 percent goes as 200, and the four columns hold
    // at most 99.99. Half to even means 3.125 percent gives 312 and 3.135 gives 314.
    v.insert(QStringLiteral("Multa"), (multa * Decimal(100)).round(0, platform::RoundingMode::HalfEven).toString());
    v.insert(QStringLiteral("Emissao"), t.CarteiraEnvio == TZUDaCarteiraEnvio::tceCedente ? QStringLiteral("2") : QStringLiteral("1"));
    v.insert(QStringLiteral("Ocorrencia"), CodigoRemessa(t.OcorrenciaOriginal.Tipo));
    remessa << maiusculasAscii(detalhe.write(v));
    layoutbradesco::mensagem400(mensagem, c, t, nossoNumero, digito, remessa);
}

// The shared reader goes through the lines and finds the title; the function passed to it adds the
// reasons of one line. It captures this because the descriptions come from
// CodMotivoRejeicaoToDescricao, which a derived bank may override.
void TZUDaBancoCresolSCRS::LerRetorno400(const QStringList& retorno)
{
    layoutbradesco::lerRetorno400(
        *this, boleto(), retorno,
        {esquerda(digitosDe(boleto().Cedente().Convenio), 20), false, [this](const QString& linha, int, int ocorrencia, TZUDaTitulo& t) {
             // Reasons are codes of letters and digits: a blank first one is 00.
             if (ocorrencia == 19) {
                 // Occurrence 19 carries its answer in column 295 and not in the reason columns.
                 // Whatever is not A is described as refused, while the character itself is stored
                 // as read.
                 const QString aceite = linha.mid(294, 1);
                 t.MotivoRejeicaoComando << aceite;
                 t.DescricaoMotivoRejeicaoComando
                     << (aceite == QLatin1String("A") ? QStringLiteral("A - Aceito") : QStringLiteral("D - Desprezado"));
                 return;
             }
             // For these occurrences a first reason of 00 has a meaning of its own and is looked
             // up; for the others it is recorded as Sem Motivo.
             static constexpr int kSempre[] = {2, 6, 9, 10, 15, 17};
             const bool sempre = std::find(std::begin(kSempre), std::end(kSempre), ocorrencia) != std::end(kSempre);
             // Five reasons of two characters in columns 319 to 328. The first adds an entry even
             // when blank, the rest only when filled and not 00. For occurrence 3, 00 10 00 00 00
             // gives Sem Motivo and the text of 10. On a line that ends too early mid returns an
             // empty text, which counts as blank.
             for (int k = 0; k < 5; ++k) {
                 QString motivo = linha.mid(318 + k * 2, 2);
                 const bool vazio = motivo.trimmed().isEmpty() || motivo == QLatin1String("00");
                 if (k == 0) {
                     if (motivo.trimmed().isEmpty())
                         motivo = QStringLiteral("00");
                     if (!sempre && motivo == QLatin1String("00")) {
                         t.MotivoRejeicaoComando << motivo;
                         t.DescricaoMotivoRejeicaoComando << QStringLiteral("Sem Motivo");
                         continue;
                     }
                 } else if (vazio) {
                     continue;
                 }
                 // Code and description are added in pairs on each path, so the same index in the
                 // two lists belongs to the same reason.
                 t.MotivoRejeicaoComando << motivo;
                 t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo);
             }
         }});
}

} // namespace kiv::finance::boleto
