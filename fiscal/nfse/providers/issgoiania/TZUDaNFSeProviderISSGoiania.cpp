/*
 * Issues one NFS-e per RPS and finds it again by RPS, changing only what the town does differently
 * from the ABRASF version 2 layout. Configuracao settles the services, signing and namespace that
 * the writer, the client and the checks then rely on. On sending, the writer builds the RPS,
 * ValidarSchema puts its signature in place, and the client wraps the message in the "ws"
 * envelope. On return, the reader fills the note and completes its addresses from the municipality
 * file, while the provider finds the RPS and sorts the message codes.
 */
#include "fiscal/nfse/providers/issgoiania/TZUDaNFSeProviderISSGoiania.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/TabelaRps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;

namespace {

constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::ConsultarNFSePorRps, "ConsultarNfseRps", "ConsultarNfseRps", {"ConsultarNfseRpsResult", "ConsultarNfseRpsResposta"}},
    {O::GerarNFSe, "GerarNfse", "GerarNfse", {"GerarNfseResult", "GerarNfseResposta"}},
};

// "ws:" operations holding the message escaped in "ws:ArquivoXML"; the action the service namespace and the
// operation. The namespaces are the municipality table's (the ABRASF ones when it gives none): the
// vendor's published values are not in the project.
FormaChamada forma(IZUDaNFSeXProvider& p)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("ws");
    f.uri = NamespaceDoServico(p, QString::fromLatin1(kServicoAbrasf));
    f.acao = f.uri;
    f.tagCabecalho.clear();
    f.tagDados = QStringLiteral("ws:ArquivoXML");
    f.documentoInterno.clear(); // the cleaning opens the escaped document
    return f;
}

} // namespace

// Scans the file from the top on each call and stops at the first line that matches; nothing is
// kept between calls.
QString CidadeISSGoiania(const QString& pasta, const QString& codigo, QString& uf)
{
    QFile f(QDir(pasta).filePath(QStringLiteral("CidadesISSGoiania.txt")));
    // The empty code is refused before the file is opened, since its key would also be empty and
    // would match a line starting with ";".
    if (codigo.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Code "5208707" is looked up as "208707", because the file leaves out the first digit.
    const QString chave = codigo.mid(1);
    for (const QString& linha : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QStringList campos = linha.split(QLatin1Char(';'));
        // Lines with fewer than three fields, such as the blank one after the last line break, are
        // passed over. The key is compared untrimmed, so a space before the ";" prevents a match.
        if (campos.size() < 3 || campos[0] != chave)
            continue;
        uf = campos[2].trimmed();
        return campos[1].trimmed();
    }
    // Here `uf` still holds whatever the caller put in it.
    return {};
}

// Supplies only the envelope form and the operation table; the base makes the call. The form is
// built from the component's provider during construction, so the component must already have one.
class TZUDaNFSeXWebserviceISSGoiania200 : public TZUDaNFSeXWebserviceAbrasf2Limpo<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceISSGoiania200(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2Limpo("ISSGoiania200", forma(*o->Provider()), kOperacoes, o, m, url, metodo)
    {
    }
};

class TNFSeW_ISSGoiania200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        // The layout's settings come first so that the ones below have the last word.
        TNFSeW_ABRASFv2::Configuracao();
        FormatoEmissao = FormatoCompetencia = TZUDaTipoCampo::tcDatHor;
        // The municipal tax code is always written (1), while the fields set to -1 below stay out
        // of the RPS.
        NrOcorrCodTribMun_1 = 1;
        NrOcorrValorIss = NrOcorrDescCond = NrOcorrIssRetido = NrOcorrRespRetencao = NrOcorrItemListaServico =
            NrOcorrCodigoCNAE = NrOcorrExigibilidadeISS = NrOcorrMunIncid = NrOcorrCompetencia =
                NrOcorrOptanteSimplesNacional = NrOcorrIncentCultural = -1;
        // The identifier goes on the Rps element instead of the declaration, with the value
        // DefinirIDRps gives it.
        GerarIDDeclaracao = false;
        GerarIDRps = true;
    }
    // "rps", the RPS's digits and its series, on the Rps.
    void DefinirIDRps() override
    {
        // Number 15 of series "A" gives "rps15A". The series is joined as it stands, with no
        // separator.
        FNFSe.InfID.ID = QStringLiteral("rps") + rps::Digitos(FNFSe.IdentificacaoRps.Numero) + FNFSe.IdentificacaoRps.Serie;
    }
};

// The addresses as the town writes them, the municipality's name from the program's file.
class TNFSeR_ISSGoiania200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;

    void LerEnderecoPrestador(const XmlNode& no, const char* grupo) override
    {
        if (const XmlNode g = Filho(no, grupo)) {
            lerEndereco(g, FNFSe.Prestador.Endereco);
            // The country code is read for the provider alone; the taker's goes through the
            // foreign address reading.
            FNFSe.Prestador.Endereco.CodigoPais = Int(g, "CodigoPais");
        }
    }

    void LerEnderecoTomador(const XmlNode& no) override
    {
        if (const XmlNode g = Filho(no, "Endereco"))
            lerEndereco(g, FNFSe.Tomador.Endereco);
        // Outside the test above, so a taker with no Endereco group still has the foreign address
        // read.
        LerEnderecoExteriorTomador(no);
    }

