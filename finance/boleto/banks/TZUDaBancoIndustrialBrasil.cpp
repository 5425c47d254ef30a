// Industrial do Brasil: what it does otherwise than the Original layout it follows.

#include "TZUDaBancoIndustrialBrasil.h"

#include "TipoDocumentoCnab_p.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "fiscal/base/DFeTexto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using O = TZUDaTipoOcorrencia;

// Start positions are 1-based and each field begins where the one before it ends, so widening one
// means moving all that follow: 215 + 180 = 395, and 395 + 6 - 1 = 400. The quoted names are the
// keys MontarRegistroBeneficiarioFinal400 fills; renaming one here without the other breaks the
// pairing.
constexpr std::array kBeneficiarioFinal{
    CnabField{1, 1, F::NumericConst, "5"},
    CnabField{2, 120, F::AlphaConst, ""},
    CnabField{122, 2, F::Numeric, "Tipo"},
    CnabField{124, 14, F::ZeroText, "Inscricao"},
    CnabField{138, 40, F::Alpha, "Endereco"},
    CnabField{178, 12, F::Alpha, "Bairro"},
    CnabField{190, 8, F::Numeric, "CEP"},
    CnabField{198, 15, F::Alpha, "Cidade"},
    CnabField{213, 2, F::Alpha, "UF"},
    CnabField{215, 180, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
// A layout the check does not accept stops the build, so a wrong start or width does not reach a
// bank file.
static_assert(checkCnabLayout(kBeneficiarioFinal, 400).check == CnabLayoutCheck::Ok);

// Three NF-e of 80 characters each; see entradaNFe.
constexpr std::array kNFe{
    CnabField{1, 1, F::NumericConst, "4"},
    CnabField{2, 80, F::Alpha, "NFe1"},
    CnabField{82, 80, F::Alpha, "NFe2"},
    CnabField{162, 80, F::Alpha, "NFe3"},
    CnabField{242, 153, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kNFe, 400).check == CnabLayoutCheck::Ok);
// Tied to the fields NFe1 to NFe3 of kNFe: GerarRegistrosNFe builds those names from this count,
// so the two change together.
constexpr int kNFePorRegistro = 3;

// Number (15), value in cents (13), issue date (8) and access key (44); an empty place is
// blanks and zeros. Nothing is cut: a longer number or key is refused.
QString entradaNFe(const TZUDaDadosNFe* nf)
{
    // 15 blanks and 65 zeros fill the same 80 positions as a real entry, the 65 being value, date
    // and key together (13 + 8 + 44).
    if (!nf)
        return QString(15, QLatin1Char(' ')) + QString(65, QLatin1Char('0'));
    // leftJustified pads but does not shorten, so without this check a 16-character number would
    // make the entry 81 long.
    if (nf->NumNFe.size() > 15)
        throw EZUDaBoleto(QStringLiteral("Número da NF-e \"%1\" não cabe em 15 posições").arg(nf->NumNFe));
    return nf->NumNFe.leftJustified(15, QLatin1Char(' ')) + exato(centavos(nf->ValorNFe), 13, "Valor da NF-e")
        + ddmmaaaa(nf->EmissaoNFe) + digitosNoCampo(nf->ChaveNFe, 44, "Chave da NF-e");
}

// Any type without its own case goes out as "01", the same code as a plain registration, so a new
// instruction needs a case here before it can be sent.
QString ocorrenciaRemessa(TZUDaTipoOcorrencia tipo)
{
    switch (tipo) {
    case O::toRemessaBaixar: return QStringLiteral("02");
    case O::toRemessaConcederAbatimento: return QStringLiteral("04");
    case O::toRemessaCancelarAbatimento: return QStringLiteral("05");
    case O::toRemessaAlterarVencimento: return QStringLiteral("06");
    case O::toRemessaProtestar: return QStringLiteral("09");
    case O::toRemessaNaoProtestar: return QStringLiteral("10");
    case O::toRemessaSustarProtesto: return QStringLiteral("18");
    case O::toRemessaAlterarValorTitulo: return QStringLiteral("47");
    default: return QStringLiteral("01");
    }
}

QString especie(const QString& e)
{
    static constexpr cnab::EspecieCodigo kEspecies[] = {{"DM", "01"}, {"NP", "02"}, {"CHQ", "03"}, {"LC", "04"}, {"RC", "05"},
                                                        {"AS", "08"}, {"DS", "12"}, {"CC", "31"}, {"OUT", "99"}};
    return cnab::codigoDaEspecie(kEspecies, e);
}

QString endereco(const TZUDaSacadoAvalista& a)
{
    return fiscal::RemoverAcentos(a.Logradouro + QLatin1Char(' ') + a.Numero + QLatin1Char(' ') + a.Complemento);
}

// The document number alone decides whether there is a guarantor; a name without it does not
// count. The detail and the final-beneficiary record both ask here, so they agree on it.
bool temAvalista(const TZUDaTitulo& t) { return !t.Sacado.SacadoAvalista.CNPJCPF.trimmed().isEmpty(); }

// Anyone who is not pFisica gets "04", a person type left undefined included.
QString tipoAvalista(const TZUDaTitulo& t)
{
    return t.Sacado.SacadoAvalista.Pessoa == TZUDaPessoa::pFisica ? QStringLiteral("03") : QStringLiteral("04");
}

} // namespace

// The Original constructor runs first, so its settings hold except for the three replaced here.
// Nome also reaches the remittance file through nomeBancoRemessa.
TZUDaBancoIndustrialBrasil::TZUDaBancoIndustrialBrasil(TZUDaBanco* banco)
    : TZUDaBancoOriginal(banco)
{
    Nome = QStringLiteral("BCO INDUSTRIAL");
    Numero = 604;
    Digito = 1;
}

// The comparison is exact and other wallets come back unchanged, so "110" and "121" pass straight
// through.
QString TZUDaBancoIndustrialBrasil::DefineCarteiraCodigoBarras(const TZUDaTitulo& titulo) const
{
    if (titulo.Carteira == QLatin1String("D") || titulo.Carteira == QLatin1String("4"))
        return QStringLiteral("110");
    if (titulo.Carteira == QLatin1String("6"))
        return QStringLiteral("121");
    return titulo.Carteira;
}

QString TZUDaBancoIndustrialBrasil::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    // Agency, wallet and operation take 4 + 3 + 7 = 14 of the 25 positions of a free field, which
    // leaves 11 for the number and its digit. The order is part of the layout.
    return digitosNoCampo(c.Agencia(), 4, "Agência") + digitosNoCampo(DefineCarteiraCodigoBarras(titulo), 3, "Carteira")
        + digitosNoCampo(c.Operacao, 7, "Operação") + nossoNumero10(titulo) + CalcularDigitoVerificador(titulo);
}

