/*
 * Writes one service invoice as a flat "Nota" document from the invoice object the class holds.
 * GerarXml opens the root with the provider's attribute, sets the document id and closes the root;
 * GerarCorpoNota fills it in the layout's order, handing over to GerarTomador for the customer and
 * GerarValores for the amounts. All of them append to the same Gerador, so moving a call moves its
 * elements in the XML.
 */
#include "fiscal/nfse-legacy/pnfsNFSeW_Lencois.h"

#include <QVariant>

namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;
using pnfsNFSeW::Digitos;

using pnfsNFSeW::moeda;

} // namespace

bool TNFSeW_Lencois::GerarXml()
{
    Iniciar();
    TNFSe& n = *NFSe;
    Gerador.Prefixo = Prefixo4;
    // MontarAtributo prepares the `Atributo` that the root opens with, so these two steps must
    // stay ahead of the group.
    DefTipos = ServicoEnviar;
    MontarAtributo(DefTipos);
    Gerador.wGrupo(QStringLiteral("Nota") + Atributo);
    // RPS "123" of series "A" gives the id "123A"; punctuation is removed from the number but not
    // from the series.
    n.InfID.ID = Digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
    GerarCorpoNota();
    Gerador.wGrupo(QStringLiteral("/Nota"));
    return Concluir();
}

void TNFSeW_Lencois::GerarCorpoNota()
{
    const TNFSe& n = *NFSe;
    Gerador.wCampo(T::tcStr, "", "Versao", 1, 30, 1, QStringLiteral("1.1"));
    Gerador.wCampo(T::tcStr, "", "InscricaoMunicipal", 1, 5, 1, n.Prestador.InscricaoMunicipal);
    Gerador.wGrupo(QStringLiteral("PASNF"));
    Gerador.wCampo(T::tcInt, "", "Numero", 1, 5, 1, n.Numero);
    Gerador.wCampo(T::tcDat, "", "Data", 10, 10, 1, pnfsNFSeW::DataHoraDe(n.DataEmissao));
    Gerador.wGrupo(QStringLiteral("/PASNF"));
    GerarTomador();
    if (!n.Servico.CodigoMunicipio.isEmpty())
        Gerador.wCampo(T::tcInt, "", "CidadeExecucao", 1, 7, 1, n.Servico.CodigoMunicipio);
    Gerador.wCampo(T::tcStr, "", "Descricao", 1, 1000, 1, n.Servico.Descricao);
    GerarValores();
}

void TNFSeW_Lencois::GerarTomador()
{
    const TNFSe& n = *NFSe;
    const TDadosTomador& t = n.Tomador;
    const TEndereco& e = t.Endereco;
    // A customer counts as absent only when document, name, street, telephone and e-mail are all
    // empty. The element is then still written, without content, which the minimum of 0 permits.
    if (t.IdentificacaoTomador.CpfCnpj.isEmpty() && t.RazaoSocial.isEmpty() && e.Endereco.isEmpty() &&
        t.Contato.Telefone.isEmpty() && t.Contato.Email.isEmpty()) {
        Gerador.wCampo(T::tcStr, "", "Tomador", 0, 1, 1, QString());
        return;
    }
    Gerador.wGrupo(QStringLiteral("Tomador"));
    // The state "EX" leaves the customer without a CPF_CNPJ element; everyone else must have 11 to
    // 14 digits.
    if (e.UF != QLatin1String("EX"))
        Gerador.wCampo(T::tcStr, "", "CPF_CNPJ", 11, 14, 1, Digitos(t.IdentificacaoTomador.CpfCnpj));
    Gerador.wCampo(T::tcStr, "", "Nome", 1, 50, 0, t.RazaoSocial);
    Gerador.wGrupo(QStringLiteral("Endereco"));
    Gerador.wCampo(T::tcStr, "", "Logradouro", 1, 95, 1, e.Endereco);
    Gerador.wCampo(T::tcStr, "", "Numero", 1, 15, 1, e.Numero);
    // An address without a complement is still a valid one.
    Gerador.wCampo(T::tcStr, "", "Complemento", 0, 20, 1, e.Complemento);
    Gerador.wCampo(T::tcStr, "", "Bairro", 1, 75, 1, e.Bairro);
    // Minimum and maximum are both 7, so the code must have exactly seven digits once other
    // characters are removed.
    Gerador.wCampo(T::tcStr, "", "Municipio", 7, 7, 1, Digitos(e.CodigoMunicipio));
    Gerador.wGrupo(QStringLiteral("/Endereco"));
    if (!t.Contato.Email.isEmpty())
        Gerador.wCampo(T::tcStr, "", "Email", 1, 50, 0, t.Contato.Email);
    Gerador.wCampo(T::tcStr, "", "Particular", 1, 1, 1,
                   Digitos(n.Prestador.Cnpj).size() > 11 ? QStringLiteral("0") : QStringLiteral("1"));
    Gerador.wGrupo(QStringLiteral("/Tomador"));
}

void TNFSeW_Lencois::GerarValores()
{
    const TNFSe& n = *NFSe;
    const TValores& v = n.Servico.Valores;
    // Occurrence 1 for each amount: a zero is written as zero, not left out.
    const auto valor = [&](const char* tag, const Moeda& m) { Gerador.wCampo(T::tcDe2, "", tag, 1, 15, 1, moeda(m)); };
    valor("ValorTotal", v.ValorServicos);
    valor("ValorDeducao", v.ValorDeducoes);
    Gerador.wCampo(T::tcDe6, "", "Aliquota", 1, 7, 1, v.Aliquota);
    // These two elements need an explicit "not in the Simples"; any other value of the option
    // leaves them out.
    if (n.OptanteSimplesNacional == TnfseSimNao::snNao) {
        valor("ValorPIS", v.ValorPis);
        valor("ValorCOFINS", v.ValorCofins);
    }
    valor("RetencaoIRRF", v.ValorIr);
    valor("RetencaoINSS", v.ValorInss);
    valor("RetencaoPIS", v.ValorPis);
    valor("RetencaoCOFINS", v.ValorCofins);
    valor("RetencaoCSLL", v.ValorCsll);
    Gerador.wCampo(T::tcInt, "", "EnviarEmail", 1, 1, 1, 1);
    Gerador.wCampo(T::tcInt, "", "TributacaoISS", 1, 2, 1, 0);
    // Only an invoice with a municipality of incidence has this group. It repeats the rate, and
    // Obrigacao is 1 when the customer is responsible for the withholding, otherwise 0.
    if (n.Servico.MunicipioIncidencia > 0) {
        Gerador.wGrupo(QStringLiteral("RecolhimentoFora"));
        Gerador.wCampo(T::tcDe6, "", "Aliquota", 1, 8, 1, v.Aliquota);
        Gerador.wCampo(T::tcInt, "", "Obrigacao", 1, 1, 1,
                       n.Servico.ResponsavelRetencao == TnfseResponsavelRetencao::ptTomador ? 1 : 0);
        Gerador.wGrupo(QStringLiteral("/RecolhimentoFora"));
    }
}

} // namespace kiv::fiscal::nfselegado
