#include "fiscal/base/RegrasLayoutsNFSe.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/giap/TNFSeGiap.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::Digitos;
using rps::qv;

void TNFSeW_Giap::Configuracao()
{
    TNFSeWClass::Configuracao();
    FormatoAliq = FpAOwner.ConfigGeral().Params.TemParametro(QStringLiteral("Aliquota4Casas")) ? T::tcDe4 : T::tcDe2;
}

bool TNFSeW_Giap::GerarXml()
{
    Configuracao();
    Opcoes().DecimalChar = QLatin1Char('.');
    ListaDeAlertas().clear();
    FDocument = std::make_unique<XmlDocument>();
    XmlNode raiz = CreateElement(QStringLiteral("notaFiscal"));
    FDocument->setRoot(raiz);
    FNFSe.InfID.ID = Digitos(FNFSe.IdentificacaoRps.Numero) + FNFSe.IdentificacaoRps.Serie;
    const QString quebra = FpAOwner.ConfigGeral().QuebradeLinha;

    XmlNode p = Grupo(QStringLiteral("dadosPrestador"));
    Campo(p, T::tcDatVcto, QStringLiteral("dataEmissao"), 1, 21, 1, qv(FNFSe.DataEmissaoRps));
    Campo(p, T::tcStr, QStringLiteral("im"), 1, 11, 1, FNFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
    Campo(p, T::tcInt, QStringLiteral("numeroRps"), 1, 11, 1, Digitos(FNFSe.IdentificacaoRps.Numero).toLongLong());
    Campo(p, T::tcStr, QStringLiteral("loteRps"), 1, 11, 0, FNFSe.NumeroLote);
    Campo(p, T::tcStr, QStringLiteral("numeroNota"), 1, 11, 0, FNFSe.Numero);
    Campo(p, T::tcStr, QStringLiteral("codigoVerificacao"), 1, 11, 0, FNFSe.CodigoVerificacao);
    Campo(p, T::tcStr, QStringLiteral("link"), 1, 11, 0, FNFSe.Link);
    raiz.appendChild(p);

    const TEndereco& se = FNFSe.Servico.Endereco;
    XmlNode s = Grupo(QStringLiteral("dadosServico"));
    Campo(s, T::tcStr, QStringLiteral("bairro"), 1, 25, 1, se.Bairro);
    Campo(s, T::tcStr, QStringLiteral("cep"), 1, 9, 1, se.CEP);
    Campo(s, T::tcStr, QStringLiteral("cidade"), 1, 30, 1, se.xMunicipio);
    Campo(s, T::tcStr, QStringLiteral("complemento"), 1, 30, 0, se.Complemento);
    Campo(s, T::tcStr, QStringLiteral("logradouro"), 1, 50, 1, se.Endereco);
    Campo(s, T::tcStr, QStringLiteral("numero"), 1, 10, 1, se.Numero);
    Campo(s, T::tcStr, QStringLiteral("pais"), 1, 9, 1, se.xPais);
    Campo(s, T::tcStr, QStringLiteral("uf"), 1, 2, 1, se.UF);
    raiz.appendChild(s);

    const TDadosTomador& t = FNFSe.Tomador;
    const QString doc = Digitos(t.IdentificacaoTomador.CpfCnpj);
    XmlNode tom = Grupo(QStringLiteral("dadosTomador"));
    Campo(tom, T::tcStr, QStringLiteral("bairro"), 1, 25, 1, t.Endereco.Bairro);
    Campo(tom, T::tcStr, QStringLiteral("cep"), 1, 9, 1, t.Endereco.CEP);
    Campo(tom, T::tcStr, QStringLiteral("cidade"), 1, 50, 1, t.Endereco.xMunicipio);
    Campo(tom, T::tcStr, QStringLiteral("complemento"), 1, 30, 0, t.Endereco.Complemento);
    Campo(tom, T::tcStr, QStringLiteral("documento"), 1, 14, 1, doc);
    Campo(tom, T::tcStr, QStringLiteral("email"), 1, 14, 1, t.Contato.Email);
    Campo(tom, T::tcStr, QStringLiteral("ie"), 1, 14, 0, Digitos(t.IdentificacaoTomador.InscricaoEstadual));
    Campo(tom, T::tcStr, QStringLiteral("logradouro"), 1, 50, 1, t.Endereco.Endereco);
    Campo(tom, T::tcStr, QStringLiteral("nomeTomador"), 1, 120, 1, t.RazaoSocial);
    Campo(tom, T::tcStr, QStringLiteral("numero"), 1, 10, 1, t.Endereco.Numero);
    Campo(tom, T::tcStr, QStringLiteral("pais"), 1, 9, 1, t.Endereco.xPais);
    Campo(tom, T::tcStr, QStringLiteral("tipoDoc"), 1, 1, 1, TipoDocumentoGiap(doc));
    Campo(tom, T::tcStr, QStringLiteral("uf"), 1, 2, 1, t.Endereco.UF);
    raiz.appendChild(tom);

    const TValores& v = FNFSe.Servico.Valores;
    XmlNode d = Grupo(QStringLiteral("detalheServico"));
    const std::pair<const char*, const Decimal*> antes[] = {{"cofins", &v.ValorCofins}, {"csll", &v.ValorCsll},
                                                            {"deducaoMaterial", &v.ValorDeducoes},
                                                            {"descontoIncondicional", &v.DescontoIncondicionado},
                                                            {"inss", &v.ValorInss}, {"ir", &v.ValorIr}};
    for (const auto& [tag, valor] : antes)
        Campo(d, T::tcDe2, QString::fromLatin1(tag), 1, 15, 1, qv(*valor));
    Campo(d, T::tcStr, QStringLiteral("issRetido"), 1, 1, 1, FpAOwner.SituacaoTributariaToStr(v.IssRetido));
    XmlNode item = Grupo(QStringLiteral("item"));
    Campo(item, FormatoAliq, QStringLiteral("aliquota"), 1, 15, 1, qv(v.Aliquota));
    Campo(item, T::tcInt, QStringLiteral("cnae"), 1, 8, 0, Digitos(FNFSe.Servico.CodigoCnae).toLongLong());
    Campo(item, T::tcInt, QStringLiteral("nbs"), 1, 9, 0, Digitos(FNFSe.Servico.CodigoNBS).toLongLong());
    Campo(item, T::tcInt, QStringLiteral("codigo"), 1, 4, 1, Digitos(FNFSe.Servico.ItemListaServico).toLongLong());
    // The description and the remarks go as typed, their line breaks the layout's.
    Anexar(item, AddNode(T::tcStr, QStringLiteral("#1"), QStringLiteral("descricao"), 1, 4000, 1,
                         QString(FNFSe.Servico.Discriminacao).replace(Opcoes().QuebraLinha, quebra), {}, false));
    Campo(item, T::tcDe2, QStringLiteral("valor"), 1, 15, 1, qv(v.ValorServicos));
    d.appendChild(item);
    Anexar(d, AddNode(T::tcStr, QStringLiteral("#1"), QStringLiteral("obs"), 1, 4000, 1,
                      QString(FNFSe.OutrasInformacoes).replace(Opcoes().QuebraLinha, quebra), {}, false));
    Campo(d, T::tcDe2, QStringLiteral("pisPasep"), 1, 15, 1, qv(v.ValorPis));
    raiz.appendChild(d);
    return true;
}

} // namespace kiv::fiscal::nfse
