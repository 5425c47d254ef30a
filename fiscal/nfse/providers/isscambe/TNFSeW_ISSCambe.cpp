/*
 * Builds the declaracaoPrestacaoServico document from FNFSe. GerarXml applies its own
 * configuration, creates the root and appends the groups in order: RPS when there is a number,
 * provider, taker, then service and values. Person type and tax situation are turned into codes by
 * the owner, and the description has its line breaks replaced on the way out.
 */
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/isscambe/TNFSeISSCambe.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::Digitos;
using rps::qv;

void TNFSeW_ISSCambe::Configuracao()
{
    TNFSeWClass::Configuracao();
    // GerarXml searches the description for this same CR LF pair, so the two must stay in step.
    Opcoes().QuebraLinha = QStringLiteral("\r\n");
    Opcoes().RetirarEspacos = false;
}

bool TNFSeW_ISSCambe::GerarXml()
{
    // The options have to be in force before the first field is written, and the alerts are
    // cleared so that those of an earlier run do not mix with this one's.
    Configuracao();
    ListaDeAlertas().clear();
    FDocument = std::make_unique<XmlDocument>();
    XmlNode raiz = CreateElement(QStringLiteral("declaracaoPrestacaoServico"));
    FDocument->setRoot(raiz);
    const TDadosTomador& t = FNFSe.Tomador;
    const TDadosServico& s = FNFSe.Servico;
    const TValores& v = s.Valores;
    // A note without an RPS number goes out with no RPS group at all, rather than with an empty
    // one.
    if (!FNFSe.IdentificacaoRps.Numero.isEmpty()) {
        XmlNode rps = Grupo(QStringLiteral("RPS"));
        Campo(rps, T::tcStr, QStringLiteral("RPSNumero"), 1, 10, 1, FNFSe.IdentificacaoRps.Numero);
        Campo(rps, T::tcDat, QStringLiteral("RPSDataEmissao"), 1, 10, 1, qv(FNFSe.DataEmissao));
        raiz.appendChild(rps);
    }
    XmlNode p = Grupo(QStringLiteral("dadosPrestador"));
    Campo(p, T::tcStr, QStringLiteral("prestadorCMC"), 1, 9, 1, FNFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
    raiz.appendChild(p);

    XmlNode tom = Grupo(QStringLiteral("dadosTomador"));
    // Shortens the text fields: the minimum length is fixed at 1, while the maximum length and the
    // occurrence vary by tag.
    const auto texto = [&](XmlNode& pai, const char* tag, int max, int ocorrencia, const QString& valor) {
        Campo(pai, T::tcStr, QString::fromLatin1(tag), 1, max, ocorrencia, valor);
    };
    texto(tom, "tipoTomador", 1, 1, FpAOwner.TipoPessoaToStr(t.IdentificacaoTomador.Tipo));
    texto(tom, "tomadorCPFCNPJ", 14, 0, t.IdentificacaoTomador.CpfCnpj);
    texto(tom, "tomadorInscricaoEstadual", 15, 0, t.IdentificacaoTomador.InscricaoEstadual);
    texto(tom, "tomadorCMC", 9, 0, t.IdentificacaoTomador.InscricaoMunicipal);
    texto(tom, "tomadorRazaoSocial", 60, 0, t.RazaoSocial);
    texto(tom, "tomadorLogradouro", 40, 0, t.Endereco.Endereco);
    texto(tom, "tomadorNumero", 6, 0, t.Endereco.Numero);
    texto(tom, "tomadorComplemento", 30, 0, t.Endereco.Complemento);
    texto(tom, "tomadorBairro", 40, 0, t.Endereco.Bairro);
    // CEP and city code pass through Digitos first, as their fields have room for just 8 and 9
    // characters.
    texto(tom, "tomadorCEP", 8, 0, Digitos(t.Endereco.CEP));
    texto(tom, "tomadorMunicipio", 9, 0, Digitos(t.Endereco.CodigoMunicipio));
    texto(tom, "tomadorUF", 2, 0, t.Endereco.UF);
    texto(tom, "tomadorEmail", 50, 0, t.Contato.Email);
    Campo(tom, T::tcInt, QStringLiteral("tomadorPais"), 1, 5, 0, t.Endereco.CodigoPais);
    raiz.appendChild(tom);

    XmlNode d = Grupo(QStringLiteral("demaisDados"));
    texto(d, "servicoISS", 9, 1, Digitos(s.ItemListaServico));
    texto(d, "codigoObra", 15, 0, FNFSe.ConstrucaoCivil.CodigoObra);
    texto(d, "ART", 20, 0, FNFSe.ConstrucaoCivil.Art);
    texto(d, "incentivoFiscal", 5, 1, QStringLiteral("false"));
    // Anything other than snSim, an unset option included, is written as "false".
    texto(d, "optanteSimplesNacional", 5, 1,
          FNFSe.OptanteSimplesNacional == TnfseSimNao::snSim ? QStringLiteral("true") : QStringLiteral("false"));
    // The rate is brought to the scale chosen by DivAliq100 before it is formatted. The reader
    // multiplies the returned rate by 100, so a change of scale here concerns both sides.
    Campo(d, FormatoAliq, QStringLiteral("aliquota"), 1, 6, 1, qv(NormatizarAliquota(v.Aliquota, DivAliq100)));
    texto(d, "ISSDevido", 1, 1, FpAOwner.SituacaoTribToStr(FNFSe.SituacaoTrib));
    Campo(d, T::tcInt, QStringLiteral("paisPrestacao"), 1, 5, 0, s.CodigoPais);
    texto(d, "municipioPrestacao", 9, 0, s.CodigoMunicipio);
    // The amounts are written in array order, and the pointers avoid copying them. They are split
    // into two arrays because tipoDeducao has to come between valorBaseCalculo and valorDeducao.
    const std::pair<const char*, const Decimal*> valores[] = {{"servicoValor", &v.ValorServicos}, {"valorBaseCalculo", &v.BaseCalculo}};
    for (const auto& [tag, valor] : valores)
        Campo(d, T::tcDe2, QString::fromLatin1(tag), 1, 15, 1, qv(*valor));
    texto(d, "tipoDeducao", 1, 1, QStringLiteral("1"));
    const std::pair<const char*, const Decimal*> retidos[] = {{"valorDeducao", &v.ValorDeducoes}, {"valorIR", &v.ValorIr},
                                                              {"valorPIS", &v.ValorPis},         {"valorCOFINS", &v.ValorCofins},
                                                              {"valorCSLL", &v.ValorCsll},       {"valorINSS", &v.ValorInss}};
    for (const auto& [tag, valor] : retidos)
        Campo(d, T::tcDe2, QString::fromLatin1(tag), 1, 15, 1, qv(*valor));
    // The replacement works on a copy, since QString::replace changes its object and the note must
    // keep its own line breaks. The reader performs the reverse step when the mirror comes back.
    texto(d, "servicoDiscriminacao", 1400, 0, QString(s.Discriminacao).replace(Opcoes().QuebraLinha, FpAOwner.ConfigGeral().QuebradeLinha));
    raiz.appendChild(d);
    return true;
}

} // namespace kiv::fiscal::nfse
