// The substitution answer: one message per message of the town, its faults, and the note that replaces.
#include "fiscal/nfse-legacy/readers/pnfsSubsNfseResposta.h"

#include <gtest/gtest.h>

namespace kiv::fiscal::nfselegado {
namespace {

using P = TnfseProvedor;

// What a test needs from one reading, held apart from the reader, which ends with le().
struct Lido {
    bool ok = false;
    TMsgRetornoSubsCollection msgs;
    TNotaSubstituidoraCollection notas;
};

// Runs one answer through a new reader. Provider and text are set before LerXml because both
// decide the result: the same text gives messages for one provider and a refusal for another.
Lido le(P provedor, const QString& xml)
{
    TretSubsNFSe r;
    r.Provedor = provedor;
    r.setArquivo(xml);
    Lido l;
    l.ok = r.LerXml();
    l.msgs = r.MsgRetorno;
    l.notas = r.NotaSubstituidora;
    return l;
}

TEST(NFSeLegadoRespostaSubstituicao, MessagesOnePerTownMessage)
{
    // The root declares a default namespace and the first text holds an entity, so this answer
    // also checks that elements are found by their names under a namespace and that "&amp;" is
    // decoded once.
    const Lido duas = le(P::proGINFES, QStringLiteral(
        "<SubstituirNfseResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><ListaMensagemRetorno>"
        "<MensagemRetorno><Codigo>E1</Codigo><Mensagem>Primeira &amp; unica</Mensagem><Correcao>C1</Correcao></MensagemRetorno>"
        "<MensagemRetorno><Codigo>E2</Codigo><Mensagem>Segunda</Mensagem></MensagemRetorno>"
        "</ListaMensagemRetorno></SubstituirNfseResposta>"));
    EXPECT_TRUE(duas.ok);
    // ASSERT, not EXPECT, because the lines below index the list and would read past its end if it
    // were shorter.
    ASSERT_EQ(duas.msgs.size(), 2) << "no second copy, no empty item";
    EXPECT_EQ(duas.msgs[0].Codigo, "E1");
    EXPECT_EQ(duas.msgs[0].Mensagem, "Primeira & unica");
    EXPECT_EQ(duas.msgs[0].Correcao, "C1");
    EXPECT_EQ(duas.msgs[1].Codigo, "E2");

    // Here Codigo and Mensagem sit in the list element itself, with no MensagemRetorno around
    // them, and must still give exactly one message.
    const Lido solta = le(P::proBethav2, QStringLiteral(
        "<Resposta><ListaMensagemRetorno><Codigo>L1</Codigo><Mensagem>Sem itens</Mensagem></ListaMensagemRetorno></Resposta>"));
    ASSERT_EQ(solta.msgs.size(), 1) << "a list that holds its message directly";
    EXPECT_EQ(solta.msgs[0].Codigo, "L1");

    // Each Fault in the envelope becomes a message of its own, with faultstring as its text. A
    // Fault has no correction, so that field stays empty, and the reading itself still counts as
    // good.
    const Lido falha = le(P::proGINFES, QStringLiteral(
        "<Envelope><Body><Fault><faultcode>soap:Server</faultcode><faultstring>Erro interno</faultstring></Fault>"
        "<Fault><faultcode>soap:Client</faultcode><faultstring>Outro</faultstring></Fault></Body></Envelope>"));
    EXPECT_TRUE(falha.ok);
    ASSERT_EQ(falha.msgs.size(), 2);
    EXPECT_EQ(falha.msgs[1].Mensagem, "Outro");
    EXPECT_TRUE(falha.msgs[1].Correcao.isEmpty());

    // Well-formed XML with nothing known in it is a successful reading with empty lists. A caller
    // therefore cannot take true to mean that a substitution took place.
    const Lido nada = le(P::proGINFES, QStringLiteral("<Outra><x/></Outra>"));
    EXPECT_TRUE(nada.ok);
    EXPECT_TRUE(nada.msgs.isEmpty());
    EXPECT_TRUE(nada.notas.isEmpty());
}

TEST(NFSeLegadoRespostaSubstituicao, ReplacingNoteAndLayoutsWithoutAnswer)
{
    // The answer carries both notes in the same inner structure, number 10 under NfseSubstituida
    // and 11 under NfseSubstituidora. Only the outer element tells them apart, so a search for the
    // first Numero would wrongly give 10.
    const Lido r = le(P::proGINFES, QStringLiteral(
        "<SubstituirNfseResposta><RetSubstituicao><NfseSubstituida><CompNfse><Nfse><InfNfse><Numero>10</Numero>"
        "</InfNfse></Nfse></CompNfse></NfseSubstituida><NfseSubstituidora><CompNfse><Nfse><InfNfse><Numero>11</Numero>"
        "<CodigoVerificacao>ABC</CodigoVerificacao><PrestadorServico><IdentificacaoPrestador>"
        "<InscricaoMunicipal>998877</InscricaoMunicipal></IdentificacaoPrestador></PrestadorServico></InfNfse></Nfse>"
        "</CompNfse></NfseSubstituidora></RetSubstituicao></SubstituirNfseResposta>"));
    EXPECT_TRUE(r.ok);
    ASSERT_EQ(r.notas.size(), 1);
    EXPECT_EQ(r.notas[0].NumeroNota, "11") << "the replacing note, not the replaced one";
    EXPECT_EQ(r.notas[0].CodigoVerficacao, "ABC");
    EXPECT_EQ(r.notas[0].InscricaoMunicipalPrestador, "998877");
    EXPECT_TRUE(r.msgs.isEmpty());

    // For these six the provider alone decides: the text holds a message in the usual list, yet
    // the reading must be false and the message must not be taken.
    for (P p : {P::proIssDSF, P::proEquiplano, P::proEL, P::proInfisc, P::proNFSeBrasil, P::proSiat}) {
        const Lido s = le(p, QStringLiteral("<SubstituirNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>1</Codigo>"
                                            "</MensagemRetorno></ListaMensagemRetorno></SubstituirNfseResposta>"));
        // The provider's name goes into the failure text, since the assertion is the same for all
        // six turns of the loop.
        EXPECT_FALSE(s.ok) << pnfsConversao::ProvedorToStr(p).toStdString();
        EXPECT_TRUE(s.msgs.isEmpty());
    }
    // XML that breaks off, such as an HTML error page, is refused but leaves one message saying
    // so. The refused providers above differ: they leave no message.
    const Lido invalida = le(P::proGINFES, QStringLiteral("<html><body>Erro 500"));
    EXPECT_FALSE(invalida.ok);
    ASSERT_EQ(invalida.msgs.size(), 1);
    EXPECT_TRUE(invalida.msgs[0].Mensagem.contains(QString::fromUtf8("inválida")));
    EXPECT_FALSE(le(P::proGINFES, QString()).ok) << "an empty answer";
}

} // namespace
} // namespace kiv::fiscal::nfselegado
