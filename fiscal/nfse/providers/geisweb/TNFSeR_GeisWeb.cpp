/*
 * Reads a GeisWeb document into the note. LerXml picks the branch by the root's name, each branch
 * takes the fields particular to its kind, and both then call LerGrupos for the service, the
 * parties, the taxes and the reform's values. The totals are calculated from amounts read earlier
 * in the same pass, so the order inside LerGrupos matters. A missing group is skipped and does not
 * make the read fail.
 */
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/geisweb/TNFSeGeisWeb.h"

namespace kiv::fiscal::nfse {

using rps::Digitos;

// The layout's dates are DD/MM/YYYY; any other text is not guessed at.
QDateTime TNFSeR_GeisWeb::DataBr(const XmlNode& pai, const char* nome)
{
    // Surrounding blanks are dropped before parsing. "31/12/2024" becomes midnight of that day,
    // while "2024-12-31", "31/02/2024" and an empty text all give an invalid QDateTime.
    const QDate d = QDate::fromString(Texto(pai, nome).trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

bool TNFSeR_GeisWeb::LerXml()
{
    // Any root other than Nfse is read as an RPS. Both branches return true, so the result does
    // not tell whether the expected groups were there.
    const XmlNode raiz = CarregarRaiz();
    // The kind by the root's name, never by a word found in the text.
    tpXML = raiz.localName() == u"Nfse" ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
    FNFSe.tpXML = tpXML;
    const bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
    // Has to follow the branches, since it works on the description that LerGrupos stored.
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    // The document is released once the note is filled; raiz must not be used beyond this point.
    FDocument.reset();
    return ok;
}

bool TNFSeR_GeisWeb::LerXmlNfse(const XmlNode& no)
{
    // The note's number is taken from Numero, and from NumeroNfse when that is empty.
    if (const XmlNode id = Filho(no, "IdentificacaoNfse")) {
        FNFSe.Numero = Texto(id, "Numero");
        if (FNFSe.Numero.isEmpty())
            FNFSe.Numero = Texto(id, "NumeroNfse");
        FNFSe.CodigoVerificacao = Texto(id, "CodigoVerificacao");
        FNFSe.IdentificacaoRps.Numero = Texto(id, "NumeroRps");
    }
    // A separate IdentificacaoRps group takes precedence over the NumeroRps read from
    // IdentificacaoNfse, because it is read later.
    if (const XmlNode r = Filho(no, "IdentificacaoRps"))
        FNFSe.IdentificacaoRps.Numero = Texto(r, "NumeroRps");
    FNFSe.DataEmissao = DataBr(no, "DataEmissao");
    FNFSe.dhRecebimento = DataBr(no, "DataLancamento");
    FNFSe.Competencia = DataBr(no, "Competencia");
    // A regime the note does not state (or one the layout does not know) stays unknown, never "Simples".
    bool ok = false;
    const TnfseRegimeEspecialTributacao regime = FpAOwner.StrToRegimeEspecialTributacao(ok, Texto(no, "Regime"));
    FNFSe.RegimeEspecialTributacao = ok ? regime : TnfseRegimeEspecialTributacao::retNenhum;
    LerGrupos(no);
    FNFSe.Link = Texto(no, "LinkConsulta");
    return true;
}

// Takes only the issue date and the RPS number before the shared groups; reception date,
// competence, regime and link are filled by the Nfse branch alone.
bool TNFSeR_GeisWeb::LerXmlRps(const XmlNode& no)
{
    FNFSe.DataEmissao = DataBr(no, "DataEmissao");
    if (const XmlNode r = Filho(no, "IdentificacaoRps"))
        FNFSe.IdentificacaoRps.Numero = Texto(r, "NumeroRps");
    LerGrupos(no);
    return true;
}

// Fills the parts common to both kinds through references into the note, so each assignment takes
// effect at once. Net value and federal withholdings are derived here and not read from the
// document.
void TNFSeR_GeisWeb::LerGrupos(const XmlNode& no)
{
    TDadosServico& s = FNFSe.Servico;
    TValores& v = s.Valores;
    if (const XmlNode sv = Filho(no, "Servico")) {
        if (const XmlNode val = Filho(sv, "Valores")) {
            v.ValorServicos = Dec(val, "ValorServicos");
            v.BaseCalculo = Dec(val, "BaseCalculo");
            v.Aliquota = Dec(val, "Aliquota");
            v.ValorIss = Dec(val, "IssDevido");
            v.ValorIssRetido = Dec(val, "IssRetido");
            // The discounts are not read in this method, so they count with whatever the note
            // already holds. With both at zero, services of 1000.00 give a total of 1000.00.
            v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
        }
        s.ItemListaServico = Texto(sv, "CodigoServico");
        s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
        s.Discriminacao = Texto(sv, "Discriminacao");
        // An empty mark must be skipped, because QString::replace with an empty search text would
        // insert a line break at every position.
        if (!FpQuebradeLinha.isEmpty())
            s.Discriminacao.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
        s.CodigoMunicipio = Texto(sv, "MunicipioPrestacaoServico");
        // The layout has a single service code, which serves as list item and as municipal tax
        // code, each with the same description.
        s.CodigoTributacaoMunicipio = s.ItemListaServico;
        s.xCodigoTributacaoMunicipio = s.xItemListaServico;
        bool ok = false;
        s.TipoLancamento = StrToTipoLancamento(ok, Texto(sv, "TipoLancamento"));
        // The note counts as cancelled only if the launch type was recognised and is the cancelled
        // one; an unknown or absent type leaves it normal.
        FNFSe.SituacaoNfse = ok && s.TipoLancamento == TTipoLancamento::tlCancelado ? TStatusNFSe::snCancelado : TStatusNFSe::snNormal;
    }
    if (const XmlNode p = Filho(no, "PrestadorServico")) {
        const XmlNode id = Filho(p, "IdentificacaoPrestador");
        FNFSe.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(id, "CnpjCpf");
        FNFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
        FNFSe.Prestador.RazaoSocial = Texto(p, "RazaoSocial");
        if (const XmlNode e = Filho(p, "Endereco")) {
            TEndereco& d = FNFSe.Prestador.Endereco;
            d.Endereco = Texto(e, "Rua");
            d.Numero = Texto(e, "Numero");
            d.Bairro = Texto(e, "Bairro");
            d.xMunicipio = Texto(e, "Cidade");
            d.UF = Texto(e, "Estado");
            d.CEP = Texto(e, "Cep");
        }
        if (const XmlNode c = Filho(p, "Contato")) {
            FNFSe.Prestador.Contato.Telefone = Texto(c, "Telefone");
            FNFSe.Prestador.Contato.Email = Texto(c, "Email");
        }
    }
    if (const XmlNode t = Filho(no, "TomadorServico")) {
        FNFSe.Tomador.IdentificacaoTomador.CpfCnpj = Texto(Filho(t, "IdentificacaoTomador"), "CnpjCpf");
        FNFSe.Tomador.RazaoSocial = Texto(t, "RazaoSocial");
        if (const XmlNode e = Filho(t, "Endereco")) {
            TEndereco& d = FNFSe.Tomador.Endereco;
            d.Endereco = Texto(e, "Rua");
            d.Numero = Texto(e, "Numero");
            d.Bairro = Texto(e, "Bairro");
            d.xMunicipio = Digitos(Texto(e, "Cidade"));
            d.UF = Texto(e, "Estado");
            d.CEP = Texto(e, "Cep");
        }
    }
    if (const XmlNode o = Filho(no, "OrgaoGerador")) {
        FNFSe.OrgaoGerador.CodigoMunicipio = Texto(o, "CodigoMunicipio");
        FNFSe.OrgaoGerador.Uf = Texto(o, "Uf");
    }
    if (const XmlNode o = Filho(no, "OutrosImpostos")) {
        v.ValorPis = Dec(o, "Pis");
        v.ValorCofins = Dec(o, "Cofins");
        v.ValorCsll = Dec(o, "Csll");
        v.ValorIr = Dec(o, "Irrf");
        v.ValorInss = Dec(o, "Inss");
        // Sum of the five amounts just read: 6.50 Pis, 30.00 Cofins, 10.00 Csll, 15.00 Irrf and
        // 110.00 Inss make 171.50.
        v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    }
    // NCM and NBS stand directly under the root, outside Servico, and are assigned without
    // checking that they are present.
    s.CodigoNCM = Texto(no, "NCM");
    s.CodigoNBS = Texto(no, "NBS");
    if (const XmlNode ibs = Filho(no, "IBSCBS"))
        LerValoresIBSCBS(Filho(ibs, "valores"), FNFSe.IBSCBS.valores);
    // Kept at the end because its terms come from two groups, Servico and OutrosImpostos. Services
    // of 1000.00 with 110.00 of INSS and 20.00 of withheld ISS give 870.00; the other federal
    // taxes do not enter.
    v.ValorLiquidoNfse = v.ValorServicos - v.ValorInss - v.ValorIssRetido;
}

} // namespace kiv::fiscal::nfse
