/*
 * Writes one service invoice as a NotaFiscal element whose levels carry different prefixes: rgm:
 * for the root, rgm1: for its direct children and rgm2: for what lies inside Tomador. GerarXml
 * sets the document's id and calls GerarNotaFiscal, which runs the other steps in element order.
 * The prefix is shared state in Gerador, so a step that changes it must put it back before closing
 * its group. Concluir gives the result.
 */
#include "fiscal/nfse-legacy/pnfsNFSeW_EGoverneISS.h"

#include <QVariant>

namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;
using pnfsNFSeW::Digitos;

// The words have four and five letters, which is why most flags below declare a size of 4 to 5.
QString simOuNao(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

bool TNFSeW_EGoverneISS::GerarXml()
{
    Iniciar();
    // Number 123 with series A gives the id 123A. Only the number is reduced to digits; the series
    // is added as it is.
    NFSe->InfID.ID = Digitos(NFSe->IdentificacaoRps.Numero) + NFSe->IdentificacaoRps.Serie;
    GerarNotaFiscal();
    return Concluir();
}

void TNFSeW_EGoverneISS::GerarNotaFiscal()
{
    const TNFSe& n = *NFSe;
    Gerador.Prefixo = QStringLiteral("rgm:");
    Gerador.wGrupo(QStringLiteral("NotaFiscal"));
    // The root's opening tag is already written with rgm:, so the prefix can change for its
    // children. It returns to rgm: before the closing tag, or the two tags would not match.
    Gerador.Prefixo = QStringLiteral("rgm1:");
    Gerador.wCampo(T::tcDe4, "", "Aliquota", 1, 15, 1, n.Servico.Valores.Aliquota);
    Gerador.wCampo(T::tcStr, "", "Atividade", 1, 9, 1, n.Servico.CodigoTributacaoMunicipio);
    GerarPrestacaoServico();
    // Inverse of the production flag: only the code "1" gives "false", and any other code gives
    // "true".
    Gerador.wCampo(T::tcStr, "", "Homologacao", 4, 5, 1,
                   simOuNao(pnfsConversao::SimNaoToStr(n.Producao) != QLatin1String("1")));
    Gerador.wCampo(T::tcStr, "", "InformacoesAdicionais", 0, 2300, 0, n.OutrasInformacoes);
    Gerador.wCampo(T::tcStr, "", "NotificarTomadorPorEmail", 4, 5, 1, simOuNao(!n.Tomador.Contato.Email.isEmpty()));
    Gerador.wCampo(T::tcStr, "", "SubstituicaoTributaria", 5, 5, 1, simOuNao(false));
    GerarTomador();
    GerarValores();
    Gerador.Prefixo = QStringLiteral("rgm:");
    Gerador.wGrupo(QStringLiteral("/NotaFiscal"));
}

void TNFSeW_EGoverneISS::GerarPrestacaoServico()
{
    const TEndereco& e = NFSe->PrestadorServico.Endereco;
    Gerador.wCampo(T::tcStr, "", "CEPPrestacaoServico", 1, 36, 1, e.CEP);
    // The authentication key is a secret: the sending layer puts it in at call time, from the protected
    // settings; the document (and every copy saved of it) holds the element empty.
    Gerador.wCampo(T::tcStr, "", "ChaveAutenticacao", 0, 36, 1, QString());
    Gerador.wCampo(T::tcStr, "", "CidadePrestacaoServico", 1, 36, 1, e.xMunicipio);
    Gerador.wCampo(T::tcStr, "", "EnderecoPrestacaoServico", 1, 36, 1, e.Endereco);
    Gerador.wCampo(T::tcStr, "", "EstadoPrestacaoServico", 1, 36, 1, e.UF);
}

void TNFSeW_EGoverneISS::GerarTomador()
{
    const TDadosTomador& t = NFSe->Tomador;
    // Decided by the digits, and written as digits: punctuation neither turns a CPF into a CNPJ nor
    // breaks the size.
    const QString documento = Digitos(t.IdentificacaoTomador.CpfCnpj);
    // A customer without a document gets no Tomador group at all, while TomadorEstrangeiro, after
    // the block, is written in both cases.
    if (!t.IdentificacaoTomador.CpfCnpj.isEmpty()) {
        Gerador.wGrupo(QStringLiteral("Tomador"));
        Gerador.Prefixo = QStringLiteral("rgm2:");
        // The element left empty has no minimum, so a customer with a document draws no alert.
        const bool cpf = documento.size() <= 11;
        // Up to 11 digits is taken as a CPF: "123.456.789-09" has 14 characters but 11 digits, so
        // CPF is filled and CNPJ goes out empty.
        Gerador.wCampo(T::tcStr, "", "CNPJ", cpf ? 0 : 1, 14, 1, cpf ? QString() : documento);
        Gerador.wCampo(T::tcStr, "", "CPF", cpf ? 1 : 0, 14, 1, cpf ? documento : QString());
        const QString fone = Digitos(t.Contato.Telefone);
        if (fone.size() == 11)
            Gerador.wCampo(T::tcStr, "", "DDD", 0, 3, 0, fone.left(3));
        else
            Gerador.wCampo(T::tcStr, "", "DDD", 0, 3, 1, fone.size() == 10 ? fone.left(2) : QString());
        Gerador.wCampo(T::tcStr, "", "Email", 1, 120, 1, t.Contato.Email);
        Gerador.wGrupo(QStringLiteral("Endereco"));
        const TEndereco& e = t.Endereco;
        Gerador.wCampo(T::tcStr, "", "Bairro", 1, 50, 1, e.Bairro);
        Gerador.wCampo(T::tcStr, "", "CEP", 1, 8, 1, Digitos(e.CEP));
        Gerador.wCampo(T::tcStr, "", "Cidade", 1, 50, 1, e.xMunicipio);
        Gerador.wCampo(T::tcStr, "", "Complemento", 1, 30, 0, e.Complemento);
        Gerador.wCampo(T::tcStr, "", "Estado", 1, 8, 1, e.UF);
        Gerador.wCampo(T::tcStr, "", "Logradouro", 1, 50, 1, e.Endereco);
        Gerador.wCampo(T::tcStr, "", "Numero", 1, 9, 1, e.Numero);
        Gerador.wCampo(T::tcStr, "", "Pais", 1, 8, 1, e.xPais);
        Gerador.wCampo(T::tcStr, "", "TipoLogradouro", 0, 10, 1, e.TipoLogradouro);
        Gerador.wGrupo(QStringLiteral("/Endereco"));
        Gerador.wCampo(T::tcStr, "", "InscricaoMunicipal", 1, 11, 0, t.IdentificacaoTomador.InscricaoMunicipal);
        Gerador.wCampo(T::tcStr, "", "Nome", 1, 120, 1, t.RazaoSocial);
        Gerador.wCampo(T::tcStr, "", "Telefone", 0, 8, 1, fone.right(8));
        // Tomador was opened under rgm1:, before the switch to rgm2:, so it has to be closed under
        // rgm1: too.
        Gerador.Prefixo = QStringLiteral("rgm1:");
        Gerador.wGrupo(QStringLiteral("/Tomador"));
    }
    // Brazil however it is capitalised is not abroad.
    const QString pais = t.Endereco.xPais.trimmed();
    // A blank country counts as domestic, and so does " brasil " once trimmed; "Portugal" gives
    // "true".
    Gerador.wCampo(T::tcStr, "", "TomadorEstrangeiro", 4, 5, 1,
                   simOuNao(!pais.isEmpty() && pais.compare(QLatin1String("BRASIL"), Qt::CaseInsensitive) != 0));
}

void TNFSeW_EGoverneISS::GerarValores()
{
    const TValores& v = NFSe->Servico.Valores;
    // The occurrence is 1 for the service value and the deduction, and 0, meaning optional, for
    // the other amounts.
    const auto valor = [this](const char* tag, int occ, const Moeda& m) {
        Gerador.wCampo(T::tcDe2, "", tag, 1, 15, occ, QVariant::fromValue(m));
    };
    valor("Valor", 1, v.ValorServicos);
    valor("ValorCSLL", 0, v.ValorCsll);
    valor("ValorCOFINS", 0, v.ValorCofins);
    valor("ValorDeducao", 1, v.ValorDeducoes);
    valor("ValorINSS", 0, v.ValorInss);
    valor("ValorIR", 0, v.ValorIr);
    valor("ValorOutrosImpostos", 0, v.OutrasRetencoes);
    valor("ValorPisPasep", 0, v.ValorPis);
}

} // namespace kiv::fiscal::nfselegado
