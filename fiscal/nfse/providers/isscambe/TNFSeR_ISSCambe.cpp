/*
 * Reads the note mirror returned by the service into FNFSe. LerXml decides from the root element
 * whether it holds a mirror list or an RPS, and only the mirror list is walked for data.
 * LerXmlNfse then goes group by group through identification, substitution, provider, taker and
 * values, skipping a group that is absent, and LerPessoa serves both persons. The groups are read
 * in a fixed order because a later one can overwrite a field set by an earlier one.
 */
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/isscambe/TNFSeISSCambe.h"

namespace kiv::fiscal::nfse {

namespace {

// Walks down one child per name. Once a step finds nothing the node stays null through the
// remaining steps, so the caller needs a single test at the end.
XmlNode caminho(XmlNode n, std::initializer_list<const char*> passos)
{
    for (const char* p : passos)
        n = n ? n.childByLocalName(QByteArrayView(p)) : XmlNode();
    return n;
}

} // namespace

bool TNFSeR_ISSCambe::LerXml()
{
    const XmlNode raiz = CarregarRaiz();
    // The kind by the document's own shape: the mirror list of the service, never a word found in the text.
    tpXML = raiz.localName() == u"ListaDadosNFSeInfo" || Filho(raiz, "ListaDadosNFSeInfo") ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
    FNFSe.tpXML = tpXML;
    // The list may be the root itself or a direct child of it, and LerXmlNfse expects the list
    // node in both cases.
    const XmlNode lista = raiz.localName() == u"ListaDadosNFSeInfo" ? raiz : Filho(raiz, "ListaDadosNFSeInfo");
    // For an RPS the call returns true without reading a field, so such a document changes only
    // tpXML and whatever TratarDiscriminacao does to the description.
    const bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(lista) : LerXmlRps(raiz);
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    // The document goes last, after the nodes taken from it have been used.
    FDocument.reset();
    return ok;
}

// Joins the prefix to each field name, so "tomador" and "CEP" read the tag tomadorCEP. The tax
// number is left to the caller because its tag differs: prestadorCNPJ for one, tomadorCPFCNPJ for
// the other.
void TNFSeR_ISSCambe::LerPessoa(const XmlNode& no, const char* prefixo, TIdentificacao& id, TEndereco& e)
{
    const auto campo = [&](const char* nome) {
        const QByteArray n = QByteArray(prefixo) + nome;
        return Texto(no, n.constData());
    };
    id.InscricaoMunicipal = campo("CMC");
    e.Endereco = campo("Logradouro");
    e.Numero = campo("Numero");
    e.Complemento = campo("Complemento");
    e.Bairro = campo("Bairro");
    e.CEP = campo("CEP");
    e.CodigoMunicipio = campo("Municipio");
    e.UF = campo("UF");
    QString uf;
    // The city lookup supplies the name and a state. The state written in the document wins, and
    // the one looked up only fills an empty UF. A city code that is not a number is looked up as
    // 0.
    ObterCidadeUF(e.CodigoMunicipio.toInt(), uf, e.xMunicipio);
    if (e.UF.isEmpty())
        e.UF = uf;
}

bool TNFSeR_ISSCambe::LerXmlNfse(const XmlNode& lista)
{
    const XmlNode n = caminho(lista, {"DadosNFSe", "EspelhoXML", "NFSe"});
    // A list without a mirror is no failure: the note stays as it was and the result is true.
    if (!n)
        return true;
    const QString crlf = QStringLiteral("\r\n");
    const auto linhas = [&](const XmlNode& pai, const char* nome) {
        QString t = Texto(pai, nome);
        // Turns the configured line mark back into CR LF, so with the mark "|" the text "a|b"
        // becomes two lines. An empty mark must be skipped, since QString::replace would then
        // insert CR LF between all the characters.
        if (!FpQuebradeLinha.isEmpty())
            t.replace(FpQuebradeLinha, crlf);
        return t;
    };
    if (const XmlNode id = Filho(n, "identificacaoNFSe")) {
        FNFSe.Numero = Texto(id, "numero");
        FNFSe.CodigoVerificacao = Texto(id, "codigoVerificacao");
        FNFSe.Link = Texto(id, "linkImpressao");
        FNFSe.DataEmissao = Data(id, "dataEmissao");
        // The competence comes as year and month and is stored as the first day at midnight: 2024
        // and 3 give 1 March 2024, 00:00. Missing or non-numeric parts convert to 0, which makes
        // the date invalid and leaves Competencia null.
        const QDate c(Texto(id, "anoCompetencia").toInt(), Texto(id, "mesCompetencia").toInt(), 1);
        FNFSe.Competencia = c.isValid() ? QDateTime(c, QTime(0, 0)) : QDateTime();
        // The moment of reading, not a value from the document.
        FNFSe.dhRecebimento = QDateTime::currentDateTime();
        // Only the exact text CANCELADA cancels the note; any other status, or none, counts as
        // normal.
        FNFSe.SituacaoNfse = Texto(id, "statusNFSe") == u"CANCELADA" ? TStatusNFSe::snCancelado : TStatusNFSe::snNormal;
    }
    if (const XmlNode sub = Filho(n, "substituicaoNFSe")) {
        FNFSe.NfseSubstituidora = Texto(sub, "NFSeSubstituta");
        FNFSe.NfseSubstituida = Texto(sub, "NFSeSubstituida");
    }
    if (const XmlNode dados = Filho(n, "dadosNFSe")) {
        if (const XmlNode p = Filho(dados, "dadosPrestador")) {
            TDadosPrestador& pr = FNFSe.Prestador;
            LerPessoa(p, "prestador", pr.IdentificacaoPrestador, pr.Endereco);
            pr.IdentificacaoPrestador.CpfCnpj = Texto(p, "prestadorCNPJ");
            pr.RazaoSocial = Texto(p, "prestadorRazaoSocial");
            pr.NomeFantasia = Texto(p, "prestadorNomeFantasia");
            pr.Contato.Telefone = Texto(p, "prestadorTelefone");
            pr.Contato.Email = Texto(p, "prestadorEmail");
        }
        if (const XmlNode t = Filho(dados, "dadosTomador")) {
            TDadosTomador& tom = FNFSe.Tomador;
            bool ok = false;
            tom.IdentificacaoTomador.Tipo = FpAOwner.StrToTipoPessoa(ok, Texto(t, "tipoTomador"));
            LerPessoa(t, "tomador", tom.IdentificacaoTomador, tom.Endereco);
            tom.IdentificacaoTomador.CpfCnpj = Texto(t, "tomadorCPFCNPJ");
            tom.IdentificacaoTomador.InscricaoEstadual = Texto(t, "tomadorInscricaoEstadual");
            tom.RazaoSocial = Texto(t, "tomadorRazaoSocial");
            tom.Endereco.CodigoPais = Texto(t, "tomadorPais").toInt();
            tom.Contato.Email = Texto(t, "tomadorEmail");
            // This stands only when the note has no demaisDados group, which writes
            // municipioPrestacao over it.
            FNFSe.Servico.CodigoMunicipio = tom.Endereco.CodigoMunicipio;
        }
    }
    if (const XmlNode d = Filho(n, "demaisDados")) {
        TDadosServico& s = FNFSe.Servico;
        TValores& v = s.Valores;
        FNFSe.OptanteSimplesNacional = Texto(d, "optanteSimplesNacional") == u"true" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
        FNFSe.IncentivadorCultural = Texto(d, "incentivoFiscal") == u"true" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
        s.ItemListaServico = NormatizarItemListaServico(Texto(d, "servicoISS"));
        s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
        s.Discriminacao = linhas(d, "servicoDiscriminacao");
        TValoresNfse& vn = FNFSe.ValoresNfse;
        vn.ValorLiquidoNfse = Dec(d, "servicoValor");
        vn.BaseCalculo = Dec(d, "valorBaseCalculo");
        // The mirror gives the rate as a fraction and the note keeps a percentage: 0.05 becomes 5.
        vn.Aliquota = Dec(d, "aliquota") * Decimal(100);
        vn.ValorIss = Dec(d, "valorISS");
        v.ValorDeducoes = Dec(d, "valorDeducao");
        v.ValorServicos = vn.ValorLiquidoNfse;
        v.BaseCalculo = vn.BaseCalculo;
        v.Aliquota = vn.Aliquota;
        v.ValorIss = vn.ValorIss;
        v.ValorIr = Dec(d, "valorIR");
        v.ValorPis = Dec(d, "valorPIS");
        v.ValorCofins = Dec(d, "valorCOFINS");
        v.ValorCsll = Dec(d, "valorCSLL");
        v.ValorInss = Dec(d, "valorINSS");
        // The retention as the note states it; a note that says nothing leaves it unknown.
        const QString retido = Texto(d, "ISSRetido");
        v.IssRetido = retido == u"false"  ? TnfseSituacaoTributaria::stNormal
                      : retido == u"true" ? TnfseSituacaoTributaria::stRetencao
                                          : TnfseSituacaoTributaria::stNenhum;
        // Summed here from the five values just read, so it must follow them: 6.50 + 30 + 0 + 15 +
        // 10 gives 61.50.
        v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
        v.ValorLiquidoNfse = Dec(d, "valorLiquidoNFSe");
        // The two discounts are not read from the mirror, so the total uses those already in the
        // note.
        v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
        s.CodigoMunicipio = Texto(d, "municipioPrestacao");
        s.MunicipioIncidencia = Texto(d, "municipioIncidencia").toInt();
        FNFSe.OutrasInformacoes = linhas(d, "outrasInformacoes");
        // "5" is exempt or immune alike: a note sent as immune stays immune.
        bool ok = false;
        const TSituacaoTrib devido = FpAOwner.StrToSituacaoTrib(ok, Texto(d, "ISSDevido"));
        if (!(devido == TSituacaoTrib::tsIsenta && FNFSe.SituacaoTrib == TSituacaoTrib::tsImune))
            FNFSe.SituacaoTrib = devido;
        FNFSe.OrgaoGerador.CodigoMunicipio = Texto(d, "municipioOrgaoGerador");
        FNFSe.OrgaoGerador.Uf = Texto(d, "UFOrgaoGerador");
    }
    return true;
}

} // namespace kiv::fiscal::nfse
