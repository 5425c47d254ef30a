// Every provider whose family has a writer: its document is well-formed and holds no secret.
#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse-legacy/pnfsNFSeW.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfselegado;

namespace {

// All the credentials start with SEGREDO-, so one forbidden text covers them all. The free texts
// hold markup, quotes and even a closing Discriminacao tag, which would break the document if a
// writer failed to escape them.
TNFSe notaComSegredos()
{
    TNFSe n;
    n.IdentificacaoRps.Numero = "31";
    n.IdentificacaoRps.Serie = "A";
    n.DataEmissao = n.DataEmissaoRps = 45400.5;
    n.Prestador.Cnpj = "12345678000195";
    n.Prestador.InscricaoMunicipal = "123";
    n.Prestador.Senha = "SEGREDO-SENHA";
    n.Prestador.Token = "SEGREDO-TOKEN";
    n.Prestador.FraseSecreta = "SEGREDO-FRASE";
    n.Prestador.ChaveAcesso = "SEGREDO-CHAVE";
    n.Prestador.Key = "SEGREDO-KEY";
    n.Prestador.Auth = "SEGREDO-AUTH";
    n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
    n.Tomador.RazaoSocial = "Cliente <&> \"aspas\" 'simples'";
    n.Tomador.Endereco.Endereco = "Rua & Cia";
    n.Tomador.Endereco.CodigoMunicipio = "3550308";
    n.Servico.CodigoMunicipio = "3550308";
    n.Servico.ItemListaServico = "01.01";
    n.Servico.Discriminacao = "Linha 1;Linha 2 </Discriminacao>";
    n.Servico.Valores.ValorServicos = Moeda(10);
    // Two items make the writers that list services repeat their item elements, each with a
    // character that needs escaping.
    n.Servico.ItemServico.New().Descricao = "Item <1>";
    n.Servico.ItemServico.New().Descricao = "Item & 2";
    return n;
}

TEST(NFSeLegadoTodos, EveryWrittenDocumentIsWellFormedAndFreeOfSecrets)
{
    int escritos = 0;
    for (int i = 0; i < kTotalProvedores; ++i) {
        // The cast relies on the providers being numbered from 0 without gaps up to
        // kTotalProvedores.
        const auto provedor = static_cast<TnfseProvedor>(i);
        TNFSe n = notaComSegredos();
        teste::Escrita e;
        try {
            e = teste::escreve(n, provedor, [](TNFSeWClass& c) {
                // The address holds an ampersand and quotes, so it must be escaped when it lands
                // in an attribute.
                c.URL = "http://exemplo/ns?a=1&b=\"2\"";
                c.Identificador = "Id";
            });
        } catch (const EZUDaException&) {
            continue; // a family whose writer is not built
        }
        ++escritos;
        const QString nome = pnfsConversao::ProvedorToStr(provedor);
        // The extra declarations bind prefixes that some documents use without declaring them. The
        // temporary UTF-8 text lives until the call ends, so passing its pointer is valid.
        teste::confere(e, nome.toUtf8().constData(), {}, {"SEGREDO-"},
                       "xmlns:rgm=\"urn:r\" xmlns:rgm1=\"urn:r1\" xmlns:rgm2=\"urn:r2\" "
                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"");
    }
    // Skipped providers are not counted, so this floor stops the test from passing when too many
    // writers throw.
    EXPECT_GE(escritos, 120) << "the ABRASF v1 and v2 families and the own layouts built so far";
}

} // namespace
