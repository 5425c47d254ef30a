/*
 * Uses the standard ABRASF 2 call and writer, and puts its own work into reading a returned note.
 * Addresses and service data pass through codigoCorrigido, which turns each municipality code into
 * a corrected one or into an empty text, and the names of city and state are then looked up from
 * that result. LerServico also keeps the ISS value as the answer gave it, around the shared
 * calculation of derived values.
 */
#include "fiscal/nfse/providers/siapnet/TZUDaNFSeProviderSiapNet.h"

#include "fiscal/base/ValidacoesFiscais.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "platform/text/Numbers.h"

#include <array>

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

// The standard operations but for the batch's reply element.
constexpr std::array<LinhaOperacaoWS, std::size(kOperacoesAbrasf2)> operacoes()
{
    std::array<LinhaOperacaoWS, std::size(kOperacoesAbrasf2)> r{};
    for (std::size_t i = 0; i < r.size(); ++i) {
        // Copying each row first keeps the request names and every other reply path equal to the
        // shared table; just the asynchronous batch is changed.
        r[i] = kOperacoesAbrasf2[i];
        if (r[i].operacao == O::Recepcionar)
            r[i].resposta = {"outputXML", "RecepcionarLoteRpsResposta"};
    }
    return r;
}
constexpr auto kOperacoes = operacoes();

// A municipality code with its check digit recomputed; one that cannot be corrected (empty, too short, not a
// number) is no code at all, never the text of the failure.
QString codigoCorrigido(const QString& codigo)
{
    try {
        // Failure can arrive in two ways, as the text "Codigo Invalido" or as an exception. Both
        // end as an empty string, which callers turn into code 0.
        const QString c = CorrigirCodigoMunicipio(codigo.trimmed());
        return c == QLatin1String("Codigo Invalido") ? QString() : c;
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

class TZUDaNFSeXWebserviceSiapNet200 : public TZUDaNFSeXWebserviceAbrasf2Limpo<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceSiapNet200(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2Limpo("SiapNet200", FormaAbrasfPadrao(*o->Provider()), kOperacoes, o, m, url, metodo)
    {
    }
};

class TNFSeW_SiapNet200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
};

class TNFSeR_SiapNet200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;

    void LerEnderecoPrestador(const XmlNode& no, const char* grupo) override
    {
        const XmlNode g = Filho(no, grupo);
        // Without the group the address stays as it was.
        if (!g)
            return;
        TEndereco& e = FNFSe.Prestador.Endereco;
        LerEndereco(g, e);
        // The country code is read here because LerEndereco, shared with the customer's address,
        // does not read it.
        e.CodigoPais = Int(g, "CodigoPais");
    }

    void LerEnderecoTomador(const XmlNode& no) override
    {
        if (const XmlNode g = Filho(no, "Endereco"))
            LerEndereco(g, FNFSe.Tomador.Endereco);
        // Outside the condition on purpose: a customer abroad may come without an Endereco group,
        // and the foreign address still has to be read.
        LerEnderecoExteriorTomador(no);
    }

    void LerServico(const XmlNode& no) override
    {
        const XmlNode g = Filho(no, "Servico");
        if (!g)
            return;
        TDadosServico& s = FNFSe.Servico;
        bool ok = false;
        // Has to run before the rest, since the IssRetido test and the saved ISS value further
        // down rely on what it stores.
        LerValores(g);
        const QString resp = Texto(g, "ResponsavelRetencao");
        // An absent element means that nobody is responsible for withholding, so it is not handed
        // to the converter.
        s.ResponsavelRetencao = resp.isEmpty() ? TnfseResponsavelRetencao::rtNenhum
                                               : FpAOwner.StrToResponsavelRetencao(ok, resp);
        s.ItemListaServico = NormatizarItemListaServico(Texto(g, "ItemListaServico"));
        // Looked up with the normalised item, so the assignment above must come first.
        s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
        s.CodigoCnae = Texto(g, "CodigoCnae");
        s.CodigoTributacaoMunicipio = Texto(g, "CodigoTributacaoMunicipio");
        s.CodigoNBS = Texto(g, "CodigoNbs");
        s.Discriminacao = ComQuebras(Texto(g, "Discriminacao"));
        s.CodigoMunicipio = codigoCorrigido(Texto(g, "CodigoMunicipio"));
        // An empty code becomes 0, and LocalDe then gives an empty text when the table knows no
        // such code.
        s.MunicipioPrestacaoServico = LocalDe(platform::intOrZero(s.CodigoMunicipio));
        s.CodigoPais = Int(g, "CodigoPais");
        s.ExigibilidadeISS = FpAOwner.StrToExigibilidadeISS(ok, Texto(g, "ExigibilidadeISS"));
        s.IdentifNaoExigibilidade = Texto(g, "IdentifNaoExigibilidade");
        s.MunicipioIncidencia = platform::intOrZero(codigoCorrigido(Texto(g, "MunicipioIncidencia")));
        s.xMunicipioIncidencia = LocalDe(s.MunicipioIncidencia);
        s.NumeroProcesso = Texto(g, "NumeroProcesso");
        TValores& v = s.Valores;
        // The flag is taken from the Servico level just when LerValores left it unset, so a value
        // found there has priority.
        if (v.IssRetido == TnfseSituacaoTributaria::stNenhum)
            v.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, Texto(g, "IssRetido"));
        // The ISS value of a withheld ISS stays where the town put it, and is the value withheld too.
        const Decimal iss = v.ValorIss;
        // This calculation may change ValorIss, which is why the value was copied beforehand and
        // is put back afterwards: an ISS read as 50.00 is still 50.00 here.
        ValoresDerivados(false);
        v.ValorIss = iss;
    }

private:
    void LerEndereco(const XmlNode& g, TEndereco& e)
    {
        e.Endereco = Texto(g, "Endereco");
        e.Numero = Texto(g, "Numero");
        e.Complemento = Texto(g, "Complemento");
        e.Bairro = Texto(g, "Bairro");
        e.CodigoMunicipio = codigoCorrigido(Texto(g, "CodigoMunicipio"));
        e.UF = Texto(g, "Uf");
        e.CEP = Texto(g, "Cep");
        QString uf;
        // The city name always comes from the lookup, while the state goes to a local variable
        // first, so that a Uf given in the XML wins and the table only fills a gap.
        ObterCidadeUF(platform::intOrZero(e.CodigoMunicipio), uf, e.xMunicipio);
        if (e.UF.isEmpty())
            e.UF = uf;
    }

    // "name/state" of a municipality; empty when the table knows no such code.
    QString LocalDe(int codigo)
    {
        QString uf, nome;
        ObterCidadeUF(codigo, uf, nome);
        // "Recife" and "PE" give "Recife/PE". Both parts must be empty for an empty result; with
        // one of them present the slash is still written.
        return nome.isEmpty() && uf.isEmpty() ? QString() : nome + QLatin1Char('/') + uf;
    }
};

void TZUDaNFSeProviderSiapNet200::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.RpsGerarNFSe = true;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSiapNet200, TNFSeW_SiapNet200, TNFSeR_SiapNet200)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSiapNet200::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSiapNet200>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
