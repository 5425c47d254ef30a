/*
 * Builds the "notafiscal" XML of an RPS from FNFSe. GerarXml sets the number format, starts a new
 * document and writes the main elements through small lambdas around Campo, which take the tag,
 * the size limits and the value. It then passes the same root to GerarConstrucaoCivil,
 * GerarIntermediario and GerarIBSCBS, each of which returns without writing when its key fields
 * are empty. Since everything is a direct child of the root, the order of the calls is the order
 * of the layout. The result stays in FDocument.
 */
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/sigissweb/TNFSeSigISSWeb.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::qv;

namespace {

// Passed to Campo as the occurrence of an element. kSempre is the default of the lambda in
// GerarXml, and "fone_destinatario" is the one element written with kOpcional.
constexpr int kSempre = 1;
constexpr int kOpcional = 0;

// Tells a company from a person by length alone: 14 characters give "J", and anything else, an
// empty text included, gives "F". The document must therefore come without punctuation.
QString pessoa(const QString& documento) { return documento.size() == 14 ? QStringLiteral("J") : QStringLiteral("F"); }
// Abroad only when a country other than Brazil is given: a note that names none is not a foreign one.
QString exterior(int codigoPais) { return codigoPais == 0 || codigoPais == 1058 ? QStringLiteral("0") : QStringLiteral("1"); }

// The letters LerXmlNfse turns back into the same situations; keep the two in step.
QString issRetido(TnfseSituacaoTributaria s)
{
    switch (s) {
    case TnfseSituacaoTributaria::stRetencao: return QStringLiteral("S");
    case TnfseSituacaoTributaria::stRetidoForaMunicipio: return QStringLiteral("F");
    case TnfseSituacaoTributaria::stDevidoForaMunicipioNaoRetido: return QStringLiteral("D");
    // Takes stNormal and any situation without a letter of its own.
    default: return QStringLiteral("N");
    }
}

} // namespace