// The frame of every bank around the free field; the number is not checked here.
QString TZUDaBancoIndustrialBrasil::MontarCodigoBarras(const TZUDaTitulo& titulo) const
{
    // The qualified call goes past TZUDaBancoOriginal to the common base class, so no barcode
    // assembly of the Original layout comes into play.
    return TZUDaBancoClass::MontarCodigoBarras(titulo);
}

QString TZUDaBancoIndustrialBrasil::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    // Tests the wallet as typed on the title, not the translated one, so the short forms that
    // DefineCarteiraCodigoBarras accepts are refused for the printed field.
    if (titulo.Carteira != QLatin1String("121") && titulo.Carteira != QLatin1String("110"))
        throw EZUDaBoleto(QStringLiteral("Carteira Inválida.\r\nUtilize \"121\" ou \"110\""));
    return TZUDaBancoOriginal::MontarCampoNossoNumero(titulo);
}

QString TZUDaBancoIndustrialBrasil::codigoEmpresaRemessa() const
{
    const QString& codigo = cedente().CodigoCedente;
    // 20 is also the width lerCedenteRetorno reads back, so a longer code could not match on
    // return. The code goes out as it stands, with no padding added here.
    if (codigo.size() > 20)
        throw EZUDaBoleto(QStringLiteral("Código do cedente \"%1\" não cabe em 20 posições").arg(codigo));
    return codigo;
}

QString TZUDaBancoIndustrialBrasil::nomeBancoRemessa() const { return Nome; }

CnabValues TZUDaBancoIndustrialBrasil::valoresDetalhe(const TZUDaTitulo& t) const
{
    // Starts from the Original's values and lays this bank's over them by key; whatever is not
    // inserted below stays as the Original layout set it.
    CnabValues v = TZUDaBancoOriginal::valoresDetalhe(t);
    // With a guarantor, his type and document take the place of the ones the Original layout put
    // under these two keys; without one, those remain.
    if (temAvalista(t)) {
        v.insert(QStringLiteral("TipoInscricao"), tipoAvalista(t));
        v.insert(QStringLiteral("Inscricao"), letrasEDigitos(t.Sacado.SacadoAvalista.CNPJCPF));
    }
    // A rate goes with four decimals here.
    if (!t.MultaValorFixo && t.PercentualMulta > 0)
        v.insert(QStringLiteral("Multa"), escalado(t.PercentualMulta, 4));
    // Long and short wallet numbers fall together into one digit: 110 and 4 give "4", 121 and 6
    // give "6", and any other number gives "0".
    switch (platform::longOrZero(t.Carteira)) {
    case 4: case 110: v.insert(QStringLiteral("Carteira"), QStringLiteral("4")); break;
    case 6: case 121: v.insert(QStringLiteral("Carteira"), QStringLiteral("6")); break;
    default: v.insert(QStringLiteral("Carteira"), QStringLiteral("0")); break;
    }
    v.insert(QStringLiteral("Ocorrencia"), ocorrenciaRemessa(t.OcorrenciaOriginal.Tipo));
    v.insert(QStringLiteral("Numero"), t.NumeroDocumento);
    v.insert(QStringLiteral("Especie"), especie(t.EspecieDoc));
    v.insert(QStringLiteral("IOF"), centavos(t.ValorIOF));
    v.insert(QStringLiteral("Avalista"), t.Sacado.SacadoAvalista.NomeAvalista);
    return v;
}

