/*
 * Turns a service note into the JSON object the eISS service takes, and reads the service's JSON
 * back into the same note structure. The writer builds the customer object and the item array
 * first and then places them in the note object. The reader picks the kind of document from its
 * top key and hands that object to one step per section, all of them writing to the shared FNFSe.
 * Their order matters: the customer step compares its town with the provider's, and the line-break
 * marker must be loaded before any long text is read.
 */
#include "fiscal/nfse/providers/eiss/TNFSeeISS.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"

#include "fiscal/nfse/providers/JsonLayout.h"
#include "platform/text/Numbers.h"

#include <nlohmann/json.hpp>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kiv::fiscal::nfse {

using J = nlohmann::ordered_json;
using json::decimalDe;
using json::numero;
using json::texto;
using json::textoDe;
using rps::Digitos;

namespace {

} // namespace

// Every key written, empty or zero; the text reduced to plain ASCII as the service takes it.
bool TNFSeW_eISS::GerarXml()
{
    // Alerts and text of an earlier run are dropped first, so a second call on the same writer
    // does not carry them over.
    ListaDeAlertas().clear();
    ConteudoTxt.clear();
    const TNFSe& n = FNFSe;
    const TValores& v = n.Servico.Valores;
    const TDadosTomador& t = n.Tomador;
    const TEndereco& e = t.Endereco;
    const TTipoPessoa tipo = t.IdentificacaoTomador.Tipo;
    // An ordered_json object keeps its keys in the order they are inserted, so the order of these
    // assignments is the order in the sent text. Moving a line moves its key.
    J tomador = J::object();
    tomador["Ccm"] = texto(t.IdentificacaoTomador.InscricaoMunicipal);
    // A natural person is "1" and a company abroad "3"; whatever else the type holds goes out as
    // "2".
    tomador["Documento"] = {{"Tipo", tipo == TTipoPessoa::tpPF ? "1" : tipo == TTipoPessoa::tpPJforaPais ? "3" : "2"},
                            {"Valor", texto(t.IdentificacaoTomador.CpfCnpj)}};
    tomador["Nome"] = texto(t.RazaoSocial);
    tomador["RgIe"] = texto(t.IdentificacaoTomador.InscricaoEstadual);
    tomador["Telefone"] = texto(t.Contato.Telefone);
    tomador["Email"] = texto(t.Contato.Email);
    tomador["Endereco"] = {{"Logradouro", texto(e.Endereco)}, {"Numero", texto(e.Numero)},
                           {"Complemento", texto(e.Complemento)}, {"Bairro", texto(e.Bairro)},
                           // a CEP with a hyphen is no number: 0, as the service reads it
                           {"Cep", platform::intOrZero(e.CEP)}, {"Cidade", texto(e.xMunicipio)},
                           {"Estado", texto(e.UF)}, {"Pais", texto(e.xPais)}};
    // Made an array explicitly, so a note without items sends an empty array and not null.
    J itens = J::array();
    // The inner braces hold pairs that begin with a string, which nlohmann turns into an object. A
    // list of another shape would become an array.
    for (const TItemServicoCollectionItem& i : n.Servico.ItemServico)
        itens.push_back({{"Quantidade", numero(i.Quantidade)}, {"ValorUnitario", numero(i.ValorUnitario)},
                         {"Descricao", texto(i.Descricao)}});
    const QString& munPrestador = n.Prestador.Endereco.CodigoMunicipio;
    J nf = J::object();
    // For an invalid date Qt gives month 0 and year 0, and an empty text for Vencimento below.
    nf["MesPrestacao"] = n.DataEmissao.date().month();
    nf["AnoPrestacao"] = n.DataEmissao.date().year();
    nf["CodigoServico"] = texto(n.Servico.ItemListaServico);
    // Sent as a number, so a town code that cannot be read as one goes out as 0.
    nf["CodigoIbgeMunicipioPrestacao"] = platform::intOrZero(munPrestador);
    nf["Vencimento"] = texto(n.DataEmissao.toString(QStringLiteral("dd/MM/yyyy")));
    nf["ForaDoMunicipio"] = munPrestador != e.CodigoMunicipio;
    // Key and pointer pairs let one loop write the amounts in the same number format. A further
    // amount needs one more pair, at the place its key must have in the text.
    const std::pair<const char*, const Decimal*> valores[] = {
        {"Valor", &v.ValorServicos},         {"ValorDeducao", &v.ValorDeducoes},
        {"ValorDescontoCondicional", &v.DescontoCondicionado}, {"ValorDescontoIncondicional", &v.DescontoIncondicionado},
        {"ValorPis", &v.ValorPis},           {"ValorCofins", &v.ValorCofins},
        {"ValorIrrf", &v.ValorIr},           {"ValorInss", &v.ValorInss},
        {"ValorCsll", &v.ValorCsll},         {"ValorOutrasRetencoes", &v.OutrasRetencoes},
        {"Aliquota", &v.Aliquota}};
    for (const auto& [chave, valor] : valores)
        nf[chave] = numero(*valor);
    nf["Tributacao"] = texto(FpAOwner.TributacaoToStr(n.Servico.Tributacao));
    // A fixed zero; nothing in the note feeds this key.
    nf["PercentualIbpt"] = 0;
    nf["Observacoes"] = texto(n.OutrasInformacoes);
    nf["PaisPrestacao"] = n.Servico.CodigoPais;
    nf["CodigoArt"] = texto(n.ConstrucaoCivil.Art);
    nf["MatriculaCei"] = texto(n.ConstrucaoCivil.nCei);
    // The RPS number travels under this key, which ties the sent object to the RPS it came from.
    nf["Correlacao"] = texto(n.IdentificacaoRps.Numero);
    // The customer object is moved here and the items further down, so neither variable can be
    // relied on after its line.
    nf["Tomador"] = std::move(tomador);
    nf["TomadorPais"] = texto(e.xPais);
    nf["Itens"] = std::move(itens);
    const J nota = {{"NotaFiscal", std::move(nf)}};
    // Accents are removed in one pass over the finished text, so no field above has to care for
    // them. The result is kept in ConteudoTxt, as no XML document is built.
    ConteudoTxt = RemoverAcentos(QString::fromStdString(nota.dump()));
    return true;
}

