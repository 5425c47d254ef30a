/*
 * Builds the Rps document from the note, group by group, under a root that already carries the
 * batch's namespace. GerarXml creates the document and fixes the order of the groups, calling
 * GerarServico, GerarTomador and GerarIBSCBS for the larger ones. The layout version is consulted
 * in GerarXml and in GerarTomador, which add the reform's elements for version 1.01. The groups
 * are created before they are attached, so each helper returns a finished node and leaves the root
 * alone.
 */
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/geisweb/TNFSeGeisWeb.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::Digitos;
using rps::qv;

// Starts a new document on each call and returns true whatever the note contains, so the result
// says nothing about whether the fields were complete.
bool TNFSeW_GeisWeb::GerarXml()
{
    Configuracao();
    // Set after Configuracao so that it cannot overwrite these five counts.
    NrOcorrfinNFSe = NrOcorrindFinal = NrOcorrcIndOp = NrOcorrtpOper = NrOcorrindDest = -1;
    // Alerts from an earlier generation are dropped, so the list describes this document only.
    ListaDeAlertas().clear();
    FDocument = std::make_unique<XmlDocument>();
    const QString ns = FpAOwner.ConfigMsgDados().LoteRps.xmlns;
    // With a namespace configured the root is born in it. The provider later sends the signed RPS
    // without touching its tags, so the namespace has to be right from here on.
    XmlNode raiz = ns.isEmpty() ? CreateElement(QStringLiteral("Rps")) : FDocument->createElement(QStringLiteral("Rps"), ns);
    FDocument->setRoot(raiz);
    const bool v101 = VersaoNFSe == TVersaoNFSe::ve101;
    const TValores& v = FNFSe.Servico.Valores;

    XmlNode id = Grupo(QStringLiteral("IdentificacaoRps"));
    // The number is reduced to digits and converted, which removes leading zeros: "000123" is
    // written as 123. Text without any digit becomes 0.
    Campo(id, T::tcInt, QStringLiteral("NumeroRps"), 1, 8, 1, Digitos(FNFSe.IdentificacaoRps.Numero).toLongLong());
    raiz.appendChild(id);
    // Day first, the same form that the reader's DataBr expects. An invalid date gives empty text.
    Campo(raiz, T::tcStr, QStringLiteral("DataEmissao"), 1, 10, 1, FNFSe.DataEmissao.toString(QStringLiteral("dd/MM/yyyy")));
    raiz.appendChild(GerarServico());

    XmlNode prest = Grupo(QStringLiteral("PrestadorServico"));
    XmlNode ip = Grupo(QStringLiteral("IdentificacaoPrestador"));
    Campo(ip, T::tcStr, QStringLiteral("CnpjCpf"), 1, 14, 1, FNFSe.Prestador.IdentificacaoPrestador.CpfCnpj);
    Campo(ip, T::tcStr, QStringLiteral("InscricaoMunicipal"), 1, 16, 1, FNFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
    Campo(ip, T::tcStr, QStringLiteral("Regime"), 1, 1, 1, FpAOwner.RegimeEspecialTributacaoToStr(FNFSe.RegimeEspecialTributacao));
    prest.appendChild(ip);
    raiz.appendChild(prest);
    raiz.appendChild(GerarTomador());

    XmlNode org = Grupo(QStringLiteral("OrgaoGerador"));
    // The issuing body is filled from the provider's address, with its municipality code and
    // state.
    Campo(org, T::tcStr, QStringLiteral("CodigoMunicipio"), 1, 10, 1, FNFSe.Prestador.Endereco.CodigoMunicipio);
    Campo(org, T::tcStr, QStringLiteral("Uf"), 1, 2, 1, FNFSe.Prestador.Endereco.UF);
    raiz.appendChild(org);

    XmlNode outros = Grupo(QStringLiteral("OutrosImpostos"));
    // The tag names are paired with pointers to the note's own amounts. The pointers stay good
    // because v refers to the note, which outlives the loop.
    const std::pair<const char*, const Decimal*> impostos[] = {
        {"Pis", &v.ValorPis}, {"Cofins", &v.ValorCofins}, {"Csll", &v.ValorCsll}, {"Irrf", &v.ValorIr}, {"Inss", &v.ValorInss}};
    for (const auto& [tag, valor] : impostos)
        Campo(outros, T::tcDe2, QString::fromLatin1(tag), 1, 13, 1, qv(*valor));
    raiz.appendChild(outros);
    // These elements belong to version 1.01 alone and come after OutrosImpostos.
    if (v101) {
        Campo(raiz, T::tcStr, QStringLiteral("NCM"), 1, 10, 1, FNFSe.Servico.CodigoNCM);
        Campo(raiz, T::tcStr, QStringLiteral("NBS"), 1, 10, 1, FNFSe.Servico.CodigoNBS);
        Campo(raiz, T::tcStr, QStringLiteral("CodigoNacional"), 6, 6, 1, FNFSe.Servico.CodigoServicoNacional);
        // GerarIBSCBS may return an empty node, which is why it goes through Anexar and not
        // straight to appendChild like the groups above.
        Anexar(raiz, GerarIBSCBS());
    }
    return true;
}

// Writes three amounts only: service value, calculation base and rate. The ISS amounts that the
// reader takes from a returned document are not sent.
XmlNode TNFSeW_GeisWeb::GerarServico()
{
    const TDadosServico& s = FNFSe.Servico;
    XmlNode r = Grupo(QStringLiteral("Servico"));
    XmlNode valores = Grupo(QStringLiteral("Valores"));
    Campo(valores, T::tcDe2, QStringLiteral("ValorServicos"), 1, 13, 1, qv(s.Valores.ValorServicos));
    Campo(valores, T::tcDe2, QStringLiteral("BaseCalculo"), 1, 13, 1, qv(s.Valores.BaseCalculo));
    Campo(valores, T::tcDe2, QStringLiteral("Aliquota"), 1, 13, 1, qv(s.Valores.Aliquota));
    r.appendChild(valores);
    // Only the digits go out, so an item "14.01" becomes "1401", which fills the four positions.
    Campo(r, T::tcStr, QStringLiteral("CodigoServico"), 1, 4, 1, Digitos(s.ItemListaServico));
    Campo(r, T::tcStr, QStringLiteral("TipoLancamento"), 1, 1, 1, TipoLancamentoToStr(s.TipoLancamento));
    // The replacement is done on a copy, since QString::replace changes its object and the note
    // must keep its own line breaks. The reader makes the opposite exchange, from the provider's
    // mark to a line break.
    Campo(r, T::tcStr, QStringLiteral("Discriminacao"), 1, 1500, 1,
          QString(s.Discriminacao).replace(Opcoes().QuebraLinha, FpAOwner.ConfigGeral().QuebradeLinha));
    Campo(r, T::tcStr, QStringLiteral("MunicipioPrestacaoServico"), 1, 100, 1, s.MunicipioPrestacaoServico);
    return r;
}

XmlNode TNFSeW_GeisWeb::GerarTomador()
{
    const TDadosTomador& t = FNFSe.Tomador;
    const bool v101 = VersaoNFSe == TVersaoNFSe::ve101;
    XmlNode r = Grupo(QStringLiteral("TomadorServico"));
    XmlNode id = Grupo(QStringLiteral("IdentificacaoTomador"));
    Campo(id, T::tcStr, QStringLiteral("CnpjCpf"), 1, 14, 1, t.IdentificacaoTomador.CpfCnpj);
    if (v101) {
        Campo(id, T::tcStr, QStringLiteral("NIF"), 1, 40, 0, t.IdentificacaoTomador.Nif);
        // The reason for having no NIF is written only if one was given; otherwise the element is
        // left out altogether.
        if (t.IdentificacaoTomador.cNaoNIF != TNaoNIF::tnnNaoInformado)
            Campo(id, T::tcStr, QStringLiteral("NaoNIF"), 1, 1, 1, NaoNIFToStr(t.IdentificacaoTomador.cNaoNIF));
    }
    r.appendChild(id);
    Campo(r, T::tcStr, QStringLiteral("RazaoSocial"), 1, 100, 1, t.RazaoSocial);
    const TEndereco& e = t.Endereco;
    XmlNode end = Grupo(QStringLiteral("Endereco"));
    Campo(end, T::tcStr, QStringLiteral("Rua"), 1, 60, 1, e.Endereco);
    Campo(end, T::tcStr, QStringLiteral("Numero"), 1, 10, 1, e.Numero);
    Campo(end, T::tcStr, QStringLiteral("Bairro"), 1, 50, 1, e.Bairro);
    // The city goes as its municipality code, not as its name.
    Campo(end, T::tcStr, QStringLiteral("Cidade"), 1, 40, 1, e.CodigoMunicipio);
    Campo(end, T::tcStr, QStringLiteral("Estado"), 1, 2, 1, e.UF);
    Campo(end, T::tcStr, QStringLiteral("Cep"), 1, 11, 1, e.CEP);
    if (v101) {
        Campo(end, T::tcStr, QStringLiteral("Pais"), 1, 11, 0, e.xPais);
        // A fixed full stop takes this place in version 1.01, since no field of the note supplies
        // the value.
        Campo(end, T::tcStr, QStringLiteral("ProvReg"), 1, 11, 1, QStringLiteral("."));
    }
    // The buyer's phone and e-mail are the last elements of the address group; there is no
    // separate contact group.
    Campo(end, T::tcStr, QStringLiteral("Telefone"), 1, 11, 0, t.Contato.Telefone);
    Campo(end, T::tcStr, QStringLiteral("Email"), 1, 100, 0, t.Contato.Email);
    r.appendChild(end);
    return r;
}

// Builds the reform's tax group, nested as valores, trib and gIBSCBS, and returns it unattached.
XmlNode TNFSeW_GeisWeb::GerarIBSCBS()
{
    const TgIBSCBS& g = FNFSe.IBSCBS.valores.trib.gIBSCBS;
    // Without a CST there is nothing to declare, and the empty node tells the caller so.
    if (g.CST == TCSTIBSCBS::cstNenhum)
        return {};
    // TagIBSCBS can rename the outer element; the standard name is used when it is empty.
    XmlNode r = Grupo(TagIBSCBS.isEmpty() ? QStringLiteral("IBSCBS") : TagIBSCBS);
    XmlNode valores = Grupo(QStringLiteral("valores"));
    XmlNode trib = Grupo(QStringLiteral("trib"));
    XmlNode gi = Grupo(QStringLiteral("gIBSCBS"));
    Campo(gi, T::tcStr, QStringLiteral("cClassTrib"), 6, 6, 1, g.cClassTrib);
    // The two amounts come from the totals in infNFSe, whereas the classification codes come from
    // the tax group g. Both parts of the note have to be filled before this runs.
    Campo(gi, T::tcDe2, QStringLiteral("Ibs"), 1, 15, 1, qv(FNFSe.infNFSe.IBSCBS.totCIBS.gIBS.vIBSTot));
    Campo(gi, T::tcDe2, QStringLiteral("Cbs"), 1, 15, 1, qv(FNFSe.infNFSe.IBSCBS.totCIBS.gCBS.vCBS));
    XmlNode reg = Grupo(QStringLiteral("gTribRegular"));
    Campo(reg, T::tcStr, QStringLiteral("cClassTribReg"), 6, 6, 1, g.gTribRegular.cClassTribReg);
    gi.appendChild(reg);
    trib.appendChild(gi);
    valores.appendChild(trib);
    r.appendChild(valores);
    return r;
}

} // namespace kiv::fiscal::nfse
