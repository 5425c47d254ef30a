/*
 * Builds the "Nota" of one RPS in FDocument from FNFSe, the message the provider then sends as it
 * stands. The root is made first and each field or group is appended in turn, so the order of the
 * statements is the order of the elements. PIS, COFINS and the rate may each appear twice, under
 * different tags, from a single source field.
 */
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/isslencois/TNFSeISSLencois.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::Digitos;
using rps::qv;

bool TNFSeW_ISSLencois::GerarXml()
{
    Configuracao();
    ListaDeAlertas().clear();
    FDocument = std::make_unique<XmlDocument>();
    const QString ns = FpAOwner.ConfigMsgDados().XmlRps.xmlns;
    XmlNode raiz = ns.isEmpty() ? CreateElement(QStringLiteral("Nota")) : FDocument->createElement(QStringLiteral("Nota"), ns);
    FDocument->setRoot(raiz);
    // The identifier is the digits of the RPS number followed by its series as it is: number "15"
    // with series "A" gives "15A".
    FNFSe.InfID.ID = Digitos(FNFSe.IdentificacaoRps.Numero) + FNFSe.IdentificacaoRps.Serie;
    const TDadosTomador& t = FNFSe.Tomador;
    const TDadosServico& s = FNFSe.Servico;
    const TValores& v = s.Valores;
    Campo(raiz, T::tcStr, QStringLiteral("Versao"), 1, 3, 1, QStringLiteral("1.1"));
    Campo(raiz, T::tcStr, QStringLiteral("InscricaoMunicipal"), 1, 5, 1, FNFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
    // The RPS ("PAS") the town numbers: its number, not the note's, which a new RPS does not have.
    XmlNode pas = Grupo(QStringLiteral("PASNF"));
    Campo(pas, T::tcStr, QStringLiteral("Numero"), 1, 5, 1, FNFSe.IdentificacaoRps.Numero);
    Campo(pas, T::tcDat, QStringLiteral("Data"), 10, 10, 1, qv(FNFSe.DataEmissao));
    raiz.appendChild(pas);

    XmlNode tom = Grupo(QStringLiteral("Tomador"));
    // With all five of these fields empty the taker is treated as unidentified, and "Tomador" is
    // still appended below, without content. One filled field is enough to write the whole group.
    if (!(t.IdentificacaoTomador.CpfCnpj.isEmpty() && t.RazaoSocial.isEmpty() && t.Endereco.Endereco.isEmpty()
          && t.Contato.Telefone.isEmpty() && t.Contato.Email.isEmpty())) {
        // A taker abroad, marked by the state "EX", goes without the "CPF_CNPJ" tag.
        if (t.Endereco.UF != u"EX")
            Campo(tom, T::tcStr, QStringLiteral("CPF_CNPJ"), 11, 14, 1, Digitos(t.IdentificacaoTomador.CpfCnpj));
        Campo(tom, T::tcStr, QStringLiteral("Nome"), 1, 50, 0, t.RazaoSocial);
        XmlNode end = Grupo(QStringLiteral("Endereco"));
        Campo(end, T::tcStr, QStringLiteral("Logradouro"), 1, 55, 1, t.Endereco.Endereco);
        Campo(end, T::tcStr, QStringLiteral("Numero"), 1, 15, 1, t.Endereco.Numero);
        Campo(end, T::tcStr, QStringLiteral("Complemento"), 1, 25, 1, t.Endereco.Complemento);
        Campo(end, T::tcStr, QStringLiteral("Bairro"), 1, 75, 1, t.Endereco.Bairro);
        Campo(end, T::tcStr, QStringLiteral("Municipio"), 7, 7, 1, Digitos(t.Endereco.CodigoMunicipio));
        tom.appendChild(end);
        Campo(tom, T::tcStr, QStringLiteral("Email"), 1, 50, 1, t.Contato.Email);
        Campo(tom, T::tcStr, QStringLiteral("Particular"), 1, 1, 1,
              Digitos(FNFSe.Prestador.IdentificacaoPrestador.CpfCnpj).size() > 11 ? QStringLiteral("0") : QStringLiteral("1"));
    }
    raiz.appendChild(tom);
    Campo(raiz, T::tcStr, QStringLiteral("CidadeExecucao"), 1, 7, 0, s.CodigoMunicipio);
    // The replacement works on a copy, since QString::replace changes the text in place and the
    // record must keep its own line breaks.
    Campo(raiz, T::tcStr, QStringLiteral("Descricao"), 1, 1000, 1,
          QString(s.Discriminacao).replace(Opcoes().QuebraLinha, FpAOwner.ConfigGeral().QuebradeLinha));
    Campo(raiz, T::tcDe2, QStringLiteral("ValorTotal"), 1, 15, 1, qv(v.ValorServicos));
    Campo(raiz, T::tcDe2, QStringLiteral("ValorDeducao"), 1, 15, 1, qv(v.ValorDeducoes));
    Campo(raiz, T::tcDe6, QStringLiteral("Aliquota"), 1, 7, 1, qv(v.Aliquota));
    // PIS and COFINS are listed twice on purpose of the layout: as the tax value and as the amount
    // retained, both from the same field. The pointers refer to the record itself, which outlives
    // the loop.
    const std::pair<const char*, const Decimal*> valores[] = {
        {"ValorPIS", &v.ValorPis},         {"ValorCOFINS", &v.ValorCofins},       {"RetencaoIRRF", &v.ValorIr},
        {"RetencaoINSS", &v.ValorInss},    {"RetencaoPIS", &v.ValorPis},          {"RetencaoCOFINS", &v.ValorCofins},
        {"RetencaoCSLL", &v.ValorCsll}};
    for (const auto& [tag, valor] : valores)
        Campo(raiz, T::tcDe2, QString::fromLatin1(tag), 1, 15, 1, qv(*valor));
    Campo(raiz, T::tcInt, QStringLiteral("EnviarEmail"), 1, 1, 1, 1);
    Campo(raiz, T::tcInt, QStringLiteral("TributacaoISS"), 1, 1, 1, 0);
    // A town of incidence of 0 means none was given, and the group is left out. When it is
    // written, it repeats the rate already sent above, and "Obrigacao" is 1 if the taker is
    // responsible for the tax and 0 in any other case.
    if (s.MunicipioIncidencia >= 1) {
        XmlNode fora = Grupo(QStringLiteral("RecolhimentoFora"));
        Campo(fora, T::tcDe6, QStringLiteral("Aliquota"), 1, 8, 1, qv(v.Aliquota));
        Campo(fora, T::tcInt, QStringLiteral("Obrigacao"), 1, 1, 1, s.ResponsavelRetencao == TnfseResponsavelRetencao::rtTomador ? 1 : 0);
        raiz.appendChild(fora);
    }
    return true;
}

} // namespace kiv::fiscal::nfse