private:
    void lerEndereco(const XmlNode& g, TEndereco& e)
    {
        e.Endereco = Texto(g, "Endereco");
        e.Numero = Texto(g, "Numero");
        e.Complemento = Texto(g, "Complemento");
        e.Bairro = Texto(g, "Bairro");
        e.CodigoMunicipio = Texto(g, "CodigoMunicipio");
        e.UF = Texto(g, "Uf");
        e.CEP = Texto(g, "Cep");
        QString uf;
        // The file is looked for beside the executable. An unknown code leaves the name empty
        // without stopping the reading.
        e.xMunicipio = CidadeISSGoiania(QCoreApplication::applicationDirPath(), e.CodigoMunicipio, uf);
        // The state written in the XML wins; the file's only fills the gap.
        if (e.UF.isEmpty())
            e.UF = uf;
    }
};

void TZUDaNFSeProviderISSGoiania200::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigGeral& g = FConfigGeral;
    // These are the four characters \s\n as text, not a real line break.
    g.QuebradeLinha = QStringLiteral("\\s\\n");
    g.ModoEnvio = TmodoEnvio::meUnitario;
    g.ConsultaNFSe = false;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    // The services switched off here and on the next line have no row in kOperacoes.
    s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.ConsultarLote = s.ConsultarFaixaNfse = false;
    s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.CancelarNfse = s.SubstituirNfse = false;
    // Signs the message that generates the NFS-e; ValidarSchema then moves that signature.
    FConfigAssinar.LoteGerarNFSe = true;
    FConfigAssinar.IncluirURI = false;
    SetXmlNameSpace(DoAmbiente(*this, &TWebserviceInfo::XMLNameSpace, QString::fromLatin1(kNamespace)));
    SetSchema(QStringLiteral("nfse_gyn_v02.xsd"));
    FConfigSchemas.Validar = false;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderISSGoiania200, TNFSeW_ISSGoiania200, TNFSeR_ISSGoiania200)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSGoiania200::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceISSGoiania200>(*this, AMetodo);
}

// The single RPS goes with its signature as the last child of the RPS, right after the declaration.
void TZUDaNFSeProviderISSGoiania200::ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo)
{
    // The move must come before the layout's check, which then sees the message in its final
    // shape. The query by RPS passes straight through.
    if (aMetodo == TMetodo::tmGerar) {
        try {
            Response.ArquivoEnvio =
                arvore::AssinaturaAposElemento(Response.ArquivoEnvio, QStringLiteral("InfDeclaracaoPrestacaoServico"));
        } catch (const std::exception& ex) {
            // A failed move leaves ArquivoEnvio as it was, since the assignment happens only after
            // the call returns. The error is recorded and the layout's check is skipped.
            erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + textoDoErro(ex));
            return;
        }
    }
    TZUDaNFSeProviderABRASFv2::ValidarSchema(Response, aMetodo);
}

// The RPS of a returned NFS-e straight under DeclaracaoPrestacaoServico, where the town puts it, else where
// the layout does.
XmlNode TZUDaNFSeProviderISSGoiania200::IdentificacaoRpsDe(const XmlNode& inf, bool idNaInfNfse, bool& achou) const
{
    // This path ignores idNaInfNfse and sets achou itself; on the other path both are left to the
    // layout.
    if (const XmlNode id = filho(filho(inf, "DeclaracaoPrestacaoServico"), "IdentificacaoRps")) {
        achou = true;
        return id;
    }
    return TZUDaNFSeProviderABRASFv2::IdentificacaoRpsDe(inf, idNaInfNfse, achou);
}

// "L000" is always a warning, even without a text; every other code as the layout sorts it.
bool TZUDaNFSeProviderISSGoiania200::VerificarAlerta(const QString& ACodigo, const QString& AMensagem,
                                                     const QString& ACorrecao)
{
    return ACodigo == u"L000" || TZUDaNFSeProviderABRASFv2::VerificarAlerta(ACodigo, AMensagem, ACorrecao);
}

bool TZUDaNFSeProviderISSGoiania200::VerificarErro(const QString& ACodigo, const QString& AMensagem,
                                                   const QString& ACorrecao)
{
    // Mirrors VerificarAlerta: the two must treat "L000" in opposite ways, or the code would count
    // as both warning and error, or as neither.
    return ACodigo != u"L000" && TZUDaNFSeProviderABRASFv2::VerificarErro(ACodigo, AMensagem, ACorrecao);
}

} // namespace kiv::fiscal::nfse
