/*
 * Writes the RPS held in FNFSe as a "GerarNota" document with one flat "DescricaoRps" group.
 * GerarXml prepares the options and the root, then calls the virtual GerarDescricaoRps, which the
 * 1.03 writer replaces whole while the 1.01 writer keeps the base one. Both versions append
 * element after element through Elemento, so the order of the calls is the order in the XML, and
 * they share the helpers for the withholding flags, the RPS's identification and foreign trade.
 * The issuer's password travels inside the group, which makes the finished RPS a confidential
 * text.
 */
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/sigiss/TNFSeSigISS.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::Digitos;
using rps::qv;

namespace {
// The values for Elemento's ocorrencia argument, named so that the long lists below show at a
// glance which elements the layout demands.
constexpr int kOpcional = 0;
constexpr int kObrigatorio = 1;
} // namespace

// The single way the elements below are added, so that identifiers and argument types are handled
// in one place. The limits are narrowed to qint16 and must stay under 32768; tag names have to be
// plain Latin-1.
void TNFSeW_SigISS::Elemento(XmlNode& pai, TZUDaTipoCampo tipo, const char* tag, int min, int max, int ocorrencia,
                             const QVariant& valor, const QString& descricao, bool marcado)
{
    Anexar(pai, AddNode(tipo, marcado ? QStringLiteral("#2") : QStringLiteral("#1"), QString::fromLatin1(tag), qint16(min),
                        qint16(max), qint16(ocorrencia), valor, descricao));
}

QString TNFSeW_SigISS::Discriminacao() const
{
    // Works on a copy, since replace changes the text in place and the note must keep its own line
    // marker. The cast is there because Opcoes is called from a const method. With ";" as the
    // note's marker and "|" as the provider's, "a;b" is sent as "a|b"; TNFSeR_SigISS::TextoLinhas
    // does the reverse.
    return QString(FNFSe.Servico.Discriminacao)
        .replace(const_cast<TNFSeW_SigISS*>(this)->Opcoes().QuebraLinha, FpAOwner.ConfigGeral().QuebradeLinha);
}

bool TNFSeW_SigISS::GerarXml()
{
    // Runs before the comma is chosen, so that nothing set in it can replace the layout's decimal
    // character.
    Configuracao();
    // The layout's amounts carry a comma, whatever the station's locale.
    Opcoes().DecimalChar = QLatin1Char(',');
    // Alerts of an earlier call would otherwise be taken for those of this RPS.
    ListaDeAlertas().clear();
    // Replaces and frees the tree of any earlier call, so calling GerarXml again does not add a
    // second group to the old root.
    FDocument = std::make_unique<XmlDocument>();
    const QString ns = FpAOwner.ConfigMsgDados().XmlRps.xmlns;
    XmlNode raiz = CreateElement(QStringLiteral("GerarNota"), ns);
    FDocument->setRoot(raiz);
    // Pads on the left by prefixing 15 zeros and keeping the last 15 characters: number "123" with
    // series "A" gives "00000000000123A". A longer number loses its leading digits, never its
    // series' last characters. Only the number is reduced to digits; the series goes in as
    // written.
    const QString id = QString(15, QLatin1Char('0')) + Digitos(FNFSe.IdentificacaoRps.Numero) + FNFSe.IdentificacaoRps.Serie;
    FNFSe.InfID.ID = id.right(15);
    // The virtual call is the point where the generations part; root, namespace and identifier are
    // common to them.
    raiz.appendChild(GerarDescricaoRps());
    return true;
}

// These three are yes-or-no codes of one character, not amounts, although their descriptions speak
// of a value. The callers write the amounts themselves, in "pis", "cofins" and "csll".
void TNFSeW_SigISS::GerarRetencoesFederais(XmlNode& r)
{
    const TValores& v = FNFSe.Servico.Valores;
    Elemento(r, T::tcStr, "retencao_pis", 1, 1, kOpcional, FpAOwner.SimNaoToStr(v.RetidoPis), QStringLiteral("Valor do PIS"));
    Elemento(r, T::tcStr, "retencao_cofins", 1, 1, kOpcional, FpAOwner.SimNaoToStr(v.RetidoCofins), QStringLiteral("Valor do COFINS"));
    Elemento(r, T::tcStr, "retencao_csll", 1, 1, kOpcional, FpAOwner.SimNaoToStr(v.RetidoCsll), QStringLiteral("Valor do CSLL"));
}

