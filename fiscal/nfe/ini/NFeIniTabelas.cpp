/*
 * Holds the key tables for the header groups of the NF-e INI form: identification, parties,
 * addresses and referenced documents. An entry ties a key to a member, with the other names
 * accepted on reading and, where there is one, the default for an absent key. Each function builds
 * its table on the first call and returns the same object from then on, so callers must treat it
 * as shared and constant. Some entries are written but not read, because the reader has to work
 * their value out from other data.
 */
#include "fiscal/nfe/ini/NFeIniTabelas.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeEnums.h"
#include "fiscal/nfe/NFeConversao.h"

namespace kiv::fiscal::nfe::ini {

namespace {
QStringList L(std::initializer_list<const char*> nomes)
{
    QStringList out;
    for (const char* n : nomes)
        out << QString::fromLatin1(n);
    return out;
}
} // namespace

// cUF, tpAmb and tpemis are marked as not read, so reading this table leaves them alone. The
// reader fills tpAmb and tpEmis from its own settings when the text is silent, and cUF from the
// issuer's state, which is known just after the issuer has been read.
const Tabela<TIde>& tabelaIde()
{
    using G = TIde;
    // With no key in the text, the model becomes 65, the series 1 and tpNF code 1. hSaiEnt is the
    // reverse of cUF: it is read if present and not written. dhCont is spelled out by hand to use
    // its own date format on writing and to become a null QDateTime when absent. cMunFG has no
    // default here; a 0 is what tells the reader to look for it in the issuer's section.
    static const Tabela<G> t = {
        inteiro("cUF", &G::cUF).naoLido(),
        inteiro("cNF", &G::cNF).alias(L({"Codigo"})),
        texto("natOp", &G::natOp).alias(L({"NaturezaOperacao"})),
        codigoEstrito("indPag", &G::indPag, &IndicadorPagamentoToStr, &StrToIndicadorPagamento, QStringLiteral("0"))
            .alias(L({"FormaPag"})),
        inteiro("Modelo", &G::modelo, 65).lidoComo(L({"mod", "Modelo"})),
        inteiro("Serie", &G::serie, 1),
        inteiro("nNF", &G::nNF).alias(L({"Numero"})),
        dataHora("dhEmi", &G::dEmi).alias(L({"dEmi", "Emissao"})),
        dataHora("dhSaiEnt", &G::dSaiEnt).alias(L({"dSaiEnt", "Saida"})),
        dataHora("hSaiEnt", &G::hSaiEnt).escritaQuando(Escrita::Nunca),
        data("dPrevEntrega", &G::dPrevEntrega),
        codigo("tpNF", &G::tpNF, &TipoNFeToCodigo, &CodigoToTipoNFe, QStringLiteral("1")).alias(L({"Tipo"})),
        codigo("idDest", &G::idDest, &DestinoOperacaoToStr, &StrToDestinoOperacao, QStringLiteral("1")),
        inteiro("cMunFG", &G::cMunFG),
        // tpAmb and tpemis default to the reader's settings: it reads them itself
        codigo("tpAmb", &G::tpAmb, &TipoAmbienteToCodigo, &CodigoToTipoAmbiente, QString()).naoLido(),
        codigo("tpImp", &G::tpImp, &TipoImpressaoToCodigo, &CodigoToTipoImpressao, QStringLiteral("1")),
        codigo("tpemis", &G::tpEmis, &TipoEmissaoToCodigo, &CodigoToTipoEmissao, QString()).naoLido(),
        codigo("finNFe", &G::finNFe, &FinalidadeNFeToStr, &StrToFinalidadeNFe, QStringLiteral("0"))
            .alias(L({"Finalidade"})),
        codigo("indFinal", &G::indFinal, &ConsumidorFinalToStr, &StrToConsumidorFinal, QStringLiteral("0")),
        codigo("indPres", &G::indPres, &PresencaCompradorToStr, &StrToPresencaComprador, QStringLiteral("0")),
        codigo("indIntermed", &G::indIntermed, &IndIntermedToStr, &StrToIndIntermed, QString()),
        codigo("procEmi", &G::procEmi, &ProcessoEmissaoToCodigo, &CodigoToProcessoEmissao, QStringLiteral("0")),
        texto("verProc", &G::verProc, QStringLiteral("ZUDaNFe")),
        Campo<G>{QStringLiteral("dhCont"), {}, [](const G& g) { return dataHoraFixaIni(g.dhCont); },
                 [](G& g, const QString* v) { g.dhCont = v ? dataHoraDeIni(*v) : QDateTime(); }},
        texto("xJust", &G::xJust),
        inteiro("cMunFGIBS", &G::cMunFGIBS),
        codigoEstrito("tpNFDebito", &G::tpNFDebito, &tpNFDebitoToStr, &StrTotpNFDebito),
        codigoEstrito("tpNFCredito", &G::tpNFCredito, &tpNFCreditoToStr, &StrTotpNFCredito),
        texto("cIndOp", &G::cIndOp),
    };
    return t;
}

// These keys have no section of their own: the reader takes them from the identification section,
// so their names must not clash with those of tabelaIde.
const Tabela<TgCompraGov>& tabelaCompraGov()
{
    using G = TgCompraGov;
    static const Tabela<G> t = {
        codigoEstrito("tpEnteGov", &G::tpEnteGov, &TpEnteGovToStr, &StrToTpEnteGov),
        decimal("pRedutor", &G::pRedutor),
        codigoEstrito("tpOperGov", &G::tpOperGov, &TpOperGovToStr, &StrToTpOperGov),
    };
    return t;
}

const Tabela<TEmit>& tabelaEmit()
{
    using G = TEmit;
    // The tax number is written under CNPJCPF but accepted under CNPJ, CNPJCPF or CPF. lidoComo
    // repeats the written key in its list for that reason; dropping it there would stop the form
    // from reading its own output. An issuer without CRT reads as code 3.
    static const Tabela<G> t = {
        texto("CNPJCPF", &G::CNPJCPF).lidoComo(L({"CNPJ", "CNPJCPF", "CPF"})),
        texto("xNome", &G::xNome).alias(L({"Razao"})),
        texto("xFant", &G::xFant).alias(L({"Fantasia"})),
        texto("IE", &G::IE),
        texto("IEST", &G::IEST),
        texto("IM", &G::IM),
        texto("CNAE", &G::CNAE),
        codigo("CRT", &G::CRT, &CRTToStr, &StrToCRT, QStringLiteral("3")),
        texto("ISUFEmit", &G::ISUFEmit),
    };
    return t;
}

// The address keys of the issuer and of the recipient.
const Tabela<TenderEmit>& tabelaEnderEmit()
{
    using G = TenderEmit;
    // The address shares its section with the issuer's or recipient's own keys, so a new key must
    // not repeat one of theirs. Without country keys an address gets cPais 1058 and xPais BRASIL,
    // each on its own: a text giving just the code still gets the default name.
    static const Tabela<G> t = {
        texto("xLgr", &G::xLgr).alias(L({"Logradouro"})),
        textoSeDado("nro", &G::nro).alias(L({"Numero"})),
        textoSeDado("xCpl", &G::xCpl).alias(L({"Complemento"})),
        texto("xBairro", &G::xBairro).alias(L({"Bairro"})),
        inteiro("cMun", &G::cMun).alias(L({"CidadeCod"})),
        texto("xMun", &G::xMun).alias(L({"Cidade"})),
        texto("UF", &G::UF),
        inteiro("CEP", &G::CEP),
        inteiro("cPais", &G::cPais, 1058).alias(L({"PaisCod"})),
        texto("xPais", &G::xPais, QStringLiteral("BRASIL")).alias(L({"Pais"})),
        texto("Fone", &G::fone),
    };
    return t;
}
// Returns the issuer's table itself, not a copy, so a change to that table changes the recipient's
// keys as well.
const Tabela<TenderEmit>& tabelaEnderDest() { return tabelaEnderEmit(); }

const Tabela<TAvulsa>& tabelaAvulsa()
{
    using G = TAvulsa;
    // The two dates go through data, not dataHora as the issue and departure times in tabelaIde
    // do. The reader takes the group just when CNPJ is filled in.
    static const Tabela<G> t = {
        texto("CNPJ", &G::CNPJ),   texto("xOrgao", &G::xOrgao), texto("matr", &G::matr),
        texto("xAgente", &G::xAgente), texto("fone", &G::fone), texto("UF", &G::UF),
        texto("nDAR", &G::nDAR),   data("dEmi", &G::dEmi),      decimal("vDAR", &G::vDAR),
        texto("repEmi", &G::repEmi), data("dPag", &G::dPag),
    };
    return t;
}

const Tabela<TDest>& tabelaDest()
{
    using G = TDest;
    // idEstrangeiro is written just when it holds something, so a recipient with a CNPJ or CPF
    // does not get an empty foreign document key. A missing indIEDest reads as code 1.
    static const Tabela<G> t = {
        texto("idEstrangeiro", &G::idEstrangeiro).escritaQuando(Escrita::SeNaoVazio),
        texto("CNPJCPF", &G::CNPJCPF).lidoComo(L({"CNPJ", "CNPJCPF", "CPF"})),
        texto("xNome", &G::xNome).alias(L({"NomeRazao"})),
        codigo("indIEDest", &G::indIEDest, &IndIEDestToCodigo, &CodigoToIndIEDest, QStringLiteral("1")),
        texto("IE", &G::IE),
        texto("ISUF", &G::ISUF),
        texto("IM", &G::IM),
        texto("Email", &G::Email),
    };
    return t;
}

// Every key is written: the form's reader reads them all, and a place that lost its name, CEP,
// country, phone, e-mail or IE on the way through would no longer be the same place.
const Tabela<TLocal>& tabelaLocal()
{
    using G = TLocal;
    // The older Portuguese names accepted for the issuer's address are not accepted here, apart
    // from PaisCod and Pais. The reader uses xLgr as the marker, so a place without a street is
    // not read at all.
    static const Tabela<G> t = {
        texto("CNPJCPF", &G::CNPJCPF).lidoComo(L({"CNPJ", "CPF", "CNPJCPF"})),
        texto("xNome", &G::xNome),
        texto("xLgr", &G::xLgr),
        texto("nro", &G::nro),
        texto("xCpl", &G::xCpl),
        texto("xBairro", &G::xBairro),
        inteiro("cMun", &G::cMun),
        texto("xMun", &G::xMun),
        texto("UF", &G::UF),
        inteiro("CEP", &G::CEP),
        inteiro("cPais", &G::cPais, 1058).alias(L({"PaisCod"})),
        texto("xPais", &G::xPais, QStringLiteral("BRASIL")).alias(L({"Pais"})),
        texto("Fone", &G::fone),
        texto("Email", &G::Email),
        texto("IE", &G::IE),
    };
    return t;
}

const Tabela<TRefNF>& tabelaRefNF()
{
    using G = TRefNF;
    // The model is a number here but text in tabelaRefNFP, following the types of the two members.
    // Both accept it as mod or Modelo.
    static const Tabela<G> t = {
        inteiro("cUF", &G::cUF), texto("AAMM", &G::AAMM), texto("CNPJ", &G::CNPJ),
        inteiro("Modelo", &G::modelo).lidoComo(L({"mod", "Modelo"})), inteiro("Serie", &G::serie),
        inteiro("nNF", &G::nNF),
    };
    return t;
}

const Tabela<TRefNFP>& tabelaRefNFP()
{
    using G = TRefNFP;
    // A CPF is also written under the key CNPJ, and read back from any of the three names. The IE
    // key is what sets this group apart from tabelaRefNF when a reference states no type, so it
    // has to stay here and out of that table.
    static const Tabela<G> t = {
        inteiro("cUF", &G::cUF), texto("AAMM", &G::AAMM),
        texto("CNPJ", &G::CNPJCPF).lidoComo(L({"CNPJ", "CPF", "CNPJCPF"})), texto("IE", &G::IE),
        texto("Modelo", &G::modelo).lidoComo(L({"mod", "Modelo"})), inteiro("Serie", &G::serie),
        inteiro("nNF", &G::nNF),
    };
    return t;
}

} // namespace kiv::fiscal::nfe::ini
