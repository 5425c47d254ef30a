/*
 * Turns a "Nota" document back into FNFSe, in either of its two shapes: the RPS that was sent or
 * the NFS-e that came back. LerXml loads the root, tells the shapes apart, hands over to LerXmlRps
 * or LerXmlNfse, then passes the service text through TratarDiscriminacao and drops the document.
 * Both readers write into the same record, so a field they do not touch keeps what it held before.
 * Order matters inside LerXmlNfse: the taker's kind needs the provider's town, and the totals need
 * the amounts read just above them.
 */
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/isslencois/TNFSeISSLencois.h"

namespace kiv::fiscal::nfse {

// Reads a rate, rounded to six decimals: "2.1234567" becomes 2.123457. Blank or unreadable text
// gives the default Decimal and no error, so a caller cannot tell a bad rate from an absent one.
Decimal TNFSeR_ISSLencois::Dec6(const XmlNode& pai, const char* nome)
{
    const QString t = Texto(pai, nome).trimmed();
    return t.isEmpty() ? Decimal() : Decimal::tryParse(t, QLatin1Char('.')).value_or(Decimal()).round(6);
}

bool TNFSeR_ISSLencois::LerXml()
{
    const XmlNode raiz = CarregarRaiz();
    // An RPS is the "Nota" that carries its "PASNF"; the returned note does not.
    tpXML = Filho(raiz, "PASNF") ? TtpXML::txmlRPS : TtpXML::txmlNFSe;
    FNFSe.tpXML = tpXML;
    const bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    // Dropped only after both readers have finished, because raiz was taken from this document;
    // nothing below may read from raiz.
    FDocument.reset();
    return ok;
}

// Mirrors the layout TNFSeW_ISSLencois writes. PIS and COFINS come from their "Retencao" tags
// alone: the writer puts the same amounts in "ValorPIS" and "ValorCOFINS", so those need no
// reading.
bool TNFSeR_ISSLencois::LerXmlRps(const XmlNode& no)
{
    FNFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(no, "InscricaoMunicipal");
    if (const XmlNode pas = Filho(no, "PASNF")) {
        FNFSe.IdentificacaoRps.Numero = Texto(pas, "Numero");
        FNFSe.DataEmissao = Data(pas, "Data");
    }
    if (const XmlNode t = Filho(no, "Tomador")) {
        TDadosTomador& tom = FNFSe.Tomador;
        tom.IdentificacaoTomador.CpfCnpj = Texto(t, "CPF_CNPJ");
        tom.RazaoSocial = Texto(t, "Nome");
        if (const XmlNode e = Filho(t, "Endereco")) {
            tom.Endereco.Endereco = Texto(e, "Logradouro");
            tom.Endereco.Numero = Texto(e, "Numero");
            tom.Endereco.Complemento = Texto(e, "Complemento");
            tom.Endereco.Bairro = Texto(e, "Bairro");
            tom.Endereco.CodigoMunicipio = Texto(e, "Municipio");
            QString uf;
            // The RPS carries the town only as a code, so its name and state come from this
            // lookup; a code that is not a number goes in as 0. The state is filled only when
            // still empty, so one the record already had is kept.
            ObterCidadeUF(tom.Endereco.CodigoMunicipio.toInt(), uf, tom.Endereco.xMunicipio);
            if (tom.Endereco.UF.isEmpty())
                tom.Endereco.UF = uf;
        }
        tom.Contato.Email = Texto(t, "Email");
    }
    TDadosServico& s = FNFSe.Servico;
    TValores& v = s.Valores;
    s.CodigoMunicipio = Texto(no, "CidadeExecucao");
    s.Descricao = Texto(no, "Descricao");
    v.ValorServicos = Dec(no, "ValorTotal");
    v.ValorDeducoes = Dec(no, "ValorDeducao");
    v.Aliquota = Dec6(no, "Aliquota");
    v.ValorPis = Dec(no, "RetencaoPIS");
    v.ValorCofins = Dec(no, "RetencaoCOFINS");
    v.ValorIr = Dec(no, "RetencaoIRRF");
    v.ValorInss = Dec(no, "RetencaoINSS");
    v.ValorCsll = Dec(no, "RetencaoCSLL");
    // The rate in this group replaces the general one read above: 2.0 outside and 3.0 inside ends
    // as 3.0, and a group with a blank rate ends with the default Decimal. Only "1" makes the
    // taker responsible for the tax; any other text means the provider.
    if (const XmlNode f = Filho(no, "RecolhimentoFora")) {
        s.ResponsavelRetencao = Texto(f, "Obrigacao") == u"1" ? TnfseResponsavelRetencao::rtTomador : TnfseResponsavelRetencao::rtPrestador;
        v.Aliquota = Dec6(f, "Aliquota");
    }
    return true;
}

bool TNFSeR_ISSLencois::LerXmlNfse(const XmlNode& no)
{
    // Only "0" means cancelled. Any other text, blank included, leaves both the note and its RPS
    // as normal.
    const bool cancelada = Texto(no, "Situacao") == u"0";
    FNFSe.SituacaoNfse = cancelada ? TStatusNFSe::snCancelado : TStatusNFSe::snNormal;
    FNFSe.StatusRps = cancelada ? TStatusRPS::srCancelado : TStatusRPS::srNormal;
    FNFSe.Numero = Texto(no, "Numero");
    FNFSe.DataEmissao = Data(no, "EmissaoData");
    FNFSe.Competencia = FNFSe.DataEmissao;
    FNFSe.CodigoVerificacao = Texto(no, "CodigoValidacao");
    // No tag is read for these fields, so they are reset by hand; a record that already held an
    // RPS would otherwise keep its old values.
    FNFSe.NfseSubstituida.clear();
    FNFSe.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retNenhum;
    FNFSe.RpsSubstituido.Numero.clear();
    FNFSe.RpsSubstituido.Serie.clear();
    FNFSe.RpsSubstituido.Tipo = TTipoRPS::trRPS;
    TDadosServico& s = FNFSe.Servico;
    if (const XmlNode p = Filho(no, "Prestador")) {
        TDadosPrestador& pr = FNFSe.Prestador;
        pr.IdentificacaoPrestador.CpfCnpj = Texto(p, "Inscricao");
        pr.IdentificacaoPrestador.InscricaoMunicipal = Texto(p, "InscricaoMunicipal");
        pr.RazaoSocial = Texto(p, "RazaoSocial");
        pr.NomeFantasia = Texto(p, "NomeFantasia");
        FNFSe.OptanteSimplesNacional = Texto(p, "SuperSimples") == u"0" ? TnfseSimNao::snNao : TnfseSimNao::snSim;
        if (const XmlNode e = Filho(p, "Endereco")) {
            pr.Endereco.Endereco = Texto(e, "Logradouro");
            pr.Endereco.Numero = Texto(e, "Numero");
            pr.Endereco.Complemento = Texto(e, "Complemento");
            pr.Endereco.Bairro = Texto(e, "Bairro");
            pr.Endereco.CodigoMunicipio = Texto(e, "CidadeIBGE");
            pr.Endereco.xMunicipio = Texto(e, "Cidade");
            pr.Endereco.UF = Texto(e, "Estado");
            pr.Endereco.CEP = Texto(e, "Cep");
            pr.Endereco.CodigoPais = 1058;
            pr.Endereco.xPais = QStringLiteral("BRASIL");
            FNFSe.OrgaoGerador.CodigoMunicipio = pr.Endereco.CodigoMunicipio;
            FNFSe.OrgaoGerador.Uf = pr.Endereco.UF;
        }
        // Stands outside the address block: without an "Endereco" it takes the town code the
        // record already had. A blank code gives 0.
        s.MunicipioIncidencia = pr.Endereco.CodigoMunicipio.toInt();
        if (const XmlNode a = Filho(p, "Atividade")) {
            s.ItemListaServico = Texto(a, "Codigo");
            s.xItemListaServico = Texto(a, "Descricao");
            s.CodigoMunicipio = Texto(a, "CidadeExecucao");
        }
    }
    if (const XmlNode pas = Filho(no, "PAS")) {
        FNFSe.IdentificacaoRps.Numero = Texto(pas, "Numero");
        FNFSe.IdentificacaoRps.Serie.clear();
        FNFSe.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
        FNFSe.DataEmissaoRps = Data(pas, "DataGeracao");
        FNFSe.dhRecebimento = Data(pas, "DataProcessamento");
    }
    s.Discriminacao = Texto(no, "Descricao");
    // The guard is needed because QString::replace with an empty search text matches between all
    // characters and would scatter line breaks through the description. With "|" as the mark,
    // "A|B" becomes two lines.
    if (!FpQuebradeLinha.isEmpty())
        s.Discriminacao.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    if (const XmlNode t = Filho(no, "Tomador")) {
        TDadosTomador& tom = FNFSe.Tomador;
        tom.IdentificacaoTomador.CpfCnpj = Texto(t, "Inscricao");
        tom.IdentificacaoTomador.InscricaoMunicipal = Texto(t, "InscricaoMunicipal");
        tom.RazaoSocial = Texto(t, "Nome");
        tom.Contato.Email = Texto(t, "Email");
        tom.Contato.Telefone.clear();
        if (const XmlNode e = Filho(t, "Endereco")) {
            tom.Endereco.CodigoMunicipio = Texto(e, "CidadeIBGE");
            tom.Endereco.Endereco = Texto(e, "Logradouro");
            tom.Endereco.Numero = Texto(e, "Numero");
            tom.Endereco.Complemento = Texto(e, "Complemento");
            tom.Endereco.Bairro = Texto(e, "Bairro");
            tom.Endereco.xMunicipio = Texto(e, "Cidade");
            tom.Endereco.UF = Texto(e, "Estado");
            tom.Endereco.CEP = Texto(e, "Cep");
            tom.Endereco.TipoLogradouro.clear();
            // A company counts as local when its town code is blank or equals the provider's, and
            // as from outside otherwise. The provider block above must therefore run first, or the
            // comparison would use a code from before this read.
            const QString mun = tom.Endereco.CodigoMunicipio.trimmed();
            tom.IdentificacaoTomador.Tipo = Texto(e, "TipoPessoa") != u"1" ? TTipoPessoa::tpPF
                                            : mun.isEmpty() || mun == FNFSe.Prestador.Endereco.CodigoMunicipio
                                                ? TTipoPessoa::tpPJdoMunicipio
                                                : TTipoPessoa::tpPJforaMunicipio;
        }
    }
    TValores& v = s.Valores;
    v.BaseCalculo = Dec(no, "BaseDeCalculo");
    v.ValorIss = Dec(no, "ValorISS");
    v.ValorServicos = Dec(no, "ValorTotal");
    v.ValorDeducoes = Dec(no, "ValorDeducao");
    v.Aliquota = Dec6(no, "Aliquota");
    v.ValorPis = Dec(no, "ValorPIS");
    v.ValorCofins = Dec(no, "ValorCOFINS");
    // The retentions are amounts, as the RPS sends them.
    v.ValorIr = Dec(no, "RetencaoIRRF");
    v.ValorInss = Dec(no, "RetencaoINSS");
    v.ValorCsll = Dec(no, "RetencaoCSLL");
    // The retention wins over the plain value whenever its tag is present, even at zero: ValorPIS
    // 6.50 with RetencaoPIS 0.00 ends as 0.00. Testing for the tag, not for the amount, is what
    // keeps the plain value when no retention was sent.
    if (Filho(no, "RetencaoPIS"))
        v.ValorPis = Dec(no, "RetencaoPIS");
    if (Filho(no, "RetencaoCOFINS"))
        v.ValorCofins = Dec(no, "RetencaoCOFINS");
    // With services 1000.00, PIS 6.50, COFINS 30.00, INSS 0, IR 15.00 and CSLL 10.00, the federal
    // retentions are 61.50 and the net value 938.50, if nothing else is deducted. The total of the
    // note takes off the discounts but not the retentions, so it stays at 1000.00.
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido - v.DescontoIncondicionado
                         - v.DescontoCondicionado;
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    // The cancellation counts as successful only when its date can be read. The status of the note
    // is not touched here; it depends on "Situacao" alone.
    if (const XmlNode c = Filho(no, "Cancelamento")) {
        FNFSe.NfseCancelamento.DataHora = Data(c, "DataCancelamento");
        FNFSe.NfseCancelamento.Sucesso = FNFSe.NfseCancelamento.DataHora.isValid();
        FNFSe.NfseCancelamento.Pedido.CodigoCancelamento = Texto(c, "MotivoCodigo");
    }
    if (const XmlNode inf = Filho(no, "Informacoes")) {
        QStringList textos;
        for (const XmlNode& i : inf.childElements(QStringLiteral("Informacao")))
            textos << i.text();
        // Without any "Informacao" the earlier complementary text stays as it was. Otherwise the
        // texts are joined one per line, and the trim removes blank ones at either end.
        if (!textos.isEmpty()) {
            QString t = textos.join(QStringLiteral("\r\n")).trimmed();
            if (!FpQuebradeLinha.isEmpty())
                t.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
            FNFSe.InformacoesComplementares = t;
        }
    }
    LerCampoLink();
    return true;
}

} // namespace kiv::fiscal::nfse
