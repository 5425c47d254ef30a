/*
 * Writes the note as JSON text instead of XML: an array holding one flat object, left in
 * ConteudoTxt. GerarXml first derives the coded fields (document type, withholding, tax regime,
 * kind of ISS, material deduction) from the note and then fills the object key by key. It changes
 * nothing in the note and does not check its contents; the provider makes its own checks before
 * asking for the text.
 */
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/JsonLayout.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/prescon/TNFSePrescon.h"

namespace kiv::fiscal::nfse {

using json::J;
using json::numero;
using json::texto;

// GerarXml calls this itself on each run. The base settings come first, so that the item format
// chosen here is the one that stays.
void TNFSeW_Prescon::Configuracao()
{
    TNFSeWClass::Configuracao();
    FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda;
}

namespace {

// The trim covers a missing part: an empty type and "Rua A" give "Rua A", and two empty parts give
// an empty text.
QString juntos(const QString& a, const QString& b) { return QString(a + QLatin1Char(' ') + b).trimmed(); }

// A date up to 30/12/1899 counts as not filled in, just like an invalid one, and gives an empty
// text; 5 March 2024 gives "2024-03-05".
QString data(const QDateTime& d) { return d.isValid() && d.date() > QDate(1899, 12, 30) ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }

} // namespace

bool TNFSeW_Prescon::GerarXml()
{
    // Alerts, document and text are reset before anything is built, so a second run on the same
    // writer keeps nothing from the first. The new document stays empty, since the result goes to
    // ConteudoTxt.
    Configuracao();
    ListaDeAlertas().clear();
    FDocument = std::make_unique<XmlDocument>();
    ConteudoTxt.clear();
    const TNFSe& n = FNFSe;
    const TDadosTomador& t = n.Tomador;
    const TEndereco& obra = n.ConstrucaoCivil.Endereco;
    const TDadosServico& s = n.Servico;
    const TValores& v = s.Valores;

    const TTipoPessoa tipo = t.IdentificacaoTomador.Tipo;
    // "F" for a natural person, "E" for a company abroad, and "J" for every other type, including
    // one that was not informed.
    const QString tipoDoc = tipo == TTipoPessoa::tpPF ? QStringLiteral("F") : tipo == TTipoPessoa::tpPJforaPais ? QStringLiteral("E") : QStringLiteral("J");
    QString issRetido = QStringLiteral("0");
    QString devidoNoLocal = QStringLiteral("0");
    if (v.IssRetido != TnfseSituacaoTributaria::stNormal) {
        issRetido = QStringLiteral("1");
        // Decided just for withheld ISS; otherwise both flags stay "0". With the tax withheld, "1"
        // is sent unless the taker is the one responsible and lives in another municipality than
        // the provider: that case gives issRetido "1" and devidoNoLocal "0".
        devidoNoLocal = s.ResponsavelRetencao != TnfseResponsavelRetencao::rtTomador
                                || t.Endereco.CodigoMunicipio == n.Prestador.Endereco.CodigoMunicipio
                            ? QStringLiteral("1")
                            : QStringLiteral("0");
    }
    // Simples Nacional is tested first, so an issuer marked both as Simples and as MEI goes out as
    // "N". With neither mark the text is empty.
    const QString enquadramento = n.OptanteSimplesNacional == TnfseSimNao::snSim ? QStringLiteral("N")
                                  : n.OptanteMEISimei == TnfseSimNao::snSim      ? QStringLiteral("E")
                                                                                 : QString();
    const QString tipoIss = n.FrmRec == TFrmRec::frmFixoMensal ? QStringLiteral("M") : QStringLiteral("F");
    Decimal material;
    if (n.DeducaoMateriais == TnfseSimNao::snSim)
        for (const TDeducaoCollectionItem& d : s.Deducao)
            if (d.TipoDeducao == TTipoDeducao::tdMateriais) {
                // The first deduction of materials supplies the value and ends the search. The
                // amount stays zero when the note does not declare material deductions or has no
                // such item.
                material = d.ValorDeduzir;
                break;
            }

    // Keys are set even when their value is empty: the service has separate error codes for fields
    // it does not find in the JSON, as the table in ObterDescricaoErro shows. Dropping a key
    // because it is blank could get the note refused.
    J o = J::object();
    o["im"] = texto(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
    o["NumeroNota"] = texto(n.Numero);
    o["DataEmissao"] = texto(data(n.DataEmissao));
    o["NomeTomador"] = texto(t.RazaoSocial);
    o["tipoDocTomador"] = texto(tipoDoc);
    o["documentoTomador"] = texto(t.IdentificacaoTomador.CpfCnpj);
    o["InscricaoEstadualTomador"] = texto(t.IdentificacaoTomador.InscricaoEstadual);
    o["logradouroTomador"] = texto(juntos(t.Endereco.TipoLogradouro, t.Endereco.Endereco));
    o["numeroTomador"] = texto(t.Endereco.Numero);
    o["complementoTomador"] = texto(t.Endereco.Complemento);
    o["bairroTomador"] = texto(t.Endereco.Bairro);
    o["cidadeTomador"] = texto(t.Endereco.xMunicipio);
    o["ufTomador"] = texto(t.Endereco.UF);
    o["PAISTomador"] = texto(t.Endereco.xPais);
    o["emailTomador"] = texto(t.Contato.Email);
    o["logradouroServico"] = texto(juntos(obra.TipoLogradouro, obra.Endereco));
    o["CEPTomador"] = texto(t.Endereco.CEP);
    o["numeroServico"] = texto(obra.Numero);
    o["complementoServico"] = texto(obra.Complemento);
    o["bairroServico"] = texto(obra.Bairro);
    o["cidadeServico"] = texto(obra.xMunicipio);
    o["ufServico"] = texto(obra.UF);
    o["issRetido"] = texto(issRetido);
    o["devidoNoLocal"] = texto(devidoNoLocal);
    o["observacao"] = texto(n.OutrasInformacoes);
    o["INSS"] = numero(v.ValorInss);
    o["IRPJ"] = numero(v.ValorIr);
    o["CSLL"] = numero(v.ValorCsll);
    o["COFINS"] = numero(v.ValorCofins);
    o["PISPASEP"] = numero(v.ValorPis);
    o["CEPServico"] = texto(obra.CEP);
    o["PAISServico"] = texto(obra.xPais);
    o["descricao"] = texto(s.Discriminacao);
    o["atividade"] = texto(FormatarItemServico(s.ItemListaServico, TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda));
    o["valor"] = numero(v.ValorServicos);
    o["aliquota"] = numero(v.Aliquota);
    o["deducaoMaterial"] = numero(material);
    o["descontoCondicional"] = numero(v.DescontoCondicionado);
    o["descontoIncondicional"] = numero(v.DescontoIncondicionado);
    o["valorDeducao"] = numero(v.ValorDeducoes);
    o["baseCalculo"] = numero(v.BaseCalculo);
    o["valorIss"] = numero(v.ValorIss);
    o["valorTotalNota"] = numero(v.ValorLiquidoNfse);
    o["tipoEnquadramento"] = texto(enquadramento);
    o["tipoIss"] = texto(tipoIss);
    o["hashMd5"] = texto({});
    // dump() without an indent keeps the array on one line, with line breaks inside texts escaped.
    // The provider relies on this when it joins several notes with a line feed after each.
    ConteudoTxt = QString::fromStdString(J::array({o}).dump());
    return true;
}

} // namespace kiv::fiscal::nfse
