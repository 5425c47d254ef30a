/*
 * Fills the note from two kinds of document, told apart by the root element: the town's full note
 * and the short record of its query. LerXml loads the root, decides the kind, hands over to the
 * matching method, then treats the description and releases the document. The query record gives
 * number, verification code, date and link, while the full note also gives customer, values and
 * texts. An RPS is not read: its method returns false.
 */
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/siappa/TNFSeSiappa.h"

namespace kiv::fiscal::nfse {

namespace {

// Day before month, and seconds are required; a text in another form gives an invalid QDateTime
// and no exception.
QDateTime dataHora(const QString& texto) { return QDateTime::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

} // namespace

QString TNFSeR_Siappa::TextoLinhas(const XmlNode& pai, const char* nome)
{
    QString t = Texto(pai, nome);
    // The guard matters because QString::replace with an empty search text would insert a line
    // break between all the characters.
    if (!FpQuebradeLinha.isEmpty())
        t.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    return t;
}

bool TNFSeR_Siappa::LerXml()
{
    const XmlNode raiz = CarregarRaiz();
    // The kind by the root's name: the town's note, or the record of its query that the provider stores.
    const bool registro = raiz.localName() == u"Sdt_ws_003_out_cons_nfse_token";
    // A root of another name still counts as a note when it has a cabecalho child; what remains is
    // taken for an RPS.
    tpXML = registro || raiz.localName() == u"NFS_E_XML" || Filho(raiz, "cabecalho") ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
    FNFSe.tpXML = tpXML;
    bool ok = false;
    if (registro) {
        LerRegistroConsulta(raiz);
        ok = true;
    } else {
        ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
    }
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    // Nodes such as raiz belong to this document, so nothing may read them after this point.
    FDocument.reset();
    return ok;
}

bool TNFSeR_Siappa::LerXmlNfse(const XmlNode& raiz)
{
    const XmlNode cab = Filho(raiz, "cabecalho");
    // A missing group ends the reading but still returns true, so true does not prove that the
    // number or the values were filled.
    if (!cab)
        return true;
    TNFSe& f = FNFSe;
    f.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(cab, "Cab_CNPJ");
    const XmlNode r = Filho(Filho(raiz, "Detalhes_NFS_e"), "Reg_NFS_E");
    if (!r)
        return true;
    f.DataEmissao = dataHora(Texto(r, "NFS_E_DATA_HORA_CAD"));
    f.Competencia = f.DataEmissao;
    f.Numero = Texto(r, "NFS_E_NRO");
    f.SeriePrestacao = Texto(r, "NFS_E_SERIE");
    f.CodigoVerificacao = Texto(r, "NFS_E_COD_VALIDACAO");
    // Exactly "C" means cancelled; an empty or different status counts as normal.
    f.SituacaoNfse = Texto(r, "NFS_E_STATUS") == u"C" ? TStatusNFSe::snCancelado : TStatusNFSe::snNormal;
    LerDadosTomador(r);
    TDadosServico& s = f.Servico;
    s.Discriminacao = TextoLinhas(r, "NFS_E_DES_DET");
    TValores& v = s.Valores;
    v.ValorServicos = Dec(r, "NFS_E_VLR_BRUTO");
    v.ValorIss = Dec(r, "NFS_E_VLR_ISSQN");
    v.BaseCalculo = Dec(r, "NFS_E_VLR_BASE_CALC");
    v.Aliquota = Dec(r, "NFS_E_ALQ_APL");
    v.ValorLiquidoNfse = v.ValorServicos;
    // No discount is read from this XML, so the two discounts have whatever value the note already
    // holds: with both at zero, a gross of 1000.00 gives a total of 1000.00.
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    f.OutrasInformacoes = TextoLinhas(r, "NFS_E_DES_RES");
    LerCampoLink();
    return true;
}

void TNFSeR_Siappa::LerDadosTomador(const XmlNode& r)
{
    TDadosTomador& t = FNFSe.Tomador;
    t.IdentificacaoTomador.CpfCnpj = Texto(r, "NFS_E_TOM_CPF_CNPJ");
    t.RazaoSocial = Texto(r, "NFS_E_TOM_NOME_RSO");
    TEndereco& e = t.Endereco;
    e.TipoLogradouro = Texto(r, "NFS_E_TOM_END_TLG");
    e.Endereco = Texto(r, "NFS_E_TOM_END_LOG");
    e.Numero = Texto(r, "NFS_E_TOM_END_NRO");
    e.Complemento = Texto(r, "NFS_E_TOM_END_COM");
    e.Bairro = Texto(r, "NFS_E_TOM_END_BAI");
    e.CEP = Texto(r, "NFS_E_TOM_END_CEP");
    e.xMunicipio = Texto(r, "NFS_E_TOM_END_CID");
    e.UF = Texto(r, "NFS_E_TOM_END_UF");
    e.xPais = Texto(r, "NFS_E_TOM_PAIS_NOM");
}

void TNFSeR_Siappa::LerRegistroConsulta(const XmlNode& r)
{
    TNFSe& f = FNFSe;
    f.Numero = Texto(r, "ws_003_out_nfse_numero");
    f.CodigoVerificacao = Texto(r, "ws_003_out_nfse_cod_validacao");
    f.DataEmissao = dataHora(Texto(r, "ws_003_out_nfse_data_hora"));
    // The record has no competence of its own, so the issue date stands in for it.
    f.Competencia = f.DataEmissao;
    f.Link = Texto(r, "ws_003_out_nfse_url_emissao");
}

} // namespace kiv::fiscal::nfse