// The date goes out as three elements, which the reader joins again with dataDasPartes: 5 March
// 2024 becomes "05", "03" and "2024". An invalid date turns into three empty texts, because
// toString then returns nothing.
void TNFSeW_SigISS::GerarIdentificacaoRps(XmlNode& r)
{
    const TIdentificacaoRps& i = FNFSe.IdentificacaoRps;
    const QDateTime& d = FNFSe.DataEmissaoRps;
    Elemento(r, T::tcStr, "rps_num", 1, 15, kOpcional, Digitos(i.Numero));
    Elemento(r, T::tcStr, "rps_serie", 1, 3, kOpcional, i.Serie);
    Elemento(r, T::tcStr, "rps_tipo", 1, 1, kOpcional, FpAOwner.TipoRPSToStr(i.Tipo));
    Elemento(r, T::tcStr, "rps_dia", 1, 2, kOpcional, d.toString(QStringLiteral("dd")));
    Elemento(r, T::tcStr, "rps_mes", 1, 2, kOpcional, d.toString(QStringLiteral("MM")));
    Elemento(r, T::tcStr, "rps_ano", 1, 4, kOpcional, d.toString(QStringLiteral("yyyy")));
}

// Both layouts end with this group. Choices are sent as the codes of their conversion functions,
// and the amount in foreign currency is of type tcDe2, whereas the RPS's own amounts are tcDe4.
void TNFSeW_SigISS::GerarComercioExterior(XmlNode& r)
{
    const TDadosServico& s = FNFSe.Servico;
    const TComExterior& c = s.comExt;
    Elemento(r, T::tcStr, "xnbs", 1, 200, kOpcional, FNFSe.infNFSe.xNBS);
    Elemento(r, T::tcStr, "dps_serv_cnbs", 9, 9, kOpcional, s.CodigoNBS);
    Elemento(r, T::tcStr, "dps_serv_mdprestacao", 1, 1, kOpcional, mdPrestacaoToStr(c.mdPrestacao));
    Elemento(r, T::tcStr, "dps_serv_mecafcomexp", 2, 2, kOpcional, mecAFComexPToStr(c.mecAFComexP));
    Elemento(r, T::tcStr, "dps_serv_mecafcomext", 2, 2, kOpcional, mecAFComexTToStr(c.mecAFComexT));
    Elemento(r, T::tcStr, "dps_serv_vincprest", 1, 1, kOpcional, vincPrestToStr(c.vincPrest));
    Elemento(r, T::tcInt, "dps_serv_tpmoeda", 1, 1, kOpcional, c.tpMoeda);
    Elemento(r, T::tcDe2, "dps_serv_vservmoeda", 1, 15, kOpcional, qv(c.vServMoeda));
    Elemento(r, T::tcStr, "dps_serv_movtempbens", 1, 1, kOpcional, MovTempBensToStr(c.movTempBens));
    Elemento(r, T::tcInt, "dps_serv_mdic", 1, 1, kOpcional, c.mdic);
}

