/*
 * Writes an RPS as JSON text and loads a note from an INI file. GerarXml reads the note and leaves
 * the result in ConteudoTxt; a number the layout cannot do without passes through inteiro, whose
 * exception stops the writing. LerIni leaves the sections to the inherited readers, then sets the
 * kind of document and works out the totals again from the values read.
 */
#include "fiscal/nfse/providers/asp/TNFSeAsp.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "platform/ini/IniFile.h"

#include "fiscal/nfse/providers/JsonLayout.h"
#include "platform/text/Numbers.h"

#include <nlohmann/json.hpp>

namespace kiv::fiscal::nfse {

using J = nlohmann::ordered_json;
using json::numero;
using json::texto;
using rps::Digitos;

namespace {

// A whole number the layout needs; a text that is none stops the writing with the field named.
int inteiro(const QString& s, const char* campo)
{
    // The test is on whether there is a value, not on the value itself, so "0" is accepted and
    // returned as 0.
    if (const std::optional<int> v = platform::intOrNone(s))
        return *v;
    // The message names the JSON key and quotes the text found. The provider's PrepararEmitir
    // catches this exception and turns it into an error of the response.
    throw EZUDaException(QStringLiteral("O campo %1 (\"%2\") não é um número inteiro.").arg(QLatin1String(campo), s));
}

} // namespace

bool TNFSeW_Aspec::GerarXml()
{
    Configuracao();
    // Alerts and text of an earlier run are dropped, so that a second call on the same writer does
    // not mix two results.
    ListaDeAlertas().clear();
    ConteudoTxt.clear();
    const TNFSe& n = FNFSe;
    const TDadosTomador& t = n.Tomador;
    const TValores& v = n.Servico.Valores;
    const QString prestador = n.Prestador.IdentificacaoPrestador.CpfCnpj;
    const QString tomador = t.IdentificacaoTomador.CpfCnpj;
    const QString fone = t.Contato.Telefone;
    const bool noPrestador = n.LogradouLocalPrestacaoServico == TLogradouroLocalPrestacaoServico::llpPrestador;
    // ordered_json keeps the keys in the order of insertion, so the order of the assignments below
    // is the order in the text sent.
    J o = J::object();
    // The length of the digits picks only the key: 11 digits give the "cpf" key, anything else, an
    // empty document included, the "cnpj" key. The value is the text as stored in the note.
    o[Digitos(prestador).size() == 11 ? "cpfPessoaPrestador" : "cnpjPessoaPrestador"] = texto(prestador);
    o[Digitos(tomador).size() == 11 ? "cpfPessoaTomador" : "cnpjPessoaTomador"] = texto(tomador);
    o["nomePessoaTomador"] = texto(t.RazaoSocial.trimmed());
    o["razaoSocialPessoaTomador"] = texto(t.RazaoSocial.trimmed());
    o["nomeFantasiaTomador"] = texto(t.NomeFantasia.trimmed());
    o["bairroId"] = texto(t.Endereco.CodigoMunicipio);
    o["logradouroId"] = texto(t.Endereco.CodigoMunicipio);
    o["bairroEnderecoTomador"] = texto(t.Endereco.Bairro.trimmed());
    o["logradouroEnderecoTomador"] = texto(t.Endereco.Endereco.trimmed());
    o["numeroEnderecoTomador"] = texto(t.Endereco.Numero);
    o["complementoEnderecoTomador"] = texto(t.Endereco.Complemento.trimmed());
    o["inscricaoEstadualTomador"] = texto(t.IdentificacaoTomador.InscricaoEstadual);
    o["inscricaoMunicipalTomador"] = texto(t.IdentificacaoTomador.InscricaoMunicipal);
    o["dddFixoTomador"] = texto(fone.left(3));
    o["telefoneFixoTomador"] = texto(fone.mid(2, 11));
    o["emailTomador"] = texto(t.Contato.Email.trimmed());
    o["paisLocalPrestacaoServico"] = {{"codigoBacen", t.Endereco.CodigoPais}};
    // The city is the issuer's when the place of service is llpPrestador and the customer's in
    // every other case. It is sent as a number, so a code that is not a whole number stops the
    // writing.
    o["localPrestacaoServico"] = {
        {"codIBGE", inteiro(noPrestador ? n.Prestador.Endereco.CodigoMunicipio : t.Endereco.CodigoMunicipio, "codIBGE")}};
    o["servico"] = {{"codigo", texto(n.Servico.ItemListaServico)}};
    o["aliquota"] = numero(v.Aliquota);
    // Only stRetencao gives "SIM"; every other situation is written as "NAO".
    o["issRetidoPeloTomador"] = v.IssRetido == TnfseSituacaoTributaria::stRetencao ? "SIM" : "NAO";
    o["discriminacaoServico"] = texto(n.Servico.Discriminacao);
    // Pairs each key with the address of its value, so the amounts are not copied; the order of
    // the rows is the order of the keys.
    const std::pair<const char*, const Decimal*> valores[] = {
        {"valorTotal", &v.ValorServicos}, {"valorDeducoes", &v.ValorDeducoes},
        {"descontoCondicionado", &v.DescontoCondicionado}, {"descontoIncondicionado", &v.DescontoIncondicionado},
        {"valorBaseCalculo", &v.BaseCalculo}, {"cofins", &v.ValorCofins}, {"csll", &v.ValorCsll},
        {"inss", &v.ValorInss}, {"irrf", &v.ValorIr}, {"pisPasep", &v.ValorPis}};
    for (const auto& [chave, valor] : valores)
        o[chave] = numero(*valor);
    o["rpsDataEmissaoStr"] = texto(n.DataEmissaoRps.toString(QStringLiteral("dd/MM/yyyy")));
    o["rpsSerie"] = texto(n.IdentificacaoRps.Serie);
    // The number goes out as a JSON number, unlike the series, which stays text.
    o["rpsNumero"] = inteiro(n.IdentificacaoRps.Numero, "rpsNumero");
    o["tokenRPS"] = texto(ChaveAcesso);
    // The brackets that make the array are added around the single object by hand, and the text
    // ends with a line break.
    ConteudoTxt = QStringLiteral("[") + QString::fromStdString(o.dump()) + QStringLiteral("]\r\n");
    return true;
}

bool TNFSeR_Aspec::LerIni()
{
    const platform::IniFile ini = CarregarIni();
    FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
    // Only the exact text "NFSE" selects the note's form; any other value is treated as an RPS.
    const bool nota = ini.readString(u"IdentificacaoNFSe", u"TipoXML") == u"NFSE";
    LerIniRps(ini);
    // Set after LerIniRps, so the kind decided from the INI is the one that stands.
    FNFSe.tpXML = nota ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
    if (nota)
        LerIniDadosPrestador(ini);
    TValores& v = FNFSe.Servico.Valores;
    // Without the section the totals stay as the reading left them; with it they are replaced.
    // Services of 1000.00, federal taxes adding up to 61.50, an unconditional discount of 50.00
    // and ISS withheld of 50.00 give a net value of 838.50. The federal sum must come first, as
    // the net value uses it.
    if (ini.sectionExists(u"Valores")) {
        v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
        v.ValorLiquidoNfse = v.ValorServicos
                             - (v.RetencoesFederais + v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado
                                + v.ValorIssRetido);
        // Only the two discounts reduce this total, not the deductions or the withheld taxes: the
        // same example gives 950.00.
        v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    }
    return true;
}

} // namespace kiv::fiscal::nfse
