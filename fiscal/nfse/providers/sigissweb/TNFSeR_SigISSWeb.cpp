/*
 * Reads a flat "notafiscal" document into FNFSe, whether it is an RPS or the note the service
 * returned. LerXml loads the root, picks LerXmlNfse or LerXmlRps by the presence of "numero_nf",
 * then treats the description and drops the document. Both branches fill the same model and share
 * LerDestinatario and LerTributos. The note's branch works out its totals from amounts read a few
 * lines before, so its order of statements matters. A missing element does not stop the reading:
 * both branches end in true.
 */
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/sigissweb/TNFSeSigISSWeb.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;

namespace {

// Turns a day into a QDateTime at midnight. "05/03/2024" gives 5 March 2024, 00:00; an empty text,
// another format or an impossible day such as "31/02/2024" gives a null QDateTime, so DataEmissao
// ends up null, not wrong.
QDateTime dataBr(const QString& texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

} // namespace

// Puts real line breaks back where the text carries the configured mark: with ";" as the mark,
// "a;b" becomes "a", CR LF, "b". The test for an empty mark is needed because QString::replace
// with an empty search text would insert a break around every character.
QString TNFSeR_SigISSWeb::TextoLinhas(const XmlNode& pai, const char* nome)
{
    QString s = Texto(pai, nome);
    if (!FpQuebradeLinha.isEmpty())
        s.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    return s;
}

bool TNFSeR_SigISSWeb::LerXml()
{
    // Has to come first: the choice of branch and every later read start from this root.
    const XmlNode raiz = CarregarRaiz();
    // Both documents are "notafiscal": a returned note is the one with its number.
    tpXML = Filho(raiz, "numero_nf") ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
    // The kind found goes into the model too, so whoever receives FNFSe can tell a note from an
    // RPS.
    FNFSe.tpXML = tpXML;
    const bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
    // Runs after the branch, because it works on the description that the branch has just stored.
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    // Only here is the document released: the branches read through nodes taken from it, so
    // nothing may read the XML after this line.
    FDocument.reset();
    return ok;
}

void TNFSeR_SigISSWeb::LerDestinatario(const XmlNode& no)
{
    TDadosTomador& t = FNFSe.Tomador;
    const QString documento = Texto(no, "cnpj_cpf_destinatario");
    t.IdentificacaoTomador.CpfCnpj = documento;
    // The foreign mark is tested before the length of the document. With "exterior_dest" at "1"
    // the taker is tpPJforaPais whatever the document; with "0" or no mark, 14 characters make a
    // tpPJdoMunicipio, and any other length, an empty text included, makes a tpPF.
    t.IdentificacaoTomador.Tipo = Texto(no, "exterior_dest") != u"0" && !Texto(no, "exterior_dest").isEmpty()
                                      ? TTipoPessoa::tpPJforaPais
                                  : documento.size() == 14 ? TTipoPessoa::tpPJdoMunicipio
                                                           : TTipoPessoa::tpPF;
    t.IdentificacaoTomador.InscricaoEstadual = Texto(no, "ie_destinatario");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(no, "im_destinatario");
    t.RazaoSocial = Texto(no, "razao_social_destinatario");
    TEndereco& e = t.Endereco;
    e.Endereco = Texto(no, "endereco_destinatario");
    e.Numero = Texto(no, "numero_ende_destinatario");
    e.Complemento = Texto(no, "complemento_ende_destinatario");
    e.Bairro = Texto(no, "bairro_destinatario");
    e.CEP = Texto(no, "cep_destinatario");
    e.xMunicipio = Texto(no, "cidade_destinatario");
    e.UF = Texto(no, "uf_destinatario");
    e.xPais = Texto(no, "pais_destinatario");
    t.Contato.Telefone = Texto(no, "fone_destinatario");
    t.Contato.Email = Texto(no, "email_destinatario");
}

// Every amount is a decimal with its separator ("9876,50"), in the note as in the RPS: its digits alone would
// move the comma of a value written with one decimal.
void TNFSeR_SigISSWeb::LerTributos(const XmlNode& no)
{
    // Rates and amounts are taken as the document gives them, with no recalculation. LerXmlNfse
    // adds these amounts up, so it must call this method before its sums.
    TValores& v = FNFSe.Servico.Valores;
    v.AliquotaPis = Dec(no, "aliq_pis");
    v.AliquotaCofins = Dec(no, "aliq_cofins");
    v.AliquotaCsll = Dec(no, "aliq_csll");
    v.AliquotaIr = Dec(no, "aliq_irrf");
    v.AliquotaInss = Dec(no, "aliq_inss");
    v.ValorPis = Dec(no, "valor_pis");
    v.ValorCofins = Dec(no, "valor_cofins");
    v.ValorCsll = Dec(no, "valor_csll");
    v.ValorIr = Dec(no, "valor_irrf");
    v.ValorInss = Dec(no, "valor_inss");
    v.BaseCalculo = Dec(no, "bc_inss");
}

// Reads a returned note: the provider in full, the taker, the amounts and the link to the RPS. The
// values that have no element of their own, such as the federal retentions and the net value, are
// calculated here.
bool TNFSeR_SigISSWeb::LerXmlNfse(const XmlNode& no)
{
    TDadosPrestador& p = FNFSe.Prestador;
    p.IdentificacaoPrestador.CpfCnpj = Texto(no, "cnpj_cpf_prestador");
    // Only an exact "J" makes a company; any other text, or none, gives tpPF.
    p.IdentificacaoPrestador.Tipo = Texto(no, "pessoa_prestador") == u"J" ? TTipoPessoa::tpPJdoMunicipio : TTipoPessoa::tpPF;
    p.IdentificacaoPrestador.InscricaoEstadual = Texto(no, "ie_prestador");
    p.IdentificacaoPrestador.InscricaoMunicipal = Texto(no, "im_prestador");
    p.RazaoSocial = Texto(no, "razao_social_prestador");
    p.Endereco.Endereco = Texto(no, "endereco_prestador");
    p.Endereco.Numero = Texto(no, "numero_ende_prestador");
    p.Endereco.Bairro = Texto(no, "bairro_prestador");
    p.Endereco.CEP = Texto(no, "cep_prestador");
    p.Endereco.xMunicipio = Texto(no, "cidade_prestador");
    p.Endereco.UF = Texto(no, "uf_prestador");
    p.Contato.Telefone = Texto(no, "fone_prestador");
    p.Contato.Email = Texto(no, "email_prestador");
    LerDestinatario(no);

    FNFSe.Numero = Texto(no, "numero_nf");
    FNFSe.SeriePrestacao = Texto(no, "serie");
    FNFSe.DataEmissao = dataBr(Texto(no, "data_emissao"));
    TDadosServico& s = FNFSe.Servico;
    s.xFormaPagamento = Texto(no, "forma_de_pagamento");
    s.Discriminacao = TextoLinhas(no, "descricao");
    s.ItemListaServico = Texto(no, "id_codigo_servico");
    // Looks the description up by the code stored one line above, so the two lines cannot be
    // swapped.
    s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
    TValores& v = s.Valores;
    v.ValorServicos = Dec(no, "valor_nf");
    v.ValorDeducoes = Dec(no, "deducao");
    // One letter decides two fields: "S" is retained, "F" retained outside the municipality, "D"
    // due outside it and not retained, and anything else normal. It mirrors issRetido in the
    // writer, so a new letter has to be added on both sides.
    const QString retido = Texto(no, "iss_retido");
    v.IssRetido = retido == u"S"   ? TnfseSituacaoTributaria::stRetencao
                  : retido == u"F" ? TnfseSituacaoTributaria::stRetidoForaMunicipio
                  : retido == u"D" ? TnfseSituacaoTributaria::stDevidoForaMunicipioNaoRetido
                                   : TnfseSituacaoTributaria::stNormal;
    // Only "F" and "D", the letters for tax outside the municipality, give no2; "S" stays with
    // no1.
    FNFSe.NaturezaOperacao = retido == u"F" || retido == u"D" ? TnfseNaturezaOperacao::no2 : TnfseNaturezaOperacao::no1;
    v.Aliquota = Dec(no, "aliq_iss");
    v.ValorIss = Dec(no, "valor_iss");
    // Needs IssRetido and ValorIss already set. Only stRetencao copies the ISS, so the amount
    // under "F" does not lower the net value below.
    v.ValorIssRetido = v.IssRetido == TnfseSituacaoTributaria::stRetencao ? v.ValorIss : Decimal();
    LerTributos(no);
    // With services of 1000,00, PIS 6,50, COFINS 30,00, IR 15,00, CSLL 10,00 and no INSS, the
    // federal retentions are 61,50. If ISS of 50,00 is retained as well, and there are no
    // discounts or other retentions, the net value is 1000,00 - 61,50 - 50,00 = 888,50.
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido - v.DescontoIncondicionado
                         - v.DescontoCondicionado;
    FNFSe.ValoresNfse.ValorLiquidoNfse = v.ValorServicos;
    FNFSe.OptanteSimplesNacional = Texto(no, "regime") == u"S" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
    FNFSe.SituacaoNfse = Texto(no, "cancelada") == u"S" ? TStatusNFSe::snCancelado : TStatusNFSe::snNormal;
    FNFSe.verAplic = Texto(no, "sistema_gerador");
    FNFSe.IdentificacaoRps.Serie = Texto(no, "serie_rps");
    FNFSe.IdentificacaoRps.Numero = Texto(no, "rps");
    FNFSe.CodigoVerificacao = Texto(no, "codigo");
    s.CodigoNBS = Texto(no, "codigo_nbs");
    s.MunicipioPrestacaoServico = Texto(no, "cidade_local_prest");
    s.UFPrestacao = Texto(no, "uf_local_prest");
    LerCampoLink();
    return true;
}

// Reads an RPS, which differs from the note in what is taken: only the document of the provider,
// but also the construction work and the intermediary. The link to the RPS is read in both.
bool TNFSeR_SigISSWeb::LerXmlRps(const XmlNode& no)
{
    FNFSe.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(no, "cnpj_cpf_prestador");
    LerDestinatario(no);
    FNFSe.Numero = Texto(no, "numero_nf");
    FNFSe.SeriePrestacao = Texto(no, "serie");
    FNFSe.DataEmissao = dataBr(Texto(no, "data_emissao"));
    TDadosServico& s = FNFSe.Servico;
    s.Discriminacao = TextoLinhas(no, "descricao");
    s.ItemListaServico = Texto(no, "id_codigo_servico");
    TValores& v = s.Valores;
    v.ValorServicos = Dec(no, "valor_nf");
    v.ValorDeducoes = Dec(no, "deducao");
    // The RPS brings its net value ready in "valor_servico", so it is copied here, where
    // LerXmlNfse has to calculate it.
    v.ValorLiquidoNfse = Dec(no, "valor_servico");
    v.IssRetido = Texto(no, "iss_retido") == u"S" ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal;
    v.Aliquota = Dec(no, "aliq_iss");
    v.ValorIss = Dec(no, "valor_iss");
    LerTributos(no);
    FNFSe.verAplic = Texto(no, "sistema_gerador");
    FNFSe.IdentificacaoRps.Serie = Texto(no, "serie_rps");
    FNFSe.IdentificacaoRps.Numero = Texto(no, "rps");
    s.CodigoNBS = Texto(no, "codigo_nbs");
    s.xPais = Texto(no, "pais_local_prest");
    s.MunicipioPrestacaoServico = Texto(no, "cidade_local_prest");
    s.UFPrestacao = Texto(no, "uf_local_prest");
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    LerConstrucaoCivil(no);
    LerIntermediario(no);
    return true;
}

// Called for every RPS with no test that the group is there, since its elements sit among the
// others under the root. The writer leaves the group out when the work has no street.
void TNFSeR_SigISSWeb::LerConstrucaoCivil(const XmlNode& no)
{
    TDadosConstrucaoCivil& c = FNFSe.ConstrucaoCivil;
    c.Endereco.CEP = Texto(no, "cep_obra");
    c.Endereco.xMunicipio = Texto(no, "cidade_obra");
    c.Endereco.UF = Texto(no, "uf_obra");
    c.Endereco.Bairro = Texto(no, "bairro_obra");
    c.Endereco.Endereco = Texto(no, "logradouro_obra");
    c.Endereco.Numero = Texto(no, "logradouro_numero_obra");
    // The property registration travels in Art, and the writer takes it from the same field;
    // changing one side alone would lose it between writing and reading.
    c.Art = Texto(no, "insc_imobiliaria_fiscal_obra");
    c.CodigoObra = Texto(no, "cno_obra");
}

// Reads without testing for the group, as for the construction work. "pessoa_intermediario" and
// "exterior_intermediario" are not read: the writer derives them from the document and the country
// code.
void TNFSeR_SigISSWeb::LerIntermediario(const XmlNode& no)
{
    TDadosIntermediario& i = FNFSe.Intermediario;
    i.Identificacao.CpfCnpj = Texto(no, "cnpj_cpf_intermediario");
    i.Identificacao.InscricaoEstadual = Texto(no, "ie_intermediario");
    i.Identificacao.InscricaoMunicipal = Texto(no, "im_intermediario");
    i.RazaoSocial = Texto(no, "razao_social_intermediario");
    i.Endereco.Endereco = Texto(no, "endereco_intermediario");
    i.Endereco.Numero = Texto(no, "numero_ende_intermediario");
    i.Endereco.Complemento = Texto(no, "complemento_ende_intermediario");
    i.Endereco.Bairro = Texto(no, "bairro_intermediario");
    i.Endereco.CEP = Texto(no, "cep_intermediario");
    i.Endereco.xMunicipio = Texto(no, "cidade_intermediario");
    i.Endereco.UF = Texto(no, "uf_intermediario");
    i.Endereco.xPais = Texto(no, "pais_intermediario");
    i.Contato.Telefone = Texto(no, "fone_intermediario");
    i.Contato.Email = Texto(no, "email_intermediario");
}

} // namespace kiv::fiscal::nfse