// Returns true in all cases, so the result says nothing about whether the fields had valid
// contents. It can be called again on the same object: the alerts are cleared and a new document
// replaces the old one.
bool TNFSeW_SigISSWeb::GerarXml()
{
    // Comes before the decimal character is set, so that the comma holds whatever this call
    // configures.
    Configuracao();
    // The layout's amounts carry a comma, whatever the station's locale.
    Opcoes().DecimalChar = QLatin1Char(',');
    ListaDeAlertas().clear();
    FDocument = std::make_unique<XmlDocument>();
    XmlNode r = CreateElement(QStringLiteral("notafiscal"));
    FDocument->setRoot(r);
    const TDadosTomador& t = FNFSe.Tomador;
    const TDadosServico& s = FNFSe.Servico;
    const TValores& v = s.Valores;
    const auto texto = [&](const char* tag, int min, int max, const QString& valor, int ocorrencia = kSempre) {
        Campo(r, T::tcStr, QString::fromLatin1(tag), min, max, ocorrencia, valor);
    };
    // All amounts share one format and are written with kSempre, so a zero is passed on like any
    // other value.
    const auto valor = [&](const char* tag, const Decimal& d) { Campo(r, T::tcDe2, QString::fromLatin1(tag), 1, 15, kSempre, qv(d)); };
    // The base of a federal tax is written only where there is the tax.
    const auto base = [&](const Decimal& imposto) { return imposto.sign() > 0 ? v.BaseCalculo : Decimal(); };

    // A filled NIF changes two elements together: "exterior_dest" becomes "1" and the NIF takes
    // the place of the CPF or CNPJ. They must stay in step, because the reader goes by
    // "exterior_dest" before it looks at the length of the document.
    const QString nif = t.IdentificacaoTomador.Nif;
    texto("cnpj_cpf_prestador", 11, 14, FNFSe.Prestador.IdentificacaoPrestador.CpfCnpj);
    texto("exterior_dest", 1, 1, nif.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
    texto("cnpj_cpf_destinatario", 11, 14, nif.isEmpty() ? t.IdentificacaoTomador.CpfCnpj : nif);
    // Goes by Tipo and not by pessoa(), so the length of a NIF has no effect. Every kind other
    // than tpPF, the foreign one included, is written as "J".
    texto("pessoa_destinatario", 1, 1, t.IdentificacaoTomador.Tipo == TTipoPessoa::tpPF ? QStringLiteral("F") : QStringLiteral("J"));
    texto("ie_destinatario", 1, 16, t.IdentificacaoTomador.InscricaoEstadual);
    texto("im_destinatario", 1, 16, t.IdentificacaoTomador.InscricaoMunicipal);
    texto("razao_social_destinatario", 1, 60, t.RazaoSocial);
    texto("endereco_destinatario", 1, 60, t.Endereco.Endereco);
    texto("numero_ende_destinatario", 1, 10, t.Endereco.Numero);
    texto("complemento_ende_destinatario", 1, 60, t.Endereco.Complemento);
    texto("bairro_destinatario", 1, 60, t.Endereco.Bairro);
    texto("cep_destinatario", 1, 8, t.Endereco.CEP);
    texto("cidade_destinatario", 1, 60, t.Endereco.xMunicipio);
    texto("uf_destinatario", 2, 2, t.Endereco.UF);
    texto("pais_destinatario", 1, 60, t.Endereco.xPais);
    texto("fone_destinatario", 1, 10, t.Contato.Telefone, kOpcional);
    texto("email_destinatario", 1, 100, t.Contato.Email);
    valor("valor_nf", v.ValorServicos);
    valor("deducao", v.ValorDeducoes);
    // With ISS retained, the value is services less deductions: 1000,00 - 200,00 = 800,00. In the
    // other situations the net value already in the model is used, so it must be filled before
    // this call.
    valor("valor_servico", v.IssRetido == TnfseSituacaoTributaria::stRetencao ? v.ValorServicos - v.ValorDeducoes : v.ValorLiquidoNfse);
    Campo(r, T::tcDatVcto, QStringLiteral("data_emissao"), 10, 10, kSempre, qv(FNFSe.DataEmissao));
    texto("forma_de_pagamento", 1, 100, s.xFormaPagamento);
    // Replaces the breaks in a copy, because QString::replace changes the string it is called on
    // and the model has to keep its own text. The size limit applies to the text after the
    // replacement, so a longer mark uses up more of the 100 characters.
    texto("descricao", 1, 100, QString(s.Discriminacao).replace(Opcoes().QuebraLinha, FpAOwner.ConfigGeral().QuebradeLinha));
    texto("id_codigo_servico", 1, 5, FormatarItemServico(s.ItemListaServico, FormatoItemListaServico));
    // A constant: the document asks for a new note, and the status held in FNFSe is not consulted.
    texto("cancelada", 1, 1, QStringLiteral("N"));
    texto("iss_retido", 1, 1, issRetido(v.IssRetido));
    valor("aliq_iss", v.Aliquota);
    valor("valor_iss", v.ValorIss);
    valor("bc_pis", base(v.ValorPis));
    valor("aliq_pis", v.AliquotaPis);
    valor("valor_pis", v.ValorPis);
    valor("bc_cofins", base(v.ValorCofins));
    valor("aliq_cofins", v.AliquotaCofins);
    valor("valor_cofins", v.ValorCofins);
    valor("bc_csll", base(v.ValorCsll));
    valor("aliq_csll", v.AliquotaCsll);
    valor("valor_csll", v.ValorCsll);
    valor("bc_irrf", base(v.ValorIr));
    valor("aliq_irrf", v.AliquotaIr);
    valor("valor_irrf", v.ValorIr);
    valor("bc_inss", base(v.ValorInss));
    valor("aliq_inss", v.AliquotaInss);
    valor("valor_inss", v.ValorInss);
    texto("sistema_gerador", 1, 60, FNFSe.verAplic);
    texto("serie_rps", 1, 10, FNFSe.IdentificacaoRps.Serie);
    texto("rps", 1, 10, FNFSe.IdentificacaoRps.Numero);
    texto("codigo_nbs", 1, 12, s.CodigoNBS);
    // Follows the country where the service is rendered, independently of "exterior_dest", which
    // follows the taker's NIF. A foreign taker can thus go with a service rendered in Brazil.
    texto("exterior_prestacao_servico", 1, 1, exterior(s.CodigoPais));
    texto("pais_local_prest", 1, 60, s.xPais);
    texto("cidade_local_prest", 1, 60, s.MunicipioPrestacaoServico);
    texto("uf_local_prest", 2, 2, s.UFPrestacao);
    // These three come last and in this order, as they add to the end of the same root.
    GerarConstrucaoCivil(r);
    GerarIntermediario(r);
    GerarIBSCBS(r);
    return true;
}

void TNFSeW_SigISSWeb::GerarConstrucaoCivil(XmlNode& r)
{
    const TDadosConstrucaoCivil& c = FNFSe.ConstrucaoCivil;
    // The street stands for the whole group: a work with only a CEP or a code is not written.
    if (c.Endereco.Endereco.isEmpty())
        return;
    // Unlike the lambda in GerarXml, this one has no occurrence argument: once the group is
    // written, all its elements go with kSempre. The two methods below do the same.
    const auto texto = [&](const char* tag, int min, int max, const QString& valor) {
        Campo(r, T::tcStr, QString::fromLatin1(tag), min, max, kSempre, valor);
    };
    texto("cep_obra", 9, 9, c.Endereco.CEP);
    texto("cidade_obra", 1, 60, c.Endereco.xMunicipio);
    texto("uf_obra", 2, 2, c.Endereco.UF);
    texto("bairro_obra", 1, 60, c.Endereco.Bairro);
    texto("logradouro_obra", 1, 60, c.Endereco.Endereco);
    texto("logradouro_numero_obra", 1, 10, c.Endereco.Numero);
    texto("insc_imobiliaria_fiscal_obra", 1, 60, c.Art);
    texto("cno_obra", 1, 60, c.CodigoObra);
    // A country code of 0 or 1058 gives "0"; any other, such as 249, gives "1".
    texto("exterior_obra", 1, 1, exterior(c.Endereco.CodigoPais));
    texto("cidade_exterior_obra", 1, 60, {});
    texto("estado_regiao_exterior_obra", 1, 60, {});
}

void TNFSeW_SigISSWeb::GerarIntermediario(XmlNode& r)
{
    const TDadosIntermediario& i = FNFSe.Intermediario;
    const QString doc = i.Identificacao.CpfCnpj;
    // An intermediary exists only through its document; a name or address without one is left out.
    if (doc.isEmpty())
        return;
    const auto texto = [&](const char* tag, int min, int max, const QString& valor) {
        Campo(r, T::tcStr, QString::fromLatin1(tag), min, max, kSempre, valor);
    };
    texto("cnpj_cpf_intermediario", 1, 14, doc);
    // Derived from the document's length: 14 characters give "J", 11 give "F".
    texto("pessoa_intermediario", 1, 1, pessoa(doc));
    texto("exterior_intermediario", 1, 1, exterior(i.Endereco.CodigoPais));
    texto("ie_intermediario", 1, 14, i.Identificacao.InscricaoEstadual);
    texto("im_intermediario", 1, 14, i.Identificacao.InscricaoMunicipal);
    texto("razao_social_intermediario", 1, 60, i.RazaoSocial);
    texto("endereco_intermediario", 1, 60, i.Endereco.Endereco);
    texto("numero_ende_intermediario", 1, 60, i.Endereco.Numero);
    texto("complemento_ende_intermediario", 1, 60, i.Endereco.Complemento);
    texto("bairro_intermediario", 1, 60, i.Endereco.Bairro);
    texto("cep_intermediario", 1, 60, i.Endereco.CEP);
    texto("cidade_intermediario", 1, 60, i.Endereco.xMunicipio);
    texto("uf_intermediario", 2, 2, i.Endereco.UF);
    texto("pais_intermediario", 1, 60, i.Endereco.xPais);
    texto("fone_intermediario", 1, 60, i.Contato.Telefone);
    texto("email_intermediario", 1, 60, i.Contato.Email);
}

// Writes up to two blocks. A tax class or a recipient's name is enough for the first, of seven
// elements; the second, with the recipient's data, needs the name. So a class alone gives the
// first block only, and a name alone gives both, with the class passed empty.
void TNFSeW_SigISSWeb::GerarIBSCBS(XmlNode& r)
{
    const TIBSCBSDPS& g = FNFSe.IBSCBS;
    const TDadosdaPessoa& d = g.dest;
    const QString classe = g.valores.trib.gIBSCBS.cClassTrib;
    if (d.xNome.isEmpty() && classe.isEmpty())
        return;
    const auto texto = [&](const char* tag, int min, int max, const QString& valor) {
        Campo(r, T::tcStr, QString::fromLatin1(tag), min, max, kSempre, valor);
    };
    texto("c_classtrib", 6, 6, classe);
    texto("ind_op", 6, 6, g.cIndOp);
    texto("exterior_op", 1, 1, IndicadorToStr(g.OperExterior));
    texto("uf_local_op", 2, 2, g.OperUF);
    // Only trpcRetido gives "0"; every other value of the field, including one never filled in,
    // gives "1" unless it equals trpcRetido.
    texto("n_retencao_piscofins", 2, 2,
          FNFSe.Servico.Valores.tribFed.tpRetPisCofins == TtpRetPisCofins::trpcRetido ? QStringLiteral("0") : QStringLiteral("1"));
    texto("cidade_local_op", 1, 60, g.OperxCidade);
    texto("consumo_pessoal", 1, 1, IndicadorToStr(g.ConsumoPessoal));
    // The operation's data is complete at this point; without a name there is no separate
    // recipient to describe.
    if (d.xNome.isEmpty())
        return;
    QString uf;
    QString cidade;
    // The recipient's address holds only the municipality code, so the city and state names are
    // looked up here, before the elements that use them. Both strings start empty and stay so if
    // the lookup does not fill them.
    ObterCidadeUF(d.ender.endNac.cMun, uf, cidade);
    texto("pessoa_destinatario_cbsibs", 1, 1, pessoa(d.CNPJCPF));
    texto("cnpj_cpf_destinatario_cbsibs", 1, 14, d.CNPJCPF);
    texto("ie_destinatario_cbsibs", 1, 14, d.IE);
    texto("im_destinatario_cbsibs", 1, 14, d.IM);
    texto("razao_social_destinatario_cbsibs", 1, 60, d.xNome);
    texto("endereco_destinatario_cbsibs", 1, 60, d.ender.xLgr);
    texto("numero_ende_destinatario_cbsibs", 1, 60, d.ender.nro);
    texto("complemento_ende_destinatario_cbsibs", 1, 60, d.ender.xCpl);
    texto("bairro_destinatario_cbsibs", 1, 60, d.ender.xBairro);
    texto("cep_destinatario_cbsibs", 1, 60, d.ender.endNac.CEP);
    texto("cidade_destinatario_cbsibs", 1, 60, cidade);
    texto("uf_destinatario_cbsibs", 1, 60, uf);
    texto("pais_destinatario_cbsibs", 1, 60, d.xPais);
    texto("email_destinatario_cbsibs", 1, 60, d.email);
}

} // namespace kiv::fiscal::nfse
