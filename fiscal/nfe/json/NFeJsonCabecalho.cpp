// The document's identification and its parties in the JSON form.
#include "fiscal/nfe/json/NFeJsonGrupos.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeEnums.h"
#include "fiscal/nfe/NFeConversao.h"

namespace kiv::fiscal::nfe::json {

namespace {

// The row, then `ajuste` on the group once the row is read (the defaults of empty values).
template <typename G>
Membro<G> depois(Membro<G> m, void (*ajuste)(G&))
{
    // The old reader is captured before m.ler is replaced, so the new one calls it and not itself.
    // The row must therefore have a reader. Since a row's reader runs even when its member is
    // absent, `ajuste` also sees the empty value left in that case; writing is not affected.
    m.ler = [f = m.ler, ajuste](G& g, const J& o, Contexto& c) {
        f(g, o, c);
        ajuste(g);
    };
    return m;
}

// A list of keys, each element an object holding one string member.
template <typename G>
Membro<G> listaDeChaves(const char* nome, const char* chave, TDFErefCollection G::*m, Lista modo)
{
    return {nome,
            [=](const G& g, J& o, const Contexto&) {
                if ((g.*m).isEmpty())
                    return;
                J a = J::array();
                // The doubled braces build an object with one member, not an array of two texts:
                // with the key "refNFe" an element is {"refNFe": "..."}.
                for (const TDFErefCollectionItem& i : g.*m)
                    a.push_back(J{{chave, jTexto(i.refDFEChave)}});
                o[nome] = std::move(a);
            },
            [=](G& g, const J& o, Contexto& c) {
                // With Limpa the old keys go even when the member is absent from the JSON. With
                // Acrescenta, the mode both rows in these tables use, keys already in the group
                // stay and the ones read are added after them.
                if (modo == Lista::Limpa)
                    (g.*m).clear();
                // An element without the key still adds an entry, with an empty text. The text is
                // read before New() runs, as the right side of an assignment is evaluated first,
                // so a value that is refused adds no entry.
                if (const J* a = lerLista(o, nome, c))
                    paraCadaElemento(*a, nome, c, [&](const J& e) {
                        (g.*m).New().refDFEChave = lerTexto(achar(e, chave), c, chave);
                    });
            }};
}

const Tabela<TRefNF>& tabelaRefNF()
{
    using G = TRefNF;
    // Built once, on the first call, and shared by later ones. The order of the rows is the order
    // of the members written; reading looks members up by name, so their order in the input does
    // not matter.
    static const Tabela<G> t = {
        texto("AAMM", &G::AAMM),     texto("CNPJ", &G::CNPJ), inteiro("cUF", &G::cUF),
        inteiro("modelo", &G::modelo), inteiro("nNF", &G::nNF), inteiro("serie", &G::serie),
    };
    return t;
}

const Tabela<TRefNFP>& tabelaRefNFP()
{
    using G = TRefNFP;
    // Here `modelo` is a text, unlike in the table above, so a "04" keeps its zero. CNPJCPF goes
    // out under that very name, whatever its length, and not as the "CNPJ" or "CPF" member that
    // cnpjCpf would choose.
    static const Tabela<G> t = {
        inteiro("nNF", &G::nNF),       texto("modelo", &G::modelo), inteiro("cUF", &G::cUF),
        texto("AAMM", &G::AAMM),       texto("CNPJCPF", &G::CNPJCPF), texto("IE", &G::IE),
        inteiro("serie", &G::serie),
    };
    return t;
}

const Tabela<TRefECF>& tabelaRefECF()
{
    using G = TRefECF;
    // An absent `modelo` hands an empty text to StrToECFModRef, and what that returns is stored,
    // as this row gives no default.
    static const Tabela<G> t = {
        codigo("modelo", &G::modelo, &ECFModRefToStr, &StrToECFModRef),
        texto("nCOO", &G::nCOO),
        texto("nECF", &G::nECF),
    };
    return t;
}

// One referenced document: the first kind the entry holds, in the form's order of precedence.
const Tabela<TNFrefCollectionItem>& tabelaNFref()
{
    using G = TNFrefCollectionItem;
    // A single row covers the six possible members, because which one is written depends on the
    // fields of the others; its name "refNFe" is just the first of them.
    static const Tabela<G> t = {{
        "refNFe",
        [](const G& r, J& o, const Contexto& c) {
            // The order of the tests decides when an entry has several kinds filled. The two
            // numbered kinds need both nNF and cUF above zero: an nNF of 123 with cUF 0 falls
            // through to the next test. An entry that passes no test writes nothing, and the NFref
            // row in tabelaIde then leaves its empty object out of the array.
            if (!branco(r.refNFe))
                o["refNFe"] = jTexto(r.refNFe);
            else if (!branco(r.refNFeSig))
                o["refNFeSig"] = jTexto(r.refNFeSig);
            else if (!branco(r.refCTe))
                o["refCTe"] = jTexto(r.refCTe);
            else if (r.RefNF.nNF > 0 && r.RefNF.cUF > 0)
                objeto("refNF", &G::RefNF, &tabelaRefNF).gravar(r, o, c);
            else if (r.RefNFP.nNF > 0 && r.RefNFP.cUF > 0)
                objeto("refNFP", &G::RefNFP, &tabelaRefNFP).gravar(r, o, c);
            else if (!branco(r.RefECF.nECF))
                objeto("refECF", &G::RefECF, &tabelaRefECF).gravar(r, o, c);
        },
        [](G& r, const J& o, Contexto& c) {
            // Same precedence as in writing. The first text that is not blank ends the reading, so
            // members of lower rank are then not even checked for their kind.
            for (auto [nome, campo] : {std::pair{"refNFe", &G::refNFe}, std::pair{"refNFeSig", &G::refNFeSig},
                                       std::pair{"refCTe", &G::refCTe}}) {
                // The field is assigned before the test, so an absent or blank member also
                // overwrites what the entry held.
                r.*campo = lerTexto(achar(o, nome), c, nome);
                if (!branco(r.*campo))
                    return;
            }
            // lerObjeto serves as the test for presence: an empty object counts as present and
            // stops the search, and a member of another kind is refused instead of skipped. The
            // row built next looks the member up again and adds its name to the path.
            if (lerObjeto(o, "refNF", c))
                objeto("refNF", &G::RefNF, &tabelaRefNF).ler(r, o, c);
            else if (lerObjeto(o, "refNFP", c))
                objeto("refNFP", &G::RefNFP, &tabelaRefNFP).ler(r, o, c);
            else if (lerObjeto(o, "refECF", c))
                objeto("refECF", &G::RefECF, &tabelaRefECF).ler(r, o, c);
        },
    }};
    return t;
}

const Tabela<TgCompraGov>& tabelaCompraGov()
{
    using G = TgCompraGov;
    // An absent strict code reaches its conversion as an empty text, so StrToTpEnteGov and
    // StrToTpOperGov decide whether a group without them loads.
    static const Tabela<G> t = {
        codigoEstrito("tpEnteGov", &G::tpEnteGov, &TpEnteGovToStr, &StrToTpEnteGov),
        numero("pRedutor", &G::pRedutor),
        codigoEstrito("tpOperGov", &G::tpOperGov, &TpOperGovToStr, &StrToTpOperGov),
        listaDeChaves("refDFeAnt", "refDFeAnt", &G::refDFeAnt, Lista::Acrescenta),
    };
    return t;
}

const Tabela<TgPagAntecipado>& tabelaPagAntecipado()
{
    // The array carries the group's name and its elements the key: "gPagAntecipado": [{"refNFe":
    // "..."}]. There is no object around it, which is why tabelaIde takes this row in directly.
    static const Tabela<TgPagAntecipado> t = {
        listaDeChaves("gPagAntecipado", "refNFe", &TgPagAntecipado::refNFe, Lista::Acrescenta),
    };
    return t;
}

const Tabela<TenderEmit>& tabelaEndereco()
{
    using G = TenderEmit;
    // Shared by enderEmit and enderDest, so a change here alters both parties; tabelaLocal lists
    // its own address rows.
    static const Tabela<G> t = {
        texto("xLgr", &G::xLgr),
        texto("nro", &G::nro),
        texto("xCpl", &G::xCpl),
        texto("xBairro", &G::xBairro),
        inteiro("cMun", &G::cMun),
        texto("xMun", &G::xMun),
        texto("UF", &G::UF),
        inteiro("CEP", &G::CEP),
        depois(inteiro("cPais", &G::cPais),
               +[](G& g) {
                   // Absent, null and blank members all read as 0, and so does a written 0; each
                   // of them ends as 1058.
                   if (g.cPais == 0)
                       g.cPais = 1058;
               }),
        depois(texto("xPais", &G::xPais),
               +[](G& g) {
                   // Tests for an empty text only, so a name made of spaces is kept as read.
                   if (g.xPais.isEmpty())
                       g.xPais = QStringLiteral("BRASIL");
               }),
        texto("fone", &G::fone),
    };
    return t;
}

} // namespace

const Tabela<TIde>& tabelaIde()
{
    using G = TIde;
    // Built in a lambda because rows are still appended after the initial list, while the finished
    // table must be const.
    static const Tabela<G> t = [] {
        // Some members differ in name from their field, such as "mod" for modelo and "dhEmi" for
        // dEmi, so a search by field name can miss them. The quoted digits at the end of some
        // codigo rows are what an absent or null member reads as; a member present with an empty
        // text goes to the conversion as it is. gCompraGov is written only when tpEnteGov is other
        // than tcgNenhum, but is read whenever present.
        Tabela<G> tab = {
            inteiro("cUF", &G::cUF),
            depois(inteiro("cNF", &G::cNF),
                   +[](G& g) {
                       // After a load cNF is never 0: an absent, null, blank or zero member leaves
                       // -2.
                       if (g.cNF == 0)
                           g.cNF = -2;
                   }),
            texto("natOp", &G::natOp),
            codigoEstrito("indPag", &G::indPag, &IndicadorPagamentoToStr, &StrToIndicadorPagamento),
            inteiro("mod", &G::modelo),
            inteiro("serie", &G::serie),
            inteiro("nNF", &G::nNF),
            dataHora("dhEmi", &G::dEmi),
            dataHora("dhSaiEnt", &G::dSaiEnt),
            codigo("tpNF", &G::tpNF, &TipoNFeToCodigo, &CodigoToTipoNFe, "0"),
            codigo("idDest", &G::idDest, &DestinoOperacaoToStr, &StrToDestinoOperacao, "1"),
            inteiro("cMunFG", &G::cMunFG),
            inteiro("cMunFGIBS", &G::cMunFGIBS),
            codigo("tpImp", &G::tpImp, &TipoImpressaoToCodigo, &CodigoToTipoImpressao),
            codigo("tpEmis", &G::tpEmis, &TipoEmissaoToCodigo, &CodigoToTipoEmissao),
            inteiro("cDV", &G::cDV),
            codigo("tpAmb", &G::tpAmb, &TipoAmbienteToCodigo, &CodigoToTipoAmbiente, "1"),
            codigo("finNFe", &G::finNFe, &FinalidadeNFeToStr, &StrToFinalidadeNFe),
            codigoEstrito("tpNFDebito", &G::tpNFDebito, &tpNFDebitoToStr, &StrTotpNFDebito),
            codigoEstrito("tpNFCredito", &G::tpNFCredito, &tpNFCreditoToStr, &StrTotpNFCredito),
            codigo("indFinal", &G::indFinal, &ConsumidorFinalToStr, &StrToConsumidorFinal, "0"),
            codigo("indPres", &G::indPres, &PresencaCompradorToStr, &StrToPresencaComprador),
            codigo("indIntermed", &G::indIntermed, &IndIntermedToStr, &StrToIndIntermed, ""),
            codigo("procEmi", &G::procEmi, &ProcessoEmissaoToCodigo, &CodigoToProcessoEmissao),
            texto("verProc", &G::verProc),
            dataHora("dhCont", &G::dhCont),
            texto("xJust", &G::xJust),
            texto("cIndOp", &G::cIndOp),
            lista("NFref", &G::NFref, &tabelaNFref, Lista::Limpa, true),
            objeto("gCompraGov", &G::gCompraGov, &tabelaCompraGov,
                   Condicao<TgCompraGov>([](const TgCompraGov& g) { return g.tpEnteGov != TtpEnteGov::tcgNenhum; })),
        };
        // Lifts the rows of the member group to this level, so their array stands beside the other
        // members and is written last. `em` returns a new table, so moving out of it leaves the
        // static one of tabelaPagAntecipado intact.
        for (Membro<G>& m : em(&G::gPagAntecipado, tabelaPagAntecipado()))
            tab.push_back(std::move(m));
        return tab;
    }();
    return t;
}

const Tabela<TEmit>& tabelaEmit()
{
    using G = TEmit;
    // A CNPJCPF that counts neither 14 nor 11 letters and digits is left out of the output
    // altogether. enderEmit has no condition, so its object is written even when the address is
    // empty.
    static const Tabela<G> t = {
        cnpjCpf(&G::CNPJCPF),
        texto("xNome", &G::xNome),
        texto("xFant", &G::xFant),
        texto("IE", &G::IE),
        texto("IEST", &G::IEST),
        texto("IM", &G::IM),
        texto("CNAE", &G::CNAE),
        codigo("CRT", &G::CRT, &CRTToStr, &StrToCRT),
        texto("ISUFEmit", &G::ISUFEmit),
        objeto("enderEmit", &G::EnderEmit, &tabelaEndereco),
    };
    return t;
}

const Tabela<TAvulsa>& tabelaAvulsa()
{
    using G = TAvulsa;
    // CNPJ is a plain text row here and is written even when empty. Both dates go without a time
    // of day, and vDAR is rounded to four places when read, not when written.
    static const Tabela<G> t = {
        texto("CNPJ", &G::CNPJ),     texto("xOrgao", &G::xOrgao), texto("matr", &G::matr),
        texto("xAgente", &G::xAgente), texto("fone", &G::fone),   texto("UF", &G::UF),
        texto("nDAR", &G::nDAR),     data("dEmi", &G::dEmi),      numero4("vDAR", &G::vDAR),
        texto("repEmi", &G::repEmi), data("dPag", &G::dPag),
    };
    return t;
}

const Tabela<TDest>& tabelaDest()
{
    using G = TDest;
    // A missing indIEDest reads as "1". As in tabelaEmit, the address object is always written.
    static const Tabela<G> t = {
        cnpjCpf(&G::CNPJCPF),
        texto("idEstrangeiro", &G::idEstrangeiro),
        texto("xNome", &G::xNome),
        codigo("indIEDest", &G::indIEDest, &IndIEDestToCodigo, &CodigoToIndIEDest, "1"),
        texto("IE", &G::IE),
        texto("ISUF", &G::ISUF),
        texto("IM", &G::IM),
        texto("email", &G::Email),
        objeto("enderDest", &G::EnderDest, &tabelaEndereco),
    };
    return t;
}

const Tabela<TLocal>& tabelaLocal()
{
    using G = TLocal;
    // With `true` an empty number still gives "CNPJ": "", while one made of spaces gives neither
    // member. The address rows sit directly in this object, and cPais and xPais get no defaults:
    // an absent cPais stays 0.
    static const Tabela<G> t = {
        cnpjCpf(&G::CNPJCPF, true),
        texto("xNome", &G::xNome),
        texto("xLgr", &G::xLgr),
        texto("nro", &G::nro),
        texto("xCpl", &G::xCpl),
        texto("xBairro", &G::xBairro),
        inteiro("cMun", &G::cMun),
        texto("xMun", &G::xMun),
        texto("UF", &G::UF),
        inteiro("CEP", &G::CEP),
        inteiro("cPais", &G::cPais),
        texto("xPais", &G::xPais),
        texto("fone", &G::fone),
        texto("email", &G::Email),
        texto("IE", &G::IE),
    };
    return t;
}

const Tabela<TautXMLCollectionItem>& tabelaAutXML()
{
    // A number of any other length than 14 or 11 gives an empty object; the `semVazios` of the
    // list row that uses this table decides whether that is kept.
    static const Tabela<TautXMLCollectionItem> t = {cnpjCpf(&TautXMLCollectionItem::CNPJCPF)};
    return t;
}

} // namespace kiv::fiscal::nfe::json