void TZUDaBancoIndustrialBrasil::registrosDoTitulo(const TZUDaTitulo& t, QStringList& remessa) const
{
    // This bank's file has no message record: an information line would be lost without a word.
    if (!t.Informativo.isEmpty())
        throw EZUDaBoleto(QStringLiteral("Informativo não cabe na remessa: o layout do banco não leva mensagens"));
    // The order matters because each record takes its sequence number from the length of the list
    // at that moment. The refusal above comes before either append, so a refused title adds none
    // of these records.
    MontarRegistroBeneficiarioFinal400(t, remessa);
    if (t.ListaDadosNFe.Count() > 0)
        GerarRegistrosNFe(t, remessa);
}

void TZUDaBancoIndustrialBrasil::MontarRegistroBeneficiarioFinal400(const TZUDaTitulo& t, QStringList& remessa) const
{
    static const CnabRecord registro(QStringLiteral("beneficiário final 400 Industrial"), kBeneficiarioFinal, 400);
    // No guarantor, no record: the list is left untouched and the next record takes the number
    // this one would have had.
    if (!temAvalista(t))
        return;
    const TZUDaSacadoAvalista& a = t.Sacado.SacadoAvalista;
    // The argument is evaluated before the append, so size() + 1 is this line's own number: with
    // two lines in the list it is 3.
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("Tipo"), tipoAvalista(t)},
        {QStringLiteral("Inscricao"), letrasEDigitos(a.CNPJCPF)},
        {QStringLiteral("Endereco"), endereco(a)},
        {QStringLiteral("Bairro"), fiscal::RemoverAcentos(a.Bairro)},
        {QStringLiteral("CEP"), digitosDe(a.CEP)},
        {QStringLiteral("Cidade"), fiscal::RemoverAcentos(a.Cidade)},
        {QStringLiteral("UF"), fiscal::RemoverAcentos(a.UF)},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    }));
}

void TZUDaBancoIndustrialBrasil::GerarRegistrosNFe(const TZUDaTitulo& t, QStringList& remessa) const
{
    static const CnabRecord registro(QStringLiteral("NF-e 400 Industrial"), kNFe, 400);
    const TZUDaListadeNFes& notas = t.ListaDadosNFe;
    // Steps through the notes three at a time: 7 notes start records at 0, 3 and 6, and the last
    // one carries a single note and two empty places.
    for (int primeira = 0; primeira < notas.Count(); primeira += kNFePorRegistro) {
        // Made anew for each record, since every append moves the sequence number on by one.
        CnabValues v{{QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)}};
        for (int k = 0; k < kNFePorRegistro; ++k) {
            const int i = primeira + k;
            // Past the last note a null pointer asks entradaNFe for the empty filling, so all
            // three places always have a value.
            v.insert(QStringLiteral("NFe%1").arg(k + 1), entradaNFe(i < notas.Count() ? &notas.Objects(i) : nullptr));
        }
        remessa << registro.write(v);
    }
}

TZUDaBancoOriginal::LeituraRetorno TZUDaBancoIndustrialBrasil::leituraRetorno() const { return {38, 117, true, "OUT"}; }

void TZUDaBancoIndustrialBrasil::lerCedenteRetorno(const QStringList& retorno) const
{
    TZUDaBoleto& b = boleto();
    // With no second line there is no beneficiary code to compare, so nothing is read and nothing
    // is reported.
    if (retorno.size() < 2)
        return;
    TZUDaCedente& c = b.Cedente();
    const QString& segunda = retorno.at(1);
    // mid counts from 0, so this is positions 18 to 37 of the second line.
    const QString codigo = segunda.mid(17, 20);
    // When the beneficiary is taken from the file, CodigoCedente receives the file's code here,
    // and the comparison below then holds by itself. It only refuses a file when the configured
    // beneficiary is kept.
    if (b.LeCedenteRetorno) {
        c.Nome = retorno.at(0).mid(46, 30).trimmed();
        c.setCNPJCPF(segunda.mid(3, 14).trimmed());
        c.CodigoCedente = codigo.trimmed();
        c.TipoInscricao = platform::longOrZero(segunda.mid(1, 2)) == 1 ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
    }
    if (c.CodigoCedente.trimmed() != codigo.trimmed())
        throw EZUDaBoleto(QStringLiteral("O Código de cedente do arquivo %1 não é o mesmo do componente %2.").arg(codigo, c.CodigoCedente));
}

} // namespace kiv::finance::boleto