// ---- the reader ----

namespace {

// A key that is missing or holds something other than an object gives an empty object, so callers
// can go on reading from it without a test.
QJsonObject objeto(const QJsonObject& o, const char* chave) { return o.value(QLatin1String(chave)).toObject(); }
// A municipality code of fewer than seven characters: its state's two digits and the town's five.
QString codigoMunicipio(const QString& c)
{
    if (c.size() > 6)
        return c;
    // The town part is read as a number and padded back to five digits: "35123" is state 35 and
    // town 123, and becomes "3500123".
    return c.left(2) + QStringLiteral("%1").arg(c.mid(2, 5).toInt(), 5, 10, QLatin1Char('0'));
}
// Keeps the digits of a document and fits them to the given width. Missing ones are filled with
// zeros on the left, as when leading zeros were lost, and digits past the width are cut from the
// right. With width 11, "123" becomes "00000000123".
QString documento(const QString& s, int largura)
{
    const QString d = Digitos(s);
    return d.size() >= largura ? d.left(largura) : d.rightJustified(largura, QLatin1Char('0'));
}

} // namespace

QString TNFSeR_eISS::ComQuebras(QString s) const
{
    // The test is needed because Qt matches an empty search text at each position, which would put
    // a line break between all the characters.
    if (!FpQuebradeLinha.isEmpty())
        s.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    return s;
}

// The reply parsed as it came; the kind by the top object's name.
bool TNFSeR_eISS::LerXml()
{
    if (Arquivo.isEmpty())
        throw EZUDaException(QStringLiteral("Arquivo Json não carregado."));
    // Loaded before the sections are read, because ComQuebras uses it for the remarks and the item
    // descriptions.
    FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
    CarregarIniParamsTab(true);
    QJsonParseError falha{};
    const QJsonDocument doc = QJsonDocument::fromJson(Arquivo.toUtf8(), &falha);
    // Text that does not parse and valid JSON whose top is an array end the same way, with an
    // exception and not with false.
    if (falha.error != QJsonParseError::NoError || !doc.isObject())
        throw EZUDaException(QStringLiteral("Arquivo Json inválido: ") + falha.errorString());
    const QJsonObject raiz = doc.object();
    // DadosNfse wins if both keys are present. With neither key, or with an empty object under the
    // chosen one, the method returns false and no section is read.
    const bool nota = raiz.contains(QLatin1String("DadosNfse"));
    const QJsonObject d = objeto(raiz, nota ? "DadosNfse" : "DadosNota");
    if (d.isEmpty())
        return false;
    tpXML = nota ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
    LerDadosNota(d, nota);
    // Must run before LerTomador, which tells a local company from an outside one by the
    // provider's town.
    LerPrestador(d, nota);
    LerTomador(d);
    LerRps(d);
    LerServicos(d);
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    FNFSe.tpXML = tpXML;
    return true;
}