// The group of the base layout. The "#2" identifier goes to the issuer's elements through the last
// argument of Elemento, which is why an empty description has to be passed before it.
XmlNode TNFSeW_SigISS::GerarDescricaoRps()
{
    const TDadosServico& s = FNFSe.Servico;
    const TValores& v = s.Valores;
    const TDadosPrestador& p = FNFSe.Prestador;
    const TDadosTomador& t = FNFSe.Tomador;
    // Decides in two places below where DataEmissaoRps goes: into the RPS's identification or into
    // the date of the service.
    const bool conjugada = FNFSe.IdentificacaoRps.Tipo == TTipoRPS::trNFConjugada;
    XmlNode r = Grupo(QStringLiteral("DescricaoRps"));

    Elemento(r, T::tcStr, "ccm", 1, 15, kOpcional, Digitos(p.IdentificacaoPrestador.InscricaoMunicipal));
    Elemento(r, T::tcStr, "cnpj", 1, 14, kObrigatorio, Digitos(p.IdentificacaoPrestador.CpfCnpj), {}, true);
    // Credentials are part of the RPS in this layout, so GerarMsgDadosEmitir of the provider can
    // send the document without adding anything.
    Elemento(r, T::tcStr, "senha", 1, 10, kObrigatorio, Senha, QStringLiteral("Senha"), true);
    Elemento(r, T::tcStr, "crc", 1, 10, kObrigatorio, p.crc, {}, true);
    Elemento(r, T::tcStr, "crc_estado", 1, 2, kObrigatorio, p.crc_estado, {}, true);
    Elemento(r, T::tcDe4, "aliquota_simples", 1, 15, kOpcional, qv(v.AliquotaSN), {}, true);
    Elemento(r, T::tcInt, "id_sis_legado", 1, 15, kOpcional, FNFSe.id_sis_legado);
    // Digits only, kept as text: "07.02" is sent as "0702", where a number would give 702.
    Elemento(r, T::tcStr, "servico", 1, 15, kObrigatorio, Digitos(s.ItemListaServico));
    Elemento(r, T::tcStr, "codigo_obra", 1, 15, kOpcional, FNFSe.ConstrucaoCivil.CodigoObra, QStringLiteral("Código da Obra"));
    Elemento(r, T::tcStr, "obra_art", 1, 15, kOpcional, FNFSe.ConstrucaoCivil.Art, QStringLiteral("Arte"));
    Elemento(r, T::tcStr, "situacao", 1, 2, kObrigatorio, FpAOwner.SituacaoTribToStr(FNFSe.SituacaoTrib));
    Elemento(r, T::tcDe4, "valor", 1, 15, kObrigatorio, qv(v.ValorServicos));
    Elemento(r, T::tcDe4, "base", 1, 15, kObrigatorio, qv(v.BaseCalculo));
    Elemento(r, T::tcStr, "descricaoNF", 1, 150, kObrigatorio, Discriminacao());
    Elemento(r, T::tcStr, "tomador_tipo", 1, 1, kObrigatorio, FpAOwner.TipoPessoaToStr(t.IdentificacaoTomador.Tipo));
    Elemento(r, T::tcStr, "tomador_cnpj", 1, 15, kObrigatorio, Digitos(t.IdentificacaoTomador.CpfCnpj));
    Elemento(r, T::tcStr, "tomador_email", 1, 100, kOpcional, t.Contato.Email);
    Elemento(r, T::tcStr, "tomador_ie", 1, 15, kOpcional, t.IdentificacaoTomador.InscricaoEstadual);
    Elemento(r, T::tcStr, "tomador_im", 1, 15, kOpcional, t.IdentificacaoTomador.InscricaoMunicipal);
    Elemento(r, T::tcStr, "tomador_razao", 1, 100, kObrigatorio, t.RazaoSocial);
    Elemento(r, T::tcStr, "tomador_fantasia", 1, 100, kObrigatorio, t.NomeFantasia);
    Elemento(r, T::tcStr, "tomador_endereco", 1, 100, kObrigatorio, t.Endereco.Endereco);
    Elemento(r, T::tcStr, "tomador_numero", 1, 100, kObrigatorio, t.Endereco.Numero);
    Elemento(r, T::tcStr, "tomador_complemento", 1, 50, kOpcional, t.Endereco.Complemento);
    Elemento(r, T::tcStr, "tomador_bairro", 1, 100, kObrigatorio, t.Endereco.Bairro);
    Elemento(r, T::tcStr, "tomador_CEP", 1, 8, kObrigatorio, Digitos(t.Endereco.CEP));
    Elemento(r, T::tcStr, "tomador_cod_cidade", 1, 7, kObrigatorio, Digitos(t.Endereco.CodigoMunicipio));
    Elemento(r, T::tcStr, "tomador_fone", 1, 15, kOpcional, t.Contato.Telefone);
    // A conjugated note carries the date of the service instead of the RPS's identification.
    if (!conjugada)
        GerarIdentificacaoRps(r);
    Elemento(r, T::tcStr, "rps_substituido", 1, 15, kObrigatorio, Digitos(FNFSe.RpsSubstituido.Numero),
             QStringLiteral("Numero do RPS Substituido"));
    Elemento(r, T::tcStr, "outro_municipio", 1, 60, kOpcional, s.xMunicipioIncidencia);
    Elemento(r, T::tcStr, "cod_outro_municipio", 1, 7, kOpcional, Digitos(s.CodigoMunicipio));
    // The withheld ISS is an amount, while the three federal elements that follow it are only
    // flags; their amounts come after the flags.
    Elemento(r, T::tcDe4, "retencao_iss", 1, 15, kObrigatorio, qv(v.ValorIssRetido));
    GerarRetencoesFederais(r);
    Elemento(r, T::tcDe4, "pis", 1, 15, kObrigatorio, qv(v.ValorPis));
    Elemento(r, T::tcDe4, "cofins", 1, 15, kObrigatorio, qv(v.ValorCofins));
    Elemento(r, T::tcDe4, "inss", 1, 15, kObrigatorio, qv(v.ValorInss));
    Elemento(r, T::tcDe4, "irrf", 1, 15, kObrigatorio, qv(v.ValorIr));
    Elemento(r, T::tcDe4, "csll", 1, 15, kObrigatorio, qv(v.ValorCsll));
    // The counterpart of the test above: the same DataEmissaoRps is sent under other names and
    // after the taxes, so a document has one set of date elements or the other.
    if (conjugada) {
        const QDateTime& d = FNFSe.DataEmissaoRps;
        Elemento(r, T::tcStr, "dia_prest_servico", 1, 2, kOpcional, d.toString(QStringLiteral("dd")));
        Elemento(r, T::tcStr, "mes_prest_servico", 1, 2, kOpcional, d.toString(QStringLiteral("MM")));
        Elemento(r, T::tcStr, "ano_prest_servico", 1, 4, kOpcional, d.toString(QStringLiteral("yyyy")));
    }
    GerarComercioExterior(r);
    return r;
}

