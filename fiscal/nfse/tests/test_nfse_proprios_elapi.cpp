// EL on the national API against the local national peer: the access key as the "token" of every address (the
// peer takes it only there) and nowhere else, not in a log line, a saved file, an event or an error text; a
// lost reply settled by the query by DPS; its own signed event document.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/testing/FakeApiNacional.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

#include <QRegularExpression>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::FakeApiNacional;
using testing::FakeServidorMunicipal;

const Cidade kELApi{.nome = "ELAPIPropria", .provedor = "EL", .classe = "TZUDaNFSeProviderELAPIPropria",
                    .extra = QStringLiteral("Versao=1.00\nParams=APIPropria:")};

class ELApi : public CidadeTeste {
protected:
    void SetUp() override
    {
        escolher(kELApi);
        nfse.OnGerarLog = [this](const QString& linha, bool& tratado) {
            log << linha;
            tratado = true;
        };
        nfse.OnTransmitError = [this](int, int, const QString& url, const QByteArray&, const QString&, bool&, bool&) {
            urlsDeEventos << url;
        };
    }
    // Nothing the component showed, kept or told holds the key.
    void semChave(const TNFSeWebserviceResponse& r)
    {
        const QString chave = QString::fromLatin1(kChaveAcessoTeste);
        for (const QString& l : std::as_const(log))
            EXPECT_FALSE(l.contains(chave)) << l.toStdString();
        for (const QString& u : std::as_const(urlsDeEventos))
            EXPECT_FALSE(u.contains(chave)) << u.toStdString();
        for (const TNFSeEventoCollectionItem& e : r.Erros)
            EXPECT_FALSE(e.Descricao.contains(chave) || e.Correcao.contains(chave)) << e.Descricao.toStdString();
        EXPECT_FALSE(r.EnvelopeEnvio.contains(chave));
        conferirSemSegredos();
    }
    QStringList log;
    QStringList urlsDeEventos;
};

// The key travels as the address's token, and only there; a lost reply is settled by the query by DPS,
// which adopts the note without a second emission.
TEST_F(ELApi, TokenNoEnderecoESoNele)
{
    FakeApiNacional api(servidor);
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("ELAPIPropria")), -1);
    novaNotaNacional(QStringLiteral("7"));
    api.falhar(QStringLiteral("POST /nfse"), FakeApiNacional::Falha::AtrasarDepoisDeAgir);
    nfse.Configuracoes().WebServices().setTimeOut(300);
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    EXPECT_EQ(codigos(e), QStringList{QStringLiteral("X999")});
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("GerarNFSe/nfse")).last();
    EXPECT_EQ(p.consulta, QStringLiteral("token=") + QString::fromLatin1(kChaveAcessoTeste));
    EXPECT_FALSE(p.corpo.contains(kChaveAcessoTeste));
    semChave(e);

    const QString dps = QStringLiteral("DPS") + QString(nfse.NotasFiscais().Items(0).NFSe().InfID.ID).remove(QRegularExpression(QStringLiteral("\\D")));
    nfse.ConsultarDPSPorChave(dps);
    const TNFSeConsultaNFSeporRpsResponse& q = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(q.Sucesso) << primeiroErro(q);
    EXPECT_EQ(q.idNota, FakeApiNacional::chave(1));
    EXPECT_EQ(api.dpsRecebidas(), 1);
    EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarNFSeRps/dps/") + dps).last().consulta,
              QStringLiteral("token=") + QString::fromLatin1(kChaveAcessoTeste));
    semChave(q);

    // without the key nothing is sent
    nfse.Configuracoes().Geral().Emitente.WSChaveAcesso.clear();
    const qsizetype antes = servidor.pedidos().size();
    nfse.ConsultarDPSPorChave(dps);
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X119")});
    EXPECT_EQ(servidor.pedidos().size(), antes);
}

// The event: "evento" holding "infEvento" (its id with the sequence 001, whatever was asked) around the
// request, signed on infEvento as xmlsec1 verifies; the reason kept as one value; the reply read.
TEST_F(ELApi, EventoProprioAssinado)
{
    FakeApiNacional api(servidor);
    novaNotaNacional(QStringLiteral("7"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    ASSERT_TRUE(nfse.WebService().Emite.Sucesso) << primeiroErro(nfse.WebService().Emite);
    const QString chave = FakeApiNacional::chave(1);
    TInfEvento ev = eventoDeCancelamento();
    nfse.EnviarEvento(ev);
    EXPECT_EQ(codigos(nfse.WebService().EnviarEvento), QStringList{QStringLiteral("X004")});
    ev.pedRegEvento.chNFSe = chave;
    ev.pedRegEvento.nPedRegEvento = 2;
    nfse.EnviarEvento(ev);
    const TNFSeEnviarEventoResponse& r = nfse.WebService().EnviarEvento;
    const testing::PedidoMunicipal p = servidor.pedidos().last();
    EXPECT_EQ(p.servico, QStringLiteral("EnviarEvento/nfse/") + chave + QStringLiteral("/eventos"));
    EXPECT_EQ(p.consulta, QStringLiteral("token=") + QString::fromLatin1(kChaveAcessoTeste));
    const QString xml = FakeServidorMunicipal::lerDocumentoNacional(p.corpo, "pedidoRegistroEventoXmlGZipB64");
    documento = XmlDocument::parse(xml);
    const XmlNode raiz = documento.root();
    EXPECT_EQ(raiz.localName(), QStringLiteral("evento"));
    const XmlNode inf = raiz.childByLocalName(QStringLiteral("infEvento"));
    EXPECT_EQ(inf.attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("EVT") + chave + QStringLiteral("101101001"));
    EXPECT_EQ(filhos(inf), QStringLiteral("verAplic,ambGer,nSeqEvento,dhProc,nDFe,pedRegEvento"));
    const XmlNode ped = inf.childByLocalName(QStringLiteral("pedRegEvento")).childByLocalName(QStringLiteral("infPedReg"));
    EXPECT_EQ(ped.attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("PRE") + chave + QStringLiteral("101101001"));
    EXPECT_EQ(textoNo(ped, "nPedRegEvento"), QStringLiteral("001"));
    EXPECT_TRUE(textoNo(ped, "e101101/xMotivo").startsWith(QStringLiteral("Erro <grave> & na emiss")));
    EXPECT_EQ(errosAssinatura(xml, QStringLiteral("/*[local-name()='evento']/*[local-name()='Signature']"),
                              {QStringLiteral("--id-attr:Id %1:infEvento").arg(inf.namespaceUri())}),
              QString());
    EXPECT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_TRUE(r.SucessoCanc);
    EXPECT_EQ(r.DescSituacao, QStringLiteral("Nota Cancelada"));
    semChave(r);
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
