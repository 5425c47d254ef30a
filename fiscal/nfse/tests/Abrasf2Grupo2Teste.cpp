/*
 * Supplies canned XML replies of a town and runs the shared flows that use them on a Bancada. Each
 * flow scripts the server first, then calls the component, then checks what was sent and what was
 * read back into the notes. EmitidaPelaCidade sends the notes already in the list, while
 * RespostaPerdida clears that list and adds its own note. CancelamentoERespostaPerdida chains a
 * cancellation with the lost reply and reads the saved files last, so they cover both parts.
 */
#include "fiscal/nfse/tests/Abrasf2Grupo2Teste.h"

#include "fiscal/nfse/TNFSe.h"

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse::teste {

using testing::Transporte;

// The NFS-e 301 of RPS 7, its description with an HTML-named letter as some towns write it.
QString notaDaCidade()
{
    // No namespace here: the elements take the default one of the root that comNota wraps around
    // them. The named letters are not among the five entities XML predefines, so a plain XML
    // parser refuses this text unless they are converted first.
    return QStringLiteral(
               "<CompNfse><Nfse versao=\"2.00\"><InfNfse Id=\"N301\"><Numero>301</Numero><CodigoVerificacao>AB-1"
               "</CodigoVerificacao><DataEmissao>2025-03-05T10:01:00</DataEmissao><DeclaracaoPrestacaoServico>"
               "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>7</Numero><Serie>A</Serie><Tipo>1</Tipo>"
               "</IdentificacaoRps><DataEmissao>2025-03-05</DataEmissao><Status>1</Status></Rps><Servico><Valores>"
               "<ValorServicos>100.00</ValorServicos></Valores><IssRetido>2</IssRetido><ItemListaServico>01.01"
               "</ItemListaServico><Discriminacao>Revis&atilde;o &amp; pe&ccedil;as</Discriminacao><CodigoMunicipio>"
               "3106200</CodigoMunicipio><ExigibilidadeISS>1</ExigibilidadeISS></Servico></InfDeclaracaoPrestacaoServico>"
               "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>");
}

QString comNota(const char* raiz)
{
    return QStringLiteral("<%1 xmlns=\"%2\"><ListaNfse>%3</ListaNfse></%1>").arg(QLatin1String(raiz), kNs, notaDaCidade());
}

QString recusa(const char* raiz)
{
    return QStringLiteral("<%1 xmlns=\"%2\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo><Mensagem>RPS "
                          "j&aacute; informado</Mensagem><Correcao>Use outro n&uacute;mero.</Correcao></MensagemRetorno>"
                          "<MensagemRetorno><Codigo>E5</Codigo><Mensagem>Lote inv&aacute;lido</Mensagem></MensagemRetorno>"
                          "</ListaMensagemRetorno></%1>")
        .arg(QLatin1String(raiz), kNs);
}

QString EntreAsTags(const QString& m)
{
    // Skips a leading XML declaration, then cuts from the first closing bracket to the last end
    // tag. The root needs an end tag of its own and no closing bracket inside an attribute value.
    qsizetype raiz = m.indexOf(QLatin1Char('<'));
    while (raiz >= 0 && m.mid(raiz + 1, 1) == QLatin1String("?"))
        raiz = m.indexOf(QLatin1Char('<'), raiz + 1);
    const qsizetype inicio = m.indexOf(QLatin1Char('>'), raiz) + 1;
    return m.mid(inicio, m.lastIndexOf(QLatin1String("</")) - inicio);
}

void ConferirRecusa(const TNFSeWebserviceResponse& e)
{
    EXPECT_FALSE(e.Sucesso);
    // Stops before Erros[0] is indexed on a short list. It allows more than two errors, and the
    // next line compares just the first two codes, so errors added after the town's own pass.
    ASSERT_GE(e.Erros.Count(), 2);
    EXPECT_EQ(codigos(e).mid(0, 2), (QStringList{QStringLiteral("E4"), QStringLiteral("E5")}));
    EXPECT_EQ(e.Erros[0].Descricao, QStringLiteral("RPS já informado"));
    EXPECT_EQ(e.Erros[0].Correcao, QStringLiteral("Use outro número."));
}

QString cancelada()
{
    return QStringLiteral("<CancelarNfseResposta xmlns=\"%1\"><RetCancelamento><NfseCancelamento><Confirmacao><Pedido>"
                          "<InfPedidoCancelamento Id=\"C1\"><IdentificacaoNfse><Numero>301</Numero></IdentificacaoNfse>"
                          "</InfPedidoCancelamento></Pedido><DataHora>2025-03-06T08:00:00</DataHora></Confirmacao>"
                          "</NfseCancelamento></RetCancelamento></CancelarNfseResposta>")
        .arg(kNs);
}

// The standard call's answer: the operation's response holding the reply escaped in outputXML.
QString padrao(const char* operacao, const QString& resposta)
{
    // The attribute can travel in the operation name because sob closes the element with the text
    // before the first space.
    return sob(QStringLiteral("%1Response xmlns=\"http://nfse.abrasf.org.br\"").arg(QLatin1String(operacao)),
               QStringLiteral("outputXML"), resposta);
}

QString corpoPadrao(const char* operacao, const char* prefixo)
{
    // The pieces are joined with plus, not arg, so %1 and %2 stay in the text until conferirPedido
    // fills them in.
    const QString e = QLatin1String(prefixo) + QLatin1Char(':') + QLatin1String(operacao) + QStringLiteral("Request");
    return QLatin1Char('<') + e + QStringLiteral("><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg></") + e
           + QLatin1Char('>');
}

// The town took the call and its answer never came (the service held it past the time-out): the query by
// RPS, answered with `consulta`, adopts the note, and the call is not made again.
void RespostaPerdida(Bancada& b, const char* servico, const QString& consulta)
{
    const QString envio = QString::fromLatin1(servico);
    b.nfse.NotasFiscais().Clear();
    b.novaNota(QStringLiteral("7"));
    // Earlier calls to the service may already be recorded, so the final check is relative: one
    // more than before means the emission arrived once and the query did not repeat it.
    const qsizetype antes = b.servidor.pedidos(envio).size();
    // Takes effect just for requests without a queued answer, so none may be left over for this
    // service. The short time-out stays set afterwards and also governs the query below.
    b.atrasar(envio);
    b.nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(b.nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    b.servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11, consulta);
    b.nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = b.nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    ASSERT_EQ(b.nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(b.nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    EXPECT_EQ(b.servidor.pedidos(envio).size(), antes + 1);
}

// The caller adds the note first. The returned reference points into the component of the bench,
// which must outlive it.
const TNFSeEmiteResponse& EmitidaPelaCidade(Bancada& b, const char* servico, const QString& resposta)
{
    b.servidor.responder(QString::fromLatin1(servico), Transporte::Soap11, resposta);
    b.nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = b.nfse.WebService().Emite;
    EXPECT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    if (b.nfse.NotasFiscais().Count() > 0)
        EXPECT_EQ(b.nfse.NotasFiscais().Items(0).NFSe().Servico.Discriminacao, QStringLiteral("Revisão & peças"));
    return e;
}

std::string ErrosAssinaturaDosRps(const QString& lote)
{
    // Picks the signatures that are children of the list's items, not one over the whole batch.
    // Without a DTD xmlsec1 does not know that Id is an identifier, hence the option.
    return errosAssinatura(lote, QStringLiteral("//*[local-name()='ListaRps']/*/*[local-name()='Signature']"),
                           {QStringLiteral("--id-attr:Id %1:InfDeclaracaoPrestacaoServico").arg(kNs)})
        .toStdString();
}

void CancelamentoERespostaPerdida(Bancada& b, const Cidade& c, TInfCancelamento pedido, const Chamada& cancelar,
                                  const QString& resposta, const char* envio, const Chamada& porRps,
                                  const QString& consulta)
{
    b.servidor.responder(QString::fromLatin1(cancelar.servico), Transporte::Soap11, resposta);
    b.nfse.CancelarNFSe(pedido);
    const TNFSeCancelaNFSeResponse& x = b.nfse.WebService().CancelaNFSe;
    ASSERT_EQ(x.Erros.Count(), 0) << primeiroErro(x);
    // Compared before the next flow runs, while x still holds the message of this cancellation.
    b.conferirPedido(c, cancelar, x.ArquivoEnvio);
    b.conferirAssinaturas(c, x.ArquivoEnvio);
    RespostaPerdida(b, envio, consulta);
    b.conferirPedido(c, porRps, b.nfse.WebService().ConsultaNFSeporRps.ArquivoEnvio);
    b.conferirSemSegredos();
}

} // namespace kiv::fiscal::nfse::teste