// Written out in full instead of extending the base group, because order, names and demands differ
// throughout. It adds "cpf", "aliquota" and the places of service and incidence, and leaves out
// "crc", "crc_estado", "aliquota_simples", "id_sis_legado" and "tomador_fantasia".
XmlNode TNFSeW_SigISS103::GerarDescricaoRps()
{
    const TDadosServico& s = FNFSe.Servico;
    const TValores& v = s.Valores;
    const TDadosPrestador& p = FNFSe.Prestador;
    const TDadosTomador& t = FNFSe.Tomador;
    XmlNode r = Grupo(QStringLiteral("DescricaoRps"));

    Elemento(r, T::tcStr, "ccm", 1, 15, kOpcional, Digitos(p.IdentificacaoPrestador.InscricaoMunicipal));
    Elemento(r, T::tcStr, "cnpj", 1, 14, kObrigatorio, Digitos(p.IdentificacaoPrestador.CpfCnpj), {}, true);
    // The login user is sent as the "cpf", reduced to digits, so a user name made of letters would
    // leave it empty.
    Elemento(r, T::tcStr, "cpf", 1, 14, kObrigatorio, Digitos(Usuario), {}, true);
    Elemento(r, T::tcStr, "senha", 1, 10, kObrigatorio, Senha, QStringLiteral("Senha"), true);
    Elemento(r, T::tcDe2, "aliquota", 1, 15, kObrigatorio, qv(v.Aliquota), {}, true);
    Elemento(r, T::tcStr, "servico", 1, 15, kObrigatorio, Digitos(s.ItemListaServico));
    Elemento(r, T::tcStr, "codigo_obra", 1, 15, kOpcional, FNFSe.ConstrucaoCivil.CodigoObra, QStringLiteral("Código da Obra"));
    Elemento(r, T::tcStr, "obra_art", 1, 15, kOpcional, FNFSe.ConstrucaoCivil.Art, QStringLiteral("Arte"));
    Elemento(r, T::tcStr, "situacao", 1, 2, kObrigatorio, FpAOwner.SituacaoTribToStr(FNFSe.SituacaoTrib));
    Elemento(r, T::tcDe4, "valor", 1, 15, kObrigatorio, qv(v.ValorServicos));
    Elemento(r, T::tcDe4, "base", 1, 15, kObrigatorio, qv(v.BaseCalculo));
    // The taxes are optional in this layout and mandatory in the base one, and income tax is
    // called "ir" here instead of "irrf". LerXmlRps accepts both names.
    Elemento(r, T::tcDe4, "ir", 1, 15, kOpcional, qv(v.ValorIr));
    Elemento(r, T::tcDe4, "pis", 1, 15, kOpcional, qv(v.ValorPis));
    Elemento(r, T::tcDe4, "cofins", 1, 15, kOpcional, qv(v.ValorCofins));
    Elemento(r, T::tcDe4, "csll", 1, 15, kOpcional, qv(v.ValorCsll));
    Elemento(r, T::tcDe4, "inss", 1, 15, kOpcional, qv(v.ValorInss));
    Elemento(r, T::tcDe4, "retencao_iss", 1, 15, kOpcional, qv(v.ValorIssRetido));
    GerarRetencoesFederais(r);
    // Place of service and place of incidence are separate elements, since the tax may be due in
    // another city than the one where the work was done.
    Elemento(r, T::tcStr, "cod_municipio_prestacao_servico", 1, 7, kOpcional, Digitos(s.CodigoMunicipio),
             QStringLiteral("Código IBGE do município"));
    Elemento(r, T::tcInt, "cod_pais_prestacao_servico", 4, 4, kOpcional, s.CodigoPais, QStringLiteral("Código do País"));
    Elemento(r, T::tcInt, "cod_municipio_incidencia", 7, 7, kOpcional, s.MunicipioIncidencia, QStringLiteral("Municipio de Incidencia"));
    Elemento(r, T::tcStr, "descricaoNF", 1, 150, kObrigatorio, Discriminacao());
    Elemento(r, T::tcStr, "tomador_tipo", 1, 1, kObrigatorio, FpAOwner.TipoPessoaToStr(t.IdentificacaoTomador.Tipo));
    Elemento(r, T::tcStr, "tomador_cnpj", 1, 15, kObrigatorio, Digitos(t.IdentificacaoTomador.CpfCnpj));
    Elemento(r, T::tcStr, "tomador_email", 1, 100, kOpcional, t.Contato.Email);
    Elemento(r, T::tcStr, "tomador_ie", 1, 15, kOpcional, t.IdentificacaoTomador.InscricaoEstadual);
    Elemento(r, T::tcStr, "tomador_im", 1, 15, kOpcional, t.IdentificacaoTomador.InscricaoMunicipal);
    Elemento(r, T::tcStr, "tomador_razao", 1, 100, kObrigatorio, t.RazaoSocial);
    Elemento(r, T::tcStr, "tomador_endereco", 1, 100, kObrigatorio, t.Endereco.Endereco);
    Elemento(r, T::tcStr, "tomador_numero", 1, 100, kObrigatorio, t.Endereco.Numero);
    Elemento(r, T::tcStr, "tomador_complemento", 1, 50, kOpcional, t.Endereco.Complemento);
    Elemento(r, T::tcStr, "tomador_bairro", 1, 100, kObrigatorio, t.Endereco.Bairro);
    Elemento(r, T::tcStr, "tomador_CEP", 1, 8, kObrigatorio, Digitos(t.Endereco.CEP));
    Elemento(r, T::tcStr, "tomador_cod_cidade", 1, 7, kObrigatorio, Digitos(t.Endereco.CodigoMunicipio));
    Elemento(r, T::tcStr, "tomador_fone", 1, 15, kOpcional, t.Contato.Telefone);
    // Unconditional here: this layout has no special case for a conjugated note and no elements
    // for the date of the service.
    GerarIdentificacaoRps(r);
    Elemento(r, T::tcStr, "rps_substituido", 1, 15, kObrigatorio, Digitos(FNFSe.RpsSubstituido.Numero),
             QStringLiteral("Numero do RPS Substituido"));
    GerarComercioExterior(r);
    return r;
}

} // namespace kiv::fiscal::nfse