void TNFSeR_eISS::LerDadosNota(const QJsonObject& d, bool nota)
{
    TNFSe& n = FNFSe;
    TDadosServico& s = n.Servico;
    // The town of service, the remarks and the values are read for both kinds. The branch below
    // separates what an issued note brings from what a note not yet issued brings.
    s.CodigoMunicipio = textoDe(d, "MunicipioPrestacao");
    if (nota) {
        n.Numero = textoDe(d, "NumeroNfse");
        n.CodigoVerificacao = textoDe(d, "CodigoValidacao");
        n.Link = textoDe(d, "LinkNfse").replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        // LerRps reads the same series again, into the identification of the RPS.
        n.SeriePrestacao = textoDe(objeto(d, "Rps"), "Serie");
        n.DataEmissao = QDateTime::fromString(textoDe(d, "DataEmissao"), Qt::ISODate);
        // The first ten characters are the date part; the time is dropped and midnight put in its
        // place, while DataEmissao above keeps its time.
        n.Competencia = QDateTime(QDate::fromString(textoDe(d, "Competencia").left(10), Qt::ISODate), QTime(0, 0));
        // The status code counts only if the reply has a Cancelamento key. Here -8 is a normal
        // note and -2 a cancelled one, whose reason is read too; another code leaves SituacaoNfse
        // as it was.
        if (d.contains(QLatin1String("Cancelamento"))) {
            n.Situacao = platform::intOrZero(textoDe(d, "SituacaoNfse"));
            if (n.Situacao == -8) {
                n.SituacaoNfse = TStatusNFSe::snNormal;
            } else if (n.Situacao == -2) {
                n.SituacaoNfse = TStatusNFSe::snCancelado;
                n.MotivoCancelamento = textoDe(d, "Motivo");
            }
        }
    } else {
        bool ok = true;
        n.NaturezaOperacao = StrToNaturezaOperacao(ok, textoDe(d, "NaturezaOperacao"));
        // The classification of the service comes from this object. The description is looked up
        // by the list item, so that item has to be read before it.
        const QJsonObject a = objeto(d, "Atividade");
        s.CodigoTributacaoMunicipio = textoDe(a, "Codigo");
        s.CodigoCnae = textoDe(a, "CodigoCnae");
        s.ItemListaServico = textoDe(a, "CodigoLc116");
        s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
    }
    n.OutrasInformacoes = ComQuebras(textoDe(d, "Observacoes"));
    // Without Valores the step ends here, and the withholding, the amounts and the totals derived
    // from them keep what the note held.
    if (!d.contains(QLatin1String("Valores")))
        return;
    const QJsonObject vo = objeto(d, "Valores");
    TValores& v = s.Valores;
    // Only what the note says: "N" not withheld, "S" withheld, anything else unknown.
    const QString retido = textoDe(d, "IssRetido");
    v.IssRetido = retido == u"N"   ? TnfseSituacaoTributaria::stNormal
                  : retido == u"S" ? TnfseSituacaoTributaria::stRetencao
                                   : TnfseSituacaoTributaria::stNenhum;
    // ValorCredito belongs to the note and the other amounts to the service's values; pointers let
    // one loop fill both.
    const std::pair<const char*, Decimal*> campos[] = {
        {"ValorServicos", &v.ValorServicos},   {"ValorDeducoes", &v.ValorDeducoes},
        {"ValorPis", &v.ValorPis},             {"ValorCofins", &v.ValorCofins},
        {"ValorInss", &v.ValorInss},           {"ValorIr", &v.ValorIr},
        {"ValorCsll", &v.ValorCsll},           {"OutrasRetencoes", &v.OutrasRetencoes},
        {"DescontoIncondicionado", &v.DescontoIncondicionado}, {"DescontoCondicionado", &v.DescontoCondicionado},
        {"BaseCalculo", &v.BaseCalculo},       {"Aliquota", &v.Aliquota},
        {"ValorIss", &v.ValorIss},             {"ValorTotalTributos", &v.ValorTotalTributos},
        {"ValorCredito", &n.ValorCredito}};
    for (const auto& [chave, campo] : campos)
        *campo = decimalDe(vo, chave, 2);
    // Sum of the five federal withholdings: PIS 6.50, COFINS 30.00, INSS 0, IR 15.00 and CSLL
    // 10.00 give 61.50. OutrasRetencoes is not part of it.
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    v.ValorLiquidoNfse = v.ValorServicos
                         - (v.RetencoesFederais + v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado
                            + v.ValorIssRetido);
    // Both discounts come off, but neither taxes nor deductions: 1000 with discounts of 50 and 20
    // gives 930.
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

void TNFSeR_eISS::LerRps(const QJsonObject& d)
{
    // Without an Rps object the identification already in the note stays.
    if (!d.contains(QLatin1String("Rps")))
        return;
    const QJsonObject r = objeto(d, "Rps");
    FNFSe.DataEmissaoRps = QDateTime(QDate::fromString(textoDe(r, "DataEmissao").left(10), Qt::ISODate), QTime(0, 0));
    FNFSe.IdentificacaoRps.Numero = textoDe(r, "Numero");
    FNFSe.IdentificacaoRps.Serie = textoDe(r, "Serie");
}

void TNFSeR_eISS::LerPrestador(const QJsonObject& d, bool completo)
{
    if (!d.contains(QLatin1String("Prestador")))
        return;
    const QJsonObject p = objeto(d, "Prestador");
    TDadosPrestador& pr = FNFSe.Prestador;
    pr.IdentificacaoPrestador.InscricaoMunicipal = textoDe(p, "InscricaoMunicipal");
    // LerXml passes true for an issued note. For the other kind just the municipal registration is
    // taken, and the provider's remaining data stay as the note held them.
    if (!completo)
        return;
    pr.RazaoSocial = textoDe(p, "RazaoSocial");
    pr.NomeFantasia = textoDe(p, "NomeFantasia");
    pr.IdentificacaoPrestador.CpfCnpj = documento(textoDe(p, "Cnpj"), 14);
    LerEndereco(p, pr.Endereco);
    const QJsonObject c = objeto(p, "Contato");
    pr.Contato.Telefone = textoDe(c, "Telefone");
    pr.Contato.Email = textoDe(c, "Email");
}

void TNFSeR_eISS::LerTomador(const QJsonObject& d)
{
    if (!d.contains(QLatin1String("Tomador")))
        return;
    const QJsonObject o = objeto(d, "Tomador");
    TDadosTomador& t = FNFSe.Tomador;
    t.RazaoSocial = textoDe(o, "RazaoSocial");
    t.NomeFantasia = textoDe(o, "NomeFantasia");
    const QString tipo = textoDe(o, "TipoPessoa");
    // The type may come as a letter or as a digit. J or 2 means a company with a 14-digit
    // document; anything else, a missing type included, is read as a person with 11 digits.
    const bool juridica = tipo == u"J" || tipo == u"2";
    t.IdentificacaoTomador.CpfCnpj = documento(textoDe(o, "NrDocumento"), juridica ? 14 : 11);
    if (!juridica)
        t.IdentificacaoTomador.Tipo = TTipoPessoa::tpPF;
    LerEndereco(o, t.Endereco);
    const QJsonObject c = objeto(o, "Contato");
    t.Contato.Telefone = textoDe(c, "Telefone");
    t.Contato.Email = textoDe(c, "Email");
    // Has to follow LerEndereco, which sets the customer's town compared here. A code equal to the
    // provider's makes it a company of the municipality, a different one a company from outside.
    if (juridica)
        t.IdentificacaoTomador.Tipo = t.Endereco.CodigoMunicipio != FNFSe.Prestador.Endereco.CodigoMunicipio
                                          ? TTipoPessoa::tpPJforaMunicipio
                                          : TTipoPessoa::tpPJdoMunicipio;
}

void TNFSeR_eISS::LerEndereco(const QJsonObject& o, TEndereco& e)
{
    if (!o.contains(QLatin1String("Endereco")))
        return;
    const QJsonObject a = objeto(o, "Endereco");
    e.Endereco = textoDe(a, "Logradouro");
    e.Numero = textoDe(a, "Numero");
    e.Complemento = textoDe(a, "Complemento");
    e.Bairro = textoDe(a, "Bairro");
    // Completed to seven characters before the lookup below, which searches by the whole code.
    e.CodigoMunicipio = codigoMunicipio(textoDe(a, "Municipio"));
    QString uf;
    ObterCidadeUF(e.CodigoMunicipio.toInt(), uf, e.xMunicipio);
    // A state already in the address is kept; the one found by the town code fills in an empty
    // one. The town's name goes straight into the address.
    if (e.UF.isEmpty())
        e.UF = uf;
    e.CEP = textoDe(a, "Cep");
}

void TNFSeR_eISS::LerServicos(const QJsonObject& d)
{
    // A missing Servicos key gives an empty array, so the loop does not run. Items are added after
    // any the note already holds.
    for (const QJsonValue& s : d.value(QLatin1String("Servicos")).toArray()) {
        const QJsonObject o = s.toObject();
        TItemServicoCollectionItem& i = FNFSe.Servico.ItemServico.New();
        i.Unidade = textoDe(o, "Unidade");
        i.Descricao = ComQuebras(textoDe(o, "Descricao"));
        i.Quantidade = decimalDe(o, "Quantidade", 6);
        i.ValorUnitario = decimalDe(o, "ValorUnitario", 4);
        // The product is not rounded here: 1.5 units at 10.3333 give 15.49995.
        i.ValorTotal = i.ValorUnitario * i.Quantidade;
    }
}

} // namespace kiv::fiscal::nfse
